/*
 * Edits the revenue or expense rows of one open budget and starts their fills and prints. The side
 * and the school setting decide in the constructor which columns and buttons exist, and stupci_
 * records what each column stands for, so that edits and key presses find their field. Operations
 * that add, remove or fill rows write to the table and then call reload(), which reads the rows of
 * the wanted account length and has pomak() sum them. The two fill windows at the end tell their
 * caller whether anything was filled, and so whether to reload.
 */
#include "plan/ui/proracun_stavke.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui/bound_controls.h"
#include "app/ui/button_row.h"
#include "app/ui/lent_windows.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "ledger/grid.h"
#include "plan/popuni.h"
#include "plan/proracun_ispis.h"
#include "plan/ui/fpl_stavke.h"
#include "plan/ui/kprorpri.h"
#include "plan/ui/stavke_mreze.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace plan::ui {

namespace dbf = platform::dbf;
using app::ui::q;
using app::ui::s;
using platform::decimal;

namespace {

// Values kept in stupci_ for the columns that are not ticks. Ticks use their own numbers 1 to 12,
// and an amount is c_iznos plus its index, so 102 is the third amount; the ranges must not
// overlap.
constexpr int c_racun = 0, c_naziv = -1, c_iznos = 100;

bool skola(const app::workspace& ws) {
  // A setting that does not convert to a whole number counts as 1, and so as a school.
  const auto k = ws.settings.korucstob.to_int64().value_or(1);
  return k == 1 || k == 2;
}

}  // namespace

