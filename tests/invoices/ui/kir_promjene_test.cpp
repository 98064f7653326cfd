// The outgoing book window's list edits from the keyboard: a number typed
// in "br.knj.", the ticks, the paid amount typed with "plaćeno", "odznači
// sve", "briši" and the unlink.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "invoices/ui/kir.h"
#include "invoices/ui/placenoi.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/settle.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using invoices::ui::kir;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::settle;
using testing_support::when_open;

namespace {

// Opens on book 1 of 2019. The invoices of other books stay in the same table but out of the list.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korsaldokir = 2;  // the paid amount typed by hand
    ws->settings.korvrstakir = 1;
    ws->settings.korporkir = 3;  // number, ascending
  }
  // Each invoice starts with a linked contract and the payment document "izvod 1", so that the
  // unlink and the payment dialog have something to change. Returns the record number, or 0 when
  // the insert fails.
  uint32_t invoice(const char* code, int64_t knjiga, int64_t broj, bool selekt = false) {
    auto r = ws->tables.kir().table()->blank();
    EXPECT_TRUE(r.set_text("codekir", code).ok());
    EXPECT_TRUE(r.set_number("vrstakir", platform::decimal(knjiga)).ok());
    EXPECT_TRUE(r.set_number("brojkir", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaifa", amount("100.00")).ok());
    EXPECT_TRUE(r.set_text("skom", "7").ok());
    EXPECT_TRUE(r.set_text("codeugo", "0001ug").ok());
    EXPECT_TRUE(r.set_text("placdok", "izvod 1").ok());
    EXPECT_TRUE(r.set_flag("selekt", selekt).ok());
    auto n = ws->tables.kir().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }
  // Reads the record from the table and not from the window's list, so the checks see what was
  // stored. The record number must be a valid one, as the result is used without a check; a
  // deleted record can still be read.
  invoices::kir read(uint32_t recno) {
    return *invoices::procitaj_kir(*ws->tables.get("kir"), recno);
  }
};

}  // namespace

