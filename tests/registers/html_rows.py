# Reads a report page as a browser would (windows-1250, html.parser) and
# prints what it shows, one item a line:
#   T<tab>title
#   H<tab>heading text           (H1 to H6 elements)
#   R<tab>cell<tab>cell...       (a table row; a cell spanning n columns is
#                                 followed by n-1 cells "<span>")
import html.parser
import sys


class page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.text = None
        self.row = None
        self.span = 1
        self.where = None

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "h1", "h2", "h3", "h4", "h5", "h6", "td", "th"):
            self.text = ""
            self.where = tag
            self.span = int(dict(attrs).get("colspan", "1"))
        elif tag == "tr":
            self.row = []

    def handle_endtag(self, tag):
        if tag != self.where:
            if tag == "tr" and self.row is not None:
                self.out.append("R\t" + "\t".join(self.row))
                self.row = None
            return
        t = " ".join(self.text.split())
        if tag == "title":
            self.out.append("T\t" + t)
        elif tag in ("td", "th"):
            self.row.append(t)
            self.row.extend(["<span>"] * (self.span - 1))
        else:
            self.out.append("H\t" + t)
        self.text = None
        self.where = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


p = page()
with open(sys.argv[1], encoding="windows-1250") as f:
    p.feed(f.read())
sys.stdout.reconfigure(encoding="utf-8")
print("\n".join(p.out))
