#pragma once

#include <filesystem>

namespace gearloom {

class ChosenFiles;
class DefaultHandler;
class DesktopNotifier;
class EventLoopTimer;
class HttpFetcher;
class HttpUploader;
class NativeMessageBox;
class NativeSaveDialog;
class SecretStore;

// What the host lends the native services, one role each; `registerServices` hands every service
// only the roles it uses. The host owns the roles and outlives the shell.
struct PlatformRoles {
  NativeSaveDialog& saveDialog;
  NativeMessageBox& messageBox;
  DefaultHandler& defaultHandler;
  DesktopNotifier& notifier;
  // Calls made later on the event loop, for what ends by itself after a while.
  EventLoopTimer& timer;
  // The platform's HTTP client, for downloads streamed to disk.
  HttpFetcher& httpFetcher;
  // The platform's credential store, for the remembered token.
  SecretStore& secretStore;
  // The per-user data folder named by the application's identifier.
  std::filesystem::path dataFolder;
  // The files the member chose in the native file chooser, and the platform's HTTP client that
  // streams them to the club server; none where the web view sends uploads itself.
  ChosenFiles* chosenFiles = nullptr;
  HttpUploader* httpUploader = nullptr;
};

}  // namespace gearloom
