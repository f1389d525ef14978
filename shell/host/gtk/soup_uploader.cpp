#include "host/gtk/soup_uploader.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/gtk/form_stream.h"
#include "services/downloads/http_fetch.h"

namespace gearloom {
namespace {

constexpr std::size_t kAnswerChunkBytes = 64 * 1024;

// One POST from the first byte of the body to the last of the answer. Every piece that goes out
// or comes in is activity; a wait longer than its limit (the idle limit between pieces, the
// answer limit between the body's end and the answer's head) ends the exchange.
class SoupUpload final : public UploadExchange, public std::enable_shared_from_this<SoupUpload> {
 public:
  SoupUpload(GPtr<SoupMessage> message, const UploadLimits& limits, HttpUploader::UploadDone done)
      : message_(std::move(message)),
        cancellable_(g_cancellable_new()),
        limits_(limits),
        done_(std::move(done)) {}
  SoupUpload(const SoupUpload&) = delete;
  SoupUpload& operator=(const SoupUpload&) = delete;
  ~SoupUpload() override {
    stopWatch();
    for (const gulong handler : handlers_) g_signal_handler_disconnect(message_.get(), handler);
  }

  std::uint64_t sent() const override { return sent_; }

  void cancel() override {
    ended_ = true;
    stopWatch();
    g_cancellable_cancel(cancellable_.get());
  }

  void start(SoupSession* session) {
    handlers_.push_back(
        g_signal_connect(message_.get(), "wrote-body-data", G_CALLBACK(&onWroteBodyData), this));
    handlers_.push_back(
        g_signal_connect(message_.get(), "wrote-body", G_CALLBACK(&onWroteBody), this));
    watch(limits_.idle);
    soup_session_send_async(session, message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(),
                            &onSent, std::make_unique<Self>(shared_from_this()).release());
  }

 private:
  using Self = std::shared_ptr<SoupUpload>;

  static void onWroteBodyData(SoupMessage*, guint chunk, gpointer data) {
    auto* self = static_cast<SoupUpload*>(data);
    self->sent_ += chunk;
    self->lastActivity_ = g_get_monotonic_time();
  }

  static void onWroteBody(SoupMessage*, gpointer data) {
    static_cast<SoupUpload*>(data)->watch(static_cast<SoupUpload*>(data)->limits_.answer);
  }

  static void onSent(GObject* session, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Self> self(static_cast<Self*>(data));
    g_autoptr(GError) error = nullptr;
    GPtr<GInputStream> stream(soup_session_send_finish(SOUP_SESSION(session), result, &error));
    if ((*self)->ended_) return;
    if (!stream) return (*self)->fail(error);
    (*self)->answer_.status = static_cast<int>(soup_message_get_status((*self)->message_.get()));
    const char* type = soup_message_headers_get_content_type(
        soup_message_get_response_headers((*self)->message_.get()), nullptr);
    (*self)->answer_.contentType = type ? type : "";
    (*self)->stream_ = std::move(stream);
    (*self)->watch((*self)->limits_.idle);
    (*self)->readAnswer();
  }

  void readAnswer() {
    const std::size_t most =
        std::min(kAnswerChunkBytes, limits_.mostAnswerBytes - answer_.body.size());
    if (most == 0) return succeed();
    g_input_stream_read_bytes_async(stream_.get(), most, G_PRIORITY_DEFAULT, cancellable_.get(),
                                    &onRead, std::make_unique<Self>(shared_from_this()).release());
  }

  static void onRead(GObject* stream, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Self> self(static_cast<Self*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GBytes) bytes =
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if ((*self)->ended_) return;
    if (!bytes) return (*self)->fail(error);
    gsize size = 0;
    const auto* start = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    if (size == 0) return (*self)->succeed();
    (*self)->answer_.body.append(start, size);
    (*self)->lastActivity_ = g_get_monotonic_time();
    (*self)->readAnswer();
  }

