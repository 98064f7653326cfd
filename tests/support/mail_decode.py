#!/usr/bin/python3
"""Reads a mail message with Python's own e-mail parser, as a mail client would.

    mail_decode.py MESSAGE.eml OUT_DIR

writes into OUT_DIR one file per part of what a reader sees:
  from, to, cc, bcc, subject, reply-to
                                the decoded header (empty when missing)
  body                          the decoded text of the plain-text part, lines
                                joined by "\n"
  attachments                   the count
  att-N.name, att-N.type, att-N.bin
                                each attachment's file name, content type
                                (with its charset parameter when there is one)
                                and decoded bytes
  defects                       one line per defect the parser found, and one
                                per encoded word in the headers that does not
                                hold whole characters (some readers decode each
                                word alone); empty when all is well
"""

import base64
import os
import re
import sys
from email import policy
from email.parser import BytesParser


def put(out, name, value):
    mode = "wb" if isinstance(value, bytes) else "w"
    with open(os.path.join(out, name), mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(value)


def main():
    src, out = sys.argv[1], sys.argv[2]
    with open(src, "rb") as f:
        raw = f.read()
    msg = BytesParser(policy=policy.default).parsebytes(raw)
    for h in ("from", "to", "cc", "bcc", "subject", "reply-to"):
        put(out, h, str(msg[h]) if msg[h] is not None else "")
    defects = [repr(d) for d in msg.defects]
    headers = raw.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace")
    for word in re.findall(r"=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=", headers, re.I):
        try:
            base64.b64decode(word).decode("utf-8")
        except (ValueError, UnicodeDecodeError):
            defects.append("encoded word splits a character: " + word)
    body = msg.get_body(preferencelist=("plain",))
    put(out, "body", body.get_content().replace("\r\n", "\n") if body is not None else "")
    n = 0
    for part in msg.walk():
        defects += [repr(d) for d in part.defects]
        if part.is_multipart() or part is body:
            continue
        n += 1
        ctype = part.get_content_type()
        if part.get_param("charset"):
            ctype += "; charset=" + part.get_param("charset")
        put(out, "att-%d.name" % n, part.get_filename() or "")
        put(out, "att-%d.type" % n, ctype)
        put(out, "att-%d.bin" % n, part.get_payload(decode=True))
    put(out, "attachments", str(n))
    put(out, "defects", "\n".join(defects))


if __name__ == "__main__":
    main()
