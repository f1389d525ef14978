/*
 * Starts the shell with the command line minus the program name.
 */
#include <span>

#include "launch_options.h"
#include "run_shell.h"

int main(int argc, char** argv) {
  gearloom::runShell(gearloom::parseLaunchOptions(std::span(argv, argc).subspan(1)));
  return 0;
}
