#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it as apt and a desktop would:
# its files, its dependencies against the libraries the game links, lintian's verdict, and
# that the unpacked game starts from wherever it lies.
#
#   package_test.sh BUILD_DIR SOURCE_DIR ICON_SIZE…
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
shift 2
icon_sizes=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
debs=("$work"/uptilt_*_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no uptilt_VERSION_ARCH.deb in $work"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Files: the game, every scene and prefab, the desktop entry, every icon, the man page, the
# documents Debian asks for.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
expect=(/usr/games/uptilt /usr/share/applications/uptilt.desktop
  /usr/share/icons/hicolor/scalable/apps/uptilt.svg /usr/share/man/man6/uptilt.6.gz
  /usr/share/doc/uptilt/copyright /usr/share/doc/uptilt/changelog.gz)
for size in "${icon_sizes[@]}"; do
  expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/uptilt.png")
done
while IFS= read -r f; do
  expect+=("/usr/share/games/uptilt/assets/${f#"$source/assets/"}")
done < <(find "$source/assets/scenes" "$source/assets/prefabs" -type f | sort)
for f in "${expect[@]}"; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done
if grep -q '^/usr/local\|^/home\|^/tmp\|^/work' "$work/files"; then
  fail "the package holds files outside /usr: $(grep '^/usr/local\|^/home\|^/tmp\|^/work' "$work/files" | head -3)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/uptilt"

# What the files are.
file -b "$game" | grep -q 'ELF.*executable.*, stripped' || fail "the game is not a stripped executable: $(file -b "$game")"
for size in "${icon_sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/uptilt.png"
  file -b "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon ${size}x${size}: $(file -b "$png")"
done
grep -q '<svg ' "$root/usr/share/icons/hicolor/scalable/apps/uptilt.svg" || fail "the SVG icon is no SVG"
gzip -dc "$root/usr/share/man/man6/uptilt.6.gz" | grep -q '^\.TH UPTILT 6' || fail "the man page has no .TH UPTILT 6 header"
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$root/usr/share/doc/uptilt/changelog.gz" | head -1 | grep -qF "uptilt ($version)" ||
  fail "the changelog's latest entry is not version $version"
gzip -dc "$root/usr/share/man/man6/uptilt.6.gz" | head -1 | grep -qF "uptilt $version" ||
  fail "the man page is not of version $version"
desktop="$root/usr/share/applications/uptilt.desktop"
for line in 'Type=Application' 'Exec=uptilt' 'Icon=uptilt' 'Categories=Game;Simulation;'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
fi

# No path of this machine's build in the game: it finds its assets relative to itself.
for path in "$source/assets" "$build"; do
  if grep -qF "$path" "$game"; then fail "the game has the build path $path compiled in"; fi
done

# Dependencies: the package of every shared library the game links, and what it opens
# without linking.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
has_dependency() {
  echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -qxF "$1"
}
for lib in $(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$game" | awk -v l="$lib" '$1 == l && $2 == "=>" {print $3; exit}')
  [ -n "$path" ] || { fail "$lib: the loader does not find it"; continue; }
  # dpkg knows a library by the path its package ships, with or without the /usr merge.
  owner=""
  for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || { fail "$lib: no Debian package holds $path"; continue; }
  has_dependency "$owner" || fail "$lib comes from $owner, which Depends does not name"
done
for p in libgl1 fonts-dejavu-core; do
  has_dependency "$p" || fail "Depends does not name $p"
done
for field in Package Version Architecture Maintainer Description Section Priority; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the control file has no $field"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian" 2>/dev/null || fail "lintian: $(grep '^E:' "$work/lintian")"
  cat "$work/lintian"
else
  echo "lintian is not installed: its check is left out"
fi

# The unpacked game runs from where it lies, quietly.
out=$(printf 'load 8\nsteps 10\nscene\nquit\n' | "$game" --headless 2>"$work/stderr")
status=$?
[ $status -eq 0 ] || fail "the unpacked game ended with status $status: $(cat "$work/stderr")"
echo "$out" | grep -q '"index":8,"name":"meadow"' || fail "the unpacked game did not load the meadow: $out"
[ ! -s "$work/stderr" ] || fail "the unpacked game wrote to standard error: $(cat "$work/stderr")"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "the package is sound"
