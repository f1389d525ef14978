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

// Hosts read a raw-bytes body only up to what `admitBody` allows, and never for a call it refuses.
TEST_F(CommandBridgeTest, ARawBodyIsJudgedByItsHeadBeforeItIsRead) {
  int heads = 0;
  int refusals = 0;
  bridge.commands().add(
      "probe.bytes", CommandKind::Program,
      [](const CommandCall&, const std::optional<Scope>&, Reply reply) { reply(Json(nullptr)); },
      BodyRule{
          .maxBytes = 1000,
          .admitHead = [&heads](const CommandCall& head, const std::optional<Scope>&) -> Status {
            ++heads;
            if (head.headers.contains("permit")) return Done{};
            return Failure{"no permit"};
          },
          .refused = [&refusals] { ++refusals; }});
  CommandCall permitted{.name = "probe.bytes"};
  permitted.headers.emplace("permit", "yes");
  const Caller caller{"main", kPackagedPage, kToken};

  struct Case {
    const char* why;
    CommandCall head;
    std::optional<std::uint64_t> declared;
    std::optional<std::uint64_t> allowed;
    const char* refusal;
  };
  const Case cases[] = {
      {"a body within the limit", permitted, 1000, 1000, nullptr},
      {"a body of unknown size", permitted, std::nullopt, 1000, nullptr},
      {"a body announced past the limit", permitted, 1001, std::nullopt,
       "the body of probe.bytes is larger than 1000 bytes"},
      {"a 1 GiB body", permitted, 1ULL << 30, std::nullopt,
       "the body of probe.bytes is larger than 1000 bytes"},
      {"a head the command refuses", CommandCall{.name = "probe.bytes"}, 10, std::nullopt,
       "no permit"},
      {"a command without a rule of its own", CommandCall{.name = "probe.own"}, 64 * 1024,
       kSmallBodyBytes, nullptr},
      {"a command without a rule, past the small limit", CommandCall{.name = "probe.own"},
       64 * 1024 + 1, std::nullopt, "the body of probe.own is larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    const auto admitted = bridge.admitBody(grants, caller, c.head, c.declared);
    if (c.allowed) {
      ASSERT_TRUE(admitted) << c.why << ": " << admitted.error();
      EXPECT_EQ(*admitted, *c.allowed) << c.why;
    } else {
      ASSERT_FALSE(admitted) << c.why;
      EXPECT_EQ(admitted.error(), c.refusal) << c.why;
    }
  }
  EXPECT_EQ(refusals, 2) << "each call refused for its size was told to the command";
  EXPECT_EQ(heads, 3) << "a head is judged only once its size is in bounds";

  const auto forged = bridge.admitBody(grants, {"main", kPackagedPage, "forged"}, permitted, 1);
  EXPECT_EQ(forged.error(), "command probe.bytes is not allowed");
  EXPECT_EQ(heads, 3) << "a forged call reaches no command";

  EXPECT_EQ(bridge.bodyOverran(permitted).message,
            "the body of probe.bytes is larger than 1000 bytes");
  EXPECT_EQ(refusals, 3);
}

}  // namespace
}  // namespace gearloom
