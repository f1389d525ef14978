#pragma once

#include <memory>
#include <optional>
#include <string>

namespace gearloom {

class NativeMessageBox;

// The page's messages, one box at a time: a script that calls `alert` thousands of times gets one
// box, not thousands of windows. A message that arrives while a box is open waits for it to close;
// only the newest waiting message is kept.
class MessageBoxes : public std::enable_shared_from_this<MessageBoxes> {
 public:
  explicit MessageBoxes(NativeMessageBox& native) : native_(native) {}
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  void show(std::string text);

 private:
  void open(std::string text);

  NativeMessageBox& native_;
  bool boxOpen_ = false;
  std::optional<std::string> waiting_;
};

}  // namespace gearloom
