; Finds a running gearloom.exe of this installation, whose file cannot be replaced or removed while it
; runs, and asks the member to close it. Defined once for the installer and once for the uninstaller.

; PROCESSENTRY32W: eleven 32-bit fields (th32DefaultHeapID spans two, after a padding field) before
; szExeFile at byte 44; 568 bytes with the 64-bit alignment.
!define PROCESS_ENTRY_SIZE 568
!define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
!define TH32CS_SNAPPROCESS 2

!macro DEFINE_GEARLOOM_RUNNING PREFIX
; Leaves 1 on the stack when a process runs $INSTDIR\gearloom.exe, else 0.
Function ${PREFIX}GearloomRunning
  Push $R0
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $R0 0
  System::Call 'kernel32::CreateToolhelp32Snapshot(i ${TH32CS_SNAPPROCESS}, i 0)p.r0'
  ${If} $0 P<> -1
    System::Alloc ${PROCESS_ENTRY_SIZE}
    Pop $1
    System::Call '*$1(i ${PROCESS_ENTRY_SIZE})'
    System::Call 'kernel32::Process32FirstW(p r0, p r1)i.r2'
    ${DoWhile} $2 <> 0
      System::Call '*$1(i, i, i .r3, i, i, i, i, i, i, i, i, &w260 .r4)'
      ${If} $4 == "gearloom.exe"
        System::Call 'kernel32::OpenProcess(i ${PROCESS_QUERY_LIMITED_INFORMATION}, i 0, i r3)p.r5'
        ${If} $5 P<> 0
          StrCpy $6 ${NSIS_MAX_STRLEN}
          System::Call 'kernel32::QueryFullProcessImageNameW(p r5, i 0, w .r4, *i r6)'
          System::Call 'kernel32::CloseHandle(p r5)'
          ${If} $4 == "$INSTDIR\gearloom.exe"
            StrCpy $R0 1
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1)i.r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  StrCpy $0 $R0
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
  Exch
  Pop $R0
FunctionEnd
!macroend

!insertmacro DEFINE_GEARLOOM_RUNNING ""
!insertmacro DEFINE_GEARLOOM_RUNNING "un."

; Waits until no gearloom.exe of this installation runs; the member closes it and retries, or
; cancels. A silent run cannot ask: it ends with exit code 2 and changes nothing.
!macro CloseRunningGearloom PREFIX
  ${Do}
    Call ${PREFIX}GearloomRunning
    Pop $0
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GearloomRunning)" /SD IDCANCEL IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
!macroend
