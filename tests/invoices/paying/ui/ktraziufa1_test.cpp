/*
 * Drives the list of unpaid invoices through its Qt window over a voucher: rows are ticked through
 * the grid's model, a button is pressed, and the outcome is read back from the invoice books and
 * the voucher's lines. One test reaches the window through the posting window's buttons, the
 * others call traziufa1 with the context held by lista. Invoices go into the book and the voucher
 * is opened before the list, and the steps to take in the window are handed to when_open
 * beforehand, because the checks after the opening call count on the window being closed by then.
 */
#include "invoices/paying/ui/ktraziufa1.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QComboBox>
#include <QTableView>
#include <QTest>

#include "invoices/fixture.h"
#include "invoices/paying/placanje_ufa.h"
#include "invoices/ui/register.h"
#include "ledger/grid.h"
#include "ledger/otvori.h"
#include "ledger/promet.h"
#include "ledger/ui/promet.h"
#include "ledger/ui/register3.h"
#include "platform/text.h"
#include "support/ui_fakes.h"
#include "support/recording_viewer.h"
#include "support/window_wait.h"

using invoices_testing::amount;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

// The incoming list opened straight over voucher 1 of book 1, the
// invoices added first; its messages and viewer recorded.
struct lista {
  invoices_testing::knjige b;
  // A reference into b, so b has to stay declared above it: members are constructed in the order
  // of declaration.
  app::workspace& ws = b.ws();
  message_recorder messages;
  testing_support::recording_viewer viewer;
  ledger::ui::kontekst_prometa k;
  // Kept after the opening because the checks need its codedok to read the voucher's lines and its
  // datumtem as the expected date.
  ledger::tem h;

  lista() { ws.settings.korsaldokur = platform::decimal(2); }
  // The voucher, opened, after the invoices are in the book.
  void temeljnica() {
    // ASSERT_TRUE needs a function returning void, so this can't move into the constructor. A
    // failure leaves only this function: k.temeljnica stays as it was and the test body goes on.
    h = b.voucher(1, 1);
    auto o = ledger::otvori(ws, h.recno);
    ASSERT_TRUE(o.ok());
    k.temeljnica = *o;
  }
  void otvori() { invoices::ui::traziufa1(nullptr, ws, k, messages, viewer); }
};

}  // namespace

