/*
 * Draws an invoice or an offer onto paged paper in seven layouts, which differ by four switches:
 * the heading, the logo, the payment slip and the small type. One drawing object moves a single
 * cursor down the page through the heading, lines, totals, notes, payment reference, signatures
 * and footnotes, and the slip comes last. The lines and the blocks after them are measured before
 * they are drawn and go to a new page when they don't fit. The lines may use the full depth of the
 * page, while what follows them stays above the slip where there is one.
 */
#include "invoices/prints/ui/obrasci_faktura.h"

#include <algorithm>
#include <array>

#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>

#include "app/texts.h"
#include "app/ui/qt_text.h"
#include "invoices/prints/ui/uplatnica_fakture.h"
#include "platform/hub3.h"
#include "platform/print/barcode_paint.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using platform::decimal;
using platform::print::mm;
using platform::print::page;

namespace {

// oblik_obrasca fills these by position, so changing the order of the fields changes the layouts.
struct oblik {
  bool v2 = false;         // logo and firm at the top, customer at the left
  bool logo = false;       // the logo where the firm has one
  bool uplatnica = false;  // the HUB-3 slip at the foot of the last page
  bool sitno = false;      // small type, no signatures
};

oblik oblik_obrasca(obrazac o) {
  // There is no default label, so a compiler that warns of unhandled enumerators points here when
  // a layout is added.
  switch (o) {
    case obrazac::faktura1:
      return {};
    case obrazac::fakturav2:
      return {true, true, false, false};
    case obrazac::fakturav2bezlogo:
      return {true, false, false, false};
    case obrazac::faktura2:
      return {false, false, true, false};
    case obrazac::faktura2_1:
      return {true, true, true, false};
    case obrazac::faktura2_2:
      return {false, false, true, true};
    case obrazac::faktura2_3:
      return {true, true, true, true};
  }
  // Reached just by a value outside the enumeration, which is then drawn like faktura1.
  return {};
}

// The one table behind obrazac_imena and ime_obrasca. Names and layouts each stand in it once, so
// a name turned into a layout and back stays the same. A new layout needs a row here and a case in
// oblik_obrasca.
constexpr std::array<std::pair<std::string_view, obrazac>, 7> imena{{
    {"faktura1", obrazac::faktura1},
    {"fakturav2", obrazac::fakturav2},
    {"fakturav2bezlogo", obrazac::fakturav2bezlogo},
    {"faktura2", obrazac::faktura2},
    {"faktura2_1", obrazac::faktura2_1},
    {"faktura2_2", obrazac::faktura2_2},
    {"faktura2_3", obrazac::faktura2_3},
}};

// The page in 0.01 mm: text from 15 to 195 mm, the page number above the
// top margin, lines down to 277 mm, and on the slip layouts everything
// after the lines above the slip's cut line.
constexpr double lijevo = mm(15), desno = mm(195), sirina = desno - lijevo;
constexpr double vrh = mm(12), dno = mm(277);
// The slip takes the lowest 99 mm: on a page 297 mm high its cut line is at 198 mm, and crtaj ends
// the text 4 mm above it, at 194 mm.
constexpr double vrh_uplatnice = platform::print::page_height - mm(99);
constexpr double razmak = mm(1.2);

// A stored text as shown: without the padding blanks, every line end one
// line break.
QString prikaz(std::string_view utf8) {
  QString s = q(platform::trimmed(utf8));
  // The pairs go first: replacing the single carriage returns before them would turn each pair
  // into two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s.trimmed();
}
QString iznos(const decimal& d) { return q(app::zarez(d)); }
// An empty date gives an empty text, on which polja leaves the whole row out.
QString datum(const platform::date& d) { return d.empty() ? QString() : q(d.to_string()); }

// The logo's picture, decoded once for as long as the same bytes come, and
// laid on white: an archival PDF may hold no transparency.
const QImage& slika_loga(const std::string& bajtovi) {
  // Both outlive the call, so the returned reference stays valid, but its picture changes once a
  // logo with other bytes is asked for.
  static std::string zadnji;
  static QImage slika;
  if (bajtovi != zadnji) {
    zadnji = bajtovi;
    const QImage s = QImage::fromData(reinterpret_cast<const uchar*>(bajtovi.data()),
                                      static_cast<int>(bajtovi.size()));
    // Reset first, so bytes that don't decode leave a null picture and not the former logo. The
    // null result is kept too, and the same bytes aren't decoded again.
    slika = QImage();
    if (!s.isNull()) {
      slika = QImage(s.size(), QImage::Format_RGB32);
      // A new QImage has undefined pixels, so it must be filled before the logo is laid over it;
      // see-through parts of the logo then come out white.
      slika.fill(Qt::white);
      QPainter p(&slika);
      p.drawImage(0, 0, s);
    }
  }
  return slika;
}

// One drawing run for one invoice. The page and the data are held by reference and must outlive
// the object, which nacrtaj makes as a temporary for a single crtaj(). `y_` is the cursor the
// steps share: the top of the free space on the current page.
class crtez {
 public:
  crtez(page& pg, const podaci_fakture& v, oblik o) : pg_(pg), v_(v), o_(o) {
    // The fonts are fixed once here, because a text must be measured and drawn in the same font,
    // or the room kept for it would be wrong.
    const double osnovna = o.sitno ? 7.5 : 9;
    obican_ = page::font(osnovna);
    debeo_ = page::font(osnovna, true);
    mali_ = page::font(o.sitno ? 6.5 : 7);
    kurziv_ = page::font(o.sitno ? 6 : 6.5, false, true);
    naslov_ = page::font(o.sitno ? 12 : 14, true);
  }

