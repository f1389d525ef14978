#include "services/file_name.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace gearloom
