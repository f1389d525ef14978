#pragma once

#include "services/service_module.h"

namespace gearloom {

// `fs.write_file`: the request body written whole to the percent-encoded `path` header.
extern const ServiceModule kFileAccessService;

}  // namespace gearloom
