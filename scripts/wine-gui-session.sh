#!/usr/bin/env bash
# A session for the GUI tests: an X server of its own (Xvfb on the first
# free display of :91..:99), a Wine prefix with Chinese fonts, Wine's own
# window captions (there is no window manager to draw them), and a Chinese
# locale so that the programs' ANSI code page is 936.
#
#   scripts/wine-gui-session.sh COMMAND [ARG...]
#       runs COMMAND inside a session, stops the X server after it and
#       exits with COMMAND's exit code.
#   source scripts/wine-gui-session.sh; gui_session_start; ...; gui_session_stop
#
# Environment: WINEPREFIX (default build/wineprefix, as in test.sh).

gui_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
gui_wine=/usr/lib/wine/wine64
gui_wineserver=/usr/lib/wine/wineserver
gui_xvfb_pid=

# Wine takes the code page from the C library's locale, not from the
# environment variables alone or the prefix's registry (it rewrites the
# registry value at every start). A locale compiled into the build tree
# (glibc's LOCPATH) needs no change to the system; an unknown locale would
# also leave Wine unable to convert non-ASCII file names and arguments.
gui_prepare_locale() {
  local dir=$gui_root/build/locale
  if [ ! -f "$dir/zh_CN.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$dir"
    localedef -i zh_CN -f UTF-8 "$dir/zh_CN.UTF-8" || [ -f "$dir/zh_CN.UTF-8/LC_CTYPE" ] || {
      echo "wine-gui-session: cannot compile the zh_CN.UTF-8 locale (package locales)" >&2
      return 1
    }
  fi
  export LOCPATH=$dir
  # Bash itself looks the locale up without LOCPATH and would warn.
  export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8 2>/dev/null
}

gui_start_xvfb() {
  local display
  for display in 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    gui_xvfb_pid=$!
    local tries
    for tries in $(seq 50); do
      [ -S "/tmp/.X11-unix/X$display" ] && { export DISPLAY=":$display"; return 0; }
      kill -0 "$gui_xvfb_pid" 2>/dev/null || break # lost the display to another server
      sleep 0.1
    done
    kill "$gui_xvfb_pid" 2>/dev/null
    gui_xvfb_pid=
  done
  echo "wine-gui-session: no free X display in :91..:99" >&2
  return 1
}

gui_prepare_prefix() {
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX=${WINEPREFIX:-$gui_root/build/wineprefix}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$gui_wine" wineboot --init >/dev/null 2>&1
  fi
  WINE=$gui_wine "$gui_root/scripts/wine-fonts.sh" || return 1
  "$gui_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null ||
    return 1
  # The registry reaches the disk when the server ends; the next server
  # then starts on this session's display.
  "$gui_wineserver" -w
}

gui_session_start() {
  gui_prepare_locale && gui_start_xvfb && gui_prepare_prefix
}

gui_session_stop() {
  if [ -n "$gui_xvfb_pid" ]; then
    kill "$gui_xvfb_pid" 2>/dev/null
    wait "$gui_xvfb_pid" 2>/dev/null
    gui_xvfb_pid=
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
  fi
  trap gui_session_stop EXIT
  gui_session_start || exit 1
  "$@"
fi
