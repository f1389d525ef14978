#include <gtest/gtest.h>

#include <algorithm>

#include "os/platform_file.h"
#include "services/file_write.h"
#include "test_support.h"

namespace gearloom {
namespace {

using testing::FakeBody;
using testing::readAll;

constexpr std::string_view kClub = "http://club.example:8000";
constexpr std::string_view kFileAddress = "http://club.example:8000/api/granules/3/file";
constexpr std::size_t kMostReadAhead = 32 * 1024 * 1024;

// Bytes in which a piece written twice, lost or out of order shows.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

class DownloadServiceTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder;
  testing::RegisteredShell registered;

  void SetUp() override {
    ASSERT_TRUE(call("club.server", {{"address", kClub}})->ok());
    ASSERT_TRUE(call("club.token", {{"token", "t1"}})->ok());
  }

  std::optional<CommandResult> call(std::string_view name, Json args) {
    return registered.call(CommandCall{.name = std::string(name), .args = std::move(args)});
  }

  std::vector<testing::FakeFetcher::Request>& requests() { return registered.fetcher.requests; }

  // Starts a download and answers it with `head` and `body`; gives the shell's answer.
  CommandResult start(ResponseHead head, std::shared_ptr<ResponseBody> body, Json args = {}) {
    args["url"] = kFileAddress;
    std::optional<CommandResult> answer;
    registered.shell.answer(testing::mainWindowCaller(),
                            CommandCall{.name = "download.start", .args = std::move(args)},
                            [&answer](CommandResult result) { answer.emplace(std::move(result)); });
    requests().back().done(FetchedResponse{.head = std::move(head), .body = std::move(body)});
    return *answer;
  }

  CommandResult startOk(std::shared_ptr<ResponseBody> body,
                        std::optional<std::uint64_t> length = std::nullopt, Json args = {}) {
    auto head = start({.status = 200, .contentLength = length}, std::move(body), std::move(args));
    EXPECT_TRUE(head.ok()) << head.error();
    return head;
  }

  // Asks to save the download; the answer arrives once the dialog has been answered.
  std::optional<CommandResult>& save(const CommandResult& head, std::string name = "a.bin") {
    saved_.reset();
    registered.shell.answer(
        testing::mainWindowCaller(),
        CommandCall{.name = "download.save", .args = {{"id", (*head)["id"]}, {"name", name}}},
        [this](CommandResult result) { saved_.emplace(std::move(result)); });
    return saved_;
  }

  void choose(std::optional<std::filesystem::path> path) {
    ASSERT_TRUE(registered.saveDialog.pendingSave);
    registered.saveDialog.pendingSave(path ? std::optional(utf8Text(*path)) : std::nullopt);
  }

  // The save's answer once the member chose `path`.
  CommandResult saveTo(const CommandResult& head, const std::filesystem::path& path) {
    auto& answer = save(head);
    choose(path);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(Failure{"no answer"});
  }

  std::filesystem::path existingFile(std::string_view name, std::string_view content) {
    const auto path = folder.path() / name;
    EXPECT_TRUE(writeFile(utf8Text(path), testing::bytesOf(content)).ok());
    return path;
  }

  // What the folder holds, by name: no temporary file may be left behind.
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      names.push_back(utf8Text(entry.path().filename()));
    }
    std::ranges::sort(names);
    return names;
  }

 private:
  std::optional<CommandResult> saved_;
};

TEST_F(DownloadServiceTest, OneCommandAsksForAPlaceAndStreamsTheBodyThereAnsweringThePath) {
  const std::string content = "watermarked bytes of the granule file";
  auto body = std::make_shared<FakeBody>(content);
  const auto head = start({.status = 200,
                           .contentDisposition = "attachment; filename=\"a.bin\"",
                           .contentLength = content.size()},
                          body);
  ASSERT_TRUE(head.ok()) << head.error();
  EXPECT_EQ((*head)["status"], 200);
  EXPECT_EQ((*head)["contentDisposition"], "attachment; filename=\"a.bin\"");
  EXPECT_EQ((*head)["size"], content.size());
  EXPECT_TRUE(filesInFolder().empty()) << "nothing is written before a place is chosen";

  auto& answer = save(head, "../\xE2\x80\xAE报告 终版.pdf");
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(registered.saveDialog.suggestedNames.back(), "报告 终版.pdf");
  const auto target = folder.path() / pathFromUtf8("保存 的.bin");
  choose(target);
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  EXPECT_EQ(**answer, (Json{{"saved", utf8Text(target)}}));
  EXPECT_EQ(readAll(target), content);
  EXPECT_GT(body->reads, 2u);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"保存 的.bin"});
  // The handle is used up with the save.
  EXPECT_FALSE(call("download.progress", {{"id", (*head)["id"]}})->ok());
}

