#pragma once

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// `vault.read`, `vault.write` and `vault.remove`: the remembered token, kept in the platform's
// credential store or else in the user-only token file below the per-user data folder.
void registerTokenVault(DesktopShell& shell, NativeDesktop& desktop);

}  // namespace gearloom
