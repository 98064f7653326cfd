#!/usr/bin/env python3
"""Writes a synthetic statement workbook (.xlsx) to fill: the sheets a
statement fill expects, with labels, the AOP numbers and total rows made by
formulas, as the workbooks of the statements are built.

    tools/make_template.py OUT.xlsx [--sheets N] [--layout TABLE.txt]
                                    [--shared] [--no-calc-chain]

--sheets N      the number of sheets (default 10); each sheet k holds a title,
                the values 1 to 9 in B1:B9 and their total =SUM(B1:B9) in B10
--layout TABLE  the row table (tools/rowtables) whose cell map the sheet of
                the layout follows: per written AOP its number in column C,
                and per row that is never written a total of the written
                rows below it, up to the next such row, in every mapped column;
                given again for each further layout (each on its own sheet)
--shared        column D of sheet rows 15 to 20 of the layout's sheet holds
                the shared formula =C15+1 (master in D15)

Every formula carries a cached result that is deliberately wrong (-1), so a
reader that shows it instead of recalculating is caught; the workbook has a
calculation chain unless --no-calc-chain.
"""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rowtable  # noqa: E402

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def col_letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def col_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


class sheet:
    def __init__(self):
        self.cells = {}  # (row, col) -> xml of the cell's content and attributes

    def text(self, ref_row, col, s):
        self.cells[(ref_row, col)] = ('t="inlineStr"', f"<is><t>{escape(s)}</t></is>")

    def number(self, row, col, v):
        self.cells[(row, col)] = ("", f"<v>{v}</v>")

    def formula(self, row, col, f, extra=""):
        self.cells[(row, col)] = ("", f"<f{extra}>{escape(f)}</f><v>-1</v>")

    def xml(self):
        rows = {}
        for (r, c), cell in self.cells.items():
            rows.setdefault(r, {})[c] = cell
        out = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">']
        if self.cells:
            lo = f"A{min(rows)}"
            hi = f"{col_letters(max(c for (_, c) in self.cells))}{max(rows)}"
            out.append(f'<dimension ref="{lo}:{hi}"/>')
        out.append("<sheetData>")
        for r in sorted(rows):
            out.append(f'<row r="{r}">')
            for c in sorted(rows[r]):
                attrs, body = rows[r][c]
                out.append(f'<c r="{col_letters(c)}{r}" {attrs}>{body}</c>'.replace(" >", ">"))
            out.append("</row>")
        out.append("</sheetData></worksheet>")
        return "".join(out)

    def formula_cells(self):
        return [(r, c) for (r, c), (_, body) in self.cells.items() if body.startswith("<f")]


def layout_sheet(s, table, shared):
    rows = table["rows"]
    written = [a for a in sorted(rows)
               if rows[a]["kind"] in table["write"] and a not in table["skip"]]
    letters = [l for _, l in table["columns"]]

    def sheet_row(aop):
        for first, last, off, col, letter, _ in table["runs"]:
            if first <= aop <= last and not col:
                return aop + off
        return None

    for aop in written:
        r = sheet_row(aop)
        if r is None:
            continue
        s.number(r, 3, aop)
        s.text(r, 1, f"AOP {aop:03d}")
        for letter in letters:
            s.number(r, col_number(letter), 7)
    # A total for every row that is never written but has a sheet row: the
    # written rows that follow it, up to the next such row.
    totals = [a for a in sorted(rows) if rows[a]["kind"] == "none" and sheet_row(a)]
    for i, aop in enumerate(totals):
        r = sheet_row(aop)
        end = sheet_row(totals[i + 1]) - 1 if i + 1 < len(totals) else None
        body = [sheet_row(a) for a in written if sheet_row(a) and sheet_row(a) > r and
                (end is None or sheet_row(a) <= end)]
        if not body:
            continue
        s.text(r, 1, f"ukupno AOP {aop:03d}")
        for letter in letters:
            s.formula(r, col_number(letter), f"SUM({letter}{min(body)}:{letter}{max(body)})")
    if shared:
        for r in range(15, 21):
            extra = ' t="shared" ref="D15:D20" si="0"' if r == 15 else ' t="shared" si="0"'
            s.cells[(r, 4)] = ("", f"<f{extra}>{'C15+1' if r == 15 else ''}</f><v>-1</v>"
                               .replace("<f t=\"shared\" si=\"0\"></f>", '<f t="shared" si="0"/>'))


