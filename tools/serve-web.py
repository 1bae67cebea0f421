#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 and prints its address. Text, script, wasm and data go out
gzip-compressed to a browser that accepts it, as any real host sends them.

Usage: tools/serve-web.py [folder] [port]   (defaults: build/web/out, 8080; port 0 picks a free one)
`make serve-web PORT=N` passes the port.
"""

import errno
import functools
import gzip
import http.server
import os
import sys
import threading

# What is worth compressing; pictures are compressed already.
COMPRESSED = {".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest", ".css", ".svg",
              ".ico", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".ico": "image/x-icon",
    }
    # (path, size, mtime) -> gzip bytes: each file is compressed once per version.
    compressed = {}
    lock = threading.Lock()

    def end_headers(self):
        # Every build replaces the files; a cached old script with a new wasm breaks the page.
        # (The page's service worker keeps its own copies, checked by content hash.)
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        if self.headers.get("If-Modified-Since") == self.date_time_string(int(stat.st_mtime)):
            self.send_response(304)
            self.end_headers()
            return None
        key = (path, stat.st_size, stat.st_mtime_ns)
        with Handler.lock:
            body = Handler.compressed.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with Handler.lock:
                Handler.compressed = {k: v for k, v in Handler.compressed.items() if k[0] != path}
                Handler.compressed[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return _Body(body)

    def log_message(self, *args):
        pass


class _Body:
    """The compressed bytes, as the file object that send_head's caller copies out and closes."""

    def __init__(self, data):
        self.data = data
        self.done = False

    def read(self, n=-1):
        if self.done:
            return b""
        self.done = True
        return self.data

    def close(self):
        pass


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web/out")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve-web: no index.html in {root}; run `make web` first")
    try:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(Handler, directory=root))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit(f"serve-web: port {port} is taken; pick another with "
                     f"`make serve-web PORT={port + 1}` (PORT=0 picks a free one)")
        sys.exit(f"serve-web: cannot listen on 127.0.0.1:{port}: {e.strerror}")
    print(f"Serving {root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
