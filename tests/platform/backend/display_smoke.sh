#!/usr/bin/env bash
# Smoke test of the SDL display on a virtual X server: the real program and a small demo
# are first run headless through a scenario that saves each window's pixels and the
# window tree after every step; then they run on the display, where xdotool repeats the
# steps (menu, menu item, toolbar button, drop-down list, message-box button, Esc) at the
# same screen places and each window on the screen must come to show the same pixels.
# The program and the demo are also resized the way a user would.
# Usage: display_smoke.sh PROGRAM DEMO SCENARIO_FOLDER
set -u
program=$1 demo=$2 scenarios=$3
step_seconds=${SMOKE_STEP_SECONDS:-30}

if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xdotool import compare convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "display smoke test skipped: '$tool' is not installed (Debian: xvfb xauth xdotool imagemagick)"
            exit 77
        fi
    done
    SMOKE_INSIDE_XVFB=1 exec timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

# The Linux program looks for leaks at exit, with the suppressions of the tests.
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")/../../support" && pwd)/lsan.supp
work=$(pwd)/display_smoke
rm -rf "$work" && mkdir -p "$work"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Screen rectangle "left top right bottom" of the first window in a tree file whose line has TEXT.
tree_rect() {
    grep -F -m1 -- "$2" "$1" | sed -E 's/.* rect=\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/'
}

# Screen position of a client point of a framed top-level window (even side and bottom edges).
client_point() {  # tree text x y
    local line l t r b cw ch edge
    line=$(grep -F -m1 -- "$2" "$1")
    read -r l t r b <<<"$(tree_rect "$1" "$2")"
    cw=$(sed -E 's/.* client=([0-9]+)x([0-9]+).*/\1/' <<<"$line")
    ch=$(sed -E 's/.* client=([0-9]+)x([0-9]+).*/\2/' <<<"$line")
    edge=$(((r - l - cw) / 2))
    echo "$((l + edge + $3)) $((b - edge - ch + $4))"
}

click_at() {
    xdotool mousemove --sync "$1" "$2" click 1
}