// "URA" and "IRA" of the posting grid open the one list window over either
// book; a ticked invoice written comes back as the grid's postings, linked
// to it, and its paid amount is raised.
TEST(ktraziufa1, a_ticked_invoice_written_shows_its_postings_in_the_grid) {
  struct knjiga {
    // Picks the book, and with it the fixture calls, the side of the posting and the link field
    // checked at the end.
    bool izlazna;
    const char* gumb;
    const char* naslov;
    const char* stupac_broja;
    const char* broj_racuna;
    const char* konto;  // the field of the lines the payment goes by
    // The two accounts the invoice of 150 is split over, 100 on the first and 50 on the second, so
    // that one ticked invoice has to give two postings.
    const char* konto1;
    const char* konto2;
  } knjige[] = {
      {false, "URA", "neplaćeni ulazni računi", "broj ufa", "R-12", "racunp", "2200", "2210"},
      {true, "IRA", "neplaćeni izlazni računi", "broj ifa", "12-1-1", "racund", "1200", "1210"},
  };
  for (const knjiga& c : knjige) {
    SCOPED_TRACE(c.gumb);
    invoices_testing::knjige b;
    auto& ws = b.ws();
    ws.settings.korsaldokur = platform::decimal(2);
    ws.settings.korsaldokir = platform::decimal(2);
    ws.settings.kortagpromet = platform::decimal(1);
    b.partner("7", "Partner");
    // The record number of the invoice to be paid, needed to write its split and to read its paid
    // amount back at the end.
    const uint32_t k =
        c.izlazna ? b.invoice_kir({.knjiga = 1, .broj = 12, .svota = "150", .skom = "7",
                                   .brojifa = c.broj_racuna},
                                  "KI12")
                  : b.invoice({.knjiga = 1, .broj = 12, .svota = "150", .skom = "7",
                               .brojufa = c.broj_racuna},
                              "KU12");
    // Held as a std::string so that adding a digit makes the field names: racunp1 and racunp2 for
    // incoming invoices, racund1 and racund2 for outgoing ones.
    const std::string konto = c.konto;
    ASSERT_TRUE(ws.tables.get(c.izlazna ? "kir" : "kur")
                    ->update(k,
                             [&](platform::dbf::record& r) -> platform::status {
                               // All four setters run while the list is being built; the loop then
                               // returns the first status that failed, so that update reports it.
                               for (auto st : {r.set_text(konto + "1", c.konto1),
                                               r.set_number("iznos1", amount("100")),
                                               r.set_text(konto + "2", c.konto2),
                                               r.set_number("iznos2", amount("50"))})
                                 if (!st.ok()) return st;
                               return {};
                             })
                    .ok());
    // A second invoice that stays unticked. Its higher number puts it in row 0, so the invoice to
    // pay is in row 1 and a tick that always hit the first row would be noticed.
    if (c.izlazna)
      b.invoice_kir({.knjiga = 1, .broj = 13, .svota = "40", .skom = "7"}, "KI13");
    else
      b.invoice({.knjiga = 1, .broj = 13, .svota = "40", .skom = "7"}, "KU13");
    auto h = b.voucher(1, 1);
    auto o = ledger::otvori(ws, h.recno);
    ASSERT_TRUE(o.ok());
    ledger::ui::promet w(ws, *o);
    message_recorder messages;
    w.set_messages(&messages);
    invoices::ui::declare_windows(ws.windows);
    w.show();
    ASSERT_TRUE(testing_support::wait_active(&w));

    // Declared outside the callback, with a row count no list can have, so that the checks after
    // the click fail if the window never opens.
    int rows = -1;
    QString title, proposed;
    // Registered before the click on the button, because the list is opened from within that
    // click.
    when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
      title = d->windowTitle();
      auto* m = d->grid()->model();
      rows = m->rowCount();
      // Fatal, since the steps below address row 1 and need it to exist.
      ASSERT_EQ(rows, 2);
      EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), c.stupac_broja);
      // Highest number first: 13, then 12.
      EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), "12");
      EXPECT_EQ(m->data(m->index(1, 6), Qt::DisplayRole).toString(), c.broj_racuna);
      ASSERT_TRUE(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));
      // Runs the event loop for a moment, so that whatever the tick has queued is done before the
      // amount and the cursor are read.
      QTest::qWait(10);
      proposed = m->data(m->index(1, 8), Qt::DisplayRole).toString();
      // The cursor went on to the amount.
      EXPECT_EQ(d->grid()->currentIndex().column(), 8);
      testing_support::press(d, QString::fromUtf8("upiši"));
    });
    w.button(c.gumb)->click();
    QTest::qWait(10);
    EXPECT_EQ(title, QString::fromUtf8(c.naslov));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(proposed, "150,00");
    EXPECT_TRUE(messages.quiet()) << messages.all();
    // The empty first line is swept; the two payment lines are the grid's.
    auto* m = w.grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(
        m->data(m->index(0, ledger::indeks(ledger::stupac::racun)), Qt::DisplayRole).toString(),
        c.konto1);
    EXPECT_EQ(
        m->data(m->index(1, ledger::indeks(ledger::stupac::racun)), Qt::DisplayRole).toString(),
        c.konto2);
    // Read through the ledger by the voucher's code, so that the result is checked apart from what
    // the grid shows.
    auto lines = ledger::read_voucher(ws, h.codedok);
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 2u);
    // A payment debits the supplier; a receipt credits the customer.
    EXPECT_EQ(c.izlazna ? (*lines)[0].potrazuje : (*lines)[0].duguje, amount("100"));
    EXPECT_EQ(c.izlazna ? (*lines)[1].potrazuje : (*lines)[1].duguje, amount("50"));
    // The link holds the invoice's number in the book, 12, and not the document number shown in
    // the list, such as R-12. An outgoing invoice is linked in ifaufa, an incoming one in ufaifa.
    EXPECT_EQ(c.izlazna ? (*lines)[1].ifaufa : (*lines)[1].ufaifa, 12);
    // Both parts count towards the paid amount: 0 before, 100 + 50 = 150 after.
    EXPECT_EQ(c.izlazna ? b.read_kir(k).placeno : b.read(k).placeno, amount("150"));
    w.done(QDialog::Rejected);
  }
}

