#!/usr/bin/env bash
# Installs the build into a fresh prefix, plays one scene with the installed game as a new
# user would (settings in its own XDG folders), then uninstalls by the install manifest:
# nothing of the game may be left in the prefix, and the player's settings must stay.
#
#   prefix_test.sh BUILD_DIR GAMES_DIR
set -uo pipefail
build=$(realpath "$1")
games_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi
cp "$build/install_manifest.txt" "$work/manifest"
echo "installed $(grep -c . "$work/manifest") files under $prefix"
if grep -vq "^$prefix/" "$work/manifest"; then
  fail "files installed outside the prefix: $(grep -v "^$prefix/" "$work/manifest" | head -3)"
fi

# The installed game, started by its installed path, from a folder that is not the source.
game="$prefix/$games_dir/uptilt"
[ -x "$game" ] || { echo "FAIL: no executable at $game"; exit 1; }
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
prefs="$XDG_CONFIG_HOME/uptilt/prefs"
cd "$work"
out=$(printf 'load 8\nsteps 50\nscene\npref set installed_test 1\nquit\n' |
  "$game" --headless --prefs "$prefs" 2>"$work/stderr")
status=$?
cd - >/dev/null
echo "$out"
[ $status -eq 0 ] || fail "the installed game ended with status $status: $(cat "$work/stderr")"
echo "$out" | grep -q '"index":8,"name":"meadow","frame":60,"fixed_steps":50' ||
  fail "the installed game did not fly the meadow for 50 steps"
[ ! -s "$work/stderr" ] || fail "the installed game wrote to standard error: $(cat "$work/stderr")"
grep -q installed_test "$prefs" 2>/dev/null || fail "the settings were not written to $prefs"
"$game" --version | grep -q '^uptilt [0-9]' || fail "--version of the installed game: $("$game" --version)"

# Uninstall: every file the manifest lists, then the folders the install left empty.
# (The manifest's last line has no newline.)
while IFS= read -r f || [ -n "$f" ]; do
  rm -f -- "$f"
done <"$work/manifest"
[ -d "$prefix" ] && find "$prefix" -depth -type d -empty -delete
if [ -e "$prefix" ]; then
  fail "the uninstall left files behind: $(find "$prefix" | head -5)"
fi
[ -f "$prefs" ] || fail "the uninstall removed the player's settings"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "install, play and uninstall leave only the player's settings"
