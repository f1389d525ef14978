/*
 * Keeps the shared Runtime state and drives the scenario from one thread timer. addStep appends a
 * step to a deque, while later pushes a one-shot task to the front, so runtime completions
 * overtake queued steps. Each tick takes the front step and puts it back when it answers false.
 * Also reads settings, converts between UTF-8 and UTF-16, and appends report lines.
 */
#include "standin_runtime/runtime.h"

#include <cstdio>

namespace gearloom::standin {
namespace {

std::deque<std::function<bool()>>& steps() {
  static std::deque<std::function<bool()>> queue;
  return queue;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
  if (steps().empty()) return;
  // Taken off the queue while it runs: a modal loop inside it runs the next steps.
  auto step = std::move(steps().front());
  steps().pop_front();
  // A step that answers false goes back to the front, so every later step waits for it; it is
  // retried on the next tick.
  if (!step()) steps().push_front(std::move(step));
}

void startTimer() {
  // The timer is created once, on the first queued step, as a 10 ms thread timer with no window,
  // so any loop that dispatches this thread's messages runs tick.
  static const UINT_PTR timer = SetTimer(nullptr, 0, 10, &tick);
  static_cast<void>(timer);
}

}  // namespace

Runtime& runtime() {
  static Runtime state;
  return state;
}

void addStep(std::function<bool()> step) {
  startTimer();
  steps().push_back(std::move(step));
}

void later(std::function<void()> task) {
  startTimer();
  steps().push_front([task = std::move(task)] {
    task();
    return true;
  });
}

std::wstring setting(const wchar_t* name) {
  wchar_t value[4096];
  const DWORD length = GetEnvironmentVariableW(name, value, std::size(value));
  // An unset variable gives length 0, and a value too long for the buffer gives the size needed,
  // at least 4096, so both cases come back empty.
  return length > 0 && length < std::size(value) ? std::wstring(value, length) : std::wstring();
}

std::string utf8(std::wstring_view text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string converted(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      size, nullptr, nullptr);
  return converted;
}

std::wstring utf16(std::string_view text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      size);
  return converted;
}

void reportLine(std::string_view line) {
  // The file is reopened for each line, so each line is on disk before waitUntil can terminate the
  // process.
  FILE* report = _wfopen(setting(L"GEARLOOM_STANDIN_REPORT").c_str(), L"ab");
  if (!report) return;
  std::fwrite(line.data(), 1, line.size(), report);
  std::fputc('\n', report);
  std::fclose(report);
}

bool Checks::expect(bool held, std::string_view what) {
  if (!held) {
    ++failures_;
    reportLine("FAIL: " + name_ + ": " + std::string(what));
  }
  return held;
}

void Checks::passed(std::string_view what) const {
  if (ok()) reportLine("stand-in: " + name_ + ": " + std::string(what));
}

}  // namespace gearloom::standin
