/*
 * Builds one purchase order as an HTML page and gathers what its mail needs. Both public paths get
 * the supplier through `dobavljac`, so the print and the mail show the same partner. The print
 * reads the order's lines and the supplier first, then writes letterhead, table, totals and
 * signatures in page order, and records the page name in the workspace settings last. Preparing
 * the mail writes nothing; it only returns the data.
 */
#include "invoices/contracts/ispis_narudzbe.h"

#include <vector>

#include "app/texts.h"
#include "data/codes.h"
#include "invoices/offers/ponude.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

using platform::cell_align;
using platform::decimal;
using platform::html_cell;
using platform::html_fragment;
using platform::result;
using platform::status;

namespace {

std::string tekst(std::string_view s) { return platform::trimmed(s, platform::field_padding); }

// Markup of empty lines.
std::string prazno(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "<BR>";
  return out;
}

// Escapes the text before adding the tags, so a "<" in a name prints as a character. The result is
// markup and must not be escaped again.
std::string podebljano(std::string_view t) { return "<B>" + platform::escape_markup(t) + "</B>"; }

}  // namespace

result<dobavljac_narudzbe> dobavljac(const app::workspace& ws, const zapis_ugovora& z) {
  dobavljac_narudzbe d;
  // The order's stored name goes in first, so a code that is not in the register still returns a
  // usable name with `u_registru` false. Only a failed lookup is an error.
  d.komitent = tekst(z.komitent);
  auto k = kupac_za_ponudu(ws, z.skom);
  if (!k) return k.error();
  if (!k->u_registru) return d;
  d.u_registru = true;
  d.komitent = tekst(k->komitent);
  d.adresa = tekst(k->adresa);
  d.mjesto = tekst(k->mjesto);
  d.oib = tekst(k->oib);
  d.mail = tekst(registers::kojikommail(ws, z.skom));
  return d;
}

std::string ime_dokumenta_narudzbe(const zapis_ugovora& z) {
  return app::folder("narudzbenica" + z.brojufa) + ".html";
}

