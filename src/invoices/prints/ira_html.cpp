/*
 * Prints an outgoing invoice as the HTML page "ira.html" in the program directory. `ispis` writes
 * the page from top to bottom and sums the total while it writes the lines, so the total and the
 * VAT by rate can only follow the table. Settings decide which optional parts appear, and stored
 * texts pass through `t` or `s_prijelomima` so that their characters are not read as markup. A
 * failure to read the partner's note returns before `zavrsi_ispis` is reached.
 */
#include "invoices/prints/ira_html.h"

#include <map>

#include "app/report_output.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "invoices/books/ispis.h"
#include "invoices/prints/podaci_fakture.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

using platform::decimal;
using platform::escape_markup;

// Sums base and VAT for each rate; the map returns the rates in ascending order. Amounts are
// rounded line by line before they are added: 3 pieces at 10.00 without and 12.50 with VAT add
// 30.00 to the base and 37.50 - 30.00 = 7.50 to the VAT.
std::vector<pdv_stope> pdv_po_stopama(const std::vector<stavka_fakture>& stavke) {
  std::map<int64_t, pdv_stope> po;
  for (const stavka_fakture& s : stavke) {
    const iznosi_stavke& i = s.iznosi;
    // A quantity of 0 is replaced by 1, so such a line enters with its unit price.
    const decimal q = i.kol.is_zero() ? decimal(1) : i.kol;
    const decimal osnovica = (i.cijenabp * q).rounded(2);
    pdv_stope& p = po[i.porez];
    p.porez = i.porez;
    p.osnovica += osnovica;
    // Taken as the difference of two rounded values, so that base and VAT of a line add up to its
    // rounded gross exactly.
    p.pdv += (i.cijena * q).rounded(2) - osnovica;
  }
  std::vector<pdv_stope> out;
  for (auto& [_, p] : po) out.push_back(p);
  return out;
}

namespace {

// A stored text written as text: `escape_markup`, carriage returns as line
// breaks where the page asks for them.
std::string t(std::string_view utf8) { return escape_markup(utf8); }

// Escapes first and replaces afterwards; the other way round the inserted break would be escaped
// and shown as text. Only the carriage return makes a break, so a CR and LF pair gives one break,
// not two.
std::string s_prijelomima(std::string_view utf8) {
  std::string out;
  for (char c : escape_markup(utf8)) {
    if (c == '\r')
      out += "<br>";
    else
      out += c;
  }
  return out;
}

// Pads on the left to ten characters: 25 gets eight spaces in front, and a longer number is kept
// whole.
std::string desno10(int64_t n) {
  std::string s = std::to_string(n);
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return s;
}

// A text of blanks only counts as not set, so its label is not printed either.
bool postavljeno(std::string_view s) { return !platform::trimmed(s).empty(); }

}  // namespace

