# Orca as a player hears it, for the screen reader tests; sourced, with `out` set to the test's
# folder and a fail function defined. Orca runs with no speech server: its debug log keeps what it
# would have said.
#   start_a11y_bus             the accessibility bus of the running session bus; sets bus_pid
#   start_orca, stop_orca      Orca in a PID namespace, ended and waited for by its PID (orca_pid)
#   start_bystander, stop_bystander  another Orca of the user's, left running; stop fails if it
#                              did not
#   stop_orca_helpers          both ended, for an exit trap
#   expect_speech KEY PATTERN  presses KEY (none if empty) and waits for Orca to say PATTERN
#   short_step WHAT            fails when the last expect_speech took over 120 characters
#   field_step KEY N [TIMES]   steps the focused size field with KEY to an N x N board: Orca says
#                              the field's value (TIMES times, once unless given) and the new
#                              board once, and nothing more
#   finish_with_hints N        from the hint button of an N x N board, plays its last cell by ear
#   play_by_ear N              plays the focused empty N x N board by ear; 1 if it has two squares
#   play_whole_game N          plays focused N x N boards by ear, dealing again from the size
#                              field, until one with a single square is won
#   literal TEXT               TEXT as a pattern that matches only itself
#   place_re X Y, new_board_re N, row_re Y, column_re X, and empty_re, any_place_re, cage_re,
#   cage_start_re              the spoken texts' parts as patterns, from their patterns in
#                              session/Texts.h
#   place_of LINE              the row and column of the place LINE starts with
# The window's texts come from $ZELLARO_TEXTS/texts.sh (written by CMake from session/Texts.h),
# as text_NewGameButton and the like.
bus_pid=""
orca_pid=""
source "${ZELLARO_TEXTS:?names the texts folder that CMake writes from session/Texts.h}/texts.sh"

literal() { sed 's#[][\\.*^$+?(){}|/]#\\&#g' <<<"$1"; }
# The spoken texts as regular expressions, by their patterns in session/Texts.h: `shaped FORMAT
# NAME=RE...` is the pattern's words literally and each {NAME} the expression RE.
shaped() {
  local re pair
  re=$(literal "$1")
  shift
  for pair; do re=${re//"\\{${pair%%=*}\\}"/"${pair#*=}"}; done
  printf '%s' "$re"
}
place_re() { shaped "$text_PlaceFormat" row="$2" column="$1"; }     # cell X, Y's place
new_board_re() { shaped "$text_NewBoardFormat" button="$(literal "$text_NewGameButton")" size="$1"; }
row_re() { shaped "$text_RowReadingFormat" row="$1" entries=; }       # "Zeile Y: ", before the entries
column_re() { shaped "$text_ColumnReadingFormat" column="$1" entries=; }
empty_re=$(literal "$text_EmptyEntry")
any_place_re=$(shaped "$text_PlaceFormat" row='[1-8]' column='[1-8]')
cage_re="($(shaped "$text_CageFormat" clue='-?[0-9]+[-+*:]?' cells='[1-4]')|$(shaped "$text_OneCellCageFormat" clue='-?[0-9]+[-+*:]?'))"
cage_start_re=$(literal "${text_CageFormat%%\{*}")
# The row and column, "Y X", of the place LINE starts with.
place_of() {
  local row
  [[ $1 =~ ^$(shaped "$text_PlaceFormat" row='([1-8])' column='[1-8]') ]] || return 1
  row=${BASH_REMATCH[1]}
  [[ $1 =~ ^$(shaped "$text_PlaceFormat" row='[1-8]' column='([1-8])') ]] || return 1
  echo "$row ${BASH_REMATCH[1]}"
}

start_a11y_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$out/bus.log" 2>&1 &
  bus_pid=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
      grep -q 'unix:' && return 0
    sleep 0.05
  done
  fail "no accessibility bus"
}