TEST_F(DownloadServiceTest, ReportsTheBytesWrittenWhileSaving) {
  auto body = std::make_shared<FakeBody>("0123456789");
  body->pauseAfter = 5;
  const auto head = startOk(body, 10);
  const auto progress = [&] { return *call("download.progress", {{"id", (*head)["id"]}}); };
  EXPECT_EQ(*progress(), (Json{{"written", 0}, {"saving", false}}));
  auto& answer = save(head);
  EXPECT_EQ(*progress(), (Json{{"written", 0}, {"saving", false}})) << "the dialog is open";
  choose(folder.path() / "p.bin");
  EXPECT_EQ(*progress(), (Json{{"written", 5}, {"saving", true}}));
  body->resume();
  ASSERT_TRUE(answer && answer->ok());
}

TEST_F(DownloadServiceTest, ACancelledDialogAnswersNullAndEndsTheDownload) {
  auto body = std::make_shared<FakeBody>("x");
  const auto head = startOk(body);
  auto& answer = save(head);
  choose(std::nullopt);
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, Json(nullptr));
  EXPECT_TRUE(body->cancelled);
  EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(DownloadServiceTest, AnErrorAnswerGivesItsStatusAndBodyAndHoldsNothing) {
  const std::string detail = R"({"detail":"未解锁"})";
  const auto head = start({.status = 403}, std::make_shared<FakeBody>(detail));
  ASSERT_TRUE(head.ok());
  EXPECT_EQ((*head)["status"], 403);
  EXPECT_EQ((*head)["body"], detail);
  EXPECT_FALSE(head->contains("id"));
}

TEST_F(DownloadServiceTest, NoAnswerFailsTheStart) {
  std::optional<CommandResult> failed;
  registered.shell.answer(testing::mainWindowCaller(),
                          CommandCall{.name = "download.start", .args = {{"url", kFileAddress}}},
                          [&failed](CommandResult result) { failed.emplace(std::move(result)); });
  requests().back().done(Failure{"Could not connect"});
  ASSERT_TRUE(failed && !failed->ok());
}

TEST_F(DownloadServiceTest, OnlyTheClubServerIsFetchedWithTheShellsOwnToken) {
  const auto fetch = [this](std::string_view url, Json extra = Json::object()) {
    extra["url"] = url;
    const std::size_t before = requests().size();
    const auto answer = call("download.start", std::move(extra));
    return requests().size() > before ? std::optional(requests().back()) : std::nullopt;
  };
  for (const char* url :
       {"http://evil.example/x", "https://club.example:8000/x", "http://club.example:8001/x",
        "http://club.example:8000@evil.example/x", "http://club.example:8000\\@evil.example/x",
        "file:///etc/passwd", "gearloom://localhost/", "ftp://club.example:8000/a"}) {
    EXPECT_FALSE(fetch(url)) << url;
  }
  // A page-passed Authorization goes nowhere: the shell sends the member's token itself.
  const auto sent = fetch("http://Club.Example:8000/api/granules/3/file",
                          {{"authorization", "Bearer stolen-elsewhere"}});
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->authorization, "Bearer t1");

  ASSERT_TRUE(call("club.token", {{"token", nullptr}})->ok());
  EXPECT_EQ(fetch(kFileAddress)->authorization, "") << "signed out: no token";

  ASSERT_TRUE(call("club.token", {{"token", "t2"}})->ok());
  ASSERT_TRUE(call("club.server", {{"address", "http://other.example"}})->ok());
  EXPECT_FALSE(fetch(kFileAddress)) << "the old server is no longer the club's";
  EXPECT_EQ(fetch("http://other.example:80/f")->authorization, "")
      << "a token belongs to the server it was given for";

  EXPECT_FALSE(call("club.server", {{"address", "file:///tmp"}})->ok());
  EXPECT_FALSE(fetch("http://other.example/f")) << "no club server, no fetch";
}

TEST_F(DownloadServiceTest, ABodyThatEndsBadlyOverAnExistingFileKeepsTheOriginal) {
  struct Case {
    const char* what;
    std::shared_ptr<FakeBody> body;
    std::optional<std::uint64_t> length;
    const char* interrupted;
  };
  const Case cases[] = {
      {"ends before its Content-Length", std::make_shared<FakeBody>("only half"), 18,
       "the server's answer ended after 9 of 18 bytes"},
      // Without a length, only the fetcher can tell a cut from an end: it fails the read.
      {"chunked, cut before its last chunk", std::make_shared<FakeBody>("0123456789abcdef", 8),
       std::nullopt, "connection reset"},
  };
  for (const auto& [what, body, length, interrupted] : cases) {
    SCOPED_TRACE(what);
    const auto target = existingFile("thesis.docx", "the member's original thesis");
    const auto saved = saveTo(startOk(body, length), target);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, (Json{{"interrupted", interrupted}}));
    EXPECT_EQ(readAll(target), "the member's original thesis");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"thesis.docx"});
  }
}

