/*
 * Runs the window of the outgoing invoice book: it builds the grid and its buttons, and each
 * action works on the current record or the book shown. Most actions follow one path: take the
 * record number, call the function that does the work, reload the rows and return to a record by
 * its number. The cells are computed as they are drawn from shared state, namely the e-invoice
 * statuses, the payment sums and the partner names, so an action that changes one of these must
 * refresh it too. Statuses and contracts are read on each activation, payment sums once and then
 * number by number.
 */
#include "invoices/ui/kir.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <set>

#include "app/activity_log.h"
#include "app/ui/keys.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "data/mirror.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/stanje.h"
#include "invoices/books/ui/virmani.h"
#include "invoices/bulk/ui/noviiz.h"
#include "invoices/entry/spremi_kir.h"
#include "invoices/entry/ui/editkir.h"
#include "invoices/entry/ui/fakture.h"
#include "invoices/entry/ui/novikir.h"
#include "invoices/journal/ui/kprovjeri.h"
#include "invoices/prints/ui/kfaktureselekt.h"
#include "invoices/pupils/slanje_racuna.h"
#include "invoices/pupils/ui/saljiirenaemailoddo.h"
#include "invoices/statements/iis.h"
#include "invoices/statements/ui/kopodob.h"
#include "invoices/ui/kkir.h"
#include "invoices/ui/placenoi.h"
#include "invoices/ui/trazi2ugo.h"
#include "ledger/promet2.h"
#include "ledger/ui/register3.h"
#include "ledger/upis.h"
#include "platform/dbf/table.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

kir::kir(app::workspace& ws, ledger::pretraga& zadnja, QWidget* parent)
    : kir(ws, zadnja, vlastito_stanje_, parent) {}

