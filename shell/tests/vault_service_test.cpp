/*
 * Tests the vault.read, vault.write and vault.remove commands through a RegisteredShell rooted at
 * a temporary data folder, where the token file lives at vault/token. It checks a full round trip
 * both with a working credential store and with the file, stores that do not take the token, which
 * callers may use the commands, and that error texts name their cause without ever holding the
 * token.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace gearloom {
namespace {

// A distinctive token, so that error texts can be searched for it.
constexpr char kSecret[] = "tok-7f3a9c1e5b2d";

CommandCall vaultCall(std::string name, Json args = Json::object()) {
  CommandCall call;
  call.name = std::move(name);
  call.args = std::move(args);
  return call;
}

class TokenVaultServiceTest : public ::testing::Test {
 protected:
  // Expects an immediate answer, and turns a missing one into a failure so the checks that follow
  // still run.
  CommandResult call(CommandCall command, const Caller& caller = testing::mainWindowCaller()) {
    auto answer = registered_.call(std::move(command), caller);
    EXPECT_TRUE(answer.has_value()) << "the vault answers at once with a store that does";
    return answer.value_or(Failure{"no answer"});
  }

  std::filesystem::path tokenFile() const { return data_.path() / "vault" / "token"; }

  testing::TemporaryFolder data_;
  // Declared after data_, because it is built from that folder's path.
  testing::RegisteredShell registered_{data_.path()};
};

TEST_F(TokenVaultServiceTest, WriteReadRemoveRoundTripWithAndWithoutACredentialStore) {
  for (const bool storeAnswers : {true, false}) {
    SCOPED_TRACE(storeAnswers ? "credential store" : "token file");
    registered_.secrets.state = storeAnswers ? testing::FakeSecretStore::State::Working
                                             : testing::FakeSecretStore::State::Absent;

    const auto written = call(vaultCall("vault.write", {{"token", kSecret}}));
    ASSERT_TRUE(written.ok()) << written.error();
    // True means remembered; a store that does not take the token answers false.
    EXPECT_EQ(*written, Json(true)) << "remembered";
    EXPECT_EQ(registered_.secrets.secret.has_value(), storeAnswers);
    // The file is written only when no store exists.
    EXPECT_EQ(std::filesystem::exists(tokenFile()), !storeAnswers);

    const auto read = call(vaultCall("vault.read"));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, Json(kSecret));

    const auto removed = call(vaultCall("vault.remove"));
    ASSERT_TRUE(removed.ok()) << removed.error();
    // Removal answers null, and a read afterwards also gives null.
    EXPECT_EQ(*removed, Json(nullptr));
    const auto readAgain = call(vaultCall("vault.read"));
    ASSERT_TRUE(readAgain.ok()) << readAgain.error();
    EXPECT_EQ(*readAgain, Json(nullptr));
  }
}

TEST_F(TokenVaultServiceTest, AStoreThatDoesNotTakeTheTokenLeavesItForThisRunWithNothingOnDisk) {
  for (const auto state :
       {testing::FakeSecretStore::State::Locked, testing::FakeSecretStore::State::RefusesWrites}) {
    registered_.secrets.state = state;
    const auto written = call(vaultCall("vault.write", {{"token", kSecret}}));
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(*written, Json(false)) << "not remembered";
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));
    EXPECT_EQ(registered_.secrets.secret, std::nullopt);
  }
}

TEST_F(TokenVaultServiceTest, OnlyThePackagedMainWindowMayUseTheVault) {
  registered_.secrets.secret = kSecret;
  // Each caller differs from the allowed one in a single field: window name, page address, or
  // token.
  const Caller refused[] = {
      {"other", testing::kPackagedPage, testing::kToken},
      {"main", "https://example.com/index.html", testing::kToken},
      {"main", testing::kPackagedPage, "forged"},
  };
  for (const Caller& caller : refused) {
    for (const char* command : {"vault.read", "vault.write", "vault.remove"}) {
      SCOPED_TRACE(std::string(command) + " from " + std::string(caller.pageUri));
      const auto answer = call(vaultCall(command, {{"token", "planted"}}), caller);
      ASSERT_FALSE(answer.ok());
      // The refusal text comes from notAllowed for that command.
      EXPECT_EQ(answer.error(), notAllowed(command).message);
    }
  }
  // No refused call read, replaced or removed anything.
  EXPECT_EQ(registered_.secrets.secret, kSecret);
  EXPECT_FALSE(std::filesystem::exists(tokenFile()));
}

TEST_F(TokenVaultServiceTest, FailuresNameTheCauseButNeverTheToken) {
  struct Case {
    const char* name;
    Json args;
    std::string expectedPart;
  };
  registered_.secrets.state = testing::FakeSecretStore::State::Absent;
  // A file where the vault's folder belongs makes the token file unwritable.
  std::filesystem::create_directories(data_.path());
  std::ofstream(data_.path() / "vault") << "in the way";
  const Case cases[] = {
      {"missing token", Json::object(), "`token`"},
      {"token not a text", {{"token", {{"value", kSecret}}}}, "`vault.write`"},
      {"unwritable file", {{"token", kSecret}}, (data_.path() / "vault").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = call(vaultCall("vault.write", c.args));
    ASSERT_FALSE(answer.ok());
    EXPECT_NE(answer.error().find(c.expectedPart), std::string::npos) << answer.error();
    // The token never appears in any error text.
    EXPECT_EQ(answer.error().find(kSecret), std::string::npos) << answer.error();
  }
}

}  // namespace
}  // namespace gearloom
