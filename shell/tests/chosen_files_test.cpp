#include "services/uploads/chosen_files.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace gearloom {
namespace {

const FileFacts kModel{.name = "model.bin", .size = 5'000'000, .modifiedMs = 1'700'000'000'123};

class ChosenFilesTest : public ::testing::Test {
 protected:
  testing::FakeDisk disk;
  ChosenFiles chosen{disk.inspector()};

  void SetUp() override {
    disk.files["/home/m/model.bin"] = kModel;
    // The same name, size and time in another folder: a file the member did not choose.
    disk.files["/home/m/.ssh/model.bin"] = kModel;
  }
};

TEST_F(ChosenFilesTest, AHandleLeadsOnlyToTheFileTheMemberChose) {
  EXPECT_EQ(chosen.handleFor(kModel), std::nullopt);
  chosen.record({"/home/m/model.bin"});
  const auto handle = chosen.handleFor(kModel);
  ASSERT_TRUE(handle.has_value());
  const auto file = chosen.fileOf(*handle);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->path, "/home/m/model.bin");
  EXPECT_EQ(file->facts, kModel);
  EXPECT_EQ(chosen.fileOf(*handle + 1), std::nullopt);
}

TEST_F(ChosenFilesTest, TheTimeOfChangeMayBeGivenToTheSecond) {
  chosen.record({"/home/m/model.bin"});
  FileFacts toTheSecond = kModel;
  toTheSecond.modifiedMs = 1'700'000'000'000;
  const auto handle = chosen.handleFor(toTheSecond);
  ASSERT_TRUE(handle.has_value());
  EXPECT_EQ(chosen.fileOf(*handle)->facts, kModel);
  toTheSecond.modifiedMs += 1000;
  EXPECT_EQ(chosen.handleFor(toTheSecond), std::nullopt);
}

TEST_F(ChosenFilesTest, NoHandleForFactsThatDoNotMatchTheChosenFileOnDisk) {
  chosen.record({"/home/m/model.bin", "/home/m/missing.bin"});
  for (auto change :
       {+[](FileFacts& f) { f.name = "other.bin"; }, +[](FileFacts& f) { f.size += 1; },
        +[](FileFacts& f) { f.modifiedMs += 1; }}) {
    FileFacts asked = kModel;
    change(asked);
    EXPECT_EQ(chosen.handleFor(asked), std::nullopt) << asked.name << " " << asked.size;
  }
  FileFacts missing = kModel;
  missing.name = "missing.bin";
  EXPECT_EQ(chosen.handleFor(missing), std::nullopt);
}

TEST_F(ChosenFilesTest, AFileChangedAfterItsHandleWasGivenIsNoLongerSent) {
  chosen.record({"/home/m/model.bin"});
  const auto handle = chosen.handleFor(kModel);
  ASSERT_TRUE(handle.has_value());
  disk.files["/home/m/model.bin"].size = 1;
  EXPECT_EQ(chosen.fileOf(*handle), std::nullopt);
  disk.files.erase("/home/m/model.bin");
  EXPECT_EQ(chosen.fileOf(*handle), std::nullopt);
}

TEST_F(ChosenFilesTest, OnlyTheLatestChoicesAreKept) {
  chosen.record({"/home/m/model.bin"});
  std::vector<std::filesystem::path> later;
  for (std::size_t i = 0; i < ChosenFiles::kMostRemembered; ++i) {
    later.push_back("/home/m/later-" + std::to_string(i));
  }
  chosen.record(later);
  EXPECT_EQ(chosen.handleFor(kModel), std::nullopt);
  chosen.record({"/home/m/model.bin"});
  EXPECT_TRUE(chosen.handleFor(kModel).has_value());
}

}  // namespace
}  // namespace gearloom