TEST(kir_promjene, number_ticks_paid_amount_marks_delete_and_unlink_from_the_keyboard) {
  book f;
  app::workspace& ws = *f.ws;
  const uint32_t a = f.invoice("A", 1, 1, true);
  const uint32_t b = f.invoice("B", 1, 2, true);
  // Marked like the other two but in book 2, to show that clearing the marks keeps to the book
  // shown.
  const uint32_t other = f.invoice("C", 2, 3, true);
  {
    // A posting for A: "ifaufa" 1 and "vrstakur" 1 name invoice 1 of book 1, and "naziv" repeats
    // the number. B has none, and the deletions at the end depend on that difference.
    auto p = ws.tables.promet().table()->blank();
    ASSERT_TRUE(p.set_text("codepro", "P1").ok());
    ASSERT_TRUE(p.set_text("racun", "1200").ok());
    ASSERT_TRUE(p.set_text("naziv", "ira 1").ok());
    ASSERT_TRUE(p.set_number("ifaufa", platform::decimal(1)).ok());
    ASSERT_TRUE(p.set_number("vrstakur", platform::decimal(1)).ok());
    ASSERT_TRUE(p.set_number("potrazuje", amount("10.00")).ok());
    ASSERT_TRUE(ws.tables.promet().insert(p).ok());
  }
  ledger::pretraga last;
  kir w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  app::scripted_confirmer answers;
  // Answers yes to each question the window asks; the questions are kept in "asked" for the check
  // of the wording.
  answers.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  w.set_confirmer(&answers);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  for (const char* caption : {"briši", "izbor ugovora", "izbor narudžb.",
                              "briši ugovor / narudžb.", "odznači sve"})
    EXPECT_TRUE(w.button(QString::fromUtf8(caption))->isEnabled()) << caption;

  // Types into a cell as a user does. The first key goes to the grid and opens the editor, the
  // rest go to the editor: "11" is one key for each, while "2" leaves nothing more to type. The
  // text must therefore not be empty.
  auto type_in = [&](uint32_t recno, int column, const char* text) {
    w.idi(recno);
    w.grid()->setCurrentIndex(w.model()->index(w.model()->row_of(recno), column));
    QTest::keyClick(w.grid(), text[0]);
    // The editor exists only after the first key, so it is looked up here and not once for the
    // whole test.
    auto* editor = w.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text + 1);
    QTest::keyClick(editor, Qt::Key_Return);
  };

  // A's number: 2 is taken, 11 is not, and its posting follows.
  type_in(a, kir::c_brojkir, "2");
  settle();
  // The refused number leaves the stored 1 in place, and the message tells why.
  EXPECT_EQ(f.read(a).brojkir, 1);
  ASSERT_EQ(messages.infos.size(), 1u);
  EXPECT_EQ(messages.infos[0], "Broj već postoji.");
  type_in(a, kir::c_brojkir, "11");
  settle();
  EXPECT_EQ(f.read(a).brojkir, 11);
  EXPECT_EQ(w.current_recno(), a);
  // Record 1 is the posting inserted above, the only one the test adds.
  auto posting = ws.tables.get("promet")->read(1);
  ASSERT_TRUE(posting.ok());
  EXPECT_EQ(posting->whole("ifaufa"), 11);
  // Six characters cover "ira 11", so whatever follows the number in the name is left out of the
  // comparison.
  EXPECT_EQ(posting->text("naziv").substr(0, 6), "ira 11");

  // The paid amount typed: "plaćeno" opens with it and the stored document;
  // F10 stores what it shows, "X" leaves the typed amount alone.
  bool seen = false;
  when_open<invoices::ui::placenoi>([&](invoices::ui::placenoi* d) {
    seen = true;
    EXPECT_EQ(d->placdok()->text(), QString("izvod 1"));
    d->placdok()->setText("izvod 2");
    QTest::keyClick(d->placdok(), Qt::Key_F10);
  });
  type_in(b, kir::c_placeno, "40");
  settle();
  ASSERT_TRUE(seen);
  EXPECT_EQ(f.read(b).placeno, amount("40.00"));
  EXPECT_EQ(f.read(b).placdok, "izvod 2");
  // Escape drops the dialog's own data only: 55 was typed in the grid and is stored, while the
  // document remains "izvod 2" from the F10 before.
  when_open<invoices::ui::placenoi>(
      [&](invoices::ui::placenoi* d) { QTest::keyClick(d, Qt::Key_Escape); });
  type_in(b, kir::c_placeno, "55");
  settle();
  EXPECT_EQ(f.read(b).placeno, amount("55.00"));
  EXPECT_EQ(f.read(b).placdok, "izvod 2");

  // "odznači sve" clears book 1's marks only, and the row stays.
  w.idi(b);
  QTest::mouseClick(w.button(QString::fromUtf8("odznači sve")), Qt::LeftButton);
  settle();
  EXPECT_FALSE(f.read(a).selekt);
  EXPECT_FALSE(f.read(b).selekt);
  EXPECT_TRUE(f.read(other).selekt);
  EXPECT_EQ(w.current_recno(), b);

  // "briši": A has a posting; B goes.
  w.idi(a);
  // A now has number 11 and its posting moved with it, so the link still holds and the deletion is
  // refused with a stop message.
  QTest::mouseClick(w.button(QString::fromUtf8("briši")), Qt::LeftButton);
  settle();
  ASSERT_EQ(messages.stops.size(), 1u);
  EXPECT_EQ(messages.stops[0], "Faktura ne može biti pobrisana jer ima promet.");
  // A is still the current row after the refusal, so the unlink applies to it. Its posting does
  // not stand in the way of that.
  QTest::mouseClick(w.button(QString::fromUtf8("briši ugovor / narudžb.")), Qt::LeftButton);
  settle();
  EXPECT_EQ(f.read(a).codeugo, "");
  w.idi(b);
  QTest::mouseClick(w.button(QString::fromUtf8("briši")), Qt::LeftButton);
  settle();
  // B kept number 2, since A's attempt to take it was refused.
  EXPECT_EQ(answers.asked.back(), "Zaista želite poništiti račun 2 ?");
  EXPECT_TRUE(f.read(b).deleted);
  // Book 1 had A and B, so one row remains; C belongs to book 2 and is not counted.
  EXPECT_EQ(w.model()->rowCount(), 1);
  EXPECT_EQ(messages.errors.size(), 0u) << messages.all();
}