// The same voucher is tried locked and then unlocked, so the lock alone decides whether the list
// opens.
TEST(ktraziufa1, a_locked_voucher_is_refused_and_x_writes_nothing) {
  lista f;
  f.b.invoice({.knjiga = 1, .broj = 1, .svota = "10"});
  f.temeljnica();
  // Set only in the context handed to the list, which is enough for the refusal. No when_open is
  // registered for this call, as no window is to appear.
  f.k.temeljnica.lokot = true;
  f.otvori();
  EXPECT_EQ(f.messages.infos, std::vector<std::string>{"Temeljnica je zaključana"});
  // The refusal has to come before the list's own table is opened, so its alias must not be found.
  EXPECT_FALSE(f.ws.tables.get(invoices::alias_traziufa1));

  f.k.temeljnica.lokot = false;
  when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
    auto* m = d->grid()->model();
    // Ticked first so that Escape has something to discard; an untouched list would leave the paid
    // amount at zero anyway.
    ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QTest::keyClick(d, Qt::Key_Escape);
  });
  f.otvori();
  EXPECT_TRUE(f.b.read(1).placeno.is_zero());
  // The one line is the empty one an opened voucher starts with.
  EXPECT_EQ(ledger::read_voucher(f.ws, f.h.codedok)->size(), 1u);
}

TEST(ktraziufa1, ispis_prints_the_list_in_the_order_shown) {
  lista f;
  auto& ws = f.ws;
  auto& messages = f.messages;
  auto& viewer = f.viewer;
  // Starts at 1 so that the change can be seen: the box's index 1, the second order, is kept in
  // the setting as 2.
  ws.settings.korporkur1 = platform::decimal(1);
  f.b.invoice({.knjiga = 1, .broj = 1, .svota = "10", .komitent = "Zora"});
  f.b.invoice({.knjiga = 1, .broj = 2, .svota = "20", .komitent = "Ana"});
  f.temeljnica();
  std::vector<std::string> first;
  when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
    // By supplier name: Ana, then Zora.
    d->order_box()->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand.
    emit d->order_box()->activated(1);
    auto* m = d->grid()->model();
    // Column 4 shows the supplier's name. The names are collected before printing, to be compared
    // with the order on the page.
    for (int r = 0; r < m->rowCount(); ++r)
      first.push_back(m->data(m->index(r, 4), Qt::DisplayRole).toString().toStdString());
    // Nested because the print window opens out of the list: its steps must be registered before
    // "ispis" is pressed.
    when_open<invoices::ui::kotvkur>([&](invoices::ui::kotvkur* p) { testing_support::press(p, QString::fromUtf8("piši")); });
    testing_support::press(d, "ispis");
    QTest::qWait(5);
    testing_support::press(d, "X");
  });
  f.otvori();
  EXPECT_EQ(first, (std::vector<std::string>{"Ana", "Zora"}));
  EXPECT_EQ(ws.settings.korporkur1, platform::decimal(2));
  EXPECT_TRUE(messages.quiet()) << messages.all();
  // The page of the list in the order shown went to the viewer.
  ASSERT_EQ(viewer.opened.size(), 1u);
  // The page's file name follows the window's title, with plain letters for the accented ones and
  // underscores for the spaces.
  EXPECT_NE(viewer.opened[0].find("neplaceni_ulazni_racuni"), std::string::npos);
  std::ifstream in(viewer.opened[0]);
  // The parentheses around the first iterator keep the line from being parsed as the declaration
  // of a function.
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(page.find("Ana"), std::string::npos);
  EXPECT_LT(page.find("Ana"), page.find("Zora"));
}

