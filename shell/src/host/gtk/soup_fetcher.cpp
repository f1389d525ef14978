/*
 * Runs HTTP GET requests through one libsoup session and gives the caller a response head plus a
 * body that is read chunk by chunk. SoupFetcher::get builds the message and starts sending it.
 * onSent takes the response stream, reads the head from the message with headOf, and wraps the
 * stream and the message in a SoupBody. Each callback goes to GIO as a heap object that onSent or
 * onRead takes back into a unique_ptr, so it is freed once that callback has run.
 */
#include "host/gtk/soup_fetcher.h"

#include <string>

namespace gearloom {
namespace {

// A stall longer than this between two chunks (or before the head) ends the download.
constexpr guint kIdleSeconds = 30;

class SoupBody final : public ResponseBody {
 public:
  SoupBody(GPtr<SoupMessage> message, GPtr<GInputStream> stream)
      : message_(std::move(message)), stream_(std::move(stream)) {}

  void read(std::size_t most, ChunkDone done) override {
    g_input_stream_read_bytes_async(stream_.get(), most, G_PRIORITY_DEFAULT, nullptr, &onRead,
                                    new ChunkDone(std::move(done)));
  }

 private:
  // GIO returns a zero-length GBytes at the end of the stream, so the end reaches `done` as an
  // empty span rather than as a Failure.
  static void onRead(GObject* stream, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<ChunkDone> done(static_cast<ChunkDone*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GBytes) bytes =
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if (!bytes) return (*done)(Failure{error->message});
    gsize size = 0;
    const auto* data_ = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
    (*done)(std::span<const std::uint8_t>(data_, size));
  }

  GPtr<SoupMessage> message_;
  GPtr<GInputStream> stream_;
};

struct PendingGet {
  GPtr<SoupMessage> message;
  HttpFetcher::FetchDone done;
};

ResponseHead headOf(SoupMessage* message) {
  SoupMessageHeaders* headers = soup_message_get_response_headers(message);
  // The numeric status is passed on as given, so a 404 or a 500 still arrives as a head, not as a
  // Failure.
  ResponseHead head{.status = static_cast<int>(soup_message_get_status(message))};
  if (const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition")) {
    head.contentDisposition = disposition;
  }
  // A compressed body is read decoded, so its length on the wire says nothing about it.
  const char* coding = soup_message_headers_get_one(headers, "Content-Encoding");
  const bool identity = !coding || g_ascii_strcasecmp(coding, "identity") == 0;
  // Only a body sized by Content-Length gets a length. A chunked response, or one with
  // Content-Encoding gzip, leaves contentLength at its default.
  if (identity && soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
    head.contentLength = soup_message_headers_get_content_length(headers);
  }
  return head;
}

void onSent(GObject* session, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<PendingGet> pending(static_cast<PendingGet*>(data));
  g_autoptr(GError) error = nullptr;
  GPtr<GInputStream> stream(soup_session_send_finish(SOUP_SESSION(session), result, &error));
  if (!stream) return pending->done(Failure{error->message});
  ResponseHead head = headOf(pending->message.get());
  pending->done(FetchedResponse{
      .head = std::move(head),
      .body = std::make_shared<SoupBody>(std::move(pending->message), std::move(stream))});
}

}  // namespace

SoupFetcher::SoupFetcher()
    : session_(soup_session_new_with_options("timeout", kIdleSeconds, nullptr)) {}

void SoupFetcher::get(std::string_view url, std::string_view authorization, FetchDone done) {
  const std::string address(url);
  GPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, address.c_str()));
  if (!message) return done(Failure{"not a valid address: " + address});
  if (!authorization.empty()) {
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Authorization",
                                 std::string(authorization).c_str());
  }
  // Taken first because the same call below both passes the message and moves it into PendingGet,
  // and the order in which arguments are evaluated is unspecified.
  SoupMessage* sent = message.get();
  soup_session_send_async(session_.get(), sent, G_PRIORITY_DEFAULT, nullptr, &onSent,
                          new PendingGet{std::move(message), std::move(done)});
}

}  // namespace gearloom
