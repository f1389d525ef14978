#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "os/platform_file.h"
#include "test_support.h"

namespace gearloom::fuzzing {

// The shell registered as the program registers it, over the tests' fake platform, with its files
// in a scratch folder: the save dialog answers at once with a file there, so the commands that
// need a chosen path (the file write, a download's save) are reached too.
class FuzzedShell {
 public:
  FuzzedShell() : registered_(folder_.path() / "data") {}

  // Makes the call as the main window of the packaged page (token and grant valid) and checks
  // that it is answered at most once; answers any save dialog it opened.
  void call(gearloom::CommandCall call) {
    // An answer may come after the call has returned (a dialog, a download's head).
    auto answers = std::make_shared<int>(0);
    registered_.shell.answer(testing::mainWindowCaller(), std::move(call),
                             [answers](const CommandResult& result) {
                               if (++*answers > 1) std::abort();
                               if (result) (void)resultText(*result);
                             });
    answerSaveDialog();
  }

  testing::RegisteredShell& registered() { return registered_; }

  // The file the save dialog answers with, or one beside it that no dialog chose.
  std::string chosenPath(bool chosen = true) const {
    return utf8Text(folder_.path() / (chosen ? "chosen.bin" : "other.bin"));
  }

 private:
  void answerSaveDialog() {
    auto& pending = registered_.saveDialog.pendingSave;
    if (!pending) return;
    auto answer = std::move(pending);
    pending = nullptr;
    answer(chosenPath());
  }

  testing::TemporaryFolder folder_;
  testing::RegisteredShell registered_;
};

}  // namespace gearloom::fuzzing
