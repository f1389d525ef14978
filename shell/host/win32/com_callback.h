#pragma once

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

#include "host/win32/com_ptr.h"

namespace gearloom {

// A COM object that implements one WebView2 handler interface by calling a function. COM objects
// delete themselves on their last Release, so this is the one place that news them.
template <typename Interface, typename Method = decltype(&Interface::Invoke)>
class ComCallback;

template <typename Interface, typename First, typename Second>
class ComCallback<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(First, Second)> final
    : public Interface {
 public:
  using Function = std::function<HRESULT(First, Second)>;

  static ComPtr<Interface> make(Function function) {
    return ComPtr<Interface>(new ComCallback(std::move(function)));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, Interface::kIid)) {
      AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(First first, Second second) override {
    return function_(first, second);
  }

 private:
  explicit ComCallback(Function function) : function_(std::move(function)) {}

  Function function_;
  std::atomic<ULONG> references_{1};
};

template <typename Interface, typename Function>
ComPtr<Interface> makeCallback(Function function) {
  return ComCallback<Interface>::make(std::move(function));
}

}  // namespace gearloom
