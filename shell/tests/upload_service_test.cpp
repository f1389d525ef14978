/*
 * Tests the shell's upload commands through a RegisteredShell with a fake disk, a record of chosen
 * files and a fake uploader. upload.handles turns file descriptions into numeric handles, but only
 * for files the member chose. upload.send checks every argument, then hands one request to the
 * uploader, addressed to the club server and carrying the member's token. The page gets its answer
 * only when that request's done callback runs. upload.progress and upload.cancel act on the
 * upload's id while it is under way.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace gearloom {
namespace {

constexpr std::string_view kClub = "http://club.example:8000";
constexpr std::string_view kProjects = "http://club.example:8000/api/projects";
// The facts kept on the fake disk must match what the page describes, because a changed modifiedMs
// is refused at send time.
const FileFacts kModel{.name = "model.bin", .size = 3'000'000, .modifiedMs = 1'700'000'000'123};
const FileFacts kProof{.name = "proof.png", .size = 20'000, .modifiedMs = 1'700'000'000'999};

class UploadServiceTest : public ::testing::Test {
 public:
  testing::RegisteredShell registered;

  // Address and token are set first: sends are checked against kClub, and the request must carry
  // "Bearer t1".
  void SetUp() override {
    ASSERT_TRUE(call("club.server", {{"address", kClub}})->ok());
    ASSERT_TRUE(call("club.token", {{"token", "t1"}})->ok());
    registered.disk.files["/home/m/model.bin"] = kModel;
    registered.disk.files["/home/m/proof.png"] = kProof;
  }

  std::optional<CommandResult> call(std::string_view name, Json args) {
    return registered.call(CommandCall{.name = std::string(name), .args = std::move(args)});
  }

  std::vector<testing::FakeUploader::Request>& requests() { return registered.uploader.requests; }

  // Gives one entry per file, a handle number or null; when the call fails it returns null Json
  // after flagging the failure.
  Json handles(const std::vector<FileFacts>& files) {
    Json described = Json::array();
    for (const FileFacts& file : files) {
      described.push_back(
          {{"name", file.name}, {"size", file.size}, {"lastModified", file.modifiedMs}});
    }
    const auto answer = call("upload.handles", {{"files", described}});
    EXPECT_TRUE(answer && answer->ok());
    return answer && answer->ok() ? answer->value() : Json();
  }

  // The path must be recorded as chosen before asking, otherwise the handle comes back null.
  std::uint64_t chosenHandle(const std::string& path, const FileFacts& facts) {
    registered.chosenFiles.record({path});
    return handles({facts})[0].get<std::uint64_t>();
  }

  // These limits reappear unchanged in request.limits; id 1 is what progress and cancel refer to.
  static Json sendArgs(Json parts, std::uint64_t id = 1) {
    return {{"id", id},         {"url", kProjects}, {"parts", std::move(parts)},
            {"answerMs", 5000}, {"idleMs", 4000},   {"maxBytes", 1000}};
  }

  // Sends; the shell's answer lands in `answer` once it comes.
  void send(Json args, std::optional<CommandResult>& answer) {
    // The answer is captured by reference, so the optional must outlive the upload. Refusals fill
    // it at once; accepted sends fill it only when the request is done.
    registered.shell.answer(testing::mainWindowCaller(),
                            CommandCall{.name = "upload.send", .args = std::move(args)},
                            [&answer](CommandResult result) { answer.emplace(std::move(result)); });
  }
};

TEST_F(UploadServiceTest, HandlesAreGivenOnlyForFilesTheMemberChose) {
  // No file has been chosen yet, so both entries are null.
  EXPECT_EQ(handles({kModel, kProof}), Json::array({nullptr, nullptr}));
  registered.chosenFiles.record({"/home/m/proof.png"});
  const Json answer = handles({kModel, kProof});
  EXPECT_TRUE(answer[0].is_null());
  EXPECT_TRUE(answer[1].is_number_unsigned());
  // A description without size and lastModified, or a files value that is not an array, fails the
  // whole call rather than yielding null.
  EXPECT_FALSE(call("upload.handles", {{"files", Json::array({{{"name", "x"}}})}})->ok());
  EXPECT_FALSE(call("upload.handles", {{"files", "model.bin"}})->ok());
}

TEST_F(UploadServiceTest, SendsTheFormInThePagesOrderWithTheMembersTokenAndAnswersTheServer) {
  const auto model = chosenHandle("/home/m/model.bin", kModel);
  std::optional<CommandResult> answer;
  // The body becomes three pieces: text before the file, the file itself, and text after it.
  send(sendArgs(Json::array({{{"name", "title"}, {"value", "底盘"}},
                             {{"name", "file_structure"},
                              {"handle", model},
                              {"fileName", "model.bin"},
                              {"type", "application/x-thing"}},
                             {{"name", "intro"}, {"value", "装配体"}}})),
       answer);
  ASSERT_EQ(requests().size(), 1u) << (answer ? answer->error() : "");
  const auto& request = requests()[0];
  EXPECT_EQ(request.url, kProjects);
  EXPECT_EQ(request.authorization, "Bearer t1");
  EXPECT_EQ(request.limits.answer, std::chrono::milliseconds(5000));
  EXPECT_EQ(request.limits.idle, std::chrono::milliseconds(4000));
  EXPECT_EQ(request.limits.mostAnswerBytes, 1000u);
  ASSERT_EQ(request.body.pieces.size(), 3u);
  // The file piece carries the path that was found through the handle, never bytes given by the
  // page.
  const auto& file = std::get<FileContent>(request.body.pieces[1]);
  EXPECT_EQ(file.path, "/home/m/model.bin");
  EXPECT_EQ(file.size, kModel.size);
  EXPECT_EQ(file.contentType, "application/x-thing");
  const auto& before = std::get<std::string>(request.body.pieces[0]);
  const auto& after = std::get<std::string>(request.body.pieces[2]);
  // Text fields keep the page's order around the file.
  EXPECT_LT(before.find("name=\"title\""), before.find("name=\"file_structure\""));
  EXPECT_NE(after.find("name=\"intro\""), std::string::npos);

  // Nothing answers the page until the exchange finishes.
  EXPECT_FALSE(answer.has_value());
  request.exchange->sentBytes = 1234;
  // Progress reports the exchange's sentBytes against the whole body length.
  EXPECT_EQ(call("upload.progress", {{"id", 1}})->value(),
            (Json{{"sent", 1234}, {"total", request.body.length}}));
  request.done(
      UploadAnswer{.status = 201, .contentType = "application/json", .body = "{\"id\":7}"});
  ASSERT_TRUE(answer.has_value() && answer->ok());
  EXPECT_EQ(answer->value(),
            (Json{{"status", 201}, {"contentType", "application/json"}, {"body", "{\"id\":7}"}}));
  // Once done, the id is forgotten, so progress fails.
  EXPECT_FALSE(call("upload.progress", {{"id", 1}})->ok());
}

TEST_F(UploadServiceTest, RefusesWhatCouldSendAnythingButTheChosenFileToTheClubServer) {
  const auto model = chosenHandle("/home/m/model.bin", kModel);
  const Json filePart{{"name", "f"}, {"handle", model}, {"fileName", "m"}, {"type", ""}};
  struct Case {
    const char* what;
    Json args;
  };
  Json elsewhere = sendArgs(Json::array({filePart}));
  elsewhere["url"] = "http://elsewhere.example/api/projects";
  Json unknownHandle = sendArgs(Json::array({filePart}));
  // A handle number that was never issued.
  unknownHandle["parts"][0]["handle"] = model + 100;
  Json pathNamed = sendArgs(Json::array({{{"name", "f"}, {"path", "/etc/passwd"}}}));
  Json fileScheme = sendArgs(Json::array({filePart}));
  fileScheme["url"] = "file:///home/m/model.bin";
  Json hugeAnswer = sendArgs(Json::array({filePart}));
  // A 1 TiB answer limit is refused, so maxBytes must stay within some bound.
  hugeAnswer["maxBytes"] = 1ULL << 40;
  const Case cases[] = {{"another server", elsewhere},
                        {"a handle never given", unknownHandle},
                        {"a path instead of a handle", pathNamed},
                        {"not a web address", fileScheme},
                        {"an unbounded answer", hugeAnswer}};
  for (const Case& c : cases) {
    std::optional<CommandResult> answer;
    send(c.args, answer);
    ASSERT_TRUE(answer.has_value()) << c.what;
    EXPECT_FALSE(answer->ok()) << c.what;
  }
  // Every refusal answered at once, and none reached the uploader.
  EXPECT_TRUE(requests().empty());

  // A file changed after its handle was given is not sent either.
  registered.disk.files["/home/m/model.bin"].modifiedMs += 1000;
  std::optional<CommandResult> answer;
  send(sendArgs(Json::array({filePart})), answer);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->ok());
  EXPECT_TRUE(requests().empty());
}

TEST_F(UploadServiceTest, EachWayAnUploadEndsAnswersThePageOnceAndEndsTheExchange) {
  const auto model = chosenHandle("/home/m/model.bin", kModel);
  const Json parts =
      Json::array({{{"name", "f"}, {"handle", model}, {"fileName", "model.bin"}, {"type", ""}}});
  struct Case {
    const char* what;
    std::function<void(UploadServiceTest&, testing::FakeUploader::Request&)> end;
    bool answered;
    bool ok;
    bool cancelled;
  };
  // Cancel answers the page ok with cancelled set. A network failure answers with an error. When
  // the page leaves, no answer is sent, but the exchange is still cancelled.
  const Case cases[] = {
      {"cancelled by the page",
       [](UploadServiceTest& t, auto&) {
         EXPECT_TRUE(t.call("upload.cancel", {{"id", 1}})->ok());
       },
       true, true, true},
      {"broken by the network",
       [](UploadServiceTest&, auto& request) { request.done(Failure{"connection reset"}); }, true,
       false, false},
      {"the page went away", [](UploadServiceTest& t, auto&) { t.registered.shell.pageLeft(); },
       false, false, true},
  };
  for (const Case& c : cases) {
    // Each case reuses id 1, which works only because the previous case ended its upload.
    requests().clear();
    std::optional<CommandResult> answer;
    send(sendArgs(parts), answer);
    ASSERT_EQ(requests().size(), 1u) << c.what;
    // The same id cannot start a second upload while the first is under way.
    std::optional<CommandResult> twice;
    send(sendArgs(parts), twice);
    ASSERT_TRUE(twice.has_value());
    EXPECT_FALSE(twice->ok()) << c.what;
    ASSERT_EQ(requests().size(), 1u) << c.what;

    auto& request = requests()[0];
    c.end(*this, request);
    EXPECT_EQ(answer.has_value(), c.answered) << c.what;
    if (answer) {
      EXPECT_EQ(answer->ok(), c.ok) << c.what;
      if (c.cancelled) {
        EXPECT_EQ(answer->value(), (Json{{"cancelled", true}})) << c.what;
      }
    }
    EXPECT_EQ(request.exchange->cancelled, c.cancelled) << c.what;
    // Whatever the exchange reports afterwards reaches nobody.
    const auto answered = answer;
    // A late report from the exchange must neither answer a second time nor change the first
    // answer.
    request.done(UploadAnswer{.status = 201});
    EXPECT_EQ(answer.has_value(), answered.has_value()) << c.what;
    if (answer && answered && answer->ok()) {
      EXPECT_EQ(answer->value(), answered->value());
    }
    EXPECT_FALSE(call("upload.progress", {{"id", 1}})->ok()) << c.what;
  }
}

}  // namespace
}  // namespace gearloom
