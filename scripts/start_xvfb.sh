#!/usr/bin/env bash
# Sourced by scripts/e2e and scripts/run. start_xvfb LOG starts Xvfb on a display number that the server
# picks itself (-displayfd), so a display taken by someone else is never driven; once the server accepts
# clients it sets DISPLAY and xvfb (its process id), or fails with the server's output in LOG.
start_xvfb() {
  local number_file number
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$1" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] || ! kill -0 "$xvfb" 2>/dev/null && break
    sleep 0.1
  done
  number="$(cat "$number_file")"
  rm -f "$number_file"
  if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "Xvfb did not start; its output is in $1" >&2
    return 1
  fi
  export DISPLAY=":$number"
}
