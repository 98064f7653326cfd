"""Last year's data folder as another installation leaves it: its postings
and its two invoice books, written and read with Debian's python3-dbf.

  lanjska_baza.py write FOLDER JSON   JSON: {"promet": [...], "kur": [...], "kir": [...]}
  lanjska_baza.py read FOLDER         prints every record of the three tables, one JSON line each

A posting is [codedok, racun, skom, soje, pozicija, duguje, potrazuje,
vrstakur, ufaifa, ifaufa, deleted]; an incoming invoice [brojkur, brojufa,
vrstakur]; an outgoing one [brojkir, brojifa, vrstakir]. The file names are
upper case, as an older program writes them.
"""
import json
import os
import sys

import dbf

PROMET = ("codepro C(10); codedok C(10); rb N(12,0); erbe N(20,10); datum D; racun C(10); "
          "imerac C(80); soje C(10); skom C(10); pozicija C(10); napomena C(80); "
          "duguje N(15,2); potrazuje N(15,2); vrstakur N(2,0); ufaifa N(10,0); ifaufa N(10,0)")
KUR = "codekur C(10); brojkur N(10,0); brojufa C(80); vrstakur N(2,0)"
KIR = "codekir C(10); brojkir N(10,0); brojifa C(80); vrstakir N(2,0)"


def table(folder, name, fields):
    t = dbf.Table(os.path.join(folder, name), fields, dbf_type="vfp", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    return t


def write(folder, data):
    data = json.loads(data)
    t = table(folder, "PROMET.DBF", PROMET)
    for n, p in enumerate(data.get("promet", []), 1):
        codedok, racun, skom, soje, poz, d, pot, book, ufa, ifa, deleted = p
        t.append({"codepro": "_L%08d" % n, "codedok": codedok, "rb": n, "erbe": n,
                  "racun": racun, "skom": skom, "soje": soje, "pozicija": poz,
                  "duguje": d, "potrazuje": pot, "vrstakur": book, "ufaifa": ufa,
                  "ifaufa": ifa, "napomena": "lani"})
        if deleted:
            dbf.delete(t[-1])
    t.close()
    t = table(folder, "KUR.DBF", KUR)
    for n, (broj, tekst, book) in enumerate(data.get("kur", []), 1):
        t.append({"codekur": "_U%08d" % n, "brojkur": broj, "brojufa": tekst, "vrstakur": book})
    t.close()
    t = table(folder, "KIR.DBF", KIR)
    for n, (broj, tekst, book) in enumerate(data.get("kir", []), 1):
        t.append({"codekir": "_I%08d" % n, "brojkir": broj, "brojifa": tekst, "vrstakir": book})
    t.close()


def read(folder):
    for name in ("PROMET.DBF", "KUR.DBF", "KIR.DBF"):
        t = dbf.Table(os.path.join(folder, name))
        t.open(dbf.READ_ONLY)
        for r in t:
            row = {f: str(r[f]).rstrip() for f in t.field_names}
            row["table"] = name
            row["deleted"] = dbf.is_deleted(r)
            print(json.dumps(row, ensure_ascii=False, sort_keys=True))
        t.close()


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
