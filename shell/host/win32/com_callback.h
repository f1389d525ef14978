/*
 * Wraps a callable as a COM object for a handler interface whose Invoke takes two arguments and
 * returns HRESULT. The primary template deduces Invoke's member-pointer type, and only the
 * two-argument shape is defined, so other shapes fail to compile.
 */
#pragma once

#include <functional>
#include <utility>

#include "host/win32/com_object.h"
#include "host/win32/com_ptr.h"

namespace gearloom {

// A COM object that implements one WebView2 handler interface by calling a function.
template <typename Interface, typename Method = decltype(&Interface::Invoke)>
class ComCallback;

template <typename Interface, typename First, typename Second>
class ComCallback<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(First, Second)> final
    : public ComObject<Interface> {
 public:
  using Function = std::function<HRESULT(First, Second)>;

  static ComPtr<Interface> make(Function function) {
    // The private constructor means instances come only from here, on the heap, straight into a
    // ComPtr.
    return ComPtr<Interface>(new ComCallback(std::move(function)));
  }

  HRESULT STDMETHODCALLTYPE Invoke(First first, Second second) override {
    return function_(first, second);
  }

 private:
  explicit ComCallback(Function function) : function_(std::move(function)) {}

  Function function_;
};

template <typename Interface, typename Function>
ComPtr<Interface> makeCallback(Function function) {
  return ComCallback<Interface>::make(std::move(function));
}

}  // namespace gearloom
