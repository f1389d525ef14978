#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// Registers every native service with the shell, in order; their commands act on `desktop`.
void registerServices(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
