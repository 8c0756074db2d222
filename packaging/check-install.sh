#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout with the
# desktop's own validators, and runs the installed program.
#   check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=com.tarnwell.snaphold
for f in bin/snaphold \
         share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml \
         share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png \
         share/man/man1/snaphold.1.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
file -b "$prefix/share/icons/hicolor/48x48/apps/$id.png" | grep -q '48 x 48' || fail "the 48 px icon is not 48 x 48"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"; fail "metainfo"; }
xmllint --noout "$prefix/share/mime/packages/$id.xml"
# The MIME database tool accepts the file and maps *.clp to our type.
mkdir -p "$prefix/mimedb/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$prefix/mimedb/mime/packages/"
update-mime-database "$prefix/mimedb/mime" 2>/dev/null
grep -q 'application/x-snaphold:\*\.clp' "$prefix/mimedb/mime/globs" || fail "*.clp is not mapped to the clip-list type"
# The manual page renders without a warning.
MANWIDTH=80 man -l "$prefix/share/man/man1/snaphold.1.gz" 2>"$prefix/man.err" | grep -q 'snaphold - clipboard history' \
  || fail "the manual page does not render"
[ ! -s "$prefix/man.err" ] || { cat "$prefix/man.err"; fail "the manual page renders with warnings"; }

# The installed program runs without a display for --version and --help, and
# finds its data files in the installed tree.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/snaphold" --version | grep -qx 'Snaphold 5.05' || fail "--version"
help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/snaphold" --help)"
grep -qF "Data files: $prefix/share/snaphold/" <<<"$help" || fail "the installed program does not find share/snaphold: $help"
for data in Languages/Deutsch.lng Languages/Deutsch.tips Languages/Français.lng Languages/Français.tips Snaphold.qch; do
  [ -e "$prefix/share/snaphold/$data" ] || fail "not installed: share/snaphold/$data"
done
echo "check-install: all checks passed"
