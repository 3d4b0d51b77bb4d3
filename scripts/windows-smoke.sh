#!/usr/bin/env bash
# The installed Windows program walked through as an office's first day, under Wine: a fresh Wine
# prefix, the installer run silently, the installed retaguarda.exe started with nothing configured
# on a virtual display → the connection screen filled, "Testar", "Salvar" → the first administrator
# → the settlement of a route of the demonstration data → its report saved as PDF → Escape, "Sim",
# exit status 0. Then the installed retaguarda-acerto.exe and retaguarda-receber.exe give the same
# bytes as the Linux build on the same database. Keys are typed with xdotool into Wine's own
# desktop window, as a user at the keyboard would.
# Needs build-windows/ with its installer (scripts/windows-build.sh) and the Linux exports (built
# here when missing). Screens grabbed on the way are kept in build-windows/smoke/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-env.sh"
BUILD=${RETAGUARDA_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
LINUX_BUILD=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
VERSION=$(sed -n 's/^project(retaguarda VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
SETUP=$BUILD/retaguarda-$VERSION-setup.exe
OUT=$BUILD/smoke
rm -rf "$OUT"; mkdir -p "$OUT"
[ -f "$SETUP" ] || { echo "Falta o instalador $SETUP (scripts/windows-build.sh)" >&2; exit 1; }
RETAGUARDA_BUILD_TARGETS="retaguarda-acerto retaguarda-receber" RETAGUARDA_BUILD_LOG="$OUT/linux-build.log" \
  "$ROOT/scripts/setup.sh" >/dev/null

fail() { echo "FALHOU: $*" >&2; grab falha; exit 1; }
step() { echo "  $*"; }

source "$ROOT/scripts/testserver.sh"
WORK=$(mktemp -d /tmp/retaguarda-smoke.XXXXXX)
XVFB_PID=
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  stop_test_server
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
start_test_server
# The office's database: the reference structure and the demonstration data, but no user yet, so
# the first start offers the administrator.
SQL=(mariadb --no-defaults --socket="$DBDIR/mysqld.sock" -uroot retaguarda_test)
"${SQL[@]}" <"$ROOT/data/demo.sql"
for up in "$ROOT"/data/upgrade-*.sql; do "${SQL[@]}" <"$up"; done
"${SQL[@]}" -e "CREATE TABLE usuarios_demo AS SELECT * FROM usuarios WHERE id > 1; DELETE FROM usuarios"
DB_PASSWORD=$RETAGUARDA_DB_PASSWORD
# Nothing configured: the installed program must ask.
unset RETAGUARDA_DB_HOST RETAGUARDA_DB_PORT RETAGUARDA_DB_NAME RETAGUARDA_DB_USER RETAGUARDA_DB_PASSWORD
unset QT_QPA_PLATFORM

win_start_display 150
grab() { import -window root "$OUT/$1.png" 2>/dev/null || true; }

# A fresh prefix, whose user has accents and spaces in the name.
export RETAGUARDA_WINEPREFIX=$WORK/wine
win_wine_env
export USER="João da Silva" LOGNAME="João da Silva"
WINE=$WIN_WINE
win_make_prefix
step "instalador silencioso"
"$WINE" "$(win_path "$SETUP")" /S >/dev/null 2>&1
/usr/lib/wine/wineserver -w
INST="$WINEPREFIX/drive_c/Program Files/RETAGUARDA"
for f in bin/retaguarda.exe bin/retaguarda-admin.exe bin/retaguarda-acerto.exe bin/retaguarda-receber.exe \
         bin/qt.conf bin/plugins/platforms/qwindows.dll bin/plugins/sqldrivers/qsqlmysql.dll \
         bin/translations/qtbase_pt_BR.qm share/retaguarda/schema.sql desinstalar.exe; do
  [ -f "$INST/$f" ] || fail "o instalador não pôs $f"
done
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/RETAGUARDA.lnk" ] ||
  fail "sem a entrada RETAGUARDA no menu Iniciar"
"$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RETAGUARDA' /v DisplayVersion 2>/dev/null |
  tr -d '\r' | grep -q "$VERSION" || fail "o desinstalador não está nos programas instalados"
BIN='C:\Program Files\RETAGUARDA\bin'
versao=$("$WINE" "$BIN\\retaguarda.exe" --version 2>/dev/null | tr -d '\r')
[ "$versao" = "retaguarda $VERSION" ] || fail "--version disse '$versao'"

# --- the program, driven at the keyboard; each window waited for by its title ---
step "programa sem configuração"
"$WINE" "$BIN\\retaguarda.exe" >"$OUT/programa.log" 2>&1 &
PROGRAM_PID=$!
# The window whose title matches, once it shows, focused for the keys that follow.
window() {
  local w
  for _ in $(seq 1 240); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1 || true)
    if [ -n "$w" ]; then
      sleep 1
      xdotool windowfocus "$w" 2>/dev/null || true
      sleep 0.5
      return 0
    fi
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "o programa terminou esperando a janela '$1'"
    sleep 0.5
  done
  fail "a janela '$1' não apareceu"
}
keys() { xdotool key --delay 100 "$@"; sleep 0.5; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.5; }

window "banco de dados"                        # Conexão com o banco de dados: the server's box first
grab 1-conexao
keys Tab; type_text "$PORT"                     # PORTA
keys Tab; type_text retaguarda_test             # BANCO
keys Tab Tab; type_text "$DB_PASSWORD"          # USUÁRIO as it is; SENHA
keys Tab Tab space                              # TLS as it is; Testar
sleep 3
grab 2-testar
keys Tab space                                  # Salvar
step "primeiro administrador"
window "^RETAGUARDA$"
grab 3-administrador
for texto in "Marta Souza" marta Dia-1 Dia-1; do type_text "$texto"; keys Return; done
sleep 3
[ "$("${SQL[@]}" -N -e "select concat(id, ' ', nome, ' ', nivel) from usuarios")" = "1 MARTA SOUZA 1" ] ||
  fail "o administrador não foi criado"
# the sellers of the demonstration routes, registered meanwhile at another workstation
"${SQL[@]}" -e "INSERT INTO usuarios SELECT * FROM usuarios_demo; DROP TABLE usuarios_demo"
step "prestação de contas"
window "^RETAGUARDA$"
grab 4-principal
keys Tab Tab Tab Tab Tab Tab Tab Tab space      # the eighth button: Prestação de Contas
window "PRESTA"
sleep 2
grab 5-prestacao
keys Tab Tab Tab Tab Tab space                  # VENDAS: Imprimir (Relação de Fichas)
window "Fichas"
grab 6-relatorio
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab space  # PDF
window "PDF"
grab 7-salvar
keys Return                                     # in Documents, under the report's name
PDF="$WINEPREFIX/drive_c/users/$USER/Documents/Relação de Fichas.pdf"
for _ in $(seq 1 20); do [ -s "$PDF" ] && break; sleep 0.5; done
[ -s "$PDF" ] || fail "o PDF não foi salvo em Documentos"
cp "$PDF" "$OUT/relacao-de-fichas.pdf"
pdftotext -layout "$PDF" - | grep -q "RIBEIRÃO PRETO / FRANCA" || fail "o PDF não traz a rota"
step "Esc, Sim"
window "Fichas"; keys Escape
window "PRESTA"; keys Escape
window "^RETAGUARDA$"; keys Escape
window "Aten"
grab 8-sair
keys Return                                     # Sim

step "saída do programa"
wait "$PROGRAM_PID" && rc=0 || rc=$?
[ "$rc" = 0 ] || fail "o programa saiu com $rc"

# --- the exports: the installed Windows programs and the Linux build, byte for byte ---
step "exportações iguais às do Linux"
export RETAGUARDA_DB_HOST=127.0.0.1 RETAGUARDA_DB_PORT=$PORT RETAGUARDA_DB_NAME=retaguarda_test
export RETAGUARDA_DB_USER=retaguarda RETAGUARDA_DB_PASSWORD=$DB_PASSWORD
for rota in 1 3 5; do
  "$LINUX_BUILD/app/acerto/retaguarda-acerto" --rota $rota >"$OUT/acerto-$rota-linux.json"
  "$WINE" "$BIN\\retaguarda-acerto.exe" --rota $rota >"$OUT/acerto-$rota-windows.json" 2>/dev/null
  cmp "$OUT/acerto-$rota-linux.json" "$OUT/acerto-$rota-windows.json" || fail "retaguarda-acerto --rota $rota difere"
done
for data in 2026-10-31 2026-12-31; do
  "$LINUX_BUILD/app/receber/retaguarda-receber" --data $data >"$OUT/receber-$data-linux.json"
  "$WINE" "$BIN\\retaguarda-receber.exe" --data $data >"$OUT/receber-$data-windows.json" 2>/dev/null
  cmp "$OUT/receber-$data-linux.json" "$OUT/receber-$data-windows.json" || fail "retaguarda-receber --data $data difere"
done

step "desinstalação silenciosa"
"$WINE" 'C:\Program Files\RETAGUARDA\desinstalar.exe' /S >/dev/null 2>&1
/usr/lib/wine/wineserver -w
sleep 2
[ ! -e "$INST/bin/retaguarda.exe" ] || fail "o desinstalador deixou os programas"
echo "Passeio pelo programa instalado no Windows (Wine): tudo certo."