proracun_stavke::proracun_stavke(app::workspace& ws, vrsta v, otvoreni_proracun& o, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), vrsta_(v), o_(o), t_(o.datoteka(v)) {
  app::breadcrumb mrvica(ws_, v == vrsta::prihodi ? "FPLP.Form1.Init." : "PRORAS.Init.");
  const std::string naziv = platform::trimmed(o_.zapis.imedok);
  setWindowTitle(q(v == vrsta::prihodi ? naziv : "rashodi " + naziv));
  app::ui::set_background(this, ws_.boje.boja1);
  // The expense grid of a school shows the original and the current plan instead of three yearly
  // amounts; columns, totals and buttons below all follow this flag.
  const bool planovi = v == vrsta::rashodi && skola(ws_);
  std::vector<app::ui::grid_column> columns;
  const int kvacice = broj_kvacica(v);
  for (int k = 1; k <= kvacice; ++k) {
    columns.push_back(stupac_kvacice(k));
    // stupci_ must grow in step with `columns`: its entry at a column's position tells the editor
    // and the Space key what that column is.
    stupci_.push_back(k);
  }
  columns.push_back(
      {.header = QString::fromUtf8("račun"), .field = "racun", .editable = true, .width = 10});
  stupci_.push_back(c_racun);
  columns.push_back(stupac_naziva(ws_, planovi ? 60 : 40));
  stupci_.push_back(c_naziv);
  const int g = o_.zapis.godina;
  const std::string radna = platform::trimmed(ws_.settings.korgodina);
  // The plan layout leaves out amount 0 but keeps the indices of the other two, so they still pick
  // the right field of stupci_iznosa. In the yearly layout a budget for 2025 gets the headers
  // 2025, 2026 and 2027.
  for (int i = planovi ? 1 : 0; i < 3; ++i) {
    QString header =
        planovi ? q((i == 1 ? "izvorni plan " : "tekući plan ") + radna) : QString::number(g + i);
    columns.push_back(stupac_iznosa(header, stupci_iznosa[static_cast<size_t>(i)]));
    stupci_.push_back(c_iznos + i);
  }
  model_ = new app::ui::record_grid_model(t_, std::move(columns), this);
  model_->set_editor([this](uint32_t recno, int column, const QString& text) -> platform::status {
    const int what = stupci_[static_cast<size_t>(column)];
    // A failure names the grid, not the fill that ran last.
    app::breadcrumb::postavi(
        ws_, vrsta_ == vrsta::prihodi ? "FPL.Form1.Activate." : "PRORAS.Activate.end.");
    if (what >= 1 && what <= 12) return upisi_kvacicu(*t_, recno, what, kvacica_upisana(text));
    if (what == c_racun) {
      // The account is remembered before the write, because the error handler below names it when
      // the write is refused as a duplicate.
      upisani_racun_ = platform::trimmed(s(text).substr(0, 10));
      return upisi_racun_proracuna(*t_, recno, upisani_racun_);
    }
    // Just the name column is left here, and it has no field of its own to write, so nothing is
    // stored.
    if (what < c_iznos) return {};
    auto d = upisani_iznos(text, 9);
    if (!d) return d.error();
    return upisi_iznos_proracuna(*t_, recno, stupci_iznosa[static_cast<size_t>(what - c_iznos)],
                                 *d);
  });
  model_->on_error = [this](const platform::status& st) {
    // Only a duplicate account is named in the message; for other failures the remembered account
    // could come from an earlier edit.
    failed(st, st.kind() == platform::error_kind::duplicate_key ? upisani_racun_ : std::string());
    model_->refresh();
  };

  auto* layout = new QVBoxLayout(this);
  grid_ = app::ui::make_grid(this, model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  auto* sums = new QHBoxLayout;
  sums->addStretch(1);
  for (size_t i = 0; i < 3; ++i) {
    zbrojevi_[i] = zbroj(this, sums);
    // The label is hidden but still made, as pomak() writes to all three.
    if (planovi && i == 0) zbrojevi_[i]->hide();
  }
  layout->addLayout(sums);

  if (v == vrsta::rashodi) {
    auto* legend = new QGridLayout;
    legenda_izvora(this, legend, ws_);
    layout->addLayout(legend);
  }

  auto* buttons = new QGridLayout;
  auto button = [&](const char* caption, std::function<void()> action) {
    return app::ui::add_button(this, buttons, 6, gumbi_, QString::fromUtf8(caption),
                               std::move(action));
  };
  button("briši", [this] { brisi(); });
  button("izbor", [this] { izbor(); });
  button("novi red", [this] { novi_red(); });
  button("briši račune bez iznosa", [this] { brisi_bez_iznosa(); });
  if (planovi) {
    button("popuni izvorni plan", [this] { popuni_iz_plana(false); });
    button("popuni tekući plan", [this] { popuni_iz_plana(true); });
    button("izvještaj o izvršenju", [this] { (void)izvjestaj(); });
  } else {
    button("popuni proračun", [this] { popuni_proracun(); });
    button("popuni projekciju", [this] { popuni_projekciju(); });
    button("ispiši proračun", [this] { ispisi(false); });
    button("ispiši projekciju", [this] { ispisi(true); });
  }
  auto* x = button("X", [this] { reject(); });
  x->setToolTip("Kraj");
  layout->addLayout(buttons);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pomak(); });
  // The totals follow each change of a cell at once.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { pomak(); });
  resize(1250, 640);
  app::ui::centre_on_screen(this);
  reload();
  app::ui::fit_when_shown(grid_);
}

// Finds a button by its caption, so the caption passed must be the one given in the constructor.
QPushButton* proracun_stavke::gumb(const QString& caption) const {
  return app::ui::button_of(gumbi_, caption);
}

void proracun_stavke::failed(const platform::status& st, const std::string& racun) {
  app::ui::message_ui(this).error(
      ws_.report(st, {.alias = vrsta_ == vrsta::prihodi ? "PUFFP" : "PUFFR", .code = racun}));
}

uint32_t proracun_stavke::trenutni() const { return app::ui::current_record(grid_, model_); }

// Reads the rows again and shows them with the cursor placed by `keep`. When reading fails, the
// grid keeps its old rows and totals.
void proracun_stavke::reload(uint32_t keep) {
  // The revenue grid keeps the order of the opening; the expense grid
  // shows the three-character rows of a budget without an activity and
  // the four-character rows of one with an activity.
  app::breadcrumb::postavi(
      ws_, vrsta_ == vrsta::prihodi ? "FPL.Form1.Activate." : "PRORAS.Activate.end.");
  duljina_ = duljina_mreze(ws_, o_.zapis, vrsta_);
  auto rows = redovi_duljine(*t_, duljina_);
  if (!rows) return failed(rows.error());
  app::ui::show_rows(grid_, model_, std::move(*rows), keep, 0);
  pomak();
}

