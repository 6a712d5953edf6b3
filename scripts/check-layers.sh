#!/usr/bin/env bash
# The layer check: every `#include "folder/..."` under src/ must name a folder that the including
# folder's library links (itself, or a layer below it); and no feature includes another feature's
# screens, pages or windows (`*_screen.h`, `*_page.h`, `*_window.h`): it reaches them through that
# feature's handler, openers or road, whose headers stay open to it. On success it prints each
# library with the layers it links, the graph the chain is.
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

declare -A folder_of allowed links_of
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
  direct=""
  for link in $links; do
    case $link in pilgrim_*) direct="$direct ${folder_of[$link]:-$link}" ;; esac
  done
  links_of[$folder]=${direct# }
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

# The folders below the features (and the module table above them), whose includes of screens
# are their own business.
declare -A below_features=([host]=1 [core]=1 [network]=1 [framework]=1 [kit]=1 [layouts]=1 [sim]=1 [modules]=1)

# Every quoted include names a folder that its own folder's library links.
while IFS=: read -r file line text; do
  rel=${file#"$root"/}
  folder=${rel#src/}
  folder=${folder%%/*}
  [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"/]+)/([^\"]*) ]] || continue
  target=${BASH_REMATCH[1]}
  file_name=${BASH_REMATCH[2]}
  [ -n "${allowed[$folder]+x}" ] || continue
  if [ "$target" != "$folder" ] && [ -z "${below_features[$folder]+x}" ] &&
     [ -z "${below_features[$target]+x}" ] && [[ $file_name =~ _(screen|page|window)\.h$ ]]; then
    echo "$rel:$line: includes \"${text#*\"}: a feature reaches another feature's screens through its handler or openers" >&2
    status=1
    continue
  fi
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
  echo "layers: every include goes down, and no feature includes another's screens; each library links:"
  for f in "${order[@]}"; do echo "  $f: ${links_of[$f]}"; done
  echo "  modules: every layer; sim: host"
fi
exit $status
