#pragma once

#include <string>
#include <string_view>

namespace gearloom {

// The bare file name the save dialog fills in for a suggested name: no folder part, no control
// characters, no bidirectional controls (which can make "a<RLO>txt.exe" read as "aexe.txt") and
// no leading dots or spaces (a hidden file), and at most 255 bytes, which file systems allow in a
// name: a longer name loses the end of its stem, never its extension nor half a character. Empty
// when nothing is left.
std::string bareFileName(std::string_view suggested);

}  // namespace gearloom
