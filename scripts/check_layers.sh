#!/usr/bin/env bash
# Fails when a file under src/ includes a folder above its own on the line of layers, and names
# the file and line of every such include. Usage: scripts/check_layers.sh [root]
#
# Bottom to top. A folder may include itself and the folders below it. Inside platform, the seams
# (files directly in platform/) include no backend, and a backend (platform/<name>/) includes the
# seams, itself and the shared parts only, so that any backend can be left out of a build. The
# shared parts are pure code that several backends stand on: the text screen as pixels (glyphs),
# the tone queue as samples (synth), the machine's clock and module loading (system), which the
# browser's extends, and SDL's process-wide settings for the two backends on SDL (sdl).
set -euo pipefail
readonly layers=(platform console program board records quiz flow)
readonly shared_parts=(glyphs synth system sdl)
root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"}

rank() {
    local index
    for index in "${!layers[@]}"; do
        if [[ ${layers[index]} == "$1" ]]; then
            echo "$index"
            return
        fi
    done
    echo -1
}

# The backend of a path below platform/ ("terminal" for platform/terminal/key_decoder.h), or
# nothing for a seam.
backend_of() {
    local rest=${1#platform/}
    [[ $rest == */* ]] && echo "${rest%%/*}"
    return 0
}

faults=0
report() {
    echo "$1:$2: $3" >&2
    faults=$((faults + 1))
}

cd "$root"
while IFS= read -r -d '' file; do
    relative=${file#src/}
    folder=${relative%%/*}
    own_rank=$(rank "$folder")
    if ((own_rank < 0)); then
        report "$file" 1 "the folder src/$folder is not on the line of layers (${layers[*]})"
        continue
    fi
    while IFS=: read -r line included; do
        [[ $included == */* ]] || continue  # a file of the same folder
        target=${included%%/*}
        target_rank=$(rank "$target")
        if ((target_rank < 0)); then
            report "$file" "$line" "\"$included\" is not in a folder on the line of layers"
        elif ((target_rank > own_rank)); then
            report "$file" "$line" "$folder includes \"$included\" from $target, which sits above it"
        elif [[ $folder == platform && $target == platform ]]; then
            own_backend=$(backend_of "$relative")
            target_backend=$(backend_of "$included")
            if [[ -n $target_backend && $target_backend != "$own_backend" && -n $own_backend &&
                  " ${shared_parts[*]} " == *" $target_backend "* ]]; then
                :  # a backend standing on a shared part
            elif [[ -n $target_backend && $target_backend != "$own_backend" ]]; then
                report "$file" "$line" "\"$included\" is a backend; ${own_backend:-a seam} may not include it"
            fi
        fi
    done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        name = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", name); sub(/"$/, "", name); print FNR ":" name
    }' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((faults > 0)); then
    echo "$faults include(s) run against the line of layers" >&2
    exit 1
fi
