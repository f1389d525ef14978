#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin_runtime/browser.h"
#include "standin_runtime/runtime.h"

namespace gearloom::standin {

inline constexpr wchar_t kEntryDocument[] = L"gearloom://localhost/index.html";

// The controller the host was given last, and its view.
Controller* latestController();
View& latestView();

// A step that waits for `condition`; after `seconds` without it the scenario fails at once.
std::function<bool()> waitUntil(std::function<bool()> condition, std::string what,
                                int seconds = 20);
// A step that lets `milliseconds` pass.
std::function<bool()> pause(int milliseconds);

// Everything a stream holds from its current position on.
std::string readAll(IStream* stream);
bool streamUntouched(IStream* stream);
ComPtr<IStream> streamOver(const std::string& bytes);

// Hands a request of the page to the host's resource handler.
ComPtr<ResourceRequestArgs> request(const std::wstring& uri, const std::wstring& method = L"GET",
                                    HeaderList headers = {}, ComPtr<IStream> body = {});
// Whether the host has answered the request (at once or through its deferral).
bool answered(const ComPtr<ResourceRequestArgs>& args);
std::string bodyOf(const ComPtr<ResourceRequestArgs>& args);

// Hands a web message to the host: text, or (when `text` is empty) a non-string message.
void postMessage(const std::wstring& source, std::optional<std::string> text);
// The host's reply to the bridge call `id`, if any.
std::optional<std::string> replyTo(int id);
// The JSON text of a bridge call with its token.
std::string bridgeCall(const std::string& token, const std::string& command,
                       const std::string& argsJson, int id);
// The bridge token the host put in its page scripts.
std::string bridgeToken();

// A visible dialog window of the UI thread (a message box or the save dialog).
HWND findDialog(bool withEditField);
std::wstring messageBoxText(HWND box);

std::string percentEncoded(const std::string& text);
std::optional<std::string> fileBytes(const std::wstring& path);

}  // namespace gearloom::standin
