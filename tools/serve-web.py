#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 and prints its address.

Usage: tools/serve-web.py [folder] [port]   (defaults: build/web/out, 8080; port 0 picks a free one)
"""

import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # Every build replaces the files; a cached old script with a new wasm breaks the page.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web/out")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve-web: no index.html in {root}; run `make web` first")
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(Handler, directory=root))
    print(f"Serving {root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
