/*
 * Answers a raw-byte command in steps. First the method, encoded command and lower-cased headers
 * are turned into either a refusal or a RawCommand. Then the shell admits the call and its
 * declared size and sets a byte limit. Then the body is read in 64 KiB chunks. The pending command
 * passes as owned GLib user data from readMore to onChunkRead and back. Once the stream ends,
 * dispatch hands the call to the shell, whose callback finishes the scheme request. Each path
 * finishes the request exactly once.
 */
#include "host/gtk/raw_command_bridge.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bridge/raw_command.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/scheme_response.h"
#include "host/gtk/view_identity.h"

namespace gearloom {
namespace {

// Names are lower-cased so later lookups need not care about case. A name met more than once keeps
// its last value, and a null header set gives an empty map.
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

// A raw-byte command while its body is being read, at most `maxBytes` of it.
struct PendingRawCommand {
  GPtr<WebKitURISchemeRequest> request;
  const DesktopShell* shell;
  CommandCall call;
  std::string windowLabel;
  std::string pageUri;
  std::string token;
  // Set from the shell's admission before the first read. The body may reach this size but never
  // exceed it.
  std::uint64_t maxBytes = 0;
  GPtr<GInputStream> body;
  // Grows with each chunk and is handed to the call body when the stream ends.
  GPtr<GByteArray> read;
};

constexpr gsize kReadChunk = 64 * 1024;

Caller callerOf(const PendingRawCommand& pending) {
  return Caller{pending.windowLabel, pending.pageUri, pending.token};
}

void refuse(WebKitURISchemeRequest* request, const Failure& refusal) {
  const HttpReply reply = refusalFor(refusal);
  finishSchemeRequestWithText(request, reply.status, reply.contentType, reply.body);
}

// The request moves into a shared pointer held by the answer callback, so it stays alive until the
// shell answers, however late that is.
void dispatch(std::unique_ptr<PendingRawCommand> pending) {
  pending->shell->answer(
      callerOf(*pending), std::move(pending->call),
      [request = std::shared_ptr<WebKitURISchemeRequest>(std::move(pending->request))](
          CommandResult result) {
        const HttpReply reply = replyFor(result);
        finishSchemeRequestWithText(request.get(), reply.status, reply.contentType, reply.body);
      });
}

void readMore(std::unique_ptr<PendingRawCommand> pending);

// Reads the body a chunk at a time, so that a body beyond the command's limit is refused after at
// most the limit, never read whole.
void onChunkRead(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership that readMore released. Every return below frees the pending command
  // unless it was moved on.
  std::unique_ptr<PendingRawCommand> pending(static_cast<PendingRawCommand*>(data));
  g_autoptr(GError) error = nullptr;
  const GPtr<GBytes> chunk(
      g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error));
  // A null chunk means the read failed and error is set.
  if (!chunk) {
    finishSchemeRequestWithText(
        pending->request.get(), 400, "text/plain",
        std::string("the request body could not be read: ") + error->message);
    return;
  }
  gsize size = 0;
  const auto* bytes = static_cast<const guint8*>(g_bytes_get_data(chunk.get(), &size));
  // An empty chunk marks the end of the stream. The call body points into the byte array and keeps
  // it alive through a shared pointer.
  if (size == 0) {
    g_input_stream_close(pending->body.get(), nullptr, nullptr);
    const GByteArray* read = pending->read.get();
    pending->call.body =
        CallBody({read->data, read->len}, std::shared_ptr<GByteArray>(std::move(pending->read)));
    dispatch(std::move(pending));
    return;
  }
  // Example: with maxBytes 100000 and 65536 bytes already read, a chunk of 65536 gives 131072 and
  // is refused, while a chunk of 34464 reaches exactly 100000 and is kept.
  if (pending->read->len + size > pending->maxBytes) {
    refuse(pending->request.get(), pending->shell->bodyOverran(pending->call));
    return;
  }
  g_byte_array_append(pending->read.get(), bytes, static_cast<guint>(size));
  readMore(std::move(pending));
}

// Ownership goes into the read's user data; onChunkRead takes it back whether the read succeeds or
// fails.
void readMore(std::unique_ptr<PendingRawCommand> pending) {
  GInputStream* body = pending->body.get();
  g_input_stream_read_bytes_async(body, kReadChunk, G_PRIORITY_DEFAULT, nullptr, onChunkRead,
                                  pending.release());
}

}  // namespace

void answerRawCommand(const DesktopShell& shell, WebKitURISchemeRequest* request,
                      std::string_view encodedCommand) {
  // The result holds either an HttpReply to send as it stands or a RawCommand to carry on with.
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
  // A forged call, a write without its permit, or a body beyond the command's limit is refused
  // before the body is read, however large the body.
  const std::optional<std::uint64_t> declared = declaredBodySize(pending->call.headers);
  // Yields the byte limit for the body, or the failure to answer with.
  const auto admitted = shell.admitsBody(callerOf(*pending), pending->call, declared);
  if (!admitted) {
    refuse(request, admitted.failure());
    return;
  }
  pending->maxBytes = *admitted;
  pending->body = GPtr<GInputStream>(webkit_uri_scheme_request_get_http_body(request));
  // Without a body stream the call goes to the shell at once, with no body read.
  if (!pending->body) {
    dispatch(std::move(pending));
    return;
  }
  // The announced size, when there is one, is room enough for the whole body at once.
  pending->read = GPtr<GByteArray>(g_byte_array_sized_new(static_cast<guint>(
      std::min<std::uint64_t>(declared.value_or(kReadChunk), pending->maxBytes))));
  readMore(std::move(pending));
}

}  // namespace gearloom
