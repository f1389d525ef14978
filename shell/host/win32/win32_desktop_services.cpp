/*
 * Wraps three shell services for the main window: a save-path dialog, an information message box,
 * and opening web or mail addresses with their default program. The dialog and the message box are
 * not shown at once but queued with the owner window's later, so they run from its message loop
 * and answer through the callback given to them. The default handler acts at once and returns a
 * Status. The owner's window handle is read when the queued task runs, not when it is queued.
 */
#include "host/win32/win32_desktop_services.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "host/win32/com_ptr.h"
#include "os/win32/wide_text.h"
#include "services/url_opener.h"

namespace gearloom {
namespace {

// Returns the chosen path as UTF-8, or nullopt when the dialog cannot be created, the user
// cancels, or the chosen item has no file-system path; COM must already be initialised on the
// calling thread.
std::optional<std::string> chooseSavePath(HWND owner, std::string_view suggestedName) {
  ComPtr<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileSaveDialog, reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Keeps the dialog's own options and adds asking before overwriting, accepting only real
  // file-system items and leaving the process's current folder unchanged.
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
  // The user's download folder, never the process's working folder.
  ComPtr<IShellItem> downloads;
  if (SUCCEEDED(SHGetKnownFolderItem(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, IID_IShellItem,
                                     reinterpret_cast<void**>(downloads.put())))) {
    // When the known folder cannot be found, the dialog keeps its own starting folder.
    dialog->SetFolder(downloads.get());
  }
  if (!suggestedName.empty()) dialog->SetFileName(widen(suggestedName).c_str());
  // Cancelling answers ERROR_CANCELLED: no path.
  if (FAILED(dialog->Show(owner))) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  PWSTR path = nullptr;
  // The path string is allocated by COM, so it is freed once it has been converted.
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::string chosen = narrow(path);
  CoTaskMemFree(path);
  return chosen;
}

}  // namespace

Status Win32DefaultHandler::open(std::string_view url) {
  // ShellExecute runs programs and opens files too: only web and mail addresses reach it.
  if (!isExternalAddress(url)) {
    return Failure{"the address " + std::string(url) +
                   " is not a mailto:, tel:, http: or https: "
                   "address"};
  }
  const auto opened = reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner_.handle(), L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW signals success with a value above 32; anything up to 32 is an error.
  if (opened <= 32) {
    return Failure{"failed to open " + std::string(url) + ": " +
                   systemErrorText(static_cast<DWORD>(GetLastError()))};
  }
  return Done{};
}

void Win32SaveDialog::askSavePath(std::string_view suggestedName, Chosen done) {
  // The owner is captured by reference, so it must outlive the queued task; the name is copied
  // because the caller's view may be gone by then.
  owner_.later([&owner = owner_, name = std::string(suggestedName), done = std::move(done)] {
    done(chooseSavePath(owner.handle(), name));
  });
}

void Win32MessageBox::showMessage(std::string_view text, std::function<void()> closed) {
  // Shown from the message loop: the page's alert has its answer before the box appears.
  owner_.later(
      [&owner = owner_, title = widen(title_), message = widen(text), closed = std::move(closed)] {
        // MessageBoxW blocks in its own modal loop until dismissed, so closed runs only after the
        // user closes the box.
        MessageBoxW(owner.handle(), message.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
        closed();
      });
}

}  // namespace gearloom
