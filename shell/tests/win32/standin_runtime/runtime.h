#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standin_runtime/browser.h"

namespace gearloom::standin {

// The stand-in's whole state: what the host was handed and did, and the scenario's steps. The
// host calls the stand-in on its UI thread only, as it would the real runtime.
struct Runtime {
  std::wstring scenario;
  std::vector<EnvironmentCall> environmentCalls;
  std::vector<ComPtr<Environment>> environments;
  std::vector<ComPtr<Controller>> controllers;
  int otherEventsAdded = 0;
  // Run when the host closes a controller.
  std::function<void(Controller&)> onClose;
};

Runtime& runtime();

// The scenario's steps, run in order from a timer on the host's UI thread (so also inside the
// host's modal loops: dialogs, message boxes). A step is called again until it answers true.
void addStep(std::function<bool()> step);
// Runs `task` once, from the timer: the runtime's completions arrive asynchronously.
void later(std::function<void()> task);

// The value of an environment variable the checking script sets.
std::wstring setting(const wchar_t* name);

std::string utf8(std::wstring_view text);
std::wstring utf16(std::string_view text);

// The report the checking script reads: "stand-in: …" for what held, "FAIL: …" for what did
// not, "done" once the scenario has run to its end.
void reportLine(std::string_view line);

// Checks of one part of a scenario; its "stand-in:" line is written only when all held.
class Checks {
 public:
  explicit Checks(std::string name) : name_(std::move(name)) {}
  bool expect(bool held, std::string_view what);
  void passed(std::string_view what) const;
  bool ok() const { return failures_ == 0; }

 private:
  std::string name_;
  int failures_ = 0;
};

// Starts the scenario the checking script named, on the first environment created.
void startScenario();

}  // namespace gearloom::standin
