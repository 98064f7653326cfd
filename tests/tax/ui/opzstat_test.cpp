/*
 * Drives the list of OPZ-STAT-1 reports and the window with the rows of one report, from the
 * selection in the list to the fill, the e-form and the printed page. The fixture holds two
 * reports, a customer and one unpaid invoice, and replaces questions, messages and the viewer with
 * recording fakes that the checks read. The rows window is worked from inside a when_open
 * callback, which has to be registered before the call that opens the window. The last test
 * follows the VAT period end in the settings, which the fill moves to the report's end.
 */
#include "tax/ui/opzstat.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "../fixture.h"
#include "app/confirm.h"
#include "support/recording_viewer.h"
#include "support/temp_dir.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"
#include "tax/opzstat_redovi.h"
#include "tax/ui/kopzstat1.h"
#include "tax/ui/opzstat1.h"

using namespace tax_testing;
using tax::ui::opzstat;
using tax::ui::opzstat1;

namespace {

// Delivers the e-form into a folder of the test's.
struct u_mapu : testing_support::recording_viewer {
  std::string mapa;
  std::optional<std::string> choose_folder(const std::string&, const std::string&,
                                           const std::string&) override {
    return mapa;
  }
};

struct prozor : knjige {
  prozor() {
    voucher(1, 1, "DOK1");
    // The trailing blanks are expected to be cut: the titles below have a single blank after the
    // name.
    ws().settings.korime1 = "Škola  ";
    dodaj("kom", {{"skom", "K1"}, {"komitent", "Đuro d.o.o."}, {"oib", "69435151530"}});
    dodaj("opzstat",
          {{"d1", "2019-04-15"}, {"d2", "2019-04-30"}, {"d3", "2019-01-01"}, {"d4", "2019-03-31"}});
    dodaj("opzstat", {{"d1", "2019-01-15"}});  // no d2
    // The invoice falls due on 10 March, before the report's end of 31 March; 1250 less the tax of
    // 250 gives the 1.000,00 expected in c_r6.
    izlazni({{"brojkir", "3"},
             {"vrstakir", "1"},
             {"datumifa", "2019-02-10"},
             {"valuta", "2019-03-10"},
             {"skom", "K1"},
             {"svotaifa", "1250"},
             {"porez23", "250"}});
    // The posting carries the invoice's number, kind and partner and debits the full 1250; with no
    // payment posted the unpaid amount stays 1.250,00.
    knjizenje({{"racun", "1200"},
               {"duguje", "1250"},
               {"ifaufa", "3"},
               {"vrstakur", "1"},
               {"skom", "K1"},
               {"datum", "2019-02-10"}});
    viewer.mapa = dir.path();
  }

  // The window is given pointers to the fixture's fakes, so the fixture has to outlive it. The
  // tests declare f before w, and locals are destroyed in reverse order.
  std::unique_ptr<opzstat> otvori() {
    auto w = std::make_unique<opzstat>(ws(), nullptr, &pitanja, &poruke, &viewer);
    w->show();
    EXPECT_TRUE(testing_support::wait_active(w.get()));
    QCoreApplication::processEvents();
    return w;
  }

  QString celija(QTableView* g, int row, int col) {
    return g->model()->index(row, col).data().toString();
  }

  testing_support::temp_dir dir;
  app::scripted_confirmer pitanja;
  testing_support::message_recorder poruke;
  u_mapu viewer;
};

}  // namespace

TEST(opzstat_window, the_list_shows_the_reports_by_date_and_refuses_one_without_dates) {
  prozor f;
  auto w = f.otvori();
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Škola OPZSTAT1"));
  ASSERT_EQ(w->model()->rowCount(), 2);
  EXPECT_EQ(f.celija(w->grid(), 0, 0), "15.01.2019") << "in the order of the date";
  EXPECT_EQ(f.celija(w->grid(), 1, 3), "31.03.2019") << "the period's end is shown";
  w->novi();
  w->novi();
  EXPECT_EQ(w->model()->rowCount(), 3) << "one report a day";
  EXPECT_EQ(w->trenutni(), 3u) << "today's report selected";

  // The first row is the report stored without d2, so otvori() ends with the message instead of
  // the rows window.
  w->vrh();
  w->otvori();
  EXPECT_EQ(f.poruke.stops, (std::vector<std::string>{"Datumi ne smiju biti prazni."}));

  // The answer has to be set before brisi(), which asks and acts within one call. With pot_x the
  // row stays, with pot_da below it goes.
  f.pitanja.on_stopu = [](const std::string&) { return std::string(app::pot_x); };
  w->brisi();
  EXPECT_EQ(w->model()->rowCount(), 3);
  EXPECT_EQ(f.pitanja.asked.back(), "Zaista želite izbrisati OPZ-STAT 1 za 15.01.2019?");
  f.pitanja.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  w->brisi();
  EXPECT_EQ(w->model()->rowCount(), 2);
}

