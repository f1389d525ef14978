/*
 * Reduces an address to its origin so that two spellings of one server compare equal. It refuses
 * characters that libraries may read differently and keeps only http and https. It then cuts the
 * authority at the first path, query or fragment mark, splits the host from the port and writes
 * the port out.
 */
#include "services/downloads/web_origin.h"

#include <algorithm>
#include <cctype>

namespace gearloom {
namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isUnsafe(unsigned char c) {
  return c <= 0x20 || c == 0x7F || c == '\\';
}

std::optional<unsigned> portOf(std::string_view digits) {
  // Five digits at most keep the sum from overflowing; 0 and anything above 65535 are refused.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

std::optional<std::string> webOrigin(std::string_view address) {
  if (std::ranges::any_of(address,
                          [](char c) { return isUnsafe(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  const auto schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::string scheme = lowerCase(address.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view authority = address.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User information (`@`) and percent encoding (`%`) are refused rather than interpreted.
  if (authority.empty() || authority.find_first_of("@%") != std::string_view::npos) {
    return std::nullopt;
  }

  std::string_view host = authority;
  std::string_view port;
  // A bracketed IPv6 host keeps its brackets, and anything after `]` must be a port.
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (host.empty()) return std::nullopt;
  }
  unsigned number = scheme == "https" ? 443 : 80;
  if (authority.find(':') != std::string_view::npos && authority.back() != ']') {
    const auto parsed = portOf(port);
    if (!parsed) return std::nullopt;
    number = *parsed;
  }
  return scheme + "://" + lowerCase(host) + ":" + std::to_string(number);
}

}  // namespace gearloom
