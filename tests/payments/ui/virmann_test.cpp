#include "payments/ui/virmann.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ui/verudidiv_.h"
#include "app/workspace.h"
#include "invoices/ui/kir.h"
#include "ledger/trazi.h"
#include "payments/ui/difov.h"
#include "payments/ui/ispis_naloga.h"
#include "payments/ui/novivrk.h"
#include "payments/ui/register.h"
#include "payments/ui/vrk.h"
#include "payments/virman.h"
#include "payments/vrk.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/menu_login.h"
#include "support/recording_viewer.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using testing_support::amount;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

struct orders_fixture : testing_support::dataset_fixture {
  orders_fixture() {
    ws->settings.korgodina = "2019";
    ws->settings.korime1 = "OŠ Ivana Gorana Kovačića";
    ws->settings.korime2 = "Ulica 1, 10000 Zagreb";
    ws->settings.kormjesto = "Zagreb";
    ws->settings.koriban = "HR1723600001101234567";
    for (const char* alias : {"vrk", "virman"}) EXPECT_TRUE(ws->tables.require(alias).ok());
  }
  std::shared_ptr<platform::dbf::table> virman() { return *ws->tables.require("virman"); }
  uint32_t order(const std::string& tip, const char* payee, const char* iznos, bool marked,
                 const char* razred = "", const char* iban = "HR1210010051863000160") {
    payments::virman v;
    v.tip = tip;
    v.nalnaz1 = ws->settings.korime1;
    v.primaoc1 = payee;
    v.par_iban = iban;
    v.svrha1 = std::string("Račun ") + payee;
    v.iznos = amount(iznos);
    v.printaj = marked;
    v.razred = razred;
    v.karensi = "HRK";
    auto r = virman()->blank();
    EXPECT_TRUE(payments::postavi_virman(r, v).ok());
    auto n = virman()->append(r);
    return n.ok() ? *n : 0;
  }
  payments::virman stored(uint32_t recno) { return *payments::procitaj_virman(*virman(), recno); }
  uint32_t batch(const std::string& tip) {
    payments::nova_serija m{*platform::date::from_ymd(2019, 5, 2),
                            *platform::date::from_ymd(2019, 5, 3), "plaće", tip};
    auto made = payments::oknovivrk(*ws, m);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made->recno : 0;
  }
};

QString cell(payments::ui::virmann& w, int row, int column) {
  return w.model()->data(w.model()->index(row, column), Qt::DisplayRole).toString();
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string text_of(payments::ui::virmann& w, const char* field) {
  return w.field(field)->text().toStdString();
}

}  // namespace

