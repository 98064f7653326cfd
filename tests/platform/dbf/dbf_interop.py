"""Writes and reads dBase tables with Debian's python3-dbf, the reference
reader and writer the table engine is checked against.

  dbf_interop.py write PATH TYPE     TYPE: db3, fp or vfp
  dbf_interop.py read PATH           prints one JSON object per record
"""
import json
import sys

import dbf

ROWS = [
    # racun, naziv, iznos, kolicina, datum, zaklj, opis, deleted
    ("1234", "Čćđšž ČĆĐŠŽ", "12.50", 3, (2024, 1, 31), True, "Prvi opis: čćđšž", False),
    ("2", "Obrisani", "-0.05", 0, None, False, "", True),
    ("999999", "Dobavljač d.o.o.", "1234567.89", 12, (2023, 12, 1), False,
     "dugi opis " * 80, False),
    ("", "", "0.00", 0, None, False, "", False),
]


def write(path, kind):
    fields = "racun C(10); naziv C(40); iznos N(15,2); kolicina N(5,0); datum D; zaklj L; opis M"
    t = dbf.Table(path, fields, dbf_type=kind, codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for racun, naziv, iznos, kol, dat, zak, opis, deleted in ROWS:
        d = dbf.Date(*dat) if dat else None
        t.append((racun, naziv, float(iznos), kol, d, zak, opis))
        if deleted:
            dbf.delete(t[-1])
    t.close()


def read(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        out = {"_deleted": dbf.is_deleted(r)}
        for name in t.field_names:
            v = r[name]
            if v is None:
                out[name] = None
            elif isinstance(v, str):
                out[name] = v.rstrip()
            elif hasattr(v, "isoformat"):
                out[name] = v.isoformat()
            elif isinstance(v, bool):
                out[name] = v
            elif isinstance(v, float):
                out[name] = repr(v)
            else:
                out[name] = str(v)
        print(json.dumps(out, ensure_ascii=False, sort_keys=True))
    t.close()


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
