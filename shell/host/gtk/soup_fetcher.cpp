/*
 * Runs HTTP GETs with libsoup's asynchronous calls on the main loop and hands back the response
 * head plus a body that is read piece by piece. get arms a Watchdog with the answer limit and
 * sends the request. onSent disarms it, builds the head, and moves the message, the stream and
 * that same Watchdog into a SoupBody. Each read then rearms the Watchdog with the idle limit, so
 * one GCancellable serves the whole exchange, and a cancel or an expired wait ends whichever call
 * is pending.
 */
#include "host/gtk/soup_fetcher.h"

#include <memory>
#include <string>

namespace gearloom {
namespace {

// Cancels the exchange when one wait on the network outlasts its limit. Each wait arms it anew;
// a wait that ends in time disarms it.
class Watchdog {
 public:
  // Every asynchronous call of one exchange gets this one cancellable.
  Watchdog() : cancellable_(g_cancellable_new()) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  // Without this, a pending timeout would later run onExpired with a destroyed `this`.
  ~Watchdog() { disarm(); }

  GCancellable* cancellable() const { return cancellable_.get(); }

  void arm(std::chrono::milliseconds limit) {
    // At most one timer runs per watchdog, so an earlier wait's timer cannot cut short a later
    // wait.
    disarm();
    limit_ = limit;
    source_ = g_timeout_add(static_cast<guint>(limit.count()), &onExpired, this);
  }

  void disarm() {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
  }

  // The failure to report for `error`: the silence when the watchdog ended the wait.
  Failure failureOf(const GError* error) const {
    // Once the timer has cancelled, the GError only reports a cancellation, so `expired_` swaps in
    // the text about silence for the limit that ran out.
    return Failure{expired_ ? silenceFailureText(limit_) : std::string(error->message)};
  }

 private:
  static gboolean onExpired(gpointer data) {
    auto* self = static_cast<Watchdog*>(data);
    // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared here to keep disarm from
    // removing it a second time.
    self->source_ = 0;
    self->expired_ = true;
    g_cancellable_cancel(self->cancellable_.get());
    return G_SOURCE_REMOVE;
  }

  GPtr<GCancellable> cancellable_;
  guint source_ = 0;
  std::chrono::milliseconds limit_{0};
  bool expired_ = false;
};

class SoupBody final : public ResponseBody, public std::enable_shared_from_this<SoupBody> {
 public:
  SoupBody(GPtr<SoupMessage> message, GPtr<GInputStream> stream, std::unique_ptr<Watchdog> watchdog,
           std::chrono::milliseconds idle)
      : message_(std::move(message)),
        stream_(std::move(stream)),
        watchdog_(std::move(watchdog)),
        idle_(idle) {}

  void read(std::size_t most, ChunkDone done) override {
    if (cancelled_) return done(Failure{"the download was cancelled"});
    watchdog_->arm(idle_);
    g_input_stream_read_bytes_async(stream_.get(), most, G_PRIORITY_DEFAULT,
                                    watchdog_->cancellable(), &onRead,
                                    new PendingRead{shared_from_this(), std::move(done)});
  }

  void cancel() override {
    cancelled_ = true;
    // Disarming first keeps the timer from marking the wait as expired, so the pending read fails
    // with the cancellation's own message.
    watchdog_->disarm();
    g_cancellable_cancel(watchdog_->cancellable());
  }

 private:
  struct PendingRead {
    std::shared_ptr<SoupBody> body;
    ChunkDone done;
  };

  static void onRead(GObject* stream, GAsyncResult* result, gpointer data) {
    // Taking ownership frees the PendingRead on return, which may drop the last reference to the
    // body.
    const std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
    pending->body->watchdog_->disarm();
    g_autoptr(GError) error = nullptr;
    g_autoptr(GBytes) bytes =
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if (!bytes) return pending->done(pending->body->watchdog_->failureOf(error));
    gsize size = 0;
    const auto* start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
    // The span points into `bytes`, which is freed when onRead returns, so `done` must copy what
    // it keeps. At the end of the stream the bytes are empty and the span has size zero.
    pending->done(std::span<const std::uint8_t>(start, size));
  }

  GPtr<SoupMessage> message_;
  GPtr<GInputStream> stream_;
  std::unique_ptr<Watchdog> watchdog_;
  std::chrono::milliseconds idle_;
  bool cancelled_ = false;
};

struct PendingGet {
  GPtr<SoupMessage> message;
  std::unique_ptr<Watchdog> watchdog;
  std::chrono::milliseconds idle;
  HttpFetcher::FetchDone done;
};

ResponseHead headOf(SoupMessage* message) {
  SoupMessageHeaders* headers = soup_message_get_response_headers(message);
  ResponseHead head{.status = static_cast<int>(soup_message_get_status(message))};
  if (const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition")) {
    head.contentDisposition = disposition;
  }
  if (const char* coding = soup_message_headers_get_one(headers, "Content-Encoding")) {
    head.contentEncoding = coding;
  }
  // Only a body framed by Content-Length gets a length; a chunked or close-delimited body leaves
  // ResponseHead's default.
  if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
    head.contentLength = soup_message_headers_get_content_length(headers);
  }
  return head;
}

void onSent(GObject* session, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<PendingGet> pending(static_cast<PendingGet*>(data));
  // Disarmed before anything else, so the answer timer cannot fire once the head or a failure has
  // arrived.
  pending->watchdog->disarm();
  g_autoptr(GError) error = nullptr;
  GPtr<GInputStream> stream(soup_session_send_finish(SOUP_SESSION(session), result, &error));
  if (!stream) return pending->done(pending->watchdog->failureOf(error));
  ResponseHead head = headOf(pending->message.get());
  // The watchdog moves into the body, so the send's cancellable carries on into the reads.
  pending->done(FetchedResponse{
      .head = std::move(head),
      .body = std::make_shared<SoupBody>(std::move(pending->message), std::move(stream),
                                         std::move(pending->watchdog), pending->idle)});
}

}  // namespace

// The body is saved as it travels: no decoder between the wire and the file.
SoupFetcher::SoupFetcher() : session_(soup_session_new()) {
  soup_session_remove_feature_by_type(session_.get(), SOUP_TYPE_CONTENT_DECODER);
}

void SoupFetcher::get(std::string_view url, std::string_view authorization,
                      const FetchLimits& limits, FetchDone done) {
  const std::string address(url);
  GPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, address.c_str()));
  // An unparsable address ends the request at once, and `done` runs before get returns.
  if (!message) return done(Failure{"not a valid address: " + address});
  SoupMessageHeaders* headers = soup_message_get_request_headers(message.get());
  // Asking for the identity coding goes with the removed decoder; any Content-Encoding the server
  // still uses reaches the caller through the head.
  soup_message_headers_replace(headers, "Accept-Encoding", "identity");
  if (!authorization.empty()) {
    soup_message_headers_replace(headers, "Authorization", std::string(authorization).c_str());
  }
  // A redirect could lead the token's request, or the page's view of an error, to another host.
  soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
  auto watchdog = std::make_unique<Watchdog>();
  // The answer limit covers the wait from sending until the response head.
  watchdog->arm(limits.answer);
  // Taken before the call below, because the order in which its arguments are evaluated is
  // unspecified and `message` and `watchdog` are moved inside it.
  SoupMessage* sent = message.get();
  GCancellable* cancellable = watchdog->cancellable();
  soup_session_send_async(
      session_.get(), sent, G_PRIORITY_DEFAULT, cancellable, &onSent,
      new PendingGet{std::move(message), std::move(watchdog), limits.idle, std::move(done)});
}

}  // namespace gearloom
