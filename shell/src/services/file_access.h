#pragma once

#include <memory>

namespace gearloom {

class DesktopShell;
class SavePermits;

// `fs.write_file`: the request body written whole to the percent-encoded `path` header, which must
// be a path the save dialog returned and that no write has used yet.
void registerFileAccess(DesktopShell& shell, std::shared_ptr<SavePermits> permits);

}  // namespace gearloom
