#!/usr/bin/env python3
"""A small internet radio on loopback for the stream tests.

icyserver.py MEDIA_DIR PORT_FILE: serves on a free port of 127.0.0.1 and
writes the port into PORT_FILE once it listens. Paths:
  /mp3 /ogg /opus   the fixture looped at its own rate, with icy-metaint
                    titles "Test Artist - First Song", then every 2 s the
                    next song; icy-name "Kovra Test FM"
  /plain            the MP3 without ICY metadata or name
  /stall            headers, then nothing
  /stallmid         2 s of the MP3, then nothing
  /trickle          the MP3 at 50 bytes a second
  /close            2 s of the MP3, then the connection closes (every time)
  /missing          404
  /loop             a redirect loop
  /endless.pls      a playlist body that never ends
  /huge.m3u         a playlist body of 8 MB
  /station.pls, /station.m3u, /station.xspf, /lists/relative.pls  playlists
                    of this radio (the last one of /plain, titled Plain Station)
"""
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MEDIA = sys.argv[1]
SONGS = ["Test Artist - First Song", "Test Artist - Second Song", "Other Band - Third Song"]
METAINT = 4096
KINDS = {"/mp3": ("tone-3s-cbr.mp3", "audio/mpeg"),
         "/plain": ("tone-3s-cbr.mp3", "audio/mpeg"),
         "/ogg": ("tone-3s.ogg", "application/ogg"),
         "/opus": ("tone-3s.opus", "audio/ogg")}


def read(name):
    with open(os.path.join(MEDIA, name), "rb") as f:
        return f.read()


def icy_block(title):
    text = ("StreamTitle='%s';" % title).encode()
    blocks = (len(text) + 15) // 16
    return bytes([blocks]) + text.ljust(blocks * 16, b"\0")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def head(self, code=200, kind="audio/mpeg", extra=()):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()

    def stream(self, data, rate, icy, limit=None, then_stall=False):
        """Sends `data` looped at `rate` bytes a second."""
        start = time.monotonic()
        sent = 0
        pos = 0
        since_meta = 0
        song = -1
        while limit is None or sent < limit:
            chunk = data[pos:pos + 1024]
            if icy:
                chunk = chunk[:METAINT - since_meta]
            pos = (pos + len(chunk)) % len(data)
            self.wfile.write(chunk)
            sent += len(chunk)
            since_meta += len(chunk)
            if icy and since_meta == METAINT:
                now = int((time.monotonic() - start) / 2) % len(SONGS)
                self.wfile.write(icy_block(SONGS[now]) if now != song else b"\0")
                song = now
                since_meta = 0
            ahead = sent / rate - (time.monotonic() - start)
            if ahead > 0.5:
                time.sleep(ahead - 0.5)
        if then_stall:
            time.sleep(120)

    def do_GET(self):
        path = self.path.split("?")[0].replace("%61", "a")
        host = "http://127.0.0.1:%d" % self.server.server_port
        wants_icy = self.headers.get("Icy-MetaData") == "1"
        try:
            if path in KINDS:
                name, kind = KINDS[path]
                data = read(name)
                icy = wants_icy and path != "/plain"
                extra = [("icy-name", "Kovra Test FM")] if path != "/plain" else []
                if icy:
                    extra.append(("icy-metaint", str(METAINT)))
                self.head(kind=kind, extra=extra)
                self.stream(data, len(data) / 3.0, icy)
            elif path == "/stall":
                self.head()
                self.wfile.flush()
                time.sleep(120)
            elif path in ("/stallmid", "/close"):
                data = read("tone-3s-cbr.mp3")
                self.head()
                self.stream(data, len(data) / 3.0, False, limit=2 * len(data) // 3,
                            then_stall=path == "/stallmid")
            elif path == "/trickle":
                data = read("tone-3s-cbr.mp3")
                self.head()
                for i in range(0, len(data), 5):
                    self.wfile.write(data[i:i + 5])
                    self.wfile.flush()
                    time.sleep(0.1)
            elif path == "/loop":
                self.head(302, "text/plain", [("Location", host + "/loop2")])
            elif path == "/loop2":
                self.head(302, "text/plain", [("Location", host + "/loop")])
            elif path == "/endless.pls":
                self.head(kind="audio/x-scpls")
                self.wfile.write(b"[playlist]\n")
                while True:
                    self.wfile.write(b"; " + b"x" * 1000 + b"\n")
                    time.sleep(0.01)
            elif path == "/huge.m3u":
                self.head(kind="audio/x-mpegurl")
                self.wfile.write(b"#EXTM3U\n" + (b"#" + b"x" * 1023 + b"\n") * 8192)
            elif path == "/station.pls":
                self.head(kind="audio/x-scpls")
                self.wfile.write(("[playlist]\nNumberOfEntries=1\nFile1=%s/mp3\n"
                                  "Title1=Kovra Test FM (PLS)\nLength1=-1\nVersion=2\n"
                                  % host).encode())
            elif path == "/lists/relative.pls":
                # Relative to the playlist's own address, percent-encoded.
                self.head(kind="audio/x-scpls")
                self.wfile.write(b"[playlist]\nNumberOfEntries=1\nFile1=../pl%61in\n"
                                 b"Title1=Plain Station\n")
            elif path == "/station.m3u":
                self.head(kind="audio/x-mpegurl")
                self.wfile.write(("#EXTM3U\n#EXTINF:-1,Kovra Test FM (M3U)\n%s/mp3\n"
                                  % host).encode())
            elif path == "/station.xspf":
                self.head(kind="application/xspf+xml")
                self.wfile.write(('<?xml version="1.0" encoding="UTF-8"?>\n'
                                  '<playlist version="1" xmlns="http://xspf.org/ns/0/">'
                                  '<trackList><track><location>%s/mp3</location>'
                                  '<title>Kovra Test FM (XSPF)</title></track></trackList>'
                                  '</playlist>\n' % host).encode())
            else:
                self.head(404, "text/plain")
                self.wfile.write(b"not here\n")
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(sys.argv[2] + ".tmp", "w") as f:
        f.write(str(server.server_port))
    os.rename(sys.argv[2] + ".tmp", sys.argv[2])
    # Ends with the test that started it: stdin closes when it goes.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
