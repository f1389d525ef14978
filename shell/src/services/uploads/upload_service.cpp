/*
 * Serves the page's upload commands. It turns file descriptions into handles through ChosenFiles,
 * and for a send it checks the address, id, limits and form parts, frames them with multipartBody
 * and hands the body to HttpUploader. Each running upload is kept in `uploads_` under the page's
 * id, with its total length, its pending reply and its exchange. `progress` reads that entry,
 * while the completion callback and `cancel` go through `finish`, so only the first of them to
 * remove the entry answers the page. `cancelAll` empties the map first, so uploads ended by a page
 * leaving get no answer at all.
 */
#include "services/uploads/upload_service.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/downloads/club_fetcher.h"
#include "services/downloads/requested_limits.h"
#include "services/uploads/chosen_files.h"
#include "services/uploads/http_upload.h"
#include "services/uploads/multipart_body.h"

namespace gearloom {
namespace {

// The patterns `upload.send` is registered with; `send` refuses any url the Scope it is given does
// not allow, and any url at all when it is given none.
constexpr std::string_view kWebAddresses[] = {"http://*", "https://*"};

// The most of an answer the shell reads for the page, which caps its own reading lower.
constexpr std::size_t kMostAnswerBytes = 8 * 1024 * 1024;

// The value under `key`, or null when there is none, so that each caller can report absence with
// its own message.
const Json* member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A whole number from zero up, however the JSON holds it.
std::optional<std::uint64_t> countOf(const Json* value) {
  // Rejects non-integers and negatives before reading as unsigned: -1 gives nothing rather than
  // wrapping to a huge count, and 2.5 gives nothing too.
  if (!value || !value->is_number_integer() || value->get<std::int64_t>() < 0) return std::nullopt;
  return value->get<std::uint64_t>();
}

Result<std::uint64_t> requireCount(const CommandCall& call, const Json& object,
                                   std::string_view key) {
  const auto count = countOf(member(object, key));
  if (!count) return invalidArgument(call, key, "expected a count");
  return *count;
}

Result<std::string> requireText(const CommandCall& call, const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (!value || !value->is_string()) return invalidArgument(call, key, "expected a text");
  return value->get<std::string>();
}

// Name, size and lastModified are all required; the first missing or mistyped field fails the
// whole call. lastModified is read signed, so a negative time is accepted.
Result<FileFacts> factsOf(const CommandCall& call, const Json& file) {
  if (!file.is_object()) return invalidArgument(call, "files", "expected objects");
  const auto name = requireText(call, file, "name");
  if (!name) return name.failure();
  const auto size = requireCount(call, file, "size");
  if (!size) return size.failure();
  const Json* modified = member(file, "lastModified");
  if (!modified || !modified->is_number_integer()) {
    return invalidArgument(call, "lastModified", "expected milliseconds");
  }
  return FileFacts{.name = *name, .size = *size, .modifiedMs = modified->get<std::int64_t>()};
}

class Uploads {
 public:
  Uploads(std::shared_ptr<ClubFetcher> club, ChosenFiles& chosen, HttpUploader& uploader)
      : club_(std::move(club)), chosen_(chosen), uploader_(uploader) {}
  Uploads(const Uploads&) = delete;
  Uploads& operator=(const Uploads&) = delete;
  ~Uploads() { cancelAll(); }

  // Answers one entry per described file, in the same order: the handle ChosenFiles gives, or null
  // when it knows no chosen file with those facts. A malformed description fails the whole
  // request, so no partial list is sent; an empty list answers an empty array.
  void handles(const CommandCall& call, Reply reply) {
    const Json* files = member(call.args, "files");
    if (!files || !files->is_array())
      return reply(invalidArgument(call, "files", "expected a list"));
    Json answer = Json::array();
    for (const Json& file : *files) {
      const auto facts = factsOf(call, file);
      if (!facts) return reply(facts.failure());
      const auto handle = chosen_.handleFor(*facts);
      answer.push_back(handle ? Json(*handle) : Json(nullptr));
    }
    reply(answer);
  }

