// The book window's changes of one invoice, from the keyboard: "storno",
// a number typed in "br.knj.", "briši", and the contract link through its
// picker.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/confirm.h"
#include "invoices/ui/kur.h"
#include "invoices/ui/trazi2ugo.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/settle.h"
#include "support/ui_fakes.h"
#include "support/values.h"

using invoices::ui::kur;
using testing_support::amount;
using testing_support::message_recorder;
using testing_support::settle;
using testing_support::when_open;

namespace {

// Starts the window in book 1 sorted by ascending number, so the test can tell which row lies
// above another when one is deleted.
struct book : testing_support::dataset_fixture {
  book() {
    ws->settings.korgodina = "2019";
    ws->settings.korsaldokur = 1;
    ws->settings.korvrstakur = 1;
    ws->settings.korporkur = 7;  // number, ascending
  }
  // Returns the record number, which stays a valid handle when a row changes its number or place
  // in the grid. A failed insert gives 0 and a recorded failure. All invoices share the partner
  // "S1", the same one the contract below carries.
  uint32_t invoice(const char* code, int64_t broj, const char* svota) {
    auto r = ws->tables.kur().table()->blank();
    EXPECT_TRUE(r.set_text("codekur", code).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(1)).ok());
    EXPECT_TRUE(r.set_number("brojkur", platform::decimal(broj)).ok());
    EXPECT_TRUE(r.set_number("svotaufa", amount(svota)).ok());
    EXPECT_TRUE(r.set_text("skom", "S1").ok());
    EXPECT_TRUE(r.set_text("brojufa", std::string("R-") + code).ok());
    auto n = ws->tables.kur().insert(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }
  // Reads the stored record afresh, so a check sees what was written and not what the grid shows.
  // The result is dereferenced unchecked, so `recno` must be an existing record.
  invoices::kur read(uint32_t recno) {
    return *invoices::procitaj_kur(*ws->tables.get("kur"), recno);
  }
};

// Looks the row up by record number on each call, because a reversal, a new number or a deletion
// can move rows.
QString cell(kur& w, uint32_t recno, int column) {
  return w.model()
      ->data(w.model()->index(w.model()->row_of(recno), column), Qt::DisplayRole)
      .toString();
}

}  // namespace

