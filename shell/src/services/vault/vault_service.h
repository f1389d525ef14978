#pragma once

#include <filesystem>

namespace gearloom {

class DesktopShell;
class SecretStore;

// `vault.read`, `vault.write` and `vault.remove`: the remembered token, kept in the platform's
// credential store, or in the user-only token file below the per-user data folder where the
// platform has none at all.
void registerTokenVault(DesktopShell& shell, SecretStore& secrets,
                        const std::filesystem::path& dataFolder);

// Finishes, in the background, a sign-out whose clearing of the credential store failed in an
// earlier run, and moves a file copy into a credential store that has appeared since. Called once
// at start; the answer comes while the event loop runs.
void settleTokenVault(SecretStore& secrets, const std::filesystem::path& dataFolder);

}  // namespace gearloom
