/*
 * Adds up the orders of a batch and writes the result into a one-page HTML form. zbroji_prilog1
 * reads the amounts from `virman`, and ispis_priloga1 places its count and total among the texts
 * from the settings. The totals are taken before the page is begun, so an unreadable table stops
 * the work without starting a page. Most of the form goes out as ready markup, so the helpers
 * escape the texts on the way.
 */
#include "payments/prilog1.h"

#include <initializer_list>

#include "app/texts.h"
#include "app/workspace.h"
#include "payments/virman.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/text.h"

namespace payments {

using platform::escape_markup;
using platform::font_markup;
using platform::result;
using platform::status;

namespace {

// The settings' texts trimmed and joined by blanks, the empty ones left out.
std::string spojeno(std::initializer_list<const std::string*> parts) {
  // Blank parts leave no double space: "Ministarstvo", "" and "znanosti" give "Ministarstvo
  // znanosti", and three empty parts give an empty text.
  std::string out;
  for (const std::string* p : parts) {
    std::string_view t = platform::trim(*p);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// Escapes its argument, so it takes plain text only; markup passed in would appear on the page as
// visible tags.
std::string podebljano(std::string_view utf8, int size) {
  return font_markup(size, "<B>" + escape_markup(utf8) + "</B>");
}

std::string crta() { return std::string(25, '_'); }

}  // namespace

// The count and the sum treat amounts differently: orders of 100, 0 and -20 give `broj` 2 and
// `ukupno` 80. One order that cannot be read fails the whole call, so a partial total is never
// returned.
result<zbroj_priloga1> zbroji_prilog1(const app::workspace& ws, std::string_view tip,
                                      bool samo_oznaceni) {
  auto t = ws.tables.require("virman");
  if (!t) return t.error();
  auto shown = nalozi_serije(**t, tip, samo_oznaceni);
  if (!shown) return shown.error();
  // The column is looked up once, before the loop; a table without it is reported as damaged even
  // when no order is shown.
  const int f = (*t)->fields().find("iznos");
  if (f < 0)
    return status(platform::error_kind::damaged, "Tablica virman nema polje iznos.", (*t)->path());
  zbroj_priloga1 out;
  for (uint32_t n : *shown) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    const platform::decimal iznos = r->number(f);
    if (!iznos.is_zero()) ++out.broj;
    out.ukupno = out.ukupno + iznos;
  }
  return out;
}

// Changes the workspace in one place only, the name in `korexcel` at the end. An error on the way
// returns earlier and leaves the previous name there.
result<std::string> ispis_priloga1(app::workspace& ws, std::string_view tip, bool samo_oznaceni) {
  app::breadcrumb mrvica(ws, "PRILOG1.ispis.");
  const settings::record& s = ws.settings;
  auto zbroj = zbroji_prilog1(ws, tip, samo_oznaceni);
  if (!zbroj) return zbroj.error();
  platform::html_options o;
  o.title = "prilog 1";
  auto begun =
      platform::html_page::begin(ws.env(), platform::join_path(ws.program_dir(), ime_priloga1), o);
  if (!begun) return begun.error();
  platform::html_page& page = *begun;

  page.line("<TABLE WIDTH=\"97%\" BORDER=\"0\" CELLPADDING=\"2\" CELLSPACING=\"0\">");
  // Empty settings leave the label standing alone, so the rows are there in any case.
  const std::string naslovi[] = {
      "NAZIV NADLEŽNOG MINISTARSTVA: " + spojeno({&s.kormin1, &s.kormin2, &s.kormin3}),
      "NAZIV PRORAČUNSKOG KORISNIKA: " + spojeno({&s.korime1, &s.korime2, &s.korime3}),
      "Broj RKP-a: " + std::string(platform::trim(s.korrkdp)),
  };
  for (const std::string& n : naslovi)
    page.line("<TR><TD>" + podebljano(n, 2) + "</TD><TD></TD></TR>");
  page.line("</TABLE>");

  page.line_break();
  page.line_break();
  page.line("<CENTER>" + podebljano("SPECIFIKACIJA NALOGA PRORAČUNSKOG KORISNIKA", 3) +
            "</CENTER>");
  page.text(
      "Zahtjevi / nalozi za isplatu na teret računa posebnih namjena (zaokružiti i dopisati broj "
      "računa) pod rednim brojem 1. ili 2.:");
  page.line_break();
  page.line_break();
  page.heading(platform::trim(s.korminiban), 3);
  page.heading("HR _ _ 100100515632 " + std::string(16, '_'), 3);

  page.line_break();
  page.line_break();
  page.line(platform::table_tag(platform::table_rules::grid));
  // Builds a header cell; the three widths used below add up to 100%.
  auto zaglavlje = [](const char* width, const char* text) {
    return std::string("<TD WIDTH=\"") + width + "\" ALIGN=\"center\">" + podebljano(text, 2) +
           "</TD>";
  };
  page.line("<TR>" + zaglavlje("60%", "Zahtjevi/nalozi za isplatu:") +
            zaglavlje("20%", "Ukupan broj zahtjeva/naloga") +
            zaglavlje("20%", "Ukupan iznos zahtjeva/naloga") + "</TR>");
  const char* const vrste[] = {
      "plaća",
      "jubilarnih nagrada, naknada za smjenski rad, otpremnina, pomoći i slično",
      "tekućih izdataka",
  };
  // The setting counts from 1 and the loop from 0, hence i + 1 below: a value of 2 fills the row
  // "jubilarnih nagrada...". With 0 or 4 no row matches and the totals appear nowhere on the form.
  const int odabrana = platform::small_whole(s.korprilog1, 0);
  for (int i = 0; i < 3; ++i) {
    std::string redak = "<TR><TD>" + font_markup(2, escape_markup(vrste[i])) + "</TD>";
    if (i + 1 == odabrana) {
      redak += "<TD ALIGN=\"center\">" + podebljano(std::to_string(zbroj->broj), 2) + "</TD>";
      redak += "<TD ALIGN=\"right\">" + podebljano(app::zarez(zbroj->ukupno), 2) + "</TD>";
    } else {
      // The non-breaking spaces give the unused cells content, since browsers may draw no border
      // around an empty cell.
      redak += "<TD>&nbsp;</TD><TD>&nbsp;</TD>";
    }
    page.line(redak + "</TR>");
  }
  page.line("</TABLE>");

  page.line_break();
  page.line_break();
  page.text("Dostavljamo vam na obradu naloge / magnetni nositelj (zaokružiti):");
  page.line_break();
  page.text("1. na obrascu \"Nalog za plaćanje\",");
  page.line_break();
  page.text("2. putem datoteke uz zbrojni nalog za prijenos.");

  for (int i = 0; i < 3; ++i) page.line_break();
  page.line("<TABLE WIDTH=\"97%\" BORDER=\"0\" CELLPADDING=\"2\" CELLSPACING=\"0\">");
  page.line("<TR><TD WIDTH=\"33%\"></TD><TD WIDTH=\"34%\" ALIGN=\"center\">" +
            font_markup(2, "M. P.") + "</TD><TD WIDTH=\"33%\"></TD></TR>");
  // The signature blocks mix tags with text, so only the wording is escaped and the finished piece
  // goes to font_markup unescaped.
  const std::string lijevo = crta() + "<BR>" + escape_markup("Radnik Finine jedinice") +
                             "<BR><BR><BR>" + crta() + "<BR>" +
                             escape_markup("Datum/vrijeme primitka u Fini");
  const std::string desno =
      crta() + "<BR>" + escape_markup("Ovlaštena osoba proračunskog korisnika");
  page.line("<TR><TD ALIGN=\"center\">" + font_markup(2, lijevo) +
            "</TD><TD></TD><TD ALIGN=\"center\">" + font_markup(2, desno) + "</TD></TR>");
  page.line("</TABLE>");

  if (auto st = page.finish(); !st.ok()) return st;
  // Set only once the page has been finished, so `korexcel` does not point to a page whose writing
  // failed.
  ws.settings.korexcel = ime_priloga1;
  return page.path();
}

}  // namespace payments
