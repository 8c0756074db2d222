#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks it with
# lintian. Where the tests run as root on a throw-away machine (CI, or
# SNAPHOLD_TEST_DPKG=1), it also installs the package with dpkg, runs the
# installed program and removes the package again.
#   check-package.sh BUILD_DIR
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb="$(ls "$out"/snaphold_*.deb)"
echo "check-package: built $(basename "$deb")"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6svg6 qt6-translations-l10n libcanberra0 libxcb1; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" | tee "$out/lintian.log" || fail "lintian reports errors"
else
  echo "check-package: lintian is missing; the package is not linted"
fi

if [ "$(id -u)" -eq 0 ] && { [ "${CI:-}" = true ] || [ "${SNAPHOLD_TEST_DPKG:-}" = 1 ]; }; then
  dpkg-query -W snaphold >/dev/null 2>&1 && fail "snaphold is installed already; not touching it"
  dpkg -i "$deb" >/dev/null
  /usr/bin/snaphold --version | grep -qx 'Snaphold 5.05' || { dpkg -r snaphold >/dev/null; fail "the installed program does not run"; }
  /usr/bin/snaphold --help | grep -qF 'Data files: /usr/share/snaphold/' || { dpkg -r snaphold >/dev/null; fail "no data folder"; }
  [ -f /usr/share/applications/com.tarnwell.snaphold.desktop ] || { dpkg -r snaphold >/dev/null; fail "no menu entry"; }
  dpkg -r snaphold >/dev/null
  [ ! -e /usr/bin/snaphold ] || fail "dpkg -r left the program behind"
  [ ! -e /usr/share/snaphold ] || fail "dpkg -r left share/snaphold behind"
  echo "check-package: installed, ran and removed cleanly"
else
  echo "check-package: install and removal are tried only as root with CI=true or SNAPHOLD_TEST_DPKG=1"
fi
