#include "services/downloads/download_service.h"

#include <cstdint>
#include <map>
#include <memory>

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/downloads/http_fetch.h"
#include "services/file_write.h"
#include "services/save_permits.h"

namespace gearloom {
namespace {

constexpr std::string_view kWebAddresses[] = {"http://*", "https://*"};

constexpr std::size_t kChunkBytes = 256 * 1024;
// An error answer is only read for its `detail` text; more than this is never needed.
constexpr std::size_t kMostErrorBytes = 64 * 1024;

bool isSuccess(int status) {
  return status >= 200 && status <= 299;
}

// A download whose head has arrived and whose body waits for a place on disk.
struct HeldDownload {
  std::shared_ptr<ResponseBody> body;
  std::optional<std::uint64_t> total;
  std::uint64_t written = 0;
  bool saving = false;
};

// Streams one body into its file, a chunk at a time, then answers once: null when the whole body
// is on disk; `interrupted` with the reason when the server's answer broke off or fell silent,
// which the page reports like any lost connection; a failure when the file could not be written.
// Nothing is left on disk unless the whole body is.
class BodyToFile : public std::enable_shared_from_this<BodyToFile> {
 public:
  BodyToFile(std::shared_ptr<HeldDownload> download, SavedFile file, Reply finished)
      : download_(std::move(download)), file_(std::move(file)), finished_(std::move(finished)) {}

  void next() {
    download_->body->read(
        kChunkBytes, [self = shared_from_this()](auto chunk) { self->onChunk(std::move(chunk)); });
  }

 private:
  void onChunk(Result<std::span<const std::uint8_t>> chunk) {
    if (!chunk) {
      file_.abandon();
      return finished_(Json{{"interrupted", chunk.error()}});
    }
    if (chunk->empty()) {
      const Status finished = file_.finish();
      return finished ? finished_(Json(nullptr)) : fail(finished.failure());
    }
    if (const Status written = file_.append(*chunk); !written) return fail(written.failure());
    download_->written += chunk->size();
    next();
  }

  void fail(Failure failure) {
    file_.abandon();
    finished_(std::move(failure));
  }

  std::shared_ptr<HeldDownload> download_;
  SavedFile file_;
  Reply finished_;
};

class Downloads {
 public:
  Downloads(std::shared_ptr<SavePermits> permits, HttpFetcher& fetcher)
      : permits_(std::move(permits)), fetcher_(fetcher) {}

  void start(const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
    const auto url = requireString(call, "url");
    if (!url) return reply(url.failure());
    const auto authorization = optionalString(call, "authorization");
    if (!authorization) return reply(authorization.failure());
    const auto limits = requestedLimits(call);
    if (!limits) return reply(limits.failure());
    if (!scope || !scope->allows(*url)) {
      return reply(Failure{"the address " + *url + " is not allowed for downloads"});
    }
    fetcher_.get(*url, authorization->value_or(""), *limits,
                 [this, reply](Result<FetchedResponse> fetched) {
                   if (!fetched) return reply(fetched.failure());
                   onHead(std::move(fetched).value(), reply);
                 });
  }

  void save(const CommandCall& call, Reply reply) {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    const auto path = requireString(call, "path");
    if (!path) return reply(path.failure());
    const auto found = held_.find(*id);
    if (found == held_.end() || found->second->saving) return reply(unknown(*id));
    const auto download = found->second;
    if (!permits_->take(*path)) {
      held_.erase(found);
      return reply(Failure{"the path " + *path + " was not chosen in the save dialog"});
    }
    auto created = SavedFile::create(*path);
    if (!created) {
      held_.erase(found);
      return reply(created.failure());
    }
    download->saving = true;
    const std::uint64_t key = *id;
    std::make_shared<BodyToFile>(download, std::move(created).value(),
                                 [this, key, reply](CommandResult saved) {
                                   held_.erase(key);
                                   reply(std::move(saved));
                                 })
        ->next();
  }