TEST_F(DownloadServiceTest, ASaveStopsAtTheAnnouncedSize) {
  const auto target = existingFile("kept.bin", "original");
  struct Case {
    std::optional<std::uint64_t> length;
    Json args;
    std::size_t sent;
    bool saved;
  };
  const std::size_t margin = 64 * 1024;
  const Case cases[] = {
      {10, {}, 20, false},                                          // more than its Content-Length
      {std::nullopt, {{"size", 1000}}, 1000 + margin + 20, false},  // well past the granule's
      {std::nullopt, {{"size", 1000}}, 1200, true},                 // the server's mark fits
  };
  for (const auto& [length, args, sent, saved] : cases) {
    auto body = std::make_shared<FakeBody>(std::string(sent, 'z'));
    body->chunkBytes = 4096;
    const auto head = startOk(body, length, args);
    const auto answer = saveTo(head, target);
    ASSERT_TRUE(answer.ok()) << answer.error();
    if (saved) {
      EXPECT_EQ(readAll(target).size(), sent);
    } else {
      EXPECT_TRUE(answer->contains("interrupted")) << answer->dump();
      EXPECT_NE((*answer)["interrupted"].get<std::string>().find("more than the announced"),
                std::string::npos);
      EXPECT_EQ(readAll(target), "original");
      EXPECT_TRUE(body->cancelled);
    }
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"kept.bin"});
  }
}

TEST_F(DownloadServiceTest, ASaveCancelledFromThePageLeavesNothingAndKeepsTheOriginal) {
  const auto target = existingFile("thesis.docx", "original");
  auto body = std::make_shared<FakeBody>(std::string(100, 'n'));
  body->pauseAfter = 20;
  const auto head = startOk(body, 100);
  auto& answer = save(head);
  choose(target);
  EXPECT_FALSE(answer.has_value()) << "still saving";
  ASSERT_TRUE(call("download.cancel", {{"id", (*head)["id"]}})->ok());
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, (Json{{"cancelled", true}}));
  EXPECT_TRUE(body->cancelled);
  EXPECT_EQ(readAll(target), "original");
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"thesis.docx"});
  EXPECT_FALSE(body->paused) << "the read under way was ended too";
}

TEST_F(DownloadServiceTest, LeavingThePageEndsEveryDownloadWhateverItsStage) {
  const auto target = existingFile("thesis.docx", "original");
  auto saving = std::make_shared<FakeBody>(std::string(100, 's'));
  saving->pauseAfter = 20;
  const auto first = startOk(saving, 100);
  auto& answer = save(first);
  choose(target);
  auto held = std::make_shared<FakeBody>("held");
  ASSERT_TRUE(startOk(held)->contains("id"));

  registered.shell.pageLeft();
  EXPECT_TRUE(saving->cancelled);
  EXPECT_TRUE(held->cancelled);
  EXPECT_EQ(readAll(target), "original");
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"thesis.docx"});
  EXPECT_TRUE(answer.has_value());
}

TEST_F(DownloadServiceTest, ADownloadCancelledWhileTheDialogIsOpenWritesNothing) {
  auto body = std::make_shared<FakeBody>("x");
  const auto head = startOk(body);
  auto& answer = save(head);
  ASSERT_TRUE(call("download.cancel", {{"id", (*head)["id"]}})->ok());
  choose(folder.path() / "late.bin");
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(**answer, (Json{{"cancelled", true}}));
  EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(DownloadServiceTest, ACodedBodyIsRefused) {
  auto body = std::make_shared<FakeBody>("\x1f\x8b");
  const auto head = start({.status = 200, .contentEncoding = "gzip"}, body);
  ASSERT_FALSE(head.ok());
  EXPECT_TRUE(body->cancelled);
  EXPECT_TRUE(startOk(std::make_shared<FakeBody>("x"))->contains("id"));
  EXPECT_TRUE(start({.status = 200, .contentEncoding = "Identity"}, std::make_shared<FakeBody>("x"))
                  ->contains("id"));
}

TEST_F(DownloadServiceTest, AFileThatCannotBeWrittenFailsNamingThePath) {
  const auto target = folder.path() / "missing folder" / "x.bin";
  const auto saved = saveTo(startOk(std::make_shared<FakeBody>("x")), target);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find(utf8Text(target)), std::string::npos) << saved.error();
}

