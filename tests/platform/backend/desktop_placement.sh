#!/usr/bin/env bash
# The program on a virtual X server with a window manager (openbox), read back from the X
# server: the user moves the frame, maximises it and restores it by double-clicks on its
# title bar, and it must come back to the place and size it had; with Options up the frame
# (disabled) must take neither a maximise nor a restore and its view keep its pixels; then the Open Bitmap
# dialog (its owner named by the image pane) must open centred on the frame, wholly on
# the screen, and carry WM_TRANSIENT_FOR the frame; the Open Mesh File dialog, which has
# no owner, centred on the screen and transient for no window. What it saw is left in
# desktop_placement/ under the working folder.
# Usage: desktop_placement.sh PROGRAM
set -u
program=$1
step_seconds=${PLACEMENT_STEP_SECONDS:-30}

if [ -z "${PLACEMENT_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xdotool xwininfo xprop openbox import; do
        if ! command -v "$tool" >/dev/null; then
            echo "desktop placement test skipped: '$tool' is not installed (Debian: xvfb xauth xdotool x11-utils openbox imagemagick)"
            exit 77
        fi
    done
    PLACEMENT_INSIDE_XVFB=1 exec timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")/../../support" && pwd)/lsan.supp
work=$(pwd)/desktop_placement
rm -rf "$work" && mkdir -p "$work"
failures=0
screen_width=1280 screen_height=1024

fail() {
    echo "FAIL: $*"
    import -window root "$work/failure-$((failures + 1)).png" 2>/dev/null
    failures=$((failures + 1))
}

# "x y width height" of what the native window shows, on the screen.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {if (w) print x, y, w, h}'
}

# The geometry once it has stayed the same for a second (the window manager and the
# program have both had their say), or the last one read when the time is up.
settled_geometry() {
    local last now deadline=$((SECONDS + step_seconds))
    last=$(geometry "$1")
    while [ $SECONDS -lt $deadline ]; do
        sleep 1
        now=$(geometry "$1")
        [ "$now" = "$last" ] && break
        last=$now
    done
    echo "$last"
}

# Waits until the window's width is (or is not) the screen's: "maximised" or "normal".
wait_for_state() {  # id state
    local x y w h deadline=$((SECONDS + step_seconds))
    while [ $SECONDS -lt $deadline ]; do
        read -r x y w h <<<"$(geometry "$1")"
        if [ "$2" = maximised ] && [ "${w:-0}" -eq $screen_width ]; then return 0; fi
        if [ "$2" = normal ] && [ -n "${w:-}" ] && [ "$w" -lt $screen_width ]; then return 0; fi
        sleep 0.2
    done
    return 1
}

# A double-click on the title bar of the window manager's frame, which toggles maximise.
double_click_title() {  # id
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove --sync $((x + w / 2)) $((y - 10)) click --repeat 2 --delay 100 1
}

# Opens the frame's File menu by a click on its menu bar and chooses its item N (from 1) by keys.
choose_file_item() {  # frame-id n
    local x y w h downs=""
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove --sync $((x + 15)) $((y + 10)) click 1
    sleep 0.5
    for _ in $(seq "$2"); do downs="$downs Down"; done
    xdotool key $downs Return
}

# Two geometries the same but for a pixel or two of place (where the window manager puts a
# window back by its frame), and of the same size.
near_geometry() {  # "x y w h" "x y w h"
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    [ -n "$aw" ] && [ "$aw" = "$bw" ] && [ "$ah" = "$bh" ] && [ $(((ax - bx) * (ax - bx) + (ay - by) * (ay - by))) -le 8 ]
}

# Opens Options by its menu (Alt+O, up to its last item) and waits for the dialog.
open_options() {
    xdotool key alt+o
    sleep 0.5
    xdotool key Up Return
    timeout "$step_seconds" xdotool search --sync --onlyvisible --name '^Options$' >/dev/null ||
        fail "Options did not open"
    sleep 1
}

close_options() {
    xdotool key Escape
    timeout "$step_seconds" bash -c "while xdotool search --onlyvisible --name '^Options\$' >/dev/null; do sleep 0.2; done" ||
        fail "Options stayed after Escape"
}

# The colour of the view (at the frame's bottom-left corner, which no dialog covers).
view_colour() {
    local x y w h
    read -r x y w h <<<"$(geometry "$frame")"
    import -window root -crop "1x1+$((x + 10))+$((y + h - 10))" txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
}

# The view shows what it showed before the window manager's step.
check_view_kept() {  # label colour-before
    local colour
    colour=$(view_colour)
    if [ -n "$colour" ] && [ "$colour" = "$2" ]; then
        echo "ok: $1, the view still shows $colour"
    else
        fail "$1, the view shows ${colour:-nothing readable}, not $2"
    fi
}

transient_for() {  # id: the window it is transient for, in decimal, or nothing
    local said
    said=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null)
    [[ $said == *"window id # "* ]] && printf '%d\n' "${said##*# }"
}

