#include "bridge/command_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"

namespace gearloom {
namespace {

using testing::kPackagedPage;
using testing::kToken;

// A bridge with one scoped service command and one program command, granted to `main`.
class CommandBridgeTest : public ::testing::Test {
 protected:
  CommandBridge bridge{std::string(kToken)};
  std::vector<CommandGrant> grants = {{"probe.echo", "main", Scope{{"ok:*"}}}};
  int serviceRuns = 0;
  std::optional<Scope> seenScope;
  Reply laterReply;

  CommandBridgeTest() {
    bridge.commands().add(
        "probe.echo", CommandKind::Service,
        [this](const CommandCall& call, const std::optional<Scope>& scope, Reply reply) {
          ++serviceRuns;
          seenScope = scope;
          reply(call.args);
        });
    bridge.commands().add(
        "probe.own", CommandKind::Program,
        [](const CommandCall&, const std::optional<Scope>&, Reply reply) { reply(Json("mine")); });
    bridge.commands().add("probe.later", CommandKind::Program,
                          [this](const CommandCall&, const std::optional<Scope>&, Reply reply) {
                            laterReply = std::move(reply);
                          });
    bridge.commands().add("probe.throws", CommandKind::Program,
                          [](const CommandCall&, const std::optional<Scope>&, Reply) {
                            throw std::runtime_error("boom");
                          });
  }

  std::vector<CommandResult> call(std::string name, const Caller& caller) {
    std::vector<CommandResult> answers;
    bridge.answer(grants, caller, CommandCall{.name = std::move(name), .args = {{"x", 1}}},
                  [&answers](CommandResult result) { answers.push_back(std::move(result)); });
    return answers;
  }
};

TEST_F(CommandBridgeTest, RunsAGrantedCommandWithItsScope) {
  const auto answers = call("probe.echo", {"main", kPackagedPage, kToken});
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].ok());
  EXPECT_EQ(*answers[0], (Json{{"x", 1}}));
  ASSERT_TRUE(seenScope.has_value());
  EXPECT_EQ(seenScope->allowed, std::vector<std::string>{"ok:*"});
}

TEST_F(CommandBridgeTest, AdmitsAGrantedCallerWithItsScopeBeforeAnythingRuns) {
  const auto admitted = bridge.admit(grants, {"main", kPackagedPage, kToken}, "probe.echo");
  ASSERT_TRUE(admitted) << admitted.error();
  ASSERT_TRUE(admitted->has_value());
  EXPECT_EQ((*admitted)->allowed, std::vector<std::string>{"ok:*"});
  EXPECT_EQ(serviceRuns, 0);
}

// Hosts ask `admit` before reading a call's body, so it must refuse exactly what `answer` refuses.
TEST_F(CommandBridgeTest, RefusesServiceCommandsToAnyOtherCaller) {
  struct Case {
    const char* why;
    Caller caller;
  };
  const Case cases[] = {
      {"another window", {"settings", kPackagedPage, kToken}},
      {"a window without label", {"", kPackagedPage, kToken}},
      {"a remote page", {"main", "https://evil.example/index.html", kToken}},
      {"a look-alike host", {"main", "gearloom://localhost.evil.example/index.html", kToken}},
      {"a page without address", {"main", "", kToken}},
      {"a wrong token", {"main", kPackagedPage, "fedcba9876543210fedcba9876543210"}},
      {"a token prefix", {"main", kPackagedPage, kToken.substr(0, 8)}},
      {"no token", {"main", kPackagedPage, ""}},
  };
  for (const Case& c : cases) {
    const auto answers = call("probe.echo", c.caller);
    ASSERT_EQ(answers.size(), 1u) << c.why;
    ASSERT_FALSE(answers[0].ok()) << c.why;
    EXPECT_EQ(answers[0].error(), "command probe.echo is not allowed") << c.why;
    const auto admitted = bridge.admit(grants, c.caller, "probe.echo");
    ASSERT_FALSE(admitted) << c.why;
    EXPECT_EQ(admitted.error(), answers[0].error()) << c.why;
  }
  EXPECT_EQ(serviceRuns, 0);
}

TEST_F(CommandBridgeTest, ProgramCommandsNeedNoGrantButTheToken) {
  const auto granted = call("probe.own", {"settings", "https://remote.example/", kToken});
  ASSERT_TRUE(granted.at(0).ok());
  EXPECT_EQ(*granted[0], Json("mine"));

  const auto forged = call("probe.own", {"main", kPackagedPage, "forged"});
  EXPECT_EQ(forged.at(0).error(), "command probe.own is not allowed");
}

TEST_F(CommandBridgeTest, AnUnknownCommandFails) {
  const auto answers = call("probe.missing", {"main", kPackagedPage, kToken});
  EXPECT_EQ(answers.at(0).error(), "command probe.missing not found");
}

TEST_F(CommandBridgeTest, ACommandMayAnswerLater) {
  EXPECT_TRUE(call("probe.later", {"main", kPackagedPage, kToken}).empty());
  std::vector<CommandResult> answers;
  bridge.answer(grants, {"main", kPackagedPage, kToken}, CommandCall{.name = "probe.later"},
                [&answers](CommandResult result) { answers.push_back(std::move(result)); });
  ASSERT_TRUE(laterReply);
  laterReply(Json("done"));
  laterReply(Json("twice"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], Json("done"));
}

TEST_F(CommandBridgeTest, AThrowingCommandFailsOnce) {
  const auto answers = call("probe.throws", {"main", kPackagedPage, kToken});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].error(), "command probe.throws failed: boom");
}

}  // namespace
}  // namespace gearloom