platform::result<std::string> ispis(app::workspace& ws, const racun_ispisa& m,
                                    const std::vector<stavka_fakture>& stavke) {
  const settings::record& k = ws.settings;
  platform::html_options o;
  o.title = "fakturiranje";
  auto begun = platform::html_page::begin(
      ws.env(), platform::join_path(ws.program_dir(), "ira.html"), o);
  if (!begun) return begun.error();
  platform::html_page& p = *begun;
  // Governs the R-1 box and the two VAT columns. The heading and the rows both test it and have to
  // stay in step: eight cells with it, six without.
  const bool pdv = k.korobveznikpdv;
  const std::string f2 = "<font face=\"Verdana\" size=\"2\">";

  if (pdv) {
    p.line("<table width=\"97%\" border=\"0\"><tr><td width=\"80%\"></td><td width=\"15%\">"
           "<table border=\"1\" width=\"100%\"><tr><td align=\"center\">R-1</td></tr></table>"
           "</td></tr></table>");
    p.line("<br>");
  }

  // Letterhead and the customer's box.
  p.line("<table width=\"97%\" border=\"0\"><tr>");
  p.line("<td width=\"60%\" valign=\"top\">");
  p.line("<font face=\"Verdana\" size=\"3\"><b>" + t(k.korime1) + "</b></font><br>");
  p.line(f2 + "<b>" + t(k.korime2a) + " " + t(k.korime2b) + "</b><br>");
  p.line("<b>" + t(k.kormjesto) + "</b><br>");
  p.line("IBAN: <b>" + t(k.koriban) + "</b><br>");
  p.line("OIB: <b>" + t(k.koroib) + "</b><br><br></font>");
  p.line("<font face=\"Verdana\" size=\"3\">Broj računa:<b>" + t(m.brojifa) +
         "</b></font><br><br>");
  // The font element opened here stays open across the optional lines below and is closed together
  // with the cell.
  p.line(f2 + "Datum računa: " + m.datumifa.to_string() + "<br>");
  p.line("Mjesto izdavanja: " + t(k.kormjesto) + "<br>");
  p.line("Rok plaćanja: " + m.valuta.to_string() + "<br>");
  if (postavljeno(k.kortel)) p.line("Telefon: <b>" + t(k.kortel) + "</b><br>");
  if (postavljeno(k.korfax)) p.line("Fax: <b>" + t(k.korfax) + "</b><br>");
  if (postavljeno(m.natemelju)) p.line("Na temelju: " + t(m.natemelju));
  p.line("<br>");
  if (postavljeno(m.nacinpl)) p.line("Način plaćanja: " + t(m.nacinpl));
  p.line("<br><br></font></td>");

  p.line("<td width=\"40%\" valign=\"top\">");
  // The image is named without a path, which works because the page is begun in the same directory
  // that is searched here.
  if (ws.env().exists(platform::join_path(ws.program_dir(), "logo.jpg")))
    p.line("<img src=\"logo.jpg\" width=\"210\" height=\"70\">");
  else
    p.line("<br>");
  p.line("<br><br><br>");
  p.line("<table border=\"2\" rules=\"cols\" width=\"100%\"><tr><td>&nbsp;</td></tr><tr><td>");
  p.line("<font face=\"Verdana\" size=\"3\"><b>" + t(m.komitent) + "</b></font><br>");
  p.line(f2);
  // An unset name line still writes a break, so the address below keeps its place in the box.
  p.line(postavljeno(m.komitent1) ? t(m.komitent1) + "<br>" : std::string("<br>"));
  p.line(postavljeno(m.komitent2) ? t(m.komitent2) + "<br>" : std::string("<br>"));
  p.line("<b>" + t(m.adresa) + "</b><br>");
  p.line("<b>" + t(m.mjesto) + "</b></font>");
  p.line("</td></tr><tr><td>&nbsp;</td></tr></table>");
  p.line(f2 + "OIB kupca:" + t(registers::kojioib(ws, m.skom)) + "</font>");
  p.line("</td></tr></table>");

  p.line("<br><br>");
  p.line(m.datispo.empty() ? std::string("<br>")
                           : f2 + "Datum isporuke: " + m.datispo.to_string() + "</font>");
  p.line("<br>");

  // The lines with a total.
  const std::string h = " bgcolor=\"" + std::string(platform::html_header_color) + "\"";
  p.line("<table width=\"97%\" border=\"1\" bordercolor=\"#000000\" cellpadding=\"2\" "
         "frame=\"box\" rules=\"rows\">");
  std::string head = "<tr><td" + h + " align=\"center\">r/b</td><td" + h +
                     " align=\"left\">naziv</td><td" + h + " align=\"center\">j.mj.</td><td" + h +
                     " align=\"right\">količina</td><td" + h + " align=\"right\">bez poreza</td>";
  if (pdv)
    head += "<td" + h + " align=\"right\">%PDV</td><td" + h + " align=\"right\">cijena</td>";
  head += "<td" + h + " align=\"right\">iznos</td></tr>";
  p.line(head);
  const std::string c = "<td bgcolor=\"#ffffff\"";
  int rb = 0;
  decimal ukupno;
  // A sum of the rates themselves, not an amount. It serves only as the test for the VAT breakdown
  // below: lines at 25 and 0 give 25, lines all at 0 give 0.
  int64_t stope = 0;
  for (const stavka_fakture& s : stavke) {
    ukupno += s.iznosi.zanaplatu;
    stope += s.iznosi.porez;
    // A line with nothing to pay is left out of the table. The skip comes before `++rb`, so the
    // printed numbers run on without gaps.
    if (s.iznosi.zanaplatu.is_zero()) continue;
    std::string r = "<tr>" + c + " align=\"center\">" + std::to_string(++rb) + "</td>" + c + ">" +
                    t(s.naziv) + "</td>" + c + " align=\"center\">" + t(s.jmj) + "</td>" + c +
                    " align=\"right\">" + s.iznosi.kol.format(3, ',', 0) + "</td>" + c +
                    " align=\"right\">" + app::zarez(s.iznosi.cijenabp) + "</td>";
    if (pdv)
      r += c + " align=\"right\">" + desno10(s.iznosi.porez) + "</td>" + c + " align=\"right\">" +
           app::zarez(s.iznosi.cijena) + "</td>";
    r += c + " align=\"right\">" + app::zarez(s.iznosi.zanaplatu) + "</td></tr>";
    p.line(r);
  }
  p.line("</table>");

  // The total and its VAT by rate.
  p.line("<hr>");
  p.line("<table width=\"97%\" border=\"0\"><tr><td width=\"50%\"></td><td width=\"50%\">");
  p.line("<table width=\"100%\" border=\"0\">");
  p.line("<tr><td><font face=\"Verdana\" size=\"3\"><b>ukupno za platiti:</b></font></td>"
         "<td align=\"right\"><font face=\"Verdana\" size=\"3\"><b>" +
         app::zarez(ukupno) + " kn</b></font></td></tr>");
  // Depends on the rates of the lines and not on `pdv`. Once one line has a rate, every group is
  // printed, including one at 0%.
  if (stope != 0)
    for (const pdv_stope& s : pdv_po_stopama(stavke))
      p.line("<tr><td><small>PDV " + desno10(s.porez) + "%: (osnovica: " + app::zarez(s.osnovica) +
             ")</small></td><td align=\"right\"><small>" + app::zarez(s.pdv) +
             "</small></td></tr>");
  p.line("</table></td></tr></table>");

  // Notes.
  p.line("<br><br>");
  if (k.kordodajnapomenukom) {
    std::string napomena;
    // Record number 0 means no partner has the code; the note then stays empty and printing goes
    // on. An error in the lookup or the read ends the print instead.
    auto recno = registers::zapis_komitenta(ws, m.skom);
    if (!recno) return recno.error();
    if (*recno != 0) {
      auto kom = ws.tables.require("kom");
      if (!kom) return kom.error();
      auto r = (*kom)->read(*recno);
      if (!r) return r.error();
      napomena = r->text("napomena");
    }
    p.line(f2 + s_prijelomima(napomena) + "</font>");
  }
  p.line("<br>");
  p.line(f2 + s_prijelomima(m.napomena) + "</font>");
  p.line("<br><br><br><br>");

  // The setting turns the payment reference off, not on. The reference joins the customer code and
  // the printed number with a hyphen, so code 12 and number 7 give "12-7".
  if (!k.korfakpisipnb) {
    p.line(f2 + "Poziv na broj: " + t(m.skom) + "-" + t(m.brojifa) + "</font>");
    p.line("<br><br>");
  }

  // Signatures.
  p.line("<table width=\"97%\" border=\"0\"><tr>");
  // The cell is written even when `on` is false, so the remaining signatures keep their column;
  // the three widths add up to 100%.
  auto potpis = [&](const char* w, bool on, std::string_view title, std::string_view name) {
    std::string cell = std::string("<td width=\"") + w + "\" align=\"center\">";
    if (on) cell += f2 + t(title) + "<br><br><br>" + t(name) + "</font>";
    p.line(cell + "</td>");
  };
  potpis("33%", k.korpotpisfakturirao, "fakturirao-la:", k.korfakturirao);
  potpis("34%", k.korpotpiszaprimio, "zaprimio-la:", k.korzaprimio);
  // A setting that does not convert to a whole number counts as 0. Like any number other than 1, 2
  // or 3 it gives an empty title, while the name is still printed if `korpotpisoo` is on.
  const auto oo = k.korpotfakoo.to_int64().value_or(0);
  const char* naslov = oo == 2 ? "ravnatelj:" : oo == 3 ? "ravnateljica:" : oo == 1 ? "odgovorna osoba:" : "";
  potpis("33%", k.korpotpisoo, naslov, k.kordisa);
  p.line("</tr></table>");

  // Foot notes.
  p.line("<br><br><br>");
  p.line("<small><i>" + t(napomena_na_dnu(k)) + "</i></small><br>");
  p.line("<small><i>" + t(k.kornapomenanadnu1) + "</i></small>");
  p.line("<small><i>" + t(k.kornapomenanadnu2) + "</i></small>");
  return zavrsi_ispis(ws, p, "ira.html");
}


}  // namespace invoices
