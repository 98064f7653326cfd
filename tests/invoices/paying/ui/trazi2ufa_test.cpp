// "izbor": one payment posting recorded on one invoice of either book, from
// the voucher's current posting; the part asked in "iznos".
#include "invoices/paying/ui/trazi2ufa.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/confirm.h"
#include "app/pick_lists.h"
#include "invoices/books/ui/ktrazi2ifa.h"
#include "invoices/fixture.h"
#include "ledger/otvori.h"
#include "ledger/tem.h"
#include "support/ui_fakes.h"
#include "support/window_wait.h"

using invoices_testing::amount;
using invoices_testing::day;
using testing_support::message_recorder;
using testing_support::when_open;

namespace {

// Three invoices of one book, newest first in the list: number 6 of 100,00
// with `placeno` paid, number 5 of 250,00 and number 4 of 100,00.
struct lista {
  invoices_testing::knjige b;
  app::workspace& ws = b.ws();
  // Fixed for the whole fixture: it decides which book is filled, read back and named in the
  // captions.
  bool izlazni;
  // Record numbers of invoices 6, 5 and 4, which stand in rows 0, 1 and 2 of the list.
  uint32_t sest = 0, pet = 0, cetiri = 0;
  message_recorder messages;
  // Answers the replace-or-add question without a window and keeps the questions asked, so a test
  // can also check that there was none.
  app::scripted_confirmer confirm;

  // The book's unpaid invoices, as opening the book lists them.
  app::pick_list neplaceni;

  // The invoices are added from the lowest number up and the list is built last, so it holds all
  // three with the open amounts they have by then. The checks are EXPECT because a fatal assertion
  // can't be used in a constructor.
  explicit lista(bool izlazni_, const char* placeno = "0") : izlazni(izlazni_) {
    if (izlazni) {
      cetiri = b.invoice_kir({.broj = 4, .svota = "100"});
      pet = b.invoice_kir({.broj = 5, .svota = "250"});
      sest = b.invoice_kir({.broj = 6, .svota = "100", .placeno = placeno});
      EXPECT_TRUE(app::build_arifa(ws, neplaceni).ok());
    } else {
      cetiri = b.invoice({.broj = 4, .svota = "100", .komitent = "Prvi"});
      pet = b.invoice({.broj = 5, .svota = "250", .komitent = "Drugi"});
      sest = b.invoice({.broj = 6, .svota = "100", .komitent = "Treći", .placeno = placeno});
      EXPECT_TRUE(app::build_arufa(ws, true, neplaceni).ok());
    }
  }
  app::pick_list& popis() { return neplaceni; }
  // The window works on this fixture's list itself, so payments show up in popis() and the fixture
  // has to outlive the window. Every payment is made with the document "izvod 3" and the date 7
  // May 2019.
  std::unique_ptr<invoices::ui::trazi2ufa> prozor(const char* a) {
    auto p = invoices::otvori_placanje_jednog(popis(), amount(a), "izvod 3", day(2019, 5, 7),
                                              izlazni);
    return std::make_unique<invoices::ui::trazi2ufa>(ws, std::move(p), messages, &confirm);
  }
  // Reads the invoice from its book again after a payment and reduces the two record types to the
  // paid amount and the document, so one check serves both books.
  std::pair<platform::decimal, std::string> placeno(uint32_t recno) {
    if (izlazni) {
      const invoices::kir r = b.read_kir(recno);
      return {r.placeno, r.placdok};
    }
    const invoices::kur r = b.read(recno);
    return {r.placeno, r.placdok};
  }
  std::string lead() const { return izlazni ? "Plaćen izlazni račun br." : "Plati ulazni račun br."; }
};

// fromStdString takes the text as UTF-8, which the accented letters in the captions need.
QString tekst(const std::string& t) { return QString::fromStdString(t); }

}  // namespace

