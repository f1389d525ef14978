#pragma once

namespace gearloom {

class DesktopShell;
class DesktopNotifier;

// `notification.show`: a desktop notification with the page's title and body. Granted to the
// packaged page only, like every service command, so no other page can raise one.
void registerNotifications(DesktopShell& shell, DesktopNotifier& notifier);

}  // namespace gearloom