TEST(opzstat_window, the_rows_window_fills_prints_and_writes_the_report) {
  prozor f;
  auto w = f.otvori();
  w->dno();
  w->vrh();
  w->grid()->setCurrentIndex(w->model()->index(1, 0));
  // These steps run once w->otvori() at the end of the test opens the window; the reject() that
  // closes them lets that call return.
  testing_support::when_open<opzstat1>([&](opzstat1* r) {
    EXPECT_EQ(r->windowTitle(), QString::fromUtf8("Škola OPZSTAT1"));
    ASSERT_EQ(r->model()->columnCount(), 12);
    EXPECT_EQ(r->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("šifra "));
    ASSERT_EQ(r->model()->rowCount(), 1) << "the first, empty row";
    r->upisi_sve();
    // The fill takes over the empty row instead of adding K1's below it.
    ASSERT_EQ(r->model()->rowCount(), 1);
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_kupac), QString::fromUtf8("Đuro d.o.o."));
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_r6), "1.000,00");
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_ukupno), "1.250,00");
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_r9), "") << "nothing paid: blank";
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_neplaceno), "1.250,00");
    EXPECT_EQ(r->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    r->model()->setData(r->model()->index(0, opzstat1::c_dali), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(r->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
              QColor(175, 175, 175))
        << "an unticked row is grey";
    r->oznaci_sve(true);

    r->snimi_datoteku();
    // The name ends in the report's period end, 31.03.2019 written as 20190331, and the folder is
    // the one u_mapu returned.
    EXPECT_TRUE(platform::default_env().exists(f.dir.file("opzstat120190331.xml")));
    EXPECT_EQ(f.poruke.infos, (std::vector<std::string>{"Gotovo"}));

    // pisi() opens this dialog, so the press on its button is arranged first.
    testing_support::when_open<tax::ui::kopzstat1>([](tax::ui::kopzstat1* d) {
      EXPECT_EQ(d->windowTitle(), "OPZ-STAT-1");
      testing_support::press(d, QString::fromUtf8("piši"));
    });
    r->pisi();
    // One entry after both outputs: the printed report went to the viewer, the e-form did not.
    ASSERT_EQ(f.viewer.opened.size(), 1u);
    EXPECT_TRUE(f.viewer.opened[0].ends_with("opzstat1.html"));

    r->novi_red();
    EXPECT_EQ(r->model()->rowCount(), 2);
    EXPECT_EQ(r->grid()->currentIndex().row(), 1);
    EXPECT_EQ(r->grid()->currentIndex().column(), opzstat1::c_skom);
    EXPECT_EQ(f.celija(r->grid(), 1, opzstat1::c_r1), "2") << "after K1's row";
    f.pitanja.on_stopu = [](const std::string&) { return std::string(app::pot_x); };
    r->brisi_sve();
    EXPECT_EQ(r->model()->rowCount(), 2);
    f.pitanja.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
    r->brisi_red();
    EXPECT_EQ(r->model()->rowCount(), 1);
    // Clearing the report leaves one blank row, the same state in which an empty report opens.
    r->brisi_sve();
    EXPECT_EQ(r->model()->rowCount(), 1);
    EXPECT_EQ(f.celija(r->grid(), 0, opzstat1::c_skom), "");
    r->reject();
  });
  w->otvori();
  // A complaint in the tax office's name is accepted here; any other stop message at the head of
  // the list fails the test.
  EXPECT_TRUE(f.poruke.stops.empty() || f.poruke.stops[0].starts_with("Porezna uprava"))
      << f.poruke.all();
}

// "upiši sve" leaves the VAT return's period end on the report's end: a
// move is told once, a fill that finds it there already says nothing.
TEST(opzstat_window, the_fill_tells_when_it_moves_the_vat_period_end) {
  prozor f;
  // The test above expects "Gotovo" alone after a fill, so the fixture's period end already
  // matches the report's. It has to be set apart here for the fill to have something to move.
  f.ws().settings.kordatdo = day(2019, 2, 28);
  auto w = f.otvori();
  w->grid()->setCurrentIndex(w->model()->index(1, 0));
  testing_support::when_open<opzstat1>([&](opzstat1* r) {
    r->upisi_sve();
    EXPECT_EQ(f.ws().settings.kordatdo, day(2019, 3, 31));
    EXPECT_EQ(f.poruke.infos,
              (std::vector<std::string>{"Kraj razdoblja obračuna PDV-a (do:) promijenjen je s "
                                        "28.02.2019 na 31.03.2019, datum izvješća OPZ-STAT-1."}));
    r->upisi_sve();
    // The recorder keeps earlier messages, so an unchanged count of 1 means the second fill was
    // silent.
    EXPECT_EQ(f.poruke.infos.size(), 1u) << "no move, no word";
    r->reject();
  });
  w->otvori();
}
