#pragma once

#include <string_view>

namespace gearloom {

// The system's message box, lent by the host.
class NativeMessageBox {
 public:
  virtual ~NativeMessageBox() = default;
  // Shows the text and returns without waiting for the box to be closed.
  virtual void showMessage(std::string_view text) = 0;
};

}  // namespace gearloom
