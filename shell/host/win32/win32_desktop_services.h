#pragma once

#include <string>

#include "host/win32/owner_window.h"
#include "services/roles/default_handler.h"
#include "services/roles/native_message_box.h"
#include "services/roles/native_save_dialog.h"

namespace gearloom {

// The common item dialog in save mode, opened in the user's download folder, owned by the main
// window and started from its message loop.
class Win32SaveDialog final : public NativeSaveDialog {
 public:
  explicit Win32SaveDialog(OwnerWindow& owner) : owner_(owner) {}

  void askSavePath(std::string_view suggestedName, Chosen done) override;

 private:
  OwnerWindow& owner_;
};

// MessageBoxW titled with the product's name, shown from the main window's message loop.
class Win32MessageBox final : public NativeMessageBox {
 public:
  Win32MessageBox(OwnerWindow& owner, std::string title)
      : owner_(owner), title_(std::move(title)) {}

  void showMessage(std::string_view text, std::function<void()> closed) override;

 private:
  OwnerWindow& owner_;
  std::string title_;
};

// ShellExecuteW's "open" for web and mail addresses only.
class Win32DefaultHandler final : public DefaultHandler {
 public:
  explicit Win32DefaultHandler(const OwnerWindow& owner) : owner_(owner) {}

  Status open(std::string_view url) override;

 private:
  const OwnerWindow& owner_;
};

}  // namespace gearloom
