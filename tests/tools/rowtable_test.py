#!/usr/bin/env python3
"""The row-table tool: the committed data files are what the tool makes of
the committed texts, and a table that breaks its own rules is refused with
the line that breaks them, writing nothing."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(ROOT, "tools", "rowtable.py")
TABLES = os.path.join(ROOT, "tools", "rowtables")
LAYOUTS = os.path.join(ROOT, "src", "reports", "layouts")


def run(args):
    return subprocess.run([sys.executable, TOOL] + args, capture_output=True, text=True)


class committed(unittest.TestCase):
    def test_data_files_are_those_of_the_texts(self):
        texts = sorted(os.path.join(TABLES, f) for f in os.listdir(TABLES) if f.endswith(".txt"))
        self.assertTrue(texts)
        with tempfile.TemporaryDirectory() as out:
            r = run(texts + ["--out", out])
            self.assertEqual(r.returncode, 0, r.stderr)
            made = sorted(os.listdir(out))
            self.assertEqual(made, sorted(f for f in os.listdir(LAYOUTS) if f.endswith(".cpp")))
            for name in made:
                with open(os.path.join(out, name), encoding="utf-8") as a, \
                        open(os.path.join(LAYOUTS, name), encoding="utf-8") as b:
                    self.assertEqual(a.read(), b.read(), f"{name}: run tools/rowtable.py again")


BASE = """layout probe
aops 001-006
leaf 001-002 D-P: 11, 12
parent 003 = 001 + 002
zero: 004
none: 005-006
sheet 2
column 2 E
rows 001-006 +10
"""


FILL = 'button 1 "gumb č"\nfill consolidated "a.xlsx" header\n'


LABELS = BASE.replace("parent 003 =", "parent 003 (1) =") + """labelled: 001-003
label 001 "a # not a comment "
label 002 "b"
label 003 account " " "c (AOP 001+002)"
"""


class refused(unittest.TestCase):
    def refuse(self, text, words):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "probe.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write(text)
            out = os.path.join(d, "out")
            r = run([src, "--out", out])
            self.assertEqual(r.returncode, 1, r.stderr)
            for w in words:
                self.assertIn(w, r.stderr)
            self.assertFalse(os.path.exists(os.path.join(out, "probe.cpp")))

    def test_a_sound_table_is_written(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "probe.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write(BASE)
            r = run([src, "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertTrue(os.path.exists(os.path.join(d, "probe.cpp")))

    def test_page_rows_carry_their_account_and_name(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "probe.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write(LABELS.replace('account " " ', ""))
            r = run([src, "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "probe.cpp"), encoding="utf-8") as f:
                made = f.read()
            # A leaf row's prefix, a parent's group, the name as written.
            self.assertIn('{1, "11"sv, "a # not a comment "sv},', made)
            self.assertIn('{3, "1"sv, "c (AOP 001+002)"sv},', made)
            self.assertIn("std::span(labels, 3)", made)

    def test_captions_before_and_after_their_cell(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "probe.txt")
            with open(src, "w", encoding="utf-8") as f:
                f.write(BASE + 'caption 001 column 2 before "E"\ncaption 002 "po"\n')
            r = run([src, "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "probe.cpp"), encoding="utf-8") as f:
                made = f.read()
            self.assertIn('{1, 2, "E"sv, true},', made)
            self.assertIn('{2, 0, "po"sv},', made)

    def test_a_button_and_its_fill(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "probe.txt"), "w", encoding="utf-8") as f:
                f.write(BASE + FILL + 'progress "radim...1%"\nprogress "radim...2%"\n')
            with open(os.path.join(d, "probe2.txt"), "w", encoding="utf-8") as f:
                f.write("layout probe2\nrows-of probe\nsheet 1\ncolumn 1 F\nrows 001-006 +20\n"
                        'button 2 "drugi gumb"\nfill consolidated "b.xlsx" below probe\n')
            r = run([os.path.join(d, "probe.txt"), os.path.join(d, "probe2.txt"), "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "probe.cpp"), encoding="utf-8") as a, \
                    open(os.path.join(d, "probe2.cpp"), encoding="utf-8") as b:
                one, two = a.read(), b.read()
            self.assertIn('constexpr fill_def fill = {fill_kind::consolidated, 1, "gumb \\304\\215"sv, '
                          '"a.xlsx"sv, true, ""sv, std::span(progress, 2)};', one)
            self.assertIn('"radim...2%"sv,', one)
            self.assertIn("&map, {}, &fill};", one)
            self.assertIn('{fill_kind::consolidated, 2, "drugi gumb"sv, "b.xlsx"sv, false, "probe"sv, '
                          "std::span(progress, 0)};", two)
            # Two tables of one run may not share a place among the buttons.
            with open(os.path.join(d, "probe2.txt"), "w", encoding="utf-8") as f:
                f.write("layout probe2\nrows-of probe\n" + BASE[BASE.index("sheet"):] + FILL)
            r = run([os.path.join(d, "probe.txt"), os.path.join(d, "probe2.txt"), "--out", d])
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("gumb 1", r.stderr)

    def test_a_second_map_of_the_rows_of_another_table(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "probe.txt"), "w", encoding="utf-8") as f:
                f.write(BASE)
            with open(os.path.join(d, "probe2.txt"), "w", encoding="utf-8") as f:
                f.write("layout probe2\nrows-of probe\nsheet 1\ncolumn 1 F\nrows 001-006 +20\n")
            r = run([os.path.join(d, "probe.txt"), os.path.join(d, "probe2.txt"), "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "probe.cpp"), encoding="utf-8") as a, \
                    open(os.path.join(d, "probe2.cpp"), encoding="utf-8") as b:
                one, two = a.read(), b.read()
            # The second map names the first table for its rows and copies none
            # of them; the statements take the rows from it.
            self.assertIn("constexpr row_def rows", one)
            self.assertIn('extern const row_table probe = {"probe"sv, 1, 6,', one)
            self.assertIn('extern const derived_table probe2 = {"probe2"sv, "probe"sv, 1, 6,', two)
            self.assertIn("std::span(rows, 0), std::span(prefixes, 0), std::span(terms, 0), &map", two)
            self.assertNotIn('"11"sv', two)
            self.assertIn('{1, "F"sv},', two)
            # A row given after rows-of replaces that table's row, once: the
            # table gives that row alone.
            with open(os.path.join(d, "probe4.txt"), "w", encoding="utf-8") as f:
                f.write("layout probe4\nrows-of probe\nleaf 004 P: 44\n")
            r = run([os.path.join(d, "probe4.txt"), "--out", d])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "probe4.cpp"), encoding="utf-8") as f:
                four = f.read()
            self.assertIn('"44"sv', four)
            self.assertIn("{4, row_kind::leaf, amount::credit, voucher_test::any, false, false, 0, 1, 0, 0},",
                          four)
            self.assertIn("std::span(rows, 1), std::span(prefixes, 1)", four)
            self.assertNotIn('"11"sv', four)
            with open(os.path.join(d, "index.cpp"), encoding="utf-8") as f:
                index = f.read()
            self.assertIn("extern const row_table probe;", index)
            self.assertIn("extern const derived_table probe2;", index)
            self.assertIn("extern const derived_table probe4;", index)
            # The list of a folder without a derived table's base leaves it out
            # and says so.
            os.remove(os.path.join(d, "probe.cpp"))
            r = run([os.path.join(d, "probe4.txt"), "--out", d])
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("probe2: nema rasporeda probe", r.stderr)
            with open(os.path.join(d, "index.cpp"), encoding="utf-8") as f:
                self.assertNotIn("probe2", f.read())
            for what, text, words in [
                ("after a row of its own", "layout probe3\nzero: 007\nrows-of probe\n", ["rows-of"]),
                ("a row replaced twice", "layout probe3\nrows-of probe\nzero: 004\nzero: 004\n",
                 ["AOP 004", "dvaput"]),
                ("a table that is not there", "layout probe3\nrows-of nema\n", ["nema.txt"]),
            ]:
                with self.subTest(what):
                    with open(os.path.join(d, "probe3.txt"), "w", encoding="utf-8") as f:
                        f.write(text)
                    r = run([os.path.join(d, "probe3.txt"), "--out", os.path.join(d, "out")])
                    self.assertEqual(r.returncode, 1, r.stderr)
                    for w in words:
                        self.assertIn(w, r.stderr)

    def test_broken_tables(self):
        cases = [
            ("an AOP twice", BASE.replace("zero: 004", "zero: 004, 002"), ["AOP 002", "dvaput"]),
            ("fewer prefixes than AOPs", BASE.replace("11, 12", "11"), ["2 AOP-a a 1 konta"]),
            ("more prefixes than AOPs", BASE.replace("11, 12", "11, 12, 13"), ["3 konta"]),
            ("a prefix of six digits", BASE.replace("11, 12", "11, 123456"), ["123456"]),
            ("a prefix not of digits", BASE.replace("11, 12", "11, 1A"), ["1A"]),
            ("an AOP left out of the range", BASE.replace("none: 005-006", "none: 005"),
             ["AOP 006 nije naveden"]),
            ("an AOP outside the range", BASE + "zero: 007\n", ["izvan raspona"]),
            ("a parent of a row never computed", BASE.replace("001 + 002", "001 + 005"),
             ["AOP 005"]),
            ("parents in a circle", BASE.replace("parent 003 = 001 + 002",
                                                 "parent 003 = 001 + 004")
             .replace("zero: 004", "parent 004 = 003"), ["u krug"]),
            ("two AOPs in one cell", BASE + "rows 002-002 +12 column 2 E\n", ["E14"]),
            ("an unknown amount", BASE.replace("D-P:", "X:"), ["iznos"]),
            ("a skipped row the table lacks", BASE + "skip: 009\n", ["AOP 009"]),
            ("a printed row without a name", LABELS.replace('label 002 "b"\n', ""),
             ["AOP 002 nema naziva"]),
            ("a name of a row not printed", LABELS + 'label 004 "d"\n', ["AOP 004", "labelled"]),
            ("a row named twice", LABELS + 'label 001 "e"\n', ["dva naziva"]),
            ("markup in a name", LABELS.replace('"b"', '"<b>"'), ["znak oznake"]),
            ("a name windows-1250 lacks", LABELS.replace('"b"', '"→"'), ["windows-1250"]),
            ("a name too long", LABELS.replace('"b"', '"' + "x" * 136 + '"'), ["135"]),
            ("a breadcrumb set after its cell", BASE + 'crumb 001 before "x"\n', ["crumb"]),
            ("a button without a fill", BASE + 'button 1 "x"\n', ["fill"]),
            ("a fill without a button", BASE + 'fill consolidated "a.xlsx"\n', ["button"]),
            ("progress without a button", BASE + 'progress "x"\n', ["button"]),
            ("a fill without a cell map", BASE[:BASE.index("sheet")] + FILL, ["sheet N"]),
            ("a fill of an unknown kind", BASE + FILL.replace("consolidated", "zbirni"), ["fill"]),
            ("a fill below a table that is not there", BASE + FILL.replace("header", "below nema"),
             ["nema.txt"]),
            ("a fill below itself", BASE + FILL.replace("header", "below probe"), ["below"]),
            ("a button at place 0", BASE + FILL.replace("button 1", "button 0"), ["redni broj"]),
            ("two buttons", BASE + FILL + 'button 2 "y"\n', ["jedan gumb"]),
        ]
        for what, text, words in cases:
            with self.subTest(what):
                self.refuse(text, words)


if __name__ == "__main__":
    unittest.main()
