/*
 * Edits the VAT return in a tabbed window whose pages are built from tables of lines, each naming
 * the fields its boxes are bound to. Boxes write into the return's record `vrijednosti_` or into
 * the workspace's settings. The first show runs izracunaj(), which calculates the return through
 * tax::pdv; a changed period date runs it again, while amounts marked for it rerun only the totals
 * in zbroji(). Both refresh the boxes through prikazi(). The workbook and the PDV e-form are
 * written from the record as it then stands, the URA e-form from the workspace.
 */
#include "tax/ui/pdv.h"

#include <deque>
#include <variant>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/bound_controls.h"
#include "app/ui/failure.h"
#include "app/ui/qt_text.h"
#include "tax/datoteka_pdv.h"
#include "tax/datoteka_ura.h"
#include "tax/eobrazac.h"
#include "tax/pdv.h"
#include "tax/provjera_zaglavlja.h"
#include "tax/radna_knjiga_pdv.h"
#include "tax/retci_pdv.h"
#include "tax/ui/okviri_pdv.h"
#include "tax/ui/pdv_retci.h"
#include "tax/zbrojevi.h"

namespace tax::ui {

using app::ui::q;
using settings::record;
using zapis = tax::obrazac_pdv;

namespace {

inline constexpr const char* naslov = "obrazac PDV";
inline constexpr const char* samo_po_izdanim =
    "Trenutačno je u programu jedino moguć obračun PDV-a po izdanim fakturama.";

// What a box does when it is left with another value.
enum class radnja { nista, zbrojevi, pdv };

}  // namespace

// One box: the name of what it is bound to, the value itself, how it is
// typed and what leaving it changed runs. A text box takes at most
// `duljina` characters matching `uzorak` (empty: any).
struct pdv::cilj {
  // Also the key under which okvir() and natpis() find the box and its caption. The pointer is not
  // owned, so the text has to outlive the window's building. Null makes a placeholder that leaves
  // its grid column empty.
  const char* ime;
  // The kind of member pointer decides both the owner and the box: a member of `zapis` is taken
  // from `vrijednosti_`, a member of `record` from the workspace's settings.
  std::variant<platform::decimal zapis::*, platform::decimal record::*, platform::date record::*,
               std::string record::*, bool record::*>
      vrijednost;
  // Read for number boxes only; where a text box gives it, it merely fills the place before the
  // later fields.
  maska m = maska::iznos;
  // Number boxes react to `zbrojevi` only and date boxes to `pdv` only; okvir_cilja() ignores
  // other pairings, and text boxes and ticks run neither.
  radnja r = radnja::nista;
  bool samo_citanje = false;
  int duljina = 60;
  const char* uzorak = "";
};

// One line of a page: its caption, its boxes left to right and the
// captions (by their text) that its boxes mark; an empty list marks the
// line's own caption. A line that takes no part in the marking has
// `oznacava` false and is never marked itself.
struct pdv::red {
  // An empty caption still takes its place in the grid, but other lines cannot name it in
  // `oznacuje`.
  const char* natpis;
  std::vector<cilj> okviri;
  std::vector<const char*> oznacuje = {};
  bool oznacava = true;
  const char* iznad = nullptr;  // column headings above the boxes, "|" between
};

namespace {

using cilj_t = std::variant<platform::decimal zapis::*, platform::decimal record::*,
                            platform::date record::*, std::string record::*, bool record::*>;

// The lines of a section page, from the line table: a line's base and
// tax (or value and count), the totals read-only, named as the record's
// fields.
template <class red, class cilj>
std::vector<red> retci_odjeljka(const retci_stranice& retci, const char* stupci) {
  // Turns each table line into a caption with up to three boxes, in the order value, tax, count,
  // leaving out fields the line does not have. A line with value and tax gets two amount boxes;
  // one with only a tax gets a nameless placeholder first, so the tax stands in the second column.
  // Totals are read-only and run nothing, while the other boxes recalculate the totals when
  // changed.
  std::vector<red> out;
  for (size_t i = 0; i < retci.size(); ++i) {
    const auto& [broj, natpis] = retci[i];
    const redak_pdv* r = redak_pdv_broj(broj);
    const bool zbroj = zbrojni_redak(broj);
    red x{natpis, {}};
    // A deque, because its push_back leaves earlier elements where they are; the boxes keep
    // c_str() pointers to these names, which a growing vector could invalidate.
    static std::deque<std::string> imena;  // the names live as long as the program
    for (polje_pdv p : {r->v, r->p, r->b}) {
      if (!p) continue;
      imena.push_back(ime_polja(*r, p));
      x.okviri.push_back(cilj{imena.back().c_str(), cilj_t(p),
                              p == r->b ? maska::broj : maska::iznos,
                              zbroj ? radnja::nista : radnja::zbrojevi, zbroj});
    }
    // III.15 has a tax and no base: its one box stands in the tax column.
    if (!r->v && r->p) x.okviri.insert(x.okviri.begin(), cilj{nullptr, cilj_t()});
    // The column headings stand once, above the first line of the page.
    if (i == 0) x.iznad = stupci;
    out.push_back(std::move(x));
  }
  return out;
}

}  // namespace

pdv::pdv(app::workspace& ws, QWidget* parent, app::startup_ui* messages, app::opener* viewer)
    : dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws),
      messages_(messages),
      viewer_(viewer) {
  setWindowTitle(naslov);
  setObjectName("pdv");
  auto* layout = new QVBoxLayout(this);
  stranice_ = new QTabWidget(this);
  layout->addWidget(stranice_, 1);

  using z = zapis;
  // These captions are shared constants because marking finds captions by their exact text: the
  // same string has to appear as a line's caption and in the `oznacuje` lists that refer to it.
  const char* od = "PRIJAVA PDV-a ZA RAZDOBLJE od:";
  const char* ispostava = "porezna ispostava:";
  const char* sastavio = "sastavio-la:";
  stranica(
      "osnovni podaci",
      {
          {od, {{"kordatod", &record::kordatod, maska::iznos, radnja::pdv}}, {od, "do:"}},
          {"do:", {{"kordatdo", &record::kordatdo, maska::iznos, radnja::pdv}}, {od, "do:"}},
          {"datum izvješća:", {{"kordatpdv", &record::kordatpdv}}, {od, "do:"}, false},
          {ispostava, {{"korispostava", &record::korispostava}}},
          {"broj porezne ispostave:",
           {{"korbrojispostave", &record::korbrojispostave}},
           {ispostava},
           false},
          {sastavio,
           {{"korsastaviola1", &record::korsastaviola1},
            {"korsastaviola2", &record::korsastaviola2}}},
          {"porezni zastupnik:", {{"korzastime1", &record::korzastime1}}, {sastavio}, false},
          {"adresa:",
           {{"korzastime2a", &record::korzastime2a}, {"korzastime2b", &record::korzastime2b}},
           {sastavio},
           false},
          {"mjesto:", {{"korzastmjesto", &record::korzastmjesto}}, {sastavio}, false},
          {"OIB:", {{"korzastoib", &record::korzastoib}}, {sastavio}, false},
          {"OBRAČUN PDV-A U OBAVLJENIM TRANSAKCIJAMA DOBARA I USLUGA - UKUPNO (I. + II.)",
           {{"podatak000", &z::podatak000, maska::iznos, radnja::nista, true}}},
          {"I. TRANSAKCIJE KOJE NE PODLIJEŽU OPOREZIVANJU I OSLOBOĐENE - UKUPNO (I.1. do I.10)",
           {{"podatak100", &z::podatak100, maska::iznos, radnja::nista, true}}},
          {"II. OPOREZIVE TRANSAKCIJE - UKUPNO (II.1. do II.15.)",
           {{"podatak200v", &z::podatak200v, maska::iznos, radnja::nista, true},
            {"podatak200p", &z::podatak200p, maska::iznos, radnja::nista, true}},
           {},
           true,
           "osnovica|PDV"},
          {"III. OBRAČUNANI PRETPOREZ - UKUPNO (III.1. DO III.15.)",
           {{"podatak300v", &z::podatak300v, maska::iznos, radnja::nista, true},
            {"podatak300p", &z::podatak300p, maska::iznos, radnja::nista, true}}},
          {"IV. OBVEZA PDV-a U OBRAČUNSKOM RAZDOBLJU: ZA UPLATU (II. - III.) ILI ZA POVRAT (III. - "
           "II.):",
           {cilj{nullptr, cilj_t()},
            {"podatak400", &z::podatak400, maska::iznos, radnja::nista, true}}},
          {"V. PO PRETH. OBR.: NEUPLAĆ. PDV DO DANA PODNOŠENJA OVE PRIJAVE - VIŠE UPLAĆENO -  "
           "POREZNI KREDIT:",
           {cilj{nullptr, cilj_t()},
            {"korporkr", &record::korporkr, maska::iznos, radnja::zbrojevi}}},
          {"VI. UKUPNO RAZLIKA: ZA UPLATU / ZA POVRAT:",
           {cilj{nullptr, cilj_t()},
            {"podatak600", &z::podatak600, maska::iznos, radnja::nista, true}}},
          {"VII. IZNOS GODIŠNJEG RAZMJERNOG ODBITKA PRETPOREZA:",
           {cilj{nullptr, cilj_t()},
            {"korpostoodbi", &record::korpostoodbi, maska::postotak, radnja::zbrojevi}}},
      },
      true);
  stranica("I. NEOPOREZIVE TRANSAKCIJE I OSLOBOĐENJE",
           retci_odjeljka<red, cilj>(retci_i(), "osnovica"), true);
  stranica("II. OPOREZIVE TRANSAKCIJE", retci_odjeljka<red, cilj>(retci_ii(), "osnovica|PDV"),
           true);
  stranica("III. PRETPOREZ", retci_odjeljka<red, cilj>(retci_iii(), "osnovica|PDV"), true);
  {
    auto viii = retci_odjeljka<red, cilj>(retci_viii(), "vrijednost|broj nekretnina");
    // The title goes in as a line without boxes that is never marked. Being put before the first
    // table line, which carries the column headings, it stands above them.
    viii.insert(viii.begin(), red{"VIII. OSTALI PODACI", {}, {}, false});
    stranica("VIII. OSTALI PODACI", viii, true);
  }
  stranica(
      "postavke",
      {
          {"% PDV-a koji se može odbiti:",
           {{"korpostoodbi", &record::korpostoodbi, maska::postotak}}},
          {"%PDV:", {{"korpostopdv", &record::korpostopdv, maska::postotak}}},
          {"", {{"korobveznikpdv", &record::korobveznikpdv}}},
          {"", {{"korobveznikpdvponaplati", &record::korobveznikpdvponaplati}}},
          {"", {{"korura2stjecanje", &record::korura2stjecanje}}},
          {"", {{"korira2prijenos", &record::korira2prijenos}}},
          {"šifra i područje djelatnosti:",
           {{"korsifradjelatnosti", &record::korsifradjelatnosti, maska::iznos, radnja::nista,
             false, 1, "[A-Za-zČĆĐŠŽčćđšž]?"},
            {"korpodrucjedjelatnosti", &record::korpodrucjedjelatnosti, maska::iznos, radnja::nista,
             false, 4, "[0-9]{0,4}"}}},
          {"konto dobavljači:", {{"korkontodobavljaci", &record::korkontodobavljaci}}},
          {"konto kupci:", {{"korkontokupci", &record::korkontokupci}}},
          {"konto PDV:", {{"korracpdv", &record::korracpdv}}},
          {"konto pretporeza:", {{"korracpretporez", &record::korracpretporez}}},
          {"konto obaveze PDV:", {{"korracobavezapdv", &record::korracobavezapdv}}},
          {"konto nedospjelog pretporeza:", {{"korracpretporezne", &record::korracpretporezne}}},
          {"konto nedospjele obaveze PDV:", {{"korracobavezapdvne", &record::korracobavezapdvne}}},
          {"konta PDV \"ne može se odbiti\" D/P:",
           {{"korracneodbid", &record::korracneodbid}, {"korracneodbip", &record::korracneodbip}}},
      },
      false);

  auto* buttons = new QHBoxLayout;
  for (const char* c : {"piši", "datoteka PDV", "datoteka URA", "preračunaj"}) {
    auto* b = new QPushButton(q(c), this);
    // Buttons of a QDialog are auto-default, so without this Enter pressed in a box could click
    // one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    gumbi_.push_back(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // The buttons are taken by position, so these indexes have to follow the order of the captions
  // in the loop above.
  connect(gumbi_[0], &QPushButton::clicked, this, [this] { pisi(); });
  connect(gumbi_[1], &QPushButton::clicked, this, [this] { datoteka(); });
  connect(gumbi_[2], &QPushButton::clicked, this, [this] { datoteka_ura(); });
  connect(gumbi_[3], &QPushButton::clicked, this, [this] { izracunaj(); });
  // Connected after the pages are added, since adding the first tab already changes the current
  // index. Refreshing on a change of tab lets a setting that stands on two pages, such as
  // `korpostoodbi`, show its latest value on both.
  connect(stranice_, &QTabWidget::currentChanged, this, [this] { prikazi(); });
  app::ui::set_background(this, ws_.boje.boja3);
  // The tabs and the buttons stand on their own light faces: their
  // captions keep the desktop's dark text whatever the window's colour.
  {
    QPalette p = stranice_->tabBar()->palette();
    p.setColor(QPalette::WindowText, QColor(Qt::black));
    p.setColor(QPalette::ButtonText, QColor(Qt::black));
    stranice_->tabBar()->setPalette(p);
  }
  resize(1180, 720);
}

pdv::~pdv() = default;

QWidget* pdv::okvir_cilja(const cilj& c, QWidget* page) {
  QWidget* w = nullptr;
  // The alternative held in `vrijednost` picks the branch at compile time. Number and date boxes
  // are also kept in `brojevi_` and `datumi_`, the lists prikazi() refreshes; text boxes and ticks
  // are not refreshed there.
  std::visit(
      [&](auto p) {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, platform::decimal zapis::*> ||
                      std::is_same_v<P, platform::decimal record::*>) {
          platform::decimal* d;
          if constexpr (std::is_same_v<P, platform::decimal zapis::*>)
            d = &(vrijednosti_.*p);
          else
            d = &(ws_.settings.*p);
          // The box keeps a reference to the bound value, so `vrijednosti_` and the settings may
          // be changed in place but have to outlive the box's use of them.
          auto* b = new okvir_broja(*d, c.m, page);
          if (c.r == radnja::zbrojevi) b->promjena = [this] { zbroji(); };
          brojevi_.push_back(b);
          w = b;
        } else if constexpr (std::is_same_v<P, platform::date record::*>) {
          auto* b = new okvir_datuma(ws_.settings.*p, page);
          if (c.r == radnja::pdv) b->promjena = [this] { izracunaj(); };
          datumi_.push_back(b);
          w = b;
        } else if constexpr (std::is_same_v<P, std::string record::*>) {
          auto* b = new app::ui::text_box(ws_.settings.*p, c.duljina, page);
          if (*c.uzorak)
            b->setValidator(new QRegularExpressionValidator(QRegularExpression(q(c.uzorak)), b));
          w = b;
        } else {
          // A tick takes its caption from here and not from its line. The lookup uses at(), which
          // throws for an unknown name, so a new yes/no setting on a page needs an entry too.
          static const std::map<std::string, const char*> natpisi = {
              {"korobveznikpdv", "ustanova je obveznik plaćanja PDV-a"},
              {"korobveznikpdvponaplati", "postupak oporezivanja prema naplaćenim naknadama"},
              {"korura2stjecanje", "knjiga UFA 2 je stjecanje"},
              {"korira2prijenos", "knjiga IFA 2 je prijenos porezne obveze"}};
          bool& setting = ws_.settings.*p;
          auto* b = app::ui::tick(page, q(natpisi.at(c.ime)), setting);
          if (std::string_view(c.ime) == "korobveznikpdvponaplati")
            connect(b, &QCheckBox::toggled, this, [this, b, &setting](bool on) {
              if (!on) return;
              // Only the invoice basis can be chosen here; a payment basis
              // the settings file held can still be cleared.
              setting = false;
              // Clearing the tick would send toggled again; with the signal blocked no listener
              // hears of it, which is why the setting was written directly just before.
              const QSignalBlocker quiet(b);
              b->setChecked(false);
              if (messages_)
                messages_->stop(samo_po_izdanim, "");
              else
                app::ui::passing_message(this, QMessageBox::Critical, q(samo_po_izdanim));
            });
          w = b;
        }
      },
      c.vrijednost);
  if (c.samo_citanje) {
    // A disabled box cannot take the focus, so a read-only value is never typed into and needs no
    // marking.
    w->setEnabled(false);
    // A total is read more than any other box: dark on its grey face.
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::black));
    w->setPalette(p);
  }
  // A name met again keeps its first box: `korpostoodbi` is on the first page and on "postavke",
  // and okvir() gives the one on the first page.
  okviri_.try_emplace(q(c.ime), w);
  return w;
}

