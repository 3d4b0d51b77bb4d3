#!/usr/bin/env bash
# Every #include "folder/..." of the program's sources against the order of the layers:
#   core <- data <- widgets, report <- frame <- the subsystems <- app
# (report/ui/, the widget part of report/, stands above widgets/ and the page model).
# A file includes its own folder or a layer below it; the subsystems never include one another
# (app/ wires them through openers); inside a subsystem the computation (calc/) includes
# neither its reports nor its screens, nor do the reports include the screens (ui/); and the
# computation, which the command-line tools use without a screen, includes only core/ and data/
# below it. tests/ and bench/ reach into every layer and are left out.
#   layers_check.sh SOURCE_DIR
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$ROOT"

# the layer of a path: its first folder, report/ui/ apart
layer() {
  case "$1" in
    report/ui/*) echo report/ui ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}
rank() {
  case "$1" in
    core) echo 0 ;;
    data) echo 2 ;;
    widgets|report) echo 4 ;;
    report/ui) echo 5 ;;
    frame) echo 6 ;;
    registers|routes|sales|settlement|receivables|audit) echo 8 ;;
    app) echo 10 ;;
    *) echo -1 ;;
  esac
}
# the part of a subsystem a path lies in: calc 0, reports 1, ui 2 (else -1: the subsystem's root)
part() {
  case "$1" in
    */calc/*) echo 0 ;;
    */reports/*) echo 1 ;;
    */ui/*) echo 2 ;;
    *) echo -1 ;;
  esac
}

falhas=0
checked=0
while IFS= read -r arquivo; do
  de=$(layer "$arquivo")
  rde=$(rank "$de")
  if [ "$rde" -lt 0 ]; then
    echo "$arquivo: a folder the layer order does not name" >&2
    falhas=$((falhas + 1))
    continue
  fi
  while IFS= read -r linha; do
    [ -n "$linha" ] || continue
    num=${linha%%:*}
    alvo=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${linha#*:}")
    [ -n "$alvo" ] || continue
    checked=$((checked + 1))
    para=$(layer "$alvo")
    if [ -z "$para" ]; then
      echo "$arquivo:$num: \"$alvo\" names no folder" >&2
      falhas=$((falhas + 1))
      continue
    fi
    rpara=$(rank "$para")
    motivo=""
    if [ "$para" = "$de" ]; then
      if [ "$rde" -eq 8 ] && [ "$(part "$arquivo")" -ge 0 ] && [ "$(part "$alvo")" -gt "$(part "$arquivo")" ]; then
        motivo="the computation and reports of a subsystem do not include what is above them"
      fi
    elif [ "$rpara" -lt 0 ]; then
      motivo="$para is no layer of the program"
    elif [ "$rpara" -ge "$rde" ]; then
      motivo="$de may include only the layers below it"
    elif [ "$(part "$arquivo")" -eq 0 ] && [ "$rpara" -gt 2 ]; then
      motivo="a computation (calc/) uses no widgets, reports or screens"
    fi
    if [ -n "$motivo" ]; then
      echo "$arquivo:$num: #include \"$alvo\": $motivo" >&2
      falhas=$((falhas + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$arquivo" || true)
done < <(find core data widgets report frame registers routes sales settlement receivables audit app \
           -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' \) | sort)

if [ "$checked" -eq 0 ]; then
  echo "no include was read under $ROOT" >&2
  exit 1
fi
if [ "$falhas" -gt 0 ]; then
  echo "$falhas include(s) against the layer order" >&2
  exit 1
fi
echo "$checked includes follow the layer order"
