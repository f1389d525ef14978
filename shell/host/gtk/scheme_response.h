#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace gearloom {

// Answers a request of the internal origin; the type goes out as a header too, so the page's
// fetch() sees it like any HTTP answer's.
void finishSchemeRequest(WebKitURISchemeRequest* request, int status, std::string_view contentType,
                         std::span<const std::uint8_t> body);
void finishSchemeRequestWithText(WebKitURISchemeRequest* request, int status,
                                 std::string_view contentType, std::string_view text);

}  // namespace gearloom
