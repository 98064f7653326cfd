/*
 * Shows the offers in a grid and runs the actions on the current one. Rows are record numbers of
 * the table "kpo"; each action takes the number from tekuca(), calls the offer functions with it
 * and ends in reload(), which replaces the totals, the B2G statuses and the rows together. The
 * cell functions read those totals and statuses while the grid paints, so they live as members.
 * Questions, pickers and child windows go through replaceable function members that the
 * constructor fills with the real dialogs.
 */
#include "invoices/offers/ui/kpo.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/ui/button_row.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/grid.h"
#include "app/ui/messages.h"
#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "app/ui/tick_model.h"
#include "invoices/books/eracun.h"
#include "invoices/offers/ui/kkpo.h"
#include "invoices/offers/ui/novikpo.h"
#include "invoices/offers/ui/ponude.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;
using platform::status;

namespace {

// Counts from 0 in the order the constructor pushes the columns: datum 0, šifra kupca 1, kupac 2,
// the number 3, predračun 4. A column put before it must move this value too, since both the tick
// and the skipped background use it.
constexpr int stupac_predracuna = 4;

// Drops the decimals, so 2.9 gives 2; a value that does not fit an int64 gives `otherwise`.
int64_t broj(const decimal& d, int64_t otherwise) {
  return d.truncated(0).to_int64().value_or(otherwise);
}

}  // namespace

