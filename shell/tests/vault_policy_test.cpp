/*
 * Tests how a sign-in token is kept: first the text encoding that puts a stamp with each copy,
 * then TokenVault, which holds the token in a fake secret store or in a TokenFile. When both
 * places hold a copy, the stamps decide between them, and a copy without a stamp counts as oldest.
 * Every vault() is a fresh TokenVault over the same secrets_, file path and counter now_, so state
 * passes between calls only through those. With the fake store, each callback runs before the
 * method returns, which the helpers check. A removal the store refuses leaves a sign-out record in
 * the file, and settling or a later read finishes it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "services/vault/stored_token.h"
#include "services/vault/token_vault.h"
#include "test_support.h"

namespace gearloom {
namespace {

using State = testing::FakeSecretStore::State;

// Decoding reverses encoding, even for tokens with newlines that look like fields. Text not in the
// stamped form is read whole as a token with stamp 0.
TEST(StoredTokenTest, CopiesCarryTheirStampAndEarlierTokensReadAsOldest) {
  struct Case {
    const char* name;
    std::string text;
    StoredToken expected;
  };
  const Case cases[] = {
      {"stamped token",
       encodeStoredToken({1700000000123, "abc.def-ghi"}),
       {1700000000123, "abc.def-ghi"}},
      {"sign-out record", encodeStoredToken({42, std::nullopt}), {42, std::nullopt}},
      {"token with odd characters",
       encodeStoredToken({7, "a\nstamp=9\ntoken=b"}),
       {7, "a\nstamp=9\ntoken=b"}},
      {"token kept before stamps",
       "eyJhbGciOiJIUzI1NiJ9.e30.sig",
       {0, "eyJhbGciOiJIUzI1NiJ9.e30.sig"}},
      {"stamp that is no number", "stamp=soon\ntoken=x", {0, "stamp=soon\ntoken=x"}},
      {"stamp without a body", "stamp=5", {0, "stamp=5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredToken decoded = decodeStoredToken(c.text);
    EXPECT_EQ(decoded.stamp, c.expected.stamp);
    EXPECT_EQ(decoded.token, c.expected.token);
  }
}

class TokenVaultTest : public ::testing::Test {
 protected:
  // A new TokenFile over the same path on each call, so nothing is cached between them.
  TokenFile file() const { return TokenFile(root_.path() / "vault"); }

  // Every copy the vault writes is one millisecond newer than the one before.
  TokenVault vault() {
    // Stamps start at 1001, above every hand-written stamp in these tests, so a copy the vault
    // writes always outranks them.
    return TokenVault(secrets_, file(), [this] { return ++now_; });
  }

  // Gives nullopt when no file exists, and fails the test when reading errors.
  std::optional<StoredToken> fileCopy() const {
    auto read = file().read();
    EXPECT_TRUE(read);
    if (!read || !read->has_value()) return std::nullopt;
    return decodeStoredToken(**read);
  }

  // Decodes the raw secret, so both stamped and unstamped copies give their token.
  std::optional<std::string> storeToken() const {
    if (!secrets_.secret) return std::nullopt;
    return decodeStoredToken(*secrets_.secret).token;
  }

  // Fails the test when the vault gives no immediate answer or reports an error.
  std::optional<std::string> readThrough() {
    std::optional<Result<std::optional<std::string>>> answer;
    TokenVault opened = vault();
    opened.read([&](Result<std::optional<std::string>> result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << "the vault answers";
    if (!answer) return std::nullopt;
    EXPECT_TRUE(*answer) << answer->error();
    return *answer ? **answer : std::nullopt;
  }

  // Runs one write, removal or settling and takes its answer.
  Status awaitStatus(const std::function<void(TokenVault&, TokenVault::StatusDone)>& start) {
    std::optional<Status> answer;
    TokenVault opened = vault();
    start(opened, [&](Status result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << "the vault answers";
    return answer.value_or(Failure{"no answer"});
  }
  // Whether the token was remembered; fails the test when the write fails.
  bool write(std::string token) {
    std::optional<Result<bool>> answer;
    TokenVault opened = vault();
    opened.write(token, [&](Result<bool> result) { answer = std::move(result); });
    EXPECT_TRUE(answer.has_value()) << "the vault answers";
    EXPECT_TRUE(answer && *answer) << (answer ? answer->error() : "");
    // True means remembered; false with success means the token is kept for this run only.
    return answer && *answer && **answer;
  }
  Status settle() {
    return awaitStatus([](TokenVault& v, auto done) { v.settle(std::move(done)); });
  }
  Status remove() {
    return awaitStatus([](TokenVault& v, auto done) { v.remove(std::move(done)); });
  }

  testing::TemporaryFolder root_;
  testing::FakeSecretStore secrets_;
  std::uint64_t now_ = 1000;
};

TEST_F(TokenVaultTest, ReadGivesTheNewerCopyAndReadsCopiesKeptBeforeStamps) {
  struct Case {
    const char* name;
    State store;
    std::optional<std::string> inStore;
    std::optional<std::string> inFile;
    std::optional<std::string> expected;
  };
  const std::string older = encodeStoredToken({10, "older"});
  const std::string newer = encodeStoredToken({20, "newer"});
  // A locked store is passed over even when it holds the newer copy. An unstamped store copy loses
  // to any stamped file copy.
  const Case cases[] = {
      {"store newer", State::Working, newer, older, "newer"},
      {"file newer", State::Working, older, newer, "newer"},
      {"store copy from before stamps, file stamped", State::Working, "legacy", newer, "newer"},
      {"store copy from before stamps only", State::Working, "legacy", std::nullopt, "legacy"},
      {"file copy from before stamps only", State::Working, std::nullopt, "legacy", "legacy"},
      {"store absent", State::Absent, std::nullopt, older, "older"},
      {"store locked", State::Locked, newer, older, "older"},
      {"nothing anywhere", State::Working, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is cleared first so that a previous case's copy cannot decide this one.
    ASSERT_TRUE(file().remove());
    if (c.inFile) {
      ASSERT_TRUE(file().write(*c.inFile));
    }
    secrets_.state = c.store;
    secrets_.secret = c.inStore;

    EXPECT_EQ(readThrough(), c.expected);
  }
}

TEST_F(TokenVaultTest, TheFileTakesTheTokenOnlyWhereNoStoreExistsAndOneCopyIsKept) {
  secrets_.state = State::Absent;
  ASSERT_TRUE(write("to-file"));
  ASSERT_TRUE(fileCopy());
  EXPECT_EQ(fileCopy()->token, "to-file");
  EXPECT_EQ(readThrough(), "to-file");

  secrets_.state = State::Working;
  ASSERT_TRUE(write("to-store"));
  EXPECT_EQ(storeToken(), "to-store");
  // The file's copy is gone once the store holds the token.
  EXPECT_EQ(fileCopy(), std::nullopt) << "the store's write drops the file's copy";
}

TEST_F(TokenVaultTest, AStoreThatDoesNotTakeTheTokenLeavesNothingOnDisk) {
  struct Case {
    const char* name;
    State state;
    std::optional<std::string> storeAfter;
    bool signOutOwed;
  };
  // A store that refuses writes ends up empty. A locked store keeps its old copy, so a sign-out
  // record is written to the file to outrank it.
  const Case cases[] = {
      {"refuses writes", State::RefusesWrites, std::nullopt, false},
      {"locked", State::Locked, "old", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    secrets_.state = State::Working;
    ASSERT_TRUE(write("old"));
    // An older file copy that must not come back after the failed write.
    ASSERT_TRUE(file().write(encodeStoredToken({1, "older-in-file"})));
    secrets_.state = c.state;

    EXPECT_FALSE(write("new")) << "kept for this run only";

    EXPECT_EQ(storeToken(), c.storeAfter);
    const auto inFile = fileCopy();
    EXPECT_EQ(inFile.has_value(), c.signOutOwed);
    if (inFile) {
      EXPECT_TRUE(inFile->isSignOut()) << "a sign-out record, never a token";
    }
    secrets_.state = State::Working;
    // With the store working again, the old token is still not read back.
    EXPECT_EQ(readThrough(), std::nullopt) << "no earlier token comes back either";
  }
}

TEST_F(TokenVaultTest, AFileCopyMovesIntoTheStoreOnceItTakesIt) {
  secrets_.state = State::Absent;
  ASSERT_TRUE(write("kept-in-file"));
  // Settling with no store keeps the file copy as it is.
  ASSERT_TRUE(settle());
  EXPECT_TRUE(fileCopy()) << "no store yet: the file stays";

  secrets_.state = State::Locked;
  ASSERT_TRUE(settle());
  EXPECT_TRUE(fileCopy()) << "a locked store has not taken it";

  secrets_.state = State::Working;
  ASSERT_TRUE(settle());
  EXPECT_EQ(fileCopy(), std::nullopt);
  EXPECT_EQ(storeToken(), "kept-in-file");
  EXPECT_EQ(readThrough(), "kept-in-file");
}

// The file's stamp 1 is older than the store's 5.
TEST_F(TokenVaultTest, AnOutdatedFileCopyIsDroppedWithoutReplacingTheStoresNewerOne) {
  ASSERT_TRUE(file().write(encodeStoredToken({1, "outdated"})));
  secrets_.secret = encodeStoredToken({5, "current"});
  ASSERT_TRUE(settle());
  EXPECT_EQ(fileCopy(), std::nullopt);
  EXPECT_EQ(storeToken(), "current");
}

TEST_F(TokenVaultTest, RemovalSucceedsWhenNoStoreCanHoldACopy) {
  for (const State store : {State::Working, State::Absent}) {
    SCOPED_TRACE(store == State::Working ? "store answers" : "store absent");
    secrets_.state = State::Working;
    ASSERT_TRUE(write("in-store"));
    // A write with the store working, then the store becomes absent or stays working before
    // removal.
    secrets_.state = store;
    ASSERT_TRUE(file().write(encodeStoredToken({1, "in-file"})));

    const Status removed = remove();

    ASSERT_TRUE(removed) << removed.error();
    EXPECT_EQ(fileCopy(), std::nullopt);
    EXPECT_EQ(readThrough(), std::nullopt);
  }
}

TEST_F(TokenVaultTest, ARemovalALockedStoreRefusesIsReportedAndFinishedLater) {
  ASSERT_TRUE(write("remembered"));
  secrets_.state = State::Locked;

  const Status removed = remove();

  ASSERT_FALSE(removed);
  // The error says the removal is finished at a later start rather than lost.
  EXPECT_NE(removed.error().find("cleared at the next start"), std::string::npos)
      << removed.error();
  EXPECT_EQ(readThrough(), std::nullopt) << "still locked: the store's copy is not handed out";
  EXPECT_EQ(storeToken(), "remembered");

  secrets_.state = State::Working;
  // Reading with an unlocked store clears the stored copy the owed sign-out points at instead of
  // handing it out.
  EXPECT_EQ(readThrough(), std::nullopt) << "unlocked: the copy is cleared, not read";
  EXPECT_EQ(secrets_.secret, std::nullopt);
  EXPECT_EQ(fileCopy(), std::nullopt) << "nothing more is owed";
}

TEST_F(TokenVaultTest, SettlingClearsWhatASignOutOwesAndNothingElse) {
  ASSERT_TRUE(write("remembered"));
  secrets_.state = State::Locked;
  ASSERT_FALSE(remove());
  secrets_.state = State::Working;

  // The owed sign-out from the refused removal is now carried out.
  const Status settled = settle();

  ASSERT_TRUE(settled) << settled.error();
  EXPECT_EQ(secrets_.secret, std::nullopt);
  EXPECT_EQ(fileCopy(), std::nullopt);

  ASSERT_TRUE(write("signed-in-again"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(storeToken(), "signed-in-again") << "a token is never cleared by settling";
}

TEST_F(TokenVaultTest, ASignInAfterAnOwedSignOutIsReadBack) {
  for (const State store : {State::Working, State::Absent}) {
    SCOPED_TRACE(store == State::Working ? "into the store" : "into the file");
    secrets_.state = State::Working;
    ASSERT_TRUE(write("first"));
    secrets_.state = State::Locked;
    ASSERT_FALSE(remove());
    secrets_.state = store;

    // The new write's stamp is newer than the owed sign-out record, so it is read back.
    ASSERT_TRUE(write("second"));

    EXPECT_EQ(readThrough(), "second");
  }
}

}  // namespace
}  // namespace gearloom
