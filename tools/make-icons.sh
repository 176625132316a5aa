#!/bin/sh
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Renders the app icon's PNG sizes and the Windows .ico from the one SVG.
# Run by hand after changing the SVG, and commit what it writes; the build
# uses the committed files and needs neither tool.
#   needs: rsvg-convert (librsvg2-bin) and convert (imagemagick)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
icons=$root/data/icons
svg=$icons/nl.truthordare.TruthOrDare.svg
sizes=$(grep -x '[0-9][0-9]*' "$icons/sizes.txt")

pngs=""
for size in $sizes; do
    mkdir -p "$icons/${size}x$size"
    png=$icons/${size}x$size/nl.truthordare.TruthOrDare.png
    rsvg-convert --width "$size" --height "$size" --output "$png" "$svg"
    pngs="$pngs $png"
done

# Every size in one .ico, each rendered from the SVG rather than scaled from
# another; Windows stores the 256 px one as PNG.
# shellcheck disable=SC2086
convert $pngs -strip "$icons/truth-or-dare.ico"
echo "wrote$pngs $icons/truth-or-dare.ico"
