#pragma once

#include <string>
#include <string_view>

namespace gearloom {

// The text a GTK mnemonic label shows, for a place without mnemonics such as a window title:
// "_Save" gives "Save", "保存(_S)" gives "保存" (translations add the letter in brackets),
// "__" gives "_".
std::string withoutMnemonic(std::string_view label);

// The save dialog's title in the member's language, from GTK's own translations.
std::string saveDialogTitle();
// The file chooser's title for opening files, likewise.
std::string openDialogTitle();

}  // namespace gearloom
