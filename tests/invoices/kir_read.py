"""Reads the outgoing invoice table `kir` with Debian's python3-dbf, a
reader that is not ours, and prints each record that is not deleted as a
line "RECORD" followed by one line "field<TAB>value" for each field: texts
without their padding, numbers with their stored decimals, dates in ISO
form, logicals as 1 or 0. Memos print with their line breaks as "|".

  kir_read.py PATH
"""
import datetime
import decimal
import sys

import dbf


def text(v, decimals):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if isinstance(v, float) or isinstance(v, decimal.Decimal):
        return "%.*f" % (decimals, v)
    if isinstance(v, int):
        return str(v)
    return str(v).rstrip().replace("\r\n", "|").replace("\n", "|")


def main(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    info = {name: t.field_info(name) for name in t.field_names}
    for r in t:
        if dbf.is_deleted(r):
            continue
        print("RECORD")
        for name in t.field_names:
            try:
                v = r[name]
            except Exception:  # a picture field the reader cannot decode
                continue
            print("%s\t%s" % (name, text(v, info[name].decimal)))


if __name__ == "__main__":
    main(sys.argv[1])