void proracun_stavke::pomak() {
  // The sums cover the rows in the grid, not the whole table, so rows of another account length
  // are left out.
  auto z = zbrojevi_proracuna(*t_, model_->rows());
  if (!z) return failed(z.error());
  for (size_t i = 0; i < 3; ++i) zbrojevi_[i]->setText(q(app::zarez((*z)[i])));
}

bool proracun_stavke::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QModelIndex i = grid_->currentIndex();
    // Space turns the tick of the current cell over.
    if (k->key() == Qt::Key_Space && i.isValid()) {
      const int what = stupci_[static_cast<size_t>(i.column())];
      if (what >= 1 && what <= 12) {
        const uint32_t n = trenutni();
        auto r = t_->read(n);
        if (!r) {
          failed(r.error());
          return true;
        }
        // The new value is the opposite of what the record just read holds, not of what the cell
        // shows.
        if (auto st = upisi_kvacicu(*t_, n, what, !r->flag(kvacica(what))); !st.ok()) failed(st);
        model_->refresh();
        // The key is used up even when the write failed, so the view does not start an edit on top
        // of the message.
        return true;
      }
    }
  }
  return app::ui::dialog::eventFilter(o, e);
}

void proracun_stavke::brisi() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto r = t_->read(n);
  if (!r) return failed(r.error());
  // The question is built from the row itself, which is why the record is read first. Any answer
  // but pot_da leaves it in place.
  if (izlaz_.confirmer->stopu(pitanje_brisanja_reda(ws_, r->view())) != app::pot_da) return;
  if (auto st = t_->remove(n); !st.ok()) return failed(st);
  reload();
}

std::string proracun_stavke::odaberi(const std::vector<ponuda>& ponude) {
  return odaberi_racun(this, ws_, ponude, vrsta_ == vrsta::prihodi ? 222 : 223);
}

// Replaces the account of the current row with one picked from the chart of accounts; closing the
// choice without an account changes nothing.
void proracun_stavke::izbor() {
  const uint32_t n = trenutni();
  if (!n) return;
  auto kpl = kontni_plan(ws_);
  if (!kpl) return failed(kpl.error());
  const auto [od, do_] =
      duljine_izbora(static_cast<int>(ws_.settings.korminnivo.to_int64().value_or(2)));
  const std::string racun = odaberi(racuni_za_izbor(*kpl, vrsta_, od, do_));
  if (racun.empty()) return;
  if (auto st = upisi_racun_proracuna(*t_, n, racun); !st.ok()) return failed(st, racun);
  reload(n);
}

void proracun_stavke::novi_red() {
  auto kpl = kontni_plan(ws_);
  if (!kpl) return failed(kpl.error());
  size_t od, do_;
  if (vrsta_ == vrsta::rashodi && o_.nivora >= 1 && o_.nivora <= 3) {
    // The level fixes a single account length: level 2 offers accounts of four characters and no
    // others.
    od = do_ = static_cast<size_t>(o_.nivora + 2);
  } else {
    // The revenue side, and an expense side whose realisation level was
    // never chosen, offer what "izbor" offers.
    std::tie(od, do_) =
        duljine_izbora(static_cast<int>(ws_.settings.korminnivo.to_int64().value_or(2)));
  }
  const std::string racun = odaberi(racuni_za_izbor(*kpl, vrsta_, od, do_));
  if (racun.empty()) return;
  auto n = novi_red_proracuna(*t_, racun);
  // The chosen account goes along with the error so that the message can name it.
  if (!n) return failed(n.error(), racun);
  reload(*n);
  grid_->setFocus();
}

void proracun_stavke::brisi_bez_iznosa() {
  app::breadcrumb mrvica(ws_, vrsta_ == vrsta::prihodi ? "PRORPRI.brisi.start." : "PRORAS.brisi.");
  if (izlaz_.confirmer->stopu(pitanje_bez_iznosa) != app::pot_da) return;
  // The plan:: reaches the function of the same name, which the method would otherwise hide. It is
  // given the rows of the grid, so the deletion is limited to what the user sees.
  if (auto n = plan::brisi_bez_iznosa(*t_, model_->rows()); !n) return failed(n.error());
  if (vrsta_ == vrsta::prihodi) mrvica.ostavi("PRORPRI.brisi.end.");
  reload();
  // The cursor goes to the first row but keeps its column.
  if (!model_->rows().empty())
    grid_->setCurrentIndex(model_->index(0, grid_->currentIndex().column()));
  grid_->setFocus();
}

