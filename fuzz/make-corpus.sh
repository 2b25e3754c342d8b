#!/usr/bin/env bash
# Writes the fuzzers' seed corpus: a few small files per target.
# Usage: make-corpus.sh OUTPUT-DIR   (makes playlistfile/, settings/, titles/, midi/, m3u/, pls/,
#        xspf/ in it)
set -euo pipefail
out=${1:?usage: make-corpus.sh OUTPUT-DIR}
mkdir -p "$out/playlistfile" "$out/settings" "$out/titles" "$out/midi" "$out/m3u" "$out/pls" "$out/xspf"

seed() { # seed TARGET NAME FORMAT [ARGS...]: one file written with printf
    local target=$1 name=$2
    shift 2
    # shellcheck disable=SC2059
    printf "$@" >"$out/$target/$name"
}

# .odv files (the first byte picks the kind of file: below 240 a plain one):
# CR LF, CR alone, LF alone, a byte-order mark, blank lines, an unterminated
# last line, bytes that are not UTF-8, a long path, a line just under and one
# just over the longest a path may be, a NUL byte; a folder, a pipe and a
# file too large by a hole.
seed playlistfile empty '\x00'
seed playlistfile crlf '\x00C:\\Music\\a.mp3\r\nD:\\b.wav\r\n'
seed playlistfile cr-only '\x00/music/a.wav\r/music/b.wav\r'
seed playlistfile lf-only '\x00/music/a.wav\n/music/b.wav\n'
seed playlistfile bom '\x00\xef\xbb\xbf/music/a.wav\r\n'
seed playlistfile blank-lines '\x00\r\n\r\n/a.wav\r\n\n\r/b.wav'
seed playlistfile not-utf8 '\x00/music/caf\xe9.wav\r\n/music/\xff\xfe.wav\r\n'
seed playlistfile quotes '\x00/m/"q" it'"'"'s;x.wav\r\nrelative/-\r\n'
seed playlistfile long "\x00/$(head -c 2000 /dev/zero | tr '\0' 'a').wav\r\n"
seed playlistfile longest-line "\x00/$(head -c 32767 /dev/zero | tr '\0' 'a')\r\n/b.wav\r\n"
seed playlistfile line-too-long "\x00/$(head -c 32768 /dev/zero | tr '\0' 'a')\n"
seed playlistfile nul '\x00/a.wav\r\n/b\x00.wav\r\n'
seed playlistfile folder '\xf1'
seed playlistfile pipe '\xf2'
seed playlistfile too-large '\xf0/a.wav\r\n'

# Settings: first byte odd = a whole store file, even = values for the keys
# in turn (W, H, Wcompact, Hcompact, Top, Left, Compact, Mute, PlayMode,
# WinPos, playlist entries), separated by NUL bytes.
seed settings store-good '\x01[PlayListFiles]\n0=/music/a.wav\n1=/music/b.wav\n\n[PlayMode]\nPlayMode=Shuffle\n\n[Size]\nH=6000\nLeft=1500\nTop=750\nW=9000\n\n[Sound]\nMute=On\n\n[View]\nCompact=1\n\n[WinPos]\nWinPos=OnTop\n'
seed settings store-escapes '\x01[PlayListFiles]\n0="/m/a, b.wav"\n1=/m/x, y\n2=@ByteArray(/m/c.wav)\n3=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2)\n4="\\"q\\";s"\n5=\\x263a\n'
seed settings store-odd-numbers '\x01[Size]\nW=1e30\nH=-1e30\nLeft=nan\nTop=inf\nWcompact=0x10\nHcompact=  12  \n[View]\nCompact=1\n'
seed settings store-nameless-key '\x01[PlayListFiles]\n0=/music/a.wav\n=6000\n1=/music/b.wav\n'
seed settings store-malformed-on-save '\x01[PlayListFiles]tFiles]\n0="/m/a, b.wav"\n0/"a/m=, b.wav"\n2=/m/c.wav\n'
seed settings store-broken '\x01[Size\nW=9000\n\x00garbage'
seed settings values-defaults '\x007785\x005355\x005700\x004200\x003090\x004980\x000\x00Off\x00Not Checked\x00NotOnTop\x00/music/a.wav\x00/music/b.wav'
seed settings values-extreme '\x0099999999\x00-99999999\x001e9\x00-0\x00-1e9\x003.4e38\x001\x00On\x00RepPlayList\x00OnTop\x00/m/\n\x00 \x00\x00/after/gap.wav'
seed settings values-compact '\x00\x00\x0015\x0015\x00\x00\x001\x00on\x00RepCurFile\x00ontop\x00a'

# Titles: first byte even = UTF-8 paths, one a line; odd = raw UTF-16.
seed titles paths '\x00C:\\Music\\MY SONG.MP3\n/x/b.wav\nParty.ODV\nparty.odv\n/dir/\n\n-\nstra\xc3\x9fe.wav\n\xc4\xb0stanbul.ogg\n\xce\x90.odv'
seed titles utf16 '\x01/\x00a\x00\x00\xd8.\x00o\x00d\x00v\x00\\\x00\x3d\xd8\x00\xde'
seed titles separators '\x00\\\n/\n\\/\n///\n\\\\a\n.\n..\nodv\nod\no'

