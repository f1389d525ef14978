/*
 * Drives the fs.write_file command through a registered shell. A path is writable only after the
 * save dialog returned it, and that permit is spent by the next write or by any failure. The
 * fixture answers the dialog through choose(), then sends a call whose path header is
 * percent-encoded. One test calls SavePermits with a fake clock to show that permits expire;
 * another asks admitsBody to judge a write before its body is read.
 */
#include "services/file_write.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "os/platform_file.h"
#include "services/save_permits.h"
#include "test_support.h"

namespace gearloom {
namespace {

using testing::bytesOf;
using testing::readAll;

// Percent-encodes every byte outside the unreserved set, as encodeURIComponent does.
std::string encodeComponent(std::string_view text) {
  // Each byte outside the kept set becomes '%' plus two hex digits. For '/' (0x2F), c >> 4 is 2
  // and c & 15 is 15, giving "%2F". Multibyte UTF-8 characters are encoded byte by byte.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char c : text) {
    if (std::isalnum(c) ||
        std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded += {'%', kDigits[c >> 4], kDigits[c & 15]};
    }
  }
  return encoded;
}

class FileWriteTest : public ::testing::Test {
 protected:
  // Folder holding every target file in these tests.
  testing::TemporaryFolder folder;
  // Shell with its commands registered; each test gets a fresh one, so no permits carry over.
  testing::RegisteredShell registered;

  // The member picks `path` in the save dialog.
  void choose(const std::filesystem::path& path) {
    // The dialog's answer must be the same path as Json, which grants a permit for it.
    const auto chosen = registered.answerSaveDialog(utf8Text(path));
    ASSERT_TRUE(chosen && chosen->ok());
    ASSERT_EQ(**chosen, Json(utf8Text(path)));
  }

  // Sends a write without answering the dialog first, so refusals can be tested. `options` goes in
  // its own header only when given.
  std::optional<CommandResult> writeUnchosen(const std::filesystem::path& path,
                                             std::string_view content,
                                             std::optional<std::string> options = std::nullopt) {
    CommandCall call{.name = "fs.write_file", .body = bytesOf(content)};
    call.headers.emplace("path", encodeComponent(utf8Text(path)));
    if (options) call.headers.emplace("options", *options);
    return registered.call(std::move(call));
  }

