#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// `dialog.save` and `dialog.message`, and the page script that routes `alert` to the message box.
void registerDialogs(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
