; The per-user Windows installer of Gearloom, built by makensis from the CMake build (`make windows`).
; Defines given by the build: VERSION (x.y.z), EXE (the stripped gearloom.exe), ICON (icon.ico),
; APP_ID (the AppUserModelID the executable claims), OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Gearloom"
!define PUBLISHER "gearloom"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The member's own data: the web view's profile and the remembered sign-in.
!define DATA_FOLDER "$LOCALAPPDATA\com.gearloom.windows"
!define CREDENTIAL "com.gearloom.windows/remembered-token"
!define RUNTIME_DOWNLOAD_PAGE "https://developer.microsoft.com/microsoft-edge/webview2/"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Per user, no elevation; a reinstall finds the folder of the installation it replaces.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} 安装程序"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\gearloom.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

!include "running-instance.nsh"
!include "shortcut-app-id.nsh"
!include "webview2-runtime.nsh"

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  !insertmacro CloseRunningGearloom ""
  SetOutPath "$INSTDIR"
  File "/oname=gearloom.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The desktop section puts it back when it stays ticked.
  Delete "$DESKTOP\${PRODUCT}.lnk"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\gearloom.exe"
  Push "$SMPROGRAMS\${PRODUCT}.lnk"
  Call SetShortcutAppId

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gearloom.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Unticked on a first install; a reinstall keeps the member's earlier choice (see .onInit).
Section /o "$(DesktopShortcut)" SectionDesktop
  CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\gearloom.exe"
  Push "$DESKTOP\${PRODUCT}.lnk"
  Call SetShortcutAppId
SectionEnd

Section "-Runtime check"
  Call OfferWebView2Runtime
SectionEnd

Function .onInit
  SetShellVarContext current
  ${If} ${FileExists} "$DESKTOP\${PRODUCT}.lnk"
    !insertmacro SelectSection ${SectionDesktop}
  ${EndIf}
FunctionEnd

Section "un.${PRODUCT}" SectionUnProgram
  SectionIn RO
  !insertmacro CloseRunningGearloom "un."
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only the files this installer put there: the folder may have been chosen with /D.
  Delete "$INSTDIR\gearloom.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

; Kept unless the member ticks it; a silent uninstall keeps it.
Section /o "un.$(RemoveMemberData)" SectionUnData
  RMDir /r "${DATA_FOLDER}"
  System::Call 'advapi32::CredDeleteW(w "${CREDENTIAL}", i 1, i 0)i'
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

LangString DesktopShortcut ${LANG_SIMPCHINESE} "桌面快捷方式"
LangString RemoveMemberData ${LANG_SIMPCHINESE} "同时删除我的数据（服务器地址、设置和记住的登录）"
LangString GearloomRunning ${LANG_SIMPCHINESE} "Gearloom 正在运行。请先关闭 Gearloom 的所有窗口，然后点击“重试”。"
LangString RuntimeMissing ${LANG_SIMPCHINESE} "这台电脑缺少 Microsoft Edge WebView2 运行时，没有它 Gearloom 无法打开窗口。$\r$\n$\r$\n是否现在在浏览器中打开 Microsoft 的下载页面？请下载并安装“Evergreen Standalone Installer”（x64）。"
