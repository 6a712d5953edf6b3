#!/usr/bin/env bash
# The layer check: every `#include "folder/..."` under src/ must name a folder that the including
# folder's library links (itself, or a layer below it).
#
# The layers and what each links are read from the `pilgrim_layer(library folder links...)` lines
# of CMakeLists.txt, in their order: a library may link only libraries declared above it, so the
# feature libraries form a chain without cycles. Four folders are fixed: `host` (the platform
# interfaces, below everything), `layouts` (the widget names generated from the layouts, reached by
# linking pilgrim_layouts), `modules` (the module table, above everything) and `sim` (the headless
# host, which sees only `host`).
#
#   scripts/check-layers.sh [root]     (root defaults to the repository; a test passes a fixture)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cmake_file=$root/CMakeLists.txt

declare -A folder_of allowed
folder_of[pilgrim_host]=host
allowed[host]="host"
folder_of[pilgrim_layouts]=layouts
allowed[layouts]="layouts"
allowed[sim]="host sim"
order=()
status=0

# The declared layers, in order.
while read -r lib folder links; do
  if [ -n "${allowed[$folder]+x}" ]; then
    echo "CMakeLists.txt: folder $folder is declared twice" >&2
    status=1
    continue
  fi
  set=" $folder "
  for link in $links; do
    case $link in
      pilgrim_*) ;;
      *) continue ;;  # outside libraries (fmt, pugixml) are no layer
    esac
    dep=${folder_of[$link]:-}
    if [ -z "$dep" ]; then
      echo "CMakeLists.txt: $lib links $link, which is not a layer declared above it" >&2
      status=1
      continue
    fi
    for f in ${allowed[$dep]}; do
      case $set in *" $f "*) ;; *) set="$set$f " ;; esac
    done
  done
  folder_of[$lib]=$folder
  allowed[$folder]=$set
  order+=("$folder")
done < <(sed -n 's/^[[:space:]]*pilgrim_layer(\([^)]*\)).*/\1/p' "$cmake_file")

# The module table sits above every layer.
top=" modules "
for f in host layouts "${order[@]}"; do top="$top$f "; done
allowed[modules]=$top

# Every folder of src/ belongs to a layer.
for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [ -z "${allowed[$folder]+x}" ]; then
    echo "src/$folder: no pilgrim_layer line in CMakeLists.txt declares this folder" >&2
    status=1
  fi
done

# Every quoted include names a folder that its own folder's library links.
while IFS=: read -r file line text; do
  rel=${file#"$root"/}
  folder=${rel#src/}
  folder=${folder%%/*}
  [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"/]+)/ ]] || continue
  target=${BASH_REMATCH[1]}
  [ -n "${allowed[$folder]+x}" ] || continue
  case " ${allowed[$folder]} " in
    *" $target "*) ;;
    *)
      may=${allowed[$folder]# }
      echo "$rel:$line: includes \"${text#*\"}: $folder may include only ${may% }" >&2
      status=1
      ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.inc' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/src" || true)

if [ $status -eq 0 ]; then
  chain=host
  for f in "${order[@]}"; do chain="$chain < $f"; done
  echo "layers: $chain < modules (sim sees host only): every include goes down"
fi
exit $status
