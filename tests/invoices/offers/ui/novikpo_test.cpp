// The offer header dialogs, the offer list's search, copy and delete, and
// the window "novi iz ponuda".
#include "invoices/offers/ui/novikpo.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "app/ui/bound_controls.h"
#include "app/ui/grid.h"
#include "app/ui/lent_windows.h"
#include "invoices/offers/ponude.h"
#include "invoices/offers/racuni_iz_ponuda.h"
#include "invoices/offers/ui/kpo.h"
#include "invoices/offers/ui/noviizponuda.h"
#include "support/dataset_fixture.h"

namespace {

// The result of from_ymd is dereferenced without a test, so the three numbers have to form a real
// calendar date.
platform::date day(int y, int m, int d) { return *platform::date::from_ymd(y, m, d); }

// Appends the row straight to the table, past the dialogs, and gives back its record number, by
// which the tests later read, find and delete the offer. The checks are EXPECT because ASSERT
// can't be used in a function that returns a value.
uint32_t offer(app::workspace& ws, const std::string& key, const std::string& broj, bool pred,
               const std::string& skom = "", platform::date datum = day(2021, 3, 1)) {
  auto t = ws.tables.get("kpo");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("codekir", key).ok());
  EXPECT_TRUE(r.set_text("brojifa", broj).ok());
  EXPECT_TRUE(r.set_flag("predracun", pred).ok());
  EXPECT_TRUE(r.set_text("skom", skom).ok());
  EXPECT_TRUE(r.set_date("datumifa", datum).ok());
  auto n = t->append(r);
  EXPECT_TRUE(n.ok());
  return *n;
}

void partner(app::workspace& ws, const std::string& skom, const std::string& name) {
  auto t = ws.tables.get("kom");
  auto r = t->blank();
  EXPECT_TRUE(r.set_text("skom", skom).ok());
  EXPECT_TRUE(r.set_text("komitent", name).ok());
  EXPECT_TRUE(t->append(r).ok());
}

// Qt counts 120 units for one wheel notch, so 3 notches send 360 and -1 sends -120. sendEvent
// delivers at once, and the caller can read the changed field on its next line.
void wheel(QWidget* w, int notches) {
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// The dialogs' partner picker and new-partner dialog are the registers',
// found by name: the picker asked for the partners with their IBAN, over
// the offers' own list of them.
TEST(novikpo_dialog, the_partner_windows_are_the_registers_by_name) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  partner(ws, "12", "Kupac d.o.o.");
  EXPECT_EQ(invoices::ui::izbor_kupca_ponude(nullptr, ws), "");  // none declared

  app::pick_request asked;
  size_t rows = 0;
  // The list of partners is counted inside the handler, while the picker would be open, because
  // that is the moment it has to be filled: one partner in the register, one row.
  ws.windows.replace(app::ui::picker_window_name,
                     [&](QWidget*, app::workspace& w,
                         const app::pick_request& r) -> std::optional<app::pick_answer> {
                       asked = r;
                       rows = w.ardob.size();
                       return app::pick_answer{"12", " Kupac d.o.o."};
                     });
  // Only the code of the answer comes back; the name beside it, with its leading blank, is not
  // part of the result.
  EXPECT_EQ(invoices::ui::izbor_kupca_ponude(nullptr, ws), "12");
  EXPECT_EQ(asked.kind, 9);
  EXPECT_EQ(asked.komizboroibiban, 2);
  EXPECT_EQ(rows, 1u);

  auto p = invoices::nova_radna_ponuda(ws);
  ASSERT_TRUE(p.ok());
  // The dialog is built before a new-partner window is declared and still reaches it further down,
  // so the name has to be looked up at each call and not once in the constructor.
  invoices::ui::novikpo d(ws, *p, false);
  EXPECT_FALSE(d.novikom("77"));  // none declared: nothing stored
  std::string code;
  ws.windows.replace(app::ui::new_record_window("novikom"),
                     [&](QWidget*, app::workspace&, const app::ui::new_record_request& r) {
                       code = r.code;
                       return app::ui::new_record{true, r.code};
                     });
  EXPECT_TRUE(d.novikom("77"));
  EXPECT_EQ(code, "77");
}

