#!/usr/bin/env bash
# Fault injection on the program's saves: runs the list save and the
# settings save (tests/helpers/save_probe.cpp) under strace, failing the Nth
# call of each system call a save makes (ENOSPC, EIO) and killing the program
# at it (SIGKILL), for every N up to the number of such calls in a run. After
# every run the list and the settings must be the old file or the new one,
# whole; a failed save must have said so and been done again at exit; no
# temporary file may stay behind except after a kill. A list save killed
# after its change reached the recovery journal must leave the change in the
# list file or recoverable from the journal.
#   save_faults.sh PROBE [list|settings|journal|list-journaled ...]
set -u
probe="$1"
shift
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(list settings journal list-journaled)

say() { printf 'save_faults: %s\n' "$*"; }
if ! command -v strace >/dev/null 2>&1; then
  say "SKIPPED: strace is not installed (Debian package strace)"
  exit 77
fi
if ! strace -qq -o /dev/null true 2>/dev/null; then
  say "SKIPPED: strace cannot trace here (ptrace is not permitted)"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export QT_QPA_PLATFORM=offscreen
app="$work/app"
data="$HOME/Documents/Tarnwell/Snaphold"
mkdir -p "$HOME" "$app"

"$probe" prepare "$app" || { say "could not prepare the old files"; exit 1; }
cp -a "$HOME" "$work/pristine"
cp "$data/list.clp" "$work/old.clp"
cp "$data/Snaphold.Ini" "$work/old.ini"

reset() {
  rm -rf "$HOME"
  cp -a "$work/pristine" "$HOME"
}

broken=0
tried=0
report() {
  say "BROKEN: $*"
  broken=$((broken + 1))
}

# The file is one of the whole versions given.
is_one_of() {
  local file="$1" v
  shift
  for v in "$@"; do
    cmp -s "$file" "$v" && return 0
  done
  return 1
}

for mode in "${modes[@]}"; do
  # A run without faults gives the new files and the calls to count.
  reset
  "$probe" "$mode" "$app" || { say "$mode: the run without faults failed"; exit 1; }
  cp "$data/list.clp" "$work/new.clp"
  cp "$data/Snaphold.Ini" "$work/new.ini"
  expected_files="$(cd "$data" && ls -A | sort)"

  for call in openat write pwrite64 fdatasync fsync linkat rename; do
    # openat only where it names the files or their folder: the program
    # opens hundreds of libraries and fonts before it saves anything.
    paths=()
    [ "$call" = openat ] && paths=(-P "$data" -P "$data/list.clp" -P "$data/Snaphold.Ini"
                                   -P "$XDG_STATE_HOME/snaphold" -P "$XDG_STATE_HOME/snaphold/journal")
    reset
    strace -f -qq -o "$work/calls" -e trace="$call" "${paths[@]}" "$probe" "$mode" "$app" >/dev/null 2>&1
    count="$(grep -c "$call(" "$work/calls")"
    [ "$call" = fdatasync ] && [ "$count" -eq 0 ] && report "$mode: a save never syncs its file"
    say "$mode: $call: $count calls"
    reported=0
    for n in $(seq 1 "$count"); do
      faults=(error=ENOSPC error=EIO signal=KILL)
      [ "$mode" = list-journaled ] && faults=(signal=KILL)
      for fault in "${faults[@]}"; do
        reset
        # In a subshell, so that the shell's note on a killed run stays quiet.
        rc="$( (strace -f -qq -o /dev/null "${paths[@]}" -e trace="$call" -e inject="$call:$fault:when=$n" \
          "$probe" "$mode" "$app" >"$work/out" 2>&1); echo $? )" 2>/dev/null
        tried=$((tried + 1))
        what="$mode, $call #$n $fault"
        if [ "$mode" = journal ]; then
          # The probe checks each append itself; after a kill, a new run reads
          # what is left.
          if [ "$fault" = signal=KILL ]; then
            "$probe" journal-check "$app" >/dev/null 2>&1 || report "$what: the journal is damaged"
          elif [ "$rc" != 0 ] && [ "$rc" != 1 ] && [ "$rc" != 3 ]; then
            report "$what: exit status $rc: $(cat "$work/out")"
          fi
          [ "$call" = fdatasync ] && [ "$rc" = 1 ] && reported=$((reported + 2))
          continue
        fi
        if [ "$fault" = signal=KILL ]; then
          is_one_of "$data/list.clp" "$work/old.clp" "$work/new.clp" || report "$what: the list is damaged"
          if [ "$mode" = list-journaled ]; then
            journaled=""
            grep -q '^journaled$' "$work/out" && journaled=journaled
            "$probe" recover-check "$app" $journaled >"$work/check" 2>&1 || report "$what: $(cat "$work/check")"
          fi
          is_one_of "$data/Snaphold.Ini" "$work/old.ini" "$work/new.ini" || report "$what: the settings are damaged"
          continue
        fi
        # Every folder sync belongs to a save, which must then fail.
        [ "$call" = fsync ] && [ "$rc" = 0 ] && report "$what: the save was reported as done"
        [ "$call" = fdatasync ] && [ "$rc" = 1 ] && reported=$((reported + 1))
        case "$rc" in
          0|1) ;;
          3) continue ;;  # the fault hit the reading before the save: nothing to check
          *) report "$what: exit status $rc: $(cat "$work/out")"; continue ;;
        esac
        # The list was saved again at exit when the first save failed.
        cmp -s "$data/list.clp" "$work/new.clp" || report "$what: the list is not the new one"
        is_one_of "$data/Snaphold.Ini" "$work/old.ini" "$work/new.ini" || report "$what: the settings are damaged"
        if [ "$mode" = settings ]; then
          grep -q "Rows=77" "$data/Snaphold.Ini" || report "$what: the settings were not saved again"
        fi
        [ "$(cd "$data" && ls -A | sort)" = "$expected_files" ] || report "$what: files left: $(ls -A "$data" | tr '\n' ' ')"
      done
    done
    # Each save syncs its file and checks the result; the writer then syncs
    # once more on its own, unchecked. So of the two errors injected at each
    # of the 2k syncs, at least 2k runs must have failed their save.
    if [ "$call" = fdatasync ] && [ "$mode" != list-journaled ] && [ "$reported" -lt "$count" ]; then
      report "$mode: of $((count * 2)) failed syncs of a file only $reported failed the save"
    fi
  done
done

say "${modes[*]}: $tried injection points tried, $broken broken"
[ "$broken" -eq 0 ]
