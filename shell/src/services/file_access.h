#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// `fs.write_file`: the request body written whole to the percent-encoded `path` header.
void registerFileAccess(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
