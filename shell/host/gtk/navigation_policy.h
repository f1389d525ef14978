#pragma once

#include <webkit2/webkit2.h>

namespace gearloom {

// The web view only ever shows the packaged pages: a navigation to any other address (a file or
// link dropped on the window, a link that escaped the page's own handling) is refused, so the
// interface is never replaced. about: documents stay allowed: the page's own sandboxed frames
// are built from them and show nothing from outside.
void keepToPackagedPages(WebKitWebView* view);

}  // namespace gearloom
