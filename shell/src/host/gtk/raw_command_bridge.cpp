/*
 * Answers a raw-byte command posted to the custom scheme, given the shell. It checks method and
 * origin, then gathers the lower-cased headers, token, window label and page URI into a
 * heap-allocated PendingRawCommand. It reads any body asynchronously into memory, then lets the
 * shell answer, finishing the request with 200 JSON or 400 text. The shell must outlive the body
 * read, since the pending command keeps only a pointer to it.
 */
#include "host/gtk/raw_command_bridge.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>

#include "bridge/arguments.h"
#include "bridge/origin_policy.h"
#include "bridge/percent_decode.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/scheme_response.h"
#include "host/gtk/view_identity.h"

namespace gearloom {
namespace {

constexpr std::string_view kTokenHeader = "x-gearloom-token";

Headers lowerCaseHeaders(SoupMessageHeaders* headers) {
  Headers collected;
  if (!headers) return collected;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer into) {
        const GPtr<char> lower(g_ascii_strdown(name, -1));
        // insert_or_assign keeps the last value of a repeated header name.
        static_cast<Headers*>(into)->insert_or_assign(lower.get(), value);
      },
      &collected);
  return collected;
}

// A raw-byte command while its body is being read.
struct PendingRawCommand {
  GPtr<WebKitURISchemeRequest> request;
  const DesktopShell* shell;
  CommandCall call;
  std::string windowLabel;
  std::string pageUri;
  std::string token;
};

void dispatch(std::unique_ptr<PendingRawCommand> pending) {
  const Caller caller{pending->windowLabel, pending->pageUri, pending->token};
  // The shared_ptr keeps the request alive for the reply, which may run after pending is freed.
  pending->shell->answer(
      caller, std::move(pending->call),
      [request = std::shared_ptr<WebKitURISchemeRequest>(std::move(pending->request))](
          CommandResult result) {
        if (result) {
          finishSchemeRequestWithText(request.get(), 200, "application/json", resultText(*result));
        } else {
          finishSchemeRequestWithText(request.get(), 400, "text/plain", result.error());
        }
      });
}

void onBodyRead(GObject* source, GAsyncResult* result, gpointer data) {
  // Reclaims the ownership released to the splice; pending is freed on every path.
  std::unique_ptr<PendingRawCommand> pending(static_cast<PendingRawCommand*>(data));
  g_autoptr(GError) error = nullptr;
  g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
  if (error) {
    finishSchemeRequestWithText(
        pending->request.get(), 400, "text/plain",
        std::string("the request body could not be read: ") + error->message);
    return;
  }
  // The sink must be closed before its bytes can be stolen, which CLOSE_TARGET ensures.
  const std::shared_ptr<GBytes> bytes =
      GPtr<GBytes>(g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(source)));
  gsize size = 0;
  const auto* start = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes.get(), &size));
  pending->call.body = CallBody({start, size}, bytes);
  dispatch(std::move(pending));
}

}  // namespace

void answerRawCommand(const DesktopShell& shell, WebKitURISchemeRequest* request,
                      std::string_view encodedCommand) {
  auto command = percentDecode(encodedCommand);
  // An undecodable name is kept as it was sent, so the refusal can still name it.
  const std::string name = command ? std::move(command).value() : std::string(encodedCommand);
  if (std::string_view(webkit_uri_scheme_request_get_http_method(request)) != "POST") {
    finishSchemeRequestWithText(request, 405, "text/plain", "commands are sent with POST");
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const char* referer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  if (!comesFromInternalOrigin(origin, referer)) {
    finishSchemeRequestWithText(request, 403, "text/plain", notAllowed(name).message);
    return;
  }

  CommandCall call{.name = name, .headers = lowerCaseHeaders(headers)};
  // The token is read from the lower-cased headers; if absent, it is empty.
  std::string token = optionalHeader(call, kTokenHeader).value_or("");
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // An extra reference keeps the borrowed request alive until the reply.
  auto pending = std::make_unique<PendingRawCommand>(PendingRawCommand{
      .request = retain(request),
      .shell = &shell,
      .call = std::move(call),
      .windowLabel = std::string(windowLabelOf(view)),
      .pageUri = std::string(currentUri(view)),
      .token = std::move(token),
  });

  GPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  // Without a body, the command is answered at once.
  if (!body) {
    dispatch(std::move(pending));
    return;
  }
  GPtr<GOutputStream> sink(g_memory_output_stream_new_resizable());
  // Ownership of pending passes to onBodyRead, which reclaims it.
  g_output_stream_splice_async(
      sink.get(), body.get(),
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                            G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr, onBodyRead, pending.release());
}

}  // namespace gearloom