  void crtaj() {
    pocetak_stranice();
    if (o_.v2)
      zaglavlje_v2();
    else
      zaglavlje_v1();
    stavke();
    // Set after the lines, which break at `dno` in every layout. When they end below this limit,
    // the totals no longer fit and open a new page, so the slip doesn't cover a line.
    granica_ = o_.uplatnica ? vrh_uplatnice - mm(4) : dno;
    zbrojevi();
    napomene();
    poziv_na_broj();
    if (!o_.sitno) potpisi();
    napomene_na_dnu();
    // Has to come last: the slip goes on whatever page is current, and only now is that the last
    // one.
    if (o_.uplatnica) uplatnica();
  }

 private:
  // Asked of the page at each use, so no painter is kept across pg_.next().
  QPainter& p() { return pg_.painter(); }

  static double visina(double w, const QString& t, const QFont& f) {
    if (t.isEmpty()) return 0;
    // The box is far taller than a page, so just the width limits the text and the result is its
    // full wrapped height.
    return QFontMetricsF(f)
        .boundingRect(QRectF(0, 0, w, 1e7), Qt::TextWordWrap | Qt::AlignLeft, t)
        .height();
  }
  // Draws `t` wrapped into the width `w` from (x, y); returns its height.
  double tekst(double x, double y, double w, const QString& t, const QFont& f,
               Qt::Alignment a = Qt::AlignLeft) {
    if (t.isEmpty()) return 0;
    const double h = visina(w, t, f);
    p().setFont(f);
    // The rectangle has half a millimetre of slack, which the returned height leaves out so that
    // lines below follow closely.
    p().drawText(QRectF(x, y, w, h + mm(0.5)), static_cast<int>(a | Qt::TextWordWrap), t);
    return h;
  }
  // A line of text at the cursor across the text width.
  void redak(const QString& t, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
    y_ += tekst(lijevo, y_, sirina, t, f, a);
  }

