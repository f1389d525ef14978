/*
 * Checks the greet command through a registered shell: a text name produces a fixed greeting, and
 * any other argument shape fails with an error naming both the argument and the command.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace gearloom {
namespace {

TEST(GreetTest, GreetsByName) {
  testing::RegisteredShell registered;
  // An empty name is still text and is greeted.
  for (const char* name : {"Ada", "机器人社", ""}) {
    const auto answer = registered.call(CommandCall{.name = "greet", .args = {{"name", name}}});
    ASSERT_TRUE(answer && answer->ok()) << name;
    EXPECT_EQ(**answer, Json(std::string("Hello, ") + name + "! You've been greeted from C++!"));
  }
}

TEST(GreetTest, AMissingOrNonTextNameFailsNamingArgumentAndCommand) {
  testing::RegisteredShell registered;
  // The cases are a missing name, a number, null, an array, and a misspelled key, which all count
  // as no usable text name.
  for (const Json& args : {Json::object(), Json{{"name", 42}}, Json{{"name", nullptr}},
                           Json{{"name", Json::array({"Ada"})}}, Json{{"nom", "Ada"}}}) {
    const auto answer = registered.call(CommandCall{.name = "greet", .args = args});
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->ok()) << args;
    EXPECT_NE(answer->error().find("`name`"), std::string::npos) << answer->error();
    EXPECT_NE(answer->error().find("`greet`"), std::string::npos) << answer->error();
  }
}

}  // namespace
}  // namespace gearloom
