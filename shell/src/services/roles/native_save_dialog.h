#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gearloom {

// The system's save-file dialog, lent by the host.
class NativeSaveDialog {
 public:
  using Chosen = std::function<void(std::optional<std::string>)>;

  virtual ~NativeSaveDialog() = default;
  // Shows the dialog; `done` gets the chosen path, or nothing on cancel.
  virtual void askSavePath(std::string_view suggestedName, Chosen done) = 0;
};

}  // namespace gearloom