  void pocetak_stranice() {
    // The page number lies between 5 and 10 mm, above the cursor's start at 12 mm, and takes no
    // room from the text.
    y_ = vrh;
    p().setFont(mali_);
    p().drawText(QRectF(lijevo, mm(5), sirina, mm(5)), Qt::AlignRight | Qt::AlignTop,
                 QStringLiteral("stranica %1").arg(pg_.number()));
  }
  void nova_stranica() {
    pg_.next();
    pocetak_stranice();
  }
  // Room for `h` before `granica`, else the next page.
  void mjesta(double h, double granica) {
    // A block moves as a whole: with the cursor at 270 mm and the limit at 277 mm, one of 8 mm
    // goes to the next page and one of 6 mm stays.
    if (y_ + h > granica) nova_stranica();
  }

  // "label: value" rows at (x, y) in width w; empty values are left out.
  double polja(double x, double y, double w, const std::vector<std::pair<QString, QString>>& r,
               Qt::Alignment a) {
    const double y0 = y;
    for (const auto& [oznaka, vrijednost] : r) {
      if (vrijednost.isEmpty()) continue;
      y += tekst(x, y, w, oznaka + QStringLiteral(" ") + vrijednost, obican_, a);
    }
    return y - y0;
  }

  std::vector<std::pair<QString, QString>> podaci_racuna() const {
    // An offer changes two labels but uses the same fields: `valuta` is an invoice's due date and
    // the day until which an offer holds.
    return {
        {v_.ponuda ? QStringLiteral("Datum ponude:") : QStringLiteral("Datum računa:"),
         datum(v_.datumifa)},
        {QStringLiteral("Mjesto izdavanja:"), prikaz(v_.firma.kormjesto)},
        {v_.ponuda ? QStringLiteral("Vrijedi do:") : QStringLiteral("Rok plaćanja:"),
         datum(v_.valuta)},
        {QStringLiteral("Datum isporuke:"), datum(v_.datispo)},
        {QStringLiteral("Vrijeme izdavanja:"), prikaz(v_.vrifi)},
        {QStringLiteral("Šifra operatera:"), prikaz(v_.soper)},
        {QStringLiteral("Na temelju:"), prikaz(v_.natemelju)},
        {QStringLiteral("Način plaćanja:"), prikaz(v_.nacinpl)},
    };
  }

  std::vector<QString> firma_redovi() const {
    const firma_fakture& f = v_.firma;
    std::vector<QString> r;
    // The firm's name isn't among these lines, because both headings set it themselves in their
    // own font.
    const QString adresa =
        (prikaz(f.korime2a) + QStringLiteral(" ") + prikaz(f.korime2b)).trimmed();
    if (!adresa.isEmpty()) r.push_back(adresa);
    if (!prikaz(f.kormjesto).isEmpty()) r.push_back(prikaz(f.kormjesto));
    if (!prikaz(f.koriban).isEmpty()) r.push_back(QStringLiteral("IBAN: ") + prikaz(f.koriban));
    if (!prikaz(f.koroib).isEmpty()) r.push_back(QStringLiteral("OIB: ") + prikaz(f.koroib));
    if (!prikaz(f.kortel).isEmpty()) r.push_back(QStringLiteral("Telefon: ") + prikaz(f.kortel));
    if (!prikaz(f.korfax).isEmpty()) r.push_back(QStringLiteral("Fax: ") + prikaz(f.korfax));
    return r;
  }

  void r1(double x, double y) {
    if (!v_.firma.obveznik_pdv) return;
    // Drawn at a fixed spot without moving any cursor. Both headings step 9 mm down for it: 7 mm
    // of box and 2 mm of gap.
    const QRectF box(x, y, mm(16), mm(7));
    p().setPen(QPen(Qt::black, mm(0.3)));
    p().drawRect(box);
    p().setFont(debeo_);
    p().drawText(box, Qt::AlignCenter, QStringLiteral("R-1"));
  }