TEST(novikpo_dialog, partner_code_picker_wheel_and_renumbering) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korrokpon = platform::decimal(3);
  partner(ws, "12", "Kupac d.o.o.");
  // Ten offers, so that the next number shows how numbers are compared: as text "9" would be the
  // highest and give 10, as numbers 10 is the highest and gives 11. Pro forma invoices are counted
  // apart, and three of them give 4.
  for (int i = 1; i <= 10; ++i) offer(ws, "O" + std::to_string(i), std::to_string(i), false);
  for (int i = 1; i <= 3; ++i) offer(ws, "P" + std::to_string(i), std::to_string(i), true);

  auto p = invoices::nova_radna_ponuda(ws);
  ASSERT_TRUE(p.ok());
  p->datumifa = day(2021, 5, 10);
  p->valuta = day(2021, 5, 13);
  invoices::ui::novikpo d(ws, *p, false);
  std::vector<std::string> asked;
  bool store = false;
  // Stands in for the new-partner dialog. It holds `store` by reference, so the test can switch
  // later from a refusal to a stored partner. The hook returns only yes or no; the name has to
  // come from the register, hence the real row.
  d.novikom = [&](const std::string& code) {
    asked.push_back(code);
    if (store) partner(ws, code, "Novi kupac");
    return store;
  };
  std::string picked;
  d.izbor_kupca = [&] { return picked; };
  EXPECT_EQ(d.broj()->text(), QString("11"));
  d.predracun()->click();
  EXPECT_EQ(d.broj()->text(), QString("4"));
  d.predracun()->click();
  EXPECT_EQ(d.broj()->text(), QString("11"));

  // A known code takes the register's name; an unknown one asks novikom
  // and is cleared when nothing was stored there.
  d.sifra()->setText("12");
  // setText moves no focus, so the handler for leaving the field is called directly.
  d.sifra_napustena();
  EXPECT_EQ(d.ime()->text(), QString("Kupac d.o.o."));
  d.sifra()->setText("77");
  d.sifra_napustena();
  // Just one question so far: the known code 12 was resolved without asking.
  EXPECT_EQ(asked, std::vector<std::string>{"77"});
  EXPECT_EQ(d.sifra()->text(), QString());
  EXPECT_EQ(d.ime()->text(), QString());
  store = true;
  d.sifra()->setText("78");
  d.sifra_napustena();
  EXPECT_EQ(d.sifra()->text(), QString("78"));
  EXPECT_EQ(d.ime()->text(), QString("Novi kupac"));
  // The picker closed without a choice empties both.
  d.izaberi_kupca();
  EXPECT_EQ(d.sifra()->text(), QString());
  EXPECT_EQ(d.ime()->text(), QString());
  picked = "12";
  d.izaberi_kupca();
  EXPECT_EQ(d.ime()->text(), QString("Kupac d.o.o."));

  // The wheel on the date moves valid-until with it; on valid-until alone.
  wheel(d.datum(), 3);
  // Three notches are three days: 10 May becomes 13 May and valid-until goes from 13 to 16 May,
  // still three days later.
  EXPECT_EQ(d.datum()->text(), QString("13.05.2021"));
  EXPECT_EQ(d.valuta()->text(), QString("16.05.2021"));
  wheel(d.valuta(), -1);
  EXPECT_EQ(d.valuta()->text(), QString("15.05.2021"));
  EXPECT_EQ(d.datum()->text(), QString("13.05.2021"));

  d.ok();
  ASSERT_NE(d.upisana(), 0u);
  auto stored = invoices::procitaj_ponudu(ws, d.upisana());
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->k.skom, "12");
  EXPECT_EQ(stored->k.brojifa, "11");
  EXPECT_EQ(stored->k.datumifa, day(2021, 5, 13));
  EXPECT_EQ(stored->k.valuta, day(2021, 5, 15));
}

TEST(novikpo_dialog, clearing_the_tick_of_a_pro_forma_invoice_gives_the_next_offer_number) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  offer(ws, "O1", "5", false);
  // The pro forma invoice has number 3 and the highest plain offer 5. Clearing the tick must
  // therefore give 5 + 1 = 6, not the 4 that would follow its own number.
  const uint32_t pred = offer(ws, "P3", "3", true);
  auto p = invoices::procitaj_ponudu(ws, pred);
  ASSERT_TRUE(p.ok());
  invoices::ui::novikpo d(ws, invoices::radna_od(*p), true);
  EXPECT_EQ(d.windowTitle(), QString("izmjena"));
  EXPECT_TRUE(d.predracun()->isChecked());
  d.predracun()->click();
  EXPECT_EQ(d.broj()->text(), QString("6"));
  d.ok();
  // Read under the same record number as before: the edit changes the record in place and adds no
  // second one.
  auto after = invoices::procitaj_ponudu(ws, pred);
  EXPECT_FALSE(after->predracun);
  EXPECT_EQ(after->k.brojifa, "6");
}

