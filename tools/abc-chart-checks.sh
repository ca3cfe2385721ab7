# Sourced by tools/openbox-placement.sh after typing-checks.sh (seed, screen_settles,
# fail): the ABC chart window under the window manager over a stock room whose products
# have stock at different values. The window opens from the frame's menu (a fresh settings
# folder: no placement saved) at its designed 433×285 dialog units, not a strip of a few
# lines; each chart fills it, bars and points at the heights of the classes' shares of the
# value. With $TREV_SCREENSHOT_DIR set, the screen of each kind goes there.

# Products of stock room 1 (cost × average): shares of 50, 25, 8, 5, 4, 3, 2, 1.5, 1 and
# 0.5 % give A 83 % of the value with 30 % of the items, B 16 % with 50 %, C 2 % with 20 %.
abc_products() {
  seed "INSERT INTO PRODUTO(CODIGOFILIAL,CODIGOPRODUTO,NOMEPRODUTO,EMBALAGEM,ESTOQUEATUAL,
          PRECOCUSTO,PRECOCUSTOMEDIO,SITUACAO) VALUES
        (1,'ABC01','BOTINA DE SEGURANCA','PAR',50000,1000,10000,'ATIVO'),
        (1,'ABC02','LUVA NITRILICA','PAR',50000,1000,5000,'ATIVO'),
        (1,'ABC03','CAPACETE BRANCO','UN',50000,1000,1600,'ATIVO'),
        (1,'ABC04','OCULOS INCOLOR','UN',50000,1000,1000,'ATIVO'),
        (1,'ABC05','PROTETOR AURICULAR','UN',50000,1000,800,'ATIVO'),
        (1,'ABC06','MASCARA PFF2','UN',50000,1000,600,'ATIVO'),
        (1,'ABC07','AVENTAL DE RASPA','UN',50000,1000,400,'ATIVO'),
        (1,'ABC08','CREME PROTETOR','UN',50000,1000,300,'ATIVO'),
        (1,'ABC09','FITA ZEBRADA','UN',50000,1000,200,'ATIVO'),
        (1,'ABC10','PARAFUSO SEXTAVADO','UN',50000,1000,100,'ATIVO');"
}

# Measures on screenshots (PNG through convert's PPM):
#   box BEFORE AFTER: "x y w h" of the active window that came (the status line left
#     out);
#   menu SHOT X Y W: the first row under the window's title bar, at its left;
#   chart SHOT X Y W H KIND: "white-w white-h a b c" where white is the chart's own
#     background and a, b, c are the heights of the classes' bars (KIND bars) or the
#     heights of their markers above the category axis (KIND line), in pixels.
abc_measure() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")/screen-image.py" "$@" <<'PY'
import runpy, sys
# The screenshot reader of the other desktop checks.
pixels = runpy.run_path(sys.argv.pop(1))["pixels"]
what = sys.argv[1]
if what == "box":
    w, h, a = pixels(sys.argv[2])
    _, _, b = pixels(sys.argv[3])
    at = lambda x, y: tuple(b[(y * w + x) * 3:(y * w + x) * 3 + 3])
    # Across: the active window's title bar (the frame's own, at the top, is paler).
    xs = []
    for y in range(30, min(h, 860)):
        row = [x for x in range(w) if at(x, y)[2] > 150 and at(x, y)[2] - at(x, y)[0] > 120]
        if len(row) >= 200:
            xs = [row[0], row[-1]]
            break
    if not xs:
        print(0, 0, 0, 0)
        sys.exit()
    # Down: the rows where most of that width changed (another window's title bar turns
    # pale when this one opens, the toolbar greys a few buttons: neither counts).
    ys = []
    for y in range(min(h, 860)):
        row = y * w * 3
        changed = sum(a[row + 3 * x:row + 3 * x + 3] != b[row + 3 * x:row + 3 * x + 3]
                      for x in range(xs[0], xs[1] + 1))
        if changed * 2 >= xs[1] - xs[0]:
            ys.append(y)
    print(xs[0], min(ys), xs[1] - xs[0] + 1, max(ys) - min(ys) + 1) if ys else print(0, 0, 0, 0)
    sys.exit()
w, h, shot = pixels(sys.argv[2])
x0, y0, ww = (int(v) for v in sys.argv[3:6])
at = lambda x, y: tuple(shot[(y * w + x) * 3:(y * w + x) * 3 + 3])
if what == "menu":
    # The title bar is a shade of the active colour; the menu bar is grey.
    x = x0 + 30
    for y in range(y0 + 4, y0 + 80):
        r, g, b = at(x, y)
        if abs(r - g) < 12 and abs(g - b) < 12 and r > 200:
            print(y)
            break
    else:
        print(0)
    sys.exit()
