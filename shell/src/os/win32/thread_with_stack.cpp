#include "os/thread_with_stack.h"

#include <windows.h>

#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

struct Job {
  const char* name;
  const std::function<void()>* run;
};

// Names the thread for debuggers where the system can (Windows 10 1607 and later).
void nameCurrentThread(const char* name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const auto setDescription = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (setDescription) setDescription(GetCurrentThread(), widen(name).c_str());
}

DWORD WINAPI runJob(void* argument) {
  const Job& job = *static_cast<const Job*>(argument);
  nameCurrentThread(job.name);
  (*job.run)();
  return 0;
}

}  // namespace

Status runOnThreadWithStack(std::size_t stackSize, const char* name,
                            const std::function<void()>& job) {
  Job described{name, &job};
  // The size is the thread's reserve, as for the main thread's default of 1 MiB.
  const HANDLE thread = CreateThread(nullptr, stackSize, runJob, &described,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return Failure{systemErrorText(GetLastError())};
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return Done{};
}

}  // namespace gearloom
