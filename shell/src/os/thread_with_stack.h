#pragma once

#include <cstddef>
#include <functional>

#include "result.h"

namespace gearloom {

// Runs `job` on a new thread named `name` with `stackSize` bytes of stack, and waits for it to
// end. Fails, with the system's text, only when the thread cannot be created.
Status runOnThreadWithStack(std::size_t stackSize, const char* name,
                            const std::function<void()>& job);

}  // namespace gearloom
