#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it in the layer order,
# which also rules out include cycles between folders; and when the writer
# includes the module's readers or decoder. Prints every offending line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Bottom to top: a folder may include itself and the folders before it.
layers=(base io crypt format decode archive extract script ui app console)
# The writer shares the lower layers with the module, not its readers.
writer_may=(base io crypt format)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

bad=0
for dir in src/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "src/$folder: not in the layer order of scripts/check-layers.sh"
    bad=1
    continue
  fi
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    if [ "$(rank "$target")" -gt "$own" ] || [ "$(rank "$target")" -lt 0 ]; then
      echo "$file:$line: src/$folder includes $target/, which is not below it"
      bad=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's/#include "([a-z_]+)\/$/\1/')
done

while IFS=: read -r file line target; do
  [ -n "$file" ] || continue
  case " ${writer_may[*]} " in
    *" $target "*) ;;
    *)
      # Folders of the writer's own (compress/) are not module layers.
      [ -d "tools/vekpack/$target" ] && continue
      echo "$file:$line: the writer includes $target/, which it must not share"
      bad=1
      ;;
  esac
done < <(grep -rnoE '^#include "[a-z_]+/' tools/vekpack | sed -E 's/#include "([a-z_]+)\/$/\1/')

if [ "$bad" -ne 0 ]; then
  echo "layer check failed: see scripts/check-layers.sh for the order"
  exit 1
fi
echo "layers ok: ${layers[*]}"
