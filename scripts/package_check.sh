#!/usr/bin/env bash
# Builds the Debian package from a configured build (default build/ci),
# unpacks it into a scratch root and runs the installed binary from there:
# the package must hold the binary, the man page, the profiles, the bash
# completion, the copyright file and the changelog, lintian must find no
# error and no warning, hardening-check must pass, and the installed binary
# must find its profiles by name.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package check: $*" >&2
  exit 1
}

rm -f "$build"/velkarion_*.deb
if ! (cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
fi
deb=$(ls "$build"/velkarion_*.deb)

dpkg -c "$deb" | awk '{print $NF}' >"$scratch/contents"
for path in ./usr/bin/velkarion ./usr/share/man/man1/velkarion.1.gz \
            ./usr/share/bash-completion/completions/velkarion \
            ./usr/share/doc/velkarion/README.md ./usr/share/doc/velkarion/copyright \
            ./usr/share/doc/velkarion/changelog.gz ./usr/share/doc/velkarion/profiles/README.md \
            ./usr/share/doc/velkarion/examples/options.ini; do
  grep -qx "$path" "$scratch/contents" || fail "$deb lacks $path"
done
for profile in profiles/*.json; do
  grep -qx "./usr/share/velkarion/$profile" "$scratch/contents" || fail "$deb lacks $profile"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies found by shlibdeps"
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^project(velkarion VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  fail "the package version is not the project's"

for field in Depends Recommends Suggests; do
  echo "package check: $field: $(dpkg-deb -f "$deb" "$field")"
done
dpkg-deb -f "$deb" Recommends | grep -q 'libzip4' || fail "libzip4, which the archive items open, is not recommended"
dpkg-deb -f "$deb" Depends | grep -Eq 'sdl|png' && fail "SDL2 or libpng is a dependency, not a suggestion"

# lintian is run as the user running this (root in CI, which it only warns of).
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1; then
  cat "$scratch/lintian.log" >&2
  fail "lintian found errors or warnings"
fi
grep -v '^running with root privileges' "$scratch/lintian.log" || true

dpkg -x "$deb" "$scratch/root"
# Control-flow protection is checked apart: the program's code is built with
# -fcf-protection (main begins with endbr64, seen in the build's binary, as
# the package's is stripped), but Debian 12's own start files
# (Scrt1.o, crti.o, crtn.o, libc_nonshared.a) carry no IBT/SHSTK property, so
# the linker can mark no program of this release with it (/usr/bin/ls fails
# hardening-check's test the same way).
if ! hardening-check --nocfprotection "$scratch/root/usr/bin/velkarion" >"$scratch/hardening.log" 2>&1; then
  cat "$scratch/hardening.log" >&2
  fail "hardening-check"
fi
cat "$scratch/hardening.log"; echo
if [ "$(uname -m)" = x86_64 ]; then
  objdump -d --disassemble=main "$build/velkarion" | grep -A1 '<main>:' | grep -q endbr64 ||
    fail "the program's code is not built with -fcf-protection"
fi
installed="$scratch/root/usr/bin/velkarion"
"$installed" --version | grep -q '^velkarion ' || fail "--version"
"$installed" --list-machines >"$scratch/machines"
[ "$(wc -l <"$scratch/machines")" -eq "$(ls profiles/*.json | wc -l)" ] ||
  fail "--list-machines does not list the installed profiles"
LC_ALL=C.UTF-8 "$installed" --machine at-286-xms --report "$scratch/report.txt"
cmp -s "$scratch/report.txt" tests/goldens/report/report-at-286-xms.txt ||
  fail "the installed binary's report differs from the golden one"
LC_ALL=C "$installed" --machine at-286-xms --report "$scratch/ascii.txt"
LC_ALL=C grep -q '[^ -~]' "$scratch/ascii.txt" && fail "the report under LC_ALL=C is not ASCII"
"$installed" --report >/dev/null || fail "--report of this host"
"$installed" --check-options "$scratch/root/usr/share/doc/velkarion/examples/options.ini" >/dev/null ||
  fail "the installed example options file has problems"
echo "package check: $(basename "$deb") builds, installs and runs"