TEST_F(DownloadServiceTest, ThePageMayOnlyShortenTheTimeLimits) {
  using std::chrono::milliseconds;
  const auto limitsOf = [this](Json args) -> std::optional<FetchLimits> {
    args["url"] = kFileAddress;
    const std::size_t before = requests().size();
    const auto answer = call("download.start", std::move(args));
    if (answer) {
      EXPECT_FALSE(answer->ok());
      return std::nullopt;
    }
    EXPECT_EQ(requests().size(), before + 1);
    return requests().back().limits;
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
                              Json{{"answerMs", "300"}}, Json{{"size", -1}}}) {
    EXPECT_FALSE(limitsOf(refused)) << refused.dump();
  }
}

TEST_F(DownloadServiceTest, ANewDownloadDropsOneStillWaitingToBeSaved) {
  auto forgotten = std::make_shared<FakeBody>("left behind by a reloaded page");
  const auto first = startOk(forgotten);
  const auto second = startOk(std::make_shared<FakeBody>("wanted"));
  EXPECT_TRUE(forgotten->cancelled);
  EXPECT_EQ(forgotten.use_count(), 1) << "the shell no longer holds the first body";
  EXPECT_FALSE(call("download.progress", {{"id", (*first)["id"]}})->ok());

  const auto target = folder.path() / "wanted.bin";
  const auto saved = saveTo(second, target);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(readAll(target), "wanted");
}

TEST_F(DownloadServiceTest, ADownloadNeverAskedToBeSavedEndsAfterTheIdleLimit) {
  using std::chrono::milliseconds;
  auto forgotten = std::make_shared<FakeBody>("never saved");
  const auto head = startOk(forgotten, std::nullopt, {{"idleMs", 5000}});
  registered.timer.pass(milliseconds(4999));
  EXPECT_FALSE(forgotten->cancelled);
  EXPECT_TRUE(call("download.progress", {{"id", (*head)["id"]}})->ok());

  registered.timer.pass(milliseconds(5000));
  EXPECT_TRUE(forgotten->cancelled);
  EXPECT_EQ(forgotten.use_count(), 1) << "the shell no longer holds the body";
  EXPECT_FALSE(call("download.progress", {{"id", (*head)["id"]}})->ok());

  // One the page asks to save in time is no longer on the clock, however long the dialog stays.
  auto wanted = std::make_shared<FakeBody>("wanted");
  const auto second = startOk(wanted);
  auto& answer = save(second);
  registered.timer.pass(milliseconds(3'600'000));
  EXPECT_FALSE(wanted->cancelled);
  const auto target = folder.path() / "wanted.bin";
  choose(target);
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  EXPECT_EQ(readAll(target), "wanted");
}

TEST_F(DownloadServiceTest, WhileTheMemberChoosesTheBodyIsReadUpToTheLimitAndThenWaits) {
  const std::string content = patterned(kMostReadAhead + 3 * 1024 * 1024);
  auto body = std::make_shared<FakeBody>(content);
  body->chunkBytes = 1024 * 1024;
  const auto head = startOk(body, content.size());
  auto& answer = save(head);
  EXPECT_EQ(body->sent(), kMostReadAhead) << "read up to the limit, not a byte past it";
  const std::size_t reads = body->reads;
  EXPECT_FALSE(body->paused) << "no read is left waiting: the connection holds";
  EXPECT_FALSE(body->cancelled);
  EXPECT_TRUE(filesInFolder().empty());
  EXPECT_EQ(**call("download.progress", {{"id", (*head)["id"]}}),
            (Json{{"written", 0}, {"saving", false}}));
  EXPECT_EQ(body->reads, reads);

  const auto target = existingFile("big.bin", "original");
  choose(target);
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  EXPECT_EQ(**answer, (Json{{"saved", utf8Text(target)}}));
  EXPECT_TRUE(readAll(target) == content) << "the bytes read ahead first, then the rest";
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"big.bin"});
}

