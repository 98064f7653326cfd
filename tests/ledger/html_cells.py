# Reads an HTML report the way a browser's parser does (Python's own
# html.parser, the page decoded as windows-1250) and prints what a reader
# sees, one line each:
#   TITLE<TAB>text
#   TEXT<TAB>text                  text outside tables, one line per piece
#                                  (a line break, paragraph or heading ends one)
#   BREAK                          a paragraph of class "breakhere"
#   TABLE                          a table begins
#   ROW<TAB>cell<TAB>cell...       a row; a cell spanning n columns is
#                                  written as text@n
# Character references are decoded, so "&amp;" prints as "&".
import sys
from html.parser import HTMLParser


class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.row = None
        self.cell = None
        self.span = 1
        self.text = []
        self.in_title = False
        self.in_style = False
        self.title = []

    def flush_text(self):
        t = " ".join("".join(self.text).split())
        if t:
            self.out.append("TEXT\t" + t)
        self.text = []

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): (v or "") for k, v in attrs}
        if tag == "title":
            self.in_title = True
        elif tag == "style":
            # A browser shows nothing of a style sheet.
            self.in_style = True
        elif tag == "table":
            self.flush_text()
            self.out.append("TABLE")
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = []
            self.span = int(a.get("colspan", "1") or "1")
        elif tag == "br" and self.cell is None:
            self.flush_text()
        elif tag == "p":
            self.flush_text()
            if a.get("class", "") == "breakhere":
                self.out.append("BREAK")
        elif tag in ("h1", "h2", "h3", "h4", "h5", "h6"):
            self.flush_text()

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
            self.out.append("TITLE\t" + "".join(self.title).strip())
        elif tag == "style":
            self.in_style = False
        elif tag in ("td", "th") and self.cell is not None:
            t = " ".join("".join(self.cell).split())
            self.row.append(t + ("@%d" % self.span if self.span > 1 else ""))
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.out.append("\t".join(["ROW"] + self.row))
            self.row = None
        elif tag in ("font", "p", "h1", "h2", "h3", "h4", "h5", "h6"):
            if self.cell is None:
                self.flush_text()

    def handle_data(self, data):
        if self.in_style:
            return
        if self.in_title:
            self.title.append(data)
        elif self.cell is not None:
            self.cell.append(data)
        else:
            self.text.append(data)


def main():
    with open(sys.argv[1], "rb") as f:
        page = f.read().decode("cp1250")
    r = Reader()
    r.feed(page)
    r.close()
    r.flush_text()
    sys.stdout.write("\n".join(r.out) + "\n")


main()
