#pragma once

#include "bridge/command.h"
#include "services/downloads/http_fetch.h"

namespace gearloom {

// The page's time limits (`answerMs`, `idleMs`), each at most the default; the defaults when
// absent.
Result<FetchLimits> requestedLimits(const CommandCall& call);

}  // namespace gearloom
