#pragma once

#include <memory>

namespace gearloom {

class ChosenFiles;
class ClubFetcher;
class DesktopShell;
class HttpUploader;

// Uploads to the club server with the files streamed from disk by the shell; the page holds only
// handles. `upload.handles` answers a handle (or null) for each file the page describes by name,
// size and time of change, given only for files the member chose in the native chooser;
// `upload.send` POSTs a form of texts and handled files in the page's order, with the member's
// token, and answers the server's status, type and (capped) body; `upload.progress` reports the
// bytes sent and `upload.cancel` ends an upload. Every upload ends when the page goes away.
void registerUploads(DesktopShell& shell, std::shared_ptr<ClubFetcher> club, ChosenFiles& chosen,
                     HttpUploader& uploader);

}  // namespace gearloom
