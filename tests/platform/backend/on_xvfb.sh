#!/usr/bin/env bash
# Runs a command on a virtual X server of its own; skipped (77) without xvfb-run.
if ! command -v xvfb-run >/dev/null; then
    echo "skipped: 'xvfb-run' is not installed (Debian: xvfb xauth)"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
