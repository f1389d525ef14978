#pragma once

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_bridge.h"
#include "bridge/origin_policy.h"
#include "config/shell_config.h"
#include "desktop_shell.h"
#include "program_commands.h"
#include "services/downloads/http_fetch.h"
#include "services/roles/default_handler.h"
#include "services/roles/desktop_notifier.h"
#include "services/roles/event_loop_timer.h"
#include "services/roles/native_message_box.h"
#include "services/roles/native_save_dialog.h"
#include "services/roles/platform_roles.h"
#include "services/services.h"
#include "services/uploads/chosen_files.h"
#include "services/uploads/http_upload.h"
#include "services/vault/secret_store.h"

namespace gearloom::testing {

inline constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";
inline constexpr std::string_view kPackagedPage = "gearloom://localhost/index.html";

inline Caller mainWindowCaller() {
  return Caller{"main", kPackagedPage, kToken};
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

inline std::vector<std::uint8_t> brotli(const std::vector<std::uint8_t>& input) {
  std::vector<std::uint8_t> output(BrotliEncoderMaxCompressedSize(input.size()) + 16);
  std::size_t size = output.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(), input.data(),
                        &size, output.data());
  output.resize(size);
  return output;
}

inline std::vector<std::uint8_t> randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

// A credential store that answers at once: like a working store, like none at all, like one that
// refuses new items but still reads and clears, or like a locked keyring, which neither reads nor
// writes and whose copy survives a clear.
class FakeSecretStore : public SecretStore {
 public:
  enum class State { Working, Absent, RefusesWrites, Locked };
  State state = State::Working;
  std::optional<std::string> secret;

  void lookup(LookupDone done) override {
    if (state == State::Absent || state == State::Locked) {
      return done(Failure{"the store did not answer"});
    }
    done(secret);
  }
  void store(std::string_view value, StoreDone done) override {
    if (state == State::Absent) return done(StoreOutcome::NoStore);
    if (state != State::Working) return done(StoreOutcome::NotTaken);
    secret = std::string(value);
    done(StoreOutcome::Stored);
  }
  void clear(StatusDone done) override {
    if (state == State::Locked && secret) return done(Failure{"the keyring is locked"});
    secret.reset();
    done(Done{});
  }
};

// A body served from memory a few bytes at a time, failing after `failAfter` bytes when set.
// With `pauseAfter` set, a read from that offset on waits until the test calls `resume`.
class FakeBody : public ResponseBody {
 public:
  explicit FakeBody(std::string bytes, std::optional<std::size_t> failAfter = std::nullopt)
      : bytes_(std::move(bytes)), failAfter_(failAfter) {}

  std::size_t reads = 0;
  std::size_t chunkBytes = 5;
  bool cancelled = false;
  std::optional<std::size_t> pauseAfter;
  ChunkDone paused;

  void read(std::size_t most, ChunkDone done) override {
    ++reads;
    if (cancelled) return done(Failure{"cancelled"});
    if (pauseAfter && offset_ >= *pauseAfter) {
      pauseAfter.reset();
      paused = std::move(done);
      return;
    }
    if (failAfter_ && offset_ >= *failAfter_) return done(Failure{"connection reset"});
    const std::size_t size = std::min({most, chunkBytes, bytes_.size() - offset_});
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + offset_;
    offset_ += size;
    done(std::span<const std::uint8_t>(start, size));
  }

  void resume() { read(chunkBytes, std::exchange(paused, nullptr)); }
  // The read under way fails, as when the connection breaks or falls silent.
  void failPaused(std::string reason) {
    std::exchange(paused, nullptr)(Failure{std::move(reason)});
  }
  // The bytes handed to the reader so far.
  std::size_t sent() const { return offset_; }

  // As the real fetchers do, a read under way then fails.
  void cancel() override {
    cancelled = true;
    if (paused) std::exchange(paused, nullptr)(Failure{"cancelled"});
  }

 private:
  std::string bytes_;
  std::optional<std::size_t> failAfter_;
  std::size_t offset_ = 0;
};

// Records the GETs and keeps their answers waiting until the test gives one.
class FakeFetcher : public HttpFetcher {
 public:
  struct Request {
    std::string url;
    std::string authorization;
    FetchLimits limits;
    FetchDone done;
  };
  std::vector<Request> requests;

  void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
           FetchDone done) override {
    requests.push_back({std::string(url), std::string(authorization), limits, std::move(done)});
  }
};

// Records the uploads and keeps their answers waiting until the test gives one.
class FakeUploader : public HttpUploader {
 public:
  struct Exchange : UploadExchange {
    std::uint64_t sentBytes = 0;
    bool cancelled = false;
    std::uint64_t sent() const override { return sentBytes; }
    void cancel() override { cancelled = true; }
  };
  struct Request {
    std::string url;
    std::string authorization;
    MultipartBody body;
    UploadLimits limits;
    UploadDone done;
    std::shared_ptr<Exchange> exchange;
  };
  std::vector<Request> requests;

  std::shared_ptr<UploadExchange> post(std::string_view url, std::string_view authorization,
                                       MultipartBody body, const UploadLimits& limits,
                                       UploadDone done) override {
    auto exchange = std::make_shared<Exchange>();
    requests.push_back({std::string(url), std::string(authorization), std::move(body), limits,
                        std::move(done), exchange});
    return exchange;
  }
};