  // The customer's box at (x, y), `w` wide; returns its height with the OIB
  // line under it.
  double kupac(double x, double y, double w) {
    const double unutra = mm(3);
    double h = unutra;
    // The rows are gathered with their fonts first, because the frame is drawn before the text and
    // needs the height of them all.
    std::vector<std::pair<QString, QFont>> r;
    r.push_back({prikaz(v_.komitent), page::font(o_.sitno ? 9 : 11, true)});
    for (const std::string* s : {&v_.komitent1, &v_.komitent2, &v_.adresa, &v_.mjesto})
      if (!prikaz(*s).isEmpty())
        r.push_back({prikaz(*s), s == &v_.komitent1 || s == &v_.komitent2 ? obican_ : debeo_});
    for (const auto& [t, f] : r) h += visina(w - 2 * unutra, t, f);
    // Rows of 17 mm with 3 mm above and below make 23 mm, which is raised to the least height of
    // 28 mm; a longer address makes the box grow.
    h = std::max(h + unutra, double(mm(28)));
    p().setPen(QPen(Qt::black, mm(0.35)));
    p().drawRect(QRectF(x, y, w, h));
    double yy = y + unutra;
    for (const auto& [t, f] : r) yy += tekst(x + unutra, yy, w - 2 * unutra, t, f);
    const QString oib = prikaz(v_.oib);
    double ispod = 0;
    if (!oib.isEmpty())
      ispod = razmak + tekst(x, y + h + razmak, w, QStringLiteral("OIB kupca: ") + oib, obican_);
    return h + ispod;
  }

  double broj_racuna(double x, double y, double w, Qt::Alignment a) {
    return tekst(x, y, w, prikaz(v_.vrsta) + QStringLiteral(" broj: ") + prikaz(v_.brojifa),
                 naslov_, a);
  }

  // The first version: the firm and the invoice at the left, the customer
  // at the right.
  void zaglavlje_v1() {
    // The left column runs from 15 to 110 mm and the right one from 115 to 195 mm. Each has its
    // own cursor, and the lines start 5 mm below the longer column.
    const double lijevi = mm(95), x2 = lijevo + mm(100), desni = desno - x2;
    double yl = y_;
    yl += tekst(lijevo, yl, lijevi, prikaz(v_.firma.korime1), page::font(o_.sitno ? 10 : 12, true));
    for (const QString& r : firma_redovi()) yl += tekst(lijevo, yl, lijevi, r, obican_);
    yl += mm(4);
    yl += broj_racuna(lijevo, yl, lijevi, Qt::AlignLeft) + razmak;
    yl += polja(lijevo, yl, lijevi, podaci_racuna(), Qt::AlignLeft);
    double yd = y_;
    if (v_.firma.obveznik_pdv) {
      r1(desno - mm(16), yd);
      yd += mm(9);
    }
    yd += tekst(x2, yd, desni, QStringLiteral("Kupac:"), mali_);
    yd += kupac(x2, yd, desni);
    y_ = std::max(yl, yd) + mm(5);
  }

