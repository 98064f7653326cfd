"""Reads a working table of the payment-order form prints ("ispisvir",
"ispis") with Debian's python3-dbf, a reader that is not ours, and prints
every record as a line "RECORD" followed by the lines "tip<TAB>...",
"codevir<TAB>..." and "datafield<TAB>..." (the payload's line feeds
written as "|").

  ispis_read.py PATH
"""
import sys

import dbf


def main(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    for r in t:
        print("RECORD")
        print("tip\t%s" % (r["tip"] or "").rstrip())
        print("codevir\t%s" % (r["codevir"] or "").rstrip())
        print("datafield\t%s" % (r["datafield"] or "").replace("\n", "|"))
    t.close()


main(sys.argv[1])
