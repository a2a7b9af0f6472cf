#!/usr/bin/env bash
# Installs the build into a temporary prefix (with a space and a dollar sign in
# it, so the desktop entry's quoting is exercised) and checks that every file
# is there and that the desktop entry's Exec, Path and Icon point at them.
# Then installs with DESTDIR and checks that the staging folder stays out of
# the entry. Usage: install-test.sh CMAKE BUILD_DIR
set -u
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/games here \$1"
pictures=(JC JD JH JS QC QD QH QS KC KD KH KS)
icon_sizes=(48 64 128 256)
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Width and height from a PNG's header, or nothing for another file.
png_size() {
    local bytes
    bytes=($(od -An -tu1 -N24 "$1"))
    [ "${#bytes[@]}" -eq 24 ] && [ "${bytes[1]}" -eq 80 ] && [ "${bytes[2]}" -eq 78 ] &&
        [ "${bytes[3]}" -eq 71 ] || return 1
    echo $(( (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19] )) \
         $(( (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23] ))
}

# The value of KEY in the desktop entry FILE, with the string escapes undone.
entry_value() {
    local raw out="" i c
    raw=$(sed -n "s/^$2=//p" "$1" | head -n 1)
    for ((i = 0; i < ${#raw}; i++)); do
        c=${raw:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            case ${raw:i:1} in
                s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${raw:i:1} ;;
            esac
        fi
        out+=$c
    done
    printf '%s' "$out"
}

# The program of an Exec command line: the first argument, unquoted.
exec_program() {
    local line=$1 out="" i c
    if [ "${line:0:1}" != '"' ]; then
        printf '%s' "${line%% *}"
        return
    fi
    for ((i = 1; i < ${#line}; i++)); do
        c=${line:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            c=${line:i:1}
        elif [ "$c" = '"' ]; then
            break
        fi
        out+=$c
    done
    printf '%s' "$out"
}

if ! "$cmake" --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install into $prefix"
    exit 1
fi

[ -x "$prefix/bin/vellimor-bridge" ] || fail "no executable $prefix/bin/vellimor-bridge"
for name in "${pictures[@]}"; do
    file="$prefix/share/vellimor-bridge/pictures/$name.png"
    if ! size=($(png_size "$file")); then
        fail "$file is missing or not a PNG"
    elif [ "${size[1]}" -le "${size[0]}" ]; then
        fail "$file is ${size[0]}x${size[1]}, not portrait"
    fi
done
for s in "${icon_sizes[@]}"; do
    file="$prefix/share/icons/hicolor/${s}x${s}/apps/vellimor-bridge.png"
    size=($(png_size "$file")) || { fail "$file is missing or not a PNG"; continue; }
    [ "${size[*]}" = "$s $s" ] || fail "$file is ${size[0]}x${size[1]}"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/vellimor-bridge.svg" 2>/dev/null ||
    fail "no scalable icon"

entry="$prefix/share/applications/vellimor-bridge.desktop"
if [ ! -f "$entry" ]; then
    fail "no desktop entry $entry"
else
    [ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "entry does not start with its group"
    [ "$(entry_value "$entry" Type)" = Application ] || fail "Type is not Application"
    program=$(exec_program "$(entry_value "$entry" Exec)")
    [ "$program" = "$prefix/bin/vellimor-bridge" ] || fail "Exec runs '$program'"
    [ -x "$program" ] || fail "Exec program '$program' is not an installed executable"
    folder=$(entry_value "$entry" Path)
    [ "$folder" = "$prefix/share/vellimor-bridge" ] || fail "Path is '$folder'"
    # Started in Path, the game looks in ./pictures.
    for name in "${pictures[@]}"; do
        [ -f "$folder/pictures/$name.png" ] || fail "Path/pictures lacks $name.png"
    done
    icon=$(entry_value "$entry" Icon)
    [ "$icon" = vellimor-bridge ] || fail "Icon is '$icon'"
    for s in "${icon_sizes[@]}"; do
        [ -f "$prefix/share/icons/hicolor/${s}x${s}/apps/$icon.png" ] || fail "no $s px icon '$icon'"
    done
    categories=";$(entry_value "$entry" Categories)"
    for c in Game CardGame; do
        [[ $categories == *";$c;"* ]] || fail "Categories '$categories' lack $c"
    done
    if command -v desktop-file-validate > /dev/null; then
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    else
        echo "desktop-file-validate not installed; entry not validated"
    fi
fi

stage="$tmp/stage"
if DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/vb-test > "$tmp/stage.log" 2>&1; then
    staged="$stage/opt/vb-test/share/applications/vellimor-bridge.desktop"
    [ "$(entry_value "$staged" Exec)" = /opt/vb-test/bin/vellimor-bridge ] ||
        fail "staged Exec is '$(entry_value "$staged" Exec)'"
    [ "$(entry_value "$staged" Path)" = /opt/vb-test/share/vellimor-bridge ] ||
        fail "staged Path is '$(entry_value "$staged" Path)'"
    [ -x "$stage/opt/vb-test/bin/vellimor-bridge" ] || fail "nothing installed under DESTDIR"
else
    cat "$tmp/stage.log"
    fail "cmake --install with DESTDIR"
fi

echo "checked $prefix: $failures failures"
[ "$failures" -eq 0 ]
