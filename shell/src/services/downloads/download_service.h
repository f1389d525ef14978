#pragma once

#include <memory>

namespace gearloom {

class ClubFetcher;
class DesktopShell;
class EventLoopTimer;
class SaveDialog;

// Downloads from the club server, owned by the shell from the request to the saved file; the page
// only asks and is told. `download.start` sends the GET (within the page's time limits, which may
// only be shorter than the shell's) and answers its head, then reads the body ahead into memory
// (to a limit); `download.save` asks the member for a place in the save dialog and writes the body
// there, what was read ahead first, answering the saved path;
// `download.progress` reports the bytes written so far and `download.cancel` ends a download
// at any stage. Every download ends when the page goes away, and one the page never asks to save
// ends once it has waited as long as the idle limit allows.
void registerDownloads(DesktopShell& shell, std::shared_ptr<ClubFetcher> club,
                       std::shared_ptr<SaveDialog> saveDialog, EventLoopTimer& timer);

}  // namespace gearloom
