#!/usr/bin/env bash
# Smoke test of the 64-bit Windows program under Wine on a virtual X server, with Wine's
# own D3DX. The Linux program first runs headless through open_bitmap.scenario, which
# saves the frame's pixels and window tree; then murrelin.exe runs under Wine in a fresh
# prefix, and xdotool repeats the steps with the keyboard: the frame must have the
# headless frame's size, Open Bitmap through the dialog (a typed path) must show the
# image in the pane with the very pixels of the headless run (the pane is pure GDI),
# Plane Select and Options must open and close, and Esc must end the program with code 0.
# No mesh is opened: Wine's D3DX lacks D3DXConvertMeshSubsetToSingleStrip, so loading a
# mesh fails there; the working folder holds no media, so the start-up mesh is not found.
# What it saw is left in ./windows_smoke.
# Usage: windows_smoke_under_wine.sh WINDOWS_PROGRAM LINUX_PROGRAM SCENARIO_FOLDER
set -u
exe=$1 program=$2 scenarios=$3
step_seconds=${SMOKE_STEP_SECONDS:-60}

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64

if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
    if [ -z "$wine" ]; then
        echo "windows smoke test skipped: wine64 is not installed (Debian: wine64 mesa-vulkan-drivers)"
        exit 77
    fi
    for tool in xvfb-run xdotool import compare convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "windows smoke test skipped: '$tool' is not installed (Debian: xvfb xauth xdotool imagemagick)"
            exit 77
        fi
    done
    if [ ! -f "$exe" ]; then
        echo "windows smoke test skipped: $exe is not built" \
            "(cmake -S . -B build/windows-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake)"
        exit 77
    fi
    SMOKE_INSIDE_XVFB=1 exec timeout 400 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

# The Linux program looks for leaks at exit, with the suppressions of the tests.
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")/../support" && pwd)/lsan.supp
work=$(pwd)/windows_smoke
rm -rf "$work" && mkdir -p "$work/headless" "$work/wine" "$work/media"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# An image with no two equal rows or columns, so a shifted, flipped or stretched copy
# cannot pass.
convert -size 90x70 gradient:red-blue \( -size 70x90 gradient:black-lime -rotate 90 \) \
    -compose plus -composite -type truecolor BMP3:"$work/image.bmp"
cp "$work/image.bmp" "$work/headless/image.bmp"

# Screen rectangle "left top right bottom" of the first window in a tree file whose line has TEXT.
tree_rect() {
    grep -F -m1 -- "$2" "$1" | sed -E 's/.* rect=\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/'
}

client_size() {  # tree text: "width height"
    grep -F -m1 -- "$2" "$1" | sed -E 's/.* client=([0-9]+)x([0-9]+).*/\1 \2/'
}

