#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

class HttpFetcher;
class SecretStore;

// What the services need from the platform; each host implements it with its own toolkit.
class NativeDesktop {
 public:
  virtual ~NativeDesktop() = default;

  // Hands the address to the system's default handler for its scheme.
  virtual Status openWithDefaultHandler(std::string_view url) = 0;
  // Shows the system's save-file dialog; `done` gets the chosen path, or nothing on cancel.
  virtual void askSavePath(std::string_view suggestedName,
                           std::function<void(std::optional<std::string>)> done) = 0;
  // Shows a message box and returns without waiting for it to be closed.
  virtual void showMessage(std::string_view text) = 0;

  // The platform's HTTP client, for downloads streamed to disk.
  virtual HttpFetcher& httpFetcher() = 0;
  // The platform's credential store, for the remembered token.
  virtual SecretStore& secretStore() = 0;
  // The per-user data folder named by the application's identifier.
  virtual std::filesystem::path userDataFolder() const = 0;
};

}  // namespace gearloom
