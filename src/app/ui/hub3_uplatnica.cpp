#include "app/ui/hub3_uplatnica.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>

#include "app/ui/qt_text.h"
#include "platform/print/barcode_paint.h"
#include "platform/text.h"

using app::ui::q;
using app::ui::q_line;

namespace app::ui {
namespace {

// The slip is drawn in tenths of a millimetre: fonts take whole pixel
// sizes, and a tenth is fine enough for every size on the form.
constexpr double unit = 10.0;

// One box of the form: its place and size in millimetres, the caption
// above it and the values inside, one a line, or one text broken into the
// lines the box holds.
struct kucica {
  double x, y, w, h;
  const char* naslov;
  QStringList vrijednosti;
  Qt::Alignment poravnanje = Qt::AlignLeft;
  bool prelomljeno = false;
  double velicina = 2.9;
};

class form {
 public:
  form(QPainter& p, bool frames) : p_(p), frames_(frames) {
    font_.setFamily("DejaVu Sans");
    font_.setHintingPreference(QFont::PreferNoHinting);
  }

  // A caption above a box, in small capitals of the form.
  void caption(double x, double y, const QString& text, bool bold = false) {
    if (!frames_) return;
    set_font(1.9, bold);
    p_.setPen(Qt::black);
    p_.drawText(QPointF(x * unit, y * unit), text);
  }

  void box(double x, double y, double w, double h) {
    if (!frames_) return;
    p_.setPen(QPen(Qt::black, 0.25 * unit));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x * unit, y * unit, w * unit, h * unit));
  }

  // Values inside a box, one line each from the top, cut with an ellipsis
  // where the box is too narrow.
  void lines(double x, double y, double w, double h, const QStringList& values,
             Qt::Alignment align = Qt::AlignLeft, double size = 2.9) {
    set_font(size, false);
    p_.setPen(Qt::black);
    const QFontMetricsF fm(font_, p_.device());
    const double line = size * 1.25;
    const double room = (w - 2.0) * unit;
    for (int i = 0; i < values.size(); ++i) {
      const double top = y + 0.8 + i * line;
      if (top + line > y + h + 0.3) break;
      const QString text = fm.elidedText(values[i], Qt::ElideRight, room);
      p_.drawText(QRectF((x + 1.0) * unit, top * unit, room, line * unit),
                  static_cast<int>(align | Qt::AlignVCenter), text);
    }
  }

  void value(double x, double y, double w, double h, const QString& v,
             Qt::Alignment align = Qt::AlignLeft) {
    lines(x, y + (h - 2.9 * 1.25 - 1.6) / 2, w, h, {v}, align);
  }

  // A text broken into as many lines as the box holds.
  void wrapped(double x, double y, double w, double h, const QString& text) {
    const double size = 2.6;
    set_font(size, false);
    p_.setPen(Qt::black);
    p_.drawText(QRectF((x + 1.0) * unit, (y + 0.8) * unit, (w - 2.0) * unit, (h - 1.6) * unit),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }

  void draw(const kucica& k) {
    caption(k.x, k.y - 1, QString::fromUtf8(k.naslov));
    box(k.x, k.y, k.w, k.h);
    if (k.prelomljeno)
      wrapped(k.x, k.y, k.w, k.h, k.vrijednosti.value(0));
    else if (k.vrijednosti.size() == 1 && k.h < 8)
      value(k.x, k.y, k.w, k.h, k.vrijednosti[0], k.poravnanje);
    else
      lines(k.x, k.y, k.w, k.h, k.vrijednosti, k.poravnanje, k.velicina);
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
    font_.setPixelSize(std::max(1, static_cast<int>(size_mm * unit + 0.5)));
    font_.setBold(bold);
    p_.setFont(font_);
  }

  QPainter& p_;
  bool frames_;
  QFont font_;
};

QString amount_text(const platform::hub3_podaci& d) {
  // A slip whose data asks for no amount shows none either.
  if (platform::hub3_iznos(d.iznos) == std::string(15, '0') && !d.iznos.is_zero()) return {};
  return q(d.iznos.format(2, ',', '.'));
}

QString model_text(std::string_view model) {
  const std::string m = platform::hub3_polje(model, 2);
  return m.empty() ? QString() : "HR" + q(m);
}

}  // namespace

