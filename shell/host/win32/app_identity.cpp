/*
 * Sets the process's explicit AppUserModelID, and turns a failing HRESULT into a Failure naming
 * the identifier and the system's text for the code.
 */
#include "host/win32/app_identity.h"

#include <shobjidl.h>

#include <string>

#include "os/win32/wide_text.h"

namespace gearloom {

Status claimApplicationIdentity(std::string_view identifier) {
  const HRESULT result = SetCurrentProcessExplicitAppUserModelID(widen(identifier).c_str());
  if (FAILED(result)) {
    return Failure{"cannot set the AppUserModelID " + std::string(identifier) + ": " +
                   systemErrorText(static_cast<DWORD>(result))};
  }
  return Done{};
}

}  // namespace gearloom