// The window opens on the batch's orders with the first one shown, the
// total and the check line; F2 adds, typing and F4 stores, F7 deletes
// after the question; moving in the grid loads and logs the order.
TEST(virmann_window, opens_on_the_batch_and_f2_f4_f7_work_its_orders) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.batch("SERIJA01");
  const uint32_t a = f.order("SERIJA01", "Prvi", "100.00", true, "1.a");
  const uint32_t b = f.order("SERIJA01", "Drugi", "23.45", false, "1.b", "HR1310010051863000160");
  f.order("DRUGA001", "Tuđi", "7.00", true);
  auto opened = payments::otvori(ws, recno);
  ASSERT_TRUE(opened.ok());
  // The clock may draw 0 for the SEPA file; the window makes it 1.
  ws.settings.korsepadatotekabroj = platform::decimal(0);

  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  app::scripted_confirmer confirmer;
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  std::vector<std::string> notices;
  w.set_messages(&messages);
  w.set_confirmer(&confirmer);
  w.set_notice([&](std::string_view n) { notices.emplace_back(n); });
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));

  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("nalozi za plaćanje"));
  ASSERT_EQ(w.model()->rowCount(), 2);
  EXPECT_EQ(cell(w, 0, payments::ui::virmann::c_primatelj), "Prvi");
  EXPECT_EQ(cell(w, 1, payments::ui::virmann::c_iznos), "23,45");
  EXPECT_EQ(w.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "ispis");
  EXPECT_EQ(w.current_recno(), a);
  EXPECT_EQ(text_of(w, "primaoc1"), "Prvi");
  EXPECT_EQ(text_of(w, "iznos"), "*****100,00");
  EXPECT_TRUE(w.tick(QString::fromUtf8("označen za ispis"))->isChecked());
  EXPECT_EQ(w.total()->text(), "123,45");
  EXPECT_EQ(w.check_line()->text(), " Drugi neispravan IBAN");
  EXPECT_EQ(w.razredi()->count(), 3);
  EXPECT_EQ(w.razredi()->itemText(0), "izaberite razred");
  // The SEPA number is never 0 once the window is active; what is typed
  // there and the ticks are the settings themselves.
  EXPECT_EQ(ws.settings.korsepadatotekabroj, platform::decimal(1));
  EXPECT_EQ(text_of(w, "korsepadatotekabroj"), "1");
  w.field("korsepadatotekabroj")->selectAll();
  QTest::keyClicks(w.field("korsepadatotekabroj"), "37");
  EXPECT_EQ(ws.settings.korsepadatotekabroj, platform::decimal(37));
  const bool barcode = ws.settings.korbarcode, signed_oo = ws.settings.korpotpisoo;
  w.tick("ispis barkoda")->click();
  w.tick("potpis: odgovorna osoba")->click();
  EXPECT_EQ(ws.settings.korbarcode, !barcode);
  EXPECT_EQ(ws.settings.korpotpisoo, !signed_oo);
  EXPECT_FALSE(w.field("s1")->isVisible());
  EXPECT_EQ(w.button("X"), nullptr);

  // A move to the second order loads it and logs it.
  w.grid()->setCurrentIndex(w.model()->index(1, 1));
  EXPECT_EQ(w.current_recno(), b);
  EXPECT_EQ(text_of(w, "primaoc1"), "Drugi");
  EXPECT_NE(testing_support::todays_log(ws.settings.korputbaze)
                .find("VIRMANN.Grid" + payments::za_dnevnik(f.stored(b))),
            std::string::npos);

  // Typing into the shown values and F4 stores them; the total follows.
  w.field("primaoc1")->selectAll();
  w.field("primaoc1")->insert(QString::fromUtf8("Žito d.d."));
  w.field("iznos")->setFocus();
  w.field("iznos")->selectAll();
  QTest::keyClicks(w.field("iznos"), "50,5");
  QTest::keyClick(w.field("iznos"), Qt::Key_Tab);
  QTest::keyClick(&w, Qt::Key_F4);
  EXPECT_EQ(f.stored(b).primaoc1, "Žito d.d.");
  EXPECT_EQ(f.stored(b).iznos, amount("50.50"));
  EXPECT_EQ(w.total()->text(), "150,50");
  EXPECT_EQ(notices, std::vector<std::string>{"Spremi"});

  // F2: a new order of the firm, current and in the grid.
  QTest::keyClick(&w, Qt::Key_F2);
  ASSERT_EQ(w.model()->rowCount(), 3);
  const uint32_t added = w.current_recno();
  EXPECT_NE(added, a);
  EXPECT_NE(added, b);
  EXPECT_EQ(text_of(w, "nalnaz1"), "OŠ Ivana Gorana Kovačića");
  EXPECT_EQ(text_of(w, "primaoc1"), "");
  EXPECT_EQ(f.stored(added).tip, "SERIJA01");

  // F3 copies the order as stored: the unsaved payee is not in the copy.
  w.field("primaoc1")->insert("neupisano");
  QTest::keyClick(&w, Qt::Key_F3);
  ASSERT_EQ(w.model()->rowCount(), 4);
  const uint32_t copy = w.current_recno();
  EXPECT_NE(copy, added);
  EXPECT_EQ(text_of(w, "primaoc1"), "");
  EXPECT_EQ(f.stored(copy).nalnaz1, "OŠ Ivana Gorana Kovačića");
  EXPECT_EQ(notices, (std::vector<std::string>{"Spremi", "Kopija"}));
  w.grid()->setCurrentIndex(w.model()->index(2, 1));
  ASSERT_EQ(w.current_recno(), added);

  // F7 with "Da": gone, the order before it is current.
  QTest::keyClick(&w, Qt::Key_F7);
  EXPECT_EQ(confirmer.asked.size(), 1u);
  EXPECT_EQ(w.model()->rowCount(), 3);
  EXPECT_EQ(w.current_recno(), b);
  EXPECT_EQ(text_of(w, "primaoc1"), "Žito d.d.");

  // F5: the copies and the position asked, the forms shown in the
  // preview, which Esc closes.
  confirmer.on_stopukop = [](int, int) { return app::stopukop_odgovor{2, 1}; };
  bool preview = false;
  when_open<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    preview = true;
    d->reject();
  });
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(preview);
  ASSERT_EQ(confirmer.asked.size(), 2u);
  EXPECT_EQ(confirmer.asked[1], "upišite broj kopija:");
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(w.current_recno(), b);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

