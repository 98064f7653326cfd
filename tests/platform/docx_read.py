#!/usr/bin/python3
"""Prints the body of a .docx as lines, read with Python's own zipfile and
ElementTree (not with the program's code):

    docx_read.py FILE.docx OUT.xml

writes the main part to OUT.xml (for xmllint) and prints one line per
paragraph of the body, of a table cell and of a table:

    p|JC|BEFORE|AFTER|BOLD|SIZE|FONT|TEXT     (TEXT: line breaks as \\n)
    tbl|WIDTHS|BORDERS                        (BORDERS: side=value,...)
    cp|...                                    (a paragraph of a cell)
    cellborders|SIDES                         (only when a cell has any)
    sectPr
"""

import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def val(node, name, attr="val"):
    if node is None:
        return ""
    child = node.find(W + name)
    if child is None:
        return ""
    return child.get(W + attr, "")


def paragraph(p):
    ppr = p.find(W + "pPr")
    spacing = ppr.find(W + "spacing") if ppr is not None else None
    before = spacing.get(W + "before", "") if spacing is not None else ""
    after = spacing.get(W + "after", "") if spacing is not None else ""
    mark = ppr.find(W + "rPr") if ppr is not None else None
    text = ""
    bold, size, font = val(mark, "b"), val(mark, "sz"), val(mark, "rFonts", "ascii")
    for r in p.findall(W + "r"):
        rpr = r.find(W + "rPr")
        bold, size, font = val(rpr, "b"), val(rpr, "sz"), val(rpr, "rFonts", "ascii")
        for c in r:
            if c.tag == W + "t":
                text += c.text or ""
            elif c.tag == W + "br":
                text += "\\n"
            elif c.tag == W + "tab":
                text += "\\t"
    return "|".join(["p", val(ppr, "jc"), before, after, bold, size, font, text])


def main():
    with zipfile.ZipFile(sys.argv[1]) as z:
        bad = z.testzip()
        if bad:
            print("damaged member", bad)
            return 1
        data = z.read("word/document.xml")
    with open(sys.argv[2], "wb") as f:
        f.write(data)
    body = ET.fromstring(data).find(W + "body")
    for child in body:
        if child.tag == W + "p":
            print(paragraph(child))
        elif child.tag == W + "tbl":
            tblpr = child.find(W + "tblPr")
            borders = tblpr.find(W + "tblBorders")
            sides = ",".join(
                b.tag[len(W):] + "=" + b.get(W + "val", "") for b in borders
            ) if borders is not None else ""
            widths = ",".join(
                g.get(W + "w", "") for g in child.find(W + "tblGrid")
            )
            print("|".join(["tbl", widths, sides]))
            for tc in child.iter(W + "tc"):
                tcb = tc.find(W + "tcPr/" + W + "tcBorders")
                if tcb is not None and len(tcb):
                    print("cellborders|" + ",".join(
                        b.tag[len(W):] + "=" + b.get(W + "val", "") for b in tcb))
                for p in tc.findall(W + "p"):
                    print("c" + paragraph(p))
        elif child.tag == W + "sectPr":
            print("sectPr")
    return 0


if __name__ == "__main__":
    sys.exit(main())
