/*
 * Registers `opener.open_url`, which hands an address to the system's default handler after
 * refusing any `with` program and any address outside the command's scope, and adds the
 * link-opening page script; `isExternalAddress` tests an address against the same four patterns.
 */
#include "services/url_opener.h"

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "page_scripts.h"
#include "services/roles/default_handler.h"

namespace gearloom {
namespace {

constexpr std::string_view kExternalAddresses[] = {"mailto:*", "tel:*", "http://*", "https://*"};

}  // namespace

// Builds a Scope from the patterns the command is registered with, so both agree on what counts as
// external.
bool isExternalAddress(std::string_view url) {
  return Scope{{std::begin(kExternalAddresses), std::end(kExternalAddresses)}}.allows(url);
}

void registerUrlOpener(DesktopShell& shell, DefaultHandler& defaultHandler) {
  shell.addCommand(
      {"opener.open_url", kExternalAddresses,
       [&defaultHandler](const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
         const auto url = requireString(call, "url");
         if (!url) return reply(url.failure());
         const auto program = optionalString(call, "with");
         if (!program) return reply(program.failure());
         // Only the system's default handler is granted, never a program named by the page.
         if (program->has_value()) {
           return reply(
               invalidArgument(call, "with", "opening with another program is not allowed"));
         }
         // A call that arrives with no scope has every address refused.
         if (!scope || !scope->allows(*url)) {
           return reply(Failure{"the address " + *url + " is not allowed by the opener's scope"});
         }
         const Status opened = defaultHandler.open(*url);
         if (!opened) return reply(opened.failure());
         reply(Json(nullptr));
       }});
  shell.addPageScript(page_scripts::kLinkOpening);
}

}  // namespace gearloom
