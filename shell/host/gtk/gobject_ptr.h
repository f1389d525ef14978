#pragma once

#include <webkit2/webkit2.h>

#include <memory>

namespace gearloom {

// How each GLib type the host holds takes and gives up a reference: GObjects by default, the
// boxed and plain types by their own calls.
template <typename T>
struct GOwnership {
  static T* ref(T* object) { return static_cast<T*>(g_object_ref(object)); }
  static void unref(T* object) { g_object_unref(object); }
};
template <>
struct GOwnership<char> {
  static void unref(char* text) { g_free(text); }
};
template <>
struct GOwnership<GBytes> {
  static void unref(GBytes* bytes) { g_bytes_unref(bytes); }
};
template <>
struct GOwnership<GByteArray> {
  static void unref(GByteArray* array) { g_byte_array_unref(array); }
};
template <>
struct GOwnership<WebKitApplicationInfo> {
  static void unref(WebKitApplicationInfo* info) { webkit_application_info_unref(info); }
};
template <>
struct GOwnership<WebKitScriptMessageReply> {
  static WebKitScriptMessageReply* ref(WebKitScriptMessageReply* reply) {
    return webkit_script_message_reply_ref(reply);
  }
  static void unref(WebKitScriptMessageReply* reply) { webkit_script_message_reply_unref(reply); }
};
template <>
struct GOwnership<WebKitUserScript> {
  static void unref(WebKitUserScript* script) { webkit_user_script_unref(script); }
};

struct GUnref {
  template <typename T>
  void operator()(T* object) const {
    if (object) GOwnership<T>::unref(object);
  }
};

// Owns one reference to a GLib object, boxed value or string. GError out-parameters stay with
// GLib's g_autoptr, which hands out the address the call fills in.
template <typename T>
using GPtr = std::unique_ptr<T, GUnref>;

// Takes an additional reference, for objects handed to us without ownership.
template <typename T>
GPtr<T> retain(T* object) {
  return GPtr<T>(GOwnership<T>::ref(object));
}

}  // namespace gearloom
