/*
 * Writes the statements of open items and the payment reminders as one HTML page, a letter per
 * ticked row. Both prints load the page, the addressees, the invoices' due dates and the prepared
 * postings once through `pocni_ispis`, then walk the rows and fetch each partner's open items with
 * `stavke`. The settings record is shared state: `stavke` writes the partner into it before each
 * engine run, while the letter texts are read from the same record. An error in a required step
 * returns at once, so the page is finished only after the last letter.
 */
#include "invoices/statements/opomene.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "app/currency.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/veza.h"
#include "invoices/statements/izvodi.h"
#include "invoices/statements/salda_izvoda.h"
#include "ledger/otv.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "settings/difo_opomena.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::cell_align;
using platform::decimal;
using platform::escape_markup;
using platform::html_cell;
using platform::result;
using platform::status;

namespace {

// The currency sign of the statement: that of the business year, or of the
// day the statement is made up to when the year is not set.
std::string oznaka_valute(const settings::record& s) {
  return std::string(app::valuta_oznaka_godine(app::godina_valute(s.korgodina, s.kordatdo)));
}

// The partner as the addressee box shows it.
struct adresat {
  std::string komitent, komitent1, komitent2, adresa, mjesto, zakonski;
};

// Reads the partner table once into a map keyed by the trimmed code. A missing table is an error,
// a missing column only gives empty text. Rows without a code are passed over, and of two rows
// with one code the first read stays, since `try_emplace` never overwrites.
result<std::unordered_map<std::string, adresat>> citaj_adresate(const app::workspace& ws) {
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  std::unordered_map<std::string, adresat> out;
  const dbf::layout& l = (*t)->fields();
  auto polje = [&](const dbf::record_view& r, const char* ime) {
    const int i = l.find(ime);
    return i < 0 ? std::string() : platform::trimmed(r.text(i));
  };
  auto st = platform::dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    const std::string kod = polje(r, "skom");
    if (kod.empty()) return;
    out.try_emplace(kod, adresat{polje(r, "komitent"), polje(r, "komitent1"), polje(r, "komitent2"),
                                 polje(r, "adresa"), polje(r, "mjesto"), polje(r, "zakonski")});
  });
  if (!st.ok()) return st;
  return out;
}

// The due dates of the outgoing invoices: by book and number, and by
// number of any book (the first in record order).
struct valute {
  std::map<std::pair<int64_t, int64_t>, platform::date> po_knjizi;
  std::unordered_map<int64_t, platform::date> po_broju;
};

// Unlike the partner table, a missing `kir` table or column is no error: the maps stay empty.
// Statements to customers then leave the due date blank and reminders fall back to the posting
// date.
result<valute> citaj_valute(const app::workspace& ws) {
  valute out;
  auto t = ws.tables.get("kir");
  if (!t) return out;
  const dbf::layout& l = t->fields();
  const int broj = l.find("brojkir"), vrsta = l.find("vrstakir"), valuta = l.find("valuta");
  if (broj < 0 || vrsta < 0 || valuta < 0) return out;
  auto st = platform::dbf::for_each_live(*t, [&](const dbf::record_view& r) {
    const int64_t n = r.whole(broj);
    // The book goes through `knjiga()` here and again in the lookup of `pisi_izvode`; both sides
    // must map it the same way or no due date is found. With invoice 15 in two books, `po_knjizi`
    // keeps both dates and `po_broju` just the one read first.
    out.po_knjizi.try_emplace({knjiga(r.whole(vrsta)), n}, r.day(valuta));
    out.po_broju.try_emplace(n, r.day(valuta));
  });
  if (!st.ok()) return st;
  return out;
}

// A text the user typed, escaped, its line breaks as HTML line breaks.
std::string s_prijelomima(std::string_view utf8) {
  // Escaping comes first; done after the loop it would also escape the <BR> tags added here. A CR
  // LF pair counts as one break: "a\r\nb" becomes "a<BR>b", because the LF after a CR is skipped.
  std::string e = escape_markup(utf8), out;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '\r') {
      out += "<BR>";
      if (i + 1 < e.size() && e[i + 1] == '\n') ++i;
    } else if (e[i] == '\n') {
      out += "<BR>";
    } else {
      out += e[i];
    }
  }
  return out;
}

std::string b(std::string_view utf8) { return "<B>" + escape_markup(utf8) + "</B>"; }
std::string font(int size, const std::string& markup) {
  return platform::font_markup(size, markup);
}
std::string prijelomi(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<BR>";
  return s;
}

