#!/usr/bin/env python3
"""Turns the text of a statement row table into the C++ data file the
statement engine compiles in.

    tools/rowtable.py TABLE.txt [TABLE.txt ...] [--out src/reports/layouts]

Each text names its layout (`layout aopbilanca316`) and is written to
OUT/<layout>.cpp; OUT/index.cpp is then rewritten to list every layout file
in OUT. A table that breaks its own rules is refused with the line that
breaks them, and nothing is written for it. The notation (one statement a
line, `#` starts a comment):

    layout NAME
    rows-of NAME               the rows, range, closing rule and index of the
                               table NAME.txt of the same folder, before any row
                               of its own (a second cell map of the same rows);
                               a row given after it replaces that table's row
    aops FIRST-LAST            every AOP of the range is listed exactly once
    closing PRIOR CURRENT      none | both | zakljucak: the closing vouchers
                               left out of the prior-year and current passes
    index                      a third column: column 2 / column 1 x 100
    leaf AOPS AMOUNT [FLAGS]: PREFIXES
        AOPS: a run "004-006" or one AOP; AMOUNT: D-P, P-D, D or P;
        FLAGS: abs, opening, other, opening-first-day, current;
        PREFIXES: one per AOP of the run, separated by commas; a row of
        several prefixes joins them with "+"
    parent AOP [(ACCOUNT)] = AOP [+|- AOP ...]
                               ACCOUNT: the account group a page prints for the row
    zero: AOPS, AOPS, ...      written as 0
    none: AOPS, AOPS, ...      never computed nor written
    sheet N                    the workbook sheet by position, from 1
    round none|2|0             cell values as they are, to cents, to whole units
    column N LETTER            value column N goes to sheet column LETTER
    rows AOPS +OFFSET [column N LETTER]
                               the sheet row of an AOP of the run is AOP + OFFSET;
                               with a column, only that value column, into LETTER
    write KIND [KIND]          the kinds of rows a fill writes: leaf, parent, zero
    skip: AOPS, AOPS, ...      rows of those kinds that no fill writes
    caption AOP [column N] [before] "TEXT"
                               the progress text shown once the AOP's cell is written
                               (with "before", just before it is written)
    crumb AOP [column N] "TEXT"
                               the breadcrumb set before the AOP's cell is written
    labelled: AOPS, AOPS, ...  the rows a page prints: each needs a label
    label AOP [account "TEXT"] "TEXT"
                               the row's account column and name on a page; the
                               account is that of a leaf row's one prefix, or of a
                               parent's ACCOUNT, unless given (a zero row has none)
    button N "TEXT"            the table's own button in the statements window,
                               the N-th of the buttons of tables (needs a fill)
    fill consolidated "FILE" [header] [below NAME]
                               what the button runs: the consolidated workbook of
                               one group of units a value column, saved on the
                               desktop as FILE when the template is the program's
                               own; with header, the organisation's header block
                               too; with below, the rows of table NAME are written
                               below these from the same pass
    progress "TEXT"            a status text shown before each group's column is
                               written, in the order given

A table with rows-of is written as that table's name and the rows it gives
itself; the statements resolve it against its base when they start. The
button orders of all tables given in one run must differ.
"""

import os
import re
import sys

AMOUNTS = {"D-P": "d_minus_p", "P-D": "p_minus_d", "D": "debit", "P": "credit"}
VOUCHERS = {"opening": "opening", "other": "other", "opening-first-day": "opening_first_day"}
CLOSING = {"none": "none", "both": "both", "zakljucak": "zakljucak"}
ROUNDING = {"none": "none", "2": "cents", "0": "units"}
KINDS = ("leaf", "parent", "zero")
FILLS = ("consolidated",)


class table_error(Exception):
    pass


def aop_run(text, line):
    m = re.fullmatch(r"(\d{1,4})(?:-(\d{1,4}))?", text.strip())
    if not m:
        raise table_error(f"redak {line}: AOP '{text.strip()}' nije broj ni raspon")
    first = int(m.group(1))
    last = int(m.group(2)) if m.group(2) else first
    if last < first or first < 1:
        raise table_error(f"redak {line}: raspon '{text.strip()}' nije uzlazan")
    return list(range(first, last + 1))


def aop_list(text, line):
    out = []
    for part in text.split(","):
        if part.strip():
            out += aop_run(part, line)
    return out