// Files on a pretend disk, by path, as the chooser's record looks at them.
struct FakeDisk {
  std::map<std::filesystem::path, FileFacts> files;

  ChosenFiles::Inspect inspector() {
    return [this](const std::filesystem::path& path) -> std::optional<FileFacts> {
      const auto found = files.find(path);
      if (found == files.end()) return std::nullopt;
      return found->second;
    };
  }
};

// Records the addresses handed to the default handler and answers as told.
class FakeDefaultHandler : public DefaultHandler {
 public:
  std::vector<std::string> opened;
  Status openResult = Done{};

  Status open(std::string_view url) override {
    opened.emplace_back(url);
    return openResult;
  }
};

// Records the suggested names and keeps the last dialog open until the test answers it.
class FakeSaveDialog : public NativeSaveDialog {
 public:
  std::vector<std::string> suggestedNames;
  Chosen pendingSave;

  void askSavePath(std::string_view name, Chosen done) override {
    suggestedNames.emplace_back(name);
    pendingSave = std::move(done);
  }
};

// Records the texts shown, and keeps the boxes open until the test closes the first one left.
class FakeMessageBox : public NativeMessageBox {
 public:
  std::vector<std::string> messages;
  std::vector<std::function<void()>> open;

  void showMessage(std::string_view text, std::function<void()> closed) override {
    messages.emplace_back(text);
    open.push_back(std::move(closed));
  }
  void closeOne() {
    auto closed = std::move(open.front());
    open.erase(open.begin());
    closed();
  }
};

// Records the notifications shown and answers as told.
class FakeNotifier : public DesktopNotifier {
 public:
  struct Shown {
    std::string summary;
    std::string body;
  };
  std::vector<Shown> shown;
  Status answer = Done{};

  void show(std::string_view summary, std::string_view body, DesktopNotifier::Shown done) override {
    shown.push_back({std::string(summary), std::string(body)});
    done(answer);
  }
};

// Keeps the calls until the test lets time pass; a dropped call is gone.
class FakeTimer : public EventLoopTimer {
 public:
  struct Waiting {
    std::chrono::milliseconds delay;
    std::function<void()> task;
    bool dropped = false;
  };

  std::unique_ptr<PendingCall> after(std::chrono::milliseconds delay,
                                     std::function<void()> task) override {
    auto waiting = std::make_shared<Waiting>(Waiting{delay, std::move(task)});
    calls.push_back(waiting);
    return std::make_unique<Handle>(waiting);
  }

  // Runs, in order, every call not dropped whose delay is at most `passed`.
  void pass(std::chrono::milliseconds passed) {
    auto due = std::exchange(calls, {});
    for (auto& waiting : due) {
      if (waiting->dropped) continue;
      if (waiting->delay > passed) {
        calls.push_back(waiting);
        continue;
      }
      waiting->dropped = true;
      waiting->task();
    }
  }

  std::vector<std::shared_ptr<Waiting>> calls;

 private:
  struct Handle : PendingCall {
    explicit Handle(std::shared_ptr<Waiting> waiting) : waiting(std::move(waiting)) {}
    ~Handle() override { waiting->dropped = true; }
    std::shared_ptr<Waiting> waiting;
  };
};

// A shell registered the way the program registers it, with a fake of every platform role.
struct RegisteredShell {
  FakeSaveDialog saveDialog;
  FakeMessageBox messageBox;
  FakeDefaultHandler defaultHandler;
  FakeTimer timer;
  FakeNotifier notifier;
  FakeFetcher fetcher;
  FakeSecretStore secrets;
  FakeUploader uploader;
  FakeDisk disk;
  ChosenFiles chosenFiles{disk.inspector()};
  DesktopShell shell{std::string(kToken)};

  explicit RegisteredShell(std::filesystem::path dataFolder = "/nonexistent/gearloom-test-data") {
    registerServices(shell, {.saveDialog = saveDialog,
                             .messageBox = messageBox,
                             .defaultHandler = defaultHandler,
                             .notifier = notifier,
                             .timer = timer,
                             .httpFetcher = fetcher,
                             .secretStore = secrets,
                             .dataFolder = std::move(dataFolder),
                             .chosenFiles = &chosenFiles,
                             .httpUploader = &uploader});
    registerProgramCommands(shell);
  }

  // The answer, or nothing while the command has not replied yet. A reply that comes later (a
  // dialog answered afterwards) lands in a holder of its own, never in this call's gone frame.
  std::optional<CommandResult> call(CommandCall call, const Caller& caller = mainWindowCaller()) {
    auto answer = std::make_shared<std::optional<CommandResult>>();
    shell.answer(caller, std::move(call),
                 [answer](CommandResult result) { answer->emplace(std::move(result)); });
    return *answer;
  }

  // Opens the save dialog from the page and has the member choose `path`, or cancel for none;
  // the dialog's answer to the page.
  std::optional<CommandResult> answerSaveDialog(std::optional<std::string> path) {
    std::optional<CommandResult> answer;
    shell.answer(mainWindowCaller(), CommandCall{.name = "dialog.save"},
                 [&answer](CommandResult result) { answer.emplace(std::move(result)); });
    if (!answer) saveDialog.pendingSave(std::move(path));
    return answer;
  }
};

// A folder of its own below the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device seed;
    do {
      path_ = std::filesystem::temp_directory_path() / ("gearloom-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gearloom::testing