// The letterhead: the firm on the left, the addressee box on the right.
// `drugi_red` is the firm's address line; `mjesto_datum` the line of place
// and date (none when empty).
void zaglavlje(platform::html_page& page, const settings::record& s, const std::string& drugi_red,
               const std::string& mjesto_datum, const adresat& a, bool sa_zastupnikom) {
  std::string lijevo =
      font(3, b(platform::trimmed(s.korime1))) + "<BR>" + font(3, b(drugi_red)) + "<BR>";
  // The IBAN line is printed even when the setting is empty; the OIB, phone, e-mail and date lines
  // only when filled. The fax number is part of the phone line, so it appears only together with a
  // phone number.
  std::string mala = "IBAN: " + b(platform::trimmed(s.koriban)) + "<BR>";
  if (!platform::trimmed(s.koroib).empty())
    mala += "OIB: " + b(platform::trimmed(s.koroib)) + "<BR>";
  if (!platform::trimmed(s.kortel).empty()) {
    mala += "tel: " + b(platform::trimmed(s.kortel));
    if (!platform::trimmed(s.korfax).empty()) mala += " fax: " + b(platform::trimmed(s.korfax));
    mala += "<BR>";
  }
  if (!platform::trimmed(s.kormail).empty())
    mala += "e-mail: " + b(platform::trimmed(s.kormail)) + "<BR>";
  if (!mjesto_datum.empty()) mala += b(mjesto_datum) + "<BR>";
  lijevo += font(2, mala) + "<BR><BR>";
  std::string kutija = "<TABLE WIDTH=\"100%\" BORDER=2 RULES=COLS><TR><TD>&nbsp;</TD></TR>";
  // The first name line goes into the box even when empty, so a partner that was not found still
  // gets a box with one blank row. The other lines are left out when empty.
  std::vector<std::string> redovi{a.komitent};
  for (const std::string* x : {&a.komitent1, &a.komitent2, &a.adresa, &a.mjesto})
    if (!x->empty()) redovi.push_back(*x);
  if (sa_zastupnikom && !a.zakonski.empty()) redovi.push_back(a.zakonski);
  for (const std::string& x : redovi)
    kutija += "<TR><TD ALIGN=CENTER>" + font(3, b(x)) + "</TD></TR>";
  kutija += "<TR><TD>&nbsp;</TD></TR></TABLE>";
  // The twelve breaks push the addressee box down in its cell, while the firm's data stay at the
  // top of the left one.
  page.line("<TABLE WIDTH=\"97%\" BORDER=0><TR><TD WIDTH=\"60%\" VALIGN=TOP>" + font(2, lijevo) +
            "</TD><TD WIDTH=\"40%\">" + prijelomi(12) + kutija + "</TD></TR></TABLE>");
}

// The two signature lines: a name, then " /", its function and "/" (with
// `uvijek_funkcija` also for an empty function).
void potpisi(platform::html_page& page, const settings::record& s, bool uvijek_funkcija) {
  // For a name "Ana" without a function, the text is "Ana //" when `uvijek_funkcija` is set and
  // plain "Ana" otherwise. Name and function are escaped together, after they are joined.
  auto potpis = [&](const std::string& ime, const std::string& funkcija) {
    std::string t = ime;
    if (uvijek_funkcija || !funkcija.empty()) t += " /" + funkcija + "/";
    return "<TD><P CLASS=\"sitnaslova\">" + std::string(30, '_') + "<BR>" + escape_markup(t) +
           "</P></TD>";
  };
  page.line("<TABLE WIDTH=\"97%\" BORDER=0><TR>" +
            potpis(platform::trimmed(s.korfakturirao), platform::trimmed(s.korfunkcija1hr)) +
            potpis(platform::trimmed(s.kordisa), platform::trimmed(s.korfunkcija2hr)) +
            "</TR></TABLE>");
}

result<platform::html_page> pocni(const app::workspace& ws, const char* naslov) {
  platform::html_options o;
  o.title = naslov;
  o.language = "hr-HR";
  o.border_color = "#BBBBBB";
  // The rule setting is a decimal, so its fraction is cut off before the conversion; a value that
  // does not convert to a whole number counts as 2.
  o.rules = platform::table_rules_of(
      static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2)));
  return platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_opomena),
                                    o);
}

