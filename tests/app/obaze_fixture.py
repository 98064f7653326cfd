"""A data folder written by Debian's python3-dbf, not by our engine, holding
the defects the table opening repairs and warns about.

  obaze_fixture.py write DIR      makes the folder
  obaze_fixture.py spread DIR     the same folder with postings and incoming
                                  invoices in the thousands, the defects far
                                  apart among sound records
  obaze_fixture.py dump DIR NAME  prints the table as JSON lines
"""
import datetime
import json
import os
import sys

import dbf


def table(path, fields, rows, deleted=()):
    t = dbf.Table(path, fields, dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for i, row in enumerate(rows):
        t.append(row)
        if i in deleted:
            dbf.delete(t[-1])
    t.close()


def write(d):
    os.makedirs(d, exist_ok=True)
    D = dbf.Date
    table(os.path.join(d, "promet.dbf"),
          "codepro C(12); codedok C(10); racun C(10); datum D; vrstakur N(2,0); "
          "ufaifa N(10,0); ifaufa N(10,0); duguje N(15,2); potrazuje N(15,2); "
          "datdel D; stodel C(60)",
          [
              ("_P1", "DOK1", "4000", D(2026, 3, 1), 0, 0, 0, 10, 0, None, ""),      # four digits: below level 2
              ("_P2", "DOK1", "", D(2026, 3, 1), 0, 0, 0, 0, 10, None, ""),        # no account
              ("_P3", "DOK1", "2300", D(2026, 3, 2), 0, 0, 15, 0, 5, None, ""),    # outgoing 15, book 0
              ("_P4", "DOK1", "2301", D(2026, 3, 2), 0, 0, 0, 0, 5, None, ""),     # no link: stays 0
              ("_P5", "DOK2", "40001", D(2025, 12, 31), 0, 0, 0, 1, 0, None, ""),  # another year
              ("_P6", "DOK2", "4111", D(2026, 5, 5), 7, 0, 0, 1, 0, None, ""),     # book 7; four digits
              ("_P7", "DOK2", "   ", D(2026, 5, 5), 0, 0, 0, 1, 0, None, ""),      # blanks only
              ("_P8", "DOK2", "", D(2026, 5, 5), 0, 0, 0, 1, 0, D(2020, 1, 1), "staro"),  # deleted already
          ],
          deleted={7})
    table(os.path.join(d, "tem.dbf"), "codedok C(10); brojtem N(10,0); vrstatem N(2,0); datumtem D",
          [("DOK1", 1, 1, D(2026, 3, 1)), ("DOK2", 12, 2, D(2026, 5, 5))])
    table(os.path.join(d, "vod.dbf"), "svod C(10); imevod C(80); pwd C(20)",
          [("_U1", "Šimić Ana", ""), ("_U2", "", ""), ("_U3", "Babić Ivo", ""),
           ("_U4", "Čolak Mara", "")])
    table(os.path.join(d, "oje.dbf"), "soje C(10); poje C(80)",
          [("  7", "Područna škola"), ("1", "Matična škola")])
    table(os.path.join(d, "kur.dbf"), "brojkur N(10,0); vrstakur N(2,0); codekur C(10)",
          [(1, 0, "_K1"), (2, 2, "_K2")])
    table(os.path.join(d, "kir.dbf"), "brojkir N(10,0); vrstakir N(2,0); codekir C(10)",
          [(1, 0, "_I1")])
    # A damaged table: a header that claims more records than the file holds.
    table(os.path.join(d, "fpl.dbf"), "naziv C(20)", [("plan",)])
    with open(os.path.join(d, "fpl.dbf"), "r+b") as f:
        f.seek(4)
        f.write((50).to_bytes(4, "little"))


def spread(d):
    write(d)
    D = dbf.Date
    # Record number: what is wrong with it (the rest are sound).
    odd = {
        2500: ("DOK1", "40001", D(2026, 3, 1), 0, 0, 15, None, ""),      # outgoing 15, book 0
        4100: ("DOK4", "", D(2026, 4, 1), 1, 0, 0, None, ""),            # no account
        5200: ("DOK5", "4000", D(2026, 4, 4), 1, 0, 0, None, ""),        # below level 2
        6600: ("DOK6", "40001", D(2026, 5, 5), 7, 0, 0, None, ""),       # book 7
        7000: ("DOK7", "40001", D(2025, 12, 31), 1, 0, 0, None, ""),     # another year
        8000: ("DOK8", "40001", D(2026, 6, 6), 9, 0, 0, None, ""),       # book 9
        9000: ("DOK9", "40001", D(2026, 7, 7), 0, 3, 0, None, ""),       # incoming 3, book 0
        9800: ("DOK9", "400", D(2026, 7, 7), 1, 0, 0, None, ""),         # below level 2
        9990: ("DOK9", "   ", D(2026, 7, 7), 1, 0, 0, None, ""),         # blanks only
        9995: ("DOK9", "", D(2026, 7, 7), 1, 0, 0, D(2020, 1, 1), "staro"),  # deleted already
    }
    rows = []
    for n in range(1, 10001):
        c, racun, datum, book, ufa, ifa, datdel, stodel = odd.get(
            n, ("DOK1", "40001", D(2026, 3, 1), 1, 0, 0, None, ""))
        rows.append(("_P%d" % n, c, racun, datum, book, ufa, ifa, 1, 0, datdel, stodel))
    os.remove(os.path.join(d, "promet.dbf"))
    table(os.path.join(d, "promet.dbf"),
          "codepro C(12); codedok C(10); racun C(10); datum D; vrstakur N(2,0); "
          "ufaifa N(10,0); ifaufa N(10,0); duguje N(15,2); potrazuje N(15,2); "
          "datdel D; stodel C(60)",
          rows, deleted={9994})
    os.remove(os.path.join(d, "kur.dbf"))
    table(os.path.join(d, "kur.dbf"), "brojkur N(10,0); vrstakur N(2,0); codekur C(10)",
          [(n, 0 if n in (2, 1500, 2999) else 2, "_K%d" % n) for n in range(1, 3001)])


def dump(d, name):
    t = dbf.Table(os.path.join(d, name + ".dbf"))
    t.open(dbf.READ_ONLY)
    for r in t:
        out = {"_deleted": dbf.is_deleted(r)}
        for f in t.field_names:
            v = r[f]
            if isinstance(v, (datetime.date,)):
                v = v.isoformat()
            elif isinstance(v, str):
                v = v.rstrip()
            elif v is not None and not isinstance(v, bool):
                v = str(v)
            out[f] = v
        print(json.dumps(out, ensure_ascii=False, sort_keys=True))
    t.close()


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    elif sys.argv[1] == "spread":
        spread(sys.argv[2])
    else:
        dump(sys.argv[2], sys.argv[3])
