# Sourced by tools/openbox-placement.sh after frame-checks.sh (snap, screen_settles, within,
# shows, frame_id, client_area, screen_tool, close_frame_windows): the frame's record buttons as the clerk sees
# them. With no window inside the frame all thirteen are greyed; over a browse they mirror
# its buttons (Selecionar greyed outside select mode, Alterar and Excluir over an empty
# list); over a form they are the form's own; and greyed again once every window is closed.

record_button_names=(incluir alterar excluir selecionar ultima primeira proxima-pagina
  pagina-anterior proximo anterior localize historico ajuda)

# The screen at a moment ($1), the pointer away from the toolbar and no tip shown.
record_buttons_at() {
  local frame
  frame=$(frame_id)
  xdotool mousemove 640 $(($(client_area "$frame" | awk '{print $2 + $4}') - 8)) # status bar
  within 60 shows tip 0 || true
  screen_settles
  cp "$work/settle.png" "$work/buttons-$1.png"
  snap "record-buttons-$1"
}

# Which buttons are drawn otherwise at moment $1 than at moment $2: their names.
record_buttons_differing() {
  local i left right out=""
  for i in "${!record_button_names[@]}"; do
    read -r left right <<<"${record_button_places[$((i + 1))]}"
    screen_tool same "$work/buttons-$1.png" "$work/buttons-$2.png" "$left" "$record_buttons_top" \
      "$right" "$record_buttons_bottom" || out="$out ${record_button_names[$i]}"
  done
  echo "${out# }"
}

expect_differing() {
  local got
  got=$(record_buttons_differing "$1" "$2")
  [ "$got" = "$3" ] || fail "toolbar $1 against $2: drawn otherwise \"$got\", expected \"$3\""
}

check_record_buttons() {
  local frame
  frame=$(frame_id)
  close_frame_windows
  record_buttons_at none
  mapfile -t record_button_places < <(screen_tool toolbar "$work/buttons-none.png" \
    "$(client_area "$frame" | awk '{print $2}')" 13)
  if [ ${#record_button_places[@]} != 14 ]; then
    fail "the frame's 13 record buttons are not found on the screen"
    return
  fi
  read -r record_buttons_top record_buttons_bottom <<<"${record_button_places[0]}"

  xdotool key alt+a 1 0 # Trevolandimes, from the menu, with its rooms
  screen_settles
  xdotool key alt+e l # alone over the area
  record_buttons_at over-rooms
  # Greyed with no window: all but Selecionar (no select mode) and Histórico (forms only).
  expect_differing over-rooms none \
    "incluir alterar excluir ultima primeira proxima-pagina pagina-anterior proximo anterior localize ajuda"

  xdotool key F2 # the insert form: save-and-insert, save-and-next and the history
  record_buttons_at over-a-room-form
  expect_differing over-a-room-form none "incluir proximo historico"
  xdotool key ctrl+F4 # the form, nothing typed
  screen_settles
  record_buttons_at over-rooms-again
  expect_differing over-rooms-again over-rooms ""
  xdotool key ctrl+F4
  screen_settles

  xdotool key alt+a 1 3 # Fabricantes: none
  screen_settles
  xdotool key alt+e l
  record_buttons_at over-an-empty-list
  expect_differing over-an-empty-list none \
    "incluir ultima primeira proxima-pagina pagina-anterior proximo anterior localize ajuda"

  close_frame_windows
  record_buttons_at closed
  expect_differing closed none ""
  echo "record buttons greyed with no window, mirroring the browses and the form: $(record_buttons_differing over-rooms none | wc -w) lit over a list"
}
