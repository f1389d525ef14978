#pragma once

#include <unknwn.h>

#include <utility>

namespace gearloom {

// Owns one reference to a COM object.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller owns (an out-parameter's, or a new object's).
  explicit ComPtr(T* owned) : object_(owned) {}
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() {
    if (object_) object_->Release();
  }

  // Takes an additional reference, for objects lent to us (event arguments).
  static ComPtr retain(T* lent) {
    if (lent) lent->AddRef();
    return ComPtr(lent);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For out-parameters: releases what is held and hands out the slot.
  T** put() {
    *this = ComPtr();
    return &object_;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace gearloom