  void progress(const CommandCall& call, Reply reply) const {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    const auto found = held_.find(*id);
    if (found == held_.end()) return reply(unknown(*id));
    const HeldDownload& download = *found->second;
    reply(Json{{"written", download.written},
               {"total", download.total ? Json(*download.total) : Json(nullptr)}});
  }

  void discard(const CommandCall& call, Reply reply) {
    const auto id = requireId(call);
    if (!id) return reply(id.failure());
    const auto found = held_.find(*id);
    if (found != held_.end() && !found->second->saving) held_.erase(found);
    reply(Json(nullptr));
  }

 private:
  void onHead(FetchedResponse fetched, Reply reply) {
    const ResponseHead& head = fetched.head;
    Json answer{{"status", head.status},
                {"contentDisposition",
                 head.contentDisposition ? Json(*head.contentDisposition) : Json(nullptr)}};
    if (isSuccess(head.status)) {
      // The page waits on one save dialog at a time: a body still held from an earlier start (its
      // page reloaded while the dialog was open) is dropped, which ends its connection.
      std::erase_if(held_, [](const auto& entry) { return !entry.second->saving; });
      const std::uint64_t id = nextId_++;
      held_.emplace(id, std::make_shared<HeldDownload>(
                            HeldDownload{.body = fetched.body, .total = head.contentLength}));
      answer["id"] = id;
      answer["size"] = head.contentLength ? Json(*head.contentLength) : Json(nullptr);
      return reply(answer);
    }
    readErrorText(fetched.body, std::make_shared<std::string>(), std::move(answer), reply);
  }

  // The error answer's body as text for the page, which takes its `detail` from it.
  static void readErrorText(std::shared_ptr<ResponseBody> body, std::shared_ptr<std::string> text,
                            Json answer, Reply reply) {
    body->read(kMostErrorBytes - text->size(),
               [body, text, answer, reply](Result<std::span<const std::uint8_t>> chunk) mutable {
                 if (chunk) text->append(chunk->begin(), chunk->end());
                 if (!chunk || chunk->empty() || text->size() >= kMostErrorBytes) {
                   answer["body"] = *text;
                   return reply(answer);
                 }
                 readErrorText(body, text, std::move(answer), reply);
               });
  }

  // The page's time limits (`answerMs`, `idleMs`), each at most the default; the defaults when
  // absent.
  static Result<FetchLimits> requestedLimits(const CommandCall& call) {
    FetchLimits limits;
    for (auto [key, limit] : {std::pair{"answerMs", &limits.answer}, {"idleMs", &limits.idle}}) {
      const auto found = call.args.find(key);
      if (found == call.args.end()) continue;
      const std::chrono::milliseconds most = *limit;
      if (!found->is_number_integer() || found->get<std::int64_t>() < 1 ||
          found->get<std::int64_t>() > most.count()) {
        return invalidArgument(call, key,
                               "expected milliseconds from 1 to " + std::to_string(most.count()));
      }
      *limit = std::chrono::milliseconds(found->get<std::int64_t>());
    }
    return limits;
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

  std::shared_ptr<SavePermits> permits_;
  HttpFetcher& fetcher_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, std::shared_ptr<HeldDownload>> held_;
};

}  // namespace

void registerDownloads(DesktopShell& shell, HttpFetcher& fetcher,
                       std::shared_ptr<SavePermits> permits) {
  auto downloads = std::make_shared<Downloads>(std::move(permits), fetcher);
  shell.addCommand({"download.start", kWebAddresses,
                    [downloads](const CommandCall& call, const std::optional<Scope>& scope,
                                Reply reply) { downloads->start(call, scope, std::move(reply)); }});
  shell.addCommand({"download.save", kUnscoped,
                    [downloads](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      downloads->save(call, std::move(reply));
                    }});
  shell.addCommand({"download.progress", kUnscoped,
                    [downloads](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      downloads->progress(call, std::move(reply));
                    }});
  shell.addCommand({"download.discard", kUnscoped,
                    [downloads](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      downloads->discard(call, std::move(reply));
                    }});
}

}  // namespace gearloom
