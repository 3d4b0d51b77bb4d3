; The Windows installer: makensis -DVERSAO=x.y.z -DORIGEM=<installation folder> -DICONE=<.ico>
; -DSAIDA=<setup.exe> retaguarda.nsi (scripts/windows-build.sh). 64-bit, in Portuguese, for every
; user of the workstation; /S installs (and uninstalls) without a question, for offices that
; deploy many workstations.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUTO "RETAGUARDA"
!define CHAVE_REMOCAO "Software\Microsoft\Windows\CurrentVersion\Uninstall\RETAGUARDA"

Name "${PRODUTO} ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${PRODUTO}"
InstallDirRegKey HKLM "${CHAVE_REMOCAO}" "InstallLocation"
BrandingText "${PRODUTO} ${VERSAO}"
VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUTO}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${PRODUTO}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "Equipe RETAGUARDA"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\retaguarda.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "O ${PRODUTO} precisa do Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "RETAGUARDA" Programa
  SectionIn RO
  SetShellVarContext all
  ; an earlier version's files go first, so no DLL of it stays behind
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  SetOutPath "$INSTDIR"
  File /r "${ORIGEM}\*.*"
  File "/oname=$INSTDIR\retaguarda.ico" "${ICONE}"
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  SetOutPath "$INSTDIR\bin"
  CreateShortCut "$SMPROGRAMS\${PRODUTO}.lnk" "$INSTDIR\bin\retaguarda.exe" "" "$INSTDIR\retaguarda.ico" 0

  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayName" "${PRODUTO}"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "Publisher" "Equipe RETAGUARDA"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayIcon" "$INSTDIR\retaguarda.ico"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoRepair" 1
SectionEnd

; What each user keeps (retaguarda.ini with the connection, the screens' layout, the error log)
; is the user's and stays.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUTO}.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  Delete "$INSTDIR\retaguarda.ico"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CHAVE_REMOCAO}"
SectionEnd
