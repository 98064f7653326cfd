"""Last year's outgoing invoice book and its item lines as another
installation leaves them, written with Debian's python3-dbf.

  lanjski_kir.py FOLDER JSON   JSON: {"kir": [...], "fakture": [...]}

An invoice is [codekir, brojkir, vrstakir, brojifa, datumifa (yyyy-mm-dd or
""), skom, svotaifa, pdv, porez23, deleted]; an item line [codekir, kol,
cijenabp, porez, zanaplatu]. The file names are upper case, as an older
program writes them.
"""
import datetime
import json
import os
import sys

import dbf

KIR = ("codekir C(10); vrstakir N(1,0); brojkir N(10,0); brojifa C(80); datumifa D; "
       "skom C(10); svotaifa N(15,2); pdv N(1,0); porez23 N(15,2)")
FAKTURE = ("codekir C(10); naziv C(100); kol N(15,3); cijenabp N(18,5); porez N(2,0); "
           "zanaplatu N(15,2)")


def table(folder, name, fields):
    t = dbf.Table(os.path.join(folder, name), fields, dbf_type="db3", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    return t


def main(folder, data):
    data = json.loads(data)
    t = table(folder, "KIR.DBF", KIR)
    for code, broj, book, brojifa, datum, skom, svota, pdv, porez23, deleted in data.get("kir", []):
        day = datetime.date.fromisoformat(datum) if datum else None
        t.append({"codekir": code, "vrstakir": book, "brojkir": broj, "brojifa": brojifa,
                  "datumifa": day, "skom": skom, "svotaifa": svota, "pdv": pdv,
                  "porez23": porez23})
        if deleted:
            dbf.delete(t[-1])
    t.close()
    t = table(folder, "FAKTURE.DBF", FAKTURE)
    for code, kol, cijenabp, porez, zanaplatu in data.get("fakture", []):
        t.append({"codekir": code, "naziv": "stavka", "kol": kol, "cijenabp": cijenabp,
                  "porez": porez, "zanaplatu": zanaplatu})
    t.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
