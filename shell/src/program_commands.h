#pragma once

#include <string_view>

#include "bridge/command.h"

namespace gearloom {

class DesktopShell;

// The program's own commands, which need no grant: `greet`.
void registerProgramCommands(DesktopShell& shell);

CommandResult greet(const CommandCall& call);

}  // namespace gearloom
