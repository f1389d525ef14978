#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/win32/webview2.h"
#include "standin_runtime/com_support.h"

namespace gearloom::standin {

using namespace webview2;

// What the host did with the objects the stand-in gave it; the scenarios check it.
struct EnvironmentCall {
  BOOL loaderFlag;
  int runtimeKind;
  std::wstring userDataFolder;
  std::wstring targetVersion;
  std::vector<std::wstring> schemes;  // "name secure authority origin,origin"
};

class Settings final : public ComObject<ICoreWebView2Settings> {
 public:
  std::optional<BOOL> devTools;
  std::optional<BOOL> contextMenus;

  HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL v) override {
    devTools = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL v) override {
    contextMenus = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* v) override { return yes(v); }
  HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL) override { return S_OK; }

 private:
  static HRESULT yes(BOOL* value) {
    if (!value) return E_POINTER;
    *value = TRUE;
    return S_OK;
  }
};

using HeaderList = std::vector<std::pair<std::wstring, std::wstring>>;

class HeaderIterator final : public ComObject<ICoreWebView2HttpHeadersCollectionIterator> {
 public:
  explicit HeaderIterator(HeaderList headers) : headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE GetCurrentHeader(LPWSTR* name, LPWSTR* value) override {
    if (next_ >= headers_.size()) return E_FAIL;
    handOut(headers_[next_].first, name);
    return handOut(headers_[next_].second, value);
  }
  HRESULT STDMETHODCALLTYPE get_HasCurrentHeader(BOOL* has) override {
    *has = next_ < headers_.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has) override {
    if (next_ < headers_.size()) ++next_;
    *has = next_ < headers_.size();
    return S_OK;
  }

 private:
  HeaderList headers_;
  std::size_t next_ = 0;
};

class RequestHeaders final : public ComObject<ICoreWebView2HttpRequestHeaders> {
 public:
  explicit RequestHeaders(HeaderList headers) : headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override {
    for (const auto& [each, text] : headers_) {
      if (_wcsicmp(each.c_str(), name) == 0) return handOut(text, value);
    }
    return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  }
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* contains) override {
    *contains = FALSE;
    for (const auto& header : headers_) {
      if (_wcsicmp(header.first.c_str(), name) == 0) *contains = TRUE;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHeader(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHeader(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE
  GetIterator(ICoreWebView2HttpHeadersCollectionIterator** iterator) override {
    return giveOut(make<HeaderIterator>(headers_), iterator);
  }

 private:
  HeaderList headers_;
};

class Request final : public ComObject<ICoreWebView2WebResourceRequest> {
 public:
  Request(std::wstring uri, std::wstring method, HeaderList headers, ComPtr<IStream> content)
      : uri_(std::move(uri)),
        method_(std::move(method)),
        headers_(std::move(headers)),
        content_(std::move(content)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return handOut(uri_, uri); }
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override { return handOut(method_, method); }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = content_.get();
    if (*content) (*content)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override {
    return giveOut(make<RequestHeaders>(headers_), headers);
  }

 private:
  std::wstring uri_;
  std::wstring method_;
  HeaderList headers_;
  ComPtr<IStream> content_;
};

class Response final : public ComObject<ICoreWebView2WebResourceResponse> {
 public:
  Response(ComPtr<IStream> content, int status, std::wstring reason, std::wstring headers)
      : content(std::move(content)),
        status(status),
        reason(std::move(reason)),
        headers(std::move(headers)) {}
  ComPtr<IStream> content;
  int status;
  std::wstring reason;
  std::wstring headers;
};

class Deferral final : public ComObject<ICoreWebView2Deferral> {
 public:
  bool completed = false;
  HRESULT STDMETHODCALLTYPE Complete() override {
    completed = true;
    return S_OK;
  }
};

class ResourceRequestArgs final : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  explicit ResourceRequestArgs(ComPtr<Request> request) : request_(std::move(request)) {}
  ComPtr<Response> response;
  ComPtr<Deferral> deferral;

  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    *request = request_.get();
    request_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** out) override {
    *out = response.get();
    if (*out) (*out)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* given) override {
    // Only the stand-in's own environment makes responses.
    response = ComPtr<Response>::retain(static_cast<Response*>(given));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    deferral = make<Deferral>();
    *out = deferral.get();
    deferral->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(int* context) override {
    *context = 1;  // a document
    return S_OK;
  }

 private:
  ComPtr<Request> request_;
};

class MessageArgs final : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  // `text` empty: the page posted something other than a string, here given as JSON.
  MessageArgs(std::wstring source, std::optional<std::wstring> text, std::wstring json)
      : source_(std::move(source)), text_(std::move(text)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override { return handOut(source_, source); }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
    return handOut(json_, json);
  }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    if (!text_) {
      *text = nullptr;
      return E_INVALIDARG;
    }
    return handOut(*text_, text);
  }

 private:
  std::wstring source_;
  std::optional<std::wstring> text_;
  std::wstring json_;
};

class NewWindowArgs final : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  explicit NewWindowArgs(std::wstring uri) : uri_(std::move(uri)) {}
  bool handled = false;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return handOut(uri_, uri); }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** view) override {
    *view = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }

 private:
  std::wstring uri_;
};

