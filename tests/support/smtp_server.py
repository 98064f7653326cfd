#!/usr/bin/python3
"""A small SMTP server for the tests, on the loopback address only.

It listens on a free port of 127.0.0.1, writes that port to --port-file (a
whole file, renamed into place) and serves until it is ended or --lifetime
seconds have passed, so that a test that dies cannot leave it behind.

Every message it accepts is kept in --out as msg-N.eml (the DATA exactly as
received, dot-stuffing undone) and msg-N.env (the envelope: one "key value"
line each for the sender, every recipient, the login and whether the login
came over TLS).

What it does on purpose, for the error cases:
  --tls ssl|starttls|none   implicit TLS, STARTTLS offered, or plain text
  --user/--password         the only login it accepts (535 otherwise)
  --refuse-rcpt TEXT        550 for every recipient that contains TEXT
  --refuse-data             554 after the message's data
  --mute                    takes the connection and never says a word
"""

import argparse
import base64
import os
import socket
import ssl
import sys
import threading


class Session:
    def __init__(self, sock, args, counter):
        self.sock = sock
        self.args = args
        self.counter = counter
        self.buf = b""
        self.tls = args.tls == "ssl"

    def readline(self):
        while b"\n" not in self.buf:
            data = self.sock.recv(65536)
            if not data:
                return None
            self.buf += data
        line, _, self.buf = self.buf.partition(b"\n")
        return line.rstrip(b"\r")

    def say(self, text):
        self.sock.sendall(text.encode() + b"\r\n")

    def ehlo(self):
        lines = ["127.0.0.1 ruzuviva test"]
        if self.args.tls == "starttls" and not self.tls:
            lines.append("STARTTLS")
        elif self.args.user is not None:
            lines.append("AUTH PLAIN LOGIN")
        lines.append("8BITMIME")
        for i, text in enumerate(lines):
            self.say(("250 " if i == len(lines) - 1 else "250-") + text)

    def auth(self, words):
        mech = words[1].upper() if len(words) > 1 else ""
        if mech == "PLAIN":
            if len(words) > 2:
                blob = words[2]
            else:
                self.say("334 ")
                blob = self.readline().decode()
            parts = base64.b64decode(blob).split(b"\0")
            user, password = parts[1].decode(), parts[2].decode()
        elif mech == "LOGIN":
            self.say("334 VXNlcm5hbWU6")
            user = base64.b64decode(self.readline()).decode()
            self.say("334 UGFzc3dvcmQ6")
            password = base64.b64decode(self.readline()).decode()
        else:
            self.say("504 5.5.4 Unrecognized authentication type")
            return None
        if user == self.args.user and password == self.args.password:
            self.say("235 2.7.0 Authentication successful")
            return (user, password)
        self.say("535 5.7.8 Username and Password not accepted")
        return None

    def data(self):
        lines = []
        while True:
            line = self.readline()
            if line is None:
                return None
            if line == b".":
                break
            if line.startswith(b"."):
                line = line[1:]
            lines.append(line)
        return b"\r\n".join(lines) + b"\r\n"

    def keep(self, sender, rcpts, login, message):
        with self.counter["lock"]:
            self.counter["n"] += 1
            n = self.counter["n"]
        base = os.path.join(self.args.out, "msg-%d" % n)
        env = ["from " + sender]
        env += ["rcpt " + r for r in rcpts]
        if login:
            env += ["user " + login[0], "password " + login[1], "login_tls %d" % login[2]]
        with open(base + ".env.tmp", "w", encoding="utf-8") as f:
            f.write("\n".join(env) + "\n")
        with open(base + ".eml.tmp", "wb") as f:
            f.write(message)
        os.rename(base + ".eml.tmp", base + ".eml")
        os.rename(base + ".env.tmp", base + ".env")

    def run(self):
        if self.args.mute:
            while self.sock.recv(65536):
                pass
            return
        self.say("220 127.0.0.1 ESMTP ruzuviva test")
        sender, rcpts, login = None, [], None
        while True:
            line = self.readline()
            if line is None:
                return
            words = line.decode("utf-8", "replace").split()
            verb = words[0].upper() if words else ""
            if verb in ("EHLO", "HELO"):
                self.ehlo()
            elif verb == "STARTTLS" and self.args.tls == "starttls" and not self.tls:
                self.say("220 2.0.0 Ready to start TLS")
                self.sock = self.args.context.wrap_socket(self.sock, server_side=True)
                self.tls = True
                self.buf = b""
            elif verb == "AUTH":
                got = self.auth(words)
                if got:
                    login = (got[0], got[1], 1 if self.tls else 0)
            elif verb == "MAIL":
                if self.args.user is not None and login is None:
                    self.say("530 5.7.0 Authentication required")
                    continue
                sender = line.decode().split(":", 1)[1].strip().split()[0].strip("<>")
                rcpts = []
                self.say("250 2.1.0 Ok")
            elif verb == "RCPT":
                rcpt = line.decode().split(":", 1)[1].strip().strip("<>")
                if self.args.refuse_rcpt and self.args.refuse_rcpt in rcpt:
                    self.say("550 5.1.1 <%s>: Recipient address rejected: User unknown" % rcpt)
                else:
                    rcpts.append(rcpt)
                    self.say("250 2.1.5 Ok")
            elif verb == "DATA":
                self.say("354 End data with <CR><LF>.<CR><LF>")
                message = self.data()
                if message is None:
                    return
                if self.args.refuse_data:
                    self.say("554 5.6.0 Message refused: content rejected")
                else:
                    self.keep(sender, rcpts, login, message)
                    self.say("250 2.0.0 Ok: queued")
            elif verb == "RSET":
                sender, rcpts = None, []
                self.say("250 2.0.0 Ok")
            elif verb == "NOOP":
                self.say("250 2.0.0 Ok")
            elif verb == "QUIT":
                self.say("221 2.0.0 Bye")
                return
            else:
                self.say("502 5.5.2 Command not recognized")


def serve(conn, args, counter):
    try:
        conn.settimeout(args.lifetime)
        if args.tls == "ssl":
            conn = args.context.wrap_socket(conn, server_side=True)
        Session(conn, args, counter).run()
    except (OSError, ssl.SSLError, ValueError, IndexError):
        pass  # a client that gave up or refused the certificate
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--tls", choices=["none", "ssl", "starttls"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--refuse-rcpt")
    p.add_argument("--refuse-data", action="store_true")
    p.add_argument("--mute", action="store_true")
    p.add_argument("--lifetime", type=float, default=60.0)
    args = p.parse_args()
    if args.tls != "none":
        args.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        args.context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.rename(args.port_file + ".tmp", args.port_file)

    counter = {"n": 0, "lock": threading.Lock()}
    timer = threading.Timer(args.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, args, counter), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
