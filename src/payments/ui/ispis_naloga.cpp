/*
 * Turns rows of payment orders into print documents and hands them to the preview or to a caller's
 * own hook. Document building is kept apart from the user-facing calls: the builders take rows and
 * a currency and draw nothing themselves, they only store page callbacks that own copies of their
 * data. The user-facing calls fetch the rows, report a failure through the message boxes, stop
 * there, and otherwise build and show. The pupils' invoices are also written as a PDF before they
 * are shown.
 */
#include "payments/ui/ispis_naloga.h"

#include <QPainter>
#include <QPen>

#include <memory>

#include "app/currency.h"
#include "app/ui/confirm.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/hub3_uplatnica.h"
#include "platform/text.h"

namespace payments::ui {

namespace print = platform::print;
using app::ui::q;
using app::ui::q_line;
using print::mm;
using print::page;

namespace {

// What the slip of one order shows.
app::ui::hub3_uplatnica uplatnica_naloga(const redak_ispisa& r, const std::string& valuta,
                                         bool simbol) {
  app::ui::hub3_uplatnica u;
  u.podaci = podaci_naloga(r.v, valuta);
  u.naliban = r.v.naliban;
  u.pnbz1 = r.v.pnbz1;
  u.pnbz2 = r.v.pnbz2;
  u.datum = r.v.datum;
  // Without `simbol` the payload keeps its default value, since forms printed beforehand get no
  // symbol.
  if (simbol) u.datafield = r.datafield;
  return u;
}

// Gives the caller's message sink, or makes a box on first need and parks it in `own`. The
// reference then lives only as long as `own`, so callers declare `own` at the top of their body
// and not in an inner block.
app::startup_ui& messages_of(QWidget* parent, const okolina_ispisa& o,
                             std::unique_ptr<app::startup_ui>& own) {
  if (o.messages) return *o.messages;
  own = std::make_unique<app::ui::message_ui>(parent);
  return *own;
}

// A hook set in `prikaz` replaces the preview altogether and takes ownership of the document.
void pokazi(QWidget* parent, const okolina_ispisa& o, print::document doc,
            const std::string& naslov) {
  if (o.prikaz) return o.prikaz(std::move(doc), naslov);
  print::preview(doc, parent, naslov);
}

// The invoice part of a pupil's invoice, above its slip.
class racun_ucenika {
 public:
  // Keeps references only, so the painter, row and currency must outlive the object;
  // racuni_ucenika uses it as a temporary within one page callback.
  racun_ucenika(QPainter& p, const redak_ispisa& r, const std::string& valuta)
      : p_(p), r_(r), valuta_(valuta) {}

