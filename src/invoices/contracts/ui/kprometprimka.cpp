/*
 * Draws a purchase order and puts it out in two ways: the print dialog hands a document to the
 * viewer, and the sending writes a PDF and passes it to the mail program. `nar2` packs copies of
 * all it needs into a layout, and `crtaj` draws the pages when that layout is run. The sending
 * keeps a fixed order: settings saved, supplier and path prepared, lines read, PDF written,
 * question asked, mail handed over. It reaches the user through the three functions of
 * `posta_narudzbe`, which `posta_desktopa` fills with message boxes and the real mail program.
 */
#include "invoices/contracts/ui/kprometprimka.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "platform/process.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using platform::status;
using platform::print::mm;

// The dialog keeps its own copy of the order, so "piši" works from the values it was opened with.
kprometprimka::kprometprimka(app::workspace& ws, const zapis_ugovora& z, app::startup_ui& messages,
                             app::opener& viewer, QWidget* parent)
    : app::ui::print_dialog(ws, messages, viewer, parent), z_(z) {
  add_rules();
  // A copy of the shared captions, so that "pdf" is added for this dialog alone.
  std::vector<QString> captions = app::ui::viewer_captions();
  captions.push_back("pdf");
  add_viewers(ws_.settings.korpr_kprometprimka, captions);
  add_print(QString::fromUtf8("piši"), [this] { (void)pisi(); });
}

bool kprometprimka::pisi() { return hand_over(dokument_narudzbe(ws_, z_)); }

void kprometprimka::keyPressEvent(QKeyEvent* e) {
  // Esc prints too; only the close box closes the window.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Accepted and returned from here so that the base class does not get a plain Esc, which a Qt
    // dialog takes as a reject.
    e->accept();
    (void)pisi();
    return;
  }
  app::ui::print_dialog::keyPressEvent(e);
}

void otvori_kprometprimka(QWidget* parent, app::workspace& ws, const zapis_ugovora& z) {
  // Both are declared before the dialog so that they outlive it; `exec` returns only after the
  // window has closed.
  app::ui::desktop_opener viewer(parent);
  app::ui::message_ui m(parent);
  kprometprimka d(ws, z, m, viewer, parent);
  d.exec();
}

