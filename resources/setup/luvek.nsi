; Luvek's setup program: a per-user install that needs no administrator rights.
; scripts/package builds it:
;   makensis -DVERSION=1.1.0 -DPROGRAM=<luvek.exe> -DICON=<luvek.ico> -DOUTFILE=<setup.exe> luvek.nsi
;
; Silent use:  Luvek-Setup-1.1.0.exe /S [/D=<folder>]
;              uninstall.exe /S [/REMOVEDATA]   (/REMOVEDATA: also the themes and settings)

Unicode true
; The default x86 stub makes a 32-bit setup; Luvek is a 64-bit program anyway.
Target amd64-unicode
ManifestDPIAware true

!ifndef VERSION | PROGRAM | ICON | OUTFILE
  !error "VERSION, PROGRAM, ICON and OUTFILE must be defined"
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Luvek"
!define SETTINGS_KEY "Software\Marlowind\Luvek"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define CLASSES_KEY "Software\Classes"
!define PROG_ID "Luvek.Theme"
; The class of Luvek's settings window; a close request to it ends Luvek as "Exit"
; does, saving the settings.
!define SETTINGS_WINDOW_CLASS "TLuvekSettingsUI"
!define SHCNE_ASSOCCHANGED 0x08000000
!define SYNCHRONIZE 0x00100000

Name "Luvek"
OutFile "${OUTFILE}"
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
!define MUI_WELCOMEPAGE_TEXT "This will install Luvek ${VERSION}, the reminder that floats a short text above your windows.$\r$\n$\r$\nIf Luvek is running, setup ends it first; your settings are kept.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\luvek.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Luvek"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Your text themes and settings are kept unless you tick the box below."
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Asks a running Luvek to end as "Exit" ends it, and waits until its process has gone,
; so that its program file can be replaced or removed.
!macro END_RUNNING_LUVEK prefix
Function ${prefix}EndRunningLuvek
  FindWindow $0 "${SETTINGS_WINDOW_CLASS}"
  ${If} $0 = 0
    Return
  ${EndIf}
  DetailPrint "Ending the running Luvek..."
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
  WriteRegStr HKCU "${CLASSES_KEY}\${PROG_ID}" "" "Luvek Text Theme"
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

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

  DeleteRegValue HKCU "${RUN_KEY}" "Luvek"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Remove my text themes and settings" SecRemoveData
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Marlowind"
  SetShellVarContext all
  RMDir /r "$APPDATA\Luvek"
  SetShellVarContext current
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecRemoveData} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
