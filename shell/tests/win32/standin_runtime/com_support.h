#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "host/win32/com_object.h"
#include "host/win32/com_ptr.h"

namespace gearloom::standin {

template <typename T, typename... Arguments>
ComPtr<T> make(Arguments&&... arguments) {
  return ComPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

// Hands a new reference to `object` out through `out`.
template <typename Interface, typename T>
HRESULT giveOut(const ComPtr<T>& object, Interface** out) {
  if (!out) return E_POINTER;
  object->AddRef();
  *out = object.get();
  return S_OK;
}

// A BOOL property the stand-in always answers with FALSE.
inline HRESULT no(BOOL* value) {
  *value = FALSE;
  return S_OK;
}

// A copy the receiver frees with CoTaskMemFree, as WebView2's string out-parameters are.
inline HRESULT handOut(const std::wstring& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!copy) return E_OUTOFMEMORY;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = L'\0';
  *out = copy;
  return S_OK;
}

// A string the host handed out with CoTaskMemAlloc, taken over.
inline std::wstring adopt(LPWSTR text) {
  std::wstring copy = text ? text : L"";
  CoTaskMemFree(text);
  return copy;
}

}  // namespace gearloom::standin