  // The second version: the logo (or the firm's name) at the top left, the
  // firm at the top right, a rule, then the customer at the left and the
  // invoice at the right.
  void zaglavlje_v2() {
    // Stays null when the layout shows no logo, the firm has none or its picture doesn't decode;
    // the firm's name in large type then takes its place.
    const QImage* logo = nullptr;
    if (o_.logo && !v_.firma.logo.empty()) {
      const QImage& s = slika_loga(v_.firma.logo);
      if (!s.isNull()) logo = &s;
    }
    double yl = y_;
    if (logo) {
      // Fitted into 70 by 25 mm with its proportions kept: a picture of 1400 by 250 pixels becomes
      // 70 by 12.5 mm.
      QSizeF sz = QSizeF(logo->size()).scaled(QSizeF(mm(70), mm(25)), Qt::KeepAspectRatio);
      p().drawImage(QRectF(QPointF(lijevo, y_), sz), *logo);
      yl += sz.height();
    } else {
      yl += tekst(lijevo, yl, mm(100), prikaz(v_.firma.korime1),
                  page::font(o_.sitno ? 12 : 16, true));
    }
    const double xd = lijevo + mm(100), wd = desno - xd;
    double yd = y_;
    yd += tekst(xd, yd, wd, prikaz(v_.firma.korime1), debeo_, Qt::AlignRight);
    for (const QString& r : firma_redovi()) yd += tekst(xd, yd, wd, r, mali_, Qt::AlignRight);
    y_ = std::max(yl, yd) + mm(2);
    p().setPen(QPen(Qt::black, mm(0.5)));
    p().drawLine(QPointF(lijevo, y_), QPointF(desno, y_));
    y_ += mm(4);

    // The customer has the space from 15 to 100 mm and the invoice the space from 110 to 195 mm,
    // both starting under the rule.
    const double wk = mm(85);
    double yk = y_ + tekst(lijevo, y_, wk, QStringLiteral("Kupac:"), mali_);
    yk += kupac(lijevo, yk, wk);
    const double xr = lijevo + mm(95), wr = desno - xr;
    double yr = y_;
    if (v_.firma.obveznik_pdv) {
      r1(desno - mm(16), yr);
      yr += mm(9);
    }
    yr += broj_racuna(xr, yr, wr, Qt::AlignRight) + razmak;
    yr += polja(xr, yr, wr, podaci_racuna(), Qt::AlignRight);
    y_ = std::max(yk, yr) + mm(5);
  }

  struct stupac {
    QString naslov;
    double sirina;
    Qt::Alignment poravnanje;
  };

  std::vector<stupac> stupci() const {
    // Cells are matched to the columns by position, so stavke has to add its values in this order
    // and under the same condition: six columns, or eight when the firm is liable for VAT.
    std::vector<stupac> s{{QStringLiteral("r/b"), mm(9), Qt::AlignCenter},
                          {QStringLiteral("naziv"), 0, Qt::AlignLeft},
                          {QStringLiteral("j.mj."), mm(12), Qt::AlignCenter},
                          {QStringLiteral("količina"), mm(19), Qt::AlignRight},
                          {QStringLiteral("bez poreza"), mm(24), Qt::AlignRight}};
    if (v_.firma.obveznik_pdv) {
      s.push_back({QStringLiteral("%PDV"), mm(12), Qt::AlignRight});
      s.push_back({QStringLiteral("cijena"), mm(24), Qt::AlignRight});
    }
    s.push_back({QStringLiteral("iznos"), mm(26), Qt::AlignRight});
    double ostalo = sirina;
    for (const stupac& c : s) ostalo -= c.sirina;
    // The name column gets what the others leave of the 180 mm: 90 mm without the two VAT columns,
    // 54 mm with them. The index relies on it standing second.
    s[1].sirina = ostalo;
    return s;
  }

  // One row of cells; returns its height. `pozadina` fills it first.
  double red(const std::vector<stupac>& s, const std::vector<QString>& celije, const QFont& f,
             bool pozadina) {
    // The tallest cell sets the height of the row. The cursor stays where it is; the caller adds
    // the returned height to it.
    const double unutra = mm(1);
    double h = 0;
    for (size_t i = 0; i < s.size(); ++i)
      h = std::max(h, visina(s[i].sirina - 2 * unutra, celije[i], f));
    h += 2 * unutra;
    // Filled before the cells are drawn, or it would cover their text.
    if (pozadina) p().fillRect(QRectF(lijevo, y_, sirina, h), QColor(0xd9, 0xd9, 0xd9));
    double x = lijevo;
    p().setPen(Qt::black);
    for (size_t i = 0; i < s.size(); ++i) {
      tekst(x + unutra, y_ + unutra, s[i].sirina - 2 * unutra, celije[i], f, s[i].poravnanje);
      x += s[i].sirina;
    }
    p().setPen(QPen(Qt::black, mm(0.15)));
    p().drawLine(QPointF(lijevo, y_ + h), QPointF(desno, y_ + h));
    return h;
  }

