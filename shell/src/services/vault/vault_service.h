#pragma once

#include "services/service_module.h"

namespace gearloom {

// `vault.read`, `vault.write` and `vault.remove`: the remembered token, kept in the platform's
// credential store or else in the user-only token file below the per-user data folder.
extern const ServiceModule kTokenVaultService;

}  // namespace gearloom
