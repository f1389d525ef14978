#include <gtest/gtest.h>

#include "os/platform_file.h"
#include "test_support.h"

namespace gearloom {
namespace {

using testing::readAll;

class DownloadServiceTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder;
  testing::RegisteredShell registered;

  std::optional<CommandResult> call(std::string_view name, Json args) {
    return registered.call(CommandCall{.name = std::string(name), .args = std::move(args)});
  }

  // Starts a download and answers it with `status` and `body`; gives the shell's answer.
  CommandResult start(int status, std::shared_ptr<ResponseBody> body,
                      std::optional<std::string> disposition = std::nullopt,
                      std::optional<std::uint64_t> length = std::nullopt) {
    std::optional<CommandResult> answer;
    registered.shell.answer(testing::mainWindowCaller(),
                            CommandCall{.name = "download.start",
                                        .args = {{"url", "http://club.example/api/granules/3/file"},
                                                 {"authorization", "Bearer t1"}}},
                            [&answer](CommandResult result) { answer.emplace(std::move(result)); });
    auto& request = registered.fetcher.requests.back();
    request.done(FetchedResponse{
        .head = {.status = status, .contentDisposition = disposition, .contentLength = length},
        .body = std::move(body)});
    return *answer;
  }

  void choose(const std::filesystem::path& path) {
    const auto chosen = registered.answerSaveDialog(utf8Text(path));
    ASSERT_TRUE(chosen && chosen->ok());
    ASSERT_EQ(**chosen, Json(utf8Text(path)));
  }

