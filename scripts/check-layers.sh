#!/bin/bash
# scripts/check-layers.sh [root]: the program's folders stand in layers, and each may use (include, link) only
# its own folder and the layers below it. Fails on an upward include or link, and on one between two folders of
# the same layer, so no two folders reach each other (the ledger and the shell, the ledger and the tools).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The layers, lowest first: the platform's stand-ins, then the control sets, then the ledger beside the
# household tools, and the shell over all of them.
layer_of() {
    case "$1" in
        platform/rtl) echo 0 ;;
        platform/classes | platform/paradox) echo 1 ;;
        platform/graphics) echo 2 ;;
        platform/controls | platform/services) echo 3 ;;
        platform/grids) echo 4 ;;
        platform/db) echo 5 ;;
        platform/chart | platform/report) echo 6 ;;
        hash | install | controls/lx | controls/zkv) echo 7 ;;
        controls/misc) echo 8 ;;
        ledger | tools) echo 9 ;;
        shell) echo 10 ;;
        *) echo -1 ;;
    esac
}
folders="platform/rtl platform/classes platform/paradox platform/graphics platform/controls platform/services
         platform/grids platform/db platform/chart platform/report hash install controls/lx controls/zkv
         controls/misc ledger tools shell"

# The folder of a path from the root: two parts under platform/ and controls/, else one.
folder_of() {
    case "$1" in
        platform/* | controls/*) echo "$1" | cut -d/ -f1-2 ;;
        *) echo "${1%%/*}" ;;
    esac
}

# The folder a CMake target belongs to, by its name; nothing for a system library.
target_folder() {
    case "$1" in
        platform_*) echo platform ;;
        controls_lx*) echo controls/lx ;;
        controls_zkv*) echo controls/zkv ;;
        controls_misc*) echo controls/misc ;;
        ledger | ledger_*) echo ledger ;;
        tools_*) echo tools ;;
        shell_*) echo shell ;;
        hash | hash_*) echo hash ;;
        kasomat_install_layout) echo install ;;
    esac
}

faults=0
fault() {
    echo "check-layers: $1" >&2
    faults=$((faults + 1))
}

# Includes: every quoted include that names a file from the root, against the layer table above.
tops=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f ')
table=$(for folder in $folders; do echo "$folder=$(layer_of "$folder")"; done)
# shellcheck disable=SC2086
include_faults=$(grep -rHn --include='*.h' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' $folders 2>/dev/null |
    awk -v table="$table" -v tops="$tops" '
        function folder(path, p) {
            split(path, p, "/")
            return (p[1] == "platform" || p[1] == "controls") ? p[1] "/" p[2] : p[1]
        }
        BEGIN {
            n = split(table, rows, "\n")
            for (i = 1; i <= n; i++) { split(rows[i], kv, "="); layer[kv[1]] = kv[2] }
            n = split(tops, t, " ")
            for (i = 1; i <= n; i++) top[t[i]] = 1
        }
        {
            file = $0; sub(/:.*/, "", file)
            path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
            split(path, parts, "/")
            if (!(parts[1] in top)) next
            from = folder(file); to = folder(path)
            if (to == from) next
            if (!(to in layer)) print file " includes " path ", from " to ", which is no layer of the program"
            else if (layer[to] + 0 >= layer[from] + 0) print file " includes " path ": " to " is not below " from
        }' || true)
if [ -n "$include_faults" ]; then
    while read -r line; do fault "$line"; done <<<"$include_faults"
fi

for folder in $folders; do
    [ -d "$folder" ] || continue
    own=$(layer_of "$folder")
    # Links: the libraries the folder's CMake files give their targets (platform's own order is its includes').
    case "$folder" in platform/*) continue ;; esac
    for cmake in "$folder"/CMakeLists.txt "$folder"/*.cmake; do
        [ -f "$cmake" ] || continue
        # Each target_link_libraries call on one line: the target's name, then what it links.
        while read -r call; do
            [ -n "$call" ] || continue
            # shellcheck disable=SC2046 # split into words on purpose
            set -- $(echo "$call" | sed 's/target_link_libraries(//; s/)$//; s/\$<[^>]*>//g')
            shift
            for lib in "$@"; do
                to=$(target_folder "$lib")
                if [ -z "$to" ] || [ "$to" = "$folder" ] || [ "$to" = platform ]; then
                    continue
                fi
                if [ "$(layer_of "$to")" -ge "$own" ]; then
                    fault "$cmake links $lib: $to is not below $folder"
                fi
            done
        done < <(tr '\n' ' ' <"$cmake" | grep -o 'target_link_libraries([^)]*)' || true)
    done
done

if [ "$faults" -gt 0 ]; then
    echo "check-layers: $faults upward or sideways uses" >&2
    exit 1
fi
echo "check-layers: every folder uses only the layers below it"
