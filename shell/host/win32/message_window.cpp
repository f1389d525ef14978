/*
 * Makes hidden message-only windows that carry their owner object in GWLP_USERDATA, where
 * messageWindowOwner finds it.
 */
#include "host/win32/message_window.h"

namespace gearloom {

HWND createMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  // A class already registered by an earlier call is reused, so several windows can share one
  // class name.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // Set only after creation, so messages sent during creation find a null owner.
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

}  // namespace gearloom