  void succeed() { end(std::move(answer_)); }

  void fail(const GError* error) {
    end(Failure{silent_ ? silenceFailureText(limit_) : std::string(error->message)});
  }

  void end(Result<UploadAnswer> result) {
    ended_ = true;
    stopWatch();
    g_cancellable_cancel(cancellable_.get());
    done_(std::move(result));
  }

  // From now on, the exchange ends after `limit` without activity.
  void watch(std::chrono::milliseconds limit) {
    stopWatch();
    limit_ = limit;
    lastActivity_ = g_get_monotonic_time();
    armWatch(limit);
  }

  void armWatch(std::chrono::milliseconds wait) {
    watchSource_ =
        g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 1)), &onWatch, this);
  }

  // Activity since the timer was set moves the limit on instead of ending the exchange, so that
  // the pieces going out cost no timer each.
  static gboolean onWatch(gpointer data) {
    auto* self = static_cast<SoupUpload*>(data);
    self->watchSource_ = 0;
    const std::chrono::milliseconds quiet((g_get_monotonic_time() - self->lastActivity_) / 1000);
    if (quiet < self->limit_) {
      self->armWatch(self->limit_ - quiet);
    } else {
      self->silent_ = true;
      g_cancellable_cancel(self->cancellable_.get());
    }
    return G_SOURCE_REMOVE;
  }

  void stopWatch() {
    if (watchSource_ != 0) g_source_remove(watchSource_);
    watchSource_ = 0;
  }

  GPtr<SoupMessage> message_;
  GPtr<GCancellable> cancellable_;
  UploadLimits limits_;
  HttpUploader::UploadDone done_;
  std::vector<gulong> handlers_;
  GPtr<GInputStream> stream_;
  UploadAnswer answer_;
  std::uint64_t sent_ = 0;
  gint64 lastActivity_ = 0;
  std::chrono::milliseconds limit_{0};
  guint watchSource_ = 0;
  bool silent_ = false;
  bool ended_ = false;
};

// The failure of an upload that could not begin, told on the event loop as every answer is.
class RefusedUpload final : public UploadExchange {
 public:
  RefusedUpload(std::string reason, HttpUploader::UploadDone done) {
    g_idle_add_once(
        &onIdle, std::make_unique<Pending>(Pending{std::move(reason), std::move(done), cancelled_})
                     .release());
  }
  std::uint64_t sent() const override { return 0; }
  void cancel() override { *cancelled_ = true; }

 private:
  struct Pending {
    std::string reason;
    HttpUploader::UploadDone done;
    std::shared_ptr<bool> cancelled;
  };

  static void onIdle(gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    if (!*pending->cancelled) pending->done(Failure{pending->reason});
  }

  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};

}  // namespace

std::shared_ptr<UploadExchange> SoupUploader::post(std::string_view url,
                                                   std::string_view authorization,
                                                   MultipartBody body, const UploadLimits& limits,
                                                   UploadDone done) {
  const std::string address(url);
  GPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_POST, address.c_str()));
  if (!message) {
    return std::make_shared<RefusedUpload>("not a valid address: " + address, std::move(done));
  }
  SoupMessageHeaders* headers = soup_message_get_request_headers(message.get());
  if (!authorization.empty()) {
    soup_message_headers_replace(headers, "Authorization", std::string(authorization).c_str());
  }
  // A redirect could lead the token, or the member's file, to another host.
  soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
  const std::string contentType = body.contentType;
  const auto length = static_cast<gssize>(body.length);
  const GPtr<GInputStream> stream = formStream(std::move(body));
  soup_message_set_request_body(message.get(), contentType.c_str(), stream.get(), length);
  if (!session_) session_.reset(soup_session_new());
  auto upload = std::make_shared<SoupUpload>(std::move(message), limits, std::move(done));
  upload->start(session_.get());
  return upload;
}

}  // namespace gearloom
