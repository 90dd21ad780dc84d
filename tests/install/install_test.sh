#!/usr/bin/env bash
# The installed program: `cmake --install` into a scratch root, then the
# Debian package made by cpack, unpacked into another. Checks that every file
# lands in its XDG place, that the desktop entry and the metadata validate,
# that the package declares its dependencies, and that the program starts
# from its desktop entry's command in the unpacked root, keeping its settings
# in the user's folder.
#   install_test.sh BUILD_DIR FIXTURE_FILE
set -euo pipefail

build=$1
fixture=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected=(
    usr/bin/kova
    usr/bin/kova-ve-monitor
    usr/share/applications/kova.desktop
    usr/share/metainfo/io.github.kova.Player.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/kova.svg
    usr/share/man/man1/kova.1
    usr/share/doc/kova/readme.txt
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kova.png")
done

check_tree() {  # ROOT LISTING: every expected file, our skins, nothing outside /usr
    local root=$1 listing=$2
    for f in "${expected[@]}"; do
        grep -qx "$f" "$listing" || fail "$f missing from $root"
    done
    for skin in Midnight Paper; do
        grep -q "^usr/share/kova/skins/$skin/" "$listing" || fail "skin $skin missing from $root"
    done
    if grep -v '^usr/' "$listing"; then fail "files outside /usr in $root"; fi
}

# ---- cmake --install
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/installed" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/installed.list"
check_tree "cmake --install" "$scratch/installed.list"
echo "cmake --install: $(wc -l <"$scratch/installed.list") files"

share="$scratch/installed/usr/share"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/kova.desktop" || fail "desktop entry does not validate"
else
    echo "desktop-file-validate not installed: entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/io.github.kova.Player.metainfo.xml" >/dev/null ||
        fail "metadata does not validate"
else
    echo "appstreamcli not installed: metadata not validated"
fi
man --warnings -l "$share/man/man1/kova.1" >/dev/null 2>"$scratch/man.err" || true
[ ! -s "$scratch/man.err" ] || fail "man page warnings: $(cat "$scratch/man.err")"

# ---- the Debian package
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null) || fail "cpack"
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort >"$scratch/deb.list"
check_tree "the package" "$scratch/deb.list"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6dbus6 libmpg123-0 libpulse0 qt6-qpa-plugins; do
    [[ "$depends" == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
echo "package $(basename "$deb"): $(wc -l <"$scratch/deb.list") files; Depends: $depends"

# ---- start it from the unpacked package, as the desktop entry says
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/kova" --version | grep -q "KOVA PLAYER" || fail "--version"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/kova.desktop")
[ "${exec_line%% *}" = kova ] || fail "Exec names $exec_line"
args=${exec_line#kova }
home="$scratch/home"
mkdir -p "$home" "$scratch/run"
chmod 700 "$scratch/run"
# The file manager's %f is the file; /u skips the startup screen and /x
# quits after the start (each a second argument of our own).
cmd=("$root/usr/bin/kova" "${args/\%f/$fixture}" /u /x)
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" KOVA_RUNTIME_DIR="$scratch/run" \
    QT_QPA_PLATFORM=offscreen KOVA_AUDIO_OUTPUT=null timeout 60 "${cmd[@]}" || fail "the installed program did not start and quit"
[ -f "$home/.config/kova/KOVA.ini" ] || fail "no settings in the user's folder"
[ ! -e "$root/usr/bin/KOVA.ini" ] || fail "settings written beside the installed program"
grep -q "$(basename "$fixture")" "$home/.config/kova/KOVA.ini" || fail "the file of the command line was not kept"
echo "installed program started from its desktop entry and kept its settings in ~/.config/kova"
