"""Tables of the sibling programs (cash desk, payroll, fixed assets, small
inventory) made and read with Debian's python3-dbf, as those programs
would write them.

  sibling_dbf.py make PATH FIELDS ROWS
    FIELDS: python3-dbf field specs joined by "; " ("codekur C(10); knjizeno L")
    ROWS: JSON list of objects, field name to value; a date as "YYYY-MM-DD"
          (or "" for none); "_deleted": true marks the record deleted
  sibling_dbf.py mem PATH VALUES
    writes a memory-variable file byte by byte as the format has it
    (docs/formats/mem.md): VALUES a JSON object of names to texts; names
    longer than ten characters in the long-name form
  sibling_dbf.py dump PATH
    prints every record in stored order: "*" when deleted, then
    "field=value" joined by "|" (texts trimmed, numbers as python3-dbf
    reads them, dates as YYYY-MM-DD, logicals T/F)
"""
import datetime
import json
import sys

import dbf


def text(v):
    if v is None:
        return ""
    if isinstance(v, bool) or type(v).__name__ == "Logical":
        return "T" if v else "F"
    if isinstance(v, (datetime.date,)):
        return v.isoformat()
    if isinstance(v, str):
        return v.strip()
    return str(v)


def make(path, fields, rows):
    t = dbf.Table(path, fields, dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    types = {}
    for name in t.field_names:
        types[name] = t.field_info(name).field_type
    for row in rows:
        values = {}
        for k, v in row.items():
            if k == "_deleted":
                continue
            if types[k.lower()] == dbf.FieldType.DATE:
                v = datetime.date.fromisoformat(v) if v else None
            values[k.lower()] = v
        t.append(values)
        if row.get("_deleted"):
            dbf.delete(t[-1])
    t.close()


def dump(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        mark = "*" if dbf.is_deleted(r) else ""
        print(mark + "|".join("%s=%s" % (f, text(r[f])) for f in t.field_names))
    t.close()


def mem(path, values):
    out = bytearray()
    for name, value in values.items():
        name = name.upper().encode("ascii")
        text = value.encode("cp1250") + b"\0"
        header = bytearray(32)
        if len(name) <= 10:
            header[0:len(name)] = name
            header[11] = ord("C") | 0x80
        else:
            header[11] = ord("c") | 0x80
        header[16:18] = len(text).to_bytes(2, "little")
        out += header
        if len(name) > 10:
            out += len(name).to_bytes(2, "little") + name
        out += text
    out.append(0x1A)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], json.loads(sys.argv[4]))
    elif sys.argv[1] == "mem":
        mem(sys.argv[2], json.loads(sys.argv[3]))
    elif sys.argv[1] == "dump":
        dump(sys.argv[2])
