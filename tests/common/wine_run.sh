#!/bin/sh
# Runs a Windows program under Wine's 64-bit loader in the Wine prefix that WINEPREFIX
# names, with Wine's own messages off. Refuses to run without one, so that a test never
# makes or changes the user's own prefix (~/.wine): wine_prefix.py makes one.
if [ -z "$WINEPREFIX" ]; then
  echo "wine_run.sh: WINEPREFIX is not set; run the tests through wine_prefix.py" >&2
  exit 1
fi
WINEDEBUG=-all exec "${LUMENO_WINE64:-/usr/lib/wine/wine64}" "$@"
