#include "services/uploads/chosen_files.h"

#include <algorithm>

namespace gearloom {
namespace {

// Whether the page's facts are those of the file on disk. Web views may give the time of change
// to the millisecond or only to the second.
bool describes(const FileFacts& page, const FileFacts& disk) {
  const std::int64_t wholeSecond = disk.modifiedMs - disk.modifiedMs % 1000;
  return page.name == disk.name && page.size == disk.size &&
         (page.modifiedMs == disk.modifiedMs || page.modifiedMs == wholeSecond);
}

}  // namespace

void ChosenFiles::record(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    std::erase(chosen_, path);
    chosen_.push_back(path);
  }
  while (chosen_.size() > kMostRemembered) chosen_.pop_front();
}

std::optional<std::uint64_t> ChosenFiles::handleFor(const FileFacts& facts) {
  // The latest choice first: the same file chosen twice is one file.
  for (auto path = chosen_.rbegin(); path != chosen_.rend(); ++path) {
    const auto now = inspect_(*path);
    if (!now || !describes(facts, *now)) continue;
    const std::uint64_t handle = nextHandle_++;
    handed_.push_back({handle, {*path, *now}});
    while (handed_.size() > kMostRemembered) handed_.pop_front();
    return handle;
  }
  return std::nullopt;
}

std::optional<ChosenFile> ChosenFiles::fileOf(std::uint64_t handle) const {
  const auto found =
      std::ranges::find_if(handed_, [handle](const Handed& h) { return h.handle == handle; });
  if (found == handed_.end()) return std::nullopt;
  const auto now = inspect_(found->file.path);
  if (!now || *now != found->file.facts) return std::nullopt;
  return found->file;
}

}  // namespace gearloom
