#!/usr/bin/env bash
# Sets up, builds and starts Quellon on the bundled sample design. Without a display it says so
# and draws the sample's main plots into image files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quellon quellon-cli quellon_data

BIN=build/bin
# The sample design: the bundled transducer with a burst excitation (every plot has data), else
# the 5 MHz imaging element, else the first design there is.
SAMPLE=""
for f in "$BIN/DATA/Tuned cable burst 2.25MHz.dat" "$BIN/DATA/Imaging 5MHz.dat" "$BIN"/DATA/*.dat "$BIN"/DATA/*.DAT; do
  if [ -f "$f" ]; then SAMPLE="$f"; break; fi
done

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ -n "$SAMPLE" ]; then
    echo "Opening $SAMPLE"
    exec "$BIN/quellon" "$SAMPLE"
  fi
  echo "No sample design in $BIN/DATA; starting without one."
  exec "$BIN/quellon"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the window cannot open here."
if [ -z "$SAMPLE" ]; then
  echo "No sample design in $BIN/DATA to render either." >&2
  exit 1
fi
OUT="out/sample-plots"
mkdir -p "$OUT"
echo "Rendering the main plots of $SAMPLE into $OUT/ with quellon-cli render:"
status=0
for plot in 11 12 14 16 17 21 24 31 33 34; do
  png="$OUT/plot-$plot.png"
  if "$BIN/quellon-cli" render "$SAMPLE" --plot "$plot" -o "$png" --size 1200x800 --yes 2>"$OUT/plot-$plot.log"; then
    echo "  $png"
    rm -f "$OUT/plot-$plot.log"
  else
    echo "  plot $plot failed: see $OUT/plot-$plot.log" >&2
    status=1
  fi
done
echo "Open the images in $(cd "$OUT" && pwd) with any image viewer."
exit $status