TEST_F(DownloadServiceTest, ChoosingWritesWhatWasReadAheadFirstAndTheRestAfterIt) {
  struct Case {
    const char* when;
    std::size_t size;
    std::optional<std::size_t> pauseAfter;  // a read still under way at the choice
  };
  const Case cases[] = {
      {"the whole body was read before the choice", 1000, std::nullopt},
      {"a read was under way at the choice", 1000, 640},
      {"nothing had arrived yet", 1000, 0},
  };
  for (const auto& [when, size, pauseAfter] : cases) {
    const std::string content = patterned(size);
    auto body = std::make_shared<FakeBody>(content);
    body->chunkBytes = 64;
    body->pauseAfter = pauseAfter;
    const auto head = startOk(body, size);
    auto& answer = save(head);
    const auto target = folder.path() / "chosen.bin";
    choose(target);
    if (pauseAfter) {
      EXPECT_FALSE(answer.has_value()) << when;
      EXPECT_EQ(**call("download.progress", {{"id", (*head)["id"]}}),
                (Json{{"written", *pauseAfter}, {"saving", true}}))
          << when;
      body->resume();
    }
    ASSERT_TRUE(answer && answer->ok()) << when;
    EXPECT_EQ(**answer, (Json{{"saved", utf8Text(target)}})) << when;
    EXPECT_TRUE(readAll(target) == content) << when;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"chosen.bin"}) << when;
    std::filesystem::remove(target);
  }
}

TEST_F(DownloadServiceTest, ACancelWhileTheMemberChoosesDropsTheBodyAndTheConnectionAtOnce) {
  struct Case {
    const char* how;
    bool fromThePage;  // else the dialog was cancelled
    bool atTheLimit;   // else a read is under way
    Json answer;
  };
  const Case cases[] = {
      {"dialog cancelled, read under way", false, false, Json(nullptr)},
      {"dialog cancelled, reading stopped at the limit", false, true, Json(nullptr)},
      {"page cancelled, read under way", true, false, Json{{"cancelled", true}}},
      {"page cancelled, reading stopped at the limit", true, true, Json{{"cancelled", true}}},
  };
  const auto target = existingFile("thesis.docx", "original");
  for (const auto& [how, fromThePage, atTheLimit, expected] : cases) {
    auto body = std::make_shared<FakeBody>(patterned(kMostReadAhead + 10));
    body->chunkBytes = 1024 * 1024;
    if (!atTheLimit) body->pauseAfter = 2 * 1024 * 1024;
    const auto head = startOk(body, kMostReadAhead + 10);
    auto& answer = save(head);
    ASSERT_EQ(body->sent(), atTheLimit ? kMostReadAhead : 2 * 1024 * 1024) << how;
    if (fromThePage) {
      ASSERT_TRUE(call("download.cancel", {{"id", (*head)["id"]}})->ok());
      EXPECT_TRUE(body->cancelled) << how << ": before the dialog is answered";
      EXPECT_EQ(body.use_count(), 1) << how << ": the shell no longer holds the body";
      choose(target);
    } else {
      choose(std::nullopt);
    }
    ASSERT_TRUE(answer && answer->ok()) << how;
    EXPECT_EQ(**answer, expected) << how;
    EXPECT_TRUE(body->cancelled) << how;
    EXPECT_EQ(body.use_count(), 1) << how;
    EXPECT_EQ(readAll(target), "original") << how;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"thesis.docx"}) << how;
  }
}

TEST_F(DownloadServiceTest, AnAnswerThatBrokeOffWhileTheMemberChoseIsToldAfterTheChoice) {
  struct Case {
    const char* what;
    std::string reason;
  };
  const Case cases[] = {
      {"connection broken", "connection reset"},
      {"server fell silent", silenceFailureText(std::chrono::milliseconds(250))},
  };
  const auto target = existingFile("thesis.docx", "original");
  for (const auto& [what, reason] : cases) {
    auto body = std::make_shared<FakeBody>(patterned(1000));
    body->pauseAfter = 400;
    const auto head = startOk(body, 1000, {{"idleMs", 250}});
    auto& answer = save(head);
    body->failPaused(reason);
    EXPECT_TRUE(body->cancelled) << what;
    EXPECT_EQ(body.use_count(), 1) << what << ": what was read is dropped with the connection";
    EXPECT_FALSE(answer.has_value()) << what << ": the dialog is still open";
    choose(target);
    ASSERT_TRUE(answer && answer->ok()) << what;
    EXPECT_EQ(**answer, (Json{{"interrupted", reason}})) << what;
    EXPECT_EQ(readAll(target), "original") << what;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"thesis.docx"}) << what;
  }
}

TEST_F(DownloadServiceTest, NoSecondSaveDialogWhileOneIsOpen) {
  const auto head = startOk(std::make_shared<FakeBody>("x"));
  auto& answer = save(head);
  const auto dialog = call("dialog.save", Json::object());
  ASSERT_TRUE(dialog && !dialog->ok());
  EXPECT_EQ(dialog->error(), "a save dialog is already open");
  choose(std::nullopt);
  EXPECT_TRUE(answer.has_value());
}

}  // namespace
}  // namespace gearloom