// Builds one page in two passes. The first lays out captions in column 0 and boxes from column 1
// on; the second links the boxes to the captions they mark. They are separate because a line may
// name a caption further down: the box of "od:" also marks "do:", which does not exist yet when
// its own line is laid out.
void pdv::stranica(const QString& naslov_stranice, const std::vector<red>& retci, bool oznacuje) {
  auto* scroll = new QScrollArea(stranice_);
  // The scroll area is no stop of Tab's: from the page's tab Tab goes on
  // to the page's first box, and a box Tab reaches is scrolled into view.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  page->setAutoFillBackground(false);
  scroll->setWidget(page);
  scroll->viewport()->setAutoFillBackground(false);
  auto* grid = new QGridLayout(page);
  grid->setColumnStretch(0, 1);
  // Each page has its own set of captions, so a box taking the focus leaves the marks of the other
  // pages alone.
  auto* o = new oznake;
  oznake_.push_back(o);
  std::map<std::string, QLabel*> po_tekstu;
  std::vector<std::pair<QLabel*, const red*>> natpisi;
  int row = 0;
  for (const red& r : retci) {
    if (r.iznad) {
      // "osnovica|PDV" becomes two labels in columns 1 and 2, over the boxes. They use a grid row
      // of their own, so the line itself moves one row down.
      const QStringList stupci = q(r.iznad).split('|');
      for (int i = 0; i < stupci.size(); ++i)
        grid->addWidget(new QLabel(stupci[i], page), row, 1 + i);
      ++row;
    }
    auto* l = new QLabel(q(r.natpis), page);
    l->setWordWrap(true);
    grid->addWidget(l, row, 0);
    if (oznacuje && r.oznacava) o->dodaj(l);
    if (*r.natpis) po_tekstu[r.natpis] = l;
    natpisi.push_back({l, &r});
    int col = 1;
    for (const cilj& c : r.okviri) {
      if (c.ime) {
        QWidget* w = okvir_cilja(c, page);
        grid->addWidget(w, row, col);
        if (!natpisi_.count(q(c.ime))) natpisi_[q(c.ime)] = l;
      }
      // Counted for a placeholder as well, so in a line whose first box has no name the second one
      // still stands in column 2.
      ++col;
    }
    ++row;
  }
  // The empty row after the last line takes the spare height and keeps the lines together at the
  // top.
  grid->setRowStretch(row, 1);
  if (oznacuje)
    for (const auto& [l, r] : natpisi) {
      std::vector<QLabel*> oznaci;
      if (r->oznacuje.empty())
        oznaci.push_back(l);
      else
        for (const char* t : r->oznacuje) oznaci.push_back(po_tekstu.at(t));
      for (const cilj& c : r->okviri)
        if (c.ime && !c.samo_citanje) o->vezi(okviri_.at(q(c.ime)), oznaci);
    }
  stranice_->addTab(scroll, naslov_stranice);
}

