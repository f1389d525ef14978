#pragma once

#include <functional>
#include <string_view>

namespace gearloom {

// The system's message box, lent by the host.
class NativeMessageBox {
 public:
  virtual ~NativeMessageBox() = default;
  // Shows the text and returns without waiting for the box to be closed; `closed` runs once it is.
  virtual void showMessage(std::string_view text, std::function<void()> closed) = 0;
};

}  // namespace gearloom
