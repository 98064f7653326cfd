/*
 * Shows a grid of buttons that make, delete, write out or list outgoing invoices from several
 * sources, and runs the chosen job to its end inside the click. The handlers share a pattern: open
 * or read the source, show a failure and stop, let the user choose or review in a modal window,
 * then do the work. Handlers that may change the book report it through written(), which passes
 * the news to the callback on_written_. The two file handlers also share one stored folder, where
 * the next file dialog opens. Long runs show progress by processing events without user input, so
 * no second handler starts meanwhile.
 */
#include "invoices/bulk/ui/noviiz.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "app/activity_log.h"
#include "app/report_output.h"
#include "app/ui/button_row.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/later.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "app/ui/stopu.h"
#include "invoices/bulk/pogodius.h"
#include "invoices/bulk/ui/pogodius.h"
#include "invoices/bulk/usdatoteka.h"
#include "invoices/bulk/uvoz_usluga.h"
#include "invoices/offers/ui/noviizponuda.h"
#include "invoices/pupils/brisikirsuc.h"
#include "invoices/pupils/novikirsuc.h"
#include "invoices/pupils/salda_razredi.h"
#include "invoices/pupils/suc.h"
#include "invoices/pupils/ui/brisikirsuc.h"
#include "invoices/pupils/ui/novikirsuc.h"
#include "invoices/pupils/ui/novikirsuc1.h"
#include "invoices/pupils/ui/pisikirsuc.h"
#include "platform/outside_file.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;