# The dialog titled TITLE: centred on "x y w h" within a few pixels (the program centres
# whole windows, captions included, which the window manager draws), wholly on the screen,
# transient for the window given or for none.
check_dialog() {  # label title centred-on-geometry transient-id
    local label=$1 title=$2 over=$3 owner=$4 id dx dy dw dh ox oy ow oh
    id=$(timeout "$step_seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
    if [ -z "$id" ]; then
        fail "$label: no dialog titled $title appeared"
        return 1
    fi
    read -r dx dy dw dh <<<"$(settled_geometry "$id")"
    read -r ox oy ow oh <<<"$over"
    local off_x=$(((dx + dw / 2) - (ox + ow / 2))) off_y=$(((dy + dh / 2) - (oy + oh / 2)))
    if [ ${off_x#-} -le 12 ] && [ ${off_y#-} -le 12 ]; then
        echo "ok: $label centred ($dx,$dy ${dw}x$dh over $ox,$oy ${ow}x$oh)"
    else
        fail "$label: at $dx,$dy ${dw}x$dh, its centre off that of $ox,$oy ${ow}x$oh by $off_x,$off_y"
    fi
    if [ "$dx" -ge 0 ] && [ "$dy" -ge 0 ] && [ $((dx + dw)) -le $screen_width ] && [ $((dy + dh)) -le $screen_height ]; then
        echo "ok: $label on the screen"
    else
        fail "$label: at $dx,$dy ${dw}x$dh, not wholly on the screen"
    fi
    local transient
    transient=$(transient_for "$id")
    if [ "${transient:-none}" = "${owner:-none}" ]; then
        echo "ok: $label transient for ${owner:-no window}"
    else
        fail "$label: WM_TRANSIENT_FOR is ${transient:-absent}, not ${owner:-absent}"
    fi
    xdotool key Escape
    timeout "$step_seconds" bash -c "while xdotool search --onlyvisible --name '^$title\$' >/dev/null; do sleep 0.2; done" ||
        fail "$label: the dialog stayed after Escape"
}

openbox >"$work/openbox.txt" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

mkdir -p "$work/run"
(cd "$work/run" && MURRELIN_DISPLAY=sdl exec "$program" >"$work/output.txt" 2>&1) &
pid=$!
frame=$(timeout "$step_seconds" xdotool search --sync --onlyvisible --name '^Murrelin$' | head -1)
if [ -z "$frame" ]; then
    fail "no window titled Murrelin appeared"
else
    settled_geometry "$frame" >/dev/null
    xdotool windowmove "$frame" 200 150
    normal=$(settled_geometry "$frame")
    echo "the frame at $normal"

    double_click_title "$frame"
    if wait_for_state "$frame" maximised; then
        echo "ok: maximised to $(settled_geometry "$frame")"
        double_click_title "$frame"
        wait_for_state "$frame" normal || fail "the frame was not restored"
        restored=$(settled_geometry "$frame")
        if [ "$restored" = "$normal" ]; then
            echo "ok: restored to $restored"
        else
            fail "restored to $restored, not to $normal where it was"
        fi
    else
        fail "the frame was not maximised: $(geometry "$frame")"
    fi

    # With Options up the frame is disabled: the window manager's maximise and restore must
    # leave it as it was, its view showing what it showed.
    normal=$(settled_geometry "$frame")
    open_options
    shown=$(view_colour)
    double_click_title "$frame"
    sleep 2
    now=$(settled_geometry "$frame")
    if near_geometry "$now" "$normal"; then
        echo "ok: under Options the frame kept $now"
    else
        fail "under Options the frame took a maximise: $now, not $normal"
    fi
    check_view_kept "under Options, after a maximise" "$shown"
    close_options
    double_click_title "$frame"
    if wait_for_state "$frame" maximised; then
        maximised=$(settled_geometry "$frame")
        open_options
        double_click_title "$frame"
        sleep 2
        now=$(settled_geometry "$frame")
        if near_geometry "$now" "$maximised"; then
            echo "ok: under Options the maximised frame stayed $now"
        else
            fail "under Options the frame took a restore: $now, not $maximised"
        fi
        close_options
        double_click_title "$frame"
        wait_for_state "$frame" normal || fail "the frame was not restored once Options closed"
    else
        fail "the frame was not maximised once Options closed"
    fi

    frame_now=$(settled_geometry "$frame")
    choose_file_item "$frame" 2
    check_dialog "Open Bitmap" Open "$frame_now" "$frame"
    choose_file_item "$frame" 1
    check_dialog "Open Mesh File" "Open Mesh File" "0 0 $screen_width $screen_height" ""
    xdotool key Escape
fi

deadline=$((SECONDS + step_seconds))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program still runs after Esc"
    kill "$pid"
fi
wait "$pid"
code=$?
[ $code -eq 0 ] || fail "the program ended with code $code"
cat "$work/output.txt"
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null

if [ $failures -ne 0 ]; then
    echo "$failures desktop placement checks failed"
    exit 1
fi
echo "the window manager's placements reach the program and back"
