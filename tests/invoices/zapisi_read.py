"""Reads a table with Debian's python3-dbf, a reader that is not ours, and
prints every record, deleted ones too, as one line: "*" for a deleted
record or "-" for a live one, then the values of the named fields, all
separated by tabs. Texts come without their padding (a memo's carriage
returns and line breaks as "\\r" and "\\n"), numbers with the decimals of
their field, dates as YYYY-MM-DD, logical fields as True or False.

  zapisi_read.py PATH FIELD...
"""
import sys

import dbf


def text(table, record, name):
    info = table.field_info(name)
    value = record[name]
    if info.field_type == dbf.FieldType.LOGICAL:
        return str(bool(value))
    if value is None:
        return ""
    if info.field_type in (dbf.FieldType.NUMERIC, dbf.FieldType.FLOAT):
        return "%.*f" % (info.decimal, value)
    if hasattr(value, "isoformat"):
        return value.isoformat()
    return str(value).rstrip().replace("\r", "\\r").replace("\n", "\\n")


def main(path, names):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        values = ["*" if dbf.is_deleted(r) else "-"] + [text(t, r, n) for n in names]
        print("\t".join(values))
    t.close()


main(sys.argv[1], sys.argv[2:])
