/*
 * Registers the dialog commands. `dialog.save` reads an optional suggested name, opens the save
 * dialog, and when a path is chosen records it in the save permits before replying with it.
 * `dialog.message` shows the text through a shared MessageBoxes and replies null.
 */
#include "services/dialogs.h"

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "page_scripts.h"
#include "services/message_boxes.h"
#include "services/save_dialog.h"
#include "services/save_permits.h"

namespace gearloom {
namespace {

// The suggested name from `options.defaultPath`.
Result<std::string> suggestedName(const CommandCall& call) {
  // A missing or null `options`, or a missing or null `defaultPath` inside it, means no suggestion
  // and gives an empty name rather than an error.
  const auto found = call.args.find("options");
  if (found == call.args.end() || found->is_null()) return std::string();
  if (!found->is_object()) return invalidArgument(call, "options", "expected an object");
  const auto path = found->find("defaultPath");
  if (path == found->end() || path->is_null()) return std::string();
  if (!path->is_string()) return invalidArgument(call, "options.defaultPath", "expected a string");
  return path->get<std::string>();
}

}  // namespace

void registerDialogs(DesktopShell& shell, std::shared_ptr<SaveDialog> saveDialog,
                     NativeMessageBox& messageBox, std::shared_ptr<SavePermits> permits) {
  shell.addCommand(
      {"dialog.save", kUnscoped,
       [saveDialog, permits](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
         const auto name = suggestedName(call);
         if (!name) return reply(name.failure());
         const Status shown =
             saveDialog->ask(*name, [permits, reply](std::optional<std::string> chosen) {
               if (!chosen) return reply(Json(nullptr));
               permits->grant(*chosen);
               reply(Json(*chosen));
             });
         // Only a dialog that could not be shown replies here; otherwise the reply waits for the
         // callback.
         if (!shown) reply(shown.failure());
       }});
  shell.addCommand({"dialog.message", kUnscoped,
                    [boxes = std::make_shared<MessageBoxes>(messageBox)](
                        const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      const auto message = requireString(call, "message");
                      if (!message) return reply(message.failure());
                      boxes->show(*message);
                      reply(Json(nullptr));
                    }});
  shell.addPageScript(page_scripts::kAlert);
}

}  // namespace gearloom
