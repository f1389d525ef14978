#include "services/downloads/download_service.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/downloads/club_fetcher.h"
#include "services/downloads/http_fetch.h"
#include "services/downloads/requested_limits.h"
#include "services/downloads/transfer_watch.h"
#include "services/file_write.h"
#include "services/roles/event_loop_timer.h"
#include "services/save_dialog.h"

namespace gearloom {
namespace {

constexpr std::string_view kWebAddresses[] = {"http://*", "https://*"};

constexpr std::size_t kChunkBytes = 256 * 1024;
// What a download reads into memory while the member chooses where to save it.
constexpr std::size_t kMostReadAhead = 32 * 1024 * 1024;
// An error answer is only read for its `detail` text; more than this is never needed.
constexpr std::size_t kMostErrorBytes = 64 * 1024;

bool isSuccess(int status) {
  return status >= 200 && status <= 299;
}

bool isIdentity(const std::optional<std::string>& coding) {
  if (!coding || coding->empty()) return true;
  std::string lower(*coding);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "identity";
}

Json interrupted(std::string reason) {
  return Json{{"interrupted", std::move(reason)}};
}

// One download from its head to its end. From the head on, the body is read into memory, up to
// `kMostReadAhead`; past that, reading stops until a place is chosen, and the server waits on the
// connection. The download is held until the page asks to save it, then waits on the save dialog;
// once the member has chosen, what was read goes first into a new file beside the chosen one, the
// rest streams after it, and the new file replaces the chosen one only after a verified end.
// Nothing is written before the choice. It answers the save once: `{saved}` with the path, null
// when the dialog was cancelled, `{cancelled}`, `{interrupted}` with the reason when the server's
// answer broke off (also while the member was choosing), fell silent, crawled or overran its size,
// or a failure when the file could not be written. Whatever ends it early leaves nothing on disk
// and the chosen file as it was.
class Download : public std::enable_shared_from_this<Download> {
 public:
  enum class Stage { Held, Choosing, Saving, Ended };

  Download(std::shared_ptr<ResponseBody> body, std::optional<std::uint64_t> contentLength,
           std::uint64_t cap)
      : body_(std::move(body)), contentLength_(contentLength), watch_(cap) {}

  Stage stage() const { return stage_; }
  std::uint64_t written() const { return written_; }

  // While held: what ends it when the page never asks to save it.
  void expireWith(std::unique_ptr<PendingCall> expiry) { expiry_ = std::move(expiry); }

  void readAhead() { next(); }

  void save(SaveDialog& dialog, std::string_view name, Reply finished) {
    expiry_.reset();
    stage_ = Stage::Choosing;
    finished_ = std::move(finished);
    const Status shown =
        dialog.ask(name, [self = shared_from_this()](auto chosen) { self->onChosen(chosen); });
    if (!shown) end(shown.failure());
  }

  void cancel() {
    expiry_.reset();
    if (stage_ == Stage::Ended) return;
    if (stage_ != Stage::Choosing) return end(Json{{"cancelled", true}});
    // While the dialog is open its answer ends the download; the connection ends now.
    cancelled_ = true;
    dropBody();
  }

 private:
  void onChosen(const std::optional<std::string>& chosen) {
    if (stage_ != Stage::Choosing) return;
    if (cancelled_) return end(Json{{"cancelled", true}});
    if (!chosen) return end(Json(nullptr));
    if (broken_) return end(interrupted(*broken_));
    auto created = SavedFile::create(*chosen);
    if (!created) return end(created.failure());
    file_.emplace(std::move(created).value());
    stage_ = Stage::Saving;
    watch_.startClock();
    aheadBytes_ = 0;
    for (const auto& chunk : std::exchange(ahead_, {})) {
      if (const Status written = file_->append(chunk); !written) return end(written.failure());
      written_ += chunk.size();
    }
    if (wholeBodyRead_) return onEnd();
    // A read under way goes on into the file.
    if (!reading_) next();
  }

  void next() {
    const std::size_t most =
        stage_ == Stage::Saving ? kChunkBytes : std::min(kChunkBytes, kMostReadAhead - aheadBytes_);
    reading_ = true;
    body_->read(most, [self = shared_from_this()](auto chunk) { self->onChunk(std::move(chunk)); });
  }

  void onChunk(Result<std::span<const std::uint8_t>> chunk) {
    reading_ = false;
    if (stage_ == Stage::Ended || !body_) return;
    if (!chunk) return broke(chunk.error());
    if (chunk->empty()) return onEnd();
    if (auto reason = watch_.count(chunk->size())) return broke(std::move(*reason));
    if (stage_ != Stage::Saving) return keep(*chunk);
    if (const Status written = file_->append(*chunk); !written) return end(written.failure());
    written_ += chunk->size();
    next();
  }