// Views, marks, the class chooser, the grid's tick and the currency
// field, each on the stored orders of the view.
TEST(virmann_window, views_marks_classes_and_the_currency) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.batch("SERIJA02");
  const uint32_t a = f.order("SERIJA02", "Ana", "1.00", true, "1.a");
  const uint32_t b = f.order("SERIJA02", "Ivo", "2.00", false, "1.b");
  const uint32_t c = f.order("SERIJA02", "Eva", "4.00", true, "1.a");
  auto opened = payments::otvori(ws, recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  w.set_messages(&messages);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));

  testing_support::press(&w, "samo za ispis");
  EXPECT_EQ(w.view(), payments::pogled::samo_za_ispis);
  ASSERT_EQ(w.model()->rowCount(), 2);
  EXPECT_EQ(w.total()->text(), "5,00");
  EXPECT_EQ(w.current_recno(), a);

  // The currency over the printing view: Ivo keeps his.
  w.field("karensi")->setFocus();
  w.field("karensi")->selectAll();
  QTest::keyClicks(w.field("karensi"), "EUR");
  QTest::keyClick(w.field("karensi"), Qt::Key_Tab);
  EXPECT_EQ(f.stored(a).karensi, "EUR");
  EXPECT_EQ(f.stored(b).karensi, "HRK");
  EXPECT_EQ(f.stored(c).karensi, "EUR");

  testing_support::press(&w, "svi");
  ASSERT_EQ(w.model()->rowCount(), 3);
  EXPECT_EQ(w.total()->text(), "7,00");
  testing_support::press(&w, QString::fromUtf8("označi sve"));
  for (uint32_t n : {a, b, c}) EXPECT_TRUE(f.stored(n).printaj);
  testing_support::press(&w, QString::fromUtf8("odznači sve"));
  for (uint32_t n : {a, b, c}) EXPECT_FALSE(f.stored(n).printaj);
  EXPECT_FALSE(w.tick(QString::fromUtf8("označen za ispis"))->isChecked());

  // Class "1.a": Ana and Eva; the current order (Ana) shows its tick on.
  w.razredi()->setCurrentIndex(1);
  emit w.razredi()->activated(1);
  EXPECT_TRUE(f.stored(a).printaj);
  EXPECT_FALSE(f.stored(b).printaj);
  EXPECT_TRUE(f.stored(c).printaj);
  EXPECT_TRUE(w.tick(QString::fromUtf8("označen za ispis"))->isChecked());

  // The grid's tick stores at once; the shown tick alone does not.
  w.model()->setData(w.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(f.stored(b).printaj);
  w.tick(QString::fromUtf8("označen za ispis"))->setChecked(false);
  EXPECT_TRUE(f.stored(a).printaj);

  // A click on a column header goes to the first order of the view.
  w.grid()->setCurrentIndex(w.model()->index(2, 1));
  EXPECT_EQ(w.current_recno(), c);
  emit w.grid()->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(w.current_recno(), a);
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// F8 and "izbor komitenta": a chosen partner fills the payee; a cancelled
// choice keeps the payee shown. The button logs its line, the key not.
TEST(virmann_window, the_partner_choice_fills_the_payee_and_a_cancel_keeps_it) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  auto kom = ws.tables.get("kom");
  auto r = kom->blank();
  ASSERT_TRUE(r.set_text("skom", "12").ok());
  ASSERT_TRUE(r.set_text("komitent", "Dobavljač").ok());
  ASSERT_TRUE(r.set_text("adresa", "Ilica 5").ok());
  ASSERT_TRUE(r.set_text("mjesto", "Zagreb").ok());
  ASSERT_TRUE(r.set_text("iban", "HR1210010051863000160").ok());
  ASSERT_TRUE(kom->append(r).ok());
  const uint32_t recno = f.batch("SERIJA03");
  const uint32_t a = f.order("SERIJA03", "Stari", "1.00", true, "", "");
  auto opened = payments::otvori(ws, recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  w.set_messages(&messages);
  app::pick_list seen;
  bool choose = false;
  w.set_picker([&](QWidget*, app::workspace& ws,
                   const app::pick_request& r) -> std::optional<app::pick_answer> {
    seen = ws.ardob;
    EXPECT_EQ(r.kind, 4);
    EXPECT_EQ(r.komizboroibiban, 2);  // the partner rows end with the IBAN
    if (!choose) return std::nullopt;
    return app::pick_answer{seen.empty() ? "" : seen.front().code, ""};
  });
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));

  QTest::keyClick(&w, Qt::Key_F8);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("Dobavljač"), std::string::npos);
  EXPECT_EQ(text_of(w, "primaoc1"), "Stari");

  choose = true;
  testing_support::press(&w, "izbor komitenta");
  EXPECT_EQ(text_of(w, "primaoc1"), "Dobavljač");
  EXPECT_EQ(text_of(w, "primaoc2"), "Ilica 5");
  EXPECT_EQ(text_of(w, "primaoc3"), "Zagreb");
  EXPECT_EQ(text_of(w, "par_iban"), "HR1210010051863000160");
  // Nothing is stored before "spremi", which then runs the check.
  EXPECT_EQ(f.stored(a).primaoc1, "Stari");
  EXPECT_EQ(w.check_line()->text().toStdString(),
            " Stari prekratak IBAN Stari IBAN ne počinje sa HR Stari neispravan IBAN");
  testing_support::press(&w, "spremi");
  EXPECT_EQ(f.stored(a).primaoc1, "Dobavljač");
  EXPECT_EQ(w.check_line()->text(), "");
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_EQ(count_of(log, "VIRMANN.Izbor komitenta"), 1) << log;
  EXPECT_TRUE(messages.quiet()) << messages.all();
}