# MIDI files: one note; two tracks with a tempo map and running status; a
# General MIDI reset and controllers; SMPTE timing; wrapped in RMID; cut in
# its second note; the 44 bytes whose ticks are 16.7 s long; notes piled up at
# one moment.
mthd() { printf 'MThd\x00\x00\x00\x06\x00%b\x00%b%b' "$1" "$2" "$3"; } # format, tracks, division (2 bytes)
mtrk() { # mtrk SIZE-AS-4-ESCAPES BODY
    printf 'MTrk%b%b' "$1" "$2"
}
note='\x00\x90\x3c\x64\x83\x60\x80\x3c\x00'
end='\x00\xff\x2f\x00'
{ mthd '\x00' '\x01' '\x01\xe0'; mtrk '\x00\x00\x00\x0d' "$note$end"; } >"$out/midi/one-note"
{ mthd '\x01' '\x02' '\x01\xe0'
  mtrk '\x00\x00\x00\x13' '\x00\xff\x51\x03\x07\xa1\x20\x87\x40\xff\x51\x03\x03\xd0\x90'"$end"
  mtrk '\x00\x00\x00\x13' '\x00\x90\x3c\x64\x83\x60\x3c\x00\x00\x3e\x64\x83\x60\x3e\x00'"$end"; } >"$out/midi/tempo-map"
{ mthd '\x00' '\x01' '\x00\x60'
  mtrk '\x00\x00\x00\x23' '\x00\xf0\x05\x7e\x7f\x09\x01\xf7\x00\xc1\x13\x00\xb1\x07\x64\x00\xe1\x00\x50\x00\xd1\x40'"$note$end"; } >"$out/midi/settings"
{ mthd '\x00' '\x01' '\xe7\x28'; mtrk '\x00\x00\x00\x0d' "$note$end"; } >"$out/midi/smpte"
{ printf 'RIFF\x30\x00\x00\x00RMIDdata\x23\x00\x00\x00'; cat "$out/midi/one-note"; printf '\x00'; } >"$out/midi/rmid"
{ mthd '\x00' '\x01' '\x01\xe0'; mtrk '\x00\x00\x00\x16' "$note"'\x00\x90\x3e\x64\x83'; } >"$out/midi/cut"
{ mthd '\x00' '\x01' '\x00\x01'
  mtrk '\x00\x00\x00\x16' '\x00\xff\x51\x03\xff\xff\xff\x00\x90\x3c\x64\xff\xff\xff\x7f\x80\x3c\x00'"$end"; } >"$out/midi/overflow-44"
{ mthd '\x00' '\x01' '\x00\xf0'; mtrk '\x00\x00\x01\x36' "\x00\x90\x3c\x64$(printf '\\x00\\x3c\\x64%.0s' $(seq 99))\x83\x60\x80\x3c\x00$end"; } >"$out/midi/pile"


# Other players' playlists: extended with a byte-order mark, CR LF and commas
# in titles (also inside quoted attributes); Windows, relative and file://
# paths; addresses; a nested playlist; damaged lines and names not UTF-8;
# an HLS streaming list.
seed m3u extended '\xef\xbb\xbf#EXTM3U\r\n#EXTINF:215,Artist, The - Song\r\nsong.mp3\r\n#EXTINF:-1 tvg-name="a, b",Radio\r\nhttp://radio.example/stream\r\n'
seed m3u paths 'C:\\Music\\a.mp3\nMusic\\b.mp3\n\\\\server\\share\\c.mp3\n../up.mp3\nfile:///m/My%%20Song.mp3\nfile://host/x.mp3\nrtsp://cam/feed\n'
seed m3u damaged '#EXTINF:no-comma\nok.mp3\n\x01junk\n\xff\xfe.mp3\n#EXTINF:1,caf\xe9\ninner.m3u\nfile:///m/%%0A.mp3\n'
seed m3u streaming '#EXTM3U\n#EXT-X-VERSION:3\n#EXTINF:10,\nseg0.ts\n#EXT-X-TARGETDURATION:10\n'
seed m3u cr-only '#EXTM3U\r#EXTINF:1,T\ra.mp3\r/b.mp3 \r'
seed pls standard '\xef\xbb\xbf[playlist]\r\nNumberOfEntries=2\r\nFile1=song.mp3\r\nTitle1=Artist - Song, Live\r\nLength1=215\r\nFile2=http://radio.example:8000/\r\nVersion=2\r\n'
seed pls order '[Playlist]\nfile10=j.mp3\nfile3=C:\\Music\\c.mp3\n FILE1 = file:///a%%20b.mp3 \ntitle3=C\nTitle7=no file\n'
seed pls damaged '[playlist]\nFile1=inner.m3u\njunk\nFileX=a\nFile=b\nFile2=ok.mp3\nFile2=dup.mp3\nFile3=\xff.mp3\nTitle2=\xff\nFile99999999999999999999=c\n[other]\nFile9=d\n'
seed xspf standard '<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/"><title>Mix</title><trackList><track><location>file:///m/My%%20Song.mp3</location><title>Song</title><creator>Artist</creator><extension application="x"><id>0</id></extension></track><track><location>sub/a%%26b.ogg</location><location>file:///ignored.mp3</location></track><track><location>https://example.org/live.m3u8</location></track></trackList></playlist>\n'
seed xspf damaged '\xef\xbb\xbf<playlist><trackList><track><location>inner.xspf</location></track><track><title>none</title></track><track><location>file://host/x</location></track><track><location>caf%%E9.mp3</location></track><track><location>  C:\\Music\\a.mp3 </location><title>Tom &amp; Jerry</title></track><track><location>b.mp3</loc'
seed xspf entities '<!DOCTYPE p [<!ENTITY a "/m/a.mp3">]><playlist><trackList><track><location>&a;</location></track></trackList></playlist>'
