#!/usr/bin/env python3
"""A local web server for the stream tests, on 127.0.0.1 at a free port.

Usage: streamserver.py FOLDER
Makes the media it serves in FOLDER with ffmpeg (MEDIA), prints the port on
the first line of standard output, then serves until it is ended. Besides the
files of FOLDER (Python's http.server, 404 for a missing one) it answers:
  /icy/NAME?title=T&station=S  NAME looped for ever as an Icecast-like radio:
                               icy-name S, and with "Icy-MetaData: 1" the
                               metadata block "StreamTitle='T';" every
                               METAINT bytes; sent at twice BYTES_PER_SECOND
                               after a first second's worth
  /stall/NAME?bytes=N          NAME's headers and first N bytes, then nothing
                               more while the connection lasts
  /redirect?to=URL             302 to URL, whatever it is
"""

import http.server
import os
import subprocess
import sys
import time
import urllib.parse

SINE = ["-f", "lavfi", "-i", "sine=frequency=440:duration=%d"]
# What the tests play: a 5 s MP3 at 64 kbit/s (the radio's pace), a 3 s WAV,
# and a 4 s streaming list (H.264 and AAC in 1 s segments, made to be read
# to its end: VOD).
MEDIA = {
    "radio.mp3": [*SINE, "-ac", "1", "-ar", "22050", "-b:a", "64k", "-id3v2_version", "0",
                  "-write_xing", "0"],
    "tone.wav": [*SINE, "-ac", "1", "-ar", "8000"],
    "hls/index.m3u8": ["-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", *SINE, "-t", "4",
                       "-c:v", "libx264", "-g", "10", "-c:a", "aac", "-f", "hls", "-hls_time", "1",
                       "-hls_playlist_type", "vod"],
}
SECONDS = {"radio.mp3": 5, "tone.wav": 3, "hls/index.m3u8": 4}

METAINT = 8000
# The radio's pace: 64 kbit/s, the rate of the MP3 the tests make.
BYTES_PER_SECOND = 8000


def metadata_block(title):
    text = "StreamTitle='%s';" % title
    data = text.encode("utf-8")
    blocks = (len(data) + 15) // 16
    return bytes([blocks]) + data.ljust(blocks * 16, b"\0")


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        sys.stderr.write("streamserver: " + (format % args) + "\n")

    def route(self):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query)
        return parts.path, {k: v[0] for k, v in query.items()}

    def file_bytes(self, name):
        path = os.path.join(self.directory, os.path.basename(name))
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            self.send_error(404)
            return None

    def do_GET(self):
        path, query = self.route()
        if path.startswith("/icy/"):
            self.radio(path[len("/icy/"):], query)
        elif path.startswith("/stall/"):
            self.stall(path[len("/stall/"):], query)
        elif path == "/redirect":
            self.send_response(302)
            self.send_header("Location", query.get("to", ""))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            super().do_GET()

    def radio(self, name, query):
        data = self.file_bytes(name)
        if data is None:
            return
        with_metadata = self.headers.get("Icy-MetaData") == "1"
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("icy-name", query.get("station", "Test Radio"))
        if with_metadata:
            self.send_header("icy-metaint", str(METAINT))
        self.end_headers()
        block = metadata_block(query.get("title", ""))
        sent = 0
        position = 0
        start = time.monotonic()
        try:
            while True:
                # The file as an endless loop, METAINT bytes at a time.
                chunk = bytearray()
                while len(chunk) < METAINT:
                    part = data[position:position + METAINT - len(chunk)]
                    chunk += part
                    position = (position + len(part)) % len(data)
                self.wfile.write(chunk)
                if with_metadata:
                    self.wfile.write(block)
                self.wfile.flush()
                sent += len(chunk)
                due = start + (sent - BYTES_PER_SECOND) / (2 * BYTES_PER_SECOND)
                time.sleep(max(0.0, due - time.monotonic()))
        except OSError:
            pass  # the listener went

    def stall(self, name, query):
        data = self.file_bytes(name)
        if data is None:
            return
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(name))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data[:int(query.get("bytes", "0"))])
            self.wfile.flush()
            while True:
                time.sleep(0.5)
                # Nothing more comes; a closed connection reads as the end.
                self.connection.settimeout(0.01)
                try:
                    if self.connection.recv(1) == b"":
                        return
                except TimeoutError:
                    pass
        except OSError:
            pass


def make_media(folder):
    for name, args in MEDIA.items():
        path = os.path.join(folder, name)
        if os.path.exists(path):
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        args = [a % SECONDS[name] if "%d" in a else a for a in args]
        subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", *args, path], check=True)


def main():
    folder = sys.argv[1]
    make_media(folder)
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a: Handler(*a, directory=folder))
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