// "ispis zbrojnog naloga" logs, writes the page and hands it to the
// desktop's viewer; "datoteka" logs its line before its own message.
TEST(virmann_window, the_summary_button_writes_and_opens_the_page) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.batch("SERIJA04");
  f.order("SERIJA04", "Prvi", "10.00", true);
  auto opened = payments::otvori(ws, recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  testing_support::recording_viewer viewer;
  w.set_messages(&messages);
  w.set_viewer(&viewer);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));

  testing_support::press(&w, "ispis zbrojnog naloga");
  ASSERT_EQ(viewer.opened.size(), 1u) << messages.all();
  EXPECT_EQ(viewer.opened[0], ws.program_dir() + "/zbrojni_nalog.html");
  // "datoteka" logs its line first, then refuses an order without a payer
  // IBAN in a message that stays.
  testing_support::press(&w, "datoteka");
  ASSERT_EQ(messages.stops.size(), 1u) << messages.all();
  EXPECT_NE(messages.stops[0].find("IBAN platitelja"), std::string::npos);
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_NE(log.find("VIRMANN.Ispis zbrojnog naloga"), std::string::npos) << log;
  EXPECT_NE(log.find("VIRMANN.SEPA"), std::string::npos) << log;
}

// The outgoing book's "HUB obrasci": a batch "ir" of the marked invoices,
// opened in the orders window; the invoice current before is current
// again.
TEST(virmann_window, the_outgoing_books_hub_forms_open_the_batch) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korsaldokir = 2;
  ws.settings.korvrstakir = 1;
  ws.settings.korporkir = 3;
  auto kom = ws.tables.get("kom");
  auto p = kom->blank();
  ASSERT_TRUE(p.set_text("skom", "7").ok());
  ASSERT_TRUE(p.set_text("komitent", "Kupac").ok());
  ASSERT_TRUE(kom->append(p).ok());
  auto invoice = [&](int64_t broj, const char* svota, bool selekt) {
    auto r = ws.tables.kir().table()->blank();
    EXPECT_TRUE(r.set_text("codekir", "R" + std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    EXPECT_TRUE(r.set_text("brojifa", std::to_string(broj)).ok());
    EXPECT_TRUE(r.set_flag("selekt", selekt).ok());
    auto n = ws.tables.kir().insert(r);
    return n.ok() ? *n : 0;
  };
  invoice(1, "100.00", true);
  const uint32_t second = invoice(2, "200.00", false);
  invoice(3, "300.00", true);
  payments::ui::declare_windows(ws.windows);

  ledger::pretraga zadnja;
  invoices::ui::kir book(ws, zadnja);
  message_recorder messages;
  book.set_messages(&messages);
  book.show();
  book.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&book));
  ASSERT_TRUE(book.button("HUB obrasci")->isEnabled());
  book.idi(second);
  int opened = 0;
  auto look = [&](payments::ui::virmann* w) {
    ++opened;
    EXPECT_TRUE(w->serija().tip.ends_with("ir"));
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(cell(*w, 0, payments::ui::virmann::c_platitelj), "Kupac");
    EXPECT_EQ(cell(*w, 1, payments::ui::virmann::c_iznos), "300,00");
    w->close();
  };
  when_open<payments::ui::virmann>(look);
  QTest::mouseClick(book.button("HUB obrasci"), Qt::LeftButton);
  when_open<payments::ui::virmann>([&](payments::ui::virmann* w) {
    ++opened;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ASSERT_TRUE(testing_support::wait_active(&book));
  QTest::keyClick(&book, Qt::Key_F2);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(book.current_recno(), second);
  EXPECT_TRUE(messages.quiet()) << messages.all();
  const std::string log = testing_support::todays_log(ws.settings.korputbaze);
  EXPECT_EQ(count_of(log, "KIR.HUB"), 1) << log;
}

// The print buttons: a single print of one copy stores the typed values
// first, F6 then prints the marked orders, "postavke" logs and saves, and
// "račun (suc) v.1" writes the pupils' invoices of the marked orders of
// the view; the current order stays current.
TEST(virmann_window, print_buttons_store_print_and_save) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.batch("SERIJA01");
  const uint32_t a = f.order("SERIJA01", "Prvi", "100.00", true);
  f.order("SERIJA01", "Drugi", "23.45", false);
  f.order("SERIJA01", "Treći", "7.00", true);
  auto opened = payments::otvori(ws, recno);
  ASSERT_TRUE(opened.ok());
  payments::ui::virmann w(ws, std::move(*opened));
  message_recorder messages;
  app::scripted_confirmer confirmer;
  w.set_messages(&messages);
  w.set_confirmer(&confirmer);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(testing_support::wait_active(&w));
  ASSERT_EQ(w.current_recno(), a);
  auto close_preview = [](int& seen) {
    when_open<QPrintPreviewDialog>([&seen](QPrintPreviewDialog* d) {
      ++seen;
      d->reject();
    });
  };

  // One copy from position 2: the typed description is stored, then printed.
  w.field("svrha1")->setText(QString::fromUtf8("Upisano prije ispisa"));
  confirmer.on_stopukop = [](int, int) { return app::stopukop_odgovor{1, 2}; };
  int previews = 0;
  close_preview(previews);
  w.button(QString::fromUtf8("pojedinačni ispis"))->click();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(f.stored(a).svrha1, "Upisano prije ispisa");
  auto ispis = payments::retci_ispisa(ws, f.dir.file("ispis.dbf"));
  ASSERT_TRUE(ispis.ok());
  ASSERT_EQ(ispis->size(), 2u);
  EXPECT_TRUE((*ispis)[0].prazan);
  EXPECT_EQ((*ispis)[1].v.svrha1, "Upisano prije ispisa");
  EXPECT_EQ(w.virpoz(), 2);

  // Three copies, then F6: every marked order three times in passes.
  confirmer.on_stopukop = [](int, int) { return app::stopukop_odgovor{3, 1}; };
  // The keys reach the window once it is active again after the preview.
  ASSERT_TRUE(testing_support::wait_active(&w));
  close_preview(previews);
  QTest::keyClick(&w, Qt::Key_F5);
  ASSERT_TRUE(testing_support::wait_active(&w));
  close_preview(previews);
  QTest::keyClick(&w, Qt::Key_F6);
  EXPECT_EQ(previews, 3);
  auto ispisvir = payments::retci_ispisa(ws, f.dir.file("ispisvir.dbf"));
  ASSERT_TRUE(ispisvir.ok());
  std::vector<std::string> payees;
  for (const auto& r : *ispisvir) payees.push_back(r.v.primaoc1);
  EXPECT_EQ(payees, (std::vector<std::string>{"Prvi", "Treći", "Prvi", "Treći", "Prvi", "Treći"}));
  EXPECT_EQ(w.current_recno(), a);

  // "postavke": Esc closes, the settings are saved with the layout's line.
  bool settings_seen = false;
  when_open<payments::ui::difov>([&](payments::ui::difov* d) {
    settings_seen = true;
    EXPECT_EQ(d->windowTitle(), "postavke");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  w.button("postavke")->click();
  EXPECT_TRUE(settings_seen);
  const std::string log = testing_support::todays_log(f.dir.path());
  EXPECT_NE(log.find("VIRMANN.Postavke"), std::string::npos) << log;
  // The layout the batch opener left in force.
  EXPECT_NE(log.find("VIRMAN.POSTAVKE " + ws.settings.korvrsta.to_string(0)), std::string::npos)
      << log;
  EXPECT_TRUE(ws.env().exists(ws.settings_files().path_of("KORISNIK.MEM")));

  // "račun (suc) v.1": the marked orders of the view, one page each.
  ws.settings.korbarcode = true;
  close_preview(previews);
  w.button(QString::fromUtf8("račun (suc) v.1"))->click();
  EXPECT_EQ(previews, 4);
  int pdfs = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("hub3") && name.ends_with(".pdf")) ++pdfs;
  }
  EXPECT_EQ(pdfs, 1);
  EXPECT_FALSE(payments::procitaj_virman(*f.virman(), a)->svrha1.empty());
  EXPECT_TRUE(messages.quiet()) << messages.all();
  EXPECT_EQ(w.current_recno(), a);
}