noviiz::noviiz(app::workspace& ws, int& redak, QWidget* parent)
    : app::ui::dialog(parent), ws_(ws), redak_(redak) {
  setWindowTitle("novi iz...");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Caption and action of one button. The table may end with the constructor because connect()
  // keeps its own copy of the function.
  struct gumb {
    const char* caption;
    std::function<void()> run;
  };
  const gumb gumbi[] = {
      {"novi iz suc (1) zbrojno po obračunima", [this] { zbrojno(1); }},
      {"novi iz učeničkog servisa (1)", [this] { iz_usluga(1); }},
      {"novi iz učeničkog servisa (2)", [this] { iz_usluga(2); }},
      {"novi iz suc (2) zbrojno po obračunima", [this] { zbrojno(2); }},
      {"novi iz suc (1)- pojedinačno", [this] { pojedinacno(1); }},
      {"briši račune prebačene iz suc (1)", [this] { brisi(1); }},
      {"piši račune prebačene iz suc (1)", [this] { pisi(1); }},
      {"popis salda po razredima suc (1)", [this] { salda(1); }},
      {"novi iz suc (2)- pojedinačno", [this] { pojedinacno(2); }},
      {"briši račune prebačene iz suc (2)", [this] { brisi(2); }},
      {"piši račune prebačene iz suc (2)", [this] { pisi(2); }},
      {"popis salda po razredima suc (2)", [this] { salda(2); }},
      {"novi iz ponuda", [this] { iz_ponuda(); }},
      {"novi iz datoteke fakturiranja", [this] { iz_datoteke(); }},
  };
  int n = 0;
  for (const gumb& g : gumbi) {
    auto* b = new QPushButton(QString::fromUtf8(g.caption), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // one of these jobs.
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
    connect(b, &QPushButton::clicked, this, g.run);
    // Four buttons to a row, in table order: the sixth has n = 5 and lands in row 1, column 1,
    // counted from zero.
    grid->addWidget(b, n / 4, n % 4);
    buttons_.push_back(b);
    ++n;
  }
  layout->addLayout(grid);
  status_ = new QLabel(this);
  status_->setMinimumHeight(24);
  layout->addWidget(status_);
  resize(1100, 260);
}

QPushButton* noviiz::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

QString noviiz::status_line() const { return status_->text(); }

// Handlers run inside the click, so the label would not redraw until they return; repaint() draws
// it at once. Input waits in the queue while the other events are processed.
void noviiz::status(const std::string& text) {
  status_->setText(q(text));
  status_->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void noviiz::later(const std::string& what) {
  app::ui::message_ui(this).info(app::ui::dolazi_kasnije(what), "");
}

// Works on the window's own suc1_ or suc2_, where the other handlers open their tables into a
// local variable.
void noviiz::zbrojno(int skup) {
  app::breadcrumb mrvica(ws_, skup == 2 ? "KIR.noviizsuc2UK." : "KIR.noviizsucUK.");
  app::ui::message_ui m(this);
  // The pupils' tables stay open for the next press.
  suc& s = skup == 2 ? suc2_ : suc1_;
  // The answer has two layers: an error is shown, while a success without a value ends the handler
  // with no message. The other handlers that open these tables do the same.
  auto opened = otvori_suc(ws_, skup, {suc_ugo, suc_ljudi, suc_racun, suc_obracun, suc_tecaj});
  if (!opened) return app::ui::show_failure(ws_, m, opened.error());
  if (!opened->has_value()) return;
  // Replaced only after a successful opening, so a press that fails leaves the tables of the
  // earlier press in place.
  s = std::move(**opened);
  auto redovi = obracuni_za_zbrojno(ws_, s);
  if (!redovi) return app::ui::show_failure(ws_, m, redovi.error());
  {
    novikirsuc1 w(ws_, s, std::move(*redovi), this);
    w.exec();
  }
  // Called however the window closed, because the handler does not ask it whether something was
  // written.
  written();
}

// Takes one choice from the window and then asks up to two questions before the transfer: one for
// a double-click, one when invoices of the same choice already exist. Nothing is transferred until
// the questions that apply are answered with pot_da.
void noviiz::pojedinacno(int skup) {
  app::breadcrumb mrvica(ws_, "KIR.noviizsuc.start.");
  app::ui::message_ui m(this);
  auto s = otvori_suc(ws_, skup, {suc_subv, suc_ugo, suc_ljudi, suc_racun, suc_obracun, suc_tecaj});
  if (!s) return app::ui::show_failure(ws_, m, s.error());
  if (!s->has_value()) return;
  mrvica("KIR.noviizsuc.1.");
  auto popis = svi_obracuni(**s);
  if (!popis) return app::ui::show_failure(ws_, m, popis.error());
  std::optional<izbor_novikirsuc> izbor;
  {
    novikirsuc w(ws_, std::move(*popis), redak_, this);
    w.exec();
    // Taken out before the block ends, since the window is destroyed there.
    izbor = w.izbor();
  }
  mrvica.ostavi("KIR.noviizsuc.end.");
  if (!izbor) return;
  if (!izbor->obracun) {
    app::ui::passing_message(this, QMessageBox::Critical, "Greška. Empty(prenos1)");
    return;
  }
  const obracun_suc& o = *izbor->obracun;
  const std::string naziv = platform::trimmed(o.tekst);
  if (izbor->dvoklik &&
      app::ui::stopu(this, "Napraviti račune iz obračuna " + naziv + " ?") != app::pot_da)
    return;
  auto vec = racuni_obracuna(ws_, o.codedok);
  if (!vec) return app::ui::show_failure(ws_, m, vec.error());
  // Guards against an unintended second transfer: with *vec = 12 the question names 12 invoices,
  // with 0 it is not asked. It is separate from the double-click question, so both can appear in
  // one run.
  if (*vec > 0 && app::ui::stopu(this, "Obračun " + naziv + " već ima " + std::to_string(*vec) +
                                           " računa. Prebaciti ga ponovo?") != app::pot_da)
    return;
  // The options come from the settings as they stand after the window has closed; the double-click
  // flag comes from the choice.
  opcije_novikirsuc opcije = opcije_novikirsuc_iz(ws_.settings);
  opcije.dvoklik = izbor->dvoklik;
  auto out =
      invoices::novikirsuc(ws_, **s, o.codedok, opcije, [this](size_t gotovo, size_t ukupno) {
        status("prebačeno " + std::to_string(gotovo) + " od " + std::to_string(ukupno));
      });
  status("");
  // Comes before the result is examined, so the owner is told after a failed run too.
  written();
  if (!out) return app::ui::show_failure(ws_, m, out.error());
  app::ui::show_all(m, out->poruke);
}

// Deletes the invoices of one choice after two confirmations, the window's own and a question that
// states how many invoices are concerned. The count is therefore taken before the question, and
// the deletion is the last step.
void noviiz::brisi(int skup) {
  app::breadcrumb mrvica(ws_, skup == 2 ? "KIR.brisiizsuc2.start." : "KIR.brisiizsuc.start.");
  app::ui::message_ui m(this);
  auto s = otvori_suc(ws_, skup, {suc_ljudi, suc_racun, suc_obracun, suc_tecaj});
  if (!s) return app::ui::show_failure(ws_, m, s.error());
  if (!s->has_value()) return;
  auto popis = obracuni_s_racunima(ws_, **s);
  if (!popis) return app::ui::show_failure(ws_, m, popis.error());
  std::optional<obracun_suc> o;
  {
    brisikirsuc w(ws_, std::move(*popis), redak_, this);
    w.exec();
    if (!w.potvrdjeno()) return;
    o = w.obracun();
  }
  mrvica.ostavi(skup == 2 ? "KIR.brisiizsuc2.end." : "KIR.brisiizsuc.end.");
  if (!o) return;
  auto n = racuni_za_brisanje(ws_, o->codedok);
  if (!n) return app::ui::show_failure(ws_, m, n.error());
  // The count is taken for this book after the window closed; zero ends with a message and no
  // question.
  if (*n == 0) {
    m.info("Obračun " + platform::trimmed(o->tekst) +
               " nema računa u ovoj knjizi. Ništa nije obrisano.",
           "");
    return;
  }
  if (app::ui::stopu(this, pitanje_brisikirsuc(*o, *n)) != app::pot_da) return;
  auto out = invoices::brisikirsuc(ws_, **s, o->codedok);
  written();
  if (!out) return app::ui::show_failure(ws_, m, out.error());
  app::ui::show_all(m, out->poruke);
}

// Logs the press before opening the tables, so a press that gets no further is recorded as well. A
// failure to log does not stop the work.
void noviiz::pisi(int skup) {
  (void)app::log_action(ws_, skup == 2 ? "KIR.PIŠIIZSUC2" : "KIR.PIŠIIZSUC");
  app::breadcrumb mrvica(ws_, skup == 2 ? "KIR.pisiizsuc2.start." : "KIR.pisiizsuc.");
  app::ui::message_ui m(this);
  // The pupils' tables stay open while the window works and close with it.
  auto s = otvori_suc(ws_, skup, {suc_ugo, suc_ljudi, suc_racun, suc_obracun, suc_tecaj});
  if (!s) return app::ui::show_failure(ws_, m, s.error());
  if (!s->has_value()) return;
  auto popis = obracuni_s_racunima(ws_, **s);
  if (!popis) return app::ui::show_failure(ws_, m, popis.error());
  // Locals are destroyed in reverse order, so this window goes before the tables it was given.
  invoices::ui::pisikirsuc w(ws_, **s, std::move(*popis), redak_, this);
  w.exec();
}

void noviiz::salda(int skup) {
  app::ui::message_ui m(this);
  auto out = salda_razredi(ws_, skup);
  if (!out) return app::ui::show_failure(ws_, m, out.error());
  // Stored before hitivanka runs, because that call receives the workspace and not the result
  // itself.
  ws_.settings.korexcel = *out;
  app::ui::desktop_opener viewer(this);
  app::hitivanka(ws_, ws_.settings.korpr_kkir, viewer);
}

// Returns the chosen path, or an empty string when the user cancels, which both callers take as a
// quiet end. When izbor_datoteke_ is set, it answers in place of the dialog and gets the same
// filter.
std::string noviiz::izaberi_datoteku(const QString& filter) {
  if (izbor_datoteke_) return izbor_datoteke_(filter);
  QFileDialog d(this, QString::fromUtf8("odaberite datoteku"));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOptions(QFileDialog::DontUseNativeDialog);
  d.setNameFilter(filter);
  d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Otvori"));
  const std::string folder = platform::trimmed(ws_.settings.korpathusdatoteka);
  if (!folder.empty()) d.setDirectory(q(folder));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return app::ui::s(d.selectedFiles().front());
}

namespace {

// The folder of a file chosen, with its closing separator.
std::string mapa_datoteke(const std::string& path) {
  // For "/tmp/racuni/a.txt" the last slash is at index 11, so 12 characters are kept:
  // "/tmp/racuni/". A bare file name gives an empty string, and the next dialog then opens without
  // a set folder.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Moves the rows out in file order and sets dali on each one. The source entries are left
// moved-from, so partner matching, which works on procitani_red, has to be finished before this
// call.
std::vector<red_pogodius> redovi_pregleda(std::vector<procitani_red>& procitani) {
  std::vector<red_pogodius> out;
  out.reserve(procitani.size());
  for (procitani_red& p : procitani) {
    p.red.dali = true;
    out.push_back(std::move(p.red));
  }
  return out;
}

}  // namespace

// Reads the file, matches partners, lists the refused OIBs and only then opens the review. A
// failure in reading or matching ends the run before any row is shown.
void noviiz::iz_usluga(int izgled) {
  app::breadcrumb mrvica(ws_, "KIR.usdatoteka.start.");
  const std::string path =
      izaberi_datoteku(izgled == 2 ? QString::fromUtf8("CSV datoteke (*.csv *.CSV)")
                                   : QString::fromUtf8("TXT datoteke (*.txt *.TXT)"));
  mrvica("KIR.usdatoteka.1.");
  if (path.empty()) return;
  app::ui::message_ui m(this);
  mrvica("KIR.usdatoteka.4.");
  // A file refused by its fields makes no partner and no row.
  auto procitani = ucitaj_usluge(ws_.env(), path, izgled,
                                 [this](size_t n, size_t ukupno, const std::string& linija) {
                                   // Every line of a short file, a line in fifty of a long one.
                                   if (ukupno <= 200 || n % 50 == 0 || n == ukupno) status(linija);
                                 });
  if (!procitani) return app::ui::show_failure(ws_, m, procitani.error());
  mrvica("KIR.usdatoteka.5.");
  auto made = upari_komitente(ws_, procitani->redovi, false);
  if (!made) {
    status("");
    return app::ui::show_failure(ws_, m, made.error());
  }
  std::vector<red_pogodius> redovi = redovi_pregleda(procitani->redovi);
  if (!procitani->odbijeni_oibi.empty()) {
    std::string tekst;
    // The line break goes before each OIB except the first, so the message does not end with an
    // empty line.
    for (const std::string& o : procitani->odbijeni_oibi) tekst += (tekst.empty() ? "" : "\n") + o;
    app::ui::passing_message(this, QMessageBox::Warning, q(tekst));
  }
  {
    pogodius w(ws_, redovi, vrsta_pogodius::ugovori, this);
    w.exec();
  }
  written();
  // Reached only after the review, so a cancelled choice or a refused file leaves the earlier
  // folder in the settings.
  ws_.settings.korpathusdatoteka = mapa_datoteke(path);
  status("");
  mrvica.ostavi("KIR.usdatoteka.end.");
}

// Checks the whole file first, then stores its lines, matches partners and opens the review. The
// lines are thus written before the user confirms anything in the review; a failure in storing
// them stops the run before a partner is made.
void noviiz::iz_datoteke() {
  app::breadcrumb mrvica(ws_, "KIR.usdatoteka.start.");
  const std::string path = izaberi_datoteku(QString::fromUtf8("TXT datoteke (*.txt *.TXT)"));
  mrvica("KIR.usdatoteka.1.");
  if (path.empty()) return;
  app::ui::message_ui m(this);
  auto bytes = platform::read_outside_file(ws_.env(), path);
  if (!bytes) return app::ui::show_failure(ws_, m, bytes.error());
  mrvica("KIR.usdatoteka.4.");
  const std::vector<std::string> linije = linije_datoteke(*bytes);
  // A file that is not whole or not this kind stores nothing: no line, no
  // partner, no review.
  auto kir = ws_.tables.get("kir");
  auto fakture = ws_.tables.get("fakture");
  // A table that could not be opened is passed on as null and does not end the run here; the field
  // definitions of both tables feed the check below.
  const auto polja = polja_fakturiranja::iz(kir ? &kir->fields() : nullptr,
                                            fakture ? &fakture->fields() : nullptr);
  if (auto st = provjeri_fakturiranje(linije, platform::file_name(path), polja); !st.ok())
    return app::ui::show_failure(ws_, m, st);
  // The caption doubles as the progress display while the file is read, so the original text is
  // kept and put back after the review.
  const QString caption = windowTitle();
  auto datoteka = citaj_fakturiranje(
      linije, [this](size_t n, size_t ukupno, const std::string&) {
        // Up to 200 lines each call redraws the caption. In a file of 1234 lines it changes at 50,
        // 100 and so on to 1200, and at the last line, 1234.
        if (ukupno > 200 && n % 50 != 0 && n != ukupno) return;
        std::string broj = std::to_string(n);
        // Pads the number to ten characters: 50 becomes eight spaces and "50", so the slash keeps
        // its place in the text as the count grows.
        if (broj.size() < 10) broj.insert(0, 10 - broj.size(), ' ');
        setWindowTitle(q(broj + "/" + std::to_string(ukupno)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  mrvica("KIR.usdatoteka.4.1.");
  auto lines = upisi_stavke_datoteke(ws_, datoteka.stavke);
  if (!lines) return app::ui::show_failure(ws_, m, lines.error());
  auto made = upari_komitente(ws_, datoteka.redovi, true);
  if (!made) return app::ui::show_failure(ws_, m, made.error());
  std::vector<red_pogodius> redovi = redovi_pregleda(datoteka.redovi);
  {
    pogodius w(ws_, redovi, vrsta_pogodius::datoteka, this);
    w.exec();
  }
  setWindowTitle(caption);
  ws_.settings.korpathusdatoteka = mapa_datoteke(path);
  mrvica.ostavi("KIR.usdatoteka.end.");
  // Back in the outgoing book, whichever way the review closed.
  accept();
}

void noviiz::iz_ponuda() {
  app::breadcrumb mrvica(ws_, "KIR.noviizponuda.");
  auto upisano = novi_iz_ponuda(this, ws_);
  if (!upisano) return;
  // Keeps the last of the new invoices: a list of 41 and 42 gives 42, an empty list gives 0. The
  // owner gets this number before the window closes; a run without a result leaves the window
  // open.
  novi_racun_ = upisano->racuni.empty() ? 0 : upisano->racuni.back();
  written(novi_racun_);
  accept();
}

// The callback is optional, and without one the report is dropped.
void noviiz::written(uint32_t recno) {
  if (on_written_) on_written_(recno);
}

}  // namespace invoices::ui