namespace {

// Takes the field padding off a stored text, so that a field holding only padding counts as empty
// in the tests below.
std::string tekst(std::string_view s) { return platform::trimmed(s, platform::field_padding); }

// The firm's texts the layout prints, copied: the layout is run again for
// each output.
struct firma {
  std::string korime1, korime2, koroib, kornapomenanadnunar;
};

// Works from top to bottom with `y` as the shared cursor: `line` writes at `y` and leaves it
// there, so the caller moves on, while `row` moves it by itself and may start a page.
void crtaj(platform::print::page& pg, const zapis_ugovora& z, const dobavljac_narudzbe& d,
           const std::vector<linija_narudzbe>& linije, const firma& k) {
  QPainter& p = pg.painter();
  const int lijevo = mm(15), desno = platform::print::page_width - mm(15);
  int y = mm(15);
  auto line = [&](const std::string& t, double points, bool bold, int x, int w,
                  Qt::Alignment a = Qt::AlignLeft) {
    p.setFont(platform::print::page::font(points, bold));
    p.drawText(QRect(x, y, w, mm(6)), static_cast<int>(a | Qt::AlignVCenter), q(t));
  };
  line(tekst(k.korime1), 12, true, lijevo, mm(100));
  y += mm(6);
  line(tekst(k.korime2), 10, false, lijevo, mm(100));
  y += mm(6);
  line("OIB: " + tekst(k.koroib), 10, false, lijevo, mm(100));
  // The supplier's box.
  const QRect box(mm(120), mm(15), desno - mm(120), mm(30));
  p.setPen(QPen(Qt::black, mm(0.4)));
  p.drawRect(box);
  p.setFont(platform::print::page::font(10, true));
  p.drawText(box.adjusted(mm(2), mm(2), -mm(2), -mm(2)), Qt::AlignCenter | Qt::TextWordWrap,
             q(d.komitent + "\n" + d.adresa + "\n" + d.mjesto));
  // Set outright, not advanced: the supplier's box ends at 45 mm (15 + 30), well below the firm's
  // last line, which starts at 27 mm.
  y = mm(47);
  line("OIB dobavljača: " + d.oib, 9, false, mm(120), desno - mm(120));
  y = mm(58);
  line("Narudžbenica br. " + tekst(z.brojufa), 14, true, lijevo, desno - lijevo);
  y += mm(7);
  line("Datum: " + z.datumtem.to_string(), 10, false, lijevo, mm(80));
  y += mm(6);
  // An empty text takes no room; the table then starts 8 mm higher.
  if (!tekst(z.imetem).empty()) {
    line(tekst(z.imetem), 10, false, lijevo, desno - lijevo);
    y += mm(8);
  }
  struct col {
    const char* h;
    int w;
    Qt::Alignment a;
  };
  // One entry for each cell of a row, in the same order. The widths add up to 170 mm (9 + 55 + 12
  // + 18 + 20 + 18 + 14 + 24) and must stay within the margins when one is changed.
  const col cols[] = {{"r/b", mm(9), Qt::AlignCenter},    {"naziv", mm(55), Qt::AlignLeft},
                      {"j.mj.", mm(12), Qt::AlignCenter}, {"količina", mm(18), Qt::AlignRight},
                      {"cijena", mm(20), Qt::AlignRight}, {"popust", mm(18), Qt::AlignRight},
                      {"% PDV", mm(14), Qt::AlignRight},  {"za platiti", mm(24), Qt::AlignRight}};
  auto row = [&](const std::vector<std::string>& cells, bool bold) {
    // Tested before drawing, so that no row is split: one that would start in the last 40 mm of
    // the page goes to the top of the next.
    if (y > platform::print::page_height - mm(40)) {
      pg.next();
      y = mm(15);
    }
    int x = lijevo;
    for (size_t i = 0; i < cells.size() && i < std::size(cols); ++i) {
      p.setFont(platform::print::page::font(8.5, bold));
      // The inset of 1 mm on both sides keeps a right-aligned amount from touching the column
      // beside it.
      p.drawText(QRect(x + mm(1), y, cols[i].w - mm(2), mm(6)),
                 static_cast<int>(cols[i].a | Qt::AlignVCenter), q(cells[i]));
      x += cols[i].w;
    }
    y += mm(6);
    p.setPen(QPen(Qt::gray, mm(0.2)));
    p.drawLine(lijevo, y, desno, y);
    // The pen colours text as well, so without this the next row would be written in grey.
    p.setPen(QPen(Qt::black, mm(0.2)));
  };
  std::vector<std::string> head;
  for (const col& c : cols) head.push_back(c.h);
  row(head, true);
  platform::decimal ukupnop;
  int rb = 0;
  for (const linija_narudzbe& l : linije) {
    // Skipped before the number and the total are touched: of three lines with the second unnamed,
    // the others print as 1 and 2, and the total covers just those.
    if (tekst(l.imeosa).empty()) continue;
    const iznosi_narudzbe& i = l.iznosi;
    ukupnop += i.ukupnop;
    // "popust" shows the discount amount `rabatiz`, not the percentage, while the VAT column shows
    // the rate.
    row({std::to_string(++rb), tekst(l.imeosa), tekst(l.jmj), app::zarez3(i.kol),
         app::zarez(i.iznos), app::zarez(i.rabatiz), app::zarez(i.porez), app::zarez(i.ukupnop)},
        false);
  }
  // The empty cells keep the total under "za platiti", the eighth column.
  row({"", "ukupno", "", "", "", "", "", app::zarez(ukupnop)}, true);
  y += mm(6);
  line(tekst(k.kornapomenanadnunar), 9, false, lijevo, desno - lijevo);
  y += mm(20);
  const int half = (desno - lijevo) / 2;
  line("narudžbu incirao/la:", 9, false, lijevo, half, Qt::AlignCenter);
  line("narudžbu odobrio/la:", 9, false, lijevo + half, half, Qt::AlignCenter);
  y += mm(14);
  line(std::string(25, '_'), 9, false, lijevo, half, Qt::AlignCenter);
  line(std::string(25, '_'), 9, false, lijevo + half, half, Qt::AlignCenter);
  y += mm(6);
  line(tekst(z.inicirao), 8, false, lijevo, half, Qt::AlignCenter);
  line(tekst(z.odobrio), 8, false, lijevo + half, half, Qt::AlignCenter);
}

}  // namespace

