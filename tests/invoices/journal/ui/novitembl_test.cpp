#include "invoices/journal/ui/novitembl.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "data/dataset.h"
#include "ledger/promet.h"
#include "platform/dbf/table.h"
#include "support/cash_box_tables.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"

using testing_support::cash_box_marks;
using testing_support::message_recorder;
using testing_support::when_open;
using testing_support::write_cash_box;

namespace {

platform::date day(int m, int d) { return *platform::date::from_ymd(2019, m, d); }

// Cash box 1 in the folder "bl" of the data set, the period March 2019.
struct cash_box : testing_support::dataset_fixture {
  cash_box() {
    ws->settings.korgodina = "2019";
    ws->settings.korracblagajna = "11311";
    ws->settings.korsveneproknj = false;
    ws->settings.korputbl = bl;
    ws->period.datod = day(3, 1);
    ws->period.datdo = day(3, 31);
  }
  const std::string bl = dir.file("bl");
  // The headers in the data folder's file, as another program reads it.
  uint32_t headers() {
    auto& e = platform::default_env();
    auto t = platform::dbf::table::open(e, data::table_path(e, ws->settings.korputbaze, "tem"));
    return t.ok() ? (*t)->count() : 0;
  }
};

}  // namespace

// The dialog opens on the period and the proposed description; leaving a
// period field reads it and rebuilds the description; "sve neproknjiženo"
// writes its setting and disables the period; a blank number keeps the
// dialog open; OK writes the voucher of the period's documents and closes.
TEST(novitembl_window, proposes_reads_the_period_and_builds_the_voucher) {
  cash_box f;
  app::workspace& ws = *f.ws;
  write_cash_box(f.bl, "kur", R"([["U1", 1, "2019-03-02", false, [["", "", "63611", 5]]],
                                  ["U2", 2, "2019-04-02", false, [["", "", "63611", 7]]]])");
  write_cash_box(f.bl, "kir", "[]");
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  when_open<invoices::ui::novitembl>([&](invoices::ui::novitembl* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "nova blagajna");
    EXPECT_EQ(d->od()->text().toStdString(), "01.03.2019");
    EXPECT_EQ(d->do_()->text().toStdString(), "31.03.2019");
    EXPECT_EQ(d->opis()->text().toStdString(), "blagajna");
    EXPECT_FALSE(d->sve()->isChecked());
    EXPECT_TRUE(d->od()->isEnabled());

    d->do_()->setFocus();
    d->do_()->setText("15.03.2019");
    QTest::keyClick(d->do_(), Qt::Key_Tab);
    EXPECT_EQ(ws.period.datdo, day(3, 15));
    EXPECT_EQ(d->opis()->text().toStdString(), "blagajna 01.03.2019 - 15.03.2019");

    d->sve()->click();
    EXPECT_TRUE(ws.settings.korsveneproknj);
    EXPECT_FALSE(d->od()->isEnabled());
    EXPECT_FALSE(d->do_()->isEnabled());
    d->sve()->click();
    EXPECT_FALSE(ws.settings.korsveneproknj);
    EXPECT_TRUE(d->do_()->isEnabled());

    d->broj()->clear();
    d->ok();
    EXPECT_TRUE(d->isVisible());
    d->broj()->setText("8");
    d->ok();
    EXPECT_FALSE(d->isVisible());
  });
  auto made = invoices::ui::izradi_iz_blagajne1(nullptr, ws, *m, ui);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->brojtem, 8);
  EXPECT_EQ(made->imetem, "blagajna 01.03.2019 - 15.03.2019");
  auto lines = ledger::read_voucher(ws, made->codedok);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].racun, "63611");
  EXPECT_EQ((*lines)[1].racun, "11311");
  EXPECT_EQ(cash_box_marks(f.bl, "kur"),
            (std::vector<std::string>{"U1|T|" + made->codedok, "U2|F|"}));
  EXPECT_TRUE(ui.quiet()) << ui.all();
}

// A period without a document to post: OK writes the empty header and
// closes the dialog, with no voucher for the list to open.
TEST(novitembl_window, nothing_to_post_closes_with_no_voucher) {
  cash_box f;
  app::workspace& ws = *f.ws;
  write_cash_box(f.bl, "kur", R"([["U2", 2, "2019-04-02", false, [["", "", "63611", 7]]]])");
  write_cash_box(f.bl, "kir", "[]");
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  const uint32_t before = f.headers();
  bool closed = false;
  when_open<invoices::ui::novitembl>([&](invoices::ui::novitembl* d) {
    d->broj()->setText("8");
    d->ok();
    closed = !d->isVisible();
  });
  auto made = invoices::ui::izradi_iz_blagajne1(nullptr, ws, *m, ui);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(made);
  EXPECT_EQ(f.headers(), before + 1);
  EXPECT_EQ(cash_box_marks(f.bl, "kur"), (std::vector<std::string>{"U2|F|"}));
}

// The close box writes nothing: no header, no mark.
TEST(novitembl_window, the_close_box_writes_nothing) {
  cash_box f;
  app::workspace& ws = *f.ws;
  write_cash_box(f.bl, "kur", R"([["U1", 1, "2019-03-02", false, [["", "", "63611", 5]]]])");
  write_cash_box(f.bl, "kir", "[]");
  message_recorder ui;
  auto m = ledger::novi(ws);
  ASSERT_TRUE(m.ok());
  const uint32_t before = f.headers();
  when_open<invoices::ui::novitembl>([&](invoices::ui::novitembl* d) { d->close(); });
  auto made = invoices::ui::izradi_iz_blagajne1(nullptr, ws, *m, ui);
  EXPECT_FALSE(made);
  EXPECT_EQ(f.headers(), before);
  EXPECT_EQ(cash_box_marks(f.bl, "kur"), (std::vector<std::string>{"U1|F|"}));
}
