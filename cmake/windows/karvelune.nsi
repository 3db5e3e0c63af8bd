; The Karvelune installer (makensis, from cmake/WindowsPackage.cmake):
; the window and karvelune-names, for the person installing or for every
; user of the computer (which asks for administrator rights), a Start-menu
; entry, an entry in the installed programs, and karvelune-names on the PATH
; when asked. Uninstalling removes all of it.
;
; Silently: setup.exe /S [/AllUsers] [/AddToPath] [/D=folder], and
; uninstall.exe /S (from the installed folder).
;
; Defined by the build: VERSION, PUBLISHER, STAGE (the zip's staged files),
; ICON, OUTFILE, TARGET (x86-unicode; the tests of a machine that runs no
; 32-bit code make an amd64-unicode one), and WINDOW when there is a window.
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include WinMessages.nsh
!include nsDialogs.nsh

!define PRODUCT "Karvelune"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define USER_ENVIRONMENT "Environment"
!define /math PATH_ROOM ${NSIS_MAX_STRLEN} - 260
!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; Elevated only when every user's installation is chosen (see .onInit).
RequestExecutionLevel user
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${PUBLISHER}"

Var AllUsers      ; 1: for every user, in Program Files; 0: for this user
Var AddToPath     ; 1: karvelune-names on the PATH
Var GivenDir      ; the folder given with /D, which no choice moves
Var ForMe         ; the choices page's controls
Var ForEveryone
Var PathBox

Page custom ChoicesPage ChoicesLeave
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    StrCpy $GivenDir $INSTDIR
    ${GetParameters} $0
    StrCpy $AllUsers 0
    StrCpy $AddToPath 0
    ClearErrors
    ${GetOptions} $0 "/AllUsers" $1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $0 "/AddToPath" $1
    ${IfNot} ${Errors}
        StrCpy $AddToPath 1
    ${EndIf}
    Call SetInstallMode
FunctionEnd

; The folder and the shell's folders of the chosen installation. For every
; user the installer needs administrator rights: without them it starts
; itself again asking for them (once), with the choices made.
Function SetInstallMode
    ${If} $AllUsers == 1
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            ${GetParameters} $0
            ClearErrors
            ${GetOptions} $0 "/Elevated" $2
            ${IfNot} ${Errors}
                MessageBox MB_ICONSTOP "Installing ${PRODUCT} for every user needs administrator rights." /SD IDOK
                Quit
            ${EndIf}
            StrCpy $2 "/AllUsers /Elevated"
            ${If} $AddToPath == 1
                StrCpy $2 "$2 /AddToPath"
            ${EndIf}
            ${If} ${Silent}
                StrCpy $2 "/S $2"
            ${EndIf}
            ${If} $GivenDir != ""
                StrCpy $2 "$2 /D=$GivenDir"
            ${EndIf}
            ExecShell "runas" "$EXEPATH" "$2"
            Quit
        ${EndIf}
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
    ${Else}
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
    ${If} $GivenDir != ""
        StrCpy $INSTDIR $GivenDir
    ${EndIf}
FunctionEnd

Function ChoicesPage
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 12u "Install ${PRODUCT} ${VERSION}:"
    Pop $0
    ${NSD_CreateRadioButton} 0 16u 100% 12u "&Just for me"
    Pop $ForMe
    ${NSD_CreateRadioButton} 0 30u 100% 12u "For &everyone who uses this computer (asks for administrator rights)"
    Pop $ForEveryone
    ${If} $AllUsers == 1
        ${NSD_Check} $ForEveryone
    ${Else}
        ${NSD_Check} $ForMe
    ${EndIf}
    ${NSD_CreateCheckBox} 0 52u 100% 24u "Add karvelune-names to the &PATH, for the command prompt and PowerShell"
    Pop $PathBox
    ${If} $AddToPath == 1
        ${NSD_Check} $PathBox
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ChoicesLeave
    StrCpy $AddToPath 0
    ${NSD_GetState} $PathBox $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $AddToPath 1
    ${EndIf}
    StrCpy $AllUsers 0
    ${NSD_GetState} $ForEveryone $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $AllUsers 1
    ${EndIf}
    Call SetInstallMode
FunctionEnd

; The PATH of this user or of every user, in $0; SHCTX is HKCU or HKLM as
; SetShellVarContext chose.
!macro PathEdit un
Function ${un}EnvironmentKey
    ${If} $AllUsers == 1
        StrCpy $R8 "${SYSTEM_ENVIRONMENT}"
    ${Else}
        StrCpy $R8 "${USER_ENVIRONMENT}"
    ${EndIf}
FunctionEnd

; A PATH longer than this would come back cut from NSIS's strings: such a PATH
; is left as it is ($1, its length, says so).
Function ${un}ReadPath
    Call ${un}EnvironmentKey
    ReadRegStr $0 SHCTX $R8 "Path"
    StrLen $1 $0
FunctionEnd

Function ${un}WritePath
    Call ${un}EnvironmentKey
    WriteRegExpandStr SHCTX $R8 "Path" $0
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
FunctionEnd

; $0 without the entry $INSTDIR, as ";entry;entry;" around it.
Function ${un}RemoveFromPath
    ${${un}WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $0
    ${${un}WordReplace} "$0" ";;" ";" "+" $0
    StrCpy $1 $0 1
    ${If} $1 == ";"
        StrCpy $0 $0 "" 1
    ${EndIf}
    StrCpy $1 $0 "" -1
    ${If} $1 == ";"
        StrCpy $0 $0 -1
    ${EndIf}
FunctionEnd
!macroend
!insertmacro PathEdit ""
!insertmacro PathEdit "un."

Section "Karvelune"
    ; The folder above the installation, when the installer makes it (a
    ; user's Programs folder), goes with the uninstall if it is empty then.
    ${GetParent} "$INSTDIR" $R1
    StrCpy $R2 ""
    ${IfNot} ${FileExists} "$R1\*.*"
        StrCpy $R2 $R1
    ${EndIf}
    SetOutPath "$INSTDIR"
!ifdef WINDOW
    File "${STAGE}\karvelune.exe"
!endif
    File "${STAGE}\karvelune-names.exe"
    File "${STAGE}\README.md"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\CHANGELOG.md"
    WriteUninstaller "$INSTDIR\uninstall.exe"

!ifdef WINDOW
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\karvelune.exe"
!else
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\README.md"
!endif

    ; The installed programs' entry, in the hive of the installation.
    Call WriteUninstallValues

    ${If} $AddToPath == 1
        Call ReadPath
        ${If} $1 > ${PATH_ROOM}
            MessageBox MB_ICONEXCLAMATION "The PATH is too long to change safely: add $INSTDIR to it yourself." /SD IDOK
            StrCpy $AddToPath 0
        ${Else}
            Call RemoveFromPath
            ${If} $0 == ""
                StrCpy $0 "$INSTDIR"
            ${Else}
                StrCpy $0 "$0;$INSTDIR"
            ${EndIf}
            Call WritePath
        ${EndIf}
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "KarveluneOnPath" $AddToPath
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "KarveluneMadeFolder" $R2
SectionEnd

Function WriteUninstallValues
    ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\karvelune-names.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $2
FunctionEnd

; The uninstaller finds its installation by its folder: every user's when
; the machine's entry names it.
Function un.onInit
    StrCpy $AllUsers 0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $AllUsers 1
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            MessageBox MB_ICONSTOP "Removing ${PRODUCT} for every user needs administrator rights." /SD IDOK
            Abort
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ReadRegDWORD $AddToPath SHCTX "${UNINSTALL_KEY}" "KarveluneOnPath"
    ReadRegStr $R2 SHCTX "${UNINSTALL_KEY}" "KarveluneMadeFolder"
    ${If} $AddToPath == 1
        Call un.ReadPath
        ${If} $1 > ${PATH_ROOM}
            MessageBox MB_ICONEXCLAMATION "The PATH is too long to change safely: remove $INSTDIR from it yourself." /SD IDOK
        ${Else}
            Call un.RemoveFromPath
            Call un.WritePath
        ${EndIf}
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
!ifdef WINDOW
    Delete "$INSTDIR\karvelune.exe"
!endif
    Delete "$INSTDIR\karvelune-names.exe"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\CHANGELOG.md"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ${If} $R2 != ""
        RMDir "$R2"
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