TEST(trazi2ufa, the_whole_amount_on_the_row_of_that_open_amount_then_nothing_left) {
  for (bool izlazni : {false, true}) {
    SCOPED_TRACE(izlazni ? "outgoing" : "incoming");
    lista l(izlazni);
    auto w = l.prozor("250");
    w->show();
    ASSERT_TRUE(testing_support::wait_exposed(w.get()));
    EXPECT_EQ(w->windowTitle(), "izbor");
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_EQ(w->popis()->count(), 3);
    EXPECT_EQ(w->popis()->currentRow(), 1) << "number 5 is open for 250,00";
    EXPECT_EQ(w->puni()->text(), tekst(l.lead() + "5 sa 250,00 kn"));
    EXPECT_EQ(w->dio()->text(), tekst(l.lead() + "5 dijelom od 250,00 kn"));
    w->puni()->click();
    EXPECT_TRUE(l.confirm.asked.empty()) << "nothing paid before: replaced without a question";
    // The payment records its document together with the amount, and the two invoices not chosen
    // stay untouched.
    EXPECT_EQ(l.placeno(l.pet), std::pair(amount("250"), std::string("izvod 3")));
    EXPECT_TRUE(l.placeno(l.sest).first.is_zero());
    EXPECT_TRUE(l.placeno(l.cetiri).first.is_zero());
    // The expected ending is 12 characters, 8 spaces and "0,00", so it covers the right alignment
    // as well. The next test has 7 spaces before "30,00" for the same reason.
    EXPECT_TRUE(w->popis()->item(1)->text().endsWith("        0,00"))
        << w->popis()->item(1)->text().toStdString();
    w->popis()->setFocus();
    // 250 of 250 is recorded, so nothing is left and both captions fall to zero while still naming
    // number 5.
    EXPECT_EQ(w->puni()->text(), tekst(l.lead() + "5 sa 0,00 kn"));
    EXPECT_EQ(w->dio()->text(), tekst(l.lead() + "5 dijelom od 0,00 kn"));
    EXPECT_TRUE(l.messages.quiet()) << l.messages.all();
  }
}