// The table `kir` must be open before this runs, because its layout is taken without a test. The
// book and order come from the settings, and the range and other state from the caller's object.
kir::kir(app::workspace& ws, ledger::pretraga& zadnja, stanje_kir& stanje, QWidget* parent)
    : prozor_knjige(ws, knjiga_kir(), ws.settings.korvrstakir, ws.settings.korporkir, zadnja,
                    parent),
      stanje_(stanje),
      raspon_(stanje.raspon),
      polja_(ws.tables.get("kir")->fields()),
      imena_(ws) {
  setWindowTitle(QString::fromUtf8("izlazni računi"));
  // What columns 7, 8 and 11 show is settled once, as the window opens.
  o_.izvor = izvor_stanja_kir(ws.settings, salda_izracunata(ws));
  const auto& l = ws_.tables.get("kir")->fields();
  // columns() decides from o_.izvor whether the paid amount can be typed, so the source has to be
  // settled before this call.
  build(
      columns(), {{c_ozn, l.find("selekt")}, {c_placeno1, l.find("placeno1")}},
      [this](uint32_t recno, int column, bool on) {
        // After the click is over: the write reads the rows again.
        QTimer::singleShot(0, this, [this, recno, column, on] { upisi_oznaku(recno, column, on); });
        // The grid hears success at once, because the write has not run yet; if it fails later,
        // the write itself tells the user.
        return status();
      },
      [this](uint32_t recno, int column, const QString& text) -> status {
        // After the cell's editor has closed: the write may have to tell.
        if (column == c_brojkir)
          QTimer::singleShot(0, this, [this, recno, text] { prenumeriraj(recno, text); });
        else if (column == c_placeno)
          QTimer::singleShot(0, this, [this, recno, text] { upisi_placeno(recno, text); });
        // As with the ticks, success here says only that the text was taken. Text from any other
        // column is dropped.
        return {};
      });
  grid()->setColumnWidth(c_brojkir, 70);
  grid()->setColumnWidth(c_skom, 80);
  grid()->setColumnWidth(c_kupac, 240);
  grid()->setColumnWidth(c_brojifa, 110);
  grid()->setColumnWidth(c_datumifa, 85);
  grid()->setColumnWidth(c_svotaifa, 100);
  grid()->setColumnWidth(c_placeno, 100);
  grid()->setColumnWidth(c_saldo, 100);
  grid()->setColumnWidth(c_ozn, 40);
  grid()->setColumnWidth(c_placeno1, 60);
  grid()->setColumnWidth(c_datum_placanja, 85);
  grid()->setColumnWidth(c_valuta, 85);

  QHBoxLayout* row = button_row();
  eracun_ = new QLabel(this);
  eracun_->setObjectName("LabelEracun");
  ugo_ = new QLabel(this);
  ugo_->setObjectName("LabelUgo");
  row->addWidget(eracun_, 1);
  row->addWidget(ugo_, 1);

  row = button_row();
  add(row, "novi", [this] { novi(); });
  add(row, "promjeni", [this] { promjeni(); });
  add(row, QString::fromUtf8("briši"), [this] { obrisi(); });
  add(row, QString::fromUtf8("briši od...do"), [this] { obrisi_raspon(); });
  add(row, "storno", [this] { storniraj(); });
  add(row, "kopija", [this] { kopiraj(); });
  add(row, QString::fromUtf8("traži"), [this] { isci(); });
  add(row, QString::fromUtf8("piši"), [this] { pisi(); });
  add(row, "promet", [this] { promet(); });
  row = button_row();
  add(row, "fakturiranje", [this] { fakturiranje(); });
  // The button works only if a window is registered under this name; hub_obrasci looks it up
  // again, since F2 reaches it without passing here.
  if (ws_.windows.find(virmani_iz_izlaznih_name))
    add(row, "HUB obrasci", [this] {
      (void)app::log_action(ws_, "KIR.HUB");
      hub_obrasci();
    });
  else
    later(row, "HUB obrasci");
  add(row, "izbor ugovora", [this] { izaberi_vezu(invoices::vrsta_veze::ugovor); });
  add(row, QString::fromUtf8("izbor narudžb."),
      [this] { izaberi_vezu(invoices::vrsta_veze::narudzbenica); });
  add(row, QString::fromUtf8("briši ugovor / narudžb."), [this] { makni_vezu(); });
  add(row, QString::fromUtf8("odznači sve"), [this] { odznaci_sve(); });
  row = button_row();
  add(row, "IOS", [this] { ios(false); });
  add(row, "opomene", [this] { ios(true); });
  add(row, "novi iz...", [this] { novi_iz(); });
  add(row, "ispis faktura", [this] { ispis_faktura(); });
  add(row, QString::fromUtf8("pošalji e-račun"), [this] { posalji_eracun(); });
  add(row, QString::fromUtf8("pošalji na e-mail od...do"), [this] { posalji_na_email(); });
  row = button_row();
  add(row, QString::fromUtf8("provjeri da li je sve točno prebačeno u GK"), [this] { provjeri(); });
  add_ends(row);

  // F2 the payment orders of the marked invoices, F5 a new invoice, F9
  // edits the current one, F3 searches, F11 prints and F12 opens the
  // postings; F7 belongs to a button still to come and does nothing.
  app::ui::bind_keys(this, {{Qt::Key_F2, [this] { hub_obrasci(); }},
                            {Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F9, [this] { promjeni(); }},
                            {Qt::Key_F3, [this] { isci(); }},
                            {Qt::Key_F11, [this] { printaj(); }},
                            {Qt::Key_F12, [this] { promet(); }}});
  slanje = finaxml::slanje_racuna(ws_, this, veza);
  resize(1380, 720);
}

kir::~kir() = default;

// The cell functions read o_ when a cell is drawn, not when the column is made, so new statuses or
// sums show up with the next painting and no column has to be rebuilt.
std::vector<app::ui::grid_column> kir::columns() {
  std::vector<app::ui::grid_column> out;
  for (const opis_stupca_kir& c : stupci_kir()) {
    app::ui::grid_column g;
    g.header = QString::fromUtf8(c.naslov);
    if (c.desno) g.align = Qt::AlignRight | Qt::AlignVCenter;
    const stupac_kir which = c.stupac;
    // The number is typed in the grid; the paid amount too when it is kept
    // by hand.
    g.editable = which == stupac_kir::brojkir ||
                 (which == stupac_kir::placeno && o_.izvor == izvor_stanja::rucno);
    g.text = [this, which](const dbf::record_view& r) {
      o_.knjiga = knjiga();
      return q(celija_kir(polja_.redak(r), which, o_, imena_));
    };
    // Holds a reference to the column's description, so the list from stupci_kir has to outlive
    // the grid.
    g.background = [this, &c](const dbf::record_view& r) {
      // Set before each cell because the book shown can change while the columns stay the same.
      o_.knjiga = knjiga();
      const app::rgb colour = boja_kir(polja_.redak(r), c, o_, ws_.settings, ws_.boje.boja4);
      return QColor(colour.red, colour.green, colour.blue);
    };
    out.push_back(std::move(g));
  }
  return out;
}

