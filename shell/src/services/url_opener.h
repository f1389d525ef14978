#pragma once

#include <string_view>

namespace gearloom {

class DesktopShell;
class DefaultHandler;

// `opener.open_url`: hands an address inside its scope to the system's default handler, and adds
// the link-opening page script.
void registerUrlOpener(DesktopShell& shell, DefaultHandler& defaultHandler);

// True for the addresses the opener's scope allows: mailto:, tel:, http:// and https://.
bool isExternalAddress(std::string_view url);

}  // namespace gearloom
