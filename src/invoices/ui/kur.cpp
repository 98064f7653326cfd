/*
 * Runs the window of the incoming invoices: it sets up the grid, the buttons and the keys, and
 * carries out their actions on the book shown. Most actions take the current record number, leave
 * the work to a function of `invoices` and then have the grid read again, standing on a row found
 * by its record number. Changes made in the grid itself are put off with a zero timer until the
 * click or the cell's editor is finished. Moving through the rows keeps the notes of the last row
 * read in `napomene_`, which `novi` passes on to the new invoice.
 */
#include "invoices/ui/kur.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/ui/confirm.h"
#include "app/ui/keys.h"
#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "app/workspace.h"
#include "data/mirror.h"
#include "invoices/statements/ios.h"
#include "invoices/books/ispis.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/entry/prihvat_eracuna.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/books/stanje.h"
#include "invoices/entry/ui/editkur.h"
#include "invoices/prints/ui/kkur.h"
#include "invoices/statements/ui/kopodob.h"
#include "invoices/journal/ui/kprovjeri.h"
#include "invoices/entry/ui/novikur.h"
#include "invoices/ui/trazi2ugo.h"
#include "invoices/books/ui/virmani.h"
#include "invoices/books/zapisi.h"
#include "ledger/promet2.h"
#include "ledger/ui/register3.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using platform::status;

// The table `kur` must be open before the window is made, since its fields are read here without a
// test. `izracunata_` and `polja_` are set once and then used for each cell drawn.
kur::kur(app::workspace& ws, ledger::pretraga& zadnja, QWidget* parent)
    : prozor_knjige(ws, knjiga_kur(), ws.settings.korvrstakur, ws.settings.korporkur, zadnja,
                    parent),
      izracunata_(salda_izracunata(ws)),
      polja_(ws.tables.get("kur")->fields()),
      imena_(ws) {
  setWindowTitle(QString::fromUtf8("ulazni računi"));
  const auto& l = ws_.tables.get("kur")->fields();
  // The two tick columns are tied to the fields they show, `selekt` and `placeno1`. The callbacks
  // carry the record number, so a delayed write reaches the row that was edited even if another
  // has become current.
  build(
      columns(), {{c_ozn, l.find("selekt")}, {c_placeno, l.find("placeno1")}},
      [this](uint32_t recno, int column, bool on) { return tick(recno, column, on); },
      [this](uint32_t recno, int column, const QString& text) -> status {
        // After the cell's editor has closed: the write may have to tell.
        if (column == c_napomena)
          QTimer::singleShot(0, this, [this, recno, text] { upisi_napomenu(recno, text); });
        else if (column == c_brojkur)
          QTimer::singleShot(0, this, [this, recno, text] { prenumeriraj(recno, text); });
        // Success here says only that the text was received. The write comes later, and
        // `upisi_napomenu` or `prenumeriraj` tells of its failure.
        return {};
      });
  grid()->setColumnWidth(c_brojkur, 70);
  grid()->setColumnWidth(c_skom, 80);
  grid()->setColumnWidth(c_dobavljac, 240);
  grid()->setColumnWidth(c_brojufa, 110);
  grid()->setColumnWidth(c_datumufa, 85);
  grid()->setColumnWidth(c_valuta, 85);
  grid()->setColumnWidth(c_svotaufa, 100);
  grid()->setColumnWidth(c_saldo, 100);
  grid()->setColumnWidth(c_ozn, 40);
  grid()->setColumnWidth(c_placeno, 60);
  grid()->setColumnWidth(c_datum_placanja, 85);
  grid()->setColumnWidth(c_napomena, 180);

  QHBoxLayout* row = button_row();
  add(row, "novi", [this] { novi(); });
  add(row, "promjeni", [this] { promjeni(editkur::stranica::faktura); });
  add(row, "privici", [this] { promjeni(editkur::stranica::privici); });
  add(row, QString::fromUtf8("briši"), [this] { obrisi(); });
  add(row, "storno", [this] { storniraj(); });
  add(row, QString::fromUtf8("traži"), [this] { isci(); });
  add(row, QString::fromUtf8("piši"), [this] { pisi(); });
  add(row, "promet", [this] { promet(); });
  // The button works only if a window is registered under this name; `virmani` looks it up in the
  // same way.
  if (ws_.windows.find(virmani_iz_ulaznih_name))
    add(row, "virmani", [this] { virmani(); });
  else
    later(row, "virmani");
  row = button_row();
  add(row, QString::fromUtf8("označi sve"), [this] { oznaci_sve(true); });
  add(row, "makni sve oznake", [this] { oznaci_sve(false); });
  add(row, "izbor ugovora", [this] { izaberi_vezu(invoices::vrsta_veze::ugovor); });
  add(row, QString::fromUtf8("izbor narudžb."),
      [this] { izaberi_vezu(invoices::vrsta_veze::narudzbenica); });
  add(row, QString::fromUtf8("briši ugovor / narudžb."), [this] { makni_vezu(); });
  add(row, "IOS", [this] { ios(); });
  add(row, "novi iz XML datoteke", [this] { novi_iz_xml(); });
  row = button_row();
  add(row, QString::fromUtf8("provjeri da li je sve točno prebačeno u glavnu knjigu"),
      [this] { provjeri(); });
  add(row, QString::fromUtf8("provjeri jedinice (zaduženje - plaćanje)"),
      [this] { provjeri_jedinice(); });
  add_ends(row);

  // F5 a new invoice, F9 edits the current one; F3 searches and F12 opens
  // the postings, as in the other lists; F2 and F7 belong to buttons still
  // to come and do nothing.
  app::ui::bind_keys(this, {{Qt::Key_F5, [this] { novi(); }},
                            {Qt::Key_F9, [this] { promjeni(editkur::stranica::faktura); }},
                            {Qt::Key_F3, [this] { isci(); }},
                            {Qt::Key_F12, [this] { promet(); }}});
  resize(1480, 720);
}