platform::status draw_hub3_uplatnica(QPainter& painter, const QRectF& box,
                                     const hub3_uplatnica& u) {
  const double scale = std::min(box.width() / uplatnica_sirina_mm,
                                box.height() / uplatnica_visina_mm) / unit;
  if (scale <= 0) return {};
  const platform::hub3_podaci& d = u.podaci;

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
  const QString model_o = model_text(d.pnbo1);
  const kucica order[] = {
      {4, 12, 66, 17, "PLATITELJ (naziv/ime i adresa):",
       {q_line(d.nalnaz1), q_line(d.nalnaz2), q_line(d.nalnaz3)}},
      {4, 34, 66, 17, "PRIMATELJ (naziv/ime i adresa):",
       {q_line(d.primaoc1), q_line(d.primaoc2), q_line(d.primaoc3)}},
      {74, 12, 18, 6, "Valuta plaćanja", {q_line(d.valuta)}, Qt::AlignHCenter},
      {96, 12, 50, 6, "Iznos", {amount_text(d)}, Qt::AlignRight},
      {74, 22.5, 72, 6, "IBAN ili broj računa platitelja", {q_line(u.naliban)}},
      {74, 33, 14, 6, "Model", {model_text(u.pnbz1)}},
      {90, 33, 56, 6, "Poziv na broj platitelja", {q_line(u.pnbz2)}},
      {74, 43.5, 72, 6, "IBAN ili broj računa primatelja", {q_line(d.par_iban)}},
      {74, 54, 14, 6, "Model", {model_o}},
      {90, 54, 56, 6, "Poziv na broj primatelja", {q_line(d.pnbo2)}},
      {74, 64.5, 18, 6, "Šifra namjene", {"COST"}, Qt::AlignHCenter},
      {96, 64.5, 50, 12, "Opis plaćanja", {q_line(d.svrha1)}, Qt::AlignLeft, true},
      {74, 81.5, 30, 6, "Datum izvršenja", {q(u.datum.to_string())}, Qt::AlignHCenter},
  };
  for (const kucica& k : order) f.draw(k);
  f.rule(108, 93, 146, 93);
  f.caption(108, 96, "Potpis korisnika PU");

  // The symbol under the payee, at its own bar width when the slip is drawn
  // at full size.
  platform::status result;
  if (!u.datafield.empty()) {
    auto sym = platform::hub3_barkod(u.datafield);
    if (sym) {
      const double qz = 2.0 * platform::barcode::quiet_modules * sym->module_mm;
      const double w = std::min(68.0, sym->width_mm() + qz);
      const double h = std::min(41.0, sym->height_mm() + qz);
      platform::barcode::draw(painter, QRectF(3 * unit, 54 * unit, w * unit, h * unit), *sym);
    } else {
      result = sym.error();
    }
  }

  // The payer's receipt, behind the line the slip is torn along.
  f.rule(150, 2, 150, 97, true);
  f.caption(153, 6.5, "POTVRDA ZA PLATITELJA", true);
  const kucica receipt[] = {
      {153, 12, 54, 11, "Platitelj", {q_line(d.nalnaz1), q_line(d.nalnaz2)}, Qt::AlignLeft, false,
       2.6},
      {153, 28, 54, 6, "Valuta i iznos", {q_line(d.valuta) + "  " + amount_text(d)},
       Qt::AlignRight},
      {153, 39, 54, 11, "Primatelj", {q_line(d.primaoc1), q_line(d.primaoc2)}, Qt::AlignLeft,
       false, 2.6},
      {153, 55, 54, 6, "IBAN ili broj računa primatelja", {q_line(d.par_iban)}},
      {153, 66, 54, 6, "Model i poziv na broj primatelja",
       {(model_o.isEmpty() ? QString() : model_o + " ") + q_line(d.pnbo2)}},
      {153, 77, 54, 12, "Opis plaćanja", {q_line(d.svrha1)}, Qt::AlignLeft, true},
  };
  for (const kucica& k : receipt) f.draw(k);

  painter.restore();
  return result;
}

}  // namespace app::ui