  // Draws from top to bottom with a cursor that advances by the height line() reports. An empty
  // text reports 0, so a missing address line closes up instead of leaving a gap.
  void draw() {
    const virman& v = r_.v;
    // The school that sends the invoice, the payee of its slip.
    double y = vrh;
    y += line(lijevo, y, pola, q_line(v.primaoc1), page::font(11, true));
    y += line(lijevo, y, pola, q_line(v.primaoc2), page::font(9));
    y += line(lijevo, y, pola, q_line(v.primaoc3), page::font(9));
    // The height is not added to the cursor, because the next block starts from a fixed place.
    if (!platform::trim(v.par_iban).empty())
      line(lijevo, y, pola, "IBAN: " + q_line(v.par_iban), page::font(9));

    // The pupil, in the envelope's window.
    double yk = vrh + mm(22);
    // The pupil's block has its own cursor, starting 12 + 22 = 34 mm from the top, so the length
    // of the school's address cannot push it out of the window.
    yk += line(kupac, yk, desno - kupac, q_line(v.nalnaz1), page::font(11, true));
    yk += line(kupac, yk, desno - kupac, q_line(v.nalnaz2), page::font(9));
    yk += line(kupac, yk, desno - kupac, q_line(v.nalnaz3), page::font(9));
    if (!platform::trim(v.razred).empty())
      line(kupac, yk, desno - kupac, "razred: " + q_line(v.razred), page::font(9));

    // Restarts at 12 + 58 = 70 mm, whatever height the two address blocks took.
    y = vrh + mm(58);
    y += line(lijevo, y, sirina, QString::fromUtf8("RAČUN br. ") + q_line(v.brojifa),
              page::font(14, true), Qt::AlignHCenter);
    y += mm(4);
    const QFont f = page::font(9);
    y +=
        line(lijevo, y, sirina, QString::fromUtf8("Datum računa: ") + q(v.datumifa.to_string()), f);
    y += line(lijevo, y, sirina, QString::fromUtf8("Datum dospijeća: ") + q(v.valuta.to_string()),
              f);
    y += line(lijevo, y, sirina, q_line(v.ugovor), f);
    y += mm(5);

    // One row: what is paid for and how much.
    const double iznos_x = desno - mm(40);
    p_.setPen(QPen(Qt::black, mm(0.3)));
    p_.drawLine(QPointF(lijevo, y), QPointF(desno, y));
    line(lijevo, y + mm(1), iznos_x - lijevo, "Opis", page::font(9, true));
    line(iznos_x, y + mm(1), desno - iznos_x, "Iznos", page::font(9, true), Qt::AlignRight);
    y += mm(7);
    p_.drawLine(QPointF(lijevo, y), QPointF(desno, y));
    y += mm(1.5);
    // One order carries one amount, so the same text serves the row and the total.
    const QString iznos = q(v.iznos.format(2, ',', '.'));
    // The description wraps in 155 - 15 - 3 = 137 mm, which keeps it clear of the amount column.
    // Its height is held back until the amount is drawn at the same y.
    const double opis = line(lijevo, y, iznos_x - lijevo - mm(3), q_line(v.svrha1), f);
    line(iznos_x, y, desno - iznos_x, iznos, f, Qt::AlignRight);
    y += opis;
    y += line(lijevo, y, iznos_x - lijevo - mm(3), q_line(v.svrha2), f);
    y += mm(1.5);
    p_.drawLine(QPointF(lijevo, y), QPointF(desno, y));
    y += mm(2);
    line(lijevo, y, iznos_x - lijevo, "Ukupno za platiti:", page::font(10, true));
    line(iznos_x, y, desno - iznos_x, iznos + " " + q(valuta_), page::font(10, true),
         Qt::AlignRight);
    y += mm(8);
    const std::string model = platform::hub3_polje(v.pnbo1, 2);
    // The model is optional: with model "00" and reference "123" the line ends in "HR00 123",
    // without a model in "123" alone.
    if (!platform::trim(v.pnbo2).empty())
      line(lijevo, y, sirina,
           "Poziv na broj: " + (model.empty() ? QString() : "HR" + q(model) + " ") + q_line(v.pnbo2),
           f);
  }

 private:
  // Horizontal places are measured from the left edge of the page. `pola` is a width, not a place:
  // 15 + 95 = 110 mm, exactly where the pupil's column `kupac` begins.
  static constexpr double lijevo = mm(15), desno = mm(195), sirina = desno - lijevo;
  static constexpr double pola = mm(95), kupac = mm(110), vrh = mm(12);

  // A text at (x, y) in `w`, broken into lines; gives the height it took.
  double line(double x, double y, double w, const QString& t, const QFont& f,
              Qt::Alignment a = Qt::AlignLeft) {
    if (t.isEmpty()) return 0;
    // The font is set before measuring, because boundingRect uses the painter's current font.
    p_.setFont(f);
    const QRectF room(x, y, w, mm(60));
    // Measured with the same flags as the drawing, so a text that wraps into two lines moves the
    // cursor by two lines.
    const QRectF used = p_.boundingRect(room, static_cast<int>(a | Qt::TextWordWrap), t);
    p_.drawText(room, static_cast<int>(a | Qt::TextWordWrap), t);
    return used.height();
  }

