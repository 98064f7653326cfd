#!/usr/bin/python3
"""A small HTTPS service taking posted XML, for the tests, on 127.0.0.1 only.

It listens on a free port over TLS (--cert, --key) and asks every client for
a certificate signed by --client-ca (the handshake fails without one),
writes that port to --port-file (a whole file, renamed into place) and
serves until it is ended or --lifetime seconds have passed.

  POST /PATH  keeps the body in --out, its Content-Type in --out.type and
              the serial number of the client's certificate (hexadecimal,
              upper case) in --out.serial, and answers 200 with a small XML
              body; with --silent it reads the request and closes the
              connection without an answer; with --reply FILE it answers
              with that file's bytes, --reply-status (200) and
              --reply-type (text/xml; charset=utf-8).
"""

import argparse
import http.server
import os
import ssl
import sys
import threading


def make_handler(args):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            data = self.rfile.read(length)
            with open(args.out, "wb") as f:
                f.write(data)
            with open(args.out + ".type", "w") as f:
                f.write(self.headers.get("Content-Type", ""))
            cert = self.connection.getpeercert() or {}
            with open(args.out + ".serial", "w") as f:
                f.write(cert.get("serialNumber", ""))
            if args.silent:
                self.close_connection = True
                return
            body = b'<?xml version="1.0"?><odgovor>primljeno</odgovor>'
            if args.reply:
                with open(args.reply, "rb") as f:
                    body = f.read()
            self.send_response(args.reply_status)
            self.send_header("Content-Type", args.reply_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--client-ca", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--reply")
    ap.add_argument("--reply-status", type=int, default=200)
    ap.add_argument("--reply-type", default="text/xml; charset=utf-8")
    ap.add_argument("--lifetime", type=float, default=900)
    args = ap.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(args))
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    ctx.verify_mode = ssl.CERT_REQUIRED
    ctx.load_verify_locations(args.client_ca)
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
