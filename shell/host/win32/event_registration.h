#pragma once

#include <utility>

#include "host/win32/com_ptr.h"
#include "host/win32/webview2.h"

namespace gearloom {

// A handler added to one event of a WebView2 object for as long as this object lives: it keeps a
// reference to the source and the token the source handed out, and removes the handler in its
// destructor, so every add_* is matched by its remove_* whatever order things are torn down in.
template <typename Source>
class EventRegistration {
 public:
  using Remove = HRESULT (STDMETHODCALLTYPE Source::*)(webview2::EventToken);
  template <typename Handler>
  using Add = HRESULT (STDMETHODCALLTYPE Source::*)(Handler*, webview2::EventToken*);

  template <typename Handler>
  EventRegistration(Source* source, Add<Handler> add, Remove remove, const ComPtr<Handler>& handler)
      : remove_(remove) {
    added_ = (source->*add)(handler.get(), &token_);
    if (SUCCEEDED(added_)) source_ = ComPtr<Source>::retain(source);
  }
  EventRegistration(const EventRegistration&) = delete;
  EventRegistration& operator=(const EventRegistration&) = delete;
  EventRegistration(EventRegistration&& other) noexcept
      : source_(std::exchange(other.source_, ComPtr<Source>())),
        token_(other.token_),
        remove_(other.remove_),
        added_(other.added_) {}
  EventRegistration& operator=(EventRegistration&&) = delete;
  ~EventRegistration() {
    if (source_) (source_.get()->*remove_)(token_);
  }

  // What adding the handler answered.
  HRESULT added() const { return added_; }

 private:
  ComPtr<Source> source_;  // empty when adding failed or the registration moved on
  webview2::EventToken token_{};
  Remove remove_;
  HRESULT added_;
};

}  // namespace gearloom
