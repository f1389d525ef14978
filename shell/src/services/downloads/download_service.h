#pragma once

#include <memory>

namespace gearloom {

class DesktopShell;
class HttpFetcher;
class SavePermits;

// Downloads streamed from the club server to a file the member chose, never held whole:
// `download.start` sends the GET (within the page's time limits, which may only be shorter than
// the shell's) and answers its head, `download.save` streams the body into a path the save dialog
// returned, `download.progress` reports the bytes written so far and `download.discard` drops a
// download that will not be saved.
void registerDownloads(DesktopShell& shell, HttpFetcher& fetcher,
                       std::shared_ptr<SavePermits> permits);

}  // namespace gearloom
