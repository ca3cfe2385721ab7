# Sourced by tools/openbox-placement.sh before the program starts (it must see no print
# system) and called after typing-checks.sh (seed, screen_settles, snap, answer_box,
# fail) with the frame entered: a station without a printer prints through the windows
# as a clerk does. The exit order (F11 in the exits browse), the department listing,
# exits by department, the product labels (past the label width warning) and the ABC
# chart each go to a PDF named in the save dialog; each file is there with its pages.
# Then the print preview, restored from a placement stored on a wider screen, lies wholly
# on the screen.

# No print system to ask: the program lists no printer.
export CUPS_SERVER=/nonexistent/no-print-system.sock

# The save dialog answered with a file of $work/pdf, the box that says where it went
# closed; the file's page count printed (0 when there is none). $1 the file's name, $2
# the screenshots' name.
printed_to_pdf() {
  local name=$1 shot=$2 file pages box
  file=$work/pdf/$name
  mkdir -p "$work/pdf"
  window 'Salva em qual arquivo \?' >/dev/null || { fail "no save dialog for $name" >&2; echo 0; return; }
  snap "$shot-save-dialog"
  xdotool key ctrl+a
  typed "$file"
  xdotool key Return
  box=$(window 'Impressão') || { fail "no box says where $name went" >&2; echo 0; return; }
  snap "$shot-written"
  answer_box "$box" >&2
  pages=$(pdfinfo "$file" 2>/dev/null | awk '/^Pages:/{print $2}')
  echo "${pages:-0}"
}

# $1 what, $2 its page count, $3 the fewest pages it must have.
pdf_pages_at_least() {
  if [ "$2" -ge "$3" ]; then
    echo "without a printer: $1 written to PDF, $2 page(s)"
  else
    fail "without a printer: $1 wrote $2 page(s) to its PDF, not $3 or more"
  fi
}

# One field of a selection window typed over and left with Tab.
selection_field() {
  xdotool key ctrl+a
  typed "$1"
  xdotool key Tab
  screen_settles
}

# Departments 101 to 170 (their file there once their browse has opened).
department_data() {
  xdotool key alt+a 1 1
  screen_settles
  seed "WITH RECURSIVE n(v) AS (SELECT 101 UNION ALL SELECT v + 1 FROM n WHERE v < 170)
        INSERT OR IGNORE INTO CLIENTES(CODIGOCLIENTE,NOMECLIENTE)
        SELECT v, 'DEPARTAMENTO DE MANUTENÇÃO ' || v FROM n;"
  xdotool key ctrl+F4
  screen_settles
}

# The departments, products with stock in stock room 1, two exits with an order number.
printing_data() {
  local day
  department_data
  xdotool key alt+a 2 3 # the exits: their file is there to be seeded
  screen_settles
  day=$(python3 -c 'import datetime; print((datetime.date(2026, 3, 10) - datetime.date(1800, 12, 28)).days)')
  seed "INSERT OR IGNORE INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,
          ESTOQUEATUAL,PRECOCUSTO,PRECOCUSTOMEDIO,SITUACAO) VALUES
        (1,'PR01','BOTINA DE SEGURANCA','PAR',50000,1000,10000,'ATIVO'),
        (1,'PR02','LUVA NITRILICA','PAR',50000,1000,5000,'ATIVO'),
        (1,'PR03','CAPACETE BRANCO','UN',50000,1000,1600,'ATIVO');
        INSERT INTO VENDAS(CODIGOFILIAL,CODIGOCLIENTE,NUMERONOTAF,SERIE,NUMEROPEDIDO,
          DATAMOVIMENTO,DATAEMISSAO,VALORNOTAFISCAL)
        VALUES (1,101,9001,'9',9001,$day,$day,25000),(1,102,9002,'9',9002,$day,$day,10000);
        INSERT INTO MOVVENDA(CODIGOFILIAL,CODIGOCLIENTE,NUMERONOTAF,SERIE,CODIGOPRODUTO,
          QUANTIDADE,PRECO,VALORTOTAL,DATAMOVIMENTO,DATAEMISSAO)
        VALUES (1,101,9001,'9','PR01',20000,10000,20000,$day,$day),
               (1,101,9001,'9','PR02',10000,5000,5000,$day,$day),
               (1,102,9002,'9','PR03',10000,10000,10000,$day,$day);"
  xdotool key ctrl+F4
  screen_settles
}

# The exit order: F11 on the highlighted exit of the exits browse (no preview is asked
# without a company profile), straight to the PDF "ReciboComissao.PDF" would be.
check_exit_order_to_pdf() {
  xdotool key alt+a 2 3
  screen_settles
  xdotool key F11
  pdf_pages_at_least "the exit order" "$(printed_to_pdf pedido.pdf exit-order)" 1
  screen_settles
  # The browse closes after printing the order.
  xdotool search --onlyvisible --name '^Pesquisa SAÍDAS$' >/dev/null 2>&1 && xdotool key ctrl+F4
  screen_settles
}

