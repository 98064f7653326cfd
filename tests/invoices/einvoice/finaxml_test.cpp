#include "invoices/einvoice/finaxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/env.h"

using invoices_testing::knjige;
using invoices_testing::racun_kir;

namespace {

// A book with invoices of book 1 stored out of number order, one record of
// book 0 (which counts as book 1) and two invoices of book 2 whose numbers
// fall in the same range.
struct range_book : knjige {
  range_book() {
    ws().settings.korvrstakir = 1;
    ws().settings.korporkir = 1;  // the window shows the numbers descending
    for (auto [knjiga, broj] : std::vector<std::pair<int64_t, int64_t>>{
             {1, 5}, {1, 2}, {2, 3}, {1, 9}, {0, 4}, {1, 3}, {2, 4}, {1, 1}})
      invoice_kir({.knjiga = knjiga, .broj = broj},
                  "K" + std::to_string(knjiga) + "-" + std::to_string(broj));
  }

  // The keys a run over od..do handed to the per-invoice call, in order,
  // and the record it ended on.
  std::pair<std::vector<std::string>, uint32_t> run(int64_t od, int64_t do_) {
    std::vector<std::string> seen;
    auto last = invoices::posalji_raspon(ws(), od, do_, [&](uint32_t recno, const invoices::kir& k) {
      EXPECT_EQ(read_kir(recno).codekir, k.codekir);
      seen.push_back(k.codekir);
    });
    EXPECT_TRUE(last.ok()) << last.error().describe();
    return {seen, last.ok() ? *last : 0};
  }
};

}  // namespace

// A run takes the book shown only, by book number ascending whatever order
// the window shows, both ends included, and ends on the last invoice it
// handled; a range from above its end takes nothing.
TEST(finaxml, a_run_takes_the_book_shown_by_number_ascending) {
  range_book b;
  struct slucaj {
    int64_t knjiga, od, do_;
    std::vector<std::string> kljucevi;
  } cases[] = {
      {1, 2, 5, {"K1-2", "K1-3", "K0-4", "K1-5"}},
      {1, 0, 999999, {"K1-1", "K1-2", "K1-3", "K0-4", "K1-5", "K1-9"}},
      {1, 9, 9, {"K1-9"}},
      {1, 6, 8, {}},
      {1, 5, 2, {}},
      {2, 1, 9, {"K2-3", "K2-4"}},
      {3, 1, 9, {}},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(std::to_string(c.knjiga) + ": " + std::to_string(c.od) + ".." +
                 std::to_string(c.do_));
    b.ws().settings.korvrstakir = c.knjiga;
    auto [seen, last] = b.run(c.od, c.do_);
    EXPECT_EQ(seen, c.kljucevi);
    if (c.kljucevi.empty())
      EXPECT_EQ(last, 0u);
    else
      EXPECT_EQ(b.read_kir(last).codekir, c.kljucevi.back());
  }
}

// Each call sees the invoice as the book holds it when its turn comes, so
// what an earlier call wrote (a new code, a stamp) is not lost; a call that
// writes to the book does not upset the run.
TEST(finaxml, each_call_reads_the_invoice_afresh) {
  range_book b;
  std::vector<std::string> seen;
  auto last = invoices::posalji_raspon(b.ws(), 1, 3, [&](uint32_t recno, const invoices::kir& k) {
    seen.push_back(k.brojifa);
    // The call for number 1 changes the invoice after it, as the send of
    // one invoice might touch another's record.
    if (k.brojkir == 1) {
      auto t = b.ws().tables.get("kir");
      auto rows = invoices::racuni_eracuna(b.ws(), 2, 2);
      ASSERT_TRUE(rows.ok() && rows->size() == 1u);
      auto r = t->read(rows->front());
      ASSERT_TRUE(r.ok());
      ASSERT_TRUE(r->set_text("brojifa", "2-1-1").ok());
      ASSERT_TRUE(t->write(*r).ok());
    }
    (void)recno;
  });
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"", "2-1-1", ""}));
}

// The attachment slots take the types an e-invoice may embed, in any case
// of the extension; anything else is refused naming the file.
TEST(finaxml, attachment_types) {
  struct slucaj {
    const char* path;
    bool ok;
  } cases[] = {
      {"", true},
      {"   ", true},
      {"/home/ana/racun.pdf", true},
      {"/home/ana/RASPORED.PNG", true},
      {"slika.jpeg", true},
      {"tablica.xlsx", true},
      {"popis.csv", true},
      {"popis.ods", true},
      {"/home/ana/ugovor.docx", false},
      {"/home/ana/ugovor.doc", false},
      {"/home/ana/arhiva.zip", false},
      {"/home/ana/bez_nastavka", false},
      {"/home/ana/.pdf", false},
      {"/home/ana/racun.pdf.exe", false},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::status st = invoices::provjeri_prilog(c.path);
    EXPECT_EQ(st.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
      const std::string name = platform::file_name(c.path);
      EXPECT_NE(st.message().find(name), std::string::npos) << st.message();
      EXPECT_NE(st.message().find("PDF"), std::string::npos) << st.message();
    }
  }
}

// "od:" and "do:" hold whole book numbers of up to six digits.
TEST(finaxml, range_boxes) {
  struct slucaj {
    const char* typed;
    int64_t value;  // -1: refused
  } cases[] = {
      {"", 0},        {"  ", 0},      {"7", 7},        {" 12 ", 12}, {"000045", 45},
      {"999999", 999999}, {"1000000", -1}, {"-1", -1}, {"1.5", -1},  {"1,5", -1},
      {"12a", -1},    {"+3", -1},
  };
  for (const slucaj& c : cases) {
    SCOPED_TRACE(c.typed);
    auto n = invoices::broj_raspona(c.typed);
    if (c.value < 0) {
      ASSERT_FALSE(n.ok());
      EXPECT_EQ(n.error().kind(), platform::error_kind::invalid_input);
    } else {
      ASSERT_TRUE(n.ok()) << n.error().describe();
      EXPECT_EQ(*n, c.value);
    }
  }
}