  // The scope is checked before the club fetcher is asked for an authorization, so none is
  // produced for an address outside it. An id already running is refused; an id whose upload has
  // ended may be used again.
  void send(const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
    const auto url = requireString(call, "url");
    if (!url) return reply(url.failure());
    if (!scope || !scope->allows(*url)) {
      return reply(Failure{"the address " + *url + " is not allowed for uploads"});
    }
    const auto authorization = club_->authorizationFor(*url);
    if (!authorization) return reply(authorization.failure());
    const auto id = requireCount(call, call.args, "id");
    if (!id) return reply(id.failure());
    if (uploads_.contains(*id))
      return reply(Failure{"upload " + std::to_string(*id) + " is under way"});
    const auto limits = uploadLimits(call);
    if (!limits) return reply(limits.failure());
    const auto parts = formParts(call);
    if (!parts) return reply(parts.failure());

    // A new boundary for every upload; `length` is read before the body is moved into the uploader
    // and kept as `total` for progress.
    MultipartBody body = multipartBody(*parts, randomBoundary());
    const std::uint64_t total = body.length;
    const std::uint64_t key = *id;
    // The entry is in `uploads_` before `post` is called, so the completion's `finish` can find it
    // whenever the callback runs.
    auto upload = std::make_shared<Upload>(Upload{.total = total, .reply = std::move(reply)});
    uploads_.emplace(key, upload);
    upload->exchange = uploader_.post(*url, *authorization, std::move(body), *limits,
                                      [this, key, upload](Result<UploadAnswer> answer) {
                                        // Comparing the shared pointer as well as the key keeps a
                                        // late completion from ending a newer upload that reused
                                        // the id, and silences it once `cancel` or `cancelAll` has
                                        // taken the entry.
                                        if (!finish(key, upload)) return;
                                        if (!answer) return upload->reply(answer.failure());
                                        // Any answer the uploader delivers goes to the page as
                                        // status, type and body, whatever the status; only a
                                        // failed Result becomes a failure reply.
                                        upload->reply(Json{{"status", answer->status},
                                                           {"contentType", answer->contentType},
                                                           {"body", answer->body}});
                                      });
  }

  void progress(const CommandCall& call, Reply reply) const {
    const auto id = requireCount(call, call.args, "id");
    if (!id) return reply(id.failure());
    const auto found = uploads_.find(*id);
    if (found == uploads_.end()) {
      return reply(Failure{"there is no upload " + std::to_string(*id) + " under way"});
    }
    const Upload& upload = *found->second;
    // Reports 0 sent while the upload has no exchange yet.
    reply(Json{{"sent", upload.exchange ? upload.exchange->sent() : 0}, {"total", upload.total}});
  }

  void cancel(const CommandCall& call, Reply reply) {
    const auto id = requireCount(call, call.args, "id");
    if (!id) return reply(id.failure());
    // An unknown or already ended id is not an error: the cancel call answers null either way, and
    // the upload's own send call is answered by `end` with `cancelled`.
    if (const auto found = uploads_.find(*id); found != uploads_.end()) end(found->second, *id);
    reply(Json(nullptr));
  }

  // The page that asked for them is gone: nobody is left to be told.
  void cancelAll() {
    // Swapping the map out first makes every later `finish` fail, so neither completions nor `end`
    // answer these uploads.
    auto ending = std::exchange(uploads_, {});
    for (auto& [id, upload] : ending) upload->exchange->cancel();
  }

 private:
  struct Upload {
    std::uint64_t total = 0;
    Reply reply;
    std::shared_ptr<UploadExchange> exchange;
  };

  // Forgets the upload; false when it had already ended.
  bool finish(std::uint64_t id, const std::shared_ptr<Upload>& upload) {
    const auto found = uploads_.find(id);
    // The entry under `id` may belong to a newer upload with the same id, so identity is checked,
    // not just presence.
    if (found == uploads_.end() || found->second != upload) return false;
    uploads_.erase(found);
    return true;
  }

  // A cancelled upload answers at once; whatever its exchange does afterwards is not heard.
  void end(std::shared_ptr<Upload> upload, std::uint64_t id) {
    // Removing the entry before cancelling means the exchange's own completion, whenever it comes,
    // finds nothing and stays silent.
    if (!finish(id, upload)) return;
    upload->exchange->cancel();
    upload->reply(Json{{"cancelled", true}});
  }

