#include "host/gtk/raw_command_bridge.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>

#include "bridge/raw_command.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/scheme_response.h"
#include "host/gtk/view_identity.h"

namespace gearloom {
namespace {

Headers lowerCaseHeaders(SoupMessageHeaders* headers) {
  Headers collected;
  if (!headers) return collected;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer into) {
        const GPtr<char> lower(g_ascii_strdown(name, -1));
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

Caller callerOf(const PendingRawCommand& pending) {
  return Caller{pending.windowLabel, pending.pageUri, pending.token};
}

void dispatch(std::unique_ptr<PendingRawCommand> pending) {
  pending->shell->answer(
      callerOf(*pending), std::move(pending->call),
      [request = std::shared_ptr<WebKitURISchemeRequest>(std::move(pending->request))](
          CommandResult result) {
        const HttpReply reply = replyFor(result);
        finishSchemeRequestWithText(request.get(), reply.status, reply.contentType, reply.body);
      });
}

void onBodyRead(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingRawCommand> pending(static_cast<PendingRawCommand*>(data));
  g_autoptr(GError) error = nullptr;
  g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
  if (error) {
    finishSchemeRequestWithText(
        pending->request.get(), 400, "text/plain",
        std::string("the request body could not be read: ") + error->message);
    return;
  }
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
  auto prepared =
      prepareRawCommand(webkit_uri_scheme_request_get_http_method(request), encodedCommand,
                        lowerCaseHeaders(webkit_uri_scheme_request_get_http_headers(request)));
  if (const auto* refusal = std::get_if<HttpReply>(&prepared)) {
    finishSchemeRequestWithText(request, refusal->status, refusal->contentType, refusal->body);
    return;
  }
  auto& command = std::get<RawCommand>(prepared);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  auto pending = std::make_unique<PendingRawCommand>(PendingRawCommand{
      .request = retain(request),
      .shell = &shell,
      .call = std::move(command.call),
      .windowLabel = std::string(windowLabelOf(view)),
      .pageUri = std::string(currentUri(view)),
      .token = std::move(command.token),
  });
  // A forged call is refused before its body is read, however large the body.
  if (const Status admitted = shell.admits(callerOf(*pending), pending->call.name); !admitted) {
    const HttpReply refusal = refusalFor(admitted.failure());
    finishSchemeRequestWithText(request, refusal.status, refusal.contentType, refusal.body);
    return;
  }

  GPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {
    dispatch(std::move(pending));
    return;
  }
  GPtr<GOutputStream> sink(g_memory_output_stream_new_resizable());
  g_output_stream_splice_async(
      sink.get(), body.get(),
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                            G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr, onBodyRead, pending.release());
}

}  // namespace gearloom
