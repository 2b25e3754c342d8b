#!/usr/bin/env bash
# Writes the fuzzers' seed corpus: a few small files per target.
# Usage: make-corpus.sh OUTPUT-DIR   (makes playlistfile/, settings/, titles/ in it)
set -euo pipefail
out=${1:?usage: make-corpus.sh OUTPUT-DIR}
mkdir -p "$out/playlistfile" "$out/settings" "$out/titles"

seed() { # seed TARGET NAME FORMAT [ARGS...]: one file written with printf
    local target=$1 name=$2
    shift 2
    # shellcheck disable=SC2059
    printf "$@" >"$out/$target/$name"
}

# .odv files: CR LF, CR alone, LF alone, a byte-order mark, blank lines, an
# unterminated last line, bytes that are not UTF-8, a long path.
seed playlistfile empty ''
seed playlistfile crlf 'C:\\Music\\a.mp3\r\nD:\\b.wav\r\n'
seed playlistfile cr-only '/music/a.wav\r/music/b.wav\r'
seed playlistfile lf-only '/music/a.wav\n/music/b.wav\n'
seed playlistfile bom '\xef\xbb\xbf/music/a.wav\r\n'
seed playlistfile blank-lines '\r\n\r\n/a.wav\r\n\n\r/b.wav'
seed playlistfile not-utf8 '/music/caf\xe9.wav\r\n/music/\xff\xfe.wav\r\n'
seed playlistfile quotes '/m/"q" it'"'"'s;x.wav\r\nrelative/-\r\n'
seed playlistfile long "/$(head -c 2000 /dev/zero | tr '\0' 'a').wav\r\n"

# Settings: first byte odd = a whole store file, even = values for the keys
# in turn (W, H, Wcompact, Hcompact, Top, Left, Compact, Mute, PlayMode,
# WinPos, playlist entries), separated by NUL bytes.
seed settings store-good '\x01[PlayListFiles]\n0=/music/a.wav\n1=/music/b.wav\n\n[PlayMode]\nPlayMode=Shuffle\n\n[Size]\nH=6000\nLeft=1500\nTop=750\nW=9000\n\n[Sound]\nMute=On\n\n[View]\nCompact=1\n\n[WinPos]\nWinPos=OnTop\n'
seed settings store-escapes '\x01[PlayListFiles]\n0="/m/a, b.wav"\n1=/m/x, y\n2=@ByteArray(/m/c.wav)\n3=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2)\n4="\\"q\\";s"\n5=\\x263a\n'
seed settings store-odd-numbers '\x01[Size]\nW=1e30\nH=-1e30\nLeft=nan\nTop=inf\nWcompact=0x10\nHcompact=  12  \n[View]\nCompact=1\n'
seed settings store-broken '\x01[Size\nW=9000\n\x00garbage'
seed settings values-defaults '\x007785\x005355\x005700\x004200\x003090\x004980\x000\x00Off\x00Not Checked\x00NotOnTop\x00/music/a.wav\x00/music/b.wav'
seed settings values-extreme '\x0099999999\x00-99999999\x001e9\x00-0\x00-1e9\x003.4e38\x001\x00On\x00RepPlayList\x00OnTop\x00/m/\n\x00 \x00\x00/after/gap.wav'
seed settings values-compact '\x00\x00\x0015\x0015\x00\x00\x001\x00on\x00RepCurFile\x00ontop\x00a'

# Titles: first byte even = UTF-8 paths, one a line; odd = raw UTF-16.
seed titles paths '\x00C:\\Music\\MY SONG.MP3\n/x/b.wav\nParty.ODV\nparty.odv\n/dir/\n\n-\nstra\xc3\x9fe.wav\n\xc4\xb0stanbul.ogg\n\xce\x90.odv'
seed titles utf16 '\x01/\x00a\x00\x00\xd8.\x00o\x00d\x00v\x00\\\x00\x3d\xd8\x00\xde'
seed titles separators '\x00\\\n/\n\\/\n///\n\\\\a\n.\n..\nodv\nod\no'