def parse(text, source, folder=None):
    t = {"name": None, "aops": None, "closing": ("both", "both"), "index": False,
         "rows": {}, "sheet": None, "round": "none", "columns": [], "runs": [],
         "write": [], "captions": [], "skip": set(), "crumbs": [], "labels": {},
         "labelled": set(), "base": None, "button": None, "fill": None, "progress": []}
    rows = t["rows"]

    def add(aop, row, line):
        if aop in rows and not rows[aop].get("base"):
            raise table_error(f"{source}, redak {line}: AOP {aop:03d} je naveden dvaput "
                              f"(prvi put u retku {rows[aop]['line']})")
        row["line"] = line
        rows[aop] = row

    for n, raw in enumerate(text.splitlines(), 1):
        quoted = raw.lstrip().startswith(("caption", "crumb", "label ", "button", "fill", "progress"))
        s = raw.split("#", 1)[0].strip() if not quoted else raw.strip()
        if not s:
            continue
        word = s.split()[0].rstrip(":")
        rest = s[len(s.split()[0]):].strip()
        try:
            if word == "layout":
                if not re.fullmatch(r"[a-z][a-z0-9_]*", rest):
                    raise table_error(f"redak {n}: ime rasporeda '{rest}' nije ispravno")
                t["name"] = rest
            elif word == "rows-of":
                if rows or not re.fullmatch(r"[a-z][a-z0-9_]*", rest):
                    raise table_error(f"redak {n}: rows-of traži ime rasporeda, prije svih redaka")
                if folder is None:
                    raise table_error(f"redak {n}: rows-of ne zna mapu rasporeda")
                try:
                    with open(os.path.join(folder, rest + ".txt"), encoding="utf-8") as f:
                        base = parse(f.read(), rest + ".txt", folder)
                except OSError:
                    raise table_error(f"redak {n}: nema rasporeda {rest}.txt")
                rows.update({a: dict(r, base=True) for a, r in base["rows"].items()})
                t["base"] = rest
                t["aops"], t["closing"], t["index"] = base["aops"], base["closing"], base["index"]
            elif word == "aops":
                r = aop_run(rest, n)
                t["aops"] = (r[0], r[-1])
            elif word == "closing":
                parts = rest.split()
                if len(parts) != 2 or any(p not in CLOSING for p in parts):
                    raise table_error(f"redak {n}: closing traži dvije vrijednosti od {list(CLOSING)}")
                t["closing"] = tuple(CLOSING[p] for p in parts)
            elif word == "index":
                t["index"] = True
            elif word == "leaf":
                head, sep, tail = rest.partition(":")
                if not sep:
                    raise table_error(f"redak {n}: nedostaje ':' pred kontima")
                h = head.split()
                if len(h) < 2 or h[1] not in AMOUNTS:
                    raise table_error(f"redak {n}: iznos mora biti jedan od {list(AMOUNTS)}")
                aops = aop_run(h[0], n)
                flags = h[2:]
                voucher = "any"
                for f in flags:
                    if f in VOUCHERS:
                        if voucher != "any":
                            raise table_error(f"redak {n}: dva uvjeta temeljnice")
                        voucher = VOUCHERS[f]
                    elif f not in ("abs", "current"):
                        raise table_error(f"redak {n}: nepoznata oznaka '{f}'")
                prefixes = [p.strip() for p in tail.split(",")]
                if len(prefixes) != len(aops):
                    raise table_error(f"redak {n}: {len(aops)} AOP-a a {len(prefixes)} konta")
                for aop, group in zip(aops, prefixes):
                    alts = [p.strip() for p in group.split("+")]
                    for p in alts:
                        if not re.fullmatch(r"\d{1,5}", p):
                            raise table_error(f"redak {n}: konto '{p}' nije od 1 do 5 znamenki")
                    if len(set(alts)) != len(alts):
                        raise table_error(f"redak {n}: konto ponovljen u retku AOP {aop:03d}")
                    add(aop, {"kind": "leaf", "amount": AMOUNTS[h[1]], "voucher": voucher,
                              "abs": "abs" in flags, "current": "current" in flags,
                              "prefixes": alts}, n)
            elif word == "parent":
                m = re.fullmatch(r"(\d{1,4})(?:\s*\((\d{1,5})\))?\s*=\s*(.+)", rest)
                if not m:
                    raise table_error(f"redak {n}: zbroj se piše 'parent AOP = AOP + AOP'")
                terms = []
                expr = m.group(3).replace(" ", "")
                if not re.fullmatch(r"[+-]?\d{1,4}([+-]\d{1,4})*", expr):
                    raise table_error(f"redak {n}: zbroj '{m.group(3)}' nije ispravan")
                for sign, aop in re.findall(r"([+-]?)(\d{1,4})", expr):
                    terms.append((-1 if sign == "-" else 1, int(aop)))
                add(int(m.group(1)), {"kind": "parent", "terms": terms,
                                      "account": m.group(2) or ""}, n)
            elif word == "labelled":
                t["labelled"].update(aop_list(rest, n))
            elif word == "label":
                m = re.fullmatch(r"(\d{1,4})(?:\s+account\s+\"([^\"]*)\")?\s+\"([^\"]*)\"", rest)
                if not m:
                    raise table_error(f"redak {n}: label traži AOP i naziv u navodnicima")
                aop = int(m.group(1))
                if aop in t["labels"]:
                    raise table_error(f"redak {n}: AOP {aop:03d} ima dva naziva")
                for text in (m.group(2) or "", m.group(3)):
                    if any(c in text for c in "<>&"):
                        raise table_error(f"redak {n}: naziv AOP {aop:03d} sadrži znak oznake")
                    try:
                        text.encode("cp1250")
                    except UnicodeEncodeError:
                        raise table_error(f"redak {n}: naziv AOP {aop:03d} nema oblik u windows-1250")
                if not m.group(3).strip() or len(m.group(3)) > 135:
                    raise table_error(f"redak {n}: naziv AOP {aop:03d} je prazan ili dulji od 135 znakova")
                t["labels"][aop] = (m.group(2), m.group(3), n)
            elif word == "skip":
                t["skip"].update(aop_list(rest, n))
            elif word in ("zero", "none"):
                for aop in aop_list(rest, n):
                    add(aop, {"kind": word}, n)
            elif word == "sheet":
                if not rest.isdigit() or int(rest) < 1:
                    raise table_error(f"redak {n}: list se broji od 1")
                t["sheet"] = int(rest)
            elif word == "round":
                if rest not in ROUNDING:
                    raise table_error(f"redak {n}: round traži none, 2 ili 0")
                t["round"] = ROUNDING[rest]
            elif word == "column":
                m = re.fullmatch(r"(\d{1,2})\s+([A-Z]{1,3})", rest)
                if not m:
                    raise table_error(f"redak {n}: column traži broj stupca i slovo")
                t["columns"].append((int(m.group(1)), m.group(2)))
            elif word == "rows":
                m = re.fullmatch(r"(\S+)\s+\+(\d+)(?:\s+column\s+(\d)\s+([A-Z]{1,3}))?", rest)
                if not m:
                    raise table_error(f"redak {n}: rows traži raspon AOP-a i +pomak")
                r = aop_run(m.group(1), n)
                t["runs"].append((r[0], r[-1], int(m.group(2)),
                                  int(m.group(3) or 0), m.group(4) or "", n))
            elif word == "write":
                kinds = rest.split()
                if not kinds or any(k not in KINDS for k in kinds):
                    raise table_error(f"redak {n}: write traži vrste od {list(KINDS)}")
                t["write"] = kinds
            elif word in ("caption", "crumb"):
                m = re.fullmatch(r"(\d{1,4})(?:\s+column\s+(\d))?(\s+before)?\s+\"([^\"]*)\"", rest)
                if not m:
                    raise table_error(f"redak {n}: {word} traži AOP i tekst u navodnicima")
                if m.group(3) and word == "crumb":
                    raise table_error(f"redak {n}: crumb se uvijek postavlja prije ćelije")
                t[word + "s"].append((int(m.group(1)), int(m.group(2) or 0), m.group(4),
                                      bool(m.group(3))))
            elif word == "button":
                m = re.fullmatch(r"(\d{1,2})\s+\"([^\"]+)\"", rest)
                if not m or int(m.group(1)) < 1:
                    raise table_error(f"redak {n}: button traži redni broj od 1 i natpis u navodnicima")
                if t["button"]:
                    raise table_error(f"redak {n}: tablica ima samo jedan gumb")
                t["button"] = (int(m.group(1)), m.group(2))
            elif word == "fill":
                m = re.fullmatch(r"([a-z]+)\s+\"([^\"/]+)\"((?:\s+header)?)(?:\s+below\s+([a-z][a-z0-9_]*))?", rest)
                if not m or m.group(1) not in FILLS:
                    raise table_error(f"redak {n}: fill traži vrstu od {list(FILLS)} i ime datoteke "
                                      f"u navodnicima, pa [header] [below IME]")
                if t["fill"]:
                    raise table_error(f"redak {n}: tablica ima samo jedno punjenje")
                below = m.group(4) or ""
                if below and folder is not None and not os.path.exists(os.path.join(folder, below + ".txt")):
                    raise table_error(f"redak {n}: nema rasporeda {below}.txt")
                t["fill"] = (m.group(1), m.group(2), bool(m.group(3)), below)
            elif word == "progress":
                m = re.fullmatch(r"\"([^\"]*)\"", rest)
                if not m:
                    raise table_error(f"redak {n}: progress traži tekst u navodnicima")
                t["progress"].append(m.group(1))
            else:
                raise table_error(f"redak {n}: nepoznata naredba '{word}'")
        except table_error as e:
            msg = str(e)
            raise table_error(msg if msg.startswith(source) else f"{source}, {msg}")
    check(t, source)
    return t


