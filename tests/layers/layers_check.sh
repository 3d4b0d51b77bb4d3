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

# One pass over every source: grep names each include line, awk judges it.
find core data widgets report frame registers routes sales settlement receivables audit app \
     -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk '
    # the layer of a path: its first folder, report/ui/ apart
    function layer(p) {
      if (p ~ /^report\/ui\//) return "report/ui"
      if (index(p, "/") == 0) return ""
      return substr(p, 1, index(p, "/") - 1)
    }
    function rank(l) {
      if (l == "core") return 0
      if (l == "data") return 2
      if (l == "widgets" || l == "report") return 4
      if (l == "report/ui") return 5
      if (l == "frame") return 6
      if (l ~ /^(registers|routes|sales|settlement|receivables|audit)$/) return 8
      if (l == "app") return 10
      return -1
    }
    # the part of a subsystem a path lies in: calc 0, reports 1, ui 2 (else -1: its root)
    function part(p) {
      if (p ~ /\/calc\//) return 0
      if (p ~ /\/reports\//) return 1
      if (p ~ /\/ui\//) return 2
      return -1
    }
    {
      # FILE:LINE:#include "target"...
      arquivo = $0; sub(/:.*/, "", arquivo)
      resto = substr($0, length(arquivo) + 2)
      num = resto; sub(/:.*/, "", num)
      linha = substr(resto, length(num) + 2)
      if (!match(linha, /"[^"]*"/)) next
      alvo = substr(linha, RSTART + 1, RLENGTH - 2)
      de = layer(arquivo); rde = rank(de)
      if (rde < 0) {
        if (!(arquivo in semCamada)) { print arquivo ": a folder the layer order does not name" > "/dev/stderr"; falhas++ }
        semCamada[arquivo] = 1
        next
      }
      checked++
      para = layer(alvo)
      if (para == "") { print arquivo ":" num ": \"" alvo "\" names no folder" > "/dev/stderr"; falhas++; next }
      rpara = rank(para)
      motivo = ""
      if (para == de) {
        if (rde == 8 && part(arquivo) >= 0 && part(alvo) > part(arquivo))
          motivo = "the computation and reports of a subsystem do not include what is above them"
      } else if (rpara < 0) {
        motivo = para " is no layer of the program"
      } else if (rpara >= rde) {
        motivo = de " may include only the layers below it"
      } else if (part(arquivo) == 0 && rpara > 2) {
        motivo = "a computation (calc/) uses no widgets, reports or screens"
      }
      if (motivo != "") { print arquivo ":" num ": #include \"" alvo "\": " motivo > "/dev/stderr"; falhas++ }
    }
    END {
      if (checked == 0) { print "no include was read under the source folder" > "/dev/stderr"; exit 1 }
      if (falhas > 0) { print falhas " include(s) against the layer order" > "/dev/stderr"; exit 1 }
      print checked " includes follow the layer order"
    }'
