/*
 * Builds a WebKit URI-scheme response from a status, a content type and an in-memory body, then
 * finishes the request with it. The text variant sends the characters' bytes unchanged.
 */
#include "host/gtk/scheme_response.h"

#include <libsoup/soup.h>

#include <string>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {

void finishSchemeRequest(WebKitURISchemeRequest* request, int status, std::string_view contentType,
                         std::span<const std::uint8_t> body) {
  // g_bytes_new copies the body, so the caller's span need not outlive this call.
  const GPtr<GBytes> bytes(g_bytes_new(body.data(), body.size()));
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  const std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // The response takes ownership of the headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  // This finishes the request, so callers must not finish the same request again afterwards.
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finishSchemeRequestWithText(WebKitURISchemeRequest* request, int status,
                                 std::string_view contentType, std::string_view text) {
  // No charset is added, so the content type the caller passes is the only one sent.
  finishSchemeRequest(request, status, contentType,
                      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace gearloom
