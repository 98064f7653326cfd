"""Reads the payment-order table `virman` with Debian's python3-dbf, a
reader that is not ours, and prints each record that is not deleted as a
line "RECORD" followed by one line "field<TAB>value" for each field the
payment-order tests look at (texts without the padding).

  virman_read.py PATH
"""
import sys

import dbf

TEXTS = ["codevir", "tip", "nalnaz1", "nalnaz2", "nalnaz3", "nalrac", "naliban", "svrha1",
         "primaoc1", "primaoc2", "primaoc3", "par_iban", "pnbz1", "pnbz2", "pnbo1", "pnbo2",
         "s1", "s2", "s3", "par_ziro", "svrha2", "razred", "karensi"]


def main(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        if dbf.is_deleted(r):
            continue
        out = {name: (r[name] or "").rstrip() for name in TEXTS}
        out["printaj"] = bool(r["printaj"])
        # N fields with decimals come as floats; two decimals print exactly.
        out["iznos"] = "%.2f" % r["iznos"]
        out["brojkur"] = "" if r["brojkur"] is None else int(r["brojkur"])
        out["datum"] = r["datum"].isoformat() if r["datum"] else ""
        out["datum1"] = r["datum1"].isoformat() if r["datum1"] else ""
        out["datumifa"] = r["datumifa"].isoformat() if r["datumifa"] else ""
        print("RECORD")
        for name, value in out.items():
            print("%s\t%s" % (name, value))
    t.close()


main(sys.argv[1])