// The codes are trimmed just as the print loops trim them, so the postings are prepared for the
// same codes `stavke` later asks for.
std::vector<std::string> oznaceni(const std::vector<iis_redak>& redovi) {
  std::vector<std::string> out;
  for (const iis_redak& r : redovi)
    if (r.dali) out.push_back(platform::trimmed(r.skom));
  return out;
}

// One engine run for the partner `kod` up to `kordatdo`: its open items of
// the class, in date order (one day's in the work table's order).
result<std::vector<ledger::otvorena_stavka>> stavke(
    app::workspace& ws, const std::string& kod, char klasa,
    const std::shared_ptr<const ledger::otv_priprema>& priprema,
    std::optional<strana_izvoda> strana = std::nullopt) {
  // Both settings must be written before `otv_iz_postavki` builds the engine's input from the
  // workspace; otherwise the run would be made for the partner of the previous letter. They are
  // not put back afterwards.
  ws.settings.korsamojedanskom = kod;
  ws.settings.korkomikartsamootv = true;
  ledger::otv_ulaz u = ledger::otv_iz_postavki(ws);
  u.priprema = priprema;
  auto run = ledger::otv(ws, u);
  if (!run) return run.error();
  std::vector<ledger::otvorena_stavka> out;
  // With `strana` given, `na_izvodu` picks the accounts and `klasa` is ignored; without it the
  // account only has to start with `klasa`. The items can be moved out because `run` belongs to
  // this call and is not used again.
  for (auto& s : run->stavke)
    if (platform::trimmed(s.skom) == kod &&
        (strana ? na_izvodu(*strana, s.racun, ws.settings.korracpretporez)
                : platform::trimmed(s.racun).starts_with(klasa)))
      out.push_back(std::move(s));
  // The sort has to be stable: items of one day keep the order the engine gave them, and the
  // running balance printed beside each item depends on that order.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.datum < b.datum; });
  return out;
}

// Zero and negative numbers give an empty cell, so an item without an invoice number does not show
// "0".
std::string veza_tekst(int64_t n) { return n > 0 ? std::to_string(n) : std::string(); }

// What every print reads before its first letter.
struct ispis {
  platform::html_page page;
  std::unordered_map<std::string, adresat> adresati;
  valute due;
  std::shared_ptr<const ledger::otv_priprema> priprema;
};

// Everything here is read once for the whole print, which leaves one engine run as the main work
// per letter. The preparation covers only the ticked partners, so the rows must not get new ticks
// between this call and the loop.
result<ispis> pocni_ispis(app::workspace& ws, const char* naslov,
                          const std::vector<iis_redak>& redovi) {
  auto page = pocni(ws, naslov);
  if (!page) return page.error();
  auto adresati = citaj_adresate(ws);
  if (!adresati) return adresati.error();
  auto due = citaj_valute(ws);
  if (!due) return due.error();
  auto priprema = ledger::pripremi_otv(ws, oznaceni(redovi));
  if (!priprema) return priprema.error();
  return ispis{std::move(*page), std::move(*adresati), std::move(*due), std::move(*priprema)};
}

}  // namespace

