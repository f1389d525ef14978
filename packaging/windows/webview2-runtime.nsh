; Looks for the WebView2 runtime by the rules of the executable's locator
; (shell/host/win32/runtime_locator.cpp), in its order; a folder holds a runtime when it has
; EBWebView\x64\EmbeddedBrowserWebView.dll:
;   1. WEBVIEW2_BROWSER_EXECUTABLE_FOLDER, when set, decides alone;
;   2. a fixed-version runtime in WebView2Runtime\ beside gearloom.exe;
;   3. the Evergreen runtime per machine (32-bit registry view), then per user: the folder named by
;      EdgeUpdate's ClientState value EBWebView, else the folder of the version in Clients' pv.
!define WEBVIEW2_CLIENT "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_LIBRARY "EBWebView\x64\EmbeddedBrowserWebView.dll"

; Sets $R0 to 1 when the folder holds a runtime.
!macro RuntimeIn FOLDER
  StrCpy $R1 "${FOLDER}"
  ${If} $R1 != ""
  ${AndIf} ${FileExists} "$R1\${WEBVIEW2_LIBRARY}"
    StrCpy $R0 1
  ${EndIf}
!macroend

; Leaves 1 on the stack when the runtime is found, else 0.
Function FindWebView2Runtime
  Push $R0
  Push $R1
  Push $R2
  StrCpy $R0 0
  ReadEnvStr $R2 WEBVIEW2_BROWSER_EXECUTABLE_FOLDER
  ${If} $R2 != ""
    !insertmacro RuntimeIn "$R2"
  ${Else}
    !insertmacro RuntimeIn "$INSTDIR\WebView2Runtime"
    SetRegView 32
    ReadRegStr $R2 HKLM "Software\Microsoft\EdgeUpdate\ClientState\${WEBVIEW2_CLIENT}" "EBWebView"
    !insertmacro RuntimeIn "$R2"
    ReadRegStr $R2 HKLM "Software\Microsoft\EdgeUpdate\Clients\${WEBVIEW2_CLIENT}" "pv"
    ${If} $R2 != "0.0.0.0"
    ${AndIf} $R2 != ""
      !insertmacro RuntimeIn "$PROGRAMFILES32\Microsoft\EdgeWebView\Application\$R2"
    ${EndIf}
    SetRegView 64
    ReadRegStr $R2 HKCU "Software\Microsoft\EdgeUpdate\ClientState\${WEBVIEW2_CLIENT}" "EBWebView"
    !insertmacro RuntimeIn "$R2"
    ReadRegStr $R2 HKCU "Software\Microsoft\EdgeUpdate\Clients\${WEBVIEW2_CLIENT}" "pv"
    ${If} $R2 != "0.0.0.0"
    ${AndIf} $R2 != ""
      !insertmacro RuntimeIn "$LOCALAPPDATA\Microsoft\EdgeWebView\Application\$R2"
    ${EndIf}
  ${EndIf}
  StrCpy $R1 $R0
  Pop $R2
  Exch $R1
  Exch
  Pop $R0
FunctionEnd

; Without a runtime the program cannot open its window: say so and offer Microsoft's download page
; in the default browser. Nothing is downloaded here; a silent install only installs.
Function OfferWebView2Runtime
  Call FindWebView2Runtime
  Pop $0
  ${If} $0 = 0
    ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION "$(RuntimeMissing)" /SD IDNO IDYES`
      ExecShell "open" "${RUNTIME_DOWNLOAD_PAGE}"
    ${EndIf}
  ${EndIf}
FunctionEnd