def build(out, sheets=10, layouts=(), shared=False, calc_chain=True):
    tables = {}
    for layout in layouts:
        with open(layout, encoding="utf-8") as f:
            t = rowtable.parse(f.read(), os.path.basename(layout),
                               os.path.dirname(os.path.abspath(layout)))
        tables[t["sheet"]] = t
    docs = []
    for k in range(1, sheets + 1):
        s = sheet()
        table = tables.get(k)
        if table:
            s.text(1, 1, f"Obrazac {table['name']}")
            layout_sheet(s, table, shared)
        else:
            s.text(1, 1, f"List {k}")
            for i in range(1, 10):
                s.number(i, 2, i)
            s.formula(10, 2, "SUM(B1:B9)")
        docs.append(s)
    with zipfile.ZipFile(out + ".tmp", "w", zipfile.ZIP_DEFLATED) as z:
        overrides = [f'<Override PartName="/xl/worksheets/sheet{k}.xml" ContentType="application/'
                     f'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                     for k in range(1, sheets + 1)]
        if calc_chain:
            overrides.append('<Override PartName="/xl/calcChain.xml" ContentType="application/'
                             'vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>')
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
                   'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.styles+xml"/>' + "".join(overrides) + "</Types>")
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/>'
                   "</Relationships>")
        rels = [f'<Relationship Id="rId{k}" Type="{REL}/worksheet" Target="worksheets/sheet{k}.xml"/>'
                for k in range(1, sheets + 1)]
        rels.append(f'<Relationship Id="rId{sheets + 1}" Type="{REL}/styles" Target="styles.xml"/>')
        if calc_chain:
            rels.append(f'<Relationship Id="rId{sheets + 2}" Type="{REL}/calcChain" '
                        'Target="calcChain.xml"/>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   + "".join(rels) + "</Relationships>")
        names = "".join(f'<sheet name="List {k}" sheetId="{k}" r:id="rId{k}"/>'
                        for k in range(1, sheets + 1))
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{names}</sheets>'
                   '<calcPr calcId="191029"/></workbook>')
        z.writestr("xl/styles.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   f'<styleSheet xmlns="{MAIN}"><fonts count="1"><font><sz val="11"/>'
                   '<name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill '
                   'patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
                   '</fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/>'
                   '</border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" '
                   'fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" '
                   'fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs></styleSheet>')
        for k, s in enumerate(docs, 1):
            z.writestr(f"xl/worksheets/sheet{k}.xml", s.xml())
        if calc_chain:
            chain = "".join(f'<c r="{col_letters(c)}{r}" i="{k}"/>'
                            for k, s in enumerate(docs, 1) for (r, c) in sorted(s.formula_cells()))
            z.writestr("xl/calcChain.xml",
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       f'<calcChain xmlns="{MAIN}">{chain}</calcChain>')
    os.replace(out + ".tmp", out)


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__.strip().splitlines()[4], file=sys.stderr)
        return 2
    out, sheets, layouts, shared, chain = argv[0], 10, [], False, True
    i = 1
    while i < len(argv):
        a = argv[i]
        if a == "--sheets":
            sheets = int(argv[i + 1])
            i += 1
        elif a == "--layout":
            layouts.append(argv[i + 1])
            i += 1
        elif a == "--shared":
            shared = True
        elif a == "--no-calc-chain":
            chain = False
        else:
            print(f"make_template: nepoznata opcija {a}", file=sys.stderr)
            return 2
        i += 1
    build(out, sheets, layouts, shared, chain)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
