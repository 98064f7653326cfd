"""Reads a report page as a browser's parser does and prints what it shows.

    html_tables.py PAGE [--breaks]

The page is read as windows-1250 with Python's own HTML parser. Output, one
item a line, tab-separated:

    title   TEXT
    h3      TEXT                              (line breaks as " | ", blanks collapsed)
    p       TEXT                              (a paragraph outside the tables, blanks collapsed)
    row     TABLE WIDTH CELL ...              (each cell "text{colspan,rowspan,bgcolor,bi,font}")
    error   WHAT

WIDTH is the number of columns the row covers, counting the cells that an
earlier row's ROWSPAN carries into it, so a table whose rows disagree shows
different widths.

Inside a cell a table of its own is part of the cell's text: its rows
separated by " // ", its cells by " ; ". With --breaks a line break inside
a cell reads " / " (without it, nothing).
"""
import html.parser
import sys


class reader(html.parser.HTMLParser):
    def __init__(self, breaks=False):
        super().__init__(convert_charrefs=True)
        self.breaks = breaks
        self.out = []
        self.table = -1
        self.in_title = False
        self.title = ""
        self.h3 = None
        self.row = None
        self.cell = None
        self.p = None
        self.carry = []  # per table: list of remaining rowspans per column
        self.marks = []
        self.inner = 0  # depth of tables inside the current cell
        self.inner_first = False  # the next inner cell opens its row

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): (v or "") for k, v in attrs}
        if self.cell is not None and (self.inner or tag == "table"):
            if tag == "table":
                self.inner += 1
            elif tag == "tr":
                if self.cell["text"].strip():
                    self.cell["text"] += " // "
                self.inner_first = True
            elif tag in ("td", "th"):
                if not self.inner_first:
                    self.cell["text"] += " ; "
                self.inner_first = False
            elif tag == "br" and self.breaks:
                self.cell["text"] += " / "
            elif tag == "b":
                self.cell["b"] = True
            elif tag == "i":
                self.cell["i"] = True
            return
        if tag == "br" and self.cell is not None:
            if self.breaks:
                self.cell["text"] += " / "
            return
        if tag == "title":
            self.in_title = True
        elif tag == "h3":
            self.h3 = []
        elif tag == "p" and self.cell is None:
            self.p = []
        elif tag == "br" and self.h3 is not None:
            self.h3.append(" | ")
        elif tag == "table":
            if self.row is not None or self.cell is not None:
                self.out.append("error\ttable inside a table")
            self.table += 1
            self.carry = []
        elif tag == "tr":
            if self.table < 0:
                self.out.append("error\trow outside a table")
            self.row = []
        elif tag in ("td", "th"):
            if self.row is None:
                self.out.append("error\tcell outside a row")
                self.row = []
            self.cell = {
                "text": "",
                "colspan": int(a.get("colspan", "1") or 1),
                "rowspan": int(a.get("rowspan", "1") or 1),
                "bg": a.get("bgcolor", "").upper(),
                "b": False,
                "i": False,
                "font": "",
            }
        elif tag == "b" and self.cell is not None:
            self.cell["b"] = True
        elif tag == "i" and self.cell is not None:
            self.cell["i"] = True
        elif tag == "font" and self.cell is not None:
            self.cell["font"] = a.get("color", "").upper()

    def handle_endtag(self, tag):
        if self.inner:
            if tag == "table":
                self.inner -= 1
            return
        if tag == "title":
            self.in_title = False
            self.out.append("title\t" + self.title)
        elif tag == "h3" and self.h3 is not None:
            self.out.append("h3\t" + " ".join("".join(self.h3).split()))
            self.h3 = None
        elif tag == "p" and self.p is not None:
            text = " ".join("".join(self.p).split())
            if text:
                self.out.append("p\t" + text)
            self.p = None
        elif tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.emit()
            self.row = None

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.cell is not None:
            self.cell["text"] += data
        elif self.h3 is not None:
            self.h3.append(data.strip("\r\n"))
        elif self.p is not None:
            self.p.append(data)

    def emit(self):
        width = sum(1 for c in self.carry if c > 0)
        for c in self.row:
            width += c["colspan"]
        self.carry = [c - 1 for c in self.carry if c > 1]
        for c in self.row:
            if c["rowspan"] > 1:
                self.carry += [c["rowspan"] - 1] * c["colspan"]
        cells = []
        for c in self.row:
            style = ("b" if c["b"] else "") + ("i" if c["i"] else "")
            cells.append("%s{%d,%d,%s,%s,%s}" % (c["text"].strip(), c["colspan"], c["rowspan"],
                                                c["bg"], style, c["font"]))
        self.out.append("row\t%d\t%d\t%s" % (self.table, width, "\t".join(cells)))


def main():
    with open(sys.argv[1], encoding="windows-1250") as f:
        text = f.read()
    r = reader(breaks="--breaks" in sys.argv[2:])
    r.feed(text)
    r.close()
    sys.stdout.write("\n".join(r.out) + "\n")


main()
