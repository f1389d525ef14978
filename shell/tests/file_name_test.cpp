#include "services/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace gearloom {
namespace {

TEST(BareFileNameTest, KeepsOnlyAVisibleNameWithoutFolderOrLeadingDot) {
  const std::pair<std::string, std::string> cases[] = {
      {"作品 附件.zip", "作品 附件.zip"},
      {"name..with..dots.txt", "name..with..dots.txt"},
      {"/tmp/dir/a.txt", "a.txt"},
      {"..\\..\\Windows\\win.ini", "win.ini"},
      {"../../.bashrc", "bashrc"},
      {".profile", "profile"},
      {" . .hidden ", "hidden"},
      {"rep\x01ort\n.pdf\x7F", "report.pdf"},
      {"a\xC2\x85"
       "b.txt",
       "ab.txt"},
      {"invoice\xE2\x80\xAEtxt.exe", "invoicetxt.exe"},
      {"\xE2\x80\xAE.bashrc", "bashrc"},
      {"a\xD8\x9C"
       "b\xE2\x80\x8E"
       "c\xE2\x80\x8F"
       "d\xE2\x80\xAA"
       "e\xE2\x81\xA6"
       "f\xE2\x81\xA9.pdf",
       "abcdef.pdf"},
      {"报告\xE2\x80\x8D表.pdf", "报告\xE2\x80\x8D表.pdf"},
      {"docs/", ""},
      {"..", ""},
      {"", ""},
  };
  for (const auto& [suggested, bare] : cases) {
    EXPECT_EQ(bareFileName(suggested), bare) << suggested;
  }
}

// Taking one control out must not join its neighbours into another: found by fuzzing.
TEST(BareFileNameTest, LeavesNoControlThatTakingAnotherOutJoinedTogether) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"invoice\xE2\x80\x01\xAEtxt.exe", "invoicetxt.exe"},
      {"a\xC2\xE2\x80\xAC\x85"
       "b.txt",
       "ab.txt"},
      {"\xE0.\x01\xC2\xE2\x80\xAC\x85\x92\x9Ame.in", "\xE0.\x92\x9Ame.in"},
      {"\x01.\xE2\x80\x01\xAE.profile", "profile"},
  };
  for (const auto& [suggested, bare] : cases) {
    EXPECT_EQ(bareFileName(suggested), bare) << suggested;
    EXPECT_EQ(bareFileName(bareFileName(suggested)), bareFileName(suggested)) << suggested;
  }
}

}  // namespace
}  // namespace gearloom