  // Bytes read before a place is chosen; reading stops once enough is held.
  void keep(std::span<const std::uint8_t> chunk) {
    ahead_.emplace_back(chunk.begin(), chunk.end());
    aheadBytes_ += chunk.size();
    if (aheadBytes_ < kMostReadAhead) next();
  }

  void broke(std::string reason) {
    if (stage_ == Stage::Saving) return end(interrupted(std::move(reason)));
    // Nobody has chosen a place yet: the save tells the reason once one is chosen.
    broken_ = std::move(reason);
    dropBody();
  }

  void onEnd() {
    if (stage_ != Stage::Saving) {
      wholeBodyRead_ = true;
      return;
    }
    if (contentLength_ && written_ != *contentLength_) {
      return end(interrupted("the server's answer ended after " + std::to_string(written_) +
                             " of " + std::to_string(*contentLength_) + " bytes"));
    }
    if (const Status finished = file_->finish(); !finished) return end(finished.failure());
    end(Json{{"saved", file_->path()}});
  }

  void end(CommandResult result) {
    if (stage_ == Stage::Ended) return;
    stage_ = Stage::Ended;
    dropBody();
    if (file_) file_->abandon();
    if (finished_) finished_(std::move(result));
  }

  // Ends the exchange and frees what was read ahead.
  void dropBody() {
    if (body_) std::exchange(body_, nullptr)->cancel();
    ahead_ = {};
    aheadBytes_ = 0;
  }

  std::shared_ptr<ResponseBody> body_;
  std::optional<std::uint64_t> contentLength_;
  TransferWatch watch_;
  Stage stage_ = Stage::Held;
  bool reading_ = false;
  bool cancelled_ = false;
  bool wholeBodyRead_ = false;
  std::optional<std::string> broken_;
  std::vector<std::vector<std::uint8_t>> ahead_;
  std::size_t aheadBytes_ = 0;
  std::uint64_t written_ = 0;
  std::optional<SavedFile> file_;
  Reply finished_;
  std::unique_ptr<PendingCall> expiry_;
};

class Downloads {
 public:
  Downloads(std::shared_ptr<ClubFetcher> club, std::shared_ptr<SaveDialog> saveDialog,
            EventLoopTimer& timer)
      : club_(std::move(club)), saveDialog_(std::move(saveDialog)), timer_(timer) {}
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;
  ~Downloads() { cancelAll(); }

  void start(const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
    const auto url = requireString(call, "url");
    if (!url) return reply(url.failure());
    if (!scope || !scope->allows(*url)) {
      return reply(Failure{"the address " + *url + " is not allowed for downloads"});
    }
    const auto limits = requestedLimits(call);
    if (!limits) return reply(limits.failure());
    const auto announced = optionalSize(call);
    if (!announced) return reply(announced.failure());
    // An `authorization` from the page is ignored: the shell sends the member's token itself.
    club_->get(*url, *limits,
               [this, announced = *announced, idle = limits->idle,
                reply](Result<FetchedResponse> fetched) {
                 if (!fetched) return reply(fetched.failure());
                 onHead(std::move(fetched).value(), announced, idle, reply);
               });
  }

  void save(const CommandCall& call, Reply reply) {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    const auto name = optionalString(call, "name");
    if (!name) return reply(name.failure());
    const auto found = downloads_.find(*id);
    if (found == downloads_.end() || found->second->stage() != Download::Stage::Held) {
      return reply(unknown(*id));
    }
    const std::uint64_t key = *id;
    found->second->save(*saveDialog_, name->value_or(""), [this, key, reply](CommandResult result) {
      downloads_.erase(key);
      reply(std::move(result));
    });
  }

  void progress(const CommandCall& call, Reply reply) const {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    const auto found = downloads_.find(*id);
    if (found == downloads_.end()) return reply(unknown(*id));
    const Download& download = *found->second;
    reply(Json{{"written", download.written()},
               {"saving", download.stage() == Download::Stage::Saving}});
  }

  void cancel(const CommandCall& call, Reply reply) {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    if (const auto found = downloads_.find(*id); found != downloads_.end()) {
      const auto download = found->second;
      if (download->stage() == Download::Stage::Held) downloads_.erase(found);
      download->cancel();
    }
    reply(Json(nullptr));
  }

  // The page that asked for them is gone: nobody is left to be told.
  void cancelAll() {
    auto ending = std::exchange(downloads_, {});
    for (auto& [id, download] : ending) download->cancel();
  }

