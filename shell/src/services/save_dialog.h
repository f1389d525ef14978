#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

class NativeSaveDialog;

// The system's save-file dialog as the services use it: one at a time, with the suggested name
// made a safe bare file name here, once, whoever suggests it.
class SaveDialog : public std::enable_shared_from_this<SaveDialog> {
 public:
  using Chosen = std::function<void(std::optional<std::string>)>;

  explicit SaveDialog(NativeSaveDialog& native) : native_(native) {}

  // `done` gets the chosen path, or nothing on cancel. Fails at once while a dialog is open.
  Status ask(std::string_view suggestedName, Chosen done);

 private:
  NativeSaveDialog& native_;
  bool open_ = false;
};

}  // namespace gearloom
