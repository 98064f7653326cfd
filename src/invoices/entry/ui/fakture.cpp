/*
 * Runs the window that edits the lines of one outgoing invoice, on a working copy `r_` that
 * radni_racun_od() fills from the book record. moved() completes the current line and shows its
 * total and names, while a typed cell goes through edit(). The two text fields store their text
 * when left; the note stays in `r_` until pisi() hands it over. Inserting, deleting, storing,
 * sending, printing and closing first call finish_edit() on the grid, so that a cell still being
 * typed is counted.
 */
#include "invoices/entry/ui/fakture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/entry_grid.h"
#include "app/ui/grid.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "invoices/books/stavke_fakture.h"
#include "invoices/prints/ui/kfakture.h"
#include "invoices/entry/ui/prozor_stavaka.h"
#include "invoices/einvoice/ui/razgovor_slanja.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "registers/oje.h"
#include "registers/poz.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

radni_racun radni_racun_od(const invoices::kir& k, bool s_iznosom, std::string_view korgodina) {
  radni_racun r;
  r.codekir = k.codekir;
  r.imedok = "izlazni račun " + std::to_string(k.brojkir);
  if (s_iznosom) r.imedok += " (" + app::iznos_s_valutom(k.svotaifa, korgodina, k.datumifa) + ")";
  r.skom = k.skom;
  r.napomena = k.napomena;
  r.natemelju = k.natemelju;
  r.nacinpl = k.nacinpl;
  r.napopdv = k.napopdv;
  r.svotaifa = k.svotaifa;
  r.datumifa = k.datumifa;
  // Filled by position: datfi, vrifi, soper must stay in the order in which zigovi_racuna declares
  // its members.
  r.zigovi = {k.datfi, k.vrifi, k.soper};
  return r;
}

// A local static, empty until someone writes to it. Every caller gets a reference to the same
// string, so the name passes from one window to the next.
std::string& zapamceni_naziv() {
  static std::string naziv;
  return naziv;
}

