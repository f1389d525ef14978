#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "services/vault/token_vault.h"
#include "test_support.h"

namespace gearloom {
namespace {

class TokenVaultTest : public ::testing::Test {
 protected:
  TokenFile file() const { return TokenFile(root_.path() / "vault"); }

  std::optional<std::string> fileToken() const {
    auto read = file().read();
    EXPECT_TRUE(read);
    return read ? *read : std::nullopt;
  }

  Result<std::optional<std::string>> readThrough(TokenVault& vault) {
    std::optional<Result<std::optional<std::string>>> answer;
    vault.read([&](Result<std::optional<std::string>> result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << "the vault answers";
    return answer.value_or(Failure{"no answer"});
  }

  // Runs one write or removal and takes its answer.
  static Status awaitStatus(const std::function<void(TokenVault::Done)>& start) {
    std::optional<Status> answer;
    start([&](Status result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << "the vault answers";
    return answer.value_or(Failure{"no answer"});
  }

  testing::TemporaryFolder root_;
  testing::FakeSecretStore secrets_;
};

TEST_F(TokenVaultTest, ReadPrefersTheCredentialStoreAndFallsBackToTheFile) {
  struct Case {
    const char* name;
    bool storeAnswers;
    std::optional<std::string> inStore;
    std::optional<std::string> inFile;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"both hold one", true, "from-store", "from-file", "from-store"},
      {"store empty", true, std::nullopt, "from-file", "from-file"},
      {"store absent", false, std::nullopt, "from-file", "from-file"},
      {"store absent, no file", false, std::nullopt, std::nullopt, std::nullopt},
      {"nothing anywhere", true, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(file().remove());
    if (c.inFile) {
      ASSERT_TRUE(file().write(*c.inFile));
    }
    secrets_.answers = c.storeAnswers;
    secrets_.secret = c.inStore;
    TokenVault vault(secrets_, file());

    const auto read = readThrough(vault);

    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, c.expected);
  }
}

TEST_F(TokenVaultTest, WriteGoesToTheCredentialStoreAndDropsAnOlderFileCopy) {
  ASSERT_TRUE(file().write("older"));
  TokenVault vault(secrets_, file());

  const Status written = awaitStatus([&](auto done) { vault.write("newer", std::move(done)); });

  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(secrets_.secret, "newer");
  EXPECT_EQ(fileToken(), std::nullopt);
}

TEST_F(TokenVaultTest, WriteFallsBackToTheFileWhenTheCredentialStoreFails) {
  secrets_.answers = false;
  TokenVault vault(secrets_, file());

  const Status written =
      awaitStatus([&](auto done) { vault.write("remembered", std::move(done)); });

  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(fileToken(), "remembered");
  const auto read = readThrough(vault);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, "remembered");
}

TEST_F(TokenVaultTest, RemoveClearsBothHomesAndSucceedsWithoutACredentialStore) {
  for (const bool storeAnswers : {true, false}) {
    SCOPED_TRACE(storeAnswers ? "store answers" : "store absent");
    secrets_.secret = "in-store";
    secrets_.answers = storeAnswers;
    ASSERT_TRUE(file().write("in-file"));
    TokenVault vault(secrets_, file());

    const Status removed = awaitStatus([&](auto done) { vault.remove(std::move(done)); });

    ASSERT_TRUE(removed) << removed.error();
    EXPECT_EQ(fileToken(), std::nullopt);
    if (storeAnswers) {
      EXPECT_EQ(secrets_.secret, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace gearloom