# The native window of a top-level window with this title: "x y width height" on the screen.
native_rect() {
    local id geometry WINDOW X Y WIDTH HEIGHT SCREEN
    id=$(timeout "$step_seconds" xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
    [ -n "$id" ] || return 1
    geometry=$(xdotool getwindowgeometry --shell "$id") || return 1
    eval "$geometry"
    echo "$X $Y $WIDTH $HEIGHT"
}

# Waits until the screen at x y w h shows the headless picture of a window whose
# top-left corner is at wl wt, or the time is up.
expect_screen() {  # label expected.png wl wt x y w h
    local label=$1 png=$2 wl=$3 wt=$4 x=$5 y=$6 w=$7 h=$8
    local dir=$work/$label
    mkdir -p "$dir"
    convert "$png" -crop "${w}x${h}+$((x - wl))+$((y - wt))" +repage "$dir/expected.png"
    local deadline=$((SECONDS + step_seconds))
    local differ=unknown
    while :; do
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$dir/screen.png" 2>/dev/null
        differ=$(compare -metric AE "$dir/expected.png" "$dir/screen.png" "$dir/difference.png" 2>&1 >/dev/null)
        if [ "$differ" = "0" ]; then
            echo "ok: $label ($w x $h pixels as headless)"
            return 0
        fi
        [ $SECONDS -ge $deadline ] && break
        sleep 0.2
    done
    fail "$label: $differ pixels differ from the headless run (see $dir)"
    return 1
}

run_headless() {  # name program scenario
    mkdir -p "$work/$1/headless"
    (cd "$work/$1/headless" && MURRELIN_DISPLAY=headless MURRELIN_SCENARIO=$3 timeout 120 "$2") ||
        { fail "$1: the headless run failed"; return 1; }
}

start_on_display() {  # name program
    mkdir -p "$work/$1/display"
    (cd "$work/$1/display" && MURRELIN_DISPLAY=sdl exec "$2" >"$work/$1/display/output.txt" 2>&1) &
    pid=$!
}

finish() {  # name: the program must end by itself with code 0
    local name=$1
    local deadline=$((SECONDS + step_seconds))
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: still running after Esc"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    [ $code -eq 0 ] || fail "$name: ended with code $code"
    cat "$work/$name/display/output.txt"
}

# The user sizes the demo's native window (no window manager: xdotool does it): the demo
# tells its new client size in its title once the size-move is over, and the screen shows
# the top-left part of its former picture. Then a size below the demo's smallest one
# (250 x 200) is refused: the native window comes back to that size.
resize_by_user() {  # tree frame-text x y width height
    local line l t r b cw ch id
    line=$(grep -F -m1 -- "$2" "$1")
    read -r l t r b <<<"$(tree_rect "$1" "$2")"
    ch=$(sed -E 's/.* client=([0-9]+)x([0-9]+).*/\2/' <<<"$line")
    local menu=$(($6 - ch)) frame_w=$((r - l - $5)) frame_h=$((b - t - $6))
    id=$(xdotool search --onlyvisible --name '^Display Demo$' | head -1)
    if [ -z "$id" ]; then
        fail "demo-resize: the demo's window is gone"
        return
    fi
    xdotool windowsize "$id" 300 200
    if timeout "$step_seconds" xdotool search --sync --name "^Display Demo sized 1/1 to 300x$((200 - menu))\$" >/dev/null; then
        echo "ok: demo-resize (one WM_ENTERSIZEMOVE ... WM_EXITSIZEMOVE, client 300x$((200 - menu)))"
        expect_screen demo-resized "$h/answered.png" "$l" "$t" "$3" "$4" 300 200
    else
        fail "demo-resize: the title does not tell one finished size-move to 300x$((200 - menu)): $(xdotool getwindowname "$id")"
    fi
    xdotool windowsize "$id" 100 80
    local want="$((250 - frame_w))x$((200 - frame_h))" got="" deadline=$((SECONDS + step_seconds))
    local geometry WINDOW X Y WIDTH HEIGHT SCREEN
    while [ $SECONDS -lt $deadline ]; do
        geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || { got="no window"; break; }
        eval "$geometry"
        got="${WIDTH}x${HEIGHT}"
        [ "$got" = "$want" ] && break
        sleep 0.2
    done
    if [ "$got" = "$want" ]; then echo "ok: demo-smallest (held at $want)"; else fail "demo-smallest: $got, not $want"; fi
}

# The user sizes the program's native window as the headless run sized its frame: once
# the size-move is over the screen shows the same pixels: the view its scene, not white,
# and without the paint mark (client 30,30 to 40,40) that only a new frame covers.
resize_program() {  # tree frame-text x y width height
    local l t r b id
    read -r l t r b <<<"$(tree_rect "$1" "$2")"
    id=$(xdotool search --onlyvisible --name '^Murrelin$' | head -1)
    local w=$((r - l - (fr - fl - $5))) ht=$((b - t - (fb - ft - $6)))
    xdotool windowsize "$id" "$w" "$ht"
    expect_screen murrelin-resized "$h/resized.png" "$l" "$t" "$3" "$4" "$w" "$ht"
}

# The Options dialog from the Options menu: its labels on the dialog's face colour, as
# headless; Cancel closes it.
options_dialog() {  # frame-text
    click_at $(client_point "$h/start.txt" "$1" 51 -10)
    read -r ml mt mr mb <<<"$(tree_rect "$h/menu.txt" 'class="#32768"')"
    click_at $((ml + 30)) $((mt + 52))
    local dialog ol ot or ob cl ct cr cb
    read -r ol ot or ob <<<"$(tree_rect "$h/options.txt" 'text="Options"')"
    if ! dialog=$(native_rect Options); then
        fail "murrelin: no dialog titled Options appeared"
        return
    fi
    expect_screen murrelin-options "$h/options.png" "$ol" "$ot" $dialog
    read -r cl ct cr cb <<<"$(tree_rect "$h/options.txt" 'text="Cancel"')"
    click_at $((cl + 10)) $((ct + 10))
    timeout "$step_seconds" bash -c 'while xdotool search --onlyvisible --name "^Options\$" >/dev/null; do sleep 0.2; done' ||
        fail "murrelin: the Options dialog stayed after Cancel"
}

# --- the program: toolbar button, a menu and its item, Esc -----------------------
if run_headless murrelin "$program" "$scenarios/smoke_murrelin.scenario"; then
    h=$work/murrelin/headless
    start_on_display murrelin "$program"
    frame='class="D3D Window Parent"'
    read -r fl ft fr fb <<<"$(tree_rect "$h/start.txt" "$frame")"
    if ! native=$(native_rect Murrelin); then
        fail "murrelin: no window titled Murrelin appeared"
    else
        expect_screen murrelin-start "$h/start.png" "$fl" "$ft" $native
        read -r tl tt tr tb <<<"$(tree_rect "$h/start.txt" 'class="ToolbarWindow32"')"
        click_at $((tl + 140)) $((tt + 13))
        expect_screen murrelin-toolbar "$h/rotate.png" "$fl" "$ft" $native
        click_at $(client_point "$h/start.txt" "$frame" 51 -10)
        read -r ml mt mr mb <<<"$(tree_rect "$h/menu.txt" 'class="#32768"')"
        expect_screen murrelin-menu "$h/menu.png" "$ml" "$mt" "$ml" "$mt" $((mr - ml)) $((mb - mt))
        click_at $((ml + 30)) $((mt + 10))
        expect_screen murrelin-item "$h/chosen.png" "$fl" "$ft" $native
        resize_program "$h/resized.txt" "$frame" $native
        options_dialog "$frame"
        xdotool key Escape
    fi
    finish murrelin
fi

# --- the demo: a drop-down list, a menu item opening a message box, its Cancel button,
# a resize, Esc
if run_headless demo "$demo" "$scenarios/smoke_demo.scenario"; then
    h=$work/demo/headless
    start_on_display demo "$demo"
    frame='class="Display Demo"'
    read -r fl ft fr fb <<<"$(tree_rect "$h/start.txt" "$frame")"
    if ! native=$(native_rect "Display Demo"); then
        fail "demo: no window titled Display Demo appeared"
    else
        expect_screen demo-start "$h/start.png" "$fl" "$ft" $native
        read -r cl ct cr cb <<<"$(tree_rect "$h/start.txt" 'class="COMBOBOX"')"
        click_at $((cl + 140)) $((ct + 10))
        read -r ll lt lr lb <<<"$(tree_rect "$h/list.txt" 'class="ComboLBox"')"
        expect_screen demo-drop-down "$h/list.png" "$ll" "$lt" "$ll" "$lt" $((lr - ll)) $((lb - lt))
        click_at $((ll + 20)) $((lt + 30))
        expect_screen demo-chosen "$h/chosen.png" "$fl" "$ft" $native
        click_at $(client_point "$h/start.txt" "$frame" 16 -10)
        read -r ml mt mr mb <<<"$(tree_rect "$h/menu.txt" 'class="#32768"')"
        expect_screen demo-menu "$h/menu.png" "$ml" "$mt" "$ml" "$mt" $((mr - ml)) $((mb - mt))
        click_at $((ml + 20)) $((mt + 10))
        read -r bl bt br bb <<<"$(tree_rect "$h/box.txt" 'class="MessageBox"')"
        if ! box=$(native_rect Question); then
            fail "demo: no message box titled Question appeared"
        else
            expect_screen demo-box "$h/box.png" "$bl" "$bt" $box
            read -r cl ct cr cb <<<"$(tree_rect "$h/box.txt" 'text="Cancel"')"
            click_at $((cl + 10)) $((ct + 10))
            expect_screen demo-answered "$h/answered.png" "$fl" "$ft" $native
        fi
        resize_by_user "$h/start.txt" "$frame" $native
        xdotool key Escape
    fi
    finish demo
fi

if [ $failures -ne 0 ]; then
    echo "$failures display smoke checks failed"
    exit 1
fi
echo "the display shows what the headless runs drew"
