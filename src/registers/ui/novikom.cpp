/*
 * Builds the two-page partner form from tables that pair a field name with a member of `komitent`,
 * and stores a new partner from it. The same tables serve both directions: the constructor fills
 * the boxes from them, and `upisano` looks each box up again to copy its text back. `novikom` runs
 * the dialog modally, `ok` either stores and closes or shows why not, and the record number it
 * leaves behind tells the caller which happened.
 */
#include "registers/ui/novikom.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/ui/support.h"

namespace registers::ui {

namespace rk = ::registers::kom;
using app::ui::q;
using app::ui::s;
using platform::error_kind;

namespace {

using member = std::string rk::komitent::*;

// `field` names the column of the table `kom` that gives the box its length limit. It is also the
// key for `box` and `member_of`, so it must be unique over both pages.
struct box_def {
  const char* field;
  member value;
};

// The boxes of each page's rows; a row of several boxes is a name's lines.
struct row_def {
  const char* label;
  std::vector<box_def> boxes;
};

// Built on first use and kept for the run, so the rows and the name pointers that `boxes_` copies
// from them stay valid.
const std::vector<row_def>& partner_rows() {
  static const std::vector<row_def> rows = {
      {"šifra:", {{"skom", &rk::komitent::skom}}},
      {"naziv:",
       {{"komitent", &rk::komitent::komitent},
        {"komitent1", &rk::komitent::komitent1},
        {"komitent2", &rk::komitent::komitent2}}},
      {"adresa:", {{"adresa", &rk::komitent::adresa}}},
      {"mjesto:", {{"mjesto", &rk::komitent::mjesto}}},
      {"porezni broj:", {{"pdvbroj", &rk::komitent::pdvbroj}}},
      {"mobitel:", {{"mob", &rk::komitent::mob}}},
      {"telefon:", {{"tel", &rk::komitent::tel}}},
      {"e-mail:", {{"mail", &rk::komitent::mail}}},
      {"zakonski predstavnik:", {{"zakonski", &rk::komitent::zakonski}}},
      {"www:", {{"www", &rk::komitent::www}}},
      {"kontakt osoba:", {{"kontakt", &rk::komitent::kontakt}}},
      {"napomena:", {{"napomena", &rk::komitent::napomena}}},
      {"OIB:", {{"oib", &rk::komitent::oib}}},
      {"IBAN:", {{"iban", &rk::komitent::iban}}},
  };
  return rows;
}

// Names here must differ from those of the partner rows, because `member_of` stops at the first
// match and looks at the partner's first. A row named "oib" instead of "pl_oib" would be copied
// back into the partner's `oib`.
const std::vector<row_def>& payer_rows() {
  static const std::vector<row_def> rows = {
      {"naziv:",
       {{"platitelj", &rk::komitent::platitelj},
        {"platitelj1", &rk::komitent::platitelj1},
        {"platitelj2", &rk::komitent::platitelj2}}},
      {"adresa:", {{"pl_adresa", &rk::komitent::pl_adresa}}},
      {"mjesto:", {{"pl_mjesto", &rk::komitent::pl_mjesto}}},
      {"mobitel:", {{"pl_mob", &rk::komitent::pl_mob}}},
      {"telefon:", {{"pl_tel", &rk::komitent::pl_tel}}},
      {"e-mail:", {{"pl_mail", &rk::komitent::pl_mail}}},
      {"napomena:", {{"pl_napo", &rk::komitent::pl_napo}}},
      {"OIB:", {{"pl_oib", &rk::komitent::pl_oib}}},
  };
  return rows;
}

member member_of(const char* field) {
  for (const auto* rows : {&partner_rows(), &payer_rows()})
    for (const auto& r : *rows)
      for (const auto& b : r.boxes)
        if (std::string_view(b.field) == field) return b.value;
  return nullptr;
}

// The characters a field of the partners holds; unlimited when the table
// is not open.
int width_of(app::workspace& ws, const char* field) {
  auto t = ws.tables.get("kom");
  int f = t ? t->fields().find(field) : -1;
  // A field the table lacks gives -1 too and is treated like a closed table. 32767 is QLineEdit's
  // own default limit.
  return f < 0 ? 32767 : t->fields()[f].width;
}

}  // namespace

kom_obrazac::kom_obrazac(app::workspace& ws, const rk::komitent& m, app::startup_ui& messages,
                         bool code_fixed, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), messages_(messages), m_(m) {
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  // Builds one tab and returns its layout, so that the first page can take the check box and the
  // note below its rows. The boxes of a row share one container without margins, which puts a
  // name's three lines under a single label.
  auto page = [&](const QString& title, const std::vector<row_def>& rows, const QString& head) {
    auto* w = new QWidget(pages_);
    auto* v = new QVBoxLayout(w);
    if (!head.isEmpty()) v->addWidget(new QLabel(head, w));
    auto* form = new QFormLayout;
    for (const auto& r : rows) {
      auto* line = new QWidget(w);
      auto* lines = new QVBoxLayout(line);
      lines->setContentsMargins(0, 0, 0, 0);
      for (const auto& b : r.boxes) {
        auto* e = new QLineEdit(q(m_.*(b.value)), line);
        e->setMaxLength(width_of(ws_, b.field));
        e->setMinimumWidth(360);
        e->installEventFilter(this);
        lines->addWidget(e);
        boxes_.emplace_back(b.field, e);
      }
      form->addRow(QString::fromUtf8(r.label), line);
    }
    v->addLayout(form);
    pages_->addTab(w, title);
    return v;
  };
  QVBoxLayout* first = page("komitent", partner_rows(), {});
  jn_ = new QCheckBox("obveznik javne nabave", this);
  jn_->setChecked(m_.jn);
  first->addWidget(jn_);
  first->addWidget(
      new QLabel(QString::fromUtf8("napomena za aut. upis u knjigu ul. računa:"), this));
  napomenaku_ = new QPlainTextEdit(q(m_.napomenaku), this);
  napomenaku_->setMaximumHeight(80);
  first->addWidget(napomenaku_);
  page("platitelj", payer_rows(),
       QString::fromUtf8("popunjava se ako je platitelj različit od komitenta"));
  layout->addWidget(pages_);
  // `box` gives null for an unknown name, and its result is used unchecked here and for the focus
  // below. The rows "skom" and "komitent" therefore cannot be renamed in the table alone.
  if (code_fixed) box("skom")->setReadOnly(true);

  auto* button = new QPushButton("OK", this);
  button->setAutoDefault(false);
  button->setDefault(false);
  connect(button, &QPushButton::clicked, this, [this] { ok(); });
  layout->addWidget(button, 0, Qt::AlignRight);
  set_ok(button);
  (code_fixed ? box("komitent") : box("skom"))->setFocus();
  to_right_edge(this);
}

QLineEdit* kom_obrazac::box(const char* field) const {
  for (const auto& [name, e] : boxes_)
    if (std::string_view(name) == field) return e;
  return nullptr;
}

// Starts from a copy of `m_`, so a member without a box comes back as it was, then overwrites
// those that have one. Nothing is trimmed here; `novikom` trims the code itself.
rk::komitent kom_obrazac::upisano() const {
  rk::komitent out = m_;
  for (const auto& [name, e] : boxes_)
    if (member m = member_of(name)) out.*m = s(e->text());
  out.jn = jn_->isChecked();
  out.napomenaku = s(napomenaku_->toPlainText());
  return out;
}

// The selection waits for the next turn of the event loop, because a mouse press that gives the
// focus also places the cursor and would clear it. The event itself goes on to the base class.
bool kom_obrazac::eventFilter(QObject* watched, QEvent* e) {
  // Every box selects what it holds when it is entered.
  if (e->type() == QEvent::FocusIn)
    if (auto* line = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, line, [line] { line->selectAll(); });
  return app::ui::dialog::eventFilter(watched, e);
}

novikom_dialog::novikom_dialog(app::workspace& ws, const rk::komitent& m, app::startup_ui& messages,
                               QWidget* parent)
    : kom_obrazac(ws, m, messages, false, parent) {
  setWindowTitle("novi komitent");
}

// The kinds of refusal are tried from the special to the general. An `invalid_input` without a
// message goes on to `refuse_new`, since `show_lines` would have only an empty line to show.
void novikom_dialog::ok() {
  app::breadcrumb mrvica(ws_, "KOM.oknovikom.");
  auto stored = rk::oknovikom(ws_, upisano());
  if (!stored) {
    const platform::status& st = stored.error();
    // The import windows' picker takes no second try.
    if (st.kind() == error_kind::duplicate_key && one_try_) {
      messages_.info(st.message(), "komitenti");
      return reject();
    }
    // The checks of a partner's fields answer a line each.
    if (st.kind() == error_kind::invalid_input && !st.message().empty())
      return show_lines(messages_, st.message());
    return app::ui::refuse_new(this, ws_, messages_, st, "komitenti");
  }
  // Warnings come with a partner that is already stored, so they do not keep the dialog open.
  app::ui::show_all(messages_, stored->upozorenja);
  dodan_ = stored->recno;
  accept();
}

// Splits at each line feed: for "a\nb" the loop adds "a" and moves `from` to 2, and the rest "b"
// is added after it. Text without a line feed gives one line, and a line feed at the end gives an
// empty last one.
void show_lines(app::startup_ui& ui, const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  app::ui::show_all(ui, lines);
}

app::ui::new_record novikom(QWidget* parent, app::workspace& ws,
                            const app::ui::new_record_request& r) {
  if (auto t = ws.tables.require("kom"); !t) {
    app::ui::message_ui(parent).error(ws.report(t.error()));
    return {};
  }
  rk::komitent m;
  m.skom = r.code;
  // Declared before the dialog, which keeps a reference to it and so has to be destroyed first.
  app::ui::message_ui boxes(parent);
  novikom_dialog dialog(ws, m, boxes, parent);
  dialog.one_try(r.one_try);
  dialog.exec();
  // The boxes outlive `exec`, so the code is returned even after a cancel; the first value alone
  // tells whether a partner was stored.
  return {dialog.dodan() != 0,
          std::string(platform::trim(dialog.upisano().skom, platform::field_padding))};
}

}  // namespace registers::ui