TEST(kur_promjene, storno_renumber_delete_and_a_contract_from_the_keyboard) {
  book f;
  app::workspace& ws = *f.ws;
  const uint32_t a = f.invoice("A", 1, "100.00");
  const uint32_t b = f.invoice("B", 2, "200.00");
  const uint32_t c = f.invoice("C", 3, "300.00");
  {
    // A posting of 10.00 tied to invoice number 1 through `ufaifa`. It is there to block the
    // deletion of A further down.
    auto p = ws.tables.promet().table()->blank();
    ASSERT_TRUE(p.set_text("codepro", "P1").ok());
    ASSERT_TRUE(p.set_text("racun", "2211").ok());
    ASSERT_TRUE(p.set_number("ufaifa", platform::decimal(1)).ok());
    ASSERT_TRUE(p.set_number("duguje", amount("10.00")).ok());
    ASSERT_TRUE(ws.tables.promet().insert(p).ok());
    // The one contract in the table, for partner "S1"; the picker is expected to list exactly this
    // entry.
    auto u = ws.tables.get("ugo")->blank();
    ASSERT_TRUE(u.set_text("codeugo", "0001ug").ok());
    ASSERT_TRUE(u.set_text("codedok", "0001ug").ok());
    ASSERT_TRUE(u.set_text("imetem", "Najam").ok());
    ASSERT_TRUE(u.set_text("skom", "S1").ok());
    ASSERT_TRUE(ws.tables.get("ugo")->append(u).ok());
  }
  ledger::pretraga last;
  kur w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  // Answers the questions in place of a user and keeps their texts in `asked`. A plain question
  // gets a yes; the reversal question gets a yes plus the reason "greška", which must end up in
  // the new invoice's `napomenam`.
  app::scripted_confirmer answers;
  answers.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  answers.on_stopustorno = [](const std::string&) {
    return app::stopustorno_odgovor{app::pot_da, "greška"};
  };
  w.set_confirmer(&answers);
  w.show();
  // Key presses and focus depend on an active window, so nothing is typed before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  for (const char* caption : {"briši", "storno", "izbor ugovora", "izbor narudžb.",
                              "briši ugovor / narudžb."})
    EXPECT_TRUE(w.button(QString::fromUtf8(caption))->isEnabled()) << caption;
  EXPECT_TRUE(w.button("novi iz XML datoteke")->isEnabled());

  // "storno" on B: the reversing invoice 4 becomes current.
  w.idi(b);
  QTest::mouseClick(w.button("storno"), Qt::LeftButton);
  settle();
  ASSERT_EQ(answers.asked.back(), "Zaista želite stornirati račun R-B ?");
  // The reversal is a new record, so the current record number must differ from B's. It takes the
  // next number after 3, and B's 200.00 comes back as -200,00.
  const uint32_t s = w.current_recno();
  ASSERT_NE(s, b);
  EXPECT_EQ(cell(w, s, kur::c_brojkur), QString("4"));
  EXPECT_EQ(cell(w, s, kur::c_brojufa), QString("R-B STORNO"));
  EXPECT_EQ(cell(w, s, kur::c_svotaufa), QString("-200,00"));
  EXPECT_EQ(f.read(s).napomenam, "greška");
  // The reversed original is marked as paid as well.
  EXPECT_TRUE(f.read(b).placeno1);

  // C's number typed: 4 is taken, 9 is not.
  auto type_number = [&](uint32_t recno, const char* digits) {
    w.idi(recno);
    w.grid()->setCurrentIndex(w.model()->index(w.model()->row_of(recno), kur::c_brojkur));
    // The first digit opens the cell's editor and the others go to the editor itself: "19" sends 1
    // to the grid and 9 to the line edit. For "4" the rest is empty and only Return follows.
    QTest::keyClick(w.grid(), digits[0]);
    auto* editor = w.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, digits + 1);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
  };
  type_number(c, "4");
  // Number 4 now belongs to the reversing invoice, so C keeps 3 and the user is told why.
  EXPECT_EQ(f.read(c).brojkur, 3);
  ASSERT_EQ(messages.infos.size(), 1u);
  EXPECT_EQ(messages.infos[0], "Broj već postoji.");
  type_number(c, "19");
  EXPECT_EQ(f.read(c).brojkur, 19);
  EXPECT_EQ(cell(w, c, kur::c_brojkur), QString("19"));
  // The renumbered invoice stays current even though the rows are sorted by this very number.
  EXPECT_EQ(w.current_recno(), c);

  // "briši": A has a posting; C goes and the row above it becomes current.
  w.idi(a);
  QTest::mouseClick(w.button(QString::fromUtf8("briši")), Qt::LeftButton);
  settle();
  ASSERT_EQ(messages.stops.size(), 1u);
  EXPECT_EQ(messages.stops[0], "Faktura ne može biti pobrisana jer ima promet.");
  // Four rows: the three invoices and the reversal. The refused deletion of A changed nothing.
  EXPECT_EQ(w.model()->rowCount(), 4);
  w.idi(c);
  QTest::mouseClick(w.button(QString::fromUtf8("briši")), Qt::LeftButton);
  settle();
  // The question names the new number 19, so the renumbering has reached the deletion too.
  EXPECT_EQ(answers.asked.back(), "Zaista želite poništiti račun 19 ?");
  EXPECT_EQ(w.model()->rowCount(), 3);
  // By number the rows ran 1, 2, 4, 19; with 19 gone, the row above it is the reversal.
  EXPECT_EQ(w.current_recno(), s);

  // "izbor ugovora" on B: no row chosen at first; the arrow chooses the
  // contract, Enter links it.
  w.idi(b);
  // Set before the click, so the callback is in place when the picker opens. The same holds for
  // the two pickers below.
  when_open<invoices::ui::trazi2ugo>([&](invoices::ui::trazi2ugo* p) {
    QTest::keyClick(p->popis(), Qt::Key_Return);  // nothing selected: no answer
  });
  QTest::mouseClick(w.button("izbor ugovora"), Qt::LeftButton);
  settle();
  // Enter without a selection must leave the invoice without a contract.
  EXPECT_EQ(f.read(b).codeugo, "");
  bool seen = false;
  when_open<invoices::ui::trazi2ugo>([&](invoices::ui::trazi2ugo* p) {
    seen = true;
    EXPECT_EQ(p->windowTitle(), QString("izbor"));
    ASSERT_EQ(p->popis()->count(), 1);
    EXPECT_TRUE(p->popis()->item(0)->text().startsWith(QString("0 ")));
    // With no link yet, nothing is selected at the start, so a stray Enter can't link the first
    // contract; Down is needed first.
    EXPECT_TRUE(p->popis()->selectedItems().isEmpty());
    QTest::keyClick(p->popis(), Qt::Key_Down);
    EXPECT_TRUE(p->popis()->item(0)->isSelected());
    QTest::keyClick(p->popis(), Qt::Key_Return);
  });
  QTest::mouseClick(w.button("izbor ugovora"), Qt::LeftButton);
  settle();
  ASSERT_TRUE(seen);
  EXPECT_EQ(f.read(b).codeugo, "0001ug");
  // The grid shows the contract's name behind "ug. ", while the record holds only its code.
  EXPECT_EQ(cell(w, b, kur::c_ugovor), QString("ug. Najam"));

  // Esc leaves the link; "briši ugovor / narudžb." removes it.
  when_open<invoices::ui::trazi2ugo>([&](invoices::ui::trazi2ugo* p) {
    // Now that B is linked, the picker opens with its contract already selected, unlike the first
    // time.
    EXPECT_TRUE(p->popis()->item(0)->isSelected());
    QTest::keyClick(p, Qt::Key_Escape);
  });
  QTest::mouseClick(w.button("izbor ugovora"), Qt::LeftButton);
  settle();
  EXPECT_EQ(f.read(b).codeugo, "0001ug");
  QTest::mouseClick(w.button(QString::fromUtf8("briši ugovor / narudžb.")), Qt::LeftButton);
  settle();
  EXPECT_EQ(f.read(b).codeugo, "");
  EXPECT_EQ(cell(w, b, kur::c_ugovor), QString(""));
  // One information message and one stop were expected above, so only errors are ruled out.
  EXPECT_EQ(messages.errors.size(), 0u) << messages.all();
}
