/*
 * Reports an unrecoverable error on standard error, then aborts without running exit handlers.
 */
#include "fatal.h"

#include <cstdlib>
#include <iostream>

namespace gearloom {

void fatalError(std::string_view message) {
  std::cerr << "gearloom: fatal: " << message << std::endl;
  std::abort();
}

}  // namespace gearloom