result<std::string> pisi_izvode(app::workspace& ws, bool dobavljaci,
                                const std::vector<iis_redak>& redovi,
                                const platform::date& datum_ios, const tijek_ispisa& tijek) {
  app::breadcrumb mrvica(ws, dobavljaci ? "KOPODOB.ios.start." : "KOPO.ispis opomena.start.");
  // Progress is reported only for suppliers and only when a callback was given; the customers'
  // print stays silent.
  auto reci = [&](const std::string& t) {
    if (tijek && dobavljaci) tijek(t);
  };
  (void)datum_izvoda(ws);
  // This is a reference, not a copy: it sees the date that `datum_izvoda` has just filled in and
  // also the changes `stavke` makes during the loop.
  const settings::record& s = ws.settings;
  auto p = pocni_ispis(ws, "IOS", redovi);
  if (!p) return p.error();
  // These pointers lead into `p`, which has to stay alive and unmoved until the function returns.
  platform::html_page* page = &p->page;
  auto* adresati = &p->adresati;
  auto* due = &p->due;
  auto* priprema = &p->priprema;
  const std::string na_dan = app::datum_ispisa(s.kordatdo);
  const std::string mjesto_datum =
      platform::trimmed(s.kormjesto) + ", " + app::datum_ispisa(datum_ios);
  bool prvi = true;
  for (const iis_redak& r : redovi) {
    if (!r.dali) continue;
    const std::string kod = platform::trimmed(r.skom);
    // The break goes before every letter but the first, so the file neither starts nor ends with
    // an empty page. The flag follows the ticked rows, not the row index: if row 1 is unticked and
    // row 2 ticked, row 2 gets no break.
    if (!prvi) page->page_break();
    prvi = false;
    reci(kod);
    auto a = adresati->find(kod);
    // `ad` may refer to this empty addressee, so it must live as long as `ad` does. A partner
    // missing from the table still gets its letter, with blank names and address.
    const adresat prazan;
    const adresat& ad = a == adresati->end() ? prazan : a->second;
    zaglavlje(*page, s, platform::trimmed(s.korime2a) + " " + platform::trimmed(s.korime2b),
              mjesto_datum, ad, true);
    page->line_break();
    page->heading_element(1, "IZVOD OTVORENIH STAVKI");
    page->text("Prema našoj knjigovodstvenoj evidenciji na dan " + na_dan +
               " iskazan je saldo prema slijedećim računima:");
    page->line_break();
    reci(kod + " računam...");
    // The side is passed as well, so it decides the accounts and the class character has no effect
    // here. It is the same test `salda_izvoda` uses for the list's amounts.
    auto items = stavke(ws, kod, dobavljaci ? '2' : '1', *priprema,
                        dobavljaci ? strana_izvoda::dobavljaci : strana_izvoda::kupci);
    if (!items) return items.error();
    reci(kod + " izračunato...");
    page->line_break();
    page->open_table();
    if (dobavljaci)
      page->header_row({"rb", "datum knjiženja", "broj računa", "datum računa", "duguje",
                        "potražuje", "saldo", ""});
    else
      page->header_row(
          {"rb", "datum", "broj računa", "valuta", "zaduženje", "uplata", "saldo", ""});
    decimal duguje, potrazuje, saldo;
    int rb = 0;
    for (const ledger::otvorena_stavka& x : *items) {
      // A supplier item dated after the statement date is left out of both the rows and the
      // totals; an item without a date stays in.
      if (dobavljaci && !x.datum.empty() && x.datum > s.kordatdo) continue;
      const int64_t veza = dobavljaci ? x.ufaifa : x.ifaufa;
      reci(kod + " " + veza_tekst(veza));
      // The fourth column stays blank for an item without an invoice link. For customers it is
      // also blank when the invoice is not found in its own book; a same-numbered invoice of
      // another book is not used.
      std::string cetvrti;
      if (dobavljaci) {
        // The supplier letter shows the posting date again for a linked item.
        if (veza > 0) cetvrti = app::datum_ispisa(x.datum);
      } else if (auto v = due->po_knjizi.find({knjiga(x.vrstakur), x.ifaufa});
                 veza > 0 && v != due->po_knjizi.end()) {
        cetvrti = app::datum_ispisa(v->second);
      }
      // Debit and credit are summed for the total row while `saldo` runs along: a debit of 100 and
      // then a credit of 30 show 100 and 70 in the rows, and 100, 30 and 70 in the totals.
      duguje += x.dugotv;
      potrazuje += x.pototv;
      saldo += x.dugotv - x.pototv;
      page->row({html_cell(std::to_string(++rb)), html_cell(app::datum_ispisa(x.datum)),
                 html_cell(veza_tekst(veza)), html_cell(cetvrti),
                 html_cell::amount(app::zarez(x.dugotv)), html_cell::amount(app::zarez(x.pototv)),
                 html_cell::amount(app::zarez(saldo)), html_cell(x.napomena)});
    }
    page->total_row({html_cell("").span(4), html_cell::amount(app::zarez(duguje)),
                     html_cell::amount(app::zarez(potrazuje)), html_cell::amount(app::zarez(saldo)),
                     html_cell("")});
    page->close_table();
    reci("");
    page->line("<P>šifra korisnika usluge: " + b(kod) + "</P>");
    // For customers the sign of the balance picks the words: invoices of 100 against payments of
    // 120 leave -20, which reads as an overpayment. Zero takes the wording for a debt. Suppliers
    // get one neutral wording.
    const char* rijeci = dobavljaci         ? "ukupan saldo na "
                         : saldo.sign() < 0 ? "ukupan iznos preplate na "
                                            : "ukupan iznos dugovanja na ";
    page->line("<P>" + escape_markup(rijeci + na_dan + ": ") + b(app::zarez(saldo)) + " " +
               escape_markup(oznaka_valute(s)) + "</P>");
    page->line("<BR><BR>" + s_prijelomima(s.kornapomemaios) + "<BR><BR>");
    potpisi(*page, s, true);
    page->line(
        "<TABLE WIDTH=\"100%\" BORDER=0><TR>"
        "<TD WIDTH=\"33%\" ALIGN=CENTER><UL><LI>potvrđujem</LI></UL></TD>"
        "<TD WIDTH=\"34%\" ALIGN=CENTER><UL><LI>osporavam djelomično</LI></UL></TD>"
        "<TD WIDTH=\"33%\" ALIGN=CENTER><UL><LI>osporavam u cjelosti</LI></UL></TD></TR>"
        "<TR><TD COLSPAN=3><BR><BR>Napomena:</TD></TR></TABLE>");
    std::string partner = ad.komitent;
    for (const std::string* x : {&ad.komitent1, &ad.komitent2})
      if (!x->empty()) partner += " " + *x;
    page->line("<BR><BR><BR><P CLASS=\"sitnaslova\" ALIGN=CENTER>" + std::string(30, '_') + "<BR>" +
               escape_markup(partner) + "</P>");
  }
  // The file name goes into `korexcel` only after the page was finished without an error, so a
  // failed print leaves the earlier value there.
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_opomena;
  mrvica.ostavi(dobavljaci ? "KOPODOB.ios.end." : "KOPO.ispis opomena.end.");
  return page->path();
}

