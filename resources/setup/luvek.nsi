; Luvek's setup program: a per-user install that needs no administrator rights.
; scripts/package builds it:
;   makensis -DVERSION=<major.minor.patch> -DPROGRAM=<luvek.exe> -DICON=<luvek.ico>
;            -DWEBSITE=<address> -DHELP=<address> -DOUTFILE=<setup.exe> luvek.nsi
; with the version CMake takes from project() in CMakeLists.txt and its website and help page.
;
; Silent use:  Luvek-Setup-<version>.exe /S [/D=<folder>]
;              uninstall.exe /S [/REMOVEDATA] [/REMOVETHEMES]
;                /REMOVEDATA: also this user's settings
;                /REMOVETHEMES: also the text themes, shared by every user of the PC
; A silent setup starts Luvek again when it had to end a running one.
;
; Exit codes besides NSIS's own (0 installed, 1 cancelled, 2 failed):
;   3  Luvek is installed for every user of the PC (its MSI): nothing was changed
;   4  a newer Luvek is installed and the setup was silent, or the user chose to keep it:
;      nothing was changed

Unicode true
; The default x86 stub makes a 32-bit setup; Luvek is a 64-bit program anyway.
Target amd64-unicode
ManifestDPIAware true

!ifndef VERSION | PROGRAM | ICON | OUTFILE | WEBSITE | HELP
  !error "VERSION, PROGRAM, ICON, WEBSITE, HELP and OUTFILE must be defined"
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Luvek"
!define SETTINGS_KEY "Software\Marlowind\Luvek"
; Where the per-machine MSI says it installed Luvek for every user.
!define MACHINE_INSTALL_KEY "Software\Marlowind\Luvek\Installed"
!define EXIT_INSTALLED_FOR_EVERY_USER 3
!define EXIT_NEWER_INSTALLED 4
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define CLASSES_KEY "Software\Classes"
!define PROG_ID "Luvek.Theme"
; The class of Luvek's settings window; a close request to it ends Luvek as "Exit"
; does, saving the settings.
!define SETTINGS_WINDOW_CLASS "TLuvekSettingsUI"
!define SHCNE_ASSOCCHANGED 0x08000000
!define SYNCHRONIZE 0x00100000
!define INVALID_FILE_ATTRIBUTES -1
!define FILE_ATTRIBUTE_DIRECTORY 0x10
!define FILE_ATTRIBUTE_REPARSE_POINT 0x400

Name "Luvek"
OutFile "${OUTFILE}"
!ifdef SIGN_COMMAND
  ; The uninstaller goes into the setup signed; scripts/package signs the setup after.
  !uninstfinalize '"${SIGN_COMMAND}" "%1"' = 0
!endif
InstallDir "$LOCALAPPDATA\Programs\Luvek"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "Luvek ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Luvek"
VIAddVersionKey "CompanyName" "Marlowind"
VIAddVersionKey "FileDescription" "Luvek Setup"
VIAddVersionKey "FileVersion" "${VERSION}.0"
VIAddVersionKey "ProductVersion" "${VERSION}.0"
VIAddVersionKey "LegalCopyright" "Freeware, made by Marlowind"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\luvek.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartLuvek)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "$(KeptUnlessTicked)"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!include "languages.nsh"

; 1 when setup ended a running Luvek.
Var LuvekWasRunning

; Asks a running Luvek to end as "Exit" ends it, and waits until its process has gone,
; so that its program file can be replaced or removed.
!macro END_RUNNING_LUVEK prefix
Function ${prefix}EndRunningLuvek
  FindWindow $0 "${SETTINGS_WINDOW_CLASS}"
  ${If} $0 = 0
    Return
  ${EndIf}
  DetailPrint "$(EndingLuvek)"
  StrCpy $LuvekWasRunning 1
  System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1) i"
  System::Call "kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2"
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=10000
  ${If} $2 P<> 0
    System::Call "kernel32::WaitForSingleObject(p r2, i 20000) i"
    System::Call "kernel32::CloseHandle(p r2)"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro END_RUNNING_LUVEK ""
!insertmacro END_RUNNING_LUVEK "un."