  void zaglavlje_stavki(const std::vector<stupac>& s) {
    std::vector<QString> c;
    for (const stupac& x : s) c.push_back(x.naslov);
    p().setPen(QPen(Qt::black, mm(0.15)));
    p().drawLine(QPointF(lijevo, y_), QPointF(desno, y_));
    y_ += red(s, c, page::font(o_.sitno ? 6.5 : 7.5, true), true);
  }

  void stavke() {
    const std::vector<stupac> s = stupci();
    zaglavlje_stavki(s);
    int rb = 0;
    for (size_t n = 0; n < v_.stavke.size(); ++n) {
      const stavka_fakture& st = v_.stavke[n];
      const iznosi_stavke& i = st.iznosi;
      // Lines that come to zero are skipped before the counter goes up, so the printed numbers
      // have no gaps: amounts of 10, 0 and 5 print as rows 1 and 2.
      if (i.zanaplatu.is_zero()) continue;
      std::vector<QString> c{QString::number(++rb), prikaz(st.naziv), prikaz(st.jmj),
                             q(app::zarez3(i.kol)), iznos(i.cijenabp)};
      if (v_.firma.obveznik_pdv) {
        c.push_back(QString::number(i.porez));
        c.push_back(iznos(i.cijena));
      }
      c.push_back(iznos(i.zanaplatu));
      // The same height that red works out, needed beforehand: a row that doesn't fit must first
      // open the new page with its continuation title and column heads. The padding here and in
      // red has to stay equal.
      double h = 2 * mm(1);
      for (size_t k = 0; k < s.size(); ++k)
        h = std::max(h, visina(s[k].sirina - 2 * mm(1), c[k], obican_) + 2 * mm(1));
      if (y_ + h > dno) {
        nova_stranica();
        y_ += tekst(lijevo, y_, sirina,
                    prikaz(v_.vrsta) + QStringLiteral(" broj: ") + prikaz(v_.brojifa) +
                        QStringLiteral(" (nastavak)"),
                    debeo_) +
              razmak;
        zaglavlje_stavki(s);
      }
      y_ += red(s, c, obican_, false);
      // Looked up by the position in `stavke` and not by the printed number, so skipped lines
      // don't shift the symbols. The list may be shorter than the lines, or empty.
      if (n < v_.hub3_stavki.size()) barkod_stavke(v_.hub3_stavki[n]);
    }
    y_ += mm(3);
  }

  // The line's HUB-3 symbol under it, at the left.
  void barkod_stavke(const std::string& payload) {
    auto simbol = platform::hub3_barkod(payload);
    // A text that gives no symbol takes up no room.
    if (!simbol) return;
    const double h = mm(16), w = mm(58);
    // The row's own check didn't count the symbol, so it looks for its 18 mm itself.
    mjesta(h + mm(2), dno);
    platform::barcode::draw(p(), QRectF(lijevo, y_ + mm(1), w, h), *simbol);
    y_ += h + mm(2);
  }