  // Chooses the path first, then writes, so the write should succeed.
  std::optional<CommandResult> write(const std::filesystem::path& path, std::string_view content,
                                     std::optional<std::string> options = std::nullopt) {
    choose(path);
    return writeUnchosen(path, content, std::move(options));
  }
};

TEST_F(FileWriteTest, CreatesAFileWithExactlyTheBody) {
  const auto target = folder.path() / "report.bin";
  // The length is passed explicitly because the literal contains a NUL byte. The 12 bytes are
  // \x00, \x01, \xff, a space, "binary" and \r\n.
  const std::string content("\x00\x01\xff binary\r\n", 12);
  const auto answer = write(target, content);
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  // A successful write answers with Json null.
  EXPECT_EQ(**answer, Json(nullptr));
  EXPECT_EQ(readAll(target), content);
}

TEST_F(FileWriteTest, ReplacesTheWholeContentOfALongerFile) {
  const auto target = folder.path() / "existing.txt";
  ASSERT_TRUE(write(target, "a much longer old content")->ok());
  ASSERT_TRUE(write(target, "new")->ok());
  EXPECT_EQ(readAll(target), "new");
}

TEST_F(FileWriteTest, APathChosenInAnotherShellPermitsNothingHere) {
  const auto target = folder.path() / "report.bin";
  testing::RegisteredShell other;
  const auto chosen = other.answerSaveDialog(utf8Text(target));
  ASSERT_TRUE(chosen && chosen->ok());

  // The permit was granted in `other`, so this shell refuses the write and creates no file.
  const auto refused = writeUnchosen(target, "content");
  ASSERT_TRUE(refused && !refused->ok());
  EXPECT_NE(refused->error().find("was not chosen in the save dialog"), std::string::npos)
      << refused->error();
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FileWriteTest, APathWithSpacesAndChineseCharactersArrivesIntact) {
  const auto subfolder = folder.path() / pathFromUtf8("下载 文件");
  std::filesystem::create_directory(subfolder);
  const auto target = subfolder / pathFromUtf8("作品 说明（终版）.pdf");
  ASSERT_TRUE(write(target, "%PDF")->ok());
  EXPECT_EQ(readAll(target), "%PDF");
}

TEST_F(FileWriteTest, PageChosenOptionsAreIgnoredTheFileIsAlwaysReplacedWhole) {
  const auto target = folder.path() / "options.txt";
  ASSERT_TRUE(write(target, "0123456789")->ok());
  for (const char* options : {"{\"append\":true}", "{\"truncate\":false}",
                              "{\"create\":false,\"createNew\":true}", "not json"}) {
    // Every options header, even one that isn't JSON, still replaces the whole file with "new".
    ASSERT_TRUE(write(target, "new", options)->ok()) << options;
    EXPECT_EQ(readAll(target), "new") << options;
  }
}

TEST_F(FileWriteTest, OnlyAPathTheSaveDialogReturnedIsWrittenAndOnlyOnce) {
  const auto chosen = folder.path() / "chosen.txt";
  const auto dotfile = folder.path() / ".bashrc";
  std::filesystem::create_directory(folder.path() / "sub");
  // The relative path and the two routes through ".." all name a path that was not returned as
  // chosen, so each is refused even though one of them leads to the chosen file.
  const std::filesystem::path refused[] = {
      dotfile,                                      // never chosen
      "chosen.txt",                                 // relative
      folder.path() / "sub" / ".." / "chosen.txt",  // the chosen file by another way
      folder.path() / "chosen.txt" / "..",
  };
  for (const auto& path : refused) {
    // Re-chosen on every pass because each refused write spends the permit.
    choose(chosen);
    const auto answer = writeUnchosen(path, "owned");
    ASSERT_TRUE(answer && !answer->ok()) << utf8Text(path);
    EXPECT_NE(answer->error().find("was not chosen in the save dialog"), std::string::npos)
        << answer->error();
  }
  EXPECT_FALSE(std::filesystem::exists(dotfile));
  EXPECT_FALSE(std::filesystem::exists(chosen));

  choose(chosen);
  ASSERT_TRUE(writeUnchosen(chosen, "saved")->ok());
  // The permit was spent by the write before, so a second write to the same path is refused and
  // the content stays "saved".
  const auto again = writeUnchosen(chosen, "overwritten");
  ASSERT_TRUE(again && !again->ok());
  EXPECT_EQ(readAll(chosen), "saved");
}

TEST_F(FileWriteTest, APermitServesTheNextWriteOnlyAndAnyFailureDropsIt) {
  const auto chosen = folder.path() / "chosen.txt";
  const auto earlier = folder.path() / "earlier.txt";
  choose(earlier);
  choose(chosen);
  // Choosing `chosen` replaced the permit for `earlier`, and this refusal also spent the permit
  // for `chosen`.
  EXPECT_FALSE(writeUnchosen(earlier, "x")->ok()) << "a later dialog replaces the permit";
  EXPECT_FALSE(writeUnchosen(chosen, "x")->ok()) << "the refused write used it up";

  choose(chosen);
  CommandCall broken{.name = "fs.write_file"};
  // "%zz" does not decode, so the call fails before writing, yet it still drops the permit.
  broken.headers.emplace("path", "%zz");
  EXPECT_FALSE(registered.call(std::move(broken))->ok());
  EXPECT_FALSE(writeUnchosen(chosen, "x")->ok()) << "a call that failed early dropped it";

  const auto blocked = folder.path() / "blocked";
  std::filesystem::create_directory(blocked);
  choose(blocked);
  // Writing over a directory fails and spends the permit without harming the directory or creating
  // `chosen`.
  EXPECT_FALSE(writeUnchosen(blocked, "x")->ok());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST_F(FileWriteTest, AFailedWriteKeepsTheExistingFileAndLeavesNoTemporaryFile) {
  const auto target = folder.path() / "thesis.docx";
  ASSERT_TRUE(write(target, "the original")->ok());
  // A folder cannot be replaced by a file: the final step fails after every byte was written.
  const auto occupied = folder.path() / "occupied";
  std::filesystem::create_directories(occupied / "inside");
  // `occupied` is a non-empty folder, so only the final replace step fails.
  EXPECT_FALSE(write(occupied, "new content")->ok());
  EXPECT_EQ(readAll(target), "the original");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(utf8Text(entry.path().filename()));
  }
  std::ranges::sort(names);
  // Exactly the two expected names are left, which shows no temporary file survived.
  EXPECT_EQ(names, (std::vector<std::string>{"occupied", "thesis.docx"}));
}

// The host asks before it reads a write's body: only a write the member chose in the dialog, of a
// size the shell takes, is read at all; anything refused then drops the permit as a failed write
// does.
TEST_F(FileWriteTest, AWriteIsJudgedBeforeItsBodyIsRead) {
  const auto chosen = folder.path() / "chosen.bin";
  // Builds a bodyless call holding only the encoded path header, as admitsBody receives it.
  const auto head = [](const std::filesystem::path& path) {
    CommandCall call{.name = "fs.write_file"};
    call.headers.emplace("path", encodeComponent(utf8Text(path)));
    return call;
  };
  const auto admit = [&](const std::filesystem::path& path, std::optional<std::uint64_t> size) {
    return registered.shell.admitsBody(testing::mainWindowCaller(), head(path), size);
  };
  // 256 MiB, i.e. 268435456 bytes; admitsBody returns this read limit when it admits a write.
  constexpr std::uint64_t kLimit = 256ULL * 1024 * 1024;

  EXPECT_EQ(admit(chosen, 10).error(),
            "the path " + utf8Text(chosen) + " was not chosen in the save dialog");

  choose(chosen);
  const auto admitted = admit(chosen, 10);
  ASSERT_TRUE(admitted) << admitted.error();
  EXPECT_EQ(*admitted, kLimit);
  ASSERT_TRUE(admit(chosen, std::nullopt)) << "a body of unknown size is read up to the limit";
  ASSERT_TRUE(writeUnchosen(chosen, "body")->ok()) << "admitting a write did not use its permit";
  EXPECT_EQ(readAll(chosen), "body");

  choose(chosen);
  // 1 << 30 is 1073741824 bytes, which exceeds the limit and is refused by name and size.
  EXPECT_EQ(admit(chosen, 1ULL << 30).error(),
            "the body of fs.write_file is larger than " + std::to_string(kLimit) + " bytes");
  EXPECT_FALSE(admit(chosen, 10)) << "a body refused for its size dropped the permit";

  choose(chosen);
  EXPECT_FALSE(admit(folder.path() / "other.bin", 10));
  EXPECT_FALSE(admit(chosen, 10)) << "a refused head dropped the permit";

  choose(chosen);
  ASSERT_TRUE(admit(chosen, std::nullopt));
  // Reporting an overrun body gives a non-empty message and spends the permit, so the file keeps
  // "body".
  EXPECT_FALSE(registered.shell.bodyOverran(head(chosen)).message.empty());
  EXPECT_FALSE(writeUnchosen(chosen, "late")->ok()) << "a body that overran dropped the permit";
  EXPECT_EQ(readAll(chosen), "body");
}

TEST(SavePermitsTest, APermitExpires) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock is injected, so the test moves time forward by hand.
  SavePermits permits([&now] { return now; });
  permits.grant("/home/user/a.txt");
  now += SavePermits::kLifetime - std::chrono::seconds(1);
  EXPECT_TRUE(permits.take("/home/user/a.txt"));
  permits.grant("/home/user/a.txt");
  // The second grant happened at kLifetime minus 1 s. After this line exactly kLifetime has passed
  // since then, and take fails, so a permit lasts less than kLifetime.
  now += SavePermits::kLifetime;
  EXPECT_FALSE(permits.take("/home/user/a.txt"));
}

