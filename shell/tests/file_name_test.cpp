/*
 * Tests bareFileName against suggested names from pages. It keeps only the last path component,
 * strips leading dots and spaces, removes certain escaped byte sequences, and cuts long names to
 * 255 bytes. Several tests also require that running it on its own output changes nothing.
 */
#include "services/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace gearloom {
namespace {

TEST(BareFileNameTest, KeepsOnlyAVisibleNameWithoutFolderOrLeadingDot) {
  // Each pair is an input and its expected bare name. Folders in either slash style are dropped,
  // and so are leading dots and surrounding spaces. Most of the escaped byte sequences disappear,
  // but the one inside the Chinese name is kept. A name with nothing left becomes empty.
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
  // Each input puts one removed byte inside another sequence. Removing it must not create a new
  // sequence that survives the result.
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
    // Idempotence: a second pass over an already bare name must change nothing.
    EXPECT_EQ(bareFileName(bareFileName(suggested)), bareFileName(suggested)) << suggested;
  }
}

TEST(BareFileNameTest, ALongNameIsCutTo255BytesKeepingItsExtensionAndWholeCharacters) {
  const std::string stem(300, 'a');
  // 3 bytes each: a cut at 255 - 4 bytes would fall inside one.
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "报";
  const std::string longExtension = "." + std::string(40, 'x');
  // 300 'a' plus ".pdf" keeps 251 + 4 = 255 bytes. The 300-byte Chinese stem would be cut at 251
  // bytes, which falls inside a character, so it backs off to 249 (83 characters). A 41-byte
  // extension doesn't fit, so the stem alone is cut to 255.
  const std::pair<std::string, std::string> cases[] = {
      {stem + ".pdf", std::string(251, 'a') + ".pdf"},
      {chinese + ".pdf", chinese.substr(0, 249) + ".pdf"},
      {stem, std::string(255, 'a')},
      {stem + longExtension, std::string(255, 'a')},
      {std::string(255, 'b'), std::string(255, 'b')},
      // A cut that ends in spaces drops them, as a name's end always does.
      {std::string(250, 'c') + "     d", std::string(250, 'c')},
  };
  // Every result must be at most 255 bytes and must come back unchanged from a second pass.
  for (const auto& [suggested, bare] : cases) {
    const std::string cut = bareFileName(suggested);
    EXPECT_EQ(cut, bare) << suggested.size();
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(bareFileName(cut), cut);
  }
}

}  // namespace
}  // namespace gearloom