// True only for mode 1. The fraction is dropped, so 1.00 counts as 1, and a value that does not
// fit a whole number counts as 2, which means no.
bool kir::from_ledger() const {
  return ws_.settings.korsaldokir.truncated(0).to_int64().value_or(2) == 1;
}

// A step that fails does not stop the next ones: st keeps the first error, and whatever could not
// be read stays as it was.
void kir::activating() {
  app::breadcrumb mrvica(ws_);
  // The e-invoice statuses and the contracts may have changed in a window
  // opened from here: both are read again, each in one pass. The payments
  // of every invoice are added up once; the writes made from here keep
  // them in step (promet).
  status st;
  procitaj_statuse(st);
  if (auto u = ugovori::procitaj(ws_))
    ugovori_ = std::move(*u);
  else if (st.ok())
    st = u.error();
  if (from_ledger() && !paid_read_) {
    mrvica("KIR.placenoifa.");
    // Tried once: a failure is told and the columns show what they have.
    paid_read_ = true;
    if (auto p = zbroji_placanja(ws_, placanja_izlaznih(ws_.settings.korracpretporez)))
      o_.placeno = std::move(*p);
    else if (st.ok())
      st = p.error();
  }
  // Told once: closing the message activates the window again.
  if (!st.ok() && !told_) {
    told_ = true;
    failed(st);
  } else if (st.ok()) {
    // A clean pass clears the flag, so a failure that comes up later is told again.
    told_ = false;
  }
}

// On failure the earlier statuses stay in place and the error goes to st for the caller to tell.
bool kir::procitaj_statuse(status& st) {
  auto e = statusi_eracuna::procitaj(ws_);
  if (!e) {
    st = e.error();
    return false;
  }
  o_.eracuni = std::move(*e);
  return true;
}

// Both labels are emptied first, so no row, a closed table or a failed read leaves them blank
// instead of showing the previous invoice's texts.
void kir::moved(uint32_t recno) {
  eracun_->clear();
  ugo_->clear();
  if (recno == 0) return;
  auto t = ws_.tables.get("kir");
  if (!t) return;
  auto r = t->peek(recno);
  if (!r) return;
  const invoices::kir k = polja_.redak(*r);
  eracun_->setText(q(o_.eracuni.kojistaterac(k.codekir)).trimmed());
  ugo_->setText(q(ugovori_.kojiugo2(k.codeugo)));
}

void kir::novi() {
  auto m = pripremi_novi_kir(
      ws_, knjiga(), ws_.settings.korporkir.truncated(0).to_int64().value_or(1), prethodni_);
  if (!m) return failed(m.error());
  novikir window(ws_, std::move(*m), knjiga(), *komizboroibiban_, this);
  window.set_messages(set_messages_of());
  window.exec();
  // The typed invoice is remembered whether or not it was saved. The jump comes after reload, as a
  // new record is not among the rows before it.
  zapamti(window.radna());
  reload();
  if (window.spremljen()) idi(window.spremljen());
}

void kir::novi_iz() {
  app::breadcrumb mrvica(ws_, "KIR.noviiz.");
  // Declared outside the block so that the new record's number survives the window, which is gone
  // before the book is reloaded for the last time.
  uint32_t novi = 0;
  {
    noviiz window(ws_, stanje_.redak_obracuna, this);
    // The book behind the window follows each transfer while it stays open.
    window.set_on_written([this](uint32_t recno) {
      imena_.zaboravi();
      reload();
      if (recno) idi(recno);
    });
    window.exec();
    novi = window.novi_racun();
  }
  // The transfers make partners the names read for the rows shown lack.
  imena_.zaboravi();
  reload();
  if (novi) idi(novi);
}

