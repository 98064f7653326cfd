"""A data set of the pupils' ledger program, as that program writes it, made
with Debian's python3-dbf; or its tables read back.

  suc.py make DIR TABLES
    TABLES: JSON object; each key a table ("racun", "obracun", "tecaj",
          "ljudi", "ugo", "subv") holding a list of records (objects by
          field name; a record with "_deleted": true is written and then
          deleted). "ljudi_optional": false leaves out ljudi's napomena and
          sifratec.
  suc.py dump DIR TABLE
    prints every record in stored order: "*" for a deleted one, then
    field=value pairs joined by "|", fields in table order
  suc.py hold DIR TABLE SECONDS
    opens the table read-write, prints "open" and keeps it open
"""
import datetime
import json
import os
import sys
import time

import dbf

LAYOUTS = {
    "racun": ["codedok C(10)", "brojrac N(10,0)", "datrac D", "rokrac D", "sifratec C(10)",
              "mjesec N(2,0)", "godina N(4,0)", "napomena C(100)", "prehiceno L",
              "codekir C(10)", "iznos N(12,2)"],
    "obracun": ["codedok C(10)", "sifracov C(10)", "sifratec C(10)", "iznosmje N(12,2)",
                "dana N(3,0)", "napomena C(100)", "ssub C(5)", "iznossub N(12,2)",
                "brpr C(20)", "codekir C(10)"],
    "tecaj": ["sifratec C(10)", "imetec C(40)", "racun1 C(10)", "racun9 C(10)",
              "racun C(10)", "soje C(10)", "pozicija C(10)"],
    "ljudi": ["sifracov C(10)", "ime C(30)", "prezime C(30)", "razred C(10)",
              "roditelj C(40)", "adresa C(40)", "zip C(5)", "posta C(30)", "telefon C(20)",
              "oib C(11)", "platitelj C(40)", "oibrod C(11)", "pl_email C(50)",
              "napomena C(100)", "sifratec C(10)", "skom C(10)", "dzp T"],
    "ugo": ["sifracov C(10)", "sifratec C(10)", "imeugo C(20)"],
    "subv": ["ssub C(5)", "imesub C(40)"],
}


def value(field, v):
    kind = field.split()[1][0]
    if kind == "D":
        return datetime.date.fromisoformat(v) if v else None
    if kind == "T":
        return datetime.datetime.fromisoformat(v) if v else None
    return v


def make(folder, tables):
    os.makedirs(folder, exist_ok=True)
    for name, layout in LAYOUTS.items():
        fields = list(layout)
        if name == "ljudi" and tables.get("ljudi_optional", True) is False:
            fields = [f for f in fields if f.split()[0] not in ("napomena", "sifratec")]
        t = dbf.Table(os.path.join(folder, name + ".dbf"), "; ".join(fields), dbf_type="vfp",
                      codepage="cp1250")
        t.open(dbf.READ_WRITE)
        for rec in tables.get(name, []):
            row = {}
            for f in fields:
                n = f.split()[0]
                if n in rec:
                    row[n] = value(f, rec[n])
            t.append(row)
            if rec.get("_deleted"):
                dbf.delete(t[-1])
        t.close()


def text(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "T" if v else "F"
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if isinstance(v, float):
        return "%.2f" % v
    return str(v).rstrip()


def dump(folder, name):
    t = dbf.Table(os.path.join(folder, name + ".dbf"))
    t.open(dbf.READ_ONLY)
    for r in t:
        mark = "*" if dbf.is_deleted(r) else ""
        print(mark + "|".join("%s=%s" % (f, text(r[f])) for f in t.field_names))
    t.close()


def hold(folder, name, seconds):
    t = dbf.Table(os.path.join(folder, name + ".dbf"))
    t.open(dbf.READ_WRITE)
    print("open", flush=True)
    time.sleep(float(seconds))
    t.close()


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], json.loads(sys.argv[3]))
    elif sys.argv[1] == "dump":
        dump(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "hold":
        hold(sys.argv[2], sys.argv[3], sys.argv[4])