 private:
  void onHead(FetchedResponse fetched, std::optional<std::uint64_t> announced,
              std::chrono::milliseconds idle, Reply reply) {
    const ResponseHead& head = fetched.head;
    Json answer{{"status", head.status},
                {"contentDisposition",
                 head.contentDisposition ? Json(*head.contentDisposition) : Json(nullptr)}};
    if (!isSuccess(head.status)) {
      return readErrorText(fetched.body, std::make_shared<std::string>(), std::move(answer), reply);
    }
    if (!isIdentity(head.contentEncoding)) {
      fetched.body->cancel();
      return reply(Failure{"the server sent the body in the " + *head.contentEncoding +
                           " coding, which was not asked for"});
    }
    // The page waits on one save at a time: a body still held from an earlier start (its page
    // failed before asking to save it) is dropped, which ends its connection.
    std::erase_if(downloads_, [](const auto& entry) {
      if (entry.second->stage() != Download::Stage::Held) return false;
      entry.second->cancel();
      return true;
    });
    const std::uint64_t id = nextId_++;
    const std::uint64_t cap = TransferWatch::capFor(head.contentLength, announced);
    const auto download = std::make_shared<Download>(fetched.body, head.contentLength, cap);
    // The connection stays open while the body waits, read ahead up to its limit; a page that never
    // asks to save it (it failed, or a script started it) does not keep it open, nor the memory
    // held, for longer than a silent server may.
    download->expireWith(timer_.after(idle, [this, id] { dropHeld(id); }));
    downloads_.emplace(id, download);
    answer["id"] = id;
    answer["size"] = head.contentLength ? Json(*head.contentLength) : Json(nullptr);
    reply(answer);
    download->readAhead();
  }

  void dropHeld(std::uint64_t id) {
    const auto found = downloads_.find(id);
    if (found == downloads_.end() || found->second->stage() != Download::Stage::Held) return;
    const auto download = found->second;
    downloads_.erase(found);
    download->cancel();
  }

  // The error answer's body as text for the page, which takes its `detail` from it.
  static void readErrorText(std::shared_ptr<ResponseBody> body, std::shared_ptr<std::string> text,
                            Json answer, Reply reply) {
    body->read(kMostErrorBytes - text->size(),
               [body, text, answer, reply](Result<std::span<const std::uint8_t>> chunk) mutable {
                 if (chunk) text->append(chunk->begin(), chunk->end());
                 if (!chunk || chunk->empty() || text->size() >= kMostErrorBytes) {
                   body->cancel();
                   answer["body"] = *text;
                   return reply(answer);
                 }
                 readErrorText(body, text, std::move(answer), reply);
               });
  }

  // The size the page knows beforehand (the granule's), when it gives one.
  static Result<std::optional<std::uint64_t>> optionalSize(const CommandCall& call) {
    const auto found = call.args.find("size");
    if (found == call.args.end() || found->is_null()) return std::optional<std::uint64_t>();
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0) {
      return invalidArgument(call, "size", "expected bytes");
    }
    return std::optional(found->get<std::uint64_t>());
  }

  static Result<std::uint64_t> requireId(const CommandCall& call) {
    const auto found = call.args.find("id");
    if (found == call.args.end() || !found->is_number_unsigned()) {
      return invalidArgument(call, "id", "expected a download id");
    }
    return found->get<std::uint64_t>();
  }

  static Failure unknown(std::uint64_t id) {
    return Failure{"there is no download " + std::to_string(id) + " waiting to be saved"};
  }

  std::shared_ptr<ClubFetcher> club_;
  std::shared_ptr<SaveDialog> saveDialog_;
  EventLoopTimer& timer_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, std::shared_ptr<Download>> downloads_;
};

}  // namespace

void registerDownloads(DesktopShell& shell, std::shared_ptr<ClubFetcher> club,
                       std::shared_ptr<SaveDialog> saveDialog, EventLoopTimer& timer) {
  auto downloads = std::make_shared<Downloads>(std::move(club), std::move(saveDialog), timer);
  shell.addCommand({"download.start", kWebAddresses,
                    [downloads](const CommandCall& call, const std::optional<Scope>& scope,
                                Reply reply) { downloads->start(call, scope, std::move(reply)); }});
  const auto command = [&shell, downloads](std::string_view name, auto action) {
    shell.addCommand({name, kUnscoped,
                      [downloads, action](const CommandCall& call, const std::optional<Scope>&,
                                          Reply reply) { action(*downloads, call, reply); }});
  };
  command("download.save", [](Downloads& d, const CommandCall& call, Reply reply) {
    d.save(call, std::move(reply));
  });
  command("download.progress", [](Downloads& d, const CommandCall& call, Reply reply) {
    d.progress(call, std::move(reply));
  });
  command("download.cancel", [](Downloads& d, const CommandCall& call, Reply reply) {
    d.cancel(call, std::move(reply));
  });
  shell.addPageLeftListener([downloads] { downloads->cancelAll(); });
}

}  // namespace gearloom