// Reads the invoice from the table again instead of relying on the row shown, and hands the form
// its own copy.
void kir::promjeni() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  app::breadcrumb mrvica(ws_, "KIR.otvori.");
  auto t = ws_.tables.require("kir");
  if (!t) return failed(t.error());
  auto k = procitaj_kir(**t, recno);
  if (!k) return failed(k.error());
  // An invoice without a book counts as one of book 1, which gives the form's four book buttons a
  // valid choice.
  if (k->vrstakir == 0) k->vrstakir = 1;
  editkir window(ws_, std::move(*k), recno, knjiga(), *komizboroibiban_, this);
  window.set_messages(set_messages_of());
  const bool saved = window.exec() == QDialog::Accepted;
  zapamti(window.radna());
  reload();
  // The form is asked for the record number, because saving may return another one than the edit
  // began with.
  if (saved) idi(window.trenutni());
}

void kir::hub_obrasci() {
  const auto* run = ws_.windows.find(virmani_iz_izlaznih_name);
  if (!run) return;
  // The batch takes the invoices marked in the book shown; afterwards the
  // invoice current before is current again.
  const uint32_t recno = current_recno();
  (*run)(this, ws_, set_messages_of());
  reload();
  if (recno != 0) idi(recno);
}

void kir::fakturiranje() {
  // A failed log entry is told, but the action goes on.
  if (auto st = app::log_action(ws_, "KIR.FAKTURIRANJE"); !st.ok()) failed(st);
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  auto t = ws_.tables.require("kir");
  if (!t) return failed(t.error());
  auto k = procitaj_kir(**t, recno);
  if (!k) return failed(k.error());
  fakture window(ws_, radni_racun_od(*k, true, ws_.settings.korgodina), this);
  window.exec();
  reload();
  idi(recno);
}

// The sums of all payments are made only once per window, so after an edit this invoice's number
// alone is added up again. Without mode 1 the sums are not used and the step is skipped.
void kir::zapamti(const invoices::kir& m) {
  // What the next new invoice takes over from the one typed last.
  prethodni_ = m;
  if (from_ledger())
    if (auto st = osvjezi_brojeve(ws_, placanja_izlaznih(ws_.settings.korracpretporez), o_.placeno,
                                  {m.brojkir});
        !st.ok())
      failed(st);
}

// Serves both buttons, which differ in the log entry and the kind of window. The rows are moved
// into that window, while the IOS date is passed by reference, so a date set there is offered
// again next time.
void kir::ios(bool opomene) {
  app::breadcrumb mrvica(ws_, opomene ? "KIR.opomene." : "KIR.IOS.");
  if (auto st = app::log_action(ws_, opomene ? "KIR.OPOMENE" : "KIR.IOS"); !st.ok()) failed(st);
  auto list = iis_za_kupce(ws_);
  if (!list) return failed(list.error());
  otvori_iis(this, ws_, opomene ? vrsta_izvoda::opomene : vrsta_izvoda::kupci,
             std::move(list->redovi), list->tekuci, *datum_ios_);
}

void kir::pisi() {
  if (auto st = app::log_action(ws_, "KIR.PIŠI"); !st.ok()) failed(st);
  printaj();
}

void kir::ispis_faktura() {
  app::breadcrumb mrvica(ws_, "KIR.ispisfaktura.");
  kfaktureselekt w(ws_, raspon_, this);
  w.exec();
  reload();
}

void kir::posalji_na_email() {
  app::breadcrumb mrvica(ws_, "KIR.saljiirenaemailoddo.start.");
  auto r = raspon_dana(ws_, current_recno());
  if (!r) return failed(r.error());
  // The range of days is worked out from the current invoice and handed over as the window's
  // starting values.
  saljiirenaemailoddo window(ws_, r->od, r->do_, this);
  window.exec();
  mrvica.ostavi("KIR.saljiirenaemailoddo.end.");
  reload();
  if (window.zadnji()) idi(window.zadnji());
  // Called directly so that the two labels are renewed even when the current row is the same as
  // before the sending.
  moved(current_recno());
}