hh, kind = int(sys.argv[6]), sys.argv[7]
white = [(x, y) for y in range(y0, y0 + hh) for x in range(x0, x0 + ww, 2) if at(x, y) == (255, 255, 255)]
wx = [p[0] for p in white]
wy = [p[1] for p in white]
out = [max(wx) - min(wx) + 1, max(wy) - min(wy) + 1] if white else [0, 0]
colours = [(0, 0, 128), (0, 128, 0), (0, 128, 128)]
near = lambda p, c: sum(abs(p[i] - c[i]) for i in range(3)) < 30
for colour in colours:
    rows = {}
    for y in range(y0, y0 + hh):
        for x in range(x0, x0 + ww):
            if near(at(x, y), colour):
                rows.setdefault(x, []).append(y)
    if not rows:
        out.append(-1)
        continue
    if kind == "bars":  # the tallest column of the bar
        out.append(max(len(v) for v in rows.values()))
    else:  # the marker's centre, as the distance from the bottom of the plot
        ys = sorted(y for v in rows.values() for y in v)
        out.append(ys[len(ys) // 2])
print(*out)
PY
}

# The window's menu "A-Curva ABC" opened with the mouse (Alt+A opens the frame's own menu)
# and an item chosen by its keys.
abc_menu() {
  local keys=$1 top
  top=$(abc_measure menu "$work/settle.png" "$abc_x" "$abc_y" "$abc_w")
  [ "$top" -gt 0 ] || { fail "no menu bar under the ABC chart window's title"; return 1; }
  xdotool mousemove $((abc_x + 40)) $((top + 9)) click 1
  screen_settles
  # shellcheck disable=SC2086
  xdotool key $keys
  screen_settles
}

# The selection: stock room 1 typed, then OK (the lookup's "..." takes no Tab stop) with the
# space bar.
abc_select_room() {
  xdotool key ctrl+a
  typed 1
  xdotool key Tab space
  screen_settles
}

# One kind on the screen: the window where it opened, the chart's background filling it,
# and for bars and line the three classes at the heights of 83, 16 and 2 %.
abc_chart_shown() {
  local name=$1 kind=$2 box white_w white_h a b c
  box=$(abc_measure box "$abc_before" "$work/settle.png")
  [ "$box" = "$abc_box" ] || fail "the ABC chart window moved or changed size for $name: $box, opened at $abc_box"
  read -r white_w white_h a b c <<<"$(abc_measure chart "$work/settle.png" "$abc_x" "$abc_y" \
    "$abc_w" "$abc_h" "$kind")"
  if [ $((white_w * 100)) -lt $((abc_w * 85)) ] || [ $((white_h * 100)) -lt $((abc_h * 70)) ]; then
    fail "the ABC chart ($name) takes ${white_w}x$white_h of its ${abc_w}x$abc_h window"
  fi
  case $kind in
    bars)
      # A bar of 83 % is over half the window's height; B and C in proportion.
      if [ $((a * 100)) -lt $((abc_h * 83 / 2)) ] || [ $((b * 830 / a)) -lt 140 ] ||
        [ $((b * 830 / a)) -gt 180 ] || [ "$c" -lt 1 ] || [ $((c * 830 / a)) -gt 40 ]; then
        fail "the bars ($name) are $a, $b and $c pixels high for 83, 16 and 2 %"
      fi
      ;;
    line)
      # Marker centres (screen rows): B's drop from A is 67/81 of C's.
      if [ "$a" -lt 0 ] || [ "$b" -lt 0 ] || [ "$c" -le "$a" ] ||
        [ $(((b - a) * 810 / (c - a))) -lt 640 ] || [ $(((b - a) * 810 / (c - a))) -gt 700 ]; then
        fail "the line's points ($name) stand at rows $a, $b and $c for 83, 16 and 2 %"
      fi
      ;;
  esac
  echo "ABC chart $name: ${white_w}x$white_h of the ${abc_w}x$abc_h window ($a $b $c)"
  [ -n "${TREV_SCREENSHOT_DIR:-}" ] && cp "$work/settle.png" "$TREV_SCREENSHOT_DIR/abc-$name.png"
  return 0
}

check_abc_chart_window() {
  abc_products
  screen_settles
  abc_before=$work/abc-before.png
  cp "$work/settle.png" "$abc_before"
  xdotool key alt+c 2 6
  screen_settles
  [ -n "${TREV_SCREENSHOT_DIR:-}" ] && cp "$work/settle.png" "$TREV_SCREENSHOT_DIR/abc-opened.png"
  abc_box=$(abc_measure box "$abc_before" "$work/settle.png")
  read -r abc_x abc_y abc_w abc_h <<<"$abc_box"
  # 433×285 dialog units of an 8-point font at the least, within the frame's area.
  if [ "$abc_w" -lt 600 ] || [ "$abc_h" -lt 450 ] || [ "$abc_w" -gt 1000 ] || [ "$abc_h" -gt 700 ]; then
    fail "the ABC chart window opens at ${abc_w}x$abc_h, not its designed size"
    return
  fi
  abc_menu 1 && abc_select_room && abc_chart_shown barras bars
  abc_menu 3 && abc_chart_shown barras-3d depth
  abc_menu "2 Return" && abc_select_room && abc_chart_shown linha line
  abc_menu 3 && abc_chart_shown linha-3d depth
  # "2" marks "2-Gráfico de Linha" first, then "Mostra em 2D".
  abc_menu "2 2 Return" && abc_chart_shown linha-2d line
}