# Orca will not start beside another Orca of the same user (it looks for processes named orca),
# and its --replace would end that one: a blind contributor's own Orca must keep running. So the
# test's Orca runs in a PID namespace of its own, where it sees none but itself; a shell there
# is the namespace's first process, so that Orca's own way of ending on a signal still works.
# Written to a terminal, the log is flushed line by line; to a file, only at an exit that may
# never come. The namespace's PID comes back through a file, Orca is found as its shell's child,
# and it is ended, and waited for, by PID.
orca_namespace() {
  if (($(id -u) == 0)); then
    echo "unshare --pid --fork --mount-proc --kill-child"
  else
    echo "unshare --user --map-user=$(id -u) --map-group=$(id -g) --pid --fork --mount-proc --kill-child"
  fi
}
start_orca() {
  local namespace shell=""
  rm -rf "$out/orca" "$out/orca.pid" "$out/speech.txt" "$out/speech.offset" && mkdir -p "$out/orca"
  : >"$out/speech.txt"
  orca_pid=""
  namespace=$(orca_namespace)
  script -qfec "echo \$\$ >'$out/orca.pid'; exec $namespace sh -c 'orca --debug-file=/dev/tty -u \"$out/orca\" & wait'" \
    "$out/orca.log" >/dev/null 2>&1 </dev/null &
  for _ in $(seq 200); do
    if [[ -s $out/orca.pid ]]; then
      shell=$(pgrep -P "$(cat "$out/orca.pid")" | head -n 1) || true
      [[ -n $shell ]] && orca_pid=$(pgrep -P "$shell" | head -n 1) || true
      [[ -n $orca_pid ]] && break
    fi
    sleep 0.05
  done
  [[ -n $orca_pid ]] || fail "Orca did not start in a PID namespace of its own ($namespace; see $out/orca.log)"
  heard=0
}

stop_orca() {
  [[ -n $orca_pid ]] || return 0
  kill "$orca_pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$orca_pid" 2>/dev/null || true
  orca_pid=""
}

# What a contributor's own Orca is to the test's: another process of the user named orca. It
# must run on when the test is done.
bystander_pid=""
start_bystander() {
  mkdir -p "$out/bystander"
  cp "$(command -v sleep)" "$out/bystander/orca"
  # It lives until the test stops it: a slow run of a test outlasted any fixed time.
  "$out/bystander/orca" infinity &
  bystander_pid=$!
}
# For a test's exit trap: its Orca ended, and the bystander with it, whatever state they are in.
stop_orca_helpers() {
  stop_orca
  [[ -n $bystander_pid ]] && kill "$bystander_pid" 2>/dev/null
  bystander_pid=""
}
stop_bystander() {
  [[ -n $bystander_pid ]] || return 0
  kill -0 "$bystander_pid" 2>/dev/null || fail "the user's other Orca did not survive the test"
  kill "$bystander_pid" 2>/dev/null || true
  wait "$bystander_pid" 2>/dev/null || true
  bystander_pid=""
}