// The base is initialised before the members, so it reads `r.codekir` while `r` is still whole;
// only then is `r` moved into `r_`. From there on the body must use `r_`, not `r`.
fakture::fakture(app::workspace& ws, radni_racun r, QWidget* parent)
    : prozor_stavaka(ws, r.codekir, "fakture", "FAKTURE", QString::fromUtf8("izlazni račun"),
                     parent),
      r_(std::move(r)) {
  auto* layout = new QVBoxLayout(this);
  gornji_red(layout, r_.imedok, false);
  postavi_grid(layout);

  auto* sums = new QHBoxLayout;
  warning_ = new QLabel(this);
  warning_->setStyleSheet("color: rgb(192, 0, 0); font-weight: bold;");
  warning_->hide();
  sums->addWidget(warning_, 1);
  zbroj()->setObjectName("LabelUkupno");
  sums->addWidget(total_);
  layout->addLayout(sums);

  auto* labels = new QGridLayout;
  // The order here is also the order of `vals` and `keys` in moved(). Three pairs fit in a row: i
  // = 4 lands in row 4 / 3 = 1, with its caption in column (4 % 3) * 2 = 2 and its value in column
  // 3.
  const char* captions[5] = {"duguje:", "potražuje:", "prihod:", "jedinica:", "pozicija:"};
  for (int i = 0; i < 5; ++i) {
    labels->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i / 3, (i % 3) * 2);
    names_[i] = new QLabel(this);
    names_[i]->setFrameShape(QFrame::Panel);
    names_[i]->setFrameShadow(QFrame::Sunken);
    // The width hint is ignored, so a long account name cannot stretch the window.
    names_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labels->addWidget(names_[i], i / 3, (i % 3) * 2 + 1);
  }
  layout->addLayout(labels);

  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel("napomena:", this), 0, 0);
  napomena_ = new QLineEdit(q(r_.napomena), this);
  boxes->addWidget(napomena_, 0, 1);
  boxes->addWidget(new QLabel("na temelju:", this), 1, 0);
  natemelju_ = new QLineEdit(q(r_.natemelju), this);
  natemelju_->setMaxLength(160);
  boxes->addWidget(natemelju_, 1, 1);
  boxes->addWidget(new QLabel(QString::fromUtf8("način plaćanja:"), this), 2, 0);
  nacinpl_ = new QLineEdit(q(r_.nacinpl), this);
  nacinpl_->setMaxLength(160);
  boxes->addWidget(nacinpl_, 2, 1);
  boxes->addWidget(new QLabel(QString::fromUtf8("oslobođenje od PDV-a:"), this), 3, 0);
  napopdv_ = new QComboBox(this);
  // Items go in unsorted, so a combo index is also an index into aroslpdv(); texts_left() relies
  // on that.
  for (const std::string& n : aroslpdv()) napopdv_->addItem(q(n));
  boxes->addWidget(napopdv_, 3, 1);
  dug_ = new QCheckBox("upiši iznos dugovanja / preplate", this);
  dug_->setText(QString::fromUtf8("upiši iznos dugovanja / preplate"));
  // Set before the signal is connected, so opening the window does not write the setting back.
  dug_->setChecked(ws_.settings.korupizdug);
  connect(dug_, &QCheckBox::toggled, this, [this](bool on) { ws_.settings.korupizdug = on; });
  boxes->addWidget(dug_, 4, 1);
  layout->addLayout(boxes);
  connect(natemelju_, &QLineEdit::editingFinished, this, [this] {
    // editingFinished can come twice for one entry, on Enter and again when the focus leaves. The
    // comparison with `r_` lets only a real change reach the table.
    const std::string t = s(natemelju_->text());
    if (t == r_.natemelju) return;
    r_.natemelju = t;
    // An error goes to failed(); a call that succeeds but returns false gets its own message.
    auto ok = upisi_tekst_racuna(ws_, r_.codekir, "natemelju", t);
    if (!ok) return failed(ok.error());
    if (!*ok) app::ui::passing_message(this, QMessageBox::Critical, QString::fromUtf8("Greška 3."));
  });
  connect(nacinpl_, &QLineEdit::editingFinished, this, [this] {
    const std::string t = s(nacinpl_->text());
    if (t == r_.nacinpl) return;
    r_.nacinpl = t;
    auto ok = upisi_tekst_racuna(ws_, r_.codekir, "nacinpl", t);
    if (!ok) failed(ok.error());
  });
  // Each keystroke updates only the working copy; nothing is stored here.
  connect(napomena_, &QLineEdit::textChanged, this,
          [this](const QString& t) { r_.napomena = s(t); });

  auto* buttons = new QHBoxLayout;
  auto add = [&](const QString& caption, std::function<void()> run) {
    return app::ui::add_button(this, buttons, caption, std::move(run));
  };
  add(QString::fromUtf8("briši"), [this] { brisi(true); });
  add("umetni red", [this] {
    if (auto st = app::log_action(ws_, "FAKTURE.UMETNI"); !st.ok()) failed(st);
    umetni(true);
  });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  add(QString::fromUtf8("piši"), [this] { pisi(); });
  add("spremi kao predložak", [this] {
    spremi_predlozak();
  })->setText(QString::fromUtf8("spremi kao predložak"));
  add("učitaj iz predloška", [this] {
    ucitaj_predlozak();
  })->setText(QString::fromUtf8("učitaj iz predloška"));
  add("pošalji e-račun", [this] {
    eracun(nacin_slanja::posalji);
  })->setText(QString::fromUtf8("pošalji e-račun"));
  add("snimi datoteku e-računa", [this] {
    eracun(nacin_slanja::snimi);
  })->setText(QString::fromUtf8("snimi datoteku e-računa"));
  layout->addLayout(buttons);

  // The keys share the buttons' methods but pass false: F5 skips the FAKTURE.UMETNI log entry, and
  // neither F5 nor F7 shows the zbroj_kol_cijena() total.
  app::ui::bind_keys(this, {{Qt::Key_F5, [this] { umetni(false); }},
                            {Qt::Key_F7, [this] { brisi(false); }},
                            {Qt::Key_F11, [this] { printaj(); }}});

  // The exemption note the invoice has.
  int at = 0;
  // Both texts are trimmed of field padding before they are compared. There is no break, so the
  // last match wins; without a match the first entry is shown and `r_.napopdv` stays as it was.
  for (size_t i = 0; i < aroslpdv().size(); ++i)
    if (platform::trim(aroslpdv()[i], platform::field_padding) ==
        platform::trim(r_.napopdv, platform::field_padding))
      at = static_cast<int>(i);
  napopdv_->setCurrentIndex(at);
  // `activated` is raised by a user's choice only, not by setCurrentIndex(), so preselecting an
  // entry stores nothing.
  connect(napopdv_, &QComboBox::activated, this, [this](int) { texts_left(); });

  otvori(1000, 600);
}