kpo::kpo(app::workspace& ws, QWidget* parent) : app::ui::dialog(parent), ws_(ws) {
  setWindowTitle("ponude");
  setModal(true);
  auto t = ws_.tables.get("kpo");
  // The field positions are looked up once here and captured by the cell functions; -1 stands for
  // a missing table or field and leaves the cell or the part of it empty.
  const int datum = t ? t->fields().find("datumifa") : -1;
  const int ime = t ? t->fields().find("komitent") : -1;
  const int svrha = t ? t->fields().find("svrha2") : -1;
  std::vector<app::ui::grid_column> cols;
  cols.push_back({.header = "datum", .text = [datum](const dbf::record_view& r) {
                    return datum < 0 ? QString() : q(r.day(datum).to_string());
                  }});
  cols.push_back({.header = QString::fromUtf8("šifra kupca"), .field = "skom"});
  // kupac_u_listi takes a whole record, so a blank one is filled with just the two fields set
  // here.
  cols.push_back({.header = "kupac", .text = [ime, svrha](const dbf::record_view& r) {
                    kir k;
                    if (ime >= 0) k.komitent = r.text(ime);
                    if (svrha >= 0) k.svrha2 = r.text(svrha);
                    return q(kupac_u_listi(k));
                  }});
  cols.push_back({.header = "broj ponude/predr.", .field = "brojifa"});
  cols.push_back({.header = QString::fromUtf8("predračun")});
  cols.push_back({.header = "iznos", .align = Qt::AlignRight | Qt::AlignVCenter, .width = 14});
  if (t) {
    // Looks the total up by the trimmed key at each paint, so a new iznosi_ shows without
    // rebuilding the columns. An offer without a key, without a total or with a total of zero
    // shows an empty cell.
    cols.back().text = [this](const dbf::record_view& r) {
      const int k = r.fields().find("codekir");
      if (k < 0 || platform::trim(r.raw_text(k), platform::field_padding).empty()) return QString();
      auto it = iznosi_.find(platform::trim(r.raw_text(k), platform::field_padding));
      if (it == iznosi_.end() || it->second.is_zero()) return QString();
      return q(app::zarez(it->second));
    };
    // The rows of offers whose invoice the B2G service rejected, in red.
    for (size_t c = 0; c < cols.size(); ++c) {
      if (c == stupac_predracuna) continue;
      cols[c].background = [this](const dbf::record_view& r) {
        const int k = r.fields().find("codekir");
        // Without statuses read, or without the key field, the row keeps its normal colour.
        const bool rejected =
            statusi_ && k >= 0 &&
            statusi_->kojistaterac(r.text(k)).find("REJECTED") != std::string::npos;
        return rejected ? QColor(255, 0, 0) : QColor();
      };
    }
    const int predracun = t->fields().find("predracun");
    // The second list ties the grid column to the table field it ticks. The callback gets the
    // record number, not the row, so the write hits the right offer in either order.
    model_ = new app::ui::tick_model(
        t, std::move(cols), {{stupac_predracuna, predracun}},
        [this](uint32_t recno, int, bool on) { return upisi_predracun(ws_, recno, on); }, this);
    model_->on_error = [this](const status& st) { failed(st); };
  }

  auto* layout = new QVBoxLayout(this);
  if (model_) {
    grid_ = app::ui::make_grid(this, model_);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    app::ui::fit_when_shown(grid_);
    layout->addWidget(grid_, 1);
  }
  auto* row = new QHBoxLayout;
  auto add = [&](const char* caption, std::function<void()> run) {
    return app::ui::add_button(this, row, QString::fromUtf8(caption), std::move(run));
  };
  add("novi", [this] { novi(); });
  add("promjeni", [this] { promjeni(); });
  add("stavke", [this] { stavke(); });
  add("briši", [this] { brisi(); });
  add("kopija", [this] { kopija(); });
  add("traži", [this] { trazi(); });
  add("piši", [this] { pisi(); });
  add("vrh", [this] { vrh(); });
  add("dno", [this] { dno(); });
  order_ = new QComboBox(this);
  order_->addItem(QString::fromUtf8("1.redoslijed po datumu naopačke"));
  order_->addItem(QString::fromUtf8("2.redoslijed po datumu"));
  // A setting other than 2 shows the first entry. The box counts from 0 and the setting from 1,
  // hence i + 1 in the handler: picking the second entry gives index 1 and poredak(2).
  const int64_t por = broj(ws_.settings.korporkpo, 1);
  order_->setCurrentIndex(por == 2 ? 1 : 0);
  connect(order_, &QComboBox::activated, this, [this](int i) { poredak(i + 1); });
  row->addWidget(order_);
  row->addStretch(1);
  auto* x = add("X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(row);

  // The handlers below are set before the window can be used; a caller may replace them after
  // construction, and the actions then run without opening a dialog.
  pitaj_brisanje = [this](const std::string& question) {
    return app::ui::da_ne(this, question, app::ui::box_title(QString()));
  };
  pitaj_kopiju = [this](const std::string& question) {
    return app::ui::stopu(this, question) == "Da";
  };
  tekst_trazenja = [this]() -> std::optional<std::string> {
    return trazi_ponudu_dialog(this, ws_);
  };
  izbor_pogotka = [this](const std::vector<uint32_t>& hits) -> std::optional<uint32_t> {
    return trazi2kpo(this, ws_, hits);
  };
  otvori_stavke_prozor = [this](const otvorena_ponuda& o) {
    ponude w(ws_, o, this);
    w.exec();
  };
  otvori_ispis = [this] {
    app::ui::desktop_opener viewer(this);
    app::ui::message_ui m(this);
    kkpo d(ws_, m, viewer, this);
    d.exec();
  };

  poruka = [this](const std::string& text) {
    QMessageBox box(QMessageBox::Information, app::ui::box_title(QString()), q(text),
                    QMessageBox::Ok, this);
    box.exec();
  };

  resize(900, 560);
  // Needs the model, the grid and the order box in place; vrh() then puts the cursor on the first
  // row and the focus in the grid.
  reload();
  vrh();
}

kpo::~kpo() = default;

void kpo::failed(const status& st) {
  if (st.ok()) return;
  app::ui::message_ui m(this);
  app::ui::show_failure(ws_, m, st);
}

// Without a current cell the first row counts as current, so an action works right after the list
// is filled. 0 can mean "none" because dbf record numbers start at 1.
uint32_t kpo::tekuca() const {
  if (!model_ || !grid_ || model_->rows().empty()) return 0;
  const QModelIndex at = grid_->currentIndex();
  return model_->recno_at(at.isValid() ? at.row() : 0);
}

void kpo::idi_na(uint32_t recno) {
  if (!model_ || !grid_) return;
  app::ui::go_to_record(grid_, model_, recno);
}

void kpo::reload(uint32_t recno) {
  if (!model_) return;
  // Taken before set_rows, because afterwards the same row index may belong to another offer.
  const uint32_t keep = recno ? recno : tekuca();
  auto rows = redovi_ponuda(ws_, broj(ws_.settings.korporkpo, 1));
  if (!rows) return failed(rows.error());
  auto iznosi = zbrojevi_ponuda(ws_);
  if (!iznosi) return failed(iznosi.error());
  iznosi_ = std::move(*iznosi);
  // A failure here is not shown and does not stop the reload: the statuses read earlier stay in
  // use, or none if there were none.
  auto statusi = statusi_eracuna::procitaj(ws_);
  if (statusi) statusi_ = std::move(*statusi);
  model_->set_rows(std::move(*rows));
  model_->refresh();
  // The record may have left the list, after a deletion for instance; the cursor then goes to the
  // first row.
  if (keep && model_->row_of(keep) >= 0)
    idi_na(keep);
  else if (!model_->rows().empty())
    grid_->setCurrentIndex(model_->index(0, 0));
}

void kpo::changeEvent(QEvent* e) {
  app::ui::dialog::changeEvent(e);
  // Coming back from a child window or another program puts the keyboard in the list again, so the
  // arrow keys move through the offers.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && grid_) grid_->setFocus();
}

// Takes the result of opening an offer as it is, so the callers need no check of their own. The
// list is read again after the window closes because the totals depend on the lines.
void kpo::lines_of(const platform::result<otvorena_ponuda>& o) {
  if (!o) return failed(o.error());
  otvori_stavke_prozor(*o);
  reload();
}

void kpo::novi() {
  app::breadcrumb mrvica(ws_, "KPO.novi.");
  auto p = nova_radna_ponuda(ws_);
  if (!p) return failed(p.error());
  novikpo d(ws_, std::move(*p), false, this);
  // Both a cancelled dialog and one that stored nothing end here, with the current row kept.
  if (d.exec() != QDialog::Accepted || d.upisana() == 0) return reload();
  const uint32_t recno = d.upisana();
  // The new offer must be in the list and current before its lines open, since the reload in
  // lines_of keeps the current row.
  reload(recno);
  auto o = otvori_novu(ws_, recno);
  if (o) {
    // The lines window starts from the new offer's default texts and
    // stores them when it closes.
    o->p.k.natemelju = d.ponuda().natemelju;
    o->p.k.nacinpl = d.ponuda().nacinpl;
  }
  lines_of(o);
  // Closing the lines stored the new offer's default texts.
  reload(recno);
}

void kpo::promjeni() {
  const uint32_t recno = tekuca();
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "KPO.otvori.");
  auto p = procitaj_ponudu(ws_, recno);
  if (!p) return failed(p.error());
  // The dialog works on a copy made from the stored offer. The list is read again whether or not
  // it was accepted.
  novikpo d(ws_, radna_od(*p), true, this);
  d.exec();
  reload(recno);
}