# Waits until a visible top-level window titled exactly TITLE exists; prints its X id.
wait_for_window() {
    timeout "$step_seconds" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

wait_until_gone() {  # title
    local deadline=$((SECONDS + step_seconds))
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

# Opens a menu of the frame with its mnemonic, goes DOWN items down from the first one and
# chooses that item; a dialog titled TITLE must appear. Escape must close it again.
open_and_close() {  # alt-key downs title
    local downs=() i
    for ((i = 0; i < $2; i++)); do downs+=(Down); done
    xdotool key "$1" && sleep 0.5 && xdotool key "${downs[@]}" Return
    if [ -z "$(wait_for_window "$3")" ]; then
        fail "$3: the dialog did not open"
        return 1
    fi
    xdotool key Escape
    if wait_until_gone "$3"; then echo "ok: $3 opens and closes"; else fail "$3: Escape does not close the dialog"; fi
}

# The pane between the toolbar and the scroll bars (x y w hgt, client coordinates) must come
# to show the pixels of the headless picture NAME.png.
expect_pane() {  # name what
    local differ
    convert "$h/$1.png" -crop "${w}x${hgt}+$((pl - fl))+$((tb - ft))" +repage "$work/$1-expected.png"
    local deadline=$((SECONDS + step_seconds))
    while :; do
        import -window root -crop "${w}x${hgt}+$((screen_left + x))+$((screen_top + y))" +repage \
            "$work/$1-screen.png" 2>/dev/null
        differ=$(compare -metric AE "$work/$1-expected.png" "$work/$1-screen.png" "$work/$1-difference.png" 2>&1 >/dev/null)
        [ "$differ" = "0" ] && break
        [ $SECONDS -ge $deadline ] && break
        sleep 0.5
    done
    import -window root "$work/$1-wine.png" 2>/dev/null
    if [ "$differ" = "0" ]; then
        echo "ok: $1: the pane shows $2 (${w} x ${hgt} pixels as headless)"
    else
        fail "$1: $differ pane pixels differ from the headless run (see $work)"
    fi
}

# --- the Linux program, headless --------------------------------------------------------
# The install path names an empty folder: no start-up mesh, as under Wine.
if ! (cd "$work/headless" && MURRELIN_DISPLAY=headless MURRELIN_INSTALL_PATH=$work/media \
    MURRELIN_SCENARIO=$scenarios/open_bitmap.scenario timeout 120 "$program" >output.txt 2>&1); then
    cat "$work/headless/output.txt"
    echo "FAIL: the headless run failed"
    exit 1
fi
h=$work/headless
frame='class="D3D Window Parent"'
read -r fl ft fr fb <<<"$(tree_rect "$h/opened.txt" "$frame")"
read -r cw ch <<<"$(client_size "$h/opened.txt" "$frame")"
edge=$(((fr - fl - cw) / 2))
client_left=$((fl + edge)) client_top=$((fb - edge - ch))
# The image pane is the frame's right half: a toolbar on top, standard scroll bars (which
# Wine draws in a style of its own) along the right and bottom edges.
read -r pl pt pr pb <<<"$(tree_rect "$h/opened.txt" 'class="Iwin"')"
read -r tl tt tr tb <<<"$(tree_rect "$h/opened.txt" 'class="ToolbarWindow32"')"
while read -r l t r b; do
    if [ $((r - l)) -lt $((b - t)) ]; then pr=$l; else pb=$t; fi
done < <(grep -F 'class="SCROLLBAR"' "$h/opened.txt" |
    sed -E 's/.* rect=\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/')

# --- the Windows program under Wine -----------------------------------------------------
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries; Wine's builtin D3DX.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;d3dx9_43=b"
# Wine's and Mesa's caches stay in the build folder too.
export XDG_CACHE_HOME=$work/home/cache XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
"$wine" wineboot -i >"$work/wineboot.txt" 2>&1
# Wine's OpenGL renderer shows nothing in a child window on Xvfb; lavapipe's Vulkan does.
"$wine" reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d vulkan /f >>"$work/wineboot.txt" 2>&1
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver
"$wineserver" -w

(cd "$work/wine" && exec "$wine" "$exe" >output.txt 2>&1) &
pid=$!

id=$(wait_for_window Murrelin)
if [ -z "$id" ]; then
    fail "no window titled Murrelin appeared"
else
    # Without a window manager Wine's X window is the frame's menu bar and client area.
    eval "$(xdotool getwindowgeometry --shell "$id")"
    menu=$((HEIGHT - ch))
    if [ "$WIDTH" -eq "$cw" ] && [ "$menu" -gt 10 ] && [ "$menu" -lt 40 ]; then
        echo "ok: frame (client ${cw}x${ch} under a ${menu}-pixel menu bar, as headless: $((fr - fl)) x $((fb - ft)))"
    else
        fail "frame: ${WIDTH}x${HEIGHT} on the screen, headless client ${cw}x${ch}"
    fi
    screen_left=$X screen_top=$((Y + HEIGHT - ch))

    # File/Open Bitmap (the second item), the path typed into the dialog's name field.
    xdotool key alt+f && sleep 0.5 && xdotool key Down Return
    if [ -z "$(wait_for_window Open)" ]; then
        fail "Open Bitmap: no dialog titled Open appeared"
    else
        sleep 0.5
        xdotool type --delay 20 "Z:${work//\//\\}\\image.bmp"
        xdotool key Return
        wait_until_gone Open || fail "Open Bitmap: the dialog stays open"
    fi

    x=$((pl - client_left)) y=$((tb - client_top)) w=$((pr - pl)) hgt=$((pb - tb))
    expect_pane opened "the image tiled"
    # The toolbar's first button zooms in.
    xdotool mousemove --sync $((screen_left + pl - client_left + 12)) $((screen_top + tt - client_top + 13)) click 1
    expect_pane zoomed "the image zoomed in by the toolbar"

    open_and_close alt+o 1 "Plane Select"
    open_and_close alt+o 2 Options
    xdotool key Escape
fi

deadline=$((SECONDS + step_seconds))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "still running after Esc"
    "$wineserver" -k
fi
wait "$pid"
code=$?
[ $code -eq 0 ] || fail "murrelin.exe ended with code $code"
"$wineserver" -k 2>/dev/null
grep -v XGetInputFocus "$work/wine/output.txt"

if [ $failures -ne 0 ]; then
    echo "$failures windows smoke checks failed"
    exit 1
fi
echo "the Windows program runs under Wine and its pane shows what the Linux build draws"