TEST_F(FileWriteTest, ACancelledDialogPermitsNothing) {
  // A cancelled dialog still answers ok, but grants no permit.
  const auto cancelled = registered.answerSaveDialog(std::nullopt);
  ASSERT_TRUE(cancelled && cancelled->ok());
  const auto target = folder.path() / "cancelled.txt";
  EXPECT_FALSE(writeUnchosen(target, "x")->ok());
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FileWriteTest, AFileThatCannotBeOpenedFailsNamingThePath) {
  // The first target's folder doesn't exist and the second is the temp folder itself. Both fail
  // with the path in the error text.
  for (const auto& target : {folder.path() / "missing folder" / "x.txt", folder.path()}) {
    const auto answer = write(target, "x");
    ASSERT_TRUE(answer && !answer->ok()) << target;
    EXPECT_NE(answer->error().find(utf8Text(target)), std::string::npos) << answer->error();
  }
}

TEST_F(FileWriteTest, RefusesPathsThatDoNotDecodeWhole) {
  // These fail to decode whole: %00 decodes to a NUL byte, %zz isn't hex, and %2 is cut short.
  // Each error names `path`.
  for (const char* encoded : {"%2Ftmp%2Fx%00.txt", "%2Ftmp%2Fbad%zz", "%2Ftmp%2Fcut%2"}) {
    CommandCall call{.name = "fs.write_file", .body = bytesOf("x")};
    call.headers.emplace("path", encoded);
    const auto answer = registered.call(std::move(call));
    ASSERT_TRUE(answer && !answer->ok()) << encoded;
    EXPECT_NE(answer->error().find("`path`"), std::string::npos) << answer->error();
  }
  // With no path header at all, the error names both the argument and the command.
  const auto missing = registered.call(CommandCall{.name = "fs.write_file"});
  EXPECT_NE(missing->error().find("`path` for command `fs.write_file`"), std::string::npos);
}

}  // namespace
}  // namespace gearloom
