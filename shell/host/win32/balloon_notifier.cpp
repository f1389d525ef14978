/*
 * Shows notifications as the balloon of a notification-area icon owned by a window made with
 * createMessageWindow. show first calls ensureIcon, which creates the window and adds the icon
 * once, then modifies that icon with the balloon's title and text. The destructor removes the icon
 * before destroying the window. Icon events come back to procedure as kIconMessage, and a balloon
 * click there runs the activation callback.
 */
#include "host/win32/balloon_notifier.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>

#include "host/win32/message_window.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

constexpr wchar_t kWindowClass[] = L"GearloomNotifications";
constexpr UINT kIconMessage = WM_APP + 1;
// Together with hWnd, this id names the icon in every Shell_NotifyIconW call.
constexpr UINT kIconId = 1;
// The icon group of the executable's resources.
constexpr WORD kIconResource = 32512;

NOTIFYICONDATAW iconData(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

// Copies as much of `text` as the fixed field holds, always terminated.
template <std::size_t N>
void fill(wchar_t (&field)[N], std::string_view text) {
  const std::wstring wide = widen(text);
  // For example, with N = 64 and 70 units, count is 63; if unit 62 is a high surrogate, count
  // drops to 62, so the pair is left out whole.
  std::size_t count = std::min(wide.size(), N - 1);
  // Never half of a character that needs two UTF-16 units.
  if (count < wide.size() && count > 0 && IS_HIGH_SURROGATE(wide[count - 1])) --count;
  std::wmemcpy(field, wide.data(), count);
  field[count] = L'\0';
}

}  // namespace

BalloonNotifier::~BalloonNotifier() {
  // The icon is named by window_, so it is removed while the window still exists.
  removeIcon();
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void BalloonNotifier::show(std::string_view summary, std::string_view body, Shown done) {
  if (!ensureIcon()) {
    return done(
        Failure{"the notification area did not take the icon: " + systemErrorText(GetLastError())});
  }
  NOTIFYICONDATAW data = iconData(window_);
  // Only NIF_INFO is set, so the icon and tip set by ensureIcon stay as they are.
  data.uFlags = NIF_INFO;
  fill(data.szInfoTitle, summary);
  // A balloon with no text is not shown at all.
  fill(data.szInfo, body.empty() ? summary : body);
  data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
  if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
    return done(Failure{"the notification area did not show the balloon"});
  }
  // `done` runs before show returns, on every path.
  done(Done{});
}

bool BalloonNotifier::ensureIcon() {
  // The window is kept even when adding the icon fails, so a later show retries only the icon.
  if (!window_) window_ = createMessageWindow(kWindowClass, &BalloonNotifier::procedure, this);
  if (!window_) return false;
  if (iconShown_) return true;
  NOTIFYICONDATAW data = iconData(window_);
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_SHOWTIP;
  data.uCallbackMessage = kIconMessage;
  data.hIcon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  fill(data.szTip, productName_);
  // On failure iconShown_ stays false, so the next show tries NIM_ADD again.
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  iconShown_ = true;
  // Version 4 reports the balloon's events in the low word of lParam.
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

void BalloonNotifier::removeIcon() {
  if (!iconShown_) return;
  NOTIFYICONDATAW data = iconData(window_);
  Shell_NotifyIconW(NIM_DELETE, &data);
  iconShown_ = false;
}

LRESULT CALLBACK BalloonNotifier::procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  auto* self = messageWindowOwner<BalloonNotifier>(window);
  if (!self || message != kIconMessage) return DefWindowProcW(window, message, wParam, lParam);
  // Under version 4 the event is in the low word of lParam.
  if (LOWORD(lParam) == NIN_BALLOONUSERCLICK && self->activated_) self->activated_();
  return 0;
}

}  // namespace gearloom