# "Listagem de Departamentos", 101 to 170, up to its preview question.
department_listing_asked() {
  xdotool key alt+c 1 1
  screen_settles
  selection_field 101
  selection_field 170
  xdotool key alt+s
  window 'Previsão' >/dev/null || { fail "no preview question for the department listing"; return 1; }
}

# The department listing without a preview.
check_department_listing_to_pdf() {
  department_listing_asked || return
  xdotool key alt+n
  pdf_pages_at_least "the department listing" "$(printed_to_pdf departamentos.pdf departments)" 2
  screen_settles
}

# Exits by department: stock room 1, the year 2026, departments 101 to 170.
check_exits_by_department_to_pdf() {
  xdotool key alt+c 2 0 1
  screen_settles
  selection_field 1
  selection_field 1 # a code that is not there opens the lookup
  selection_field 01/01/2026
  selection_field 31/12/2026
  selection_field 101
  selection_field 170
  snap "exits-by-department-selection"
  xdotool key alt+s
  window 'Previsão' >/dev/null || { fail "no preview question for exits by department"; return; }
  xdotool key alt+n
  pdf_pages_at_least "exits by department" "$(printed_to_pdf saidas-departamento.pdf exits-by-department)" 1
  screen_settles
}

# The department listing previewed with "PDF" chosen in "Selecione uma Saída": "Sair"
# in the preview's menu asks where to save, and a box titled "PDF" says where it went.
check_saved_from_the_chooser() {
  local file=$work/pdf/departamentos-escolhido.pdf box
  mkdir -p "$work/pdf"
  department_listing_asked || return
  xdotool key alt+s
  window 'Selecione uma Saída' >/dev/null || { fail "no output chooser before the preview"; return; }
  screen_settles
  xdotool key End # "PDF", the last row
  snap "chooser-pdf"
  xdotool key Return
  window 'Previsão do Relatório' >/dev/null || { fail "the preview did not open"; return; }
  screen_settles
  xdotool key alt+a s # "&Arquivo", "&Sair"
  window 'Salva em qual arquivo \?' >/dev/null || { fail "no save dialog after the preview"; return; }
  xdotool key ctrl+a
  typed "$file"
  xdotool key Return
  box=$(window 'PDF') || { fail "no box says where the chosen PDF went"; return; }
  snap "chooser-pdf-saved"
  answer_box "$box"
  if [ "$(pdfinfo "$file" 2>/dev/null | awk '/^Pages:/{print $2}')" -ge 2 ] 2>/dev/null; then
    echo "PDF chosen before the preview: saved after Sair, and a box said where"
  else
    fail "PDF chosen before the preview: $file not written"
  fi
  screen_settles
}

# The product labels on a definition of three 2.625-inch columns, narrower than they need:
# the width warning, gone past with "Continuar", no preview, the label font confirmed as
# it is.
check_product_labels_to_pdf() {
  local box
  xdotool key alt+c 3 3
  screen_settles
  xdotool key alt+s # the definitions list: its file is there to be seeded
  screen_settles
  seed "INSERT INTO DynaLbls(LabelName,LabelType,PaperName,PaperWidth,PaperHeight,LabelWidth,
          LabelHeight,TopMargin,LeftMargin)
        SELECT 'CARTA 3 COLUNAS',2,'1    8.5x11',8500,11000,2625,1000,500,188
        WHERE NOT EXISTS (SELECT 1 FROM DynaLbls WHERE LabelName = 'CARTA 3 COLUNAS');"
  xdotool key Escape
  screen_settles
  xdotool key alt+s # the definitions list again, its first one chosen
  screen_settles
  xdotool key Return
  box=$(window 'Etiquetas') || { fail "no label width warning on 2.625-inch labels"; return; }
  snap "label-width-warning"
  xdotool key alt+c
  gone 'Etiquetas' || true
  window 'Previsão' >/dev/null || { fail "no preview question for the product labels"; return; }
  xdotool key alt+n
  window 'Pick a Font for.*' >/dev/null && xdotool key Return
  pdf_pages_at_least "the product labels" "$(printed_to_pdf etiquetas-produtos.pdf product-labels)" 1
  screen_settles
}

