#pragma once

#include "services/service_module.h"

namespace gearloom {

// `dialog.save` and `dialog.message`, and the page script that routes `alert` to the message box.
extern const ServiceModule kDialogService;

}  // namespace gearloom