result<std::string> dokument_narudzbe(app::workspace& ws, const zapis_ugovora& z) {
  app::breadcrumb mrvica(ws, "KPROMETPRIMKA.pisi.");
  // Lines and supplier are read before the page is begun, so a failure in either returns with no
  // page started.
  auto lines = linije_narudzbe(ws, z.codedok);
  if (!lines) return lines.error();
  auto d = dobavljac(ws, z);
  if (!d) return d.error();
  const settings::record& k = ws.settings;
  const std::string ime = ime_dokumenta_narudzbe(z);
  // The setting is cut to a whole number (1,9 gives 1); 2 is used when it has no int64 value.
  const int korcrte = static_cast<int>(k.korcrte.truncated(0).to_int64().value_or(2));
  auto begun = platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime),
                                          "narudžbenica " + tekst(z.brojufa),
                                          platform::table_rules_of(korcrte));
  if (!begun) return begun.error();
  platform::html_page& page = *begun;

  // The letterhead: the firm on the left, the supplier's box on the right.
  const std::string lijevo = podebljano(tekst(k.korime1)) + "<BR>" + podebljano(tekst(k.korime2)) +
                             "<BR>OIB: " + podebljano(tekst(k.koroib)) + prazno(2) +
                             "Narudžbenica br.: " + podebljano(tekst(z.brojufa)) + prazno(3) +
                             "Datum: " + platform::escape_markup(z.datumtem.to_string()) +
                             prazno(2);
  // Seven rows: a blank one, then name, address and town, each followed by a blank. For a supplier
  // outside the register the address and town cells stay empty, but the box keeps its rows.
  std::string kutija = "<TABLE BORDER=2 WIDTH=\"100%\"><TR><TD>&nbsp;</TD></TR>";
  for (const std::string* t : {&d->komitent, &d->adresa, &d->mjesto})
    kutija += "<TR><TD ALIGN=CENTER>" + podebljano(*t) + "</TD></TR><TR><TD>&nbsp;</TD></TR>";
  kutija += "</TABLE>";
  const std::string desno =
      prazno(3) + kutija + "OIB dobavljača:" + platform::escape_markup(d->oib);
  page.line("<TABLE BORDER=0 WIDTH=\"97%\"><TR><TD WIDTH=\"60%\" VALIGN=TOP>");
  page.line(lijevo);
  page.line("</TD><TD WIDTH=\"40%\" VALIGN=TOP>");
  page.line(desno);
  page.line("</TD></TR></TABLE>");
  page.paragraph(z.imetem);

  page.open_table();
  page.header_row(
      {"r/b", "naziv", html_cell(html_fragment().text("jedinica").line_break().text("mjere")),
       "količina", html_cell(html_fragment().text("iznos").line_break().text("bez poreza")),
       "kol*iznos", "% popusta",
       html_cell(html_fragment().text("iznos").line_break().text("popusta")), "% poreza",
       "za platiti", "napomena"});
  decimal ukupno, rabatiz, ukupnop;
  int rb = 0;
  for (const linija_narudzbe& l : *lines) {
    // Unnamed lines are skipped before the sums and the counter, so the totals cover just the
    // printed rows and the numbering has no gaps: of three lines with the second unnamed, the
    // others get 1 and 2.
    if (tekst(l.imeosa).empty()) continue;
    const iznosi_narudzbe& i = l.iznosi;
    ukupno += i.ukupno;
    rabatiz += i.rabatiz;
    ukupnop += i.ukupnop;
    page.row({html_cell(std::to_string(++rb)).aligned(cell_align::center), html_cell(l.imeosa),
              html_cell(tekst(l.jmj)).aligned(cell_align::center),
              html_cell::amount(app::zarez3(i.kol)), html_cell::amount(app::zarez(i.iznos)),
              html_cell::amount(app::zarez(i.ukupno)), html_cell::amount(app::zarez(i.rabat)),
              html_cell::amount(app::zarez(i.rabatiz)), html_cell::amount(app::zarez(i.porez)),
              html_cell::amount(app::zarez(i.ukupnop)), html_cell(l.napomena)});
  }
  // The first cell spans 5 so that the sums fall under columns 6, 8 and 10 of the 11; a column
  // added to the header must be matched here and in the rows.
  page.total_row({html_cell("").span(5), html_cell::amount(app::zarez(ukupno)).strong(), "",
                  html_cell::amount(app::zarez(rabatiz)).strong(), "",
                  html_cell::amount(app::zarez(ukupnop)).strong(), ""});
  page.close_table();

  page.line_break();
  page.text(k.kornapomenanadnunar);
  page.line(prazno(2));
  const std::string crta(25, '_');
  // Returns finished markup for one signature cell, so the person's name is escaped here.
  auto potpis = [&](const char* naslov, const std::string& ime_osobe) {
    return "<TD WIDTH=\"50%\" ALIGN=CENTER>" + platform::escape_markup(naslov) + prazno(2) + crta +
           "<BR><P CLASS=\"sitnaslova\">" + platform::escape_markup(ime_osobe) + "</P></TD>";
  };
  page.line("<TABLE BORDER=0 WIDTH=\"97%\"><TR>" + potpis("narudžbu incirao/la:", z.inicirao) +
            potpis("narudžbu odobrio/la:", z.odobrio) + "</TR></TABLE>");
  page.line(prazno(3));
  if (auto st = page.finish(); !st.ok()) return st;
  // Set after `finish` succeeds, so a failed print leaves the earlier value. It holds the bare
  // file name, while the caller gets the full path.
  ws.settings.korexcel = ime;
  return page.path();
}

result<slanje_narudzbe> pripremi_slanje(const app::workspace& ws, const zapis_ugovora& z) {
  slanje_narudzbe out;
  auto d = dobavljac(ws, z);
  if (!d) return d.error();
  out.dobavljac = std::move(*d);
  // The unique name makes the path differ from call to call, so the caller has to keep this one
  // for both creating and attaching the PDF. Here `folder` cleans the number alone.
  out.pdf = platform::join_path(ws.program_dir(), "narudzbenica" + app::folder(z.brojufa) +
                                                      data::new_unique_name(ws.env()) + ".pdf");
  out.predmet = tekst(ws.settings.korime1) + " " + tekst(ws.settings.korime2) +
                " Narudžbenica br." + tekst(z.brojufa);
  return out;
}

}  // namespace invoices
