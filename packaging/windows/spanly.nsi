; The Windows installer: puts the program in Program Files, a shortcut in the Start menu of all
; users, and an uninstaller that Add/Remove Programs lists. makensis is given on its command line
; what the build knows:
;   TARGET     the stubs' kind: x86-unicode or amd64-unicode, as the program's architecture
;   PROGRAMS   the Program Files folder of that architecture ($PROGRAMFILES or $PROGRAMFILES64)
;   STAGE      the folder that holds spanly.exe, README.txt and LICENSE.txt
;   OUTFILE    the installer to write
;   ICON       the program's icon, which the installer and the uninstaller show too
;   VERSION, VERSION4 (four numbers, as Windows' version resource wants), PUBLISHER
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define uninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Spanly"

Name "Spanly ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS}\Spanly"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey "ProductName" "Spanly"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Spanly ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT License"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${STAGE}\spanly.exe"
    File "${STAGE}\README.txt"
    File "${STAGE}\LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Spanly.lnk" "$INSTDIR\spanly.exe"

    WriteRegStr HKLM "${uninstallKey}" "DisplayName" "Spanly"
    WriteRegStr HKLM "${uninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${uninstallKey}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${uninstallKey}" "DisplayIcon" "$INSTDIR\spanly.exe,0"
    WriteRegStr HKLM "${uninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${uninstallKey}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${uninstallKey}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    ; The size in KiB that Add/Remove Programs shows: what this section installed.
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${uninstallKey}" "EstimatedSize" $0
    ; Nothing to change or repair: the program is a single file.
    WriteRegDWORD HKLM "${uninstallKey}" "NoModify" 1
    WriteRegDWORD HKLM "${uninstallKey}" "NoRepair" 1
SectionEnd

; Only the files that the installer put there are removed, so the folder stays when the user has
; kept something of their own in it.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Spanly.lnk"
    Delete "$INSTDIR\spanly.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${uninstallKey}"
SectionEnd