void proracun_stavke::popuni_proracun() {
  if (prozor_popune(this, ws_, o_, vrsta_, *izlaz_.confirmer)) reload();
}

void proracun_stavke::popuni_projekciju() {
  if (prozor_projekcije(this, ws_, o_, *t_, model_->rows(), *izlaz_.confirmer)) reload();
}

// Fills one of the two plan columns from a financial plan the user picks: the current plan goes to
// the field "iz03", the original to "iz02". Nothing is written before the final question is
// answered with yes.
void proracun_stavke::popuni_iz_plana(bool tekuci) {
  app::breadcrumb mrvica(ws_, "POPUNI.start.");
  // Without a level the plan's rows group by whole accounts, which no row
  // of this grid shows: the fill would seem to do nothing.
  if (o_.zapis.nivopr <= 0) return izlaz_.messages->stop(nivo_nije_odabran, "");
  auto planovi = planovi_aktivnosti(ws_, o_.zapis.pozicija);
  if (!planovi) return failed(planovi.error());
  // The list lives in the workspace and still holds the plans of the previous call, so it is
  // emptied before it is filled for this activity.
  ws_.arfpl.clear();
  for (const auto& p : *planovi) ws_.arfpl.push_back({p.tekst, p.codefpl});
  // The full name is needed because the class has its own odaberi(), which picks an account and
  // not a plan.
  const std::string code = plan::ui::odaberi(this, ws_, ws_.arfpl, 77,
                                             o_.zapis.ima_aktivnost() ? o_.zapis.pozicija : "");
  if (code.empty()) return;
  auto plan = otvori_plan_za_punjenje(ws_, code);
  if (!plan) return failed(plan.error());
  const char* pitanje =
      tekuci ? "Želite li popuniti tekući plan?" : "Želite li popuniti izvorni plan?";
  if (!izlaz_.confirmer->da_ne(pitanje)) return;
  // The local variable `plan` does not get in the way of plan::, since a name before :: is looked
  // up among namespaces and types only.
  auto n = plan::popuni_iz_plana(ws_, *t_, **plan, o_.zapis.nivopr, tekuci ? "iz03" : "iz02");
  // The source plan is let go as soon as the fill ends, before a message or the reload.
  plan->reset();
  if (!n) return failed(n.error());
  reload();
  // The cursor moves to the top only when the fill changed something; otherwise it stays where
  // reload() put it.
  if (*n > 0 && !model_->rows().empty()) grid_->setCurrentIndex(model_->index(0, 0));
}

void proracun_stavke::ispisi(bool projekcija) {
  {
    kprorpri w(ws_, o_, vrsta_, projekcija, *izlaz_.messages, *izlaz_.viewer, this);
    w.exec();
  }
  // The grid is read again after the print window closes, whether or not anything was printed.
  reload();
}

// Prints the realisation of the ticked budgets, as the list window does; the budget open here is
// not singled out.
bool proracun_stavke::izvjestaj() {
  auto o = oznaceni_proracuni(ws_);
  if (!o)
    return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, o.error(),
                        ws_.settings.korpr_kproras);
  return predaj_ispis(ws_, *izlaz_.messages, *izlaz_.viewer, ispisi_realizaciju(ws_, *o),
                      ws_.settings.korpr_kproras);
}