// The list's search by number or name, its copy and its delete.
TEST(kpo_window, search_copy_and_delete) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  // The text "14" fits the numbers 14 and 140 but not 15, so the search ends with two hits to
  // choose from.
  const uint32_t a = offer(ws, "A", "14", false, "", day(2021, 3, 1));
  offer(ws, "B", "15", false, "", day(2021, 3, 2));
  const uint32_t c = offer(ws, "C", "140", true, "", day(2021, 3, 3));
  invoices::ui::kpo list(ws);
  // The scripted answers, one for each opening of the search dialog. Once they run out the hook
  // returns nothing, so a search that asked too often would get no text instead of an index past
  // the end.
  std::vector<std::optional<std::string>> texts = {std::string("nema"), std::string("14")};
  size_t asked = 0;
  list.tekst_trazenja = [&]() -> std::optional<std::string> {
    return asked < texts.size() ? texts[asked++] : std::nullopt;
  };
  std::vector<std::string> said;
  list.poruka = [&](const std::string& m) { said.push_back(m); };
  std::vector<uint32_t> offered;
  // Takes the last hit, so that the test can tell the chosen offer from the first one offered. The
  // hits come with the later date first: 3 March, then 1 March.
  list.izbor_pogotka = [&](const std::vector<uint32_t>& hits) -> std::optional<uint32_t> {
    offered = hits;
    return hits.back();
  };
  list.trazi();  // "nema" finds nothing: the message, then the dialog again
  EXPECT_EQ(asked, 2u);
  EXPECT_EQ(said, std::vector<std::string>{"Nema pronađenih."});
  EXPECT_EQ(offered, (std::vector<uint32_t>{c, a}));
  EXPECT_EQ(list.tekuca(), a);

  std::vector<std::string> questions;
  list.pitaj_kopiju = [&](const std::string& q) {
    questions.push_back(q);
    return true;
  };
  list.kopija();
  // The questions are compared letter by letter: this one has a blank before the question mark,
  // the one for deleting has none.
  EXPECT_EQ(questions, std::vector<std::string>{"Zaista želite kopirati ponudu 14 ?"});
  // Three offers and the copy make four rows, and the list now stands on the copy. Its number,
  // 141, is one above the pro forma's 140, not above 15, the highest of the plain offers.
  ASSERT_EQ(list.model()->rows().size(), 4u);
  auto copy = invoices::procitaj_ponudu(ws, list.tekuca());
  EXPECT_EQ(copy->k.brojifa, "141");

  list.pitaj_brisanje = [&](const std::string& q) {
    questions.push_back(q);
    return false;
  };
  // The copy is the current row after copying, so the list must go back to the first offer or the
  // question would name 141.
  list.idi_na(a);
  list.brisi();
  EXPECT_EQ(questions.back(), "Zaista želite poništiti ponudu 14?");
  EXPECT_EQ(list.model()->rows().size(), 4u);
  list.pitaj_brisanje = [](const std::string&) { return true; };
  list.brisi();
  EXPECT_EQ(list.model()->rows().size(), 3u);
  // Deleting only marks the record: it leaves the list but can still be read by its number.
  EXPECT_TRUE(invoices::procitaj_ponudu(ws, a)->k.deleted);
}

TEST(noviizponuda_window, ticks_and_upisi) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  partner(ws, "1", "Kupac");
  offer(ws, "N1", "1", false, "1");
  offer(ws, "N2", "2", false, "1");
  auto rows = invoices::ponude_za_racune(ws);
  ASSERT_TRUE(rows.ok());
  {
    invoices::ui::noviizponuda w(ws, *rows);
    // With no offer ticked, writing still closes the window as accepted; it just makes no
    // invoices, which the empty outgoing book confirms below.
    w.oznaci(false);
    w.upisi();
    EXPECT_TRUE(w.upisano().racuni.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ws.tables.get("kir")->count(), 0u);
  invoices::ui::noviizponuda w(ws, *rows);
  // Clearing first makes sure that the second call sets both ticks itself, whatever state the
  // window opens in.
  w.oznaci(false);
  w.oznaci(true);
  w.upisi();
  EXPECT_EQ(w.upisano().racuni.size(), 2u);
  EXPECT_EQ(ws.tables.get("kir")->count(), 2u);
}

// An offer whose invoice the B2G service rejected is painted red in every
// column but the tick; the others are not.
TEST(kpo_window, rows_of_rejected_e_invoices_are_red) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  // The rejected offer has the later date and so lands in row 0. The check of column 3 below
  // confirms this before colours are compared.
  offer(ws, "ODBIJ", "1", false, "", day(2021, 3, 2));
  offer(ws, "PRIMI", "2", false, "", day(2021, 3, 1));
  auto log = ws.tables.get("eracun");
  // The log rows belong to the offers through codekir; the two differ only in that key and in the
  // status.
  for (auto [key, status] : {std::pair{"ODBIJ", "REJECTED"}, {"PRIMI", "RECEIVED"}}) {
    auto r = log->blank();
    ASSERT_TRUE(r.set_text("codekir", key).ok());
    ASSERT_TRUE(r.set_text("messid", "20260101120000").ok());
    ASSERT_TRUE(r.set_text("ackstatus", status).ok());
    ASSERT_TRUE(r.set_text("ackstattxt", "odgovor").ok());
    ASSERT_TRUE(log->append(r).ok());
  }
  invoices::ui::kpo list(ws);
  QAbstractItemModel* m = list.grid()->model();
  auto colour = [&](int row, int column) {
    // A cell without a background yields a default brush, whose colour is black, so unpainted
    // cells simply compare as not red.
    return m->data(m->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
  };
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), QString("1"));
  for (int c : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(colour(0, c), QColor(255, 0, 0)) << c;
    EXPECT_NE(colour(1, c), QColor(255, 0, 0)) << c;
  }
  EXPECT_NE(colour(0, 4), QColor(255, 0, 0));
}
