#include "services/file_name.h"

#include <array>

namespace gearloom {
namespace {

// UTF-8 of U+061C, U+200E–U+200F, U+202A–U+202E and U+2066–U+2069.
constexpr std::array<std::string_view, 12> kBidiControls = {
    "\xD8\x9C",     "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC",
    "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",
};

// Length of the control character (C0, DEL, C1 or bidirectional) at the start of `text`, or 0.
std::size_t controlLength(std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x20 || first == 0x7F) return 1;
  if (first == 0xC2 && text.size() > 1) {
    const auto second = static_cast<unsigned char>(text[1]);
    if (second >= 0x80 && second <= 0x9F) return 2;
  }
  for (const auto control : kBidiControls) {
    if (text.starts_with(control)) return control.size();
  }
  return 0;
}

std::string withoutControls(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const auto control = controlLength(text);
    if (control == 0) kept += text.front();
    text.remove_prefix(control == 0 ? 1 : control);
  }
  return kept;
}

constexpr std::size_t kMostNameBytes = 255;
// Longer "extensions" are taken as part of the name.
constexpr std::size_t kMostExtensionBytes = 32;

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The name within `kMostNameBytes`, keeping its extension and whole UTF-8 characters.
std::string fitted(std::string name) {
  if (name.size() <= kMostNameBytes) return name;
  const auto dot = name.rfind('.');
  const bool hasExtension =
      dot != std::string::npos && dot > 0 && name.size() - dot <= kMostExtensionBytes;
  const std::string extension = hasExtension ? name.substr(dot) : std::string();
  std::size_t stemEnd = kMostNameBytes - extension.size();
  while (stemEnd > 0 && isContinuationByte(name[stemEnd])) --stemEnd;
  while (stemEnd > 0 && (name[stemEnd - 1] == ' ' || name[stemEnd - 1] == '\t')) --stemEnd;
  return name.substr(0, stemEnd) + extension;
}

}  // namespace

std::string bareFileName(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);

  std::string name = withoutControls(suggested);
  // Taking a control out can join the bytes around it into another ("\xC2" + U+202C + "\x85"
  // leaves the C1 control U+0085), so repeat until nothing is taken.
  for (std::string again = withoutControls(name); again != name; again = withoutControls(name)) {
    name = std::move(again);
  }
  const auto start = name.find_first_not_of(". \t");
  if (start == std::string::npos) return {};
  const auto end = name.find_last_not_of(" \t") + 1;
  return fitted(name.substr(start, end - start));
}

}  // namespace gearloom