def check(t, source):
    if not t["name"]:
        raise table_error(f"{source}: nedostaje 'layout IME'")
    rows = t["rows"]
    if t["aops"]:
        lo, hi = t["aops"]
        outside = sorted(a for a in rows if a < lo or a > hi)
        if outside:
            raise table_error(f"{source}: AOP {outside[0]:03d} je izvan raspona {lo:03d}-{hi:03d}")
        missing = [a for a in range(lo, hi + 1) if a not in rows]
        if missing:
            raise table_error(f"{source}: AOP {missing[0]:03d} nije naveden "
                              f"(nedostaje ih {len(missing)})")
    for aop, r in rows.items():
        if r["kind"] != "parent":
            continue
        for _, term in r["terms"]:
            if term not in rows or rows[term]["kind"] == "none":
                raise table_error(f"{source}, redak {r['line']}: AOP {aop:03d} zbraja "
                                  f"AOP {term:03d} koji se ne računa")
    state = {}

    def visit(aop, path):
        if state.get(aop) == 2:
            return
        if state.get(aop) == 1:
            raise table_error(f"{source}: zbrojevi u krug kroz AOP {aop:03d}")
        state[aop] = 1
        if rows[aop]["kind"] == "parent":
            for _, term in rows[aop]["terms"]:
                visit(term, path + [aop])
        state[aop] = 2

    for aop in rows:
        visit(aop, [])
    for aop in sorted(t["labelled"]):
        if aop not in rows:
            raise table_error(f"{source}: 'labelled' navodi AOP {aop:03d} kojeg tablica nema")
        if aop not in t["labels"]:
            raise table_error(f"{source}: AOP {aop:03d} nema naziva")
    for aop, (_, _, line) in sorted(t["labels"].items()):
        if aop not in t["labelled"]:
            raise table_error(f"{source}, redak {line}: AOP {aop:03d} nije među 'labelled'")
    if t["button"] and not t["fill"]:
        raise table_error(f"{source}: gumb traži 'fill'")
    if (t["fill"] or t["progress"]) and not t["button"]:
        raise table_error(f"{source}: punjenje traži 'button'")
    if t["fill"] and t["sheet"] is None:
        raise table_error(f"{source}: punjenje traži raspored ćelija ('sheet N')")
    if t["fill"] and t["fill"][3] == t["name"]:
        raise table_error(f"{source}: 'below' navodi samu tablicu")
    if t["sheet"] is None:
        if t["columns"] or t["runs"]:
            raise table_error(f"{source}: raspored ćelija traži 'sheet N'")
        return
    if not t["columns"]:
        raise table_error(f"{source}: raspored ćelija traži barem jedan 'column'")
    if not t["write"]:
        t["write"] = ["leaf", "zero"]
    letters = dict(t["columns"])
    seen_cells = {}
    unknown = sorted(a for a in t["skip"] if a not in rows)
    if unknown:
        raise table_error(f"{source}: 'skip' navodi AOP {unknown[0]:03d} kojeg tablica nema")
    for aop in sorted(rows):
        r = rows[aop]
        if r["kind"] not in t["write"] or aop in t["skip"]:
            continue
        covered = False
        for first, last, off, col, letter, line in t["runs"]:
            if not first <= aop <= last:
                continue
            covered = True
            targets = [(col, letter)] if col else list(letters.items())
            for c, l in targets:
                cell = (l, aop + off)
                if cell in seen_cells:
                    raise table_error(f"{source}, redak {line}: ćelija {l}{aop + off} dobiva "
                                      f"AOP {seen_cells[cell]:03d} i AOP {aop:03d}")
                seen_cells[cell] = aop
        if not covered and not any(col for *_, col, _, _ in t["runs"]):
            raise table_error(f"{source}: AOP {aop:03d} se upisuje, a nema retka lista")


