"""The receipts and payments tables of the cash-box program, as that program
writes them, made with Debian's python3-dbf.

  blagajna.py PATH KIND DOCS
    KIND: "kur" (receipts) or "kir" (payments)
    DOCS: JSON list of [code, number, "YYYY-MM-DD", posted, LINES], LINES a
          list of up to eight [unit, debit account, credit account, amount]
"""
import datetime
import json
import sys

import dbf


def main(path, kind, docs):
    fields = ["code%s C(10)" % kind, "broj%s N(10,0)" % kind,
              "datum%s D" % ("ufa" if kind == "kur" else "ifa"), "knjizeno L"]
    for n in range(1, 9):
        fields.append(("soje C(10)" if n == 1 else "soje%d C(10)" % n))
        fields += ["racund%d C(10)" % n, "racunp%d C(10)" % n, "iznos%d N(15,2)" % n]
    t = dbf.Table(path, "; ".join(fields), dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for code, number, day, posted, lines in json.loads(docs):
        row = [code, number, datetime.date.fromisoformat(day), posted]
        for n in range(8):
            unit, d, p, amount = lines[n] if n < len(lines) else ["", "", "", 0]
            row += [unit, d, p, amount]
        t.append(tuple(row))
    t.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