kur::~kur() = default;

std::vector<app::ui::grid_column> kur::columns() {
  // The functions below keep this pointer and run whenever the grid draws, so `polja_` must live
  // as long as the columns do.
  const kur_polja* fields = &polja_;
  const QColor boja4 = app::ui::colour(ws_.boje.boja4);
  std::vector<app::ui::grid_column> out;
  // The constructor addresses the columns by their `c_` numbers, so the order of `stupci_kur` has
  // to agree with them.
  for (const opis_stupca_kur& c : stupci_kur()) {
    app::ui::grid_column g;
    g.header = QString::fromUtf8(c.naslov);
    // These are the two columns the edit callback in the constructor knows how to write; another
    // editable column would need a branch there.
    g.editable = c.stupac == stupac_kur::napomena1 || c.stupac == stupac_kur::brojkur;
    if (c.desno) g.align = Qt::AlignRight | Qt::AlignVCenter;
    // A copy, because the functions outlive the loop and its `c`.
    const stupac_kur which = c.stupac;
    g.text = [this, fields, which](const dbf::record_view& r) {
      const invoices::kur k = redak_popisa(*fields, r);
      return q(celija_kur(k, which, stanje_za_prikaz(k, ws_.settings, izracunata_), imena_));
    };
    if (c.boja4) {
      g.background = [boja4](const dbf::record_view&) { return boja4; };
    } else {
      // Columns without the fixed colour take theirs from the payment state of the row, worked out
      // from the same settings and `izracunata_` as the balance shown.
      g.background = [this, fields](const dbf::record_view& r) {
        const app::rgb c = boja_stanja(redak_popisa(*fields, r), ws_.settings, izracunata_);
        return QColor(c.red, c.green, c.blue);
      };
    }
    out.push_back(std::move(g));
  }
  return out;
}

status kur::tick(uint32_t recno, int column, bool on) {
  // After the click is over: the write reads the rows again.
  QTimer::singleShot(0, this, [this, recno, column, on] { upisi_oznaku(recno, column, on); });
  return {};
}

// `column` is one of the two given to `build`: `c_ozn` is the mark, the other the paid tick.
void kur::upisi_oznaku(uint32_t recno, int column, bool on) {
  // The paid tick refreshes the window; the balance follows at the next
  // recompute.
  upisi_kvacicu(recno, column == c_ozn, on);
}

void kur::upisi_napomenu(uint32_t recno, const QString& text) {
  app::breadcrumb mrvica(ws_, "KUR.napomena1.");
  status st = invoices::upisi_tekst(ws_, opis_, recno, "napomena1", app::ui::s(text));
  mirror_messages();
  if (!st.ok()) failed(st);
  // Done after a failure too, so that the cell shows what the table holds and not the text typed.
  model()->refresh();
}

