#pragma once

#include <string_view>

namespace gearloom {

// With no input-method server named, GTK picks its XIM module for Chinese, Japanese, Korean and
// Thai locales, and a web view fed through XIM without a server stops repainting after the first
// key. Then the shell uses GTK's built-in input method ("gtk-im-context-simple"). A member's own
// choice (GTK_IM_MODULE, the gtk-im-module setting, or an XMODIFIERS server such as ibus or fcitx)
// is kept.
void useBuiltInInputMethodWithoutServer();

// Whether nothing names an input method: the arguments are GTK_IM_MODULE, XMODIFIERS and the
// gtk-im-module setting, each empty when unset.
bool namesNoInputMethod(std::string_view imModuleVariable, std::string_view xModifiers,
                        std::string_view imModuleSetting);

}  // namespace gearloom