// The layout owns what it draws, so it stays valid after the caller's order, supplier and settings
// have changed or gone. The lines come by value so that a caller done with them can move them in.
platform::print::layout nar2(const zapis_ugovora& z, const dobavljac_narudzbe& d,
                             std::vector<linija_narudzbe> linije, const settings::record& k) {
  firma f{k.korime1, k.korime2, k.koroib, k.kornapomenanadnunar};
  return [z, d, linije = std::move(linije), f = std::move(f)](platform::print::page& pg) {
    crtaj(pg, z, d, linije, f);
  };
}

// The functions keep `parent` and a reference to `ws`, so both must outlive the returned value.
posta_narudzbe posta_desktopa(QWidget* parent, app::workspace& ws) {
  posta_narudzbe p;
  p.pitaj = [parent](const std::string& question) {
    QMessageBox box(QMessageBox::Question, QString(), q(question),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setWindowTitle(app::ui::box_title(QString()));
    // "Ne" is the default, so that a hasty Enter does not send the order.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText("Da");
    box.button(QMessageBox::No)->setText("Ne");
    return box.exec() == QMessageBox::Yes;
  };
  p.posalji = [&ws](const platform::desktop_mail& m) {
    // Read when the mail is sent, so a changed setting counts at once; a blank one means
    // `xdg-email`.
    const std::string program = platform::trimmed(ws.settings.korputemail).empty()
                                    ? std::string("xdg-email")
                                    : platform::trimmed(ws.settings.korputemail);
    return platform::open_desktop_mail(platform::default_programs(), program, m);
  };
  p.poruka = [parent](const std::string& text) {
    app::ui::passing_message(parent, QMessageBox::Warning, q(text));
  };
  return p;
}

std::string posalji_narudzbu(app::workspace& ws, const zapis_ugovora& z, const posta_narudzbe& p) {
  app::breadcrumb mrvica(ws, "PROMETPRIMKA.posalji.");
  // Settings that can't be saved are reported, but do not stop the sending.
  if (auto st = ws.save_settings(); !st.ok()) p.poruka(st.message());
  auto s = pripremi_slanje(ws, z);
  if (!s) {
    p.poruka(s.error().message());
    return {};
  }
  auto lines = linije_narudzbe(ws, z.codedok);
  if (!lines) {
    p.poruka(lines.error().message());
    return {};
  }
  platform::print::document doc;
  doc.set_title("narudžbenica " + platform::trimmed(z.brojufa));
  doc.add(nar2(z, s->dobavljac, std::move(*lines), ws.settings));
  if (auto st = doc.write_pdf(ws.env(), s->pdf, platform::print::pdf_mode::plain); !st.ok()) {
    p.poruka(st.message());
    return {};
  }
  const std::string name = QFileInfo(q(s->pdf)).fileName().toStdString();
  // The PDF already exists here, so its path is returned on "Ne" too, and also below when the mail
  // program fails: the result tells of the file, not of the mail.
  if (!p.pitaj("Zaista želite poslati " + name + "?")) return s->pdf;
  platform::desktop_mail m;
  m.to = s->dobavljac.mail;
  m.subject = s->predmet;
  m.body = name;
  m.attachment = s->pdf;
  if (auto st = p.posalji(m); !st.ok()) p.poruka(st.message());
  return s->pdf;
}

void posalji_narudzbu(QWidget* parent, app::workspace& ws, const zapis_ugovora& z) {
  (void)posalji_narudzbu(ws, z, posta_desktopa(parent, ws));
}

}  // namespace invoices::ui
