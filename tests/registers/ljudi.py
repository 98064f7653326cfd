"""The pupils' table of the pupils' program, as that program writes it,
made and read with Debian's python3-dbf.

  ljudi.py write PATH ROWS   ROWS: JSON list of [sifracov, skom, ime, deleted]
  ljudi.py read PATH         prints one JSON object per record
"""
import datetime
import json
import sys

import dbf


def write(path, rows):
    t = dbf.Table(path, "sifracov C(10); ime C(40); skom C(10); razred C(5); dzp T",
                  dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    for sifracov, skom, ime, deleted in json.loads(rows):
        t.append((sifracov, ime, skom, "1.a", datetime.datetime(2025, 9, 1, 8, 0, 0)))
        if deleted:
            dbf.delete(t[-1])
    t.close()


def read(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        print(json.dumps({"sifracov": r["sifracov"].rstrip(), "skom": r["skom"].rstrip(),
                          "ime": r["ime"].rstrip(), "dzp": r["dzp"].isoformat(),
                          "deleted": dbf.is_deleted(r)}, ensure_ascii=False, sort_keys=True))
    t.close()


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