# What Orca said so far, a line each. A whole game makes Orca's log long: each look reads only
# what came since the last one (whole lines; the one Orca is still writing waits), and keeps the
# speech in speech.txt and how far it read in speech.offset, since callers look from subshells.
speech() {
  python3 - "$out/orca.log" "$out/speech.txt" "$out/speech.offset" <<'PY'
import os, sys
log, kept, offset = sys.argv[1:4]
start = int(open(offset).read() or 0) if os.path.exists(offset) else 0
try:
    with open(log, "rb") as f:
        f.seek(start)
        data = f.read()
except FileNotFoundError:
    data = b""
end = data.rfind(b"\n") + 1
with open(kept, "ab") as out:
    for line in data[:end].split(b"\n"):
        at = line.find(b"SPEECH OUTPUT: ")
        if at >= 0:
            out.write(line[at + 15:].rstrip(b"\r") + b"\n")
with open(offset, "w") as f:
    f.write(str(start + end))
PY
  cat "$out/speech.txt"
}
heard=0       # lines of Orca's speech already matched
said_chars=0  # characters Orca said for the last key, up to and with the match
said_line=""  # the line that matched
# A loaded machine makes Orca slow, not different: up to 15 s for each answer. The log is read
# again only once it has grown.
expect_speech() {
  local key=$1 pattern=$2 found
  if [[ -n $key ]]; then
    xdotool key "$key"
  fi
  local since size read_size=-1 deadline=$((${EPOCHREALTIME//[!0-9]/} + 15000000))
  while ((${EPOCHREALTIME//[!0-9]/} < deadline)); do
    size=$(stat -c %s "$out/orca.log" 2>/dev/null) || size=0
    if [[ $size == "$read_size" ]]; then
      sleep 0.1
      continue
    fi
    read_size=$size
    since=$(speech | tail -n +$((heard + 1)))
    found=$(grep -En -m1 "$pattern" <<<"$since" | cut -d: -f1) || true
    if [[ -n $found ]]; then
      # Each line is 'text'{'established': …}: only the text between the first quotes is speech.
      said_chars=$(head -n "$found" <<<"$since" | sed -E "s/ ?\{[^{}]*\}$//; s/^'(.*)'$/\1/" | tr -d '\n' | wc -m)
      said_line=$(sed -n "${found}p" <<<"$since" | sed -E "s/ ?\{[^{}]*\}$//; s/^'(.*)'$/\1/")
      heard=$((heard + found))
      return 0
    fi
    sleep 0.1
  done
  speech >"$out/orca-speech.txt"
  fail "after ${key:-the start}, Orca did not say /$pattern/ (see $out/orca-speech.txt)"
}

# A blind player makes hundreds of moves in a game; each must stay short.
short_step() {
  ((said_chars <= 120)) || fail "$1 took $said_chars characters of speech, more than 120"
  echo "$1: $said_chars characters"
}

# A step of the size field is heard as the field's new value and the new board's announcement,
# in any order; anything else Orca says before the next key is noise (Qt's field made it say
# "Text unselected"). Firefox says the value twice (docs/accessibility.md).
field_step() {
  local key=$1 n=$2 times=${3:-1} from=$heard said lines
  expect_speech "$key" "^'$(new_board_re "$n")"
  sleep 1.5
  said=$(speech | tail -n +$((from + 1)) | sed -E "s/ ?\{[^{}]*\}$//; s/^'(.*)'$/\1/; s/\.$//")
  lines=$(wc -l <<<"$said")
  heard=$((from + lines))
  ((lines == times + 1)) && (($(grep -cxF "$n" <<<"$said") == times)) &&
    grep -qxE "$(new_board_re "$n")" <<<"$said" ||
    fail "a step of the size field to $n said, the value $times times and the board once: $(paste -sd'|' <<<"$said")"
  echo "$key on the size field: $(paste -sd'|' <<<"$said")"
}

# From the hint button of an n x n board: hints fill every cell but one, which the keyboard then
# finds and steps to its digit, the one its row lacks. The last step's entry is heard, then the
# congratulation with its text, and once it closes the focused cell's name.
finish_with_hints() {
  local n=$1 i x y digit left right=0 row_sum=0 entries=() moves
  for ((i = 1; i <= n * n; i++)); do entries+=(0); done
  for ((i = 1; i < n * n; i++)); do
    expect_speech space "^'$any_place_re, [1-8]"
    read -r y x < <(place_of "$said_line")
    [[ $said_line =~ ^$any_place_re,\ ([1-8]) ]] && digit=${BASH_REMATCH[1]}
    entries[(y - 1) * n + x - 1]=$digit
  done
  for ((i = 0; i < n * n; i++)); do
    ((entries[i] == 0)) && left=$i
  done
  y=$((left / n + 1)) x=$((left % n + 1))
  for ((i = 0; i < n; i++)); do row_sum=$((row_sum + entries[(y - 1) * n + i])); done
  digit=$((n * (n + 1) / 2 - row_sum))
  expect_speech Tab "spin button"
  expect_speech Tab "^'$any_place_re, "
  read -r cursor_y cursor_x < <(place_of "$said_line")
  moves=()
  for ((i = cursor_x; i < x; i++)); do moves+=(Right); done
  for ((i = cursor_x; i > x; i--)); do moves+=(Left); done
  for ((i = cursor_y; i < y; i++)); do moves+=(Down); done
  for ((i = cursor_y; i > y; i--)); do moves+=(Up); done
  for key in "${moves[@]}"; do expect_speech "$key" "^'$any_place_re, "; done
  [[ $said_line =~ ^$(place_re "$x" "$y"),\ $empty_re ]] || fail "the hints left cell ($x, $y), not the one found: $said_line"
  for ((i = 1; i < digit; i++)); do
    expect_speech space "^'$i\\.?'"
    short_step "Space on the last cell"
  done
  expect_speech space "^'$digit\\.?'"
  short_step "The last step"
  expect_speech "" "$(literal "$text_Congratulation")"
  echo "The congratulation: $said_chars characters after the last step"
  expect_speech "" "^'$(literal "$text_OkButton") push button"
  expect_speech Return "^'$(place_re "$x" "$y"), $digit, "
  echo "Closing the congratulation: $said_chars characters, up to the cell's name"
}

# Plays the focused empty n x n board by ear; a board whose clues allow two squares is dealt again
# from the size field, at most 20 times.
play_whole_game() {
  local n=$1 deal
  for deal in $(seq 20); do
    play_by_ear "$n" && return 0
    expect_speech shift+Tab "spin button"
    expect_speech Return "^'$(new_board_re "$n")"
    expect_speech Tab "^'$any_place_re, "
  done
  fail "no board with one solution in 20 deals"
}

# "MEDIAN / MAX" of the numbers given.
median_max() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] " / " v[NR] }'
}

# Plays the focused n x n board, empty, by ear alone: walks every cell row by row, back and forth,
# rebuilds the cages from what Orca said (cages.py), steps each cell to its digit on the way back
# and hears the congratulation, then prints the characters Orca said per cell. Returns 1, having
# changed nothing, when the clues allow more than one square (the caller deals again).
play_by_ear() {
  local n=$1 x y i step total=0 spaces=0 names=() answer presses=() row across=() upDown=() stepped=()
  read -r y x < <(place_of "$said_line")
  for ((i = 0; i < n * n; i++)); do names+=(""); done
  names[(y - 1) * n + x - 1]=${said_line%.}
  total=$said_chars
  # From the cell the focus is on to the first, then down the rows.
  move() {
    local key=$1 nx=$2 ny=$3
    expect_speech "$key" "^'$(place_re "$nx" "$ny"), "
    total=$((total + said_chars))
    case $key in
      Left | Right) across+=("$said_chars") ;;
      *) upDown+=("$said_chars") ;;
    esac
    x=$nx y=$ny
    [[ -z ${names[(y - 1) * n + x - 1]} ]] && names[(y - 1) * n + x - 1]=${said_line%.}
    return 0
  }
  while ((y > 1)); do move Up "$x" $((y - 1)); done
  while ((x > 1)); do move Left $((x - 1)) "$y"; done
  for ((row = 1; row <= n; row++)); do
    ((row > 1)) && move Down "$x" "$row"
    if ((row % 2 == 1)); then
      while ((x < n)); do move Right $((x + 1)) "$y"; done
    else
      while ((x > 1)); do move Left $((x - 1)) "$y"; done
    fi
  done
  answer=$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1:]))' "${names[@]}" |
    python3 "$(dirname "${BASH_SOURCE[0]}")/cages.py") || fail "the cells Orca read make no board: ${names[*]}"
  [[ $answer == *'"solutions": 1'* ]] || return 1
  read -ra presses < <(python3 -c 'import json, sys; print(" ".join(str(c) for row in json.load(sys.stdin)["presses"] for c in row))' <<<"$answer")
  local left=$((n * n))
  # Back the way the walk came, each cell stepped up to its digit; the last step finishes it.
  for ((row = n; row >= 1 && left > 0; row--)); do
    ((row < n)) && move Up "$x" "$row"
    while :; do
      for ((step = 1; step <= presses[(y - 1) * n + x - 1]; step++)); do
        expect_speech space "^'$step\\.?'"
        total=$((total + said_chars)) spaces=$((spaces + said_chars))
        stepped+=("$said_chars")
      done
      presses[(y - 1) * n + x - 1]=0
      left=$((left - 1))
      ((left > 0)) || break
      if ((row % 2 == 1)); then
        ((x > 1)) || break
        move Left $((x - 1)) "$y"
      else
        ((x < n)) || break
        move Right $((x + 1)) "$y"
      fi
    done
  done
  expect_speech "" "$(literal "$text_Congratulation")"
  total=$((total + said_chars))
  echo "A whole $n x $n game by ear: $total characters, $((total / (n * n))) per cell, $((100 * spaces / total)) % after Space"
  echo "  characters per move, median / max: Left/Right $(median_max "${across[@]}"), Up/Down $(median_max "${upDown[@]}"), Space $(median_max "${stepped[@]}")"
  # Every move gives a whole name, so a game is slow by ear; at most 200 characters per cell.
  ((total <= 200 * n * n)) || fail "a whole game took $((total / (n * n))) characters per cell, more than 200"
  expect_speech "" "^'$(literal "$text_OkButton") push button"
  expect_speech Return "^'$(place_re "$x" "$y"), "
}