  // The times come from the shared requestedLimits. maxBytes must lie in 1 to 8,388,608, so 0 or
  // 10,000,000 fails.
  static Result<UploadLimits> uploadLimits(const CommandCall& call) {
    const auto times = requestedLimits(call);
    if (!times) return times.failure();
    UploadLimits limits{.answer = times->answer, .idle = times->idle};
    const auto most = countOf(member(call.args, "maxBytes"));
    if (!most || *most < 1 || *most > kMostAnswerBytes) {
      return invalidArgument(call, "maxBytes",
                             "expected bytes from 1 to " + std::to_string(kMostAnswerBytes));
    }
    limits.mostAnswerBytes = static_cast<std::size_t>(*most);
    return limits;
  }

  // The form's parts in the page's order: `{name, value}` for a text, `{name, handle, fileName,
  // type}` for a chosen file, which must still be as it was when its handle was given.
  Result<std::vector<FormPart>> formParts(const CommandCall& call) const {
    // A part carrying `value` is a text part, whatever else it holds; otherwise handle, fileName
    // and type are all required. A file's path and size come from ChosenFiles, not from the page,
    // so the page names files only by handle.
    const Json* given = member(call.args, "parts");
    if (!given || !given->is_array()) return invalidArgument(call, "parts", "expected a list");
    std::vector<FormPart> parts;
    for (const Json& part : *given) {
      if (!part.is_object()) return invalidArgument(call, "parts", "expected objects");
      const auto name = requireText(call, part, "name");
      if (!name) return name.failure();
      if (member(part, "value")) {
        const auto value = requireText(call, part, "value");
        if (!value) return value.failure();
        parts.push_back({*name, *value});
        continue;
      }
      const auto handle = requireCount(call, part, "handle");
      if (!handle) return handle.failure();
      const auto fileName = requireText(call, part, "fileName");
      if (!fileName) return fileName.failure();
      const auto type = requireText(call, part, "type");
      if (!type) return type.failure();
      // A handle ChosenFiles cannot resolve fails the whole send before anything is framed.
      const auto file = chosen_.fileOf(*handle);
      if (!file) {
        return Failure{"the file of handle " + std::to_string(*handle) +
                       " is not one the member chose, or has changed since"};
      }
      parts.push_back({*name, FileContent{.path = file->path,
                                          .size = file->facts.size,
                                          .fileName = *fileName,
                                          .contentType = *type}});
    }
    return parts;
  }

  std::shared_ptr<ClubFetcher> club_;
  ChosenFiles& chosen_;
  HttpUploader& uploader_;
  // Running uploads by the page's id; an entry leaves on completion, on cancel, or when the page
  // leaves.
  std::map<std::uint64_t, std::shared_ptr<Upload>> uploads_;
};

}  // namespace

// One Uploads is shared by the four command lambdas and the page-left listener, and lives as long
// as the longest-held of them.
void registerUploads(DesktopShell& shell, std::shared_ptr<ClubFetcher> club, ChosenFiles& chosen,
                     HttpUploader& uploader) {
  auto uploads = std::make_shared<Uploads>(std::move(club), chosen, uploader);
  shell.addCommand({"upload.send", kWebAddresses,
                    [uploads](const CommandCall& call, const std::optional<Scope>& scope,
                              Reply reply) { uploads->send(call, scope, std::move(reply)); }});
  // Registers a command with kUnscoped that forwards to the shared object; `shell` is captured by
  // reference and used only while this function runs.
  const auto command = [&shell, uploads](std::string_view name, auto action) {
    shell.addCommand({name, kUnscoped,
                      [uploads, action](const CommandCall& call, const std::optional<Scope>&,
                                        Reply reply) { action(*uploads, call, reply); }});
  };
  command("upload.handles", [](Uploads& u, const CommandCall& call, Reply reply) {
    u.handles(call, std::move(reply));
  });
  command("upload.progress", [](Uploads& u, const CommandCall& call, Reply reply) {
    u.progress(call, std::move(reply));
  });
  command("upload.cancel", [](Uploads& u, const CommandCall& call, Reply reply) {
    u.cancel(call, std::move(reply));
  });
  // When the page leaves, every running upload is cancelled and none is answered.
  shell.addPageLeftListener([uploads] { uploads->cancelAll(); });
}

}  // namespace gearloom
