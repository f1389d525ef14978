/*
 * Maps a path to a content type by the lowercased extension of its last segment, looked up in a
 * fixed table; no extension or an unlisted one gives application/octet-stream.
 */
#include "assets/content_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace gearloom {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypesByExtension{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},
    {"txt", "text/plain"},
}};

constexpr std::string_view kUnknownType = "application/octet-stream";

}  // namespace

std::string_view contentTypeFor(std::string_view path) {
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the name;
  // "/img/Logo.PNG" gives "Logo.PNG".
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const auto dot = name.rfind('.');
  // Only the last segment is searched for a dot, so "/v1.2/readme" has no extension.
  if (dot == std::string_view::npos) return kUnknownType;
  std::string extension(name.substr(dot + 1));
  // Lowercasing lets "PNG" match "png" and yield image/png; an empty extension, as in "a.", finds
  // nothing and falls back to the unknown type.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto* found = std::ranges::find(kTypesByExtension, std::string_view(extension),
                                        &std::pair<std::string_view, std::string_view>::first);
  return found == kTypesByExtension.end() ? kUnknownType : found->second;
}

}  // namespace gearloom
