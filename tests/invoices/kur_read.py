"""Reads the incoming invoice book `kur` with Debian's python3-dbf, a reader
that is not ours, and prints the last record that is not deleted as lines
"field<TAB>value": texts without their padding (a memo's line breaks as
"\\n"), numbers with the decimals of their field, dates as YYYY-MM-DD and
logical fields as True or False.

  kur_read.py PATH
"""
import sys

import dbf


def text(value, decimals):
    if value is None:
        return ""
    if isinstance(value, bool):
        return str(value)
    if isinstance(value, (int, float)):
        return "%.*f" % (decimals, value)
    if hasattr(value, "isoformat"):
        return value.isoformat()
    return str(value).rstrip().replace("\n", "\\n")


def main(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    last = None
    for r in t:
        if not dbf.is_deleted(r):
            last = r
    if last is not None:
        for name in t.field_names:
            info = t.field_info(name)
            decimals = info.decimal if info.field_type in (dbf.FieldType.NUMERIC,
                                                             dbf.FieldType.FLOAT) else 0
            if info.field_type == dbf.FieldType.LOGICAL:
                print("%s\t%s" % (name, bool(last[name])))
            else:
                print("%s\t%s" % (name, text(last[name], decimals)))
    t.close()


main(sys.argv[1])
