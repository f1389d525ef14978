#pragma once

#include <windows.h>

#include <string>

namespace gearloom {

// One running instance per user session. The first start creates a named mutex in the session's
// namespace and holds it while it runs; a later start finds the mutex there, brings the running
// main window to the front (un-minimised) and is told to end. When the mutex cannot be made, every
// start runs on its own.
class SingleInstance {
 public:
  explicit SingleInstance(const std::string& identifier);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another instance runs; its window was brought up if it had one yet.
  bool handedOver() const { return handedOver_; }

 private:
  HANDLE mutex_ = nullptr;
  bool handedOver_ = false;
};

}  // namespace gearloom
