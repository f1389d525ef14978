#include "host/gtk/soup_uploader.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "host/gtk/form_stream.h"
#include "host/gtk/gobject_ptr.h"
#include "services/downloads/http_fetch.h"

namespace gearloom {
namespace {

constexpr std::size_t kAnswerChunkBytes = 64 * 1024;

// What one upload's worker thread and the main loop share. The worker touches only the atomics and
// the cancellable; everything else, and the end of the object, belong to the main loop.
struct UploadState {
  enum class Wait { Sending, Answer, Reading };

  UploadState(const UploadLimits& limits, HttpUploader::UploadDone done)
      : cancellable(g_cancellable_new()), limits(limits), done(std::move(done)) {}
  UploadState(const UploadState&) = delete;
  UploadState& operator=(const UploadState&) = delete;
  ~UploadState() { stopWatch(); }

  void touch() { lastActivity = g_get_monotonic_time(); }

  std::chrono::milliseconds limit() const {
    return wait == Wait::Answer ? limits.answer : limits.idle;
  }

  // Checks now and then on the main loop that the worker still makes progress; a wait longer than
  // its limit (the idle limit between pieces, the answer limit between the body's end and the
  // answer's head) ends the exchange.
  void watch(std::chrono::milliseconds wait) {
    watchSource =
        g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 1)), &onWatch, this);
  }

  static gboolean onWatch(gpointer data) {
    auto* self = static_cast<UploadState*>(data);
    self->watchSource = 0;
    const std::chrono::milliseconds quiet((g_get_monotonic_time() - self->lastActivity) / 1000);
    if (quiet < self->limit()) {
      self->watch(self->limit() - quiet);
    } else {
      self->silentFor = self->limit();
      g_cancellable_cancel(self->cancellable.get());
    }
    return G_SOURCE_REMOVE;
  }

  void stopWatch() {
    if (watchSource != 0) g_source_remove(watchSource);
    watchSource = 0;
  }

  GPtr<GCancellable> cancellable;
  std::atomic<std::uint64_t> sent{0};
  std::atomic<gint64> lastActivity{g_get_monotonic_time()};
  std::atomic<Wait> wait{Wait::Sending};
  // Main loop only.
  UploadLimits limits;
  HttpUploader::UploadDone done;
  guint watchSource = 0;
  std::optional<std::chrono::milliseconds> silentFor;
  bool ended = false;
};

// The worker's outcome, carried to the main loop with the worker's hold on the state, so that the
// state always ends on the main loop.
struct Outcome {
  std::shared_ptr<UploadState> state;
  Result<UploadAnswer> answer;
};

gboolean deliver(gpointer data) {
  const std::unique_ptr<Outcome> outcome(static_cast<Outcome*>(data));
  UploadState& state = *outcome->state;
  if (state.ended) return G_SOURCE_REMOVE;
  state.ended = true;
  state.stopWatch();
  const bool silent = !outcome->answer && state.silentFor;
  state.done(silent ? Failure{silenceFailureText(*state.silentFor)} : std::move(outcome->answer));
  return G_SOURCE_REMOVE;
}

void onWroteBodyData(SoupMessage*, guint chunk, gpointer data) {
  auto* state = static_cast<UploadState*>(data);
  state->sent += chunk;
  state->touch();
}

void onWroteBody(SoupMessage*, gpointer data) {
  auto* state = static_cast<UploadState*>(data);
  state->wait = UploadState::Wait::Answer;
  state->touch();
}

Result<UploadAnswer> failureOf(GError* error) {
  Failure failure{error->message};
  g_error_free(error);
  return failure;
}

// The whole exchange with blocking calls, on a session of the worker's own: the body goes from the
// disk to the socket without a turn of the main loop for each piece, which would cost more than
// the sending itself.
Result<UploadAnswer> exchange(UploadState& state, SoupMessage* message, std::size_t mostAnswer) {
  GPtr<SoupSession> session(soup_session_new());
  g_signal_connect(message, "wrote-body-data", G_CALLBACK(&onWroteBodyData), &state);
  g_signal_connect(message, "wrote-body", G_CALLBACK(&onWroteBody), &state);
  GError* error = nullptr;
  GPtr<GInputStream> answerStream(
      soup_session_send(session.get(), message, state.cancellable.get(), &error));
  if (!answerStream) return failureOf(error);
  state.wait = UploadState::Wait::Reading;
  state.touch();
  UploadAnswer answer{.status = static_cast<int>(soup_message_get_status(message))};
  const char* type =
      soup_message_headers_get_content_type(soup_message_get_response_headers(message), nullptr);
  answer.contentType = type ? type : "";
  while (answer.body.size() < mostAnswer) {
    const std::size_t offset = answer.body.size();
    answer.body.resize(offset + std::min(kAnswerChunkBytes, mostAnswer - offset));
    const gssize read =
        g_input_stream_read(answerStream.get(), answer.body.data() + offset,
                            answer.body.size() - offset, state.cancellable.get(), &error);
    if (read < 0) return failureOf(error);
    answer.body.resize(offset + static_cast<std::size_t>(read));
    if (read == 0) break;
    state.touch();
  }
  return answer;
}

class ThreadedUpload final : public UploadExchange {
 public:
  explicit ThreadedUpload(std::shared_ptr<UploadState> state) : state_(std::move(state)) {}
  ~ThreadedUpload() override { cancel(); }

  std::uint64_t sent() const override { return state_->sent; }

  void cancel() override {
    state_->ended = true;
    state_->stopWatch();
    g_cancellable_cancel(state_->cancellable.get());
  }

 private:
  std::shared_ptr<UploadState> state_;
};

}  // namespace

std::shared_ptr<UploadExchange> SoupUploader::post(std::string_view url,
                                                   std::string_view authorization,
                                                   MultipartBody body, const UploadLimits& limits,
                                                   UploadDone done) {
  auto state = std::make_shared<UploadState>(limits, std::move(done));
  auto exchangeOf = std::make_shared<ThreadedUpload>(state);
  const std::string address(url);
  GPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_POST, address.c_str()));
  if (!message) {
    g_idle_add(&deliver,
               std::make_unique<Outcome>(Outcome{state, Failure{"not a valid address: " + address}})
                   .release());
    return exchangeOf;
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
  state->watch(limits.idle);
  std::thread([state, message = std::move(message), most = limits.mostAnswerBytes]() mutable {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Result<UploadAnswer> answer = exchange(*state, message.get(), most);
    message.reset();
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_idle_add(&deliver,
               std::make_unique<Outcome>(Outcome{std::move(state), std::move(answer)}).release());
  }).detach();
  return exchangeOf;
}

}  // namespace gearloom
