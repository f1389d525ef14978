/*
 * Registers the internal scheme on a WebKit context and serves each request on it. A request whose
 * URI fails isPackagedPage gets a plain-text 404. A path below the raw-command prefix goes to the
 * raw-command bridge with that prefix stripped. Any other path is answered from the configured
 * assets with the status, content type and body that respondWithAsset gives. The shell and
 * configuration are held by reference in a heap AssetScheme, which the context deletes through the
 * destroy callback passed at registration.
 */
#include "host/gtk/asset_scheme.h"

#include <string>

#include "assets/asset_server.h"
#include "bridge/origin_policy.h"
#include "host/gtk/raw_command_bridge.h"
#include "host/gtk/scheme_response.h"

namespace gearloom {
namespace {

struct AssetScheme {
  const DesktopShell& shell;
  const ShellConfig& config;
};

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<const AssetScheme*>(data);
  // Checked on the whole URI before the path is looked at, so a refused request reaches neither
  // the commands nor the assets.
  if (!isPackagedPage(webkit_uri_scheme_request_get_uri(request))) {
    finishSchemeRequestWithText(request, 404, "text/plain", "not found");
    return;
  }
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with(kRawCommandPath)) {
    answerRawCommand(scheme.shell, request, path.substr(kRawCommandPath.size()));
    return;
  }
  const AssetResponse asset = respondWithAsset(scheme.config.assets, path);
  finishSchemeRequest(request, asset.status, asset.contentType, asset.body);
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const DesktopShell& shell,
                         const ShellConfig& config) {
  const std::string scheme(kInternalScheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), &serve, new AssetScheme{shell, config},
      [](gpointer data) { delete static_cast<AssetScheme*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure so the page is a secure context; CORS-enabled so the page can call the club server.
  // Never "local": that stops the crossorigin module script from loading.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace gearloom