QWidget* pdv::okvir(const QString& ime) const {
  auto it = okviri_.find(ime);
  return it == okviri_.end() ? nullptr : it->second;
}

QLabel* pdv::natpis(const QString& ime) const {
  auto it = natpisi_.find(ime);
  return it == natpisi_.end() ? nullptr : it->second;
}

// Null for an unknown name and also for a box that is not a tick.
QCheckBox* pdv::kvacica(const QString& ime) const { return qobject_cast<QCheckBox*>(okvir(ime)); }

QPushButton* pdv::gumb(const QString& natpis) const {
  for (QPushButton* b : gumbi_)
    if (b->text() == natpis) return b;
  return nullptr;
}

void pdv::showEvent(QShowEvent* e) {
  dialog::showEvent(e);
  // A window can be shown more than once, but only the first show clears and calculates the
  // return, so hiding and showing it keeps typed amounts. The flag is set first, so a further show
  // event during the calculation does not start it again.
  if (aktiviran_) return;
  aktiviran_ = true;
  aktiviraj();
}

void pdv::aktiviraj() {
  app::ui::set_background(this, ws_.boje.boja3);
  // Assigned in place: the number boxes hold references to the fields of this very object.
  vrijednosti_ = {};
  izracunaj();
}

void pdv::izracunaj() {
  ++izracuna_;
  auto r = tax::pdv(ws_, vrijednosti_);
  // Before the result is tested, so the boxes show what `vrijednosti_` holds even when the
  // calculation fails.
  prikazi();
  if (!r) {
    app::ui::show_failure(ws_, poruke(), r.error(), naslov);
    return;
  }
  // The checks only inform; the return shown is complete.
  const std::vector<std::string> provjere = r->provjere;
  const platform::status trag = r->trag;
  QTimer::singleShot(0, this, [this, provjere, trag] {
    for (const std::string& p : provjere) poruke().info(p, naslov_provjere);
    if (!trag.ok()) app::ui::show_failure(ws_, poruke(), trag, naslov);
  });
}

