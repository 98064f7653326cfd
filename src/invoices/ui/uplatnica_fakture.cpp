/*
 * Draws the payment slip of an invoice as a framed block of text: a bold title, then one line for
 * each value, running downwards from the top of the frame. The pen and font set here stay on the
 * painter after the return, so a caller that draws on must set its own.
 */
#include "invoices/ui/uplatnica_fakture.h"

#include <QPainter>
#include <QString>

#include "app/texts.h"
#include "platform/print.h"

namespace invoices::ui {

namespace {
// Strips the blanks around a stored value, so that the separators joined to it below stand right
// beside the text.
QString q(const std::string& s) { return QString::fromStdString(app::trim_blanks(s)).trimmed(); }
}  // namespace

void nacrtaj_uplatnicu(QPainter& p, const QRectF& box, const podaci_fakture& v) {
  using platform::print::mm;
  // The slip's own form comes with the payment slips' drawing; until then
  // its values in a frame.
  const QRectF r = box.adjusted(mm(8), mm(6), -mm(8), -mm(6));
  p.setPen(QPen(Qt::black, mm(0.3)));
  p.drawRect(r);
  p.setFont(platform::print::page::font(9, true));
  // The text keeps 3 mm from the frame on both sides, so its width is 6 mm less than the frame's.
  const double x = r.left() + mm(3), w = r.width() - mm(6);
  double y = r.top() + mm(3);
  p.drawText(QRectF(x, y, w, mm(6)), Qt::AlignLeft, QStringLiteral("NALOG ZA PLAĆANJE"));
  y += mm(7);
  p.setFont(platform::print::page::font(8));
  const firma_fakture& f = v.firma;
  const QString rows[] = {
      QStringLiteral("Platitelj: ") + q(v.komitent) + QStringLiteral(", ") + q(v.adresa) +
          QStringLiteral(", ") + q(v.mjesto),
      QStringLiteral("Primatelj: ") + q(f.korime1) + QStringLiteral(", ") + q(f.korime2a) +
          QStringLiteral(" ") + q(f.korime2b) + QStringLiteral(", ") + q(f.kormjesto),
      QStringLiteral("IBAN primatelja: ") + q(f.koriban),
      QStringLiteral("Iznos: ") + QString::fromStdString(app::zarez(v.zaplatiti)) +
          QStringLiteral(" ") + q(v.valuta_iznosa),
      QStringLiteral("Model i poziv na broj: HR") + q(v.pnbo1) + QStringLiteral(" ") +
          q(v.pnbo2),
      QStringLiteral("Opis plaćanja: ") + q(v.opis_placanja),
  };
  // The title takes the frame's first 10 mm and the six rows 5 mm each, so the text ends 40 mm
  // below the frame's top.
  for (const QString& t : rows) {
    p.drawText(QRectF(x, y, w, mm(5)), Qt::AlignLeft, t);
    y += mm(5);
  }
}

}  // namespace invoices::ui