void kir::posalji_eracun() {
  app::breadcrumb mrvica(ws_, "KIR.posaljieracun.");
  // The range is the current invoice alone until the user types another.
  raspon_.brojod = raspon_.brojdo = 0;
  if (const uint32_t recno = current_recno())
    if (auto t = ws_.tables.get("kir"))
      if (auto r = t->peek(recno)) raspon_.brojod = raspon_.brojdo = polja_.redak(*r).brojkir;
  finaxml window(
      ws_, raspon_, slanje,
      [this](uint32_t zadnji) {
        // Runs while the sending window is still open: the statuses are read before the reload so
        // that the redrawn rows already show the new ones.
        status st;
        if (!procitaj_statuse(st)) failed(st);
        reload();
        if (zadnji) idi(zadnji);
        moved(current_recno());
      },
      set_messages_of(), this);
  window.exec();
  reload();
}

// Works out a fresh range for the book shown and clears the partner setting, so neither carries
// over from an earlier print.
void kir::printaj() {
  app::breadcrumb mrvica(ws_, "KIR.printaj.");
  auto range = raspon_ispisa(ws_, knjiga());
  if (!range) return failed(range.error());
  raspon_ = *range;
  ws_.settings.korskom = "";
  // A new order chosen in the dialog is the book's order at once.
  kkir dialog(
      ws_, raspon_, messages(), viewer(), [this](int64_t p) { izaberi_poredak(p); }, this);
  dialog.exec();
}

void kir::promet() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  app::breadcrumb mrvica(ws_, "KIR.promet.");
  auto t = ws_.tables.require("kir");
  if (!t) return failed(t.error());
  auto k = procitaj_kir(**t, polja_, recno);
  if (!k) return failed(k.error());
  if (auto st = zapisi_pregled_prometa(ws_, *k, knjiga()); !st.ok()) failed(st);
  auto s = ledger::promet2_izlaznog(ws_, recno);
  if (!s) return failed(s.error());
  s->imedok = naslov_prometa(*k);
  // The posting rows are listed before the window takes the data over, since `s` is moved from on
  // the next line but one.
  auto shown = ledger::redovi_promet2(ws_, *s);
  if (!shown) return failed(shown.error());
  ledger::ui::otvori_promet2(this, ws_, std::move(*s));
  // The payments of the invoice's number, and of every number a posting
  // shown there now names, are added up again.
  std::set<int64_t> numbers{k->brojkir};
  // The same rows are read again after the window closes. If a posting was moved there from
  // invoice 57 to 58, the set holds both: 57 has to lose the payment and 58 to gain it. A row that
  // cannot be read is left out.
  if (auto promet = ws_.tables.get("promet")) {
    const int link = promet->fields().find("ifaufa");
    for (uint32_t n : *shown)
      if (auto r = promet->peek(n); r && link >= 0) numbers.insert(r->whole(link));
  }
  if (from_ledger())
    if (auto st = osvjezi_brojeve(ws_, placanja_izlaznih(ws_.settings.korracpretporez), o_.placeno,
                                  std::vector<int64_t>(numbers.begin(), numbers.end()));
        !st.ok())
      failed(st);
  reload();
}

void kir::upisi_oznaku(uint32_t recno, int column, bool on) {
  // Two columns can be ticked; the flag tells whether the mark or the paid tick is meant.
  upisi_kvacicu(recno, column == c_ozn, on);
}

// Stores a typed paid amount with the document and date the invoice already has, then opens the
// dialog for all three.
void kir::upisi_placeno(uint32_t recno, const QString& text) {
  app::breadcrumb mrvica(ws_, "KIR.placeno.");
  auto amount = ledger::iznos_upisa(app::ui::s(text));
  if (!amount) return failed(amount.error());
  auto t = ws_.tables.get("kir");
  if (!t) return;
  auto k = procitaj_kir(*t, polja_, recno);
  if (!k) return failed(k.error());
  // An unchanged amount ends here, so merely opening and closing the cell neither writes nor
  // brings up the dialog.
  if (k->placeno == *amount) return;
  // The typed amount stays whatever the dialog does; its "OK" stores the
  // three as edited there.
  status st = invoices::upisi_placeno(ws_, opis_, recno, {*amount, k->placdok, k->placdat});
  // Comes before the test of st, so messages from the write are passed on even when it failed.
  mirror_messages();
  if (!st.ok()) return failed(st);
  placenoi dialog(ws_, opis_, recno, {*amount, k->placdok, k->placdat}, messages(), this);
  dialog.exec();
  reload();
  idi(recno);
}