# The ABC chart: bars of stock room 1, then "Imprimir" from the window's menu (opened with
# the mouse: Alt+A opens the frame's own menu).
check_abc_chart_to_pdf() {
  local before title x y
  screen_settles
  before=$work/printing-before-abc.png
  cp "$work/settle.png" "$before"
  xdotool key alt+c 2 6
  screen_settles
  read -r x y _ <<<"$(abc_measure box "$before" "$work/settle.png")"
  title=$(abc_measure menu "$work/settle.png" "$x" "$y" 300)
  [ "$title" -gt 0 ] || { fail "no menu bar under the ABC chart window's title"; return; }
  xdotool mousemove $((x + 40)) $((title + 9)) click 1
  screen_settles
  xdotool key 1
  screen_settles
  xdotool key ctrl+a
  typed 1
  xdotool key Tab space
  screen_settles
  xdotool mousemove $((x + 40)) $((title + 9)) click 1
  screen_settles
  xdotool key p
  pdf_pages_at_least "the ABC chart" "$(printed_to_pdf grafico-abc.pdf abc-chart)" 1
  xdotool key ctrl+F4
  screen_settles
}

# The print preview, its placement stored on a wider screen (277,156, 900 wide: the
# window needs more), from the department listing: wholly on the 1280×900 screen.
check_preview_placement() {
  local preview x y w h left right top bottom
  python3 - "$work/config/Trevolandime/GALVERO.INI" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="latin-1").read()
# Any placement an earlier preview saved goes: the stored one is this.
text = re.sub(r"\[ITPreviewer1\][^\[]*", "", text)
text += "[ITPreviewer1]\r\nMaximize=No\r\nMinimize=No\r\nXPos=277\r\nYPos=156\r\nWidth=900\r\nHeight=600\r\n"
open(path, "w", encoding="latin-1", newline="").write(text)
PY
  department_listing_asked || return
  xdotool key alt+s
  window 'Selecione uma Saída' >/dev/null || { fail "no output chooser before the preview"; return; }
  screen_settles
  xdotool key alt+o # "Impressora", the preview
  preview=$(window 'Previsão do Relatório') || { fail "the preview did not open"; return; }
  read -r x y w h left right top bottom <<<"$(framed "$preview")"
  screen_settles
  snap "preview-from-a-stored-placement"
  onScreen "the preview restored from a stored placement" "$x" "$y" "$w" "$h" "$left" "$right" "$top" "$bottom"
  echo "the preview from a placement stored at 277,156: client $x,$y ${w}x$h"
  xdotool key alt+F4 # the window manager's close
  gone 'Previsão do Relatório' || fail "the preview stays after Alt+F4"
  screen_settles
}

# The department listing's preview, through the output chooser; its window id printed.
department_preview() {
  department_listing_asked || return 1
  xdotool key alt+s
  window 'Selecione uma Saída' >/dev/null || { fail "no output chooser before the preview"; return 1; }
  screen_settles
  xdotool key alt+o # "Impressora", the preview
  window 'Previsão do Relatório' || { fail "the preview did not open"; return 1; }
}

# The preview's placement stored in GALVERO.INI: Maximize, XPos, YPos, Width, Height
# ("-" for a key that is not there).
stored_preview_placement() {
  python3 - "$work/config/Trevolandime/GALVERO.INI" <<'PY'
import re, sys
try:
    text = open(sys.argv[1], encoding="latin-1").read()
except OSError:
    text = ""
m = re.search(r"\[ITPreviewer1\]([^\[]*)", text)
keys = dict(re.findall(r"^(\w+)=(.*?)\r?$", m.group(1), re.M)) if m else {}
print(" ".join(keys.get(k, "-") for k in ("Maximize", "XPos", "YPos", "Width", "Height")))
PY
}

# Whether the window manager shows the window maximised: "Yes" or "No".
maximised() {
  if xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; then echo Yes; else echo No; fi
}

# A drag with the mouse from $1,$2 to $3,$4 with button $5, holding the key $6 if given.
drag() {
  [ -z "${6:-}" ] || xdotool keydown "$6"
  xdotool mousemove "$1" "$2" mousedown "$5"
  xdotool mousemove $(($1 + 8)) $(($2 + 8))
  xdotool mousemove "$3" "$4"
  xdotool mouseup "$5"
  [ -z "${6:-}" ] || xdotool keyup "$6"
  screen_settles
}