result<std::string> pisi_opomene(app::workspace& ws, int verzija,
                                 const std::vector<iis_redak>& redovi, const tijek_ispisa& tijek) {
  app::breadcrumb mrvica(ws, "KOPO.ispis opomena.start.");
  const bool v2 = verzija == 2;
  (void)datum_izvoda(ws);
  // The save comes after `datum_izvoda`, so a filled-in statement date is saved too, and before
  // the page is begun, so a failed save stops the print before any letter is written.
  if (v2 && !platform::trimmed(ws.settings.korime1).empty())
    if (auto st = ws.save_settings(); !st.ok()) return st;
  const settings::record& s = ws.settings;
  auto p = pocni_ispis(ws, "opomene", redovi);
  if (!p) return p.error();
  platform::html_page* page = &p->page;
  auto* adresati = &p->adresati;
  auto* due = &p->due;
  auto* priprema = &p->priprema;
  // Request texts that cannot be read do not stop the print: the letters then go out with an empty
  // request paragraph.
  auto tekst = settings::opomena(ws);
  const settings::opomena_tekst tekstovi = tekst ? *tekst : settings::opomena_tekst{};
  const std::string na_dan = app::datum_ispisa(s.kordatdo);
  // The day of printing is taken once, so all letters of a print carry the same date even when it
  // runs past midnight. `na_dan` is the statement date, a different one.
  const std::string danas = app::datum_ispisa(ws.env().now().day);
  // `napisano` grows only at the end of a letter, so with three ticked rows the title shows 0/3,
  // 1/3 and 2/3 while the letters are being made.
  size_t ukupno = 0, napisano = 0;
  for (const iis_redak& r : redovi) ukupno += r.dali ? 1 : 0;
  bool prvi = true;
  for (const iis_redak& r : redovi) {
    if (!r.dali) continue;
    const std::string kod = platform::trimmed(r.skom);
    if (!prvi) page->page_break();
    prvi = false;
    auto a = adresati->find(kod);
    const adresat prazan;
    const adresat& ad = a == adresati->end() ? prazan : a->second;
    if (!v2 && tijek)
      tijek(std::to_string(napisano) + "/" + std::to_string(ukupno) + "   " + ad.komitent);
    // The date line is passed empty because a reminder prints place and date below the request.
    // The representative is left out of the addressee box.
    zaglavlje(*page, s, platform::trimmed(s.korime2), "", ad, false);
    page->line(prijelomi(4));
    // The amount comes from the list row, not from the items printed below. The reminders' list
    // follows its own rule, so this figure and the table's balance can differ.
    const std::string iznos = app::zarez(r.iznos);
    const std::string hrvatski = "<H1>" + escape_markup(s.koropotithr) + "</H1>" + prijelomi(3) +
                                 "<P>" + s_prijelomima(tekstovi.hr) +
                                 "</P><P>šifra korisnika usluge: " + b(kod) + "</P><P>" +
                                 escape_markup("ukupan iznos dugovanja na " + na_dan + ": ") +
                                 b(iznos) + " " + escape_markup(oznaka_valute(s)) + "</P>";
    if (!v2) {
      page->line(hrvatski);
    } else {
      const std::string talijanski = "<H1>" + escape_markup(s.koropotitit) + "</H1>" +
                                     prijelomi(3) + "<P>" + s_prijelomima(tekstovi.it) +
                                     "</P><P>Codice dell' alunna/o: " + b(kod) + "</P><P>" +
                                     escape_markup("L'importo totale al " + na_dan + " amonta a ") +
                                     b(iznos) + " " + escape_markup(oznaka_valute(s)) + "</P>";
      page->line("<TABLE WIDTH=\"97%\" BORDER=0><TR><TD WIDTH=\"50%\" VALIGN=MIDDLE>" + hrvatski +
                 "</TD><TD WIDTH=\"50%\" VALIGN=MIDDLE>" + talijanski + "</TD></TR></TABLE>");
    }
    page->paragraph(platform::trimmed(s.korumjestu) + ", " + danas);
    page->line(prijelomi(9));
    potpisi(*page, s, !v2);
    // No side is given here, so the items are chosen by the leading "1" of the account alone,
    // unlike the customers' statement, which asks `na_izvodu`.
    auto items = stavke(ws, kod, '1', *priprema);
    if (!items) return items.error();
    page->heading(v2 ? "OTVORENE STAVKE / PARTITE APERTE" : "OTVORENE STAVKE", 2);
    page->line_break();
    page->line_break();
    // The items' due dates: the first outgoing invoice of the number, of
    // any book; else the posting date. Kept in the work table too.
    std::vector<platform::date> rok(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
      const ledger::otvorena_stavka& x = (*items)[i];
      if (x.ifaufa != 0)
        if (auto v = due->po_broju.find(x.ifaufa); v != due->po_broju.end()) rok[i] = v->second;
      // This covers three cases: an item without an invoice, an invoice not found, and an invoice
      // whose own due date is empty.
      if (rok[i].empty()) rok[i] = x.datum;
    }
    // All items are written back, also those version 2 leaves out below. `recno` comes from this
    // letter's run, so the write belongs inside the loop. Without the table or its `valuta` column
    // the step is skipped, but a failed write ends the print.
    if (auto radna = ws.tables.get("traziotv1"); radna && radna->fields().find("valuta") >= 0)
      for (size_t i = 0; i < items->size(); ++i) {
        const platform::date d = rok[i];
        if (auto st = radna->update((*items)[i].recno,
                                    [&](dbf::record& rec) { return rec.set_date("valuta", d); });
            !st.ok())
          return st;
      }
    page->open_table();
    page->header_row(
        {"rb", v2 ? "datum" : "rok plaćanja", "broj računa", "zaduženje", "uplata", "saldo", ""});
    decimal duguje, potrazuje, saldo;
    int rb = 0;
    for (size_t i = 0; i < items->size(); ++i) {
      const ledger::otvorena_stavka& x = (*items)[i];
      // In version 2 an item due on 10 May is missing from a letter up to 30 April, from its
      // totals too; version 1 prints every item. The row number is raised after this test, so the
      // numbering has no gaps. Rows stay in posting date order, so the due dates shown need not
      // ascend.
      if (v2 && rok[i] > s.kordatdo) continue;
      duguje += x.dugotv;
      potrazuje += x.pototv;
      saldo += x.dugotv - x.pototv;
      page->row({html_cell(std::to_string(++rb)), html_cell(app::datum_ispisa(rok[i])),
                 html_cell(veza_tekst(x.ifaufa)), html_cell::amount(app::zarez(x.dugotv)),
                 html_cell::amount(app::zarez(x.pototv)), html_cell::amount(app::zarez(saldo)),
                 html_cell(x.napomena)});
    }
    page->total_row({html_cell("").span(3), html_cell::amount(app::zarez(duguje)),
                     html_cell::amount(app::zarez(potrazuje)), html_cell::amount(app::zarez(saldo)),
                     html_cell("")});
    page->close_table();
    ++napisano;
  }
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = ime_opomena;
  mrvica.ostavi("KOPO.ispis opomena.end.");
  return page->path();
}

}  // namespace invoices
