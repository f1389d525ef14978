/*
 * Serves the custom scheme inside WebKitGTK. A request whose URI is not a packaged page gets 404;
 * a path under the raw command prefix is a command, and any other path is served from the packaged
 * assets. A command is checked for method and origin, then captured in a heap-allocated
 * PendingRawCommand, and its body is read asynchronously into memory. The shell then answers it,
 * and the reply closure finishes the request. Ownership of the pending command passes to the GLib
 * callback as a raw pointer and is reclaimed there.
 */
#include "host/gtk/internal_origin.h"

#include <libsoup/soup.h>

#include <memory>
#include <span>
#include <string>

#include "assets/asset_server.h"
#include "bridge/arguments.h"
#include "bridge/internal_origin.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/view_identity.h"
#include "services/file_write.h"

namespace gearloom {
namespace {

constexpr std::string_view kTokenHeader = "x-gearloom-token";

void finish(WebKitURISchemeRequest* request, int status, std::string_view contentType,
            std::span<const std::uint8_t> body) {
  // g_bytes_new copies the body, so the span only needs to be valid during this call; the autoptr
  // drops this function's reference once the stream holds its own.
  g_autoptr(GBytes) bytes = g_bytes_new(body.data(), body.size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  const std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // Also as a header, so the page's fetch() sees the type like any HTTP answer's. The response
  // takes ownership of the headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finishWithText(WebKitURISchemeRequest* request, int status, std::string_view contentType,
                    std::string_view text) {
  finish(request, status, contentType,
         {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Headers lowerCaseHeaders(SoupMessageHeaders* headers) {
  Headers collected;
  if (!headers) return collected;
  // Names are lower-cased so lookups such as the token header match whatever case the page sent; a
  // repeated name keeps its last value because insert_or_assign overwrites.
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer into) {
        g_autofree char* lower = g_ascii_strdown(name, -1);
        static_cast<Headers*>(into)->insert_or_assign(lower, value);
      },
      &collected);
  return collected;
}

// A raw-byte command while its body is being read.
struct PendingRawCommand {
  GObjectPtr<WebKitURISchemeRequest> request;
  const DesktopShell* shell;
  CommandCall call;
  std::string windowLabel;
  std::string pageUri;
  std::string token;
};

void dispatchRawCommand(std::unique_ptr<PendingRawCommand> pending) {
  const Caller caller{pending->windowLabel, pending->pageUri, pending->token};
  // The request moves into a shared_ptr, which keeps the GObject deleter, so the reply can finish
  // the request whenever the shell calls it, even after pending is gone.
  pending->shell->answer(
      caller, std::move(pending->call),
      [request = std::shared_ptr<WebKitURISchemeRequest>(std::move(pending->request))](
          CommandResult result) {
        if (result) {
          finishWithText(request.get(), 200, "application/json", resultText(*result));
        } else {
          finishWithText(request.get(), 400, "text/plain", result.error());
        }
      });
}

void onBodyRead(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership released to the splice call; pending is freed on every path out of
  // this function.
  std::unique_ptr<PendingRawCommand> pending(static_cast<PendingRawCommand*>(data));
  g_autoptr(GError) error = nullptr;
  g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
  // A failed read ends the call with 400 and never reaches the shell.
  if (error) {
    finishWithText(pending->request.get(), 400, "text/plain",
                   std::string("the request body could not be read: ") + error->message);
    return;
  }
  // The bytes can be stolen only from a closed stream, which the splice's CLOSE_TARGET flag
  // ensures; the shared_ptr unrefs them when its last copy is dropped.
  const std::shared_ptr<GBytes> bytes(
      g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(source)), &g_bytes_unref);
  gsize size = 0;
  const auto* start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes.get(), &size));
  pending->call.body = CallBody({start, size}, bytes);
  dispatchRawCommand(std::move(pending));
}

}  // namespace

InternalOrigin::InternalOrigin(const DesktopShell& shell, const ShellConfig& config)
    : shell_(shell), config_(config) {}

void InternalOrigin::registerWith(WebKitWebContext* context) {
  const std::string scheme(kInternalScheme);
  // No destroy notify is given and this object is the user data, so it must outlive the context's
  // use of the scheme.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &InternalOrigin::onRequest, this,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure so the page is a secure context; CORS-enabled so the page can call the club server.
  // Never "local": that stops the crossorigin module script from loading.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void InternalOrigin::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  // Static trampoline: the user data registered above is this object.
  static_cast<InternalOrigin*>(self)->serve(request);
}

void InternalOrigin::serve(WebKitURISchemeRequest* request) {
  // The full URI is checked before the path, so a request from outside the packaged pages gets 404
  // whatever it asks for.
  if (!isPackagedPage(webkit_uri_scheme_request_get_uri(request))) {
    finishWithText(request, 404, "text/plain", "not found");
    return;
  }
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with(kRawCommandPath)) {
    // The rest of the path is the command name as the page encoded it.
    answerRawCommand(request, path.substr(kRawCommandPath.size()));
    return;
  }
  const AssetResponse asset = respondWithAsset(config_.assets, path);
  finish(request, asset.status, asset.contentType, asset.body);
}

void InternalOrigin::answerRawCommand(WebKitURISchemeRequest* request,
                                      std::string_view encodedCommand) {
  auto command = percentDecode(encodedCommand);
  // Decoded before the checks so refusals can name the command; an undecodable name is kept as it
  // was sent.
  const std::string name = command ? std::move(command).value() : std::string(encodedCommand);
  if (std::string_view(webkit_uri_scheme_request_get_http_method(request)) != "POST") {
    finishWithText(request, 405, "text/plain", "commands are sent with POST");
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const char* referer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  if (!comesFromInternalOrigin(origin, referer)) {
    finishWithText(request, 403, "text/plain", notAllowed(name).message);
    return;
  }

  CommandCall call{.name = name, .headers = lowerCaseHeaders(headers)};
  // Read from the lower-cased copy; a missing token becomes the empty string.
  std::string token = optionalHeader(call, kTokenHeader).value_or("");
  // The window label and page URI are taken now, before the asynchronous read, so they describe
  // the view as it was when the request arrived.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // retain adds a reference because the request is only borrowed from WebKit but must live until
  // the reply.
  auto pending = std::make_unique<PendingRawCommand>(PendingRawCommand{
      .request = retain(request),
      .shell = &shell_,
      .call = std::move(call),
      .windowLabel = std::string(windowLabelOf(view)),
      .pageUri = std::string(currentUri(view)),
      .token = std::move(token),
  });

  GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  // A request without a body is answered at once, with no body set.
  if (!body) {
    dispatchRawCommand(std::move(pending));
    return;
  }
  GObjectPtr<GOutputStream> sink(g_memory_output_stream_new_resizable());
  // Pending is released to onBodyRead, which reclaims it; the flags close both streams when the
  // splice ends.
  g_output_stream_splice_async(
      sink.get(), body.get(),
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                            G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr, onBodyRead, pending.release());
}

}  // namespace gearloom