# The print preview opened ten times, moved and resized in between as a clerk does
# (its title bar dragged, its corner dragged with Alt and the right button, maximised
# and restored by a double click on its title), from a placement off the screen's right
# and bottom edges too: every time it lies wholly on the screen, with its export
# buttons, and what it stores says what the clerk left (maximised or not, where).
check_preview_reopened() {
  local n preview x y w h left right top bottom state stored shown
  department_data
  python3 - "$work/config/Trevolandime/GALVERO.INI" <<'PY'
import re, sys
path = sys.argv[1]
try:
    text = open(path, encoding="latin-1").read()
except OSError:
    text = ""
open(path, "w", encoding="latin-1", newline="").write(re.sub(r"\[ITPreviewer1\][^\[]*", "", text))
PY
  for n in 1 2 3 4 5 6 7 8 9 10; do
    preview=$(department_preview) || return
    read -r x y w h left right top bottom <<<"$(framed "$preview")"
    screen_settles
    state=$(maximised "$preview")
    stored=$(stored_preview_placement)
    echo "preview $n (stored: $stored): $state, client $x,$y ${w}x$h"
    snap "preview-reopened-$n"
    onScreen "the preview opened the ${n}th time" "$x" "$y" "$w" "$h" "$left" "$right" "$top" "$bottom"
    case $n in
      1 | 6) # maximised: restored by a double click, then its title dragged off the right edge
        [ "$state" = Yes ] && { xdotool mousemove 640 $((y - top / 2)) click --repeat 2 --delay 80 1; screen_settles; }
        read -r x y w h left right top bottom <<<"$(framed "$preview")"
        drag $((x + 200)) $((y - top / 2)) $((x + 200 + 1280 - x - w / 2)) $((y - top / 2 + 40)) 1 ;;
      2 | 7) # its corner dragged past the bottom edge and its title towards the right
        drag $((x + w - 10)) $((y + h - 10)) $((x + w + 150)) 895 3 alt
        read -r x y w h left right top bottom <<<"$(framed "$preview")"
        drag $((x + 200)) $((y - top / 2)) $((x + 500)) $((y - top / 2 + 200)) 1 ;;
      3 | 8) # maximised by a double click on its title
        [ "$state" = No ] && xdotool mousemove $((x + 200)) $((y - top / 2)) click --repeat 2 --delay 80 1
        screen_settles ;;
      4 | 9) # left as it opened
        ;;
      5 | 10) # made small and dragged to the bottom right corner
        [ "$state" = Yes ] && { xdotool mousemove 640 $((y - top / 2)) click --repeat 2 --delay 80 1; screen_settles; }
        read -r x y w h left right top bottom <<<"$(framed "$preview")"
        drag $((x + w - 10)) $((y + h - 10)) $((x + 500)) $((y + 300)) 3 alt
        read -r x y w h left right top bottom <<<"$(framed "$preview")"
        drag $((x + 100)) $((y - top / 2)) 1200 850 1 ;;
    esac
    read -r x y w h left right top bottom <<<"$(framed "$preview")"
    shown=$(maximised "$preview")
    xdotool key alt+F4 # the window manager's close
    gone 'Previsão do Relatório' || { fail "the preview stays after Alt+F4"; return; }
    screen_settles
    stored=$(stored_preview_placement)
    echo "  closed $shown at client $x,$y ${w}x$h; stored: $stored"
    [ "${stored%% *}" = "$shown" ] ||
      fail "the preview closed with Maximize $shown stored Maximize=${stored%% *}"
  done
}

# The print preview opened ten times from a placement stored past the screen's bottom
# right corner (where a clerk's drag to that corner leaves it): each time the window
# manager's frame, not only the client, lies wholly on the screen.
check_preview_from_a_placement_past_the_corner() {
  local n preview x y w h left right top bottom
  department_data
  for n in 1 2 3 4 5 6 7 8 9 10; do
    python3 - "$work/config/Trevolandime/GALVERO.INI" <<'PY'
import re, sys
path = sys.argv[1]
try:
    text = open(path, encoding="latin-1").read()
except OSError:
    text = ""
text = re.sub(r"\[ITPreviewer1\][^\[]*", "", text)
text += "[ITPreviewer1]\r\nMaximize=No\r\nMinimize=No\r\nXPos=1100\r\nYPos=860\r\nWidth=510\r\nHeight=310\r\n"
open(path, "w", encoding="latin-1", newline="").write(text)
PY
    preview=$(department_preview) || return
    read -r x y w h left right top bottom <<<"$(framed "$preview")"
    screen_settles
    read -r x y w h left right top bottom <<<"$(framed "$preview")"
    echo "preview $n from 1100,860: client $x,$y ${w}x$h, frame $left $right $top $bottom," \
      "frame's bottom edge at $((y + h + bottom)) ($(xwininfo -frame -id "$preview" | awk '/geometry/{print $2}'))"
    snap "preview-past-the-corner-$n"
    onScreen "the preview opened the ${n}th time from past the corner" "$x" "$y" "$w" "$h" \
      "$left" "$right" "$top" "$bottom"
    xdotool key alt+F4
    gone 'Previsão do Relatório' || { fail "the preview stays after Alt+F4"; return; }
    screen_settles
  done
}

check_printing_without_a_printer() {
  printing_data
  check_exit_order_to_pdf
  check_department_listing_to_pdf
  check_saved_from_the_chooser
  check_exits_by_department_to_pdf
  check_product_labels_to_pdf
  check_abc_chart_to_pdf
  check_preview_placement
}
