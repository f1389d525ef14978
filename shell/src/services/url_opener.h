#pragma once

#include "services/service_module.h"

namespace gearloom {

// `opener.open_url`: hands an address inside its scope to the system's default handler, and adds
// the link-opening page script.
extern const ServiceModule kUrlOpenerService;

}  // namespace gearloom
