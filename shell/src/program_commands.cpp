/*
 * Registers the program's own `greet` command, which replies with a greeting built from the string
 * argument `name`, or with the failure that requireString returns.
 */
#include "program_commands.h"

#include "bridge/arguments.h"
#include "desktop_shell.h"

namespace gearloom {

CommandResult greet(const CommandCall& call) {
  const auto name = requireString(call, "name");
  if (!name) return name.failure();
  return Json("Hello, " + *name + "! You've been greeted from C++!");
}

void registerProgramCommands(DesktopShell& shell) {
  shell.addProgramCommand("greet", [](const CommandCall& call, const std::optional<Scope>&,
                                      Reply reply) { reply(greet(call)); });
}

}  // namespace gearloom