fakture::~fakture() = default;

void fakture::moved(int row, int) {
  // An empty result ends the step with the labels as they were. Otherwise it carries the current
  // record number and the invoice's lines.
  auto tekuca = dopuni_tekucu(row);
  if (!tekuca) return;
  const auto& [recno, linije] = *tekuca;
  const decimal sum = zbroj_za_naplatu(linije);
  show_total(sum);
  // The comparison is exact: lines adding up to 362,99 on an invoice of 363,00 bring up the
  // warning, and a later move with equal sums hides it again.
  if (sum != r_.svotaifa) {
    warning_->setText(QString::fromUtf8("Iznos za naplatu ne odgovara iznosu fakture"));
    warning_->show();
  } else {
    warning_->clear();
    warning_->hide();
  }
  for (const linija_fakture& l : linije) {
    if (l.recno != recno) continue;
    auto t = ws_.tables.require("fakture");
    if (!t) return failed(t.error());
    auto rec = (*t)->read(recno);
    if (!rec) return failed(rec.error());
    // A field the table lacks counts as empty text, so the lookups below still run.
    auto field = [&](const char* f) {
      return rec->fields().find(f) < 0 ? std::string() : rec->text(f);
    };
    const std::string vals[5] = {
        registers::kojiracun(ws_, field("racund")), registers::kojiracun(ws_, field("racunp")),
        registers::kojiracun(ws_, field("prihod")), registers::kojipoje(ws_, field("soje")),
        registers::kojipozicija(ws_, field("pozicija"))};
    const std::string keys[5] = {field("racund"), field("racunp"), field("prihod"), field("soje"),
                                 field("pozicija")};
    // The key decides, not the looked-up name: a key that is blank after trimming leaves its label
    // empty whatever the lookup returned.
    for (int i = 0; i < 5; ++i)
      names_[i]->setText(platform::trim(keys[i], platform::field_padding).empty() ? QString()
                                                                                  : q(vals[i]));
    if (auto st = app::log_action(ws_, "FAKTURE.Grid " + opis_linije(l)); !st.ok()) failed(st);
  }
}

status fakture::edit(uint32_t recno, int column, const QString& text) {
  // The range is checked before `fields_` is indexed, so a column of -1 or past the end is simply
  // treated as not being `zanaplatu`.
  const bool zanaplatu = column >= 0 && column < static_cast<int>(fields_.size()) &&
                         fields_[static_cast<size_t>(column)] == "zanaplatu";
  auto written = upisi_celiju(
      recno, column, text,
      zanaplatu ? "fakture.zanaplatu.valid.start." : "FAKTURE.grid1.afterrowcolchange.");
  if (!written) return written.error();
  // The grid is reloaded only when upisi_celiju() returns true; a false result is still a success
  // for the caller.
  if (*written) model_->refresh();
  return status();
}

void fakture::umetni(bool gumb) {
  korak("umetni");
  grid_->finish_edit();
  const QModelIndex at = grid_->currentIndex();
  // Record number 0 stands for "no current line", as in an invoice that has no lines yet.
  const uint32_t current = at.isValid() ? model_->recno_at(at.row()) : 0;
  auto added = umetni_liniju(ws_, r_.codekir, current);
  if (!added) return failed(added.error());
  // The rows are reloaded before row_of() is asked, since the model has to hold the new record to
  // find its row.
  auto linije = show_rows();
  if (!linije) return;
  grid_->setCurrentIndex(model_->index(model_->row_of(*added), 0));
  grid_->setFocus();
  // Comes after the new row is made current, so this sum replaces a total that moved() may have
  // shown. It is zbroj_kol_cijena(), whereas moved() shows zbroj_za_naplatu().
  if (gumb) show_total(zbroj_kol_cijena(*linije));
}

