#!/usr/bin/env bash
# Checks the layers of the source tree by its #include lines.
#   - The core layer (platform/ without platform/gui/, engine/, links/, notes/, editing/, none of
#     their gui/ folders) includes no Qt header outside Qt Core and nothing from widgets/, shell/
#     or a gui/ folder.
#   - The windows below the shell (widgets/, editing/gui/, links/gui/, notes/gui/) include
#     nothing from shell/.
# Usage: check-layers.sh SOURCE_ROOT QTCORE_INCLUDE_DIR
# Prints each offending line as FILE:LINE: TEXT and exits 1 when there is any.
set -euo pipefail

root=${1:?source root}
qtcore=${2:?Qt Core include folder}
[[ -d "$qtcore" ]] || { echo "no Qt Core include folder: $qtcore" >&2; exit 2; }

status=0
report() {
    echo "$1:$2: $3 ($4)"
    status=1
}

# FILE:LINE:TEXT of every #include line of the sources under the given folders.
include_lines() {
    local dir
    for dir in "$@"; do
        [[ -d "$root/$dir" ]] || continue
        find "$root/$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -exec grep -HnE '^[[:space:]]*#[[:space:]]*include' {} +
    done
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    n=${rest%%:*}
    line=${rest#*:}
    rel=${file#"$root"/}
    [[ "$rel" =~ (^|/)gui/ ]] && continue
    [[ "$line" =~ $include_re ]] || continue
    name=${BASH_REMATCH[1]}
    if [[ "$name" =~ (^|/)(shell|widgets|gui)/ ]]; then
        report "$rel" "$n" "$line" "the core layer includes a window layer"
    elif [[ "$name" =~ ^Qt[A-Za-z]+/ ]]; then
        [[ "$name" =~ ^QtCore/ ]] || report "$rel" "$n" "$line" "the core layer uses Qt Core only"
    elif [[ "$name" =~ ^Q[A-Za-z0-9]*$ && ! -e "$qtcore/$name" ]]; then
        report "$rel" "$n" "$line" "the core layer uses Qt Core only"
    fi
done < <(include_lines platform engine links notes editing)

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    n=${rest%%:*}
    line=${rest#*:}
    [[ "$line" =~ $include_re ]] || continue
    if [[ "${BASH_REMATCH[1]}" =~ (^|/)shell/ ]]; then
        report "${file#"$root"/}" "$n" "$line" "a window below the shell includes the shell"
    fi
done < <(include_lines widgets editing/gui links/gui notes/gui)

exit $status
