#!/usr/bin/python3
"""A small HTTPS backup service for the tests, on the loopback address only.

It listens on a free port of a loopback address (--host, 127.0.0.1 unless
told) over TLS (--cert, --key), writes that port to --port-file (a whole
file, renamed into place) and serves until it is ended or --lifetime seconds
have passed, so that nothing can leave it behind for long.

With HTTP basic authentication (--user, --password; 401 otherwise) it takes:
  PUT /NAME   stores the body as --root/NAME (201 Created)
  GET /       the listing: an HTML page whose table has one row per stored
              file, a link with the file's name in the first cell, a date in
              the second and the size in the third
  GET /NAME   the stored file
Each PUT's content type is kept in --root/NAME.type for the test to read.
"""

import argparse
import base64
import html
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


def make_handler(args):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def authorised(self):
            want = base64.b64encode(f"{args.user}:{args.password}".encode()).decode()
            if self.headers.get("Authorization", "") == "Basic " + want:
                return True
            body = b"<html><body>prijava nije uspjela</body></html>"
            self.send_response(401, "Unauthorized")
            self.send_header("WWW-Authenticate", 'Basic realm="backup"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return False

        def name(self):
            n = urllib.parse.unquote(self.path[1:])
            if "/" in n or n in ("", ".", ".."):
                return None
            return n

        def do_PUT(self):
            if not self.authorised():
                return
            n = self.name()
            length = int(self.headers.get("Content-Length", "0"))
            data = self.rfile.read(length)
            if n is None:
                self.send_response(400, "Bad Request")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(os.path.join(args.root, n), "wb") as f:
                f.write(data)
            with open(os.path.join(args.root, n + ".type"), "w") as f:
                f.write(self.headers.get("Content-Type", ""))
            self.send_response(201, "Created")
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            if not self.authorised():
                return
            if self.path == "/":
                rows = []
                for n in sorted(os.listdir(args.root)):
                    if n.endswith(".type"):
                        continue
                    p = os.path.join(args.root, n)
                    when = time.strftime("%d-%b-%Y %H:%M", time.localtime(os.path.getmtime(p)))
                    rows.append(
                        '<tr><td><a href="%s">%s</a></td><td>%s</td><td>%d</td></tr>'
                        % (urllib.parse.quote(n), html.escape(n), when, os.path.getsize(p)))
                body = ("<html><head><title>popis</title></head><body><table>"
                        "<tr><th>Name</th><th>Last modified</th><th>Size</th></tr>"
                        + "".join(rows) + "</table></body></html>").encode()
                self.send_response(200, "OK")
                self.send_header("Content-Type", "text/html")
            else:
                n = self.name()
                p = os.path.join(args.root, n) if n else None
                if not p or not os.path.isfile(p):
                    body = b"not found"
                    self.send_response(404, "Not Found")
                else:
                    with open(p, "rb") as f:
                        body = f.read()
                    self.send_response(200, "OK")
                    self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--lifetime", type=float, default=900)
    args = ap.parse_args()
    if not args.host.startswith("127."):
        sys.exit("only a loopback address")

    server = http.server.ThreadingHTTPServer((args.host, 0), make_handler(args))
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, args.port_file)
    threading.Timer(args.lifetime, server.shutdown).start()
    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
