#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// `opener.open_url`: hands an address inside its scope to the system's default handler, and adds
// the link-opening page script.
void registerUrlOpener(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