void kur::obrisi() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  // Asked before the delete, while the row still has its place in the list.
  const uint32_t dalje = row_after_delete(recno);
  auto out = invoices::obrisi_kur(ws_, recno, knjiga(), confirmer());
  // The next row becomes current only if something was deleted. With row 7 current and 8 after it,
  // a delete ends on 8, while an error or an unchanged book ends on 7.
  tell(out, out && out->promijenjeno ? dalje : recno);
}

void kur::storniraj() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  tell(invoices::storniraj_kur(ws_, recno, knjiga(), confirmer()), recno);
}

void kur::prenumeriraj(uint32_t recno, const QString& text) {
  auto broj = invoices::procitaj_broj_knjige(app::ui::s(text));
  // Text that is not a book number ends here with its error, and nothing is written.
  if (!broj) return tell(broj.error(), recno);
  // The record number stays the same when the book number changes, so the invoice can be found
  // again at its new place.
  tell(invoices::prenumeriraj_kur(ws_, recno, knjiga(), *broj), recno);
}

void kur::izaberi_vezu(invoices::vrsta_veze v) {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  auto izbor = invoices::pripremi_izbor_veze(ws_, recno, v);
  if (!izbor) return tell(izbor.error(), recno);
  trazi2ugo picker(ws_, izbor->redovi, izbor->odabran, this);
  picker.exec();
  // The choice is read from `prenos2` once the picker has closed; the result of `exec` plays no
  // part.
  tell(invoices::povezi_kur(ws_, recno, knjiga(), v, picker.prenos2()), recno);
}

void kur::makni_vezu() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  // No kind of link is passed, as the one button serves both contracts and orders.
  tell(invoices::makni_vezu_kur(ws_, recno, knjiga()), recno);
}

void kur::oznaci_sve(bool on) {
  app::breadcrumb mrvica(ws_, on ? "KUR.oznaci." : "KUR.makni.");
  // A failure does not end the method: the grid is read again either way, so the ticks shown are
  // those in the table.
  if (auto st = invoices::oznaci_sve(ws_, opis_, knjiga(), on); !st.ok()) failed(st);
  reload();
  vrh();
}

void kur::novi() {
  app::breadcrumb mrvica(ws_, "KUR.novi.");
  (void)invoices::zapisi(ws_, platform::decimal());
  // The working copy is prepared for the book shown, with the notes `moved` kept from the last row
  // read. It is then moved into the window, which owns it from there on.
  auto m = pripremi_novi_kur(ws_, knjiga(), napomene_);
  if (!m) return failed(m.error());
  novikur window(ws_, std::move(*m), knjiga(), napomene_, *komizboroibiban_, this);
  window.set_messages(set_messages_of());
  window.exec();
  reload();
  // `spremljen` gives the record number of the saved invoice, or 0 when none was saved; only a
  // saved one is looked up.
  if (window.spremljen()) idi(window.spremljen());
}

void kur::novi_iz_xml() {
  app::breadcrumb mrvica(ws_, "unos iz datoteke.start.");
  // Stays 0 when the dialog is cancelled, the file cannot be read or the intake fails; the grid is
  // then read again without moving to a new invoice.
  uint32_t written = 0;
  QFileDialog d(this, QString::fromUtf8("odaberite XML datoteku"));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOptions(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(QString::fromUtf8("XML datoteke (*.xml *.XML)"));
  d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Otvori"));
  if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
    const std::string path = app::ui::s(d.selectedFiles().front());
    auto doc = platform::xml::document::load_file(ws_.env(), path);
    if (!doc) {
      messages().stop(doc.error().message(), "");
    } else {
      invoices::okolina_prihvata o;
      // The intake asks its questions through these two functions while it runs, so the user
      // answers before `prihvateracuna` returns.
      o.zamijeni_podatke = [this](const std::string& pitanje) {
        return confirmer().da_ne(pitanje);
      };
      o.isti_dobavljac = [this](const std::string& pitanje) { return confirmer().da_ne(pitanje); };
      auto out = invoices::prihvateracuna(ws_, *doc, knjiga(), o);
      if (!out) {
        failed(out.error());
      } else {
        if (out->bez_oiba)
          app::ui::passing_message(this, QMessageBox::Information, q(invoices::prazan_oib));
        // Shown in the order the intake gave them, each as a stop or as plain information.
        for (const auto& p : out->poruke) {
          if (p.stop)
            messages().stop(p.tekst, p.naslov);
          else
            messages().info(p.tekst, p.naslov);
        }
        // Kept until the end, because the row can be looked up only after `reload` has read it
        // into the grid.
        written = out->recno;
        // The grid shows a new supplier's name from the register.
        if (out->novi_komitent) imena_.zaboravi();
      }
      mirror_messages();
    }
  }
  reload();
  if (written) idi(written);
  mrvica.ostavi("unos iz datoteke.end.");
}