  std::optional<CommandResult> save(const CommandResult& head, const std::filesystem::path& path) {
    return call("download.save", {{"id", (*head)["id"]}, {"path", utf8Text(path)}});
  }
};

TEST_F(DownloadServiceTest, StreamsTheBodyIntoTheChosenFileInChunks) {
  const std::string content = "watermarked bytes of the granule file";
  auto body = std::make_shared<testing::FakeBody>(content);
  const auto head = start(200, body, "attachment; filename=\"a.bin\"", content.size());
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ((*head)["status"], 200);
  EXPECT_EQ((*head)["contentDisposition"], "attachment; filename=\"a.bin\"");
  EXPECT_EQ((*head)["size"], content.size());
  const auto& request = registered.fetcher.requests.back();
  EXPECT_EQ(request.authorization, "Bearer t1");
  EXPECT_EQ(body->reads, 0u) << "nothing is read before a place is chosen";

  const auto target = folder.path() / pathFromUtf8("保存 的.bin");
  choose(target);
  const auto saved = save(head, target);
  ASSERT_TRUE(saved && saved->ok()) << saved->error();
  EXPECT_EQ(readAll(target), content);
  EXPECT_GT(body->reads, 2u);
  // The handle is used up with the save.
  EXPECT_FALSE(call("download.progress", {{"id", (*head)["id"]}})->ok());
}

TEST_F(DownloadServiceTest, ReportsTheBytesWrittenAgainstTheLength) {
  const auto head = start(200, std::make_shared<testing::FakeBody>("0123456789"), {}, 10);
  const auto progress = call("download.progress", {{"id", (*head)["id"]}});
  ASSERT_TRUE(progress && progress->ok());
  EXPECT_EQ(**progress, (Json{{"written", 0}, {"total", 10}}));
}

TEST_F(DownloadServiceTest, AnErrorAnswerGivesItsStatusAndBodyAndHoldsNothing) {
  const std::string detail = R"({"detail":"未解锁"})";
  const auto head = start(403, std::make_shared<testing::FakeBody>(detail));
  ASSERT_TRUE(head.ok());
  EXPECT_EQ((*head)["status"], 403);
  EXPECT_EQ((*head)["body"], detail);
  EXPECT_FALSE(head->contains("id"));
}

TEST_F(DownloadServiceTest, NoAnswerFailsTheStart) {
  std::optional<CommandResult> answer;
  registered.shell.answer(
      testing::mainWindowCaller(),
      CommandCall{.name = "download.start", .args = {{"url", "http://127.0.0.1:9/x"}}},
      [&answer](CommandResult result) { answer.emplace(std::move(result)); });
  registered.fetcher.requests.back().done(Failure{"Could not connect"});
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(registered.fetcher.requests.back().authorization, "");
}

TEST_F(DownloadServiceTest, OnlyWebAddressesAreFetched) {
  for (const char* url : {"file:///etc/passwd", "ftp://club.example/a", "gearloom://localhost/"}) {
    const auto answer = call("download.start", {{"url", url}});
    ASSERT_TRUE(answer && !answer->ok()) << url;
  }
  EXPECT_TRUE(registered.fetcher.requests.empty());
}

TEST_F(DownloadServiceTest, SavesOnlyToAPathTheDialogReturnedAndOnlyOnce) {
  const auto chosen = folder.path() / "chosen.bin";
  choose(chosen);
  const auto first = start(200, std::make_shared<testing::FakeBody>("first"));
  const auto elsewhere = folder.path() / ".profile";
  const auto refused = save(first, elsewhere);
  ASSERT_TRUE(refused && !refused->ok());
  EXPECT_NE(refused->error().find("was not chosen in the save dialog"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));

  const auto second = start(200, std::make_shared<testing::FakeBody>("second"));
  ASSERT_TRUE(save(second, chosen)->ok());
  const auto third = start(200, std::make_shared<testing::FakeBody>("third"));
  EXPECT_FALSE(save(third, chosen)->ok());
  EXPECT_EQ(readAll(chosen), "second");
}

TEST_F(DownloadServiceTest, ABrokenTransferIsReportedAsInterruptedAndLeavesNoHalfFile) {
  const auto target = folder.path() / "broken.bin";
  choose(target);
  const auto head = start(200, std::make_shared<testing::FakeBody>("0123456789abcdef", 8));
  const auto saved = save(head, target);
  ASSERT_TRUE(saved && saved->ok()) << saved->error();
  EXPECT_EQ(**saved, (Json{{"interrupted", "connection reset"}}));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloadServiceTest, AFileThatCannotBeWrittenFailsNamingThePath) {
  const auto target = folder.path() / "missing folder" / "x.bin";
  choose(target);
  const auto head = start(200, std::make_shared<testing::FakeBody>("x"));
  const auto saved = save(head, target);
  ASSERT_TRUE(saved && !saved->ok());
  EXPECT_NE(saved->error().find(utf8Text(target)), std::string::npos) << saved->error();
}

TEST_F(DownloadServiceTest, ThePageMayOnlyShortenTheTimeLimits) {
  using std::chrono::milliseconds;
  const auto limitsOf = [this](Json args) -> std::optional<FetchLimits> {
    args["url"] = "http://club.example/f";
    const std::size_t before = registered.fetcher.requests.size();
    const auto answer = call("download.start", std::move(args));
    if (answer) {
      EXPECT_FALSE(answer->ok());
      return std::nullopt;
    }
    EXPECT_EQ(registered.fetcher.requests.size(), before + 1);
    return registered.fetcher.requests.back().limits;
  };
  const auto defaults = limitsOf(Json::object());
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->answer, milliseconds(20'000));
  EXPECT_EQ(defaults->idle, milliseconds(20'000));
  const auto shorter = limitsOf({{"answerMs", 300}, {"idleMs", 250}});
  ASSERT_TRUE(shorter);
  EXPECT_EQ(shorter->answer, milliseconds(300));
  EXPECT_EQ(shorter->idle, milliseconds(250));
  for (const Json& refused : {Json{{"answerMs", 20'001}}, Json{{"idleMs", 0}}, Json{{"idleMs", -5}},
                              Json{{"answerMs", "300"}}}) {
    EXPECT_FALSE(limitsOf(refused)) << refused.dump();
  }
}

TEST_F(DownloadServiceTest, ADiscardedDownloadCannotBeSaved) {
  const auto target = folder.path() / "discarded.bin";
  choose(target);
  const auto head = start(200, std::make_shared<testing::FakeBody>("x"));
  ASSERT_TRUE(call("download.discard", {{"id", (*head)["id"]}})->ok());
  EXPECT_FALSE(save(head, target)->ok());
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloadServiceTest, ANewDownloadDropsOneStillWaitingForItsPlace) {
  auto forgotten = std::make_shared<testing::FakeBody>("left behind by a reloaded page");
  const auto first = start(200, forgotten);
  const auto second = start(200, std::make_shared<testing::FakeBody>("wanted"));
  EXPECT_EQ(forgotten.use_count(), 1) << "the shell no longer holds the first body";
  EXPECT_FALSE(call("download.progress", {{"id", (*first)["id"]}})->ok());

  const auto target = folder.path() / "wanted.bin";
  choose(target);
  const auto saved = save(second, target);
  ASSERT_TRUE(saved && saved->ok()) << saved->error();
  EXPECT_EQ(readAll(target), "wanted");
}

}  // namespace
}  // namespace gearloom