// Works out the totals from the record and the settings without calling tax::pdv, so a change of
// one amount does not start the full calculation.
void pdv::zbroji() {
  zbrojevi(vrijednosti_, ws_.settings);
  prikazi();
}

void pdv::prikazi() {
  // The box being typed in is skipped, or a refresh would replace the unfinished text; it shows
  // its value itself when it is left.
  for (okvir_broja* b : brojevi_)
    if (!b->hasFocus()) b->prikazi();
  for (okvir_datuma* b : datumi_)
    if (!b->hasFocus()) b->show_date();
}

void pdv::pisi() {
  // Takes the record as it stands, amounts typed by hand included, and does not calculate again
  // first.
  auto r = pisi_radnu_knjigu(ws_, vrijednosti_);
  if (!r) {
    app::ui::show_failure(ws_, poruke(), r.error(), naslov);
    return;
  }
  if (auto st = viewer().open_with_desktop(*r); !st.ok())
    app::ui::show_failure(ws_, poruke(), st, naslov);
}

}  // namespace tax::ui

namespace tax::ui {

void pdv::datoteka() {
  auto put = pisi_datoteku_pdv(ws_, vrijednosti_);
  if (!put) {
    app::ui::show_failure(ws_, poruke(), put.error(), naslov);
    return;
  }
  // Told after the file is written and before it is saved to a folder; missing header data does
  // not stop the saving.
  nedostaci(eobrazac::pdv);
  spremi(*put);
}

void pdv::datoteka_ura() {
  auto r = pisi_datoteku_ura(ws_);
  if (!r) {
    app::ui::show_failure(ws_, poruke(), r.error(), naslov);
    return;
  }
  // These messages accompany a file that was written, so the method goes on after them. Those
  // marked `prolazna` pass by themselves only when the window uses its own boxes; a caller's
  // `messages` gets each one through stop().
  for (const poruka_ura& p : r->poruke)
    if (p.prolazna && !messages_)
      app::ui::passing_message(this, QMessageBox::Critical, q(p.tekst));
    else
      poruke().stop(p.tekst, "");
  nedostaci(eobrazac::ura);
  spremi(r->put);
}

void pdv::nedostaci(eobrazac f) {
  // Which header data is required depends on the form `f`. Two missing items give one message of
  // three lines, the heading and then one item on each line; with none missing nothing is shown.
  const std::vector<std::string> n = nedostaci_zaglavlja(ws_.settings, f);
  if (n.empty()) return;
  std::string t = nedostaci_naslov;
  for (const std::string& r : n) t += "\n" + r;
  poruke().stop(t, "");
}

void pdv::spremi(const std::string& put) {
  // The answer to the folder question is handed on as it is, and the outcome comes back in `i`: a
  // failure in `kvar` and an optional message in `poruka`. They are independent, so a failure does
  // not suppress the message.
  const ishod_spremanja i =
      spremi_eobrazac(ws_, put, viewer().choose_folder("", "", ws_.program_dir()));
  if (!i.kvar.ok()) app::ui::show_failure(ws_, poruke(), i.kvar, naslov);
  if (!i.poruka) return;
  if (*i.poruka == eobrazac_gotovo && !messages_)
    app::ui::passing_message(this, QMessageBox::Information, q(*i.poruka));
  else
    poruke().info(*i.poruka, "");
}

}  // namespace tax::ui
