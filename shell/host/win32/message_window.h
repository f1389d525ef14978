#pragma once

#include <windows.h>

namespace gearloom {

// A message-only window of the class (registered on first use) with `owner` as its user data, for
// objects that receive messages without showing anything; null when it cannot be made.
HWND createMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner);

// The owner a message-only window was made with; null before and after.
template <typename Owner>
Owner* messageWindowOwner(HWND window) {
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace gearloom