def cpp_string(s):
    out = []
    for ch in s.encode("utf-8"):
        if ch in (0x22, 0x5C):
            out.append("\\" + chr(ch))
        elif 0x20 <= ch < 0x7F:
            out.append(chr(ch))
        else:
            out.append(f"\\{ch:03o}")
    return '"' + "".join(out) + '"'


def emit(t, source):
    name = t["name"]
    derived = t["base"] is not None
    # A table of another's rows is written as the rows it gives itself.
    rows = {a: r for a, r in t["rows"].items() if not (derived and r.get("base"))}
    lines = [
        f"// The row table {name}, written by tools/rowtable.py from",
        f"// {source}; regenerate it rather than edit it.",
        "// clang-format off",
        '#include "reports/row_table.h"',
        "",
        "namespace reports::layouts {",
        "",
        "namespace {",
        "",
        "using namespace std::string_view_literals;",
        "",
    ]
    if derived:
        lines[2:2] = [f"// The rows of {t['base']}, but for those given here."]
    prefixes, terms = [], []
    row_lines = []
    for aop in sorted(rows):
        r = rows[aop]
        pf = (len(prefixes), len(r.get("prefixes", [])))
        prefixes += r.get("prefixes", [])
        tm = (len(terms), len(r.get("terms", [])))
        terms += r.get("terms", [])
        row_lines.append(
            f"    {{{aop}, row_kind::{r['kind']}, amount::{r.get('amount', 'd_minus_p')}, "
            f"voucher_test::{r.get('voucher', 'any')}, {str(r.get('abs', False)).lower()}, "
            f"{str(r.get('current', False)).lower()}, {pf[0]}, {pf[1]}, {tm[0]}, {tm[1]}}},")
    def array(decl, items, per_line, empty):
        lines.append(f"constexpr {decl}[] = {{")
        for i in range(0, len(items), per_line):
            lines.append("    " + " ".join(items[i:i + per_line]))
        if not items:
            lines.append(f"    {empty},")
        lines.append("};")
        lines.append("")

    array("std::string_view prefixes", [f'"{p}"sv,' for p in prefixes], 8, '""sv')
    array("term terms", [f"{{{s}, {a}}}," for s, a in terms], 8, "{1, 0}")
    array("row_def rows", [x.strip() for x in row_lines], 1,
          "{0, row_kind::none, amount::d_minus_p, voucher_test::any, false, false, 0, 0, 0, 0}")
    skipped = sorted(t["skip"])
    if t["sheet"] is not None:
        array("column_def columns", [f'{{{c}, "{l}"sv}},' for c, l in t["columns"]], 1, "")
        array("sheet_run runs", [f'{{{a}, {b}, {o}, {c}, "{l}"sv}},' for a, b, o, c, l, _ in t["runs"]],
              1, '{0, -1, 0, 0, ""sv}')
        array("caption_def captions", [f"{{{a}, {c}, {cpp_string(x)}sv{', true' if b else ''}}},"
                                        for a, c, x, b in t["captions"]], 1, '{0, 0, ""sv}')
        array("caption_def crumbs", [f"{{{a}, {c}, {cpp_string(x)}sv}}," for a, c, x, _ in t["crumbs"]],
              1, '{0, 0, ""sv}')
        array("int skipped", [f"{a}," for a in skipped], 12, "0")
        kinds = ", ".join(str(k in t["write"]).lower() for k in KINDS)
        lines.append(
            f"constexpr cell_map map = {{{t['sheet']}, rounding::{t['round']}, {{{kinds}}}, "
            f"columns, std::span(runs, {len(t['runs'])}), std::span(captions, {len(t['captions'])}), "
            f"std::span(skipped, {len(skipped)}), std::span(crumbs, {len(t['crumbs'])})}};")
        lines.append("")
    labels = []
    for aop in sorted(t["labels"]):
        account, label, _ = t["labels"][aop]
        if account is None:
            r = t["rows"][aop]
            if r["kind"] == "leaf" and len(r["prefixes"]) == 1:
                account = r["prefixes"][0]
            else:
                account = r.get("account", "")
        labels.append(f"{{{aop}, {cpp_string(account)}sv, {cpp_string(label)}sv}},")
    if labels:
        array("row_label labels", labels, 1, "")
    if t["fill"]:
        kind, desktop, header, below = t["fill"]
        array("std::string_view progress", [f"{cpp_string(x)}sv," for x in t["progress"]], 1, '""sv')
        order, caption = t["button"]
        lines.append(
            f"constexpr fill_def fill = {{fill_kind::{kind}, {order}, {cpp_string(caption)}sv, "
            f"{cpp_string(desktop)}sv, {str(header).lower()}, \"{below}\"sv, "
            f"std::span(progress, {len(t['progress'])})}};")
        lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    lo, hi = t["aops"] if t["aops"] else (min(t["rows"]), max(t["rows"]))
    tail = ", &fill" if t["fill"] else ""
    lines.append(
        f'extern const {"derived_table" if derived else "row_table"} {name} = {{"{name}"sv, '
        + (f'"{t["base"]}"sv, ' if derived else "")
        + f"{lo}, {hi}, "
        f"{{closing_rule::{t['closing'][0]}, closing_rule::{t['closing'][1]}}}, "
        f"{str(t['index']).lower()}, {f'std::span(rows, {len(rows)})' if derived else 'rows'}, std::span(prefixes, {len(prefixes)}), "
        f"std::span(terms, {len(terms)}), {'&map' if t['sheet'] is not None else 'nullptr'}"
        + (f", std::span(labels, {len(labels)})" if labels else ", {}") + tail + "};")
    lines.append("")
    lines.append("}  // namespace reports::layouts")
    return "\n".join(lines) + "\n"


