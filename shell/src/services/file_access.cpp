#include "services/file_access.h"

#include "bridge/arguments.h"
#include "bridge/percent_decode.h"
#include "desktop_shell.h"
#include "services/file_write.h"
#include "services/save_permits.h"

namespace gearloom {
namespace {

constexpr std::string_view kEveryPath[] = {"**"};

// The largest file the page may hand over to be written.
constexpr std::uint64_t kMaxFileBytes = 256ULL * 1024 * 1024;

// The decoded path of a write, when it is one the scope allows.
Result<std::string> requestedPath(const CommandCall& call, const std::optional<Scope>& scope) {
  const auto encodedPath = requireHeader(call, "path");
  if (!encodedPath) return encodedPath.failure();
  auto path = percentDecode(*encodedPath);
  if (!path) return invalidArgument(call, "path", path.error());
  // A NUL would silently cut the path short at the system call.
  if (path->find('\0') != std::string::npos) {
    return invalidArgument(call, "path", "contains a NUL character");
  }
  if (!scope || !scope->allows(*path)) {
    return Failure{"the path " + *path + " is not allowed by the file access scope"};
  }
  return std::move(path).value();
}

Failure notChosen(const std::string& path) {
  return Failure{"the path " + path + " was not chosen in the save dialog"};
}

// Before the body is read: the path the member just chose in the save dialog, still unused.
Status admitWrite(const SavePermits& permits, const CommandCall& head,
                  const std::optional<Scope>& scope) {
  const auto path = requestedPath(head, scope);
  if (!path) return path.failure();
  if (!permits.holds(*path)) return notChosen(*path);
  return Done{};
}

CommandResult writeRequestedFile(SavePermits& permits, const CommandCall& call,
                                 const std::optional<Scope>& scope) {
  const auto path = requestedPath(call, scope);
  if (!path) return path.failure();
  // Only the path the member just chose in the save dialog, by the next write; the page's
  // `options` are ignored, the file is always created or replaced whole.
  if (!permits.take(*path)) return notChosen(*path);
  const Status written = writeFile(*path, call.body.bytes());
  if (!written) return written.failure();
  return Json(nullptr);
}

}  // namespace

void registerFileAccess(DesktopShell& shell, std::shared_ptr<SavePermits> permits) {
  shell.addCommand(
      {"fs.write_file", kEveryPath,
       [permits](const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
         CommandResult written = writeRequestedFile(*permits, call, scope);
         // Whatever failed, the chosen path permits nothing more.
         if (!written.ok()) permits->drop();
         reply(std::move(written));
       },
       // Whatever is refused before the body is read drops the permit as well.
       BodyRule{.maxBytes = kMaxFileBytes,
                .admitHead =
                    [permits](const CommandCall& head, const std::optional<Scope>& scope) {
                      Status admitted = admitWrite(*permits, head, scope);
                      if (!admitted) permits->drop();
                      return admitted;
                    },
                .refused = [permits] { permits->drop(); }}});
}

}  // namespace gearloom
