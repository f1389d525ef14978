/*
 * Allows one native save dialog at a time and passes it the cleaned suggested name.
 */
#include "services/save_dialog.h"

#include "services/file_name.h"
#include "services/roles/native_save_dialog.h"

namespace gearloom {

Status SaveDialog::ask(std::string_view suggestedName, Chosen done) {
  if (open_) return Failure{"a save dialog is already open"};
  open_ = true;
  native_.askSavePath(bareFileName(suggestedName),
                      [self = shared_from_this(), done = std::move(done)](auto chosen) {
                        self->open_ = false;
                        done(std::move(chosen));
                      });
  return Done{};
}

}  // namespace gearloom
