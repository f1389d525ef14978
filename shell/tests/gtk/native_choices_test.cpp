/*
 * Table tests for two GTK helpers. withoutMnemonic strips underscore markers from labels,
 * including the parenthesized "(_A)" form and any space before it. namesNoInputMethod reports
 * whether none of the environment variable, the X modifiers or the setting names an input method.
 */
#include <gtest/gtest.h>

#include "host/gtk/input_method.h"
#include "host/gtk/native_labels.h"

namespace gearloom {
namespace {

TEST(WithoutMnemonic, ShowsTheLabelsTextInEveryLanguagesForm) {
  const struct {
    std::string_view label;
    std::string_view shown;
  } cases[] = {
      {"Save _As", "Save As"},
      {"_Save", "Save"},
      {"另存为(_A)", "另存为"},
      {"保存 (_S)", "保存"},
      {"snake__case", "snake_case"},
      {"(a_b)", "(ab)"},
      {"plain", "plain"},
      {"trailing_", "trailing"},
  };
  // A doubled underscore stays as one literal underscore, and a lone trailing underscore is
  // dropped.
  for (const auto& [label, shown] : cases) EXPECT_EQ(withoutMnemonic(label), shown) << label;
}

TEST(InputMethodChoice, OnlyWhenNothingNamesAnInputMethod) {
  const struct {
    std::string_view variable, xModifiers, setting;
    bool none;
  } cases[] = {
      {"", "", "", true},
      {"", "@im=none", "", true},
      {"", "@im=", "", true},
      {"", "@other=value", "", true},
      {"", "@im=ibus", "", false},
      {"", "@im=fcitx", "", false},
      {"", "@im=fcitx@other=value", "", false},
      {"ibus", "", "", false},
      {"xim", "", "", false},
      {"", "", "ibus", false},
  };
  // An @im= entry names a method only with a nonempty value other than none; any nonempty variable
  // or setting names one.
  for (const auto& [variable, xModifiers, setting, none] : cases) {
    EXPECT_EQ(namesNoInputMethod(variable, xModifiers, setting), none)
        << "GTK_IM_MODULE=" << variable << " XMODIFIERS=" << xModifiers << " setting=" << setting;
  }
}

}  // namespace
}  // namespace gearloom
