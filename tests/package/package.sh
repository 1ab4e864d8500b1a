#!/bin/sh
# package.sh BUILD_DIR VERSION: builds the Debian package from the build tree
# into a temporary folder and checks what apt would get: the file name, the
# control fields, the run-time dependencies (and no build-only ones), every
# file the desktop and man need with Debian's modes, and lintian's verdict.
set -eu
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$work/kovra_${version}_$arch.deb"
[ -f "$deb" ] || fail "no $deb; cpack wrote: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=kovra" "Version=$version" "Architecture=$arch" "Section=sound" \
    "Priority=optional"; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] ||
        fail "${pair%%=*} is '$(field "${pair%%=*}")', not '${pair#*=}'"
done
field Maintainer | grep -q '^[^<]\+ <[^@ ]\+@[^> ]\+>$' || fail "Maintainer '$(field Maintainer)'"
# A synopsis and an extended text under it.
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description has no extended text"

# Dependencies one package name a line, alternatives split.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' || true; }
names Depends >"$work/Depends"
names Recommends >"$work/Recommends"
has() { grep -qx "$2" "$work/$1" || fail "$2 is not in $1: $(field "$1")"; }
# What plays each kind of file: GStreamer's plugins and the MIDI soundfont,
# what reads WebP skin pictures, and the libraries the programs link, as dpkg-shlibdeps found them.
for p in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad \
    timgm6mb-soundfont libmpg123-0 libqt6widgets6 libqt6svg6 libqt6dbus6 libgstreamer1.0-0 \
    libfontconfig1 libc6 qt6-image-formats-plugins; do
    has Depends "$p"
done
# What the player does without, only less well: metafile skins, the
# captions' fonts, ALSA output, native Wayland windows.
for p in libmagickwand-6.q16-6 libmagickcore-6.q16-6-extra libemf2svg1 fonts-liberation \
    fonts-dejavu-extra gstreamer1.0-alsa qt6-wayland; do
    has Recommends "$p"
done
# Nothing only the build or the tests need.
cat "$work/Depends" "$work/Recommends" >"$work/all"
build_only=$(grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|cmake|make|pkg-config|build-essential|ninja-build)(-[0-9.]+)?$|^lib(gtest|gmock|benchmark)|^(sox|lame|twolame|xvfb|xdotool|lintian|dpkg-dev|gstreamer1.0-tools|python3.*)$' \
    "$work/all" || true)
[ -z "$build_only" ] || fail "build-only packages among the dependencies: $build_only"

# The files, their owners and modes.
dpkg-deb -c "$deb" >"$work/contents"
list_of() { awk -v want="$1" '$1 ~ want { sub("^\\./", "/", $6); print $6 }' "$work/contents"; }
list_of '^-' >"$work/files"
for f in /usr/bin/kovra /usr/bin/kovraskinner /usr/libexec/kovra/kovra-file-picker \
    /usr/share/kovra/skins/ember.kvs /usr/share/kovra/skins/ember.bmp \
    /usr/share/kovra/skins/glacier.kvs /usr/share/kovra/skins/glacier.gif \
    /usr/share/kovra/skins/meadow.kvs /usr/share/kovra/skins/meadow.emf \
    /usr/share/man/man1/kovra.1.gz /usr/share/man/man1/kovraskinner.1.gz \
    /usr/share/doc/kovra/copyright /usr/share/doc/kovra/changelog.gz; do
    grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
for id in org.kovra.Kovra org.kovra.KovraSkinner; do
    for f in applications/$id.desktop metainfo/$id.metainfo.xml \
        icons/hicolor/scalable/apps/$id.svg; do
        grep -qx "/usr/share/$f" "$work/files" || fail "/usr/share/$f is not in the package"
    done
    for size in 16 22 24 32 48 64 128 256; do
        f="/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        grep -qx "$f" "$work/files" || fail "$f is not in the package"
    done
done
grep -v '^/usr/' "$work/files" && fail "files outside /usr"
awk '$2 != "root/root" { print }' "$work/contents" | grep . && fail "files not owned by root"
awk '$1 ~ /^-/ && $6 ~ /^\.\/usr\/(bin|libexec)\// && $1 != "-rwxr-xr-x" { print }
     $1 ~ /^-/ && $6 !~ /^\.\/usr\/(bin|libexec)\// && $1 != "-rw-r--r--" { print }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' "$work/contents" | grep . &&
    fail "files or folders with other modes than 0755 (programs, folders) and 0644"

dpkg-deb -x "$deb" "$work/root"
for program in kovra kovraskinner; do
    readelf -S "$work/root/usr/bin/$program" | grep -q '\.symtab' && fail "$program is not stripped"
    page="$work/root/usr/share/man/man1/$program.1.gz"
    gzip -t "$page" || fail "$program.1.gz is not gzip"
    # Reproducible: no name or time stamp in the gzip header (gzip -n).
    [ "$(od -An -tx1 -j4 -N4 "$page" | tr -d ' ')" = 00000000 ] || fail "$program.1.gz has a time stamp"
    # A plain C locale too: troff then draws on an ASCII terminal.
    for locale in C C.UTF-8; do
        LC_ALL=$locale man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
            fail "man $program ($locale): $(cat "$work/man.err")"
        [ ! -s "$work/man.err" ] || fail "man $program warns ($locale): $(cat "$work/man.err")"
    done
    for section in NAME SYNOPSIS DESCRIPTION SKINS KEYS MPRIS FILES; do
        grep -q "^$section" "$work/man.txt" || fail "$program.1 has no $section section"
    done
done
zcat "$work/root/usr/share/doc/kovra/changelog.gz" | head -1 | grep -q "^kovra ($version) " ||
    fail "the changelog's latest entry is not for $version"
# One version everywhere: both programs (no display needed), both manual
# pages and both metainfo files say the package's.
for pair in "kovra=Kovra" "kovraskinner=KovraSkinner"; do
    program=${pair%%=*}
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/$program" --version) ||
        fail "$program --version failed"
    [ "$said" = "${pair#*=} $version" ] || fail "$program --version says '$said', not $version"
    zcat "$work/root/usr/share/man/man1/$program.1.gz" | head -1 | grep -qF "\"Kovra $version\"" ||
        fail "$program.1 names another version: $(zcat "$work/root/usr/share/man/man1/$program.1.gz" | head -1)"
done
for id in org.kovra.Kovra org.kovra.KovraSkinner; do
    grep -m1 '<release ' "$work/root/usr/share/metainfo/$id.metainfo.xml" | grep -qF "version=\"$version\"" ||
        fail "$id's latest release is not $version"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$work/root/usr/share/doc/kovra/copyright" || fail "copyright is not machine-readable"

if ! command -v lintian >/dev/null; then
    echo "package: lintian is not installed; everything else is ok"
    exit 77
fi
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
echo "package: ok"
