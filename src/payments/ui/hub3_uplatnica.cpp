/*
 * Draws one HUB-3A payment slip into a rectangle of a painter. draw_hub3_uplatnica scales the
 * painter so the whole slip fits, then places everything by coordinates in millimetres through the
 * helper class, which turns them into drawing units. The order comes first, then the symbol, then
 * the payer's receipt, which repeats part of the order's values. A symbol that cannot be made does
 * not stop the drawing; its error is returned at the end.
 */
#include "payments/ui/hub3_uplatnica.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>

#include "platform/barcode_paint.h"
#include "platform/text.h"

namespace payments::ui {
namespace {

// The slip is drawn in tenths of a millimetre: fonts take whole pixel
// sizes, and a tenth is fine enough for every size on the form.
constexpr double unit = 10.0;

// The length is passed on because a string_view need not end in a zero byte.
QString q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString shown(std::string_view s) { return q(platform::trim(platform::one_line(s))); }

// Takes millimetres and expects a painter already scaled to tenths. Without `frames`, caption, box
// and rule draw nothing, while lines, value and wrapped still print, so the data lands in the same
// places with or without the form around it.
class form {
 public:
  form(QPainter& p, bool frames) : p_(p), frames_(frames) {
    font_.setFamily("DejaVu Sans");
    font_.setHintingPreference(QFont::PreferNoHinting);
  }

  // A caption above a box, in small capitals of the form.
  void caption(double x, double y, const QString& text, bool bold = false) {
    // `y` is the baseline of the text, not its top, so a caption at 11 stands just above a box
    // that starts at 12.
    if (!frames_) return;
    set_font(1.9, bold);
    p_.setPen(Qt::black);
    p_.drawText(QPointF(x * unit, y * unit), text);
  }

  void box(double x, double y, double w, double h) {
    if (!frames_) return;
    p_.setPen(QPen(Qt::black, 0.25 * unit));
    // Without a fill the rectangle does not cover what is already drawn there.
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x * unit, y * unit, w * unit, h * unit));
  }

  // Values inside a box, one line each from the top, cut with an ellipsis
  // where the box is too narrow.
  void lines(double x, double y, double w, double h, const QStringList& values,
             Qt::Alignment align = Qt::AlignLeft, double size = 2.9) {
    set_font(size, false);
    p_.setPen(Qt::black);
    // Measured for the painter's own device, so the width at which a value is cut fits the text as
    // it is drawn there.
    const QFontMetricsF fm(font_, p_.device());
    const double line = size * 1.25;
    const double room = (w - 2.0) * unit;
    for (int i = 0; i < values.size(); ++i) {
      const double top = y + 0.8 + i * line;
      // A line that would end more than 0.3 mm below the box is left out, with those after it. At
      // size 2.9 a line takes 3.625 mm, so in the box from 12 to 29 the third line ends at 23.675
      // and fits.
      if (top + line > y + h + 0.3) break;
      const QString text = fm.elidedText(values[i], Qt::ElideRight, room);
      p_.drawText(QRectF((x + 1.0) * unit, top * unit, room, line * unit),
                  static_cast<int>(align | Qt::AlignVCenter), text);
    }
  }

  void value(double x, double y, double w, double h, const QString& v,
             Qt::Alignment align = Qt::AlignLeft) {
    // Centres the single line by shifting the top that lines works from. For a box 6 high the
    // shift is (6 - 3.625 - 1.6) / 2 = 0.3875; with the 0.8 that lines adds, the text has 1.1875
    // mm above and below it.
    lines(x, y + (h - 2.9 * 1.25 - 1.6) / 2, w, h, {v}, align);
  }

