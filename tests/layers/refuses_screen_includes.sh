#!/usr/bin/env bash
# The layer check refuses a feature's includes of another feature's screen, page and window, by
# file and line, and lets its handler and the feature's own screens through.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/../../scripts/check-layers.sh" "$here/screens" 2>&1)
rc=$?
echo "$out"
fail() { echo "FAIL: $*"; exit 1; }
[ $rc -ne 0 ] || fail "the check passed a tree whose feature includes another's screens"
for n in 3:bag/bag_screen.h 4:bag/bag_page.h 5:bag/bag_window.h; do
  grep -qx "src/shop/shop_screen.h:${n%%:*}: includes \"${n#*:}\": a feature reaches another feature's screens through its handler or openers" <<<"$out" ||
    fail "the include of ${n#*:} was not refused"
done
[ "$(grep -c ' includes ' <<<"$out")" -eq 3 ] || fail "a handler's include or a feature's own screens were refused"
echo "refused as expected"