  // The right half's rows "label  amount".
  void zbrojevi() {
    std::vector<std::tuple<QString, QString, bool>> r;
    const decimal nula;
    // A 0 % base alone doesn't bring up the breakdown: the bases or the taxes at the other rates
    // must add up to something. The 0 % base is then listed with them.
    const bool pdv = !(v_.pdvosn05 + v_.pdvosn13 + v_.pdvosn25 + v_.pdvosnbo).is_zero() ||
                     !(v_.pdvizn05 + v_.pdvizn13 + v_.pdvizn25 + v_.pdviznbo).is_zero();
    if (pdv) {
      auto stopa = [&](const QString& s, const decimal& osn, const decimal* izn) {
        // A rate is left out when both its base and its tax are zero. The 0 % rate passes no tax,
        // so its base alone decides and its amount prints as zero.
        if (osn.is_zero() && (!izn || izn->is_zero())) return;
        r.emplace_back(QStringLiteral("PDV ") + s + QStringLiteral(" (osnovica ") + iznos(osn) +
                           QStringLiteral("):"),
                       iznos(izn ? *izn : nula), false);
      };
      stopa(QStringLiteral("0 %"), v_.pdvosn00, nullptr);
      stopa(QStringLiteral("5 %"), v_.pdvosn05, &v_.pdvizn05);
      stopa(QStringLiteral("13 %"), v_.pdvosn13, &v_.pdvizn13);
      stopa(QStringLiteral("25 %"), v_.pdvosn25, &v_.pdvizn25);
      stopa(QStringLiteral("ostale stope"), v_.pdvosnbo, &v_.pdviznbo);
    }
    const QString dug = prikaz(v_.napomenadug);
    // The debt row needs both its label and an amount. Without VAT or debt the subtotal is left
    // out as well, and the amount to pay is the sole row.
    const bool s_dugom = !dug.isEmpty() && !v_.iznosdug.is_zero();
    if (pdv || s_dugom) r.emplace_back(QStringLiteral("ukupno:"), iznos(v_.zanaplatu), false);
    if (s_dugom) r.emplace_back(dug + QStringLiteral(":"), iznos(v_.iznosdug), false);
    r.emplace_back(QStringLiteral("ZA PLATITI:"),
                   iznos(v_.zaplatiti) + QStringLiteral(" ") + prikaz(v_.valuta_iznosa), true);

    const QFont za_platiti = page::font(o_.sitno ? 9 : 11, true);
    // The totals are measured together so that they stay on one page. The amount to pay counts 2
    // mm more, for the gaps above and below its rule.
    double h = 0;
    for (const auto& [a, b, jako] : r)
      h += QFontMetricsF(jako ? za_platiti : obican_).height() + (jako ? mm(2) : 0);
    mjesta(h, granica_);
    // The labels end at 160 mm, and the amounts have the 35 mm from there to the right edge.
    const double x = lijevo + mm(70), wl = mm(75), wd = desno - x - wl;
    for (const auto& [a, b, jako] : r) {
      const QFont& f = jako ? za_platiti : obican_;
      const double rh = QFontMetricsF(f).height();
      if (jako) {
        y_ += mm(1);
        p().setPen(QPen(Qt::black, mm(0.3)));
        p().drawLine(QPointF(x, y_), QPointF(desno, y_));
        y_ += mm(1);
      }
      tekst(x, y_, wl, a, f, Qt::AlignRight);
      tekst(x + wl, y_, wd, b, f, Qt::AlignRight);
      y_ += rh;
    }
    y_ += mm(4);
  }

  void blok(const QString& t, const QFont& f) {
    // An empty text skips the gap too, so a missing note leaves no hole in the page.
    if (t.isEmpty()) return;
    const double h = visina(sirina, t, f);
    mjesta(h, granica_);
    y_ += tekst(lijevo, y_, sirina, t, f) + razmak;
  }

  void napomene() {
    blok(prikaz(v_.napomena), obican_);
    blok(prikaz(v_.napomenakom), obican_);
    blok(prikaz(v_.recenica_duga), obican_);
  }

  void poziv_na_broj() {
    const QString pnb = prikaz(v_.pnbo2);
    if (!v_.firma.ispis_pnb || pnb.isEmpty()) return;
    const QString model = prikaz(v_.pnbo1);
    // Model "01" with the reference "123" gives "Poziv na broj: HR01 123"; without a model it is
    // "Poziv na broj: 123".
    blok(QStringLiteral("Poziv na broj: ") +
             (model.isEmpty() ? QString() : QStringLiteral("HR") + model + QStringLiteral(" ")) +
             pnb,
         debeo_);
  }

