#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gearloom {

// What the page can tell of a file it holds: its base name, size and time of last change.
struct FileFacts {
  std::string name;
  std::uint64_t size = 0;
  // Milliseconds since 1970, cut to the millisecond as the page sees them.
  std::int64_t modifiedMs = 0;

  bool operator==(const FileFacts&) const = default;
};

// A chosen file the shell will send: where it is and what it was when the page asked for it.
struct ChosenFile {
  std::filesystem::path path;
  FileFacts facts;
};

// The files the member chose in the native file chooser, and the handles the page gets for them.
// A page names files only by what it already holds (name, size, time of change), never by path,
// and gets a handle only for a file the member chose, unchanged since: a page cannot make the
// shell read any other file.
class ChosenFiles {
 public:
  // The facts of the regular file at `path`, or nothing when there is none.
  using Inspect = std::function<std::optional<FileFacts>(const std::filesystem::path&)>;

  // Only the latest choices are kept: a member uploads what they have just chosen.
  static constexpr std::size_t kMostRemembered = 64;

  explicit ChosenFiles(Inspect inspect) : inspect_(std::move(inspect)) {}

  // The member chose these files.
  void record(const std::vector<std::filesystem::path>& paths);
  // A handle for the chosen file with these facts, looked at again on disk; none when no chosen
  // file matches.
  std::optional<std::uint64_t> handleFor(const FileFacts& facts);
  // The file behind a handle, when it is still as it was when the handle was given.
  std::optional<ChosenFile> fileOf(std::uint64_t handle) const;

 private:
  struct Handed {
    std::uint64_t handle;
    ChosenFile file;
  };

  Inspect inspect_;
  std::deque<std::filesystem::path> chosen_;
  std::deque<Handed> handed_;
  std::uint64_t nextHandle_ = 1;
};

}  // namespace gearloom
