/*
 * Shows one native message box at a time. The newest message that arrives in the meantime is kept
 * and opened when the box closes.
 */
#include "services/message_boxes.h"

#include <utility>

#include "services/roles/native_message_box.h"

namespace gearloom {

void MessageBoxes::show(std::string text) {
  if (boxOpen_) {
    waiting_ = std::move(text);
    return;
  }
  open(std::move(text));
}

void MessageBoxes::open(std::string text) {
  boxOpen_ = true;
  // The callback holds a weak pointer, so a box that closes after this object is gone does
  // nothing.
  native_.showMessage(text, [weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    self->boxOpen_ = false;
    if (auto next = std::exchange(self->waiting_, std::nullopt)) self->open(std::move(*next));
  });
}

}  // namespace gearloom