Section "Luvek" SecProgram
  SectionIn RO
  Call EndRunningLuvek
  SetOutPath "$INSTDIR"
  File "/oname=luvek.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\Luvek.lnk" "$INSTDIR\luvek.exe" "" "$INSTDIR\luvek.exe" 0

  ; Double-clicking a .lvkt file installs it.
  WriteRegStr HKCU "${CLASSES_KEY}\.lvkt" "" "${PROG_ID}"
  WriteRegStr HKCU "${CLASSES_KEY}\${PROG_ID}" "" "$(ThemeFileType)"
  WriteRegStr HKCU "${CLASSES_KEY}\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\luvek.exe",0'
  WriteRegStr HKCU "${CLASSES_KEY}\${PROG_ID}\shell\open\command" "" '"$INSTDIR\luvek.exe" -itheme "%1"'
  System::Call "shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)"

  ; The shared themes folder, made by Luvek itself so that every user may change the
  ; themes in it; a theme opened before Luvek's first start then installs.
  ExecWait '"$INSTDIR\luvek.exe" -createthemesfolder'

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Luvek"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Marlowind"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\luvek.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${HELP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Luvek installed for every user by the MSI already runs for this user: a second copy
; would give two entries in Add/Remove Programs and the Start menu, and a per-user
; association over the machine's. An older setup asks before it replaces a newer Luvek.
; Either way, a silent setup changes nothing and says why in its exit code.
Function .onInit
  SetRegView 64
  ReadRegStr $0 HKLM "${MACHINE_INSTALL_KEY}" "Program"
  SetRegView lastused
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0"
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONINFORMATION "$(InstalledForEveryUser)"
    ${EndIf}
    SetErrorLevel ${EXIT_INSTALLED_FOR_EVERY_USER}
    Quit
  ${EndIf}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "${VERSION}" "$0" $1
    ${If} $1 = 2
      ${If} ${Silent}
        SetErrorLevel ${EXIT_NEWER_INSTALLED}
        Quit
      ${EndIf}
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(NewerInstalled)" IDYES newer_replaced
      SetErrorLevel ${EXIT_NEWER_INSTALLED}
      Quit
      newer_replaced:
    ${EndIf}
  ${EndIf}
FunctionEnd

; A silent setup has no finish page to offer "Start Luvek", and whoever ran it (an
; updater, a script) expects the Luvek it ended to be back. Setup asks for no more
; rights than the user's, so Luvek runs as the user, from the program file just put
; in place.
Function .onInstSuccess
  ${If} ${Silent}
  ${AndIf} $LuvekWasRunning == 1
    Exec '"$INSTDIR\luvek.exe"'
  ${EndIf}
FunctionEnd

Section "-un.Program"
  Call un.EndRunningLuvek
  Delete "$INSTDIR\luvek.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext current
  Delete "$SMPROGRAMS\Luvek.lnk"

  ; The extension goes only while it still opens with Luvek.
  ReadRegStr $0 HKCU "${CLASSES_KEY}\.lvkt" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKCU "${CLASSES_KEY}\.lvkt" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES_KEY}\.lvkt"
  DeleteRegKey HKCU "${CLASSES_KEY}\${PROG_ID}"
  System::Call "shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)"

  ; The Run entry goes only when it starts this copy: another one (the MSI's for every
  ; user) wrote it otherwise, and still starts from there.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Luvek"
  ${If} $0 == '"$INSTDIR\luvek.exe"'
    DeleteRegValue HKCU "${RUN_KEY}" "Luvek"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.$(RemoveSettings)" SecRemoveSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Marlowind"
SectionEnd

Section /o "un.$(RemoveThemes)" SecRemoveThemes
  SetShellVarContext all
  Push "$APPDATA\Luvek"
  Call un.RemoveFolderLeavingLinks
  SetShellVarContext current
SectionEnd

; Removes a folder and everything in it, but a junction or symbolic link met on the way
; (the folder itself too) is removed by itself and never entered. RMDir /r enters
; one, and every user may write to the shared folder: a link put there could lead it
; into this user's own files. Takes the folder from the stack.
Function un.RemoveFolderLeavingLinks
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  System::Call "kernel32::GetFileAttributesW(w R0) i .R3"
  ${If} $R3 <> ${INVALID_FILE_ATTRIBUTES}
    IntOp $R1 $R3 & ${FILE_ATTRIBUTE_REPARSE_POINT}
    ${If} $R1 = 0
      FindFirst $R1 $R2 "$R0\*"
      ${DoWhile} $R2 != ""
        ${If} $R2 != "."
        ${AndIf} $R2 != ".."
          StrCpy $R4 "$R0\$R2"
          System::Call "kernel32::GetFileAttributesW(w R4) i .R3"
          IntOp $R3 $R3 & ${FILE_ATTRIBUTE_DIRECTORY}
          ${If} $R3 <> 0
            Push $R4
            Call un.RemoveFolderLeavingLinks
          ${Else}
            ; A link to a file is deleted as a file is: the link goes, its target stays.
            Delete $R4
          ${EndIf}
        ${EndIf}
        FindNext $R1 $R2
      ${Loop}
      FindClose $R1
      RMDir "$R0"
    ${Else}
      ; Removes the link itself, whatever it points to.
      System::Call "kernel32::RemoveDirectoryW(w R0) i"
    ${EndIf}
  ${EndIf}
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecRemoveSettings} ${SF_SELECTED}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/REMOVETHEMES" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecRemoveThemes} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