void kur::promjeni(editkur::stranica s) {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  app::breadcrumb mrvica(ws_, s == editkur::stranica::faktura ? "KUR.promjeni." : "KUR.privici.");
  (void)invoices::zapisi(ws_, platform::decimal());
  auto t = ws_.tables.require("kur");
  if (!t) return failed(t.error());
  // The invoice is read afresh from the table, so the window does not start from what the grid
  // last drew.
  auto k = procitaj_kur(**t, polja_, recno);
  if (!k) return failed(k.error());
  // A row without a kind is edited as kind 1. Only the working copy changes here, not the row in
  // the table.
  if (k->vrstakur == 0) k->vrstakur = 1;
  editkur window(ws_, std::move(*k), recno, knjiga(), s, *komizboroibiban_, this);
  window.set_messages(set_messages_of());
  window.exec();
  reload();
  // The window may end on another invoice than the one it was opened with, so the book follows its
  // last one.
  if (window.trenutni()) idi(window.trenutni());
}

void kur::promet() {
  const uint32_t recno = current_recno();
  if (recno == 0) return;
  app::breadcrumb mrvica(ws_, "KUR.promet.");
  auto t = ws_.tables.require("kur");
  if (!t) return failed(t.error());
  auto k = procitaj_kur(**t, polja_, recno);
  if (!k) return failed(k.error());
  // A failed log entry is told but does not keep the postings from opening; failures in the other
  // steps end the method.
  if (auto st = zapisi_pregled_prometa(ws_, *k, knjiga()); !st.ok()) failed(st);
  auto s = ledger::promet2_ulaznog(ws_, recno);
  if (!s) return failed(s.error());
  // The heading comes from the invoice just read, so it has to be set before the postings are
  // moved into the window.
  s->imedok = naslov_prometa(*k);
  ledger::ui::otvori_promet2(this, ws_, std::move(*s));
  reload();
}

void kur::virmani() {
  const auto* run = ws_.windows.find(virmani_iz_ulaznih_name);
  if (!run) return;
  // The batch takes the invoices marked in the book shown; afterwards the
  // invoice current before is current again.
  const uint32_t recno = current_recno();
  // Left empty when there is no current row or it cannot be read; the window is opened all the
  // same.
  std::string codekur;
  if (recno != 0)
    if (auto r = ws_.tables.get("kur")->peek(recno)) codekur = r->text(r->fields().find("codekur"));
  (*run)(this, ws_, codekur, set_messages_of());
  reload();
  if (recno != 0) idi(recno);
}

void kur::ios() {
  auto list = pripremi_ios(ws_);
  if (!list) return failed(list.error());
  // Only `redovi` is moved out of the list, so `tekuci` can still be read in the same call.
  otvori_iis(this, ws_, vrsta_izvoda::dobavljaci, std::move(list->redovi), list->tekuci,
             *datum_ios_);
}

void kur::pisi() {
  auto numbers = pripremi_ispis(ws_);
  if (!numbers) return failed(numbers.error());
  kkur dialog(ws_, *numbers, messages(), viewer(), this);
  dialog.exec();
  // The dialog may have chosen another order of the book.
  izaberi_poredak(ws_.settings.korporkur.truncated(0).to_int64().value_or(1));
}

void kur::provjeri() {
  // `vrh` is handed over for the dialog to call, while `provjeri_jedinice` calls it itself when
  // its check is over.
  kprovjeri dialog(
      ws_, kprovjeri::knjiga_provjere::ulazna, messages(), viewer(), status_shower(),
      [this] { vrh(); }, this);
  dialog.exec();
}

void kur::provjeri_jedinice() {
  ui::provjerioj(ws_, knjiga(), ws_.settings.korporkur.truncated(0).to_int64().value_or(1),
                 messages(), viewer(), status_shower());
  vrh();
}

void kur::moved(uint32_t recno) {
  // With no current row, or one that cannot be read, the notes of the row before are kept and
  // nothing is told.
  if (recno == 0) return;
  auto t = ws_.tables.get("kur");
  if (!t) return;
  auto k = procitaj_kur(*t, polja_, recno);
  if (!k) return;
  napomene_.oldnapomena = k->napomena;
  napomene_.oldnapomena2 = k->napomena2;
}

}  // namespace invoices::ui