  // A text broken into as many lines as the box holds.
  void wrapped(double x, double y, double w, double h, const QString& text) {
    const double size = 2.6;
    set_font(size, false);
    p_.setPen(Qt::black);
    // Unlike lines, this sets no ellipsis: text that runs past the bottom of the rectangle is
    // clipped there.
    p_.drawText(QRectF((x + 1.0) * unit, (y + 0.8) * unit, (w - 2.0) * unit, (h - 1.6) * unit),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }

  void rule(double x1, double y1, double x2, double y2, bool dashed = false) {
    if (!frames_) return;
    QPen pen(Qt::black, 0.2 * unit);
    if (dashed) pen.setStyle(Qt::DashLine);
    p_.setPen(pen);
    p_.drawLine(QPointF(x1 * unit, y1 * unit), QPointF(x2 * unit, y2 * unit));
  }

 private:
  void set_font(double size_mm, bool bold) {
    // Rounded to the nearest whole pixel, so 2.6 mm becomes 26; at least 1, because Qt refuses a
    // pixel size of zero.
    font_.setPixelSize(std::max(1, static_cast<int>(size_mm * unit + 0.5)));
    font_.setBold(bold);
    p_.setFont(font_);
  }

  QPainter& p_;
  bool frames_;
  QFont font_;
};

// An amount of exactly zero is still printed; only a non-zero one that hub3_iznos turns into
// fifteen zeros is left blank.
QString amount_text(const hub3_podaci& d) {
  // A slip whose data asks for no amount shows none either.
  if (hub3_iznos(d.iznos) == std::string(15, '0') && !d.iznos.is_zero()) return {};
  return q(d.iznos.format(2, ',', '.'));
}

QString model_text(std::string_view model) {
  // "HR" goes only before a model that is there: "01" gives "HR01", an empty one leaves the box
  // blank.
  const std::string m = hub3_polje(model, 2);
  return m.empty() ? QString() : "HR" + q(m);
}

}  // namespace

