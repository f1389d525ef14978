#pragma once

#include <gio/gio.h>

#include "host/gtk/gobject_ptr.h"
#include "services/uploads/multipart_body.h"

namespace gearloom {

// A stream of a multipart body's bytes: its framing from memory, its files read from disk a piece
// at a time as the HTTP library asks for them. A file that no longer has the size it was chosen
// with fails the stream, so the body never goes out with a length other than announced.
GPtr<GInputStream> formStream(MultipartBody body);

}  // namespace gearloom