  void potpisi() {
    const firma_fakture& f = v_.firma;
    struct potpis {
      bool ima;
      QString naslov, ime;
    };
    // Each signature has its fixed third of the width, 60 mm, and keeps that place when another
    // one is switched off. With none switched on, the block takes no room.
    const potpis r[3] = {
        {f.potpis_fakturirao, prikaz(f.naslov_fakturirao), prikaz(f.fakturirao)},
        {f.potpis_zaprimio, QStringLiteral("zaprimio-la:"), prikaz(f.zaprimio)},
        {f.potpis_oo, prikaz(f.naslov_oo) + QStringLiteral(":"), prikaz(f.disa)},
    };
    if (!r[0].ima && !r[1].ima && !r[2].ima) return;
    const double h = mm(22);
    mjesta(h, granica_);
    y_ += mm(3);
    const double w = sirina / 3;
    for (int i = 0; i < 3; ++i) {
      if (!r[i].ima) continue;
      const double x = lijevo + i * w;
      tekst(x, y_, w, r[i].naslov, obican_, Qt::AlignHCenter);
      p().setPen(QPen(Qt::black, mm(0.15)));
      p().drawLine(QPointF(x + mm(8), y_ + mm(14)), QPointF(x + w - mm(8), y_ + mm(14)));
      tekst(x, y_ + mm(15), w, r[i].ime, obican_, Qt::AlignHCenter);
    }
    y_ += h;
  }

  void napomene_na_dnu() {
    const firma_fakture& f = v_.firma;
    y_ += mm(2);
    for (const std::string* s : {&f.napomenanadnu, &f.napomenanadnu1, &f.napomenanadnu2})
      blok(prikaz(*s), kurziv_);
  }

  void uplatnica() {
    p().setPen(QPen(Qt::black, mm(0.2), Qt::DashLine));
    // The slip's place is fixed and spans the full width of the page, whatever the cursor says;
    // the limit in `granica_` is what keeps the text out of it.
    p().drawLine(QPointF(0, vrh_uplatnice), QPointF(platform::print::page_width, vrh_uplatnice));
    nacrtaj_uplatnicu(p(),
                      QRectF(0, vrh_uplatnice, platform::print::page_width,
                             platform::print::page_height - vrh_uplatnice),
                      v_);
  }

  page& pg_;
  const podaci_fakture& v_;
  oblik o_;
  double y_ = vrh;
  double granica_ = dno;
  QFont obican_, debeo_, mali_, kurziv_, naslov_;
};

}  // namespace

std::optional<obrazac> obrazac_imena(std::string_view ime) {
  // The name must match exactly, letter case included.
  for (const auto& [n, o] : imena)
    if (n == ime) return o;
  return std::nullopt;
}

std::string_view ime_obrasca(obrazac o) {
  // The returned view points at a string literal of the table, so it stays valid; a value not in
  // the table gives an empty one.
  for (const auto& [n, x] : imena)
    if (x == o) return n;
  return {};
}

bool s_uplatnicom(obrazac o) { return oblik_obrasca(o).uplatnica; }

void nacrtaj(page& pg, obrazac o, const podaci_fakture& v) {
  crtez(pg, v, oblik_obrasca(o)).crtaj();
}

platform::print::layout render(obrazac o, podaci_fakture v) {
  // The function owns the invoice's data, so it can run after the caller's copy is gone, and as
  // drawing doesn't change the data it can run more than once.
  return [o, v = std::move(v)](page& pg) { nacrtaj(pg, o, v); };
}

void faktura1(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::faktura1, v); }
void fakturav2(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::fakturav2, v); }
void fakturav2bezlogo(page& pg, const podaci_fakture& v) {
  nacrtaj(pg, obrazac::fakturav2bezlogo, v);
}
void faktura2(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::faktura2, v); }
void faktura2_1(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::faktura2_1, v); }
void faktura2_2(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::faktura2_2, v); }
void faktura2_3(page& pg, const podaci_fakture& v) { nacrtaj(pg, obrazac::faktura2_3, v); }

}  // namespace invoices::ui
