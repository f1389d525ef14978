#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "desktop_shell.h"

namespace gearloom {

// Answers an `invokeBytes` call: a POST of a packaged page to /__ipc/<command>, whose body is the
// call's bytes and whose headers are its text headers. Answers 200 with the JSON text of the
// result, or an error status with the error text.
void answerRawCommand(const DesktopShell& shell, WebKitURISchemeRequest* request,
                      std::string_view encodedCommand);

}  // namespace gearloom