void fakture::brisi(bool gumb) {
  korak("brisi.");
  grid_->finish_edit();
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  const int row = at.row();
  const uint32_t recno = model_->recno_at(row);
  if (pitaj("Zaista želite poništiti stavku?") != "Da") return;
  auto linije = linije_racuna(ws_, r_.codekir);
  if (!linije) return failed(linije.error());
  // The record must still be among the invoice's lines, read afresh after the question. The log
  // entry is written before the removal, so a line whose entry cannot be logged is kept.
  bool found = false;
  for (const linija_fakture& l : *linije) {
    if (l.recno != recno) continue;
    found = true;
    if (auto st = app::log_action(ws_, "FAKTURE.BRIŠI " + opis_linije(l)); !st.ok())
      return failed(st);
  }
  if (!found) return;
  auto t = ws_.tables.require("fakture");
  if (!t) return failed(t.error());
  if (auto st = (*t)->remove(recno); !st.ok()) return failed(st);
  auto rest = poslije_brisanja(row, at.column());
  if (!rest) return;
  if (gumb) show_total(zbroj_kol_cijena(*rest));
}

void fakture::pisi() {
  grid_->finish_edit();
  pisi_racun_ulaz u;
  u.codekir = r_.codekir;
  u.napomena = r_.napomena;
  // These two are read from the fields rather than from `r_`, which takes them only when a field
  // is left. The note needs no such step, as it follows each keystroke.
  u.natemelju = s(natemelju_->text());
  u.nacinpl = s(nacinpl_->text());
  u.upisi_dug = dug_->isChecked();
  u.skom = r_.skom;
  u.datumifa = r_.datumifa;
  auto poruke = pisi_racun(ws_, u, r_.zigovi);
  if (!poruke) return failed(poruke.error());
  // The messages do not stop the run: the print window opens after them, and only an error
  // prevents it.
  for (const std::string& p : *poruke) app::ui::passing_message(this, QMessageBox::Critical, q(p));
  printaj();
}

void fakture::eracun(nacin_slanja nacin) {
  grid_->finish_edit();
  razgovor_slanja_prozor ui(this, ws_);
  // An empty function leaves the folder choice to the dialog's own handler.
  if (mapa_eracuna) ui.odaberi_mapu = mapa_eracuna;
  veza_slanja veza;
  veza.demo = ws_.settings.korfinademo;
  (void)slanje(ws_, r_.codekir, nacin, ui, veza);
}

void fakture::printaj() {
  grid_->finish_edit();
  kfakture w(ws_, {r_.codekir, r_.imedok, r_.zigovi.vrifi, r_.zigovi.soper}, this);
  // exec() returns once the window is closed, but `w` lives to the end of this method, so its
  // fields can still be read. They are taken over however it was closed.
  w.exec();
  // The stamps the print window corrected are the window's from now on.
  r_.zigovi.vrifi = w.vrijeme()->text().toStdString();
  r_.zigovi.soper = w.operater()->text().toStdString();
}

void fakture::texts_left() {
  const int i = napopdv_->currentIndex();
  // Index -1 means nothing is chosen. Choosing the entry already noted again is no change either.
  if (i < 0 || i == napopdv_noted_) return;
  napopdv_noted_ = i;
  const std::string& text = aroslpdv()[static_cast<size_t>(i)];
  if (text == r_.napopdv) return;
  r_.napopdv = text;
  // The choice is kept in the settings as well, even if storing it on the invoice then fails.
  ws_.settings.kornepdv = text;
  auto ok = upisi_tekst_racuna(ws_, r_.codekir, "napopdv", text);
  if (!ok) return failed(ok.error());
  if (!*ok) app::ui::passing_message(this, QMessageBox::Critical, QString::fromUtf8("Greška 4."));
}

void fakture::changeEvent(QEvent* e) {
  prozor_stavaka::changeEvent(e);
  // ActivationChange comes on losing activation too, hence isActiveWindow(). Noting the shown
  // index here makes texts_left() ignore a repeated choice of the same entry.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && !closing_) {
    title_->setText(q(r_.imedok));
    if (napopdv_->currentIndex() >= 0) napopdv_noted_ = napopdv_->currentIndex();
  }
}

void fakture::done(int r) {
  app::breadcrumb mrvica(ws_);
  if (!closing_) {
    // Set before the work starts, so a nested done() skips the cleanup and goes straight to the
    // base.
    closing_ = true;
    korak("form1.unload.");
    // The open cell is finished before the cleanup, so a line is judged by the amount just typed.
    // A failed cleanup is reported but does not keep the window open.
    grid_->finish_edit();
    if (auto n = ocisti_linije(ws_, r_.codekir); !n) failed(n.error());
  }
  prozor_stavaka::done(r);
}

}  // namespace invoices::ui
