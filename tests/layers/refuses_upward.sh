#!/usr/bin/env bash
# The layer check refuses the fixture tree's two bad includes, by file and line, and only those.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/../../scripts/check-layers.sh" "$here/upward" 2>&1)
rc=$?
echo "$out"
fail() { echo "FAIL: $*"; exit 1; }
[ $rc -ne 0 ] || fail "the check passed a tree with upward includes"
grep -qx 'src/framework/app_delegate.h:3: includes "messages/roll_messages.h": framework may include only framework core host' <<<"$out" ||
  fail "the framework's include of a feature was not refused"
grep -q '^src/messages/roll_pump.h:3: includes "login/notice_handle.h"' <<<"$out" ||
  fail "a feature's include of one after it in the chain was not refused"
[ "$(grep -c ' includes ' <<<"$out")" -eq 2 ] || fail "includes that go down were refused"
echo "refused as expected"