DERIVED = re.compile(r'^extern const derived_table \w+ = \{"\w+"sv, "(\w+)"sv', re.M)


def write_index(out):
    """Lists the tables of OUT; a derived table whose base is not there is
    left out and named in the list of faults returned."""
    names = sorted(f[:-4] for f in os.listdir(out) if f.endswith(".cpp") and f != "index.cpp")
    derived, faults = set(), []
    for n in names:
        with open(os.path.join(out, n + ".cpp"), encoding="utf-8") as f:
            m = DERIVED.search(f.read())
        if m:
            derived.add(n)
            if m.group(1) not in names:
                faults.append(f"{n}: nema rasporeda {m.group(1)} u {out}")
    full = [n for n in names if n not in derived]
    derived = {n for n in derived if not any(x.startswith(n + ":") for x in faults)}
    lines = ["// Every row table of the folder, written by tools/rowtable.py.",
             "// clang-format off",
             '#include "reports/row_table.h"', "", "namespace reports {", "",
             "namespace layouts {"]
    lines += [f"extern const row_table {n};" for n in full]
    lines += [f"extern const derived_table {n};" for n in sorted(derived)]
    lines += ["}  // namespace layouts", "",
              "const std::vector<const row_table*>& row_tables() {",
              "  static const std::vector<const row_table*> all = resolve_row_tables({"]
    lines += [f"      &layouts::{n}," for n in full]
    lines += ["  }, {"]
    lines += [f"      &layouts::{n}," for n in sorted(derived)]
    lines += ["  });", "  return all;", "}", "", "}  // namespace reports"]
    with open(os.path.join(out, "index.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return faults


def main(argv):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "reports", "layouts")
    sources = []
    i = 0
    while i < len(argv):
        if argv[i] == "--out":
            out = argv[i + 1]
            i += 2
        else:
            sources.append(argv[i])
            i += 1
    if not sources:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    os.makedirs(out, exist_ok=True)
    failed = False
    buttons = {}
    for src in sources:
        try:
            with open(src, encoding="utf-8") as f:
                t = parse(f.read(), os.path.basename(src), os.path.dirname(os.path.abspath(src)))
        except (OSError, table_error) as e:
            print(f"rowtable: {e}", file=sys.stderr)
            failed = True
            continue
        if t["button"]:
            order = t["button"][0]
            if order in buttons:
                print(f"rowtable: {os.path.basename(src)}: gumb {order} već ima {buttons[order]}",
                      file=sys.stderr)
                failed = True
                continue
            buttons[order] = t["name"]
        with open(os.path.join(out, t["name"] + ".cpp"), "w", encoding="utf-8") as f:
            f.write(emit(t, "tools/rowtables/" + os.path.basename(src)))
    for fault in write_index(out):
        print(f"rowtable: {fault}", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
