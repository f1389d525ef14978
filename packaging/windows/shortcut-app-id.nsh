; Writes the application's AppUserModelID (APP_ID) into a shortcut, the one the executable claims
; for itself, so the taskbar and notifications tie its windows to this Start-menu entry. NSIS has no
; instruction for it: the shell link's IPropertyStore is called through the System plug-in.
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
!define FMTID_AppUserModel "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define PID_AppUserModel_ID 5
!define VT_LPWSTR 31
!define STGM_READWRITE 2

; Takes the shortcut's path from the stack.
Function SetShortcutAppId
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r1)i.r6'
  ${If} $6 = 0
    System::Call '$1->0(g "${IID_IPersistFile}", *p .r2)i.r6'
    ${If} $6 = 0
      System::Call '$2->5(w r0, i ${STGM_READWRITE})i.r6'
      System::Call '$1->0(g "${IID_IPropertyStore}", *p .r3)i.r6'
      ${If} $6 = 0
        ; PROPERTYKEY, then a PROPVARIANT holding a VT_LPWSTR.
        System::Call '*(g "${FMTID_AppUserModel}", i ${PID_AppUserModel_ID})p.r4'
        System::Call '*(&i2 ${VT_LPWSTR}, &i2 0, &i2 0, &i2 0, w "${APP_ID}", p 0, p 0)p.r5'
        System::Call '$3->6(p r4, p r5)i.r6'  ; IPropertyStore::SetValue
        System::Call '$3->7()i.r6'  ; IPropertyStore::Commit
        System::Call '$2->6(p 0, i 1)i.r6'  ; IPersistFile::Save to the file it loaded
        System::Free $4
        System::Free $5
        System::Call '$3->2()'
      ${EndIf}
      System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
