/*
 * Matches inputs against a scope's star patterns and finds the grant for a command and window
 * pair.
 */
#include "bridge/command_grant.h"

#include <algorithm>

namespace gearloom {

bool globMatch(std::string_view pattern, std::string_view text) {
  // Greedy match with backtracking to the last star: linear in practice, no recursion.
  std::size_t p = 0, t = 0;
  // starAt is the last star seen and resumeText the text position that star currently reaches; on
  // a mismatch the star takes one more character and matching restarts after it. For "a*c" against
  // "abc": a matches, the star is noted at t=1, c fails on b, the star absorbs b, c matches c, and
  // the result is true.
  std::size_t starAt = std::string_view::npos, resumeText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeText = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      t = ++resumeText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match empty text, so "abc*" matches "abc"; a star matches any characters, "/"
  // included.
  return p == pattern.size();
}

// An empty allowed list allows nothing.
bool Scope::allows(std::string_view input) const {
  return std::ranges::any_of(
      allowed, [input](const std::string& pattern) { return globMatch(pattern, input); });
}

const CommandGrant* findGrant(std::span<const CommandGrant> grants, std::string_view command,
                              std::string_view window) {
  // The first grant matching both command and window wins.
  const auto found = std::ranges::find_if(grants, [&](const CommandGrant& grant) {
    return grant.command == command && grant.window == window;
  });
  return found == grants.end() ? nullptr : &*found;
}

}  // namespace gearloom