  QPainter& p_;
  const redak_ispisa& r_;
  const std::string& valuta_;
};

}  // namespace

// One callback draws all the sheets and turns the pages itself. An empty list gives a document
// with a title and no callback.
print::document obrasci_naloga(std::vector<redak_ispisa> retci, const vrsta_obrasca& vrsta,
                               const std::string& valuta) {
  print::document doc;
  doc.set_title(vrsta.obrazac);
  if (retci.empty()) return doc;
  // Everything is captured by value: the callback leaves with the document and can run after the
  // arguments are gone.
  doc.add([retci = std::move(retci), vrsta, valuta](page& pg) {
    for (size_t i = 0; i < retci.size(); ++i) {
      // With three places a sheet, row 4 gets 4 % 3 = 1, the middle place of the second sheet.
      const int mjesto = static_cast<int>(i % obrazaca_na_listu);
      // The page turns before the blank row is skipped; otherwise a blank row in the first place
      // would leave the following forms on the previous sheet.
      if (i > 0 && mjesto == 0) pg.next();
      if (retci[i].prazan) continue;
      const QRectF box(mm(vrsta.lijevo_mm),
                       mm(vrsta.gore_mm + mjesto * app::ui::uplatnica_visina_mm),
                       mm(app::ui::uplatnica_sirina_mm), mm(app::ui::uplatnica_visina_mm));
      app::ui::hub3_uplatnica u = uplatnica_naloga(retci[i], valuta, vrsta.laserski);
      u.samo_podaci = !vrsta.laserski;
      // A payload the symbol cannot carry leaves the symbol's place empty;
      // the rest of the form is printed.
      (void)app::ui::draw_hub3_uplatnica(pg.painter(), box, u);
    }
  });
  return doc;
}

print::document racuni_ucenika(std::vector<redak_ispisa> retci, const std::string& valuta) {
  print::document doc;
  doc.set_title("hub3");
  // Each invoice gets a callback of its own that owns its row, unlike the forms, which share one.
  for (redak_ispisa& r : retci)
    doc.add([r = std::move(r), valuta](page& pg) {
      QPainter& p = pg.painter();
      racun_ucenika(p, r, valuta).draw();
      // The slip is pinned to the foot of the page by its height, independent of where the invoice
      // text ends.
      const double vrh = print::page_height - mm(app::ui::uplatnica_visina_mm);
      (void)app::ui::draw_hub3_uplatnica(
          p, QRectF(0, vrh, print::page_width, print::page_height - vrh),
          uplatnica_naloga(r, valuta, true));
    });
  return doc;
}

void zajednicki_ispis(QWidget* parent, app::workspace& ws, const serija_naloga& s, int kop,
                      const okolina_ispisa& o) {
  std::unique_ptr<app::startup_ui> own;
  auto made = printaj(ws, s, kop);
  if (!made) return app::ui::show_failure(ws, messages_of(parent, o, own), made.error());
  // No rows is not an error of printaj, so it gets a plain notice and no preview.
  if (made->retci.empty())
    return messages_of(parent, o, own).info("Nema naloga označenih za ispis.", "");
  const vrsta_obrasca& vrsta = vrsta_obrasca_za(ws.settings.korvrsta);
  pokazi(parent, o, obrasci_naloga(std::move(made->retci), vrsta, valuta_naloga(ws)),
         vrsta.obrazac);
}

void pojedinacni_ispis(QWidget* parent, app::workspace& ws, uint32_t recno, const virman& shown,
                       int& kop, int& virpoz, const okolina_ispisa& o) {
  std::unique_ptr<app::startup_ui> own;
  app::ui::dialog_confirmer dialogs(parent, ws);
  app::confirmer& c = o.confirmer ? *o.confirmer : dialogs;
  auto made = printajp(ws, c, recno, shown, kop, virpoz);
  if (!made) return app::ui::show_failure(ws, messages_of(parent, o, own), made.error());
  const vrsta_obrasca& vrsta = vrsta_obrasca_za(ws.settings.korvrsta);
  pokazi(parent, o, obrasci_naloga(std::move(made->retci), vrsta, valuta_naloga(ws)),
         vrsta.obrazac);
}

std::string racun_suc(QWidget* parent, app::workspace& ws, const std::vector<uint32_t>& pogled,
                      const okolina_ispisa& o) {
  std::unique_ptr<app::startup_ui> own;
  auto rows = racuni_suc(ws, pogled);
  if (!rows) {
    app::ui::show_failure(ws, messages_of(parent, o, own), rows.error());
    return {};
  }
  if (rows->empty()) {
    messages_of(parent, o, own).info("Nema naloga označenih za ispis.", "");
    return {};
  }
  print::document doc = racuni_ucenika(std::move(*rows), valuta_naloga(ws));
  const std::string path = ime_pdf_suc(ws);
  // The file is written first because pokazi takes the document away. If writing fails, nothing is
  // shown and the path returned is empty.
  if (auto st = doc.write_pdf(ws.env(), path, print::pdf_mode::plain); !st.ok()) {
    app::ui::show_failure(ws, messages_of(parent, o, own), st);
    return {};
  }
  pokazi(parent, o, std::move(doc), "hub3");
  return path;
}

}  // namespace payments::ui