// The fill window.
bool prozor_popune(QWidget* parent, app::workspace& ws, const otvoreni_proracun& o, vrsta v,
                   app::confirmer& c) {
  app::ui::dialog d(parent);
  d.setWindowTitle(" ");
  app::ui::set_background(&d, ws.boje.boja1);
  auto* layout = new QVBoxLayout(&d);
  std::vector<QString> izvori = {"popuni podacima iz prošle godine",
                                 "popuni podacima iz tekuće godine"};
  // The third source is offered just for a budget without an activity.
  if (!o.zapis.ima_aktivnost()) izvori.push_back("popuni podacima iz proračuna po pozicijama");
  app::ui::option_group(&d, layout, QString(), izvori, ws.settings.korpopuni, 1);
  auto* popuni = new QPushButton("popuni", &d);
  layout->addWidget(popuni);
  d.set_ok(popuni);
  // Stays false after Esc or a failed fill, so the caller reloads the grid only when there is
  // something new. The click handler may capture it by reference because exec() returns before
  // this function ends.
  bool punio = false;
  QObject::connect(popuni, &QPushButton::clicked, &d, [&] {
    // Declining leaves the window open with the chosen source.
    if (!c.da_ne(pitanje_popune)) return;
    // The option group is bound to this setting, so the choice is read from there; a value that
    // does not convert counts as 1.
    const int izvor = static_cast<int>(ws.settings.korpopuni.to_int64().value_or(1));
    auto n = popuni_proracun(ws, o, v, izvor);
    if (!n) {
      // Last year's postings missing: said, and the window stays.
      app::ui::message_ui(&d).error(ws.report(n.error()));
      return;
    }
    punio = true;
    d.accept();
  });
  d.exec();
  return punio;
}

bool prozor_projekcije(QWidget* parent, app::workspace& ws, const otvoreni_proracun& o,
                       dbf::table& t, const std::vector<uint32_t>& redovi, app::confirmer& c) {
  app::breadcrumb mrvica(ws, "POPUNIP.start.");
  app::ui::dialog d(parent);
  d.setWindowTitle(" ");
  app::ui::set_background(&d, ws.boje.boja1);
  auto* layout = new QVBoxLayout(&d);
  auto* form = new QGridLayout;
  app::ui::entry_box* boxes[2];
  platform::decimal* postoci[2] = {&ws.settings.korpostotak1, &ws.settings.korpostotak2};
  for (int i = 0; i < 2; ++i) {
    // The percentages belong to the two years after the budget's own: 2026 and 2027 for a budget
    // of 2025.
    form->addWidget(new QLabel(QString::number(o.zapis.godina + 1 + i), &d), i, 0);
    boxes[i] = new app::ui::entry_box(&d);
    // Eight characters hold the largest value allowed, "9999,999".
    boxes[i]->setMaxLength(8);
    // A percentage of 0 is shown as an empty box, and an empty box is read back as 0.
    boxes[i]->setText(postoci[i]->is_zero() ? QString()
                                            : q(postoci[i]->normalized().format(3, ',', 0)));
    form->addWidget(boxes[i], i, 1);
    form->addWidget(new QLabel("%", &d), i, 2);
  }
  layout->addLayout(form);
  auto* popuni = new QPushButton("popuni", &d);
  layout->addWidget(popuni);
  d.set_ok(popuni);
  bool punio = false;
  QObject::connect(popuni, &QPushButton::clicked, &d, [&] {
    for (int i = 0; i < 2; ++i) {
      // The comma becomes a point for the parser: "12,5" is read as 12.5.
      std::string t = s(boxes[i]->text().trimmed().replace(',', '.'));
      auto v = platform::decimal::parse(t.empty() ? "0" : t);
      // Text that is no number, a negative value and 10000 or more are refused, and the focus goes
      // to the box in question. A percentage that passes is stored in the settings at once,
      // rounded to three decimals, and stays there even if the question below is declined.
      if (!v || v->sign() < 0 || !(*v < platform::decimal(10000))) {
        app::ui::message_ui(&d).stop("Postotak mora biti broj od 0 do 9999,999.", "");
        boxes[i]->setFocus();
        return;
      }
      *postoci[i] = v->rounded(3);
    }
    if (!c.da_ne(pitanje_projekcije)) return;
    // The fill covers just the rows the caller passed in, which are those of the grid.
    if (auto st = popuni_projekciju(ws.tables, t, redovi, ws.settings.korpostotak1,
                                    ws.settings.korpostotak2);
        !st.ok()) {
      app::ui::message_ui(&d).error(ws.report(st));
      return;
    }
    app::breadcrumb::postavi(ws, "POPUNIP.end.");
    punio = true;
    d.accept();
  });
  d.exec();
  return punio;
}

}  // namespace plan::ui