// Text that is no valid number is told without touching the invoice. In both cases the record
// number goes along to tell, as the invoice's number is the very thing that may change.
void kir::prenumeriraj(uint32_t recno, const QString& text) {
  app::breadcrumb mrvica(ws_, "KIR.Grid1.promjena broja ife.start.");
  auto broj = invoices::procitaj_broj_knjige(app::ui::s(text));
  if (!broj) return tell(broj.error(), recno);
  tell(invoices::prenumeriraj_kir(ws_, recno, knjiga(), *broj), recno);
}

void kir::obrisi() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  // The neighbour is looked up while the record is still among the rows. It is used only if
  // something was deleted; after a refusal or an error the record itself is passed on.
  const uint32_t dalje = row_after_delete(recno);
  auto out = invoices::obrisi_kir(ws_, recno, knjiga(), confirmer());
  tell(out, out && out->promijenjeno ? dalje : recno);
}

void kir::obrisi_raspon() {
  tell(invoices::obrisi_raspon_kir(
      ws_, knjiga(), ws_.settings.korporkir.truncated(0).to_int64().value_or(1), confirmer()));
  // The current record may be one of those deleted, so no attempt is made to return to it.
  vrh();
}

void kir::kopiraj() {
  const uint32_t recno = current_recno();
  const QString caption = windowTitle();
  // The copying holds up the event loop, so each progress text is put in the title, pending events
  // are processed to let it appear, and a pause of 100 ms keeps it readable. The pause lengthens
  // the run with every report.
  auto out = invoices::kopiraj_kir(ws_, knjiga(), confirmer(), [this](const std::string& text) {
    setWindowTitle(q(text));
    QCoreApplication::processEvents();
    QThread::msleep(100);
  });
  // The title is restored before the outcome is told, after a failure as well.
  setWindowTitle(caption);
  tell(out, recno);
}

void kir::storniraj() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  tell(invoices::storniraj_kir(ws_, recno, knjiga(), confirmer()), recno);
}

// Offers the contracts or orders with the linked one preselected. The picker refers its choice
// back through prenos2, and the link is written from that whatever way the picker was closed.
void kir::izaberi_vezu(invoices::vrsta_veze v) {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  auto izbor = invoices::pripremi_izbor_veze_kir(ws_, recno, v);
  if (!izbor) return tell(izbor.error(), recno);
  trazi2ugo picker(ws_, izbor->redovi, izbor->odabran, this);
  picker.exec();
  tell(invoices::povezi_kir(ws_, recno, v, picker.prenos2()), recno);
  // The row stays the same while its link changes, so the label under the grid is renewed by hand.
  moved(recno);
}

void kir::makni_vezu() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  tell(invoices::makni_vezu_kir(ws_, recno, knjiga()), recno);
  moved(recno);
}

// Clears the marks in the book shown. The current record number is taken first because the reload
// builds the rows anew.
void kir::odznaci_sve() {
  app::breadcrumb mrvica(ws_, "KIR.odznaci.");
  const uint32_t recno = current_recno();
  if (auto st = invoices::oznaci_sve(ws_, opis_, knjiga(), false, true); !st.ok()) failed(st);
  mirror_messages();
  reload();
  if (recno) idi(recno);
}

void kir::provjeri() {
  if (auto st = app::log_action(ws_, "KIR.provjeri da li sve točno prebačeno u glavnu knjigu");
      !st.ok())
    failed(st);
  // The dialog gets a function that takes the book to its top, so it can move the grid without
  // knowing this window.
  kprovjeri dialog(
      ws_, kprovjeri::knjiga_provjere::izlazna, messages(), viewer(), status_shower(),
      [this] { vrh(); }, this);
  dialog.exec();
}

}  // namespace invoices::ui
