#include <gtest/gtest.h>

#include "bridge/invoke_message.h"
#include "bridge/raw_command.h"

namespace gearloom {
namespace {

TEST(InvokeMessageTest, ReadsTokenCommandArgumentsAndId) {
  const auto message =
      parseInvokeMessage(R"({"token":"abc","command":"greet","args":{"name":"Ada"},"id":7})");
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message->token, "abc");
  EXPECT_EQ(message->call.name, "greet");
  EXPECT_EQ(message->call.args, Json({{"name", "Ada"}}));
  EXPECT_EQ(message->id, Json(7));
}

TEST(InvokeMessageTest, MissingPartsTakeHarmlessDefaults) {
  const auto message = parseInvokeMessage(R"({"command":"vault.read","token":5,"args":null})");
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message->token, "") << "a token that is not a text is no token";
  EXPECT_EQ(message->call.args, Json::object());
  EXPECT_TRUE(message->id.is_null());
}

TEST(InvokeMessageTest, RefusesWhatIsNotACommandCall) {
  for (const char* text : {"", "not json", "[]", "{}", R"({"command":1})", R"("greet")"}) {
    const auto message = parseInvokeMessage(text);
    ASSERT_FALSE(message) << text;
    EXPECT_EQ(message.error(), "malformed command call");
  }
}

Headers fromPage(std::string token) {
  return {{"origin", "gearloom://localhost"},
          {"x-gearloom-token", std::move(token)},
          {"path", "%2Ftmp%2Fx"}};
}

TEST(RawCommandTest, APostFromTheInternalOriginBecomesACallWithItsToken) {
  auto prepared = prepareRawCommand("POST", "fs.write%5Ffile", fromPage("t0k"));
  const auto* command = std::get_if<RawCommand>(&prepared);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->call.name, "fs.write_file");
  EXPECT_EQ(command->token, "t0k");
  EXPECT_EQ(command->call.headers.at("path"), "%2Ftmp%2Fx");
}

TEST(RawCommandTest, RefusesOtherMethodsAndOtherOrigins) {
  struct Case {
    const char* name;
    std::string_view method;
    Headers headers;
    int status;
  };
  const Case cases[] = {
      {"GET", "GET", fromPage("t"), 405},
      {"remote origin", "POST", {{"origin", "https://evil.example"}}, 403},
      {"no origin, remote referer", "POST", {{"referer", "https://evil.example/"}}, 403},
      {"nothing to tell the origin", "POST", {}, 403},
  };
  for (const Case& refused : cases) {
    auto prepared = prepareRawCommand(refused.method, "fs.write_file", refused.headers);
    const auto* reply = std::get_if<HttpReply>(&prepared);
    ASSERT_NE(reply, nullptr) << refused.name;
    EXPECT_EQ(reply->status, refused.status) << refused.name;
  }
  auto fromReferer = prepareRawCommand(
      "POST", "greet", {{"referer", "gearloom://localhost/index.html"}, {"x-gearloom-token", "t"}});
  EXPECT_TRUE(std::holds_alternative<RawCommand>(fromReferer));
}

TEST(RawCommandTest, RepliesCarryTheResultTextOrTheError) {
  const HttpReply done = replyFor(Json("C:\\下载\\a.pdf"));
  EXPECT_EQ(done.status, 200);
  EXPECT_EQ(done.contentType, "application/json");
  EXPECT_EQ(done.body, R"("C:\\下载\\a.pdf")");
  const HttpReply failed = replyFor(Failure{"command x is not allowed"});
  EXPECT_EQ(failed.status, 400);
  EXPECT_EQ(failed.body, "command x is not allowed");
}

}  // namespace
}  // namespace gearloom
