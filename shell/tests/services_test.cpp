/*
 * Drives commands through a fully registered shell whose platform roles are fakes, then checks
 * both the reply to the page and what each fake recorded. It covers the URL opener, the save
 * dialog, the message box and desktop notifications. registered.call returns nothing while a
 * command waits on a dialog. The test then answers through the fake, for example with pendingSave,
 * and the reply arrives in the callback.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace gearloom {
namespace {

CommandCall openUrl(const Json& args) {
  return CommandCall{.name = "opener.open_url", .args = args};
}

TEST(UrlOpenerTest, OpensAddressesInScopeWithTheSystemHandler) {
  testing::RegisteredShell registered;
  // Each of these schemes, mailto, https, http and tel, opens with a null reply.
  for (const char* url : {"mailto:feedback@gearloom.club", "https://example.com/privacy",
                          "http://127.0.0.1:8000/privacy", "tel:10086"}) {
    const auto answer = registered.call(openUrl({{"url", url}}));
    ASSERT_TRUE(answer && answer->ok()) << url;
    EXPECT_EQ(**answer, Json(nullptr));
  }
  EXPECT_EQ(
      registered.defaultHandler.opened,
      (std::vector<std::string>{"mailto:feedback@gearloom.club", "https://example.com/privacy",
                                "http://127.0.0.1:8000/privacy", "tel:10086"}));
}

TEST(UrlOpenerTest, RefusesAddressesOutsideTheScopeAndOtherPrograms) {
  testing::RegisteredShell registered;
  // Refused: the file, ftp and javascript schemes, any extra argument such as a chosen program, a
  // non-string url, and a missing url. None of them reaches the handler.
  const Json refused[] = {
      {{"url", "file:///etc/passwd"}},
      {{"url", "ftp://example.com/a"}},
      {{"url", "javascript:alert(1)"}},
      {{"url", "https://example.com"}, {"with", "firefox"}},
      {{"url", 5}},
      Json::object(),
  };
  for (const Json& args : refused) {
    const auto answer = registered.call(openUrl(args));
    ASSERT_TRUE(answer && !answer->ok()) << args;
  }
  EXPECT_TRUE(registered.defaultHandler.opened.empty());
}

TEST(UrlOpenerTest, AHandlerThatCannotOpenFails) {
  testing::RegisteredShell registered;
  // The handler's failure text reaches the page unchanged.
  registered.defaultHandler.openResult = Failure{"no handler for tel:"};
  const auto answer = registered.call(openUrl({{"url", "tel:10086"}}));
  EXPECT_EQ(answer->error(), "no handler for tel:");
}

TEST(SaveDialogTest, SuggestsTheBareNameAndAnswersTheChosenPath) {
  testing::RegisteredShell registered;
  const CommandCall call{.name = "dialog.save",
                         .args = {{"options", {{"defaultPath", "作品 附件.zip"}}}}};
  std::optional<CommandResult> answer;
  // Called directly with a capturing callback, because the reply comes only once the dialog is
  // answered.
  registered.shell.answer(testing::mainWindowCaller(), call,
                          [&answer](CommandResult result) { answer.emplace(result); });
  EXPECT_FALSE(answer.has_value());
  ASSERT_EQ(registered.saveDialog.suggestedNames, std::vector<std::string>{"作品 附件.zip"});

  registered.saveDialog.pendingSave("/home/user/作品 附件.zip");
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, Json("/home/user/作品 附件.zip"));
}

TEST(SaveDialogTest, NoSecondDialogWhileOneIsOpen) {
  testing::RegisteredShell registered;
  const CommandCall call{.name = "dialog.save"};
  // The first call opens the dialog and has no answer yet. The second is refused at once without
  // asking the dialog again.
  EXPECT_FALSE(registered.call(call).has_value());
  const auto second = registered.call(call);
  ASSERT_TRUE(second && !second->ok());
  EXPECT_EQ(second->error(), "a save dialog is already open");
  EXPECT_EQ(registered.saveDialog.suggestedNames.size(), 1u);

  // Cancelling closes the dialog, so the next call opens a new one.
  registered.saveDialog.pendingSave(std::nullopt);
  EXPECT_FALSE(registered.call(call).has_value()) << "once closed, the dialog may open again";
  EXPECT_EQ(registered.saveDialog.suggestedNames.size(), 2u);
}

TEST(SaveDialogTest, CancellingAnswersNull) {
  testing::RegisteredShell registered;
  std::optional<CommandResult> answer;
  registered.shell.answer(testing::mainWindowCaller(),
                          CommandCall{.name = "dialog.save",
                                      .args = {{"options", {{"defaultPath", "/tmp/dir/a.txt"}}}}},
                          [&answer](CommandResult result) { answer.emplace(result); });
  // Only the last path component is suggested: /tmp/dir/a.txt becomes a.txt.
  EXPECT_EQ(registered.saveDialog.suggestedNames, std::vector<std::string>{"a.txt"});
  registered.saveDialog.pendingSave(std::nullopt);
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, Json(nullptr));
}

TEST(MessageBoxTest, ShowsTheTextAndAnswersAtOnce) {
  testing::RegisteredShell registered;
  const auto answer = registered.call(
      CommandCall{.name = "dialog.message", .args = {{"message", "作品已提交，等待审核"}}});
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(registered.messageBox.messages, std::vector<std::string>{"作品已提交，等待审核"});

  const auto missing = registered.call(CommandCall{.name = "dialog.message"});
  // The error for a missing argument names both the argument and the command.
  EXPECT_NE(missing->error().find("`message` for command `dialog.message`"), std::string::npos);
}

TEST(NotificationTest, ShowsTheTitleAndBodyAndAnswersOnceTheDesktopTookIt) {
  testing::RegisteredShell registered;
  const auto answer =
      registered.call(CommandCall{.name = "notification.show",
                                  .args = {{"title", "周六集训"}, {"body", "早上九点实验室集合"}}});
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, Json(nullptr));
  ASSERT_EQ(registered.notifier.shown.size(), 1u);
  EXPECT_EQ(registered.notifier.shown[0].summary, "周六集训");
  EXPECT_EQ(registered.notifier.shown[0].body, "早上九点实验室集合");

  // The notifier's failure becomes the command's error.
  registered.notifier.answer = Failure{"no notification service"};
  const auto refused = registered.call(
      CommandCall{.name = "notification.show", .args = {{"title", "a"}, {"body", ""}}});
  EXPECT_EQ(refused->error(), "no notification service");
}

TEST(NotificationTest, RefusesBadArgumentsAndPagesOtherThanThePackagedOne) {
  testing::RegisteredShell registered;
  // Refused: no arguments, an empty title, a missing body and a non-string title. An empty body is
  // accepted, as the earlier test shows.
  const Json refused[] = {
      Json::object(),
      {{"title", ""}, {"body", "x"}},
      {{"title", "x"}},
      {{"title", 5}, {"body", "x"}},
  };
  for (const Json& args : refused) {
    const auto answer = registered.call(CommandCall{.name = "notification.show", .args = args});
    ASSERT_TRUE(answer && !answer->ok()) << args;
  }
  const CommandCall call{.name = "notification.show", .args = {{"title", "x"}, {"body", "y"}}};
  // A foreign page or a wrong token is refused even with valid arguments.
  for (const Caller& caller : {Caller{"main", "https://example.com/", testing::kToken},
                               Caller{"main", testing::kPackagedPage, "wrong-token"}}) {
    const auto answer = registered.call(call, caller);
    ASSERT_TRUE(answer && !answer->ok()) << caller.pageUri;
  }
  EXPECT_TRUE(registered.notifier.shown.empty());
}

// 3,000 alerts in a loop once made 3,000 windows and stalled the bridge.
TEST(MessageBoxTest, OneBoxAtATimeAndOnlyTheNewestWaitingMessage) {
  testing::RegisteredShell registered;
  const auto alert = [&registered](std::string text) {
    return registered.call(CommandCall{.name = "dialog.message", .args = {{"message", text}}});
  };
  for (int i = 0; i < 3000; ++i) {
    const auto answer = alert("第 " + std::to_string(i) + " 条");
    ASSERT_TRUE(answer && answer->ok()) << "every alert returns at once";
  }
  // While the first box is open, later messages are not shown, though each call replies at once.
  EXPECT_EQ(registered.messageBox.messages, std::vector<std::string>{"第 0 条"});

  registered.messageBox.closeOne();
  // Closing the first box shows only the newest waiting message, number 2999; the 2,998 in between
  // are dropped.
  EXPECT_EQ(registered.messageBox.messages, (std::vector<std::string>{"第 0 条", "第 2999 条"}));
  registered.messageBox.closeOne();
  // Closing that box leaves nothing open and nothing queued.
  EXPECT_TRUE(registered.messageBox.open.empty()) << "nothing was left waiting";

  ASSERT_TRUE(alert("作品已提交，等待审核")->ok());
  EXPECT_EQ(registered.messageBox.messages.back(), "作品已提交，等待审核")
      << "once every box is closed the next message shows at once";
  EXPECT_EQ(registered.messageBox.open.size(), 1u);
}

}  // namespace
}  // namespace gearloom