TEST(trazi2ufa, without_a_row_of_that_amount_the_first_is_chosen_and_a_double_click_pays_it) {
  lista l(false);
  auto w = l.prozor("70");
  w->show();
  ASSERT_TRUE(testing_support::wait_exposed(w.get()));
  // The open amounts are 100, 250 and 100; none equals 70, so the choice falls back to the first
  // row.
  EXPECT_EQ(w->popis()->currentRow(), 0);
  EXPECT_EQ(w->puni()->text(), tekst(l.lead() + "6 sa 70,00 kn"));
  // Another row chosen names its number in both captions.
  w->popis()->setCurrentRow(2);
  EXPECT_EQ(w->puni()->text(), tekst(l.lead() + "4 sa 70,00 kn"));
  w->activateWindow();
  ASSERT_TRUE(testing_support::wait_active(w.get()));
  QCoreApplication::processEvents();
  // visualItemRect gives viewport coordinates, so the mouse events below have to go to the
  // viewport and not to the list widget.
  const QRect at = w->popis()->visualItemRect(w->popis()->item(2));
  ASSERT_FALSE(at.isEmpty());
  QTest::mouseClick(w->popis()->viewport(), Qt::LeftButton, {}, at.center());
  QTest::mouseDClick(w->popis()->viewport(), Qt::LeftButton, {}, at.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(l.placeno(l.cetiri).first, amount("70"));
  EXPECT_TRUE(w->popis()->item(2)->text().endsWith("       30,00"));
  // The list's entry is lowered along with the row's text: 100 - 70 = 30.
  EXPECT_EQ(l.popis()[2].amount, amount("30"));
  EXPECT_TRUE(w->x()->hasFocus());
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

// A paid amount asks to replace it or add to it; "X" records nothing.
TEST(trazi2ufa, a_paid_invoice_asks_replace_or_add) {
  // Number 6 is 100 with 30 paid, and 90 is to be recorded. Replacing makes 90 paid and 10 open.
  // Adding makes 30 + 90 = 120 paid and -20 open, so an overpayment is let through. "X" keeps 30
  // paid, 70 open and the whole 90 still to record.
  struct row {
    const char* answer;
    const char* placeno_after;
    const char* open_after;  // the row's open amount in the list
    const char* left;        // the amount left to record
  } rows[] = {
      {"Zamijeni", "90", "10", "0"},
      {"Nadodaj", "120", "-20", "0"},
      {"X", "30", "70", "90"},
  };
  for (bool izlazni : {false, true})
    for (const row& c : rows) {
      SCOPED_TRACE(std::string(izlazni ? "outgoing: " : "incoming: ") + c.answer);
      lista l(izlazni, "30");
      // Gives the row's answer whatever the question says; the wording is checked separately
      // through asked.
      l.confirm.on_stopu1 = [&](const std::string&) { return std::string(c.answer); };
      auto w = l.prozor("90");
      // Number 6 is open for 100 - 30 = 70 here and the others for 250 and 100, so the first row
      // is chosen.
      EXPECT_EQ(w->popis()->currentRow(), 0) << "no row open for 90,00";
      w->puni()->click();
      ASSERT_EQ(l.confirm.asked.size(), 1u);
      EXPECT_EQ(l.confirm.asked[0], invoices::pitanje_zamjene(amount("30"), amount("90")));
      EXPECT_EQ(l.placeno(l.sest).first, amount(c.placeno_after));
      EXPECT_EQ(l.popis()[0].amount, amount(c.open_after));
      EXPECT_EQ(w->placanje().ostatak, amount(c.left));
      // The window's row and the list's entry must carry the same text after any of the answers.
      EXPECT_EQ(w->popis()->item(0)->text().toStdString(), l.popis()[0].text);
    }
}

TEST(trazi2ufa, a_part_leaves_the_rest_to_record_and_x_in_the_part_window_records_nothing) {
  for (bool izlazni : {false, true}) {
    SCOPED_TRACE(izlazni ? "outgoing" : "incoming");
    lista l(izlazni);
    auto w = l.prozor("100");
    w->popis()->setCurrentRow(1);
    std::vector<platform::decimal> proposed;
    std::optional<platform::decimal> typed;
    // Stands in for the "iznos" window: it notes the proposed amount and returns typed, where an
    // empty value means "X". typed is captured by reference, so the test sets the next answer
    // between clicks.
    w->pitaj_dio = [&](const platform::decimal& p) {
      proposed.push_back(p);
      return typed;
    };
    w->dio()->click();  // "X" in "iznos"
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], amount("100")) << "the amount left, below the open 250,00";
    EXPECT_TRUE(l.placeno(l.pet).first.is_zero());
    EXPECT_EQ(w->placanje().ostatak, amount("100"));
    typed = amount("40");
    w->dio()->click();
    EXPECT_EQ(l.placeno(l.pet), std::pair(amount("40"), std::string("izvod 3")));
    // 100 - 40 = 60 is left. Number 5 is still open for 210, so the captions show the smaller 60.
    EXPECT_EQ(w->placanje().ostatak, amount("60"));
    EXPECT_EQ(w->puni()->text(), tekst(l.lead() + "5 sa 60,00 kn"));
    EXPECT_EQ(w->dio()->text(), tekst(l.lead() + "5 dijelom od 60,00 kn"));
    // The rest on another invoice: number 4 proposes its own open amount
    // when that is smaller than what is left.
    w->popis()->setCurrentRow(2);
    // Lowered only in the list, not in the book: the proposal comes from the list's entry, 25
    // against the 60 left. Paying it leaves 60 - 25 = 35.
    l.popis()[2].amount = amount("25");
    typed = amount("25");
    w->dio()->click();
    EXPECT_EQ(proposed.back(), amount("25"));
    EXPECT_EQ(l.placeno(l.cetiri).first, amount("25"));
    EXPECT_EQ(w->placanje().ostatak, amount("35"));
  }
}

