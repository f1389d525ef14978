#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// `dialog.save` (whose chosen path permits one write) and `dialog.message`, and the page script
// that routes `alert` to the message box.
void registerDialogs(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