// "označi sve" ticks every row without proposing amounts, "makni oznake"
// unticks them all, and "X" closes the list writing nothing.
TEST(ktraziufa1, mark_all_and_unmark_all_then_x_writes_nothing) {
  lista f;
  f.b.invoice({.knjiga = 1, .broj = 1, .svota = "10"});
  f.b.invoice({.knjiga = 1, .broj = 2, .svota = "20"});
  f.temeljnica();
  // Vectors instead of plain counts: if the window never opens they stay empty and the comparisons
  // below fail.
  std::vector<int> ticked_all, ticked_none;
  std::vector<QString> amounts;
  bool closed = false;
  when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
    auto* m = d->grid()->model();
    // Counts the ticked rows anew at each call; the comparison gives 0 or 1, which is added to n.
    auto ticked = [m] {
      int n = 0;
      for (int r = 0; r < m->rowCount(); ++r)
        n += m->data(m->index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
      return n;
    };
    testing_support::press(d, QString::fromUtf8("označi sve"));
    ticked_all.push_back(ticked());
    for (int r = 0; r < m->rowCount(); ++r)
      amounts.push_back(m->data(m->index(r, 8), Qt::DisplayRole).toString());
    testing_support::press(d, "makni oznake");
    ticked_none.push_back(ticked());
    // Ticked again so that "X" closes a list with marked rows, which is the case where something
    // could be written.
    testing_support::press(d, QString::fromUtf8("označi sve"));
    testing_support::press(d, "X");
    // Read inside the callback, while the window certainly still exists.
    closed = !d->isVisible();
  });
  f.otvori();
  EXPECT_EQ(ticked_all, std::vector<int>{2});
  EXPECT_EQ(ticked_none, std::vector<int>{0});
  EXPECT_EQ(amounts, (std::vector<QString>{"0,00", "0,00"}));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(f.messages.quiet()) << f.messages.all();
  EXPECT_TRUE(f.b.read(1).placeno.is_zero());
  EXPECT_TRUE(f.b.read(2).placeno.is_zero());
  EXPECT_EQ(ledger::read_voucher(f.ws, f.h.codedok)->size(), 1u);
}

// The payment lines carry the document and date of the line the posting
// window stands on; without a current line they carry the voucher's date
// and no document.
TEST(ktraziufa1, the_payment_lines_carry_the_document_and_date_of_the_current_line) {
  // Both passes prepare the same line with its own document and date; they differ only in whether
  // tekuci points to it.
  for (bool na_retku : {true, false}) {
    SCOPED_TRACE(na_retku ? "on a line" : "no line");
    lista f;
    const uint32_t k = f.b.invoice({.knjiga = 1, .broj = 1, .svota = "10"});
    ASSERT_TRUE(f.ws.tables.get("kur")
                    ->update(k,
                             [](platform::dbf::record& r) -> platform::status {
                               // The whole 10 goes to one account, so the invoice gives a single
                               // payment line.
                               for (auto st : {r.set_text("racunp1", "2200"),
                                               r.set_number("iznos1", amount("10"))})
                                 if (!st.ok()) return st;
                               return {};
                             })
                    .ok());
    f.temeljnica();
    // The record number of the voucher's first line; 0 would mean there is none to update or stand
    // on.
    const uint32_t prva = f.k.temeljnica.prva_stavka;
    ASSERT_NE(prva, 0u);
    ASSERT_TRUE(f.ws.tables.get("promet")
                    ->update(prva,
                             [](platform::dbf::record& r) -> platform::status {
                               for (auto st : {r.set_text("naziv", "IZVOD 7"),
                                               r.set_date("datum", *platform::date::from_ymd(
                                                                       2019, 3, 5))})
                                 if (!st.ok()) return st;
                               return {};
                             })
                    .ok());
    // Otherwise tekuci keeps its initial value, which stands for no current line.
    if (na_retku) f.k.tekuci = prva;
    when_open<invoices::ui::ktraziufa1>([&](invoices::ui::ktraziufa1* d) {
      auto* m = d->grid()->model();
      ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
      QTest::qWait(10);
      testing_support::press(d, QString::fromUtf8("upiši"));
    });
    f.otvori();
    auto lines = ledger::read_voucher(f.ws, f.h.codedok);
    ASSERT_TRUE(lines.ok());
    // The payment line is found by its link to invoice 1, not by its position. The pointer goes
    // into lines, which has to outlive it.
    const ledger::promet* placanje = nullptr;
    for (const auto& l : *lines)
      if (l.ufaifa == 1) placanje = &l;
    ASSERT_NE(placanje, nullptr);
    EXPECT_EQ(placanje->duguje, amount("10"));
    if (na_retku) {
      EXPECT_EQ(placanje->datum, *platform::date::from_ymd(2019, 3, 5));
      // Trimmed because text fields of a dbf record have a fixed width and may come back padded
      // with spaces.
      EXPECT_EQ(platform::trimmed(placanje->naziv), "IZVOD 7");
    } else {
      EXPECT_EQ(placanje->datum, f.h.datumtem);
      EXPECT_EQ(platform::trimmed(placanje->naziv), "");
    }
  }
}