// Through the real part window: the proposed amount typed over, and an
// amount that is none refused with the window still open.
TEST(trazi2ufa, the_part_window_takes_the_typed_amount_and_refuses_what_is_none) {
  lista l(false);
  auto w = l.prozor("100");
  w->show();
  ASSERT_TRUE(testing_support::wait_exposed(w.get()));
  // Starts false, so the test also fails if the part window never opens.
  bool refused_open = false;
  when_open<invoices::ui::ktrazi2ufa>([&](invoices::ui::ktrazi2ufa* d) {
    EXPECT_EQ(d->windowTitle(), "iznos");
    EXPECT_EQ(d->iznos()->text(), "100,00");
    // The proposed amount comes up selected, so that typing replaces it.
    EXPECT_EQ(d->iznos()->selectedText(), "100,00");
    // Pasted past what the box lets through as typed.
    d->iznos()->setText("1.23.4");
    d->ok();
    refused_open = d->isVisible();
    // setText leaves nothing selected, and without this the typed 40 would be added to the refused
    // text.
    d->iznos()->selectAll();
    QTest::keyClicks(d->iznos(), "40");
    // F10 confirms the window, this time with 40, so 60 of the 100 is left.
    QTest::keyClick(d->iznos(), Qt::Key_F10);
  });
  w->dio()->click();
  EXPECT_TRUE(refused_open);
  ASSERT_EQ(l.messages.stops.size(), 1u) << l.messages.all();
  // rfind from position 0 finds the text only at the very start, so this checks how the message
  // begins and leaves the rest open.
  EXPECT_EQ(l.messages.stops[0].rfind("Upisani iznos nije ispravan.", 0), 0u)
      << l.messages.stops[0];
  EXPECT_EQ(l.placeno(l.sest).first, amount("40"));
  EXPECT_EQ(w->placanje().ostatak, amount("60"));
}

// Opened from the voucher's current posting: its amount without the sign,
// its document and date; nothing for a posting of no amount, the lock
// message on a locked voucher.
TEST(trazi2ufa, opened_from_the_current_posting) {
  lista l(false);
  const ledger::tem h = l.b.voucher(1, 1);
  auto o = ledger::otvori(l.ws, h.recno);
  ASSERT_TRUE(o.ok());
  ledger::ui::kontekst_prometa k;
  k.temeljnica = *o;
  // The amount stands on the credit side, to show that the sign is dropped: 250 is proposed, which
  // selects number 5 in row 1.
  k.tekuci = l.b.posting({.racun = "1000", .potrazuje = "250", .datum = day(2019, 6, 3)});
  bool shown = false;
  when_open<invoices::ui::trazi2ufa>([&](invoices::ui::trazi2ufa* w) {
    shown = true;
    EXPECT_EQ(w->placanje().ostatak, amount("250"));
    EXPECT_EQ(w->placanje().datum, day(2019, 6, 3));
    EXPECT_EQ(w->popis()->currentRow(), 1);
    // Closes the window without recording anything, so that the call below can return.
    w->reject();
  });
  invoices::ui::traziufa(nullptr, l.ws, k, l.messages, l.neplaceni);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(l.messages.quiet()) << l.messages.all();

  // A posting with neither debit nor credit. No when_open is registered, since the call has to
  // return without a window or a message.
  k.tekuci = l.b.posting({.racun = "1000"});
  invoices::ui::traziufa(nullptr, l.ws, k, l.messages, l.neplaceni);  // opens nothing
  EXPECT_TRUE(l.messages.quiet()) << l.messages.all();

  k.temeljnica.lokot = true;
  // tekuci is still the posting of no amount, so the message also shows that the lock is checked
  // before the amount. The call goes through the entry for outgoing invoices, which has to refuse
  // as well.
  invoices::ui::traziifa(nullptr, l.ws, k, l.messages, l.neplaceni);
  ASSERT_EQ(l.messages.infos.size(), 1u);
  EXPECT_EQ(l.messages.infos[0], ledger::poruka_zakljucana(l.ws.settings));
}
