/*
 * Brings postings from bank statements, cash desks, payroll, fixed assets and small inventory into
 * one voucher. Each button leads to a method that gathers what its source needs and passes it,
 * with the voucher's code and lock, to the ledger function or window that does the writing. The
 * statement and Excel paths ask for a file first, the payroll and asset paths prepare a list and
 * hide this window behind a picker, and the cash desk opens a window of its own. The lock is not
 * judged here: it only suppresses the file question and travels on with the request.
 */
#include "ledger/ui/umetni.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>

#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "ledger/nadodajoa.h"
#include "ledger/nadodajpl.h"
#include "ledger/promet.h"
#include "ledger/promet_blagajne.h"
#include "ledger/ui/nadodajbl.h"
#include "ledger/ui/popis_preuzimanja.h"
#include "ledger/umetni.h"
#include "ledger/upis_izvoda.h"
#include "platform/outside_file.h"
#include "platform/process.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"

using app::ui::q;

namespace ledger::ui {

namespace {

// These captions are also the keys by which button() finds its button, including the space at the
// end of "blagajna ". A caption changed only here makes the lookup return nullptr, which the
// constructor and changeEvent use unchecked.
const char* const gumbi[] = {
    "umetni izvod iz TXT",
    "blagajna ",
    "blagajna 2",
    "plaće - obračun",
    "plaće - isplate",
    "osnovna sredstva - amortizacija",
    "osnovna sredstva - rashod",
    "sitni inventar - rashod",
    "umetni promet blagajne iz Excela",
};

// The folder of a chosen file, up to and with its last separator.
std::string mapa(const std::string& path) {
  // Either separator counts: "C:\izvodi\a.txt" gives "C:\izvodi\", and a bare "a.txt" gives an
  // empty folder.
  const size_t i = path.find_last_of("/\\");
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

}  // namespace

umetni::umetni(app::workspace& ws, const kontekst_prometa& k, app::startup_ui& messages,
               QWidget* parent, chooser choose)
    : app::ui::dialog(parent), ws_(ws), k_(k), messages_(messages), chooser_(std::move(choose)) {
  setWindowTitle(q("umetni iz..."));
  auto* l = new QGridLayout(this);
  int n = 0;
  for (const char* caption : gumbi) {
    auto* b = new QPushButton(q(caption), this);
    // Push buttons in a QDialog are auto-default, so Enter could press one and start a takeover;
    // this turns that off.
    b->setAutoDefault(false);
    l->addWidget(b, n, 0);
    buttons_.push_back({caption, b});
    ++n;
  }
  connect(button("umetni izvod iz TXT"), &QPushButton::clicked, this, [this] { izvod(); });
  connect(button("blagajna "), &QPushButton::clicked, this, [this] { blagajna(1); });
  connect(button("blagajna 2"), &QPushButton::clicked, this, [this] { blagajna(2); });
  connect(button("plaće - obračun"), &QPushButton::clicked, this, [this] { place(isob_obracun); });
  connect(button("plaće - isplate"), &QPushButton::clicked, this, [this] { place(isob_isplata); });
  connect(button("osnovna sredstva - amortizacija"), &QPushButton::clicked, this,
          [this] { osa(static_cast<int>(preuzimanje_osa::amortizacija)); });
  connect(button("osnovna sredstva - rashod"), &QPushButton::clicked, this,
          [this] { osa(static_cast<int>(preuzimanje_osa::rashod_osa)); });
  connect(button("sitni inventar - rashod"), &QPushButton::clicked, this,
          [this] { osa(static_cast<int>(preuzimanje_osa::rashod_si)); });
  connect(button("umetni promet blagajne iz Excela"), &QPushButton::clicked, this,
          [this] { excel(); });
  button("umetni izvod iz TXT")->setFocus();
}

QPushButton* umetni::button(const std::string& caption) const {
  // Compares with the caption stored at construction, so a button is still found after changeEvent
  // has put another text on it.
  for (const auto& [c, b] : buttons_)
    if (c == caption) return b;
  return nullptr;
}

// The cash-desk buttons carry the names of voucher behaviours 2 and 3,
// read each time the window is shown again.
void umetni::changeEvent(QEvent* e) {
  app::ui::dialog::changeEvent(e);
  // The event comes on losing activation as well; only the gain refreshes the names.
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  const auto& names = settings::arkortt();
  button("blagajna ")->setText(q(names[1]));
  button("blagajna 2")->setText(q(names[2]));
}

// The old code wins whenever it is filled in. Every takeover names its voucher through this
// method, so they all address the same one.
std::string umetni::codedok() const {
  const auto& t = k_.temeljnica;
  return t.old_codedok.empty() ? t.codedok : t.old_codedok;
}

std::optional<std::string> umetni::choose(const std::string& start, const std::string& filter) {
  if (chooser_) return chooser_(start, filter);
  QString chosen = QFileDialog::getOpenFileName(this, QString(), q(start), q(filter));
  // Qt returns an empty name on a cancel, which becomes nullopt; callers then go on without a file
  // rather than stop.
  if (chosen.isEmpty()) return std::nullopt;
  return app::ui::s(chosen);
}

void umetni::izvod() {
  const auto& t = k_.temeljnica;
  upis_izvoda u{codedok(), t.lokot, 0};
  std::string bytes;
  // For a locked voucher no file is asked for and no posting is read, yet upisi_izvod still runs,
  // with empty bytes, and its outcome is shown.
  if (!t.lokot) {
    const std::string pocetak =
        platform::trimmed(ws_.settings.korpathizvodi, platform::spaces_and_tabs);
    const std::string sufiks =
        platform::trimmed(ws_.settings.korsufizvodi, platform::spaces_and_tabs);
    // A stored folder that no longer exists is replaced by an empty start path. The suffix setting
    // goes into the filter: "txt" gives "izvod (*.txt)".
    auto file =
        choose(ws_.env().is_dir(pocetak) ? pocetak : std::string(), "izvod (*." + sufiks + ")");
    if (file) {
      // The folder is remembered as soon as a file is chosen, even if reading it then fails.
      ws_.settings.korpathizvodi = mapa(*file);
      if (ws_.env().exists(*file)) {
        auto read = platform::read_outside_file(ws_.env(), *file);
        // A file that cannot be read changes nothing in the voucher.
        if (!read) {
          app::ui::show_failure(ws_, messages_, read.error());
          accept();
          return;
        }
        bytes = std::move(*read);
        u.datoteka = *file;
      }
    }
    // A current record number of 0 means there is no current posting. In that case, or when the
    // table or record cannot be read, rb_tekuceg keeps its initial value and the takeover goes on.
    if (auto r = ws_.tables.get("promet"); r && k_.tekuci != 0) {
      auto cur = r->read(k_.tekuci);
      if (cur) u.rb_tekuceg = cur->whole("rb");
    }
  }
  auto out = upisi_izvod(ws_, u, bytes);
  app::ui::show_outcome(ws_, messages_, out);
  accept();
}

void umetni::excel() {
  const auto& t = k_.temeljnica;
  upis_kase u{codedok(), t.lokot, {}};
  if (!t.lokot) {
    const std::string pocetak =
        platform::trimmed(ws_.settings.kordirblex, platform::spaces_and_tabs);
    auto file = choose(ws_.env().is_dir(pocetak) ? pocetak : std::string(),
                       "radna knjiga (*.xls *.xlsx *.xlsm)");
    if (file) {
      ws_.settings.kordirblex = mapa(*file);
      u.datoteka = *file;
    }
  }
  // Qt keeps override cursors on a stack, so each set needs its restore; a return added between
  // the two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto out = upisi_promet_blagajne(ws_, platform::default_programs(), u);
  QApplication::restoreOverrideCursor();
  app::ui::show_outcome(ws_, messages_, out);
  // The voucher's first line is the current one: the first of the grid's
  // lines that is still there (the new lines stand after them), else the
  // first line written.
  if (auto lines = read_voucher(ws_, codedok()); lines && !lines->empty() && k_.vrati_na) {
    std::string first;
    for (uint32_t n : k_.redovi) {
      auto it =
          std::find_if(lines->begin(), lines->end(), [&](const promet& l) { return l.recno == n; });
      if (it != lines->end()) {
        first = it->codepro;
        break;
      }
    }
    if (first.empty()) first = lines->front().codepro;
    if (!first.empty()) k_.vrati_na(first);
  }
  accept();
}

void umetni::blagajna(int koja) {
  const auto& t = k_.temeljnica;
  app::breadcrumb mrvica(ws_, "UMETNI.blagajna.");
  auto p = razdoblje_blagajne(ws_, codedok(), t.datumtem);
  if (!p) return app::ui::show_failure(ws_, messages_, p.error());
  // The period is shared through the workspace, so it is set before the cash-desk window is built;
  // it is not put back if that window is cancelled.
  ws_.period.datod = p->od;
  ws_.period.datdo = p->do_;
  // Its "OK" closes this window too; its close box leaves it open.
  nadodajbl window(ws_, {koja, codedok(), t.brojtem, "blagajna", t.lokot, {}, {}}, messages_, this);
  if (window.exec() == QDialog::Accepted) accept();
}

// A sibling program's file that is missing: the passing message, and this
// window stays.
bool umetni::nema_datoteke(const platform::status& st) {
  // The callers get here before they hide this window and return without closing it, so another
  // takeover can be chosen.
  if (st.kind() == platform::error_kind::not_found)
    app::ui::passing_message(this, QMessageBox::Critical, q(st.message()));
  else
    app::ui::show_failure(ws_, messages_, st);
  return false;
}

std::string umetni::skom_tekuceg() const {
  if (k_.tekuci == 0) return {};
  auto t = ws_.tables.get("promet");
  if (!t) return {};
  auto r = t->read(k_.tekuci);
  // The order of the tests matters: the record is looked into only after a good read, and the
  // field only if the table has it. Otherwise the result is empty.
  return r.ok() && r->has("skom") ? platform::trimmed(r->text("skom")) : std::string();
}

// The takeover windows take this window's place: it goes as they open.
void umetni::place(const char* vrsta) {
  const auto& t = k_.temeljnica;
  app::breadcrumb mrvica(ws_, "UMETNI.place.");
  // Prepared before the window hides, so that an error is still shown over a visible window.
  auto p = pripremi_place(ws_, vrsta, t.datumtem);
  if (!p) return (void)nema_datoteke(p.error());
  umetanje_place u{codedok(), t.brojtem, t.datumtem, t.lokot, skom_tekuceg(), {}};
  std::vector<std::string> rows;
  for (const auto& o : p->obracuni) rows.push_back(o.naziv);
  // The kind arrives as a C string; making it a std::string compares the characters instead of the
  // pointers.
  const bool obracun = std::string(vrsta) == isob_obracun;
  hide();
  // The picker gets this window's parent as its own, since this window is hidden by now. Its
  // callback refers to local variables, which live on because exec() returns before they go.
  popis_preuzimanja w(
      obracun ? "umetni obračun" : "umetni isplatu", rows,
      [&](int row) {
        // The rows were built in the order of obracuni, so a row number is also its index there. A
        // negative row leaves the request without a choice, and the takeover function is called
        // all the same.
        if (row >= 0) u.red = p->obracuni[static_cast<size_t>(row)];
        app::ui::show_outcome(ws_, messages_,
                              obracun ? nadodajpl2(ws_, *p, u) : nadodajpl1(ws_, *p, u));
      },
      parentWidget());
  w.exec();
  // Closes this hidden window however the picker ended.
  accept();
}

void umetni::osa(int vrsta) {
  const auto& t = k_.temeljnica;
  app::breadcrumb mrvica(ws_, "UMETNI.osa.");
  const auto v = static_cast<preuzimanje_osa>(vrsta);
  auto p = pripremi_osa(ws_, v, t.datumtem);
  if (!p) return (void)nema_datoteke(p.error());
  umetanje_osa u{codedok(), t.lokot, {}};
  std::vector<std::string> rows;
  for (const auto& d : p->dokumenti) rows.push_back(d.naziv);
  hide();
  // The two write-offs share one caption; what tells them apart is the kind already given to
  // pripremi_osa.
  popis_preuzimanja w(
      v == preuzimanje_osa::amortizacija ? "umetni amortizaciju" : "umetni rashod", rows,
      [&](int row) {
        // As in place(), the row indexes the prepared list, and a negative one still leads to the
        // call, with nothing chosen.
        if (row >= 0) u.red = p->dokumenti[static_cast<size_t>(row)];
        app::ui::show_outcome(ws_, messages_, nadodajoa(ws_, *p, u));
      },
      parentWidget());
  w.exec();
  accept();
}

}  // namespace ledger::ui