class NavigationStartingArgs final : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationStartingArgs(std::wstring uri) : uri_(std::move(uri)) {}
  bool cancelled = false;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return handOut(uri_, uri); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return no(value); }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return no(value); }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override {
    *value = cancelled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    cancelled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
    *id = 1;
    return S_OK;
  }

 private:
  std::wstring uri_;
};

class ProcessFailedArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit ProcessFailedArgs(int kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(int* kind) override {
    *kind = kind_;
    return S_OK;
  }

 private:
  int kind_;
};

// One event of the web view: the host's handler and what became of its token.
template <typename Handler>
struct EventSlot {
  ComPtr<Handler> handler;
  std::optional<INT64> token;
  bool removed = false;

  HRESULT add(Handler* given, EventToken* out, INT64 nextToken) {
    if (!given || !out) return E_POINTER;
    if (handler) return E_UNEXPECTED;  // the host adds one handler per event
    handler = ComPtr<Handler>::retain(given);
    token = nextToken;
    out->value = nextToken;
    return S_OK;
  }
  HRESULT remove(EventToken given) {
    if (!token || given.value != *token) return E_INVALIDARG;
    removed = true;
    handler = {};
    return S_OK;
  }
};

class View final : public ComObject<ICoreWebView2> {
 public:
  ComPtr<Settings> settings = make<Settings>();
  std::vector<std::wstring> scripts;
  std::vector<std::pair<std::wstring, int>> filters;
  std::vector<std::wstring> navigations;
  std::vector<std::wstring> replies;
  std::vector<std::wstring> executedScripts;
  std::wstring source;
  EventSlot<ICoreWebView2WebResourceRequestedEventHandler> resources;
  EventSlot<ICoreWebView2WebMessageReceivedEventHandler> messages;
  EventSlot<ICoreWebView2NewWindowRequestedEventHandler> newWindows;
  EventSlot<ICoreWebView2ProcessFailedEventHandler> failures;
  EventSlot<ICoreWebView2NavigationStartingEventHandler> navigationStarts;
  bool closed = false;

  // The five events the host listens to; empty when each was removed again.
  std::vector<std::string> eventsStillAdded() const;
  std::vector<INT64> tokens() const;

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    *out = settings.get();
    settings->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override { return handOut(source, uri); }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* handler, EventToken* token) override {
    return navigationStarts.add(handler, token, nextToken_++);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventToken token) override {
    return navigationStarts.remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_ContentLoading(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_SourceChanged(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_HistoryChanged(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                              EventToken* token) override {
    return failures.add(handler, token, nextToken_++);
  }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventToken token) override {
    return failures.remove(token);
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, void*) override {
    executedScripts.emplace_back(script ? script : L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CapturePreview(int, IStream*, void*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override {
    replies.emplace_back(text ? text : L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ICoreWebView2WebMessageReceivedEventHandler* handler, EventToken* token) override {
    return messages.add(handler, token, nextToken_++);
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventToken token) override {
    return messages.remove(token);
  }
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, void*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* id) override {
    *id = GetCurrentProcessId();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* value) override { return no(value); }
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* value) override { return no(value); }
  HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
      ICoreWebView2NewWindowRequestedEventHandler* handler, EventToken* token) override {
    return newWindows.add(handler, token, nextToken_++);
  }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventToken token) override {
    return newWindows.remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventToken) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override {
    return handOut(L"Gearloom", title);
  }
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(void*,
                                                                 EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventToken) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* value) override {
    return no(value);
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ICoreWebView2WebResourceRequestedEventHandler* handler, EventToken* token) override {
    return resources.add(handler, token, nextToken_++);
  }
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventToken token) override {
    return resources.remove(token);
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, int context) override {
    filters.emplace_back(uri ? uri : L"", context);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR, int) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(void*, EventToken* token) override {
    return otherEvent(token);
  }
  HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventToken) override { return S_OK; }

 private:
  // Events the host has no business with: adding one is recorded as a fault.
  HRESULT otherEvent(EventToken* token);
  INT64 nextToken_ = 101;
};

class Controller final : public ComObject<ICoreWebView2Controller> {
 public:
  explicit Controller(HWND parent) : parent(parent) {}
  HWND parent;
  ComPtr<View> view = make<View>();
  std::vector<BOOL> visibility;
  std::optional<RECT> bounds;
  int positionNotices = 0;
  int focusMoves = 0;
  bool closed = false;

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override {
    *visible = visibility.empty() ? FALSE : visibility.back();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    visibility.push_back(visible);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* out) override {
    *out = bounds.value_or(RECT{});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT given) override {
    bounds = given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* factor) override {
    *factor = 1.0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(void*, EventToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT given, double) override {
    bounds = given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(int) override {
    ++focusMoves;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(void*, EventToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_GotFocus(void*, EventToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_GotFocus(EventToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_LostFocus(void*, EventToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_LostFocus(EventToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(void*, EventToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* out) override {
    *out = parent;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND given) override {
    parent = given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    ++positionNotices;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override {
    *out = view.get();
    view->AddRef();
    return S_OK;
  }
};

class Environment final : public ComObject<ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override {
    return giveOut(make<Response>(ComPtr<IStream>::retain(content), status, reason ? reason : L"",
                                  headers ? headers : L""),
                   response);
  }
};

}  // namespace gearloom::standin
