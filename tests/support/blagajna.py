"""The receipts and payments tables of the cash-box program, as that program
writes them, made with Debian's python3-dbf; or the marks read back.

  blagajna.py PATH KIND DOCS
    KIND: "kur" (receipts) or "kir" (payments)
    DOCS: JSON list of [code, number, "YYYY-MM-DD" or "", posted, LINES,
          PARTNER], LINES a list of up to eight [unit, debit account,
          credit account, amount, position (may be left out)], PARTNER an
          optional object with "skom", "komitent" and "napomena"
  blagajna.py PATH KIND --marks
    prints "code|posted|voucher" of every record in stored order
"""
import datetime
import json
import sys

import dbf


def main(path, kind, docs):
    if docs == "--marks":
        t = dbf.Table(path)
        t.open(dbf.READ_ONLY)
        for r in t:
            print("%s|%s|%s" % (r["code" + kind].strip(), "T" if r["knjizeno"] else "F",
                                r["codedok"].strip()))
        t.close()
        return
    fields = ["code%s C(10)" % kind, "broj%s N(10,0)" % kind,
              "datum%s D" % ("ufa" if kind == "kur" else "ifa"), "knjizeno L",
              "codedok C(8)", "skom C(10)", "komitent C(40)", "napomena C(254)"]
    for n in range(1, 9):
        fields.append(("soje C(10)" if n == 1 else "soje%d C(10)" % n))
        fields += ["racund%d C(10)" % n, "racunp%d C(10)" % n, "iznos%d N(15,2)" % n,
                   "poz%d C(10)" % n]
    t = dbf.Table(path, "; ".join(fields), dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for doc in json.loads(docs):
        code, number, day, posted, lines = doc[:5]
        partner = doc[5] if len(doc) > 5 else {}
        row = [code, number, datetime.date.fromisoformat(day) if day else None, posted, "",
               partner.get("skom", ""), partner.get("komitent", ""), partner.get("napomena", "")]
        for n in range(8):
            line = lines[n] if n < len(lines) else ["", "", "", 0]
            unit, d, p, amount = line[:4]
            row += [unit, d, p, amount, line[4] if len(line) > 4 else ""]
        t.append(tuple(row))
    t.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
