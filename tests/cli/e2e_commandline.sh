#!/usr/bin/env bash
# The files on the command line, through the real program: relative names are
# stored as absolute paths; several files are all listed and the first plays;
# an unquoted name with spaces is still one file; a name with quotes that
# exists is kept as it is, and quotes around a name are dropped only where the
# name without them is the one that exists.
set -euo pipefail
. "$(dirname "$0")/clilib.sh"
bin=$1
e2e_setup
trap cli_cleanup EXIT

M=$E2E_DIR/music
mkdir -p "$M/sub" "$E2E_DIR/other"
for name in a.wav b.wav c.wav hi.wav 'say "hi".wav' 'my song.wav'; do
    write_wav "$M/$name" 20
done
printf '%s\n' "$M/c.wav" "$M/a.wav" >"$M/list.odv"

# start_in FOLDER ARGS...: starts the program there with those arguments.
start_in() {
    local folder=$1
    shift
    cd "$folder"
    e2e_start "$bin" "$@"
    cd "$E2E_DIR"
}

# A relative name is stored absolute; one file's caption is the command line.
start_in "$M" a.wav
cli_await_caption "a.wav - Ondavia"
cli_stop
cli_expect_list "$M/a.wav"

start_in "$E2E_DIR/other" ../music/b.wav
cli_stop
cli_expect_list "$M/b.wav"

# Several files: each is listed, the first plays.
start_in "$M" b.wav a.wav c.wav
cli_await_caption "\"$M/b.wav\" - Ondavia"
cli_stop
cli_expect_list "$M/b.wav" "$M/a.wav" "$M/c.wav"

# A playlist among them brings its entries where it stands; what names no
# file is left out, and said so on stderr.
start_in "$M" b.wav missing.wav sub list.odv
cli_await_caption "\"$M/b.wav\" - Ondavia"
cli_stop
cli_expect_list "$M/b.wav" "$M/c.wav" "$M/a.wav"
grep -q 'left out "missing.wav": there is no such file' "$E2E_DIR/out.log" || fail "missing.wav was not told: $(cat "$E2E_DIR/out.log")"
grep -q 'left out "sub": it is a folder' "$E2E_DIR/out.log" || fail "the folder was not told: $(cat "$E2E_DIR/out.log")"

# An unquoted name with spaces, split by the shell, is still the one file.
start_in "$M" my song.wav
cli_await_caption "my song.wav - Ondavia"
cli_stop
cli_expect_list "$M/my song.wav"

# A name with quotes that exists is used as it is (hi.wav exists too)...
start_in "$M" 'say "hi".wav'
cli_stop
cli_expect_list "$M/say \"hi\".wav"

# ... and quotes go only where the name without them is the one that exists.
start_in "$M" '"hi.wav"'
cli_stop
cli_expect_list "$M/hi.wav"

# A file:// address is the file it names.
start_in "$E2E_DIR/other" "file://$M/c.wav"
cli_stop
cli_expect_list "$M/c.wav"

# Nothing but a name that does not exist: listed all the same (absolute), so
# playing it shows why it fails, as before.
start_in "$M" nothing.wav
cli_stop
cli_expect_list "$M/nothing.wav"
# A name that is not valid UTF-8 text cannot be kept: it is left out with a
# reason, never listed as another name, and the good file beside it plays.
bad=$(printf 'caf\351.wav')
write_wav "$M/$bad" 20
start_in "$M" "$bad" a.wav
cli_await_caption "a.wav - Ondavia"
cli_stop
cli_expect_list "$M/a.wav"
grep -q 'caf\\xe9.wav" is not opened: its name is not valid UTF-8' "$E2E_DIR/out.log" ||
    fail "the name was not told: $(cat "$E2E_DIR/out.log")"
echo "e2e_commandline passed"
