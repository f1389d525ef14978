#pragma once

namespace gearloom {

class DesktopShell;
struct PlatformRoles;

// Registers every native service with the shell, in order, each with only the platform roles it
// uses, and makes what they share: the save permits of the dialog, the file write and the
// downloads.
void registerServices(DesktopShell& shell, const PlatformRoles& roles);

}  // namespace gearloom
