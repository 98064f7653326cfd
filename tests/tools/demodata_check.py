"""Checks a demo data folder with Debian's python3-dbf, a reader that is not
ours: the tables must open, and the books must hold together.

  demodata_check.py DIR YEAR [OIB IBAN KONTAKT]

OIB, IBAN and KONTAKT are the school's settings (koroib, koriban,
korkontakt), checked as well when given. Prints "ok" and the counts, or
every fault found (at most 30 of them) and exits with 1.
"""
import collections
import decimal
import os
import re
import sys

import dbf

D = decimal.Decimal
CENT = D("0.01")
# The codes the program gives its year-end closing vouchers.
CLOSINGS = {"klase 3-8", "rezultat", "zaključak"}
BANKS = {"2340009", "2360000", "2484008", "2402006", "2500009", "2390001"}

faults = []


def fault(text):
    faults.append(text)


def amount(v):
    # python3-dbf gives N fields with decimals as floats; the shortest text
    # of a float of two decimals below 10^13 is the stored text itself.
    if v is None:
        return D(0)
    if isinstance(v, float):
        return D(repr(v)).quantize(CENT)
    return D(v)


def text(v):
    return (v or "").rstrip()


def rows(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    try:
        for r in t:
            if not dbf.is_deleted(r):
                yield r
    finally:
        t.close()


def mod11_10(digits):
    a = 10
    for c in digits:
        a = (a + int(c)) % 10
        if a == 0:
            a = 10
        a = (a * 2) % 11
    check = 11 - a
    return 0 if check == 10 else check


def oib_ok(oib):
    return bool(re.fullmatch(r"\d{11}", oib)) and mod11_10(oib[:10]) == int(oib[10])


def iban_ok(iban):
    if not re.fullmatch(r"HR\d{19}", iban):
        return False
    moved = iban[4:] + iban[:4]
    number = "".join(str(int(c, 36)) for c in moved)
    return int(number) % 97 == 1 and iban[4:11] in BANKS and mod11_10(iban[11:20]) == int(iban[20])


# Partners seated in another member state: the length of their IBAN and
# the check of their VAT number, by country.
EU_IBAN_LENGTH = {"SI": 19, "HU": 28}


def eu_vat_ok(vat):
    country, digits = vat[:2], vat[2:]
    if country not in EU_IBAN_LENGTH or not re.fullmatch(r"\d{8}", digits):
        return False
    d = [int(c) for c in digits]
    if country == "SI":
        rest = sum(x * w for x, w in zip(d, range(8, 1, -1))) % 11
        return rest != 1 and d[7] == (0 if rest == 0 else 11 - rest)
    return d[7] == (10 - sum(x * w for x, w in zip(d, (9, 7, 3, 1, 9, 7, 3))) % 10) % 10


def eu_iban_ok(iban, country):
    if len(iban) != EU_IBAN_LENGTH[country] or not re.fullmatch(country + r"\d+", iban):
        return False
    moved = iban[4:] + iban[:4]
    return int("".join(str(int(c, 36)) for c in moved)) % 97 == 1


def main():
    folder, year = sys.argv[1], int(sys.argv[2])
    school = sys.argv[3:6]
    p = lambda name: folder + "/" + name

    kpl = {}
    for r in rows(p("kpl.dbf")):
        racun = text(r.racun)
        if racun in kpl:
            fault("kpl: račun %s dvaput" % racun)
        kpl[racun] = (r.komi, r.zbraja)
    units = {text(r.soje) for r in rows(p("oje.dbf"))}
    positions = {text(r.pozicija) for r in rows(p("poz.dbf"))}
    partners = {}
    for r in rows(p("kom.dbf")):
        skom, oib, iban = text(r.skom), text(r.oib), text(r.iban)
        partners[skom] = r
        vat = text(r.pdvbroj)
        if vat[:2] in EU_IBAN_LENGTH:
            # No OIB, the VAT number and the account of its own country.
            if oib:
                fault("kom %s: strani komitent s OIB-om %s" % (skom, oib))
            if not eu_vat_ok(vat):
                fault("kom %s: PDV broj %s ne prolazi kontrolu" % (skom, vat))
            if not eu_iban_ok(iban, vat[:2]):
                fault("kom %s: IBAN %s ne prolazi kontrolu" % (skom, iban))
            continue
        if not oib_ok(oib):
            fault("kom %s: OIB %s ne prolazi kontrolu" % (skom, oib))
        if not iban_ok(iban):
            fault("kom %s: IBAN %s ne prolazi kontrolu" % (skom, iban))
        if text(r.pdvbroj) not in ("", "HR" + oib):
            fault("kom %s: PDV broj %s nije HR i OIB" % (skom, text(r.pdvbroj)))
    users = [text(r.imevod) for r in rows(p("vod.dbf"))]
    if len(users) < 2:
        fault("vod: manje od dva korisnika")

    vouchers = {}
    for r in rows(p("tem.dbf")):
        code = text(r.codedok)
        if code in vouchers:
            fault("tem: šifra %s dvaput" % code)
        # The program's year-end closings carry their fixed codes.
        if code not in CLOSINGS and not re.fullmatch(r"[0-9A-Z]{8}", code):
            fault("tem: šifra %r nije osam znakova" % code)
        vouchers[code] = r

    kur = {}
    for r in rows(p("kur.dbf")):
        key = (max(int(r.vrstakur or 0), 1), int(r.brojkur))
        if key in kur:
            fault("kur: knjiga %d broj %d dvaput" % key)
        kur[key] = r
    kir = {}
    for r in rows(p("kir.dbf")):
        key = (max(int(r.vrstakir or 0), 1), int(r.brojkir))
        if key in kir:
            fault("kir: knjiga %d broj %d dvaput" % key)
        kir[key] = r
    # Last year's books beside this year's, where the opening and the
    # payments of last year's invoices link to.
    kur_lani, kir_lani = set(), set()
    if os.path.exists(p("lani/kur.dbf")):
        kur_lani = {(max(int(r.vrstakur or 0), 1), int(r.brojkur)) for r in rows(p("lani/kur.dbf"))}
        kir_lani = {(max(int(r.vrstakir or 0), 1), int(r.brojkir)) for r in rows(p("lani/kir.dbf"))}

    lines_kir = collections.Counter()
    count_kir = collections.Counter()
    for r in rows(p("fakture.dbf")):
        lines_kir[text(r.codekir)] += amount(r.zanaplatu)
        count_kir[text(r.codekir)] += 1

    debit = collections.Counter()
    credit = collections.Counter()
    bank_in = collections.Counter()
    bank_out = collections.Counter()
    paid_kur = collections.Counter()
    vouchers_paying_kur = collections.defaultdict(set)
    paid_kir = collections.Counter()
    next_rb = collections.Counter()
    erbes = collections.defaultdict(list)
    # The opening the program built: its text as the button proposes it.
    built = {d for d, r in vouchers.items() if text(r.imetem) == "Početno stanje"}
    # A link the opening carried from last year (data/veza_racuna.h): its
    # number in last year's book, else 0.
    base = (year % 100) * 10000

    def last_years(link):
        return link - (base - 10000) if link > base - 10000 else 0

    codes = set()
    postings = 0
    for r in rows(p("promet.dbf")):
        postings += 1
        code, doc, racun = text(r.codepro), text(r.codedok), text(r.racun)
        where = "promet %s (%s)" % (code, doc)
        if not re.fullmatch(r"_[0-9A-Z]{9}", code):
            fault("%s: šifra stavke nije _ i devet znakova" % where)
        if code in codes:
            fault("%s: šifra stavke dvaput" % where)
        codes.add(code)
        if doc not in vouchers:
            fault("%s: temeljnica ne postoji" % where)
        next_rb[doc] += 1
        # A closing numbers its lines and leaves the order key empty; the
        # program's opening by invoice orders its lines by account.
        opening = doc in vouchers and vouchers[doc].ps and doc in built
        if opening:
            erbes[doc].append(int(amount(r.erbe)))
        erbe = next_rb[doc] if doc not in CLOSINGS and not opening else amount(r.erbe)
        if int(r.rb) != next_rb[doc] or amount(r.erbe) != erbe:
            fault("%s: rb/erbe %s/%s umjesto %d" % (where, r.rb, r.erbe, next_rb[doc]))
        if racun not in kpl:
            fault("%s: račun %s nije u računskom planu" % (where, racun))
            continue
        if len(racun) not in (5, 6):
            fault("%s: račun %s nije analitički" % (where, racun))
        if r.datum is None or r.datum.year != year:
            fault("%s: datum %s nije u %d." % (where, r.datum, year))
        komi, zbraja = kpl[racun]
        skom = text(r.skom)
        if skom and (not komi or skom not in partners):
            fault("%s: komitent %s na računu %s" % (where, skom, racun))
        if text(r.soje) and text(r.soje) not in units:
            fault("%s: jedinica %s ne postoji" % (where, text(r.soje)))
        if text(r.pozicija) and text(r.pozicija) not in positions:
            fault("%s: pozicija %s ne postoji" % (where, text(r.pozicija)))
        d, c = amount(r.duguje), amount(r.potrazuje)
        debit[doc] += d
        credit[doc] += c
        if zbraja:
            bank_in[doc] += d
            bank_out[doc] += c
        book = max(int(r.vrstakur or 0), 1)
        if last_years(int(r.ufaifa or 0)):
            key = (book, last_years(int(r.ufaifa)))
            if key not in kur_lani:
                fault("%s: lanjski ulazni račun %d/%d ne postoji" % ((where,) + key))
        elif int(r.ufaifa or 0):
            key = (book, int(r.ufaifa))
            invoice = kur.get(key)
            if invoice is None:
                fault("%s: ulazni račun %d/%d ne postoji" % ((where,) + key))
            elif text(r.codekur) and text(r.codekur) != text(invoice.codekur):
                fault("%s: codekur ne odgovara ulaznom računu %d" % (where, key[1]))
            elif racun.startswith("2"):
                paid_kur[key] += d
                if d:
                    vouchers_paying_kur[key].add(doc)
        if last_years(int(r.ifaufa or 0)):
            key = (book, last_years(int(r.ifaufa)))
            if key not in kir_lani:
                fault("%s: lanjski izlazni račun %d/%d ne postoji" % ((where,) + key))
        elif int(r.ifaufa or 0):
            key = (book, int(r.ifaufa))
            invoice = kir.get(key)
            if invoice is None:
                fault("%s: izlazni račun %d/%d ne postoji" % ((where,) + key))
            elif text(r.codekir) and text(r.codekir) != text(invoice.codekir):
                fault("%s: codekir ne odgovara izlaznom računu %d" % (where, key[1]))
            elif racun.startswith("1"):
                paid_kir[key] += c

    for doc, e in erbes.items():
        if sorted(e) != list(range(1, len(e) + 1)):
            fault("tem %s: redoslijed erbe nije 1 do %d" % (doc, len(e)))
    for doc, r in vouchers.items():
        if not next_rb[doc]:
            fault("tem %s: temeljnica bez stavaka" % doc)
        if debit[doc] != credit[doc]:
            fault("tem %s (%s): duguje %s, potražuje %s" % (doc, text(r.imetem), debit[doc],
                                                           credit[doc]))
        # Only bank statements carry statement totals; they must match the
        # lines on the bank account.
        want = (bank_in[doc], bank_out[doc]) if int(r.vrstatem) == 1 else (D(0), D(0))
        if (amount(r.tduguje), amount(r.tpotrazuje)) != want:
            fault("tem %s: saldo izvoda %s/%s, a žiro račun %s/%s" % (
                doc, amount(r.tduguje), amount(r.tpotrazuje), want[0], want[1]))

    strana_valuta = 0
    for key, r in kur.items():
        where = "kur %d/%d" % key
        total = D(0)
        # Book 2 holds the acquisitions within the EU: the supplier charged
        # no VAT, so the invoice and each line's gross are the nets, the VAT
        # beside them the school's own.
        stjecanje = key[0] == 2
        for s in "1234567890ab":
            net, vat = amount(r["iznos" + s]), amount(r["iznospdv" + s])
            gross = net if stjecanje else net + vat
            if amount(r["sapdv" + s]) != gross:
                fault("%s: redak %s nije osnovica i PDV" % (where, s))
            if amount(r["odbi" + s]) + amount(r["neodbi" + s]) != vat:
                fault("%s: redak %s: odbitni i neodbitni PDV nisu PDV" % (where, s))
            total += gross
        if amount(r.svotaufa) != total:
            fault("%s: iznos %s nije zbroj redaka %s" % (where, amount(r.svotaufa), total))
        if amount(r.placeno) != paid_kur[key]:
            fault("%s: plaćeno %s, a u knjiženjima %s" % (where, amount(r.placeno), paid_kur[key]))
        # An invoice in a foreign currency: its amount in it is the amount
        # over the rate, to the cent, and the rate says where it came from.
        tecaj = D(repr(r.tecaj)) if isinstance(r.tecaj, float) else D(r.tecaj or 0)
        if text(r.valuta_):
            strana_valuta += 1
            if tecaj <= 0 or not text(r.napotec):
                fault("%s: valuta bez tečaja" % where)
            elif amount(r.svotaeur) != (amount(r.svotaufa) / tecaj).quantize(
                    CENT, rounding=decimal.ROUND_HALF_UP):
                fault("%s: iznos u valuti %s ne odgovara tečaju %s" % (
                    where, amount(r.svotaeur), tecaj))
        elif tecaj != 0 or amount(r.svotaeur) != 0:
            fault("%s: tečaj bez valute" % where)
        if amount(r.aldo) != amount(r.svotaufa) - amount(r.placeno):
            fault("%s: saldo ne odgovara" % where)
        if text(r.codedok) not in vouchers or text(r.skom) not in partners:
            fault("%s: temeljnica ili dobavljač ne postoji" % where)
    for key, r in kir.items():
        where = "kir %d/%d" % key
        if amount(r.svotaifa) != amount(r.iznos1):
            fault("%s: iznos nije iznos retka" % where)
        if count_kir[text(r.codekir)] == 0:
            fault("%s: račun nema stavaka" % where)
        elif lines_kir[text(r.codekir)] != amount(r.svotaifa):
            fault("%s: stavke %s, a iznos računa %s" % (where, lines_kir[text(r.codekir)],
                                                        amount(r.svotaifa)))
        if amount(r.placeno) != paid_kir[key]:
            fault("%s: plaćeno %s, a u knjiženjima %s" % (where, amount(r.placeno), paid_kir[key]))
        if text(r.codedok) not in vouchers or text(r.skom) not in partners:
            fault("%s: temeljnica ili kupac ne postoji" % where)

    # The financial plans: one default, their line files beside them with
    # rows of the chart's accounts and amounts not below zero; the
    # execution report's rows of three-character expense accounts and
    # known positions, the current plan never below the first.
    plans = [r for r in rows(p("fpl.dbf"))]
    if plans and sum(1 for r in plans if r.activan) != 1:
        fault("fpl: zadani plan nije točno jedan")
    for r in plans:
        code = text(r.codefpl).lower()
        for kind in ("pr", "ra"):
            path = p(kind + code + ".dbf")
            if not os.path.exists(path):
                fault("fpl %s: nema datoteke %s" % (code, kind + code))
                continue
            for x in rows(path):
                racun = text(x.racun)
                if not any(k.startswith(racun) for k in kpl):
                    fault("%s%s: račun %s nije u računskom planu" % (kind, code, racun))
                if any(amount(x[c]) < 0 for c in ("m", "z", "g", "v", "s", "d")):
                    fault("%s%s: račun %s ima negativan plan" % (kind, code, racun))
    if os.path.exists(p("ioi.dbf")):
        for x in rows(p("ioi.dbf")):
            racun, poz = text(x.racun), text(x.pozicija)
            if len(racun) != 3 or racun not in kpl or racun[0] not in "345":
                fault("ioi: račun %s" % racun)
            if poz and poz not in positions:
                fault("ioi: pozicija %s ne postoji" % poz)
            if int(x.iz03 or 0) < int(x.iz02 or 0):
                fault("ioi %s/%s: tekući plan manji od izvornog" % (poz, racun))

    if school:
        oib, iban, kontakt = school
        if not oib_ok(oib):
            fault("OIB škole %s ne prolazi kontrolu" % oib)
        if not iban_ok(iban):
            fault("IBAN škole %s ne prolazi kontrolu" % iban)
        if kontakt not in users:
            fault("voditelj računovodstva %s nije korisnik" % kontakt)

    if faults:
        for f in faults[:30]:
            print(f)
        print("ukupno grešaka: %d" % len(faults))
        return 1
    # Invoices of this year paid to the supplier in more than one statement.
    u_obrocima = sum(1 for docs in vouchers_paying_kur.values() if len(docs) > 1)
    print("ok postings=%d vouchers=%d kur=%d kir=%d accounts=%d partners=%d strana_valuta=%d "
          "kur_u_obrocima=%d" % (postings, len(vouchers), len(kur), len(kir), len(kpl),
                                 len(partners), strana_valuta, u_obrocima))
    return 0


if __name__ == "__main__":
    sys.exit(main())