platform::status draw_hub3_uplatnica(QPainter& painter, const QRectF& box,
                                     const hub3_uplatnica& u) {
  // The smaller ratio wins, so the slip keeps its proportions and any spare room is left at the
  // right or the bottom. A box with 4 units to the millimetre gives 4 / 10 = 0.4, which brings the
  // ten drawing units of a millimetre back to 4.
  const double scale = std::min(box.width() / uplatnica_sirina_mm,
                                box.height() / uplatnica_visina_mm) / unit;
  // Returns before save, so an empty box leaves the painter untouched. From save on there is no
  // early return, and restore is reached on every path.
  if (scale <= 0) return {};
  const hub3_podaci& d = u.podaci;

  painter.save();
  painter.translate(box.topLeft());
  painter.scale(scale, scale);
  form f(painter, !u.samo_podaci);

  // The slip's edge, along which it is cut from the sheet.
  f.rule(0, 0, uplatnica_sirina_mm, 0, true);
  f.rule(0, uplatnica_visina_mm, uplatnica_sirina_mm, uplatnica_visina_mm, true);

  // The order.
  f.caption(4, 6.5, "NALOG ZA PLAĆANJE", true);
  f.caption(128, 6.5, "HUB-3A");
  f.caption(4, 11, "PLATITELJ (naziv/ime i adresa):");
  f.box(4, 12, 66, 17);
  f.lines(4, 12, 66, 17, {shown(d.nalnaz1), shown(d.nalnaz2), shown(d.nalnaz3)});
  f.caption(4, 33, "PRIMATELJ (naziv/ime i adresa):");
  f.box(4, 34, 66, 17);
  f.lines(4, 34, 66, 17, {shown(d.primaoc1), shown(d.primaoc2), shown(d.primaoc3)});

  f.caption(74, 11, "Valuta plaćanja");
  f.box(74, 12, 18, 6);
  f.value(74, 12, 18, 6, shown(d.valuta), Qt::AlignHCenter);
  f.caption(96, 11, "Iznos");
  f.box(96, 12, 50, 6);
  f.value(96, 12, 50, 6, amount_text(d), Qt::AlignRight);

  f.caption(74, 21.5, "IBAN ili broj računa platitelja");
  f.box(74, 22.5, 72, 6);
  f.value(74, 22.5, 72, 6, shown(u.naliban));
  f.caption(74, 32, "Model");
  f.box(74, 33, 14, 6);
  f.value(74, 33, 14, 6, model_text(u.pnbz1));
  f.caption(90, 32, "Poziv na broj platitelja");
  f.box(90, 33, 56, 6);
  f.value(90, 33, 56, 6, shown(u.pnbz2));

  f.caption(74, 42.5, "IBAN ili broj računa primatelja");
  f.box(74, 43.5, 72, 6);
  f.value(74, 43.5, 72, 6, shown(d.par_iban));
  f.caption(74, 53, "Model");
  f.box(74, 54, 14, 6);
  f.value(74, 54, 14, 6, model_text(d.pnbo1));
  f.caption(90, 53, "Poziv na broj primatelja");
  f.box(90, 54, 56, 6);
  f.value(90, 54, 56, 6, shown(d.pnbo2));

  f.caption(74, 63.5, "Šifra namjene");
  f.box(74, 64.5, 18, 6);
  // The purpose code is the same on every slip and does not come from the data.
  f.value(74, 64.5, 18, 6, "COST", Qt::AlignHCenter);
  f.caption(96, 63.5, "Opis plaćanja");
  f.box(96, 64.5, 50, 12);
  f.wrapped(96, 64.5, 50, 12, shown(d.svrha1));

  f.caption(74, 80.5, "Datum izvršenja");
  f.box(74, 81.5, 30, 6);
  f.value(74, 81.5, 30, 6, q(u.datum.to_string()), Qt::AlignHCenter);
  f.rule(108, 93, 146, 93);
  f.caption(108, 96, "Potpis korisnika PU");

  // The symbol under the payee, at its own bar width when the slip is drawn
  // at full size.
  platform::status result;
  // No data field means no symbol and no error. The symbol does not depend on `samo_podaci`.
  if (!u.datafield.empty()) {
    auto sym = hub3_barkod(u.datafield);
    if (sym) {
      // The quiet zone is needed on both sides of the symbol, hence twice.
      const double qz = 2.0 * platform::barcode::quiet_modules * sym->module_mm;
      // The caps keep the symbol in its corner: from 3 it reaches 71 at most, short of the column
      // at 74, and from 54 down to 95.
      const double w = std::min(68.0, sym->width_mm() + qz);
      const double h = std::min(41.0, sym->height_mm() + qz);
      platform::barcode::draw(painter, QRectF(3 * unit, 54 * unit, w * unit, h * unit), *sym);
    } else {
      // Kept for the return value; the receipt below is still drawn.
      result = sym.error();
    }
  }

  // The payer's receipt, behind the line the slip is torn along.
  f.rule(150, 2, 150, 97, true);
  f.caption(153, 6.5, "POTVRDA ZA PLATITELJA", true);
  f.caption(153, 11, "Platitelj");
  f.box(153, 12, 54, 11);
  // The receipt has room for less, so the third line of the payer's address, and of the payee's
  // below, is left out and the text is smaller.
  f.lines(153, 12, 54, 11, {shown(d.nalnaz1), shown(d.nalnaz2)}, Qt::AlignLeft, 2.6);
  f.caption(153, 27, "Valuta i iznos");
  f.box(153, 28, 54, 6);
  f.value(153, 28, 54, 6, shown(d.valuta) + "  " + amount_text(d), Qt::AlignRight);
  f.caption(153, 38, "Primatelj");
  f.box(153, 39, 54, 11);
  f.lines(153, 39, 54, 11, {shown(d.primaoc1), shown(d.primaoc2)}, Qt::AlignLeft, 2.6);
  f.caption(153, 54, "IBAN ili broj računa primatelja");
  f.box(153, 55, 54, 6);
  f.value(153, 55, 54, 6, shown(d.par_iban));
  f.caption(153, 65, "Model i poziv na broj primatelja");
  f.box(153, 66, 54, 6);
  const QString model = model_text(d.pnbo1);
  // The blank comes only with a model, so a reference without one starts with its number.
  f.value(153, 66, 54, 6, (model.isEmpty() ? QString() : model + " ") + shown(d.pnbo2));
  f.caption(153, 76, "Opis plaćanja");
  f.box(153, 77, 54, 12);
  f.wrapped(153, 77, 54, 12, shown(d.svrha1));

  painter.restore();
  return result;
}

}  // namespace payments::ui