void kpo::stavke() {
  const uint32_t recno = tekuca();
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "KPO.stavke.");
  lines_of(otvori_stavke(ws_, recno));
}

void kpo::brisi() {
  const uint32_t recno = tekuca();
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "KPO.brisi.");
  auto p = procitaj_ponudu(ws_, recno);
  if (!p) return failed(p.error());
  // The reload also runs after a failed deletion, so the list shows what the table really holds.
  // It still asks for the old record, and when that is gone row_of gives a negative row and the
  // first row is taken.
  if (pitaj_brisanje(pitanje_brisanja(*p))) {
    if (auto st = brisi_ponudu(ws_, recno); !st.ok()) failed(st);
    reload();
  }
  if (grid_) grid_->setFocus();
}

void kpo::kopija() {
  const uint32_t recno = tekuca();
  if (!recno) return;
  app::breadcrumb mrvica(ws_, "KPO.kopija.");
  auto p = procitaj_ponudu(ws_, recno);
  if (!p) return failed(p.error());
  if (!pitaj_kopiju(pitanje_kopije(*p))) return;
  auto copy = kopiraj_ponudu(ws_, recno, p->k.codekir);
  if (!copy) return failed(copy.error());
  // A result of 0 means no new record to go to, so the cursor stays on the source offer.
  reload(*copy ? *copy : recno);
}

void kpo::trazi() {
  app::breadcrumb mrvica(ws_, "KPO.trazi1.");
  // Nothing but an empty result asks again. One hit is gone to directly, several go through the
  // picker, and closing either window leaves the current row as it was.
  for (;;) {
    auto text = tekst_trazenja();
    if (!text) return;
    auto hits = trazi_ponude(ws_, *text, broj(ws_.settings.korporkpo, 1));
    if (!hits) return failed(hits.error());
    if (hits->empty()) {
      poruka("Nema pronađenih.");
      continue;
    }
    if (hits->size() == 1) return idi_na(hits->front());
    if (auto chosen = izbor_pogotka(*hits)) idi_na(*chosen);
    return;
  }
}

void kpo::pisi() {
  // A log that cannot be written is reported but does not hold back the print.
  if (auto st = app::log_action(ws_, "KIR.PIŠI"); !st.ok()) failed(st);
  otvori_ispis();
  reload();
  vrh();
}

void kpo::vrh() {
  if (model_ && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
  if (grid_) grid_->setFocus();
}

void kpo::dno() {
  // Rows count from 0: with 5 offers the last one is row 4.
  if (model_ && !model_->rows().empty())
    grid_->setCurrentIndex(model_->index(static_cast<int>(model_->rows().size()) - 1, 0));
  if (grid_) grid_->setFocus();
}

// The setting must change before reload(), which reads the order from it. Setting the box from
// here does not call this method again, because `activated` is sent for the user's choice and not
// for setCurrentIndex.
void kpo::poredak(int korporkpo) {
  ws_.settings.korporkpo = decimal(korporkpo);
  if (order_) order_->setCurrentIndex(korporkpo == 2 ? 1 : 0);
  reload();
  if (grid_) grid_->setFocus();
}

}  // namespace invoices::ui
