/*
 * Registers the unscoped notification.show command. It checks its arguments, hands them to the
 * host's notifier and replies once the notifier reports.
 */
#include "services/notifications.h"

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/roles/desktop_notifier.h"

namespace gearloom {

void registerNotifications(DesktopShell& shell, DesktopNotifier& notifier) {
  shell.addCommand({"notification.show", kUnscoped,
                    [&notifier](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      const auto title = requireString(call, "title");
                      if (!title) return reply(title.failure());
                      // A title that is present but empty is refused. The body may be empty.
                      if (title->empty())
                        return reply(invalidArgument(call, "title", "must not be empty"));
                      const auto body = requireString(call, "body");
                      if (!body) return reply(body.failure());
                      // The reply is copied into the callback, which answers null on success or
                      // passes on the notifier's failure.
                      notifier.show(*title, *body, [reply](Status shown) {
                        if (!shown) return reply(shown.failure());
                        reply(Json(nullptr));
                      });
                    }});
}

}  // namespace gearloom
