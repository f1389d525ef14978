#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "services/vault/token_file.h"

namespace gearloom {
namespace {

namespace fs = std::filesystem;

constexpr char kToken[] = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXRva2Vu.b3V0LW9mLWJhbmQ";

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TokenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gearloom-vault-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ / "data" / "com.gearloom.windows" / "vault";
    // A permissive umask must not widen the modes of what the vault creates.
    previousUmask_ = ::umask(0);
  }
  void TearDown() override {
    ::umask(previousUmask_);
    fs::remove_all(root_);
  }

  fs::path root_;
  fs::path folder_;
  mode_t previousUmask_ = 0;
};

TEST_F(TokenFileTest, MissingFileReadsAsNothing) {
  const auto read = TokenFile(folder_).read();
  ASSERT_TRUE(read) << read.error();
  EXPECT_FALSE(read->has_value());
}

TEST_F(TokenFileTest, WriteThenReadGivesTheTokenFromAUserOnlyFile) {
  const TokenFile file(folder_);
  ASSERT_TRUE(file.write(kToken));

  EXPECT_EQ(file.path(), folder_ / "token");
  EXPECT_EQ(modeOf(file.path()), 0600u);
  EXPECT_EQ(modeOf(folder_), 0700u);
  const auto read = file.read();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->value_or("<none>"), kToken);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(TokenFileTest, RewritingReplacesTheWholeTokenAndNarrowsWideModes) {
  const TokenFile file(folder_);
  ASSERT_TRUE(file.write(std::string(200, 'x')));
  ::chmod(folder_.c_str(), 0755);
  ::chmod(file.path().c_str(), 0644);

  ASSERT_TRUE(file.write("short"));

  EXPECT_EQ(contentOf(file.path()), "short");
  EXPECT_EQ(modeOf(file.path()), 0600u);
  EXPECT_EQ(modeOf(folder_), 0700u);
}

TEST_F(TokenFileTest, RemoveDeletesTheFileAndSucceedsWhenItIsGone) {
  const TokenFile file(folder_);
  ASSERT_TRUE(file.write(kToken));

  ASSERT_TRUE(file.remove());
  EXPECT_FALSE(fs::exists(file.path()));
  const auto read = file.read();
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->has_value());
  EXPECT_TRUE(file.remove());
}

TEST_F(TokenFileTest, ALinkPlantedAtTheTokenPathIsNeitherFollowedNorRead) {
  const auto elsewhere = root_ / "elsewhere";
  std::ofstream(elsewhere) << "untouched";
  const TokenFile file(folder_);
  fs::create_directories(folder_);
  fs::create_symlink(elsewhere, file.path());

  EXPECT_FALSE(file.read()) << "reading through a link fails";
  ASSERT_TRUE(file.write(kToken));

  EXPECT_EQ(contentOf(elsewhere), "untouched");
  EXPECT_FALSE(fs::is_symlink(file.path()));
  EXPECT_EQ(contentOf(file.path()), kToken);
}

// Each case breaks the vault's folder so that one operation fails; the failure names the file or
// folder and never the token.
struct BrokenFolder {
  const char* name;
  std::function<void(const fs::path& folder)> breakIt;
  std::function<Status(const TokenFile&)> operation;
};

TEST_F(TokenFileTest, FailuresNameThePathButNeverTheToken) {
  const BrokenFolder cases[] = {
      {"folder is a file",
       [](const fs::path& folder) {
         fs::create_directories(folder.parent_path());
         std::ofstream(folder) << "not a folder";
       },
       [](const TokenFile& file) { return file.write(kToken); }},
      {"token path is a folder with content",
       [](const fs::path& folder) { fs::create_directories(folder / "token" / "inside"); },
       [](const TokenFile& file) { return file.write(kToken); }},
      {"token path is a folder, removed",
       [](const fs::path& folder) { fs::create_directories(folder / "token" / "inside"); },
       [](const TokenFile& file) { return file.remove(); }},
      {"token path is a folder, read",
       [](const fs::path& folder) { fs::create_directories(folder / "token"); },
       [](const TokenFile& file) -> Status {
         const auto read = file.read();
         if (!read) return read.failure();
         return Done{};
       }},
  };
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.name);
    fs::remove_all(root_ / "data");
    broken.breakIt(folder_);

    const Status result = broken.operation(TokenFile(folder_));

    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(folder_.string()), std::string::npos) << result.error();
    EXPECT_EQ(result.error().find(kToken), std::string::npos) << result.error();
  }
}

}  // namespace
}  // namespace gearloom
