#!/usr/bin/env bash
# Maps the dialogs' Chinese fonts (宋体 alias SimSun, and the dialog default
# MS Shell Dlg) to WenQuanYi Micro Hei in the Wine prefix $WINEPREFIX.
# Without it Wine draws Chinese text as boxes.
set -euo pipefail
wine=${WINE:-/usr/lib/wine/wine64}

# Wine converts its arguments to UTF-16 by the locale's character set, and
# two of the value names are Chinese.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

for name in 宋体 SimSun "MS Shell Dlg"; do
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /t REG_SZ \
    /d "WenQuanYi Micro Hei" /f >/dev/null
done
