// The voucher from incoming invoices as case files
// (tests/invoices/cases/temeljnica_kur.txt): a small book and settings in,
// the postings of the voucher and the marks of the invoices out.
//
// Lines besides the data lines of case_file.h:
//   set korobveznikpdv=1 korgodina=2019 ...   settings by name
//   number 7                                  the voucher number OK gets
//   range 1 10 | range 01.03.2019 31.03.2019  the range as typed
//   proposed 1 10 "ura 1 - 10"                what the preparation proposes
//   run                                       the preparation, then OK
//   refused "text"                            ... which writes nothing and
//                                             says this
//   post rb | racun | duguje | potrazuje | skom | naziv | datum | ufaifa | vrstakur
//                                             the next posting of the new
//                                             voucher, in the order written
//   mark 1/3 XXX | mark 1/3 new | mark 1/3 -  the mark of invoice 3 of
//                                             book 1: "XXX", the new
//                                             voucher's code, empty
//   delete                                    the new voucher's postings
//                                             marked deleted
//   refresh                                   the preparation alone
// Every run checks what holds for any voucher: each invoice's postings
// balance, every posting (its VAT lines too) carries its invoice's number
// and key, an incoming invoice's VAT posting's code ends in "01", and the
// header is the one typed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "app/obaze.h"
#include "case_file.h"
#include "fixture.h"
#include "invoices/books/kir.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/noviizkur.h"
#include "ledger/promet.h"
#include "platform/decimal.h"
#include "settings_record/catalogue.h"
#include "support/killing_env.h"
#include "support/workstation.h"
#include "support/xbase.h"

namespace {

namespace dbf = platform::dbf;
using invoices_testing::cells_of;
using invoices_testing::date_of;
using invoices_testing::trimmed;
using invoices_testing::words;

// What a case carries from one line to the next. Data lines gather in `invoice` until `flush`;
// settings, number, range and book stay in force until a later line changes them; `postings` holds
// the last voucher for the `post`, `note` and `delete` lines.
struct case_run {
  std::string name;
  std::unique_ptr<invoices_testing::knjige> book = std::make_unique<invoices_testing::knjige>();
  invoices_testing::described_invoice invoice;
  int64_t number = 7;
  invoices::raspon_racuna raspon;
  // Set by the first `range` line and not reset, so from then on each run of the case uses a typed
  // range. Without it the proposed range is the one that gets posted.
  bool raspon_typed = false;
  std::string voucher;  // code of the last voucher written
  std::vector<ledger::promet> postings;
  // How many of `postings` have been matched by `post` lines, and so also the index of the next
  // one to compare.
  size_t compared = 0;
  bool kir = false;  // "book kir": the outgoing book

  // Defaults only: the constructor runs before any line of the case, so a `set` line can override
  // both.
  case_run() {
    ws().settings.korgodina = "2019";
    ws().settings.korura = false;
  }

  app::workspace& ws() { return book->ws(); }

  // Called first by each step that prepares, posts or reads marks, so that the invoice described
  // by the lines before it is in the book by then.
  void flush(const std::string& where) {
    invoices_testing::flush_invoice(ws(), invoice, where);
  }

  // The preparation, then the typed range over the proposed one.
  platform::result<invoices::osvjezavanje> prepare(ledger::nova_temeljnica& m) {
    // The preparation puts its proposal into `raspon` itself, so the typed values are kept aside.
    // With "range 3 5" and a proposal of 1 to 10, `raspon` is 1 to 10 after the call and 3 to 5
    // again after the next line.
    invoices::raspon_racuna typed = raspon;
    auto done = kir ? invoices::noviizkir(ws(), m, raspon) : invoices::noviizkur(ws(), m, raspon);
    if (raspon_typed) raspon = typed;
    return done;
  }

  // Fails when the voucher has more postings than the case wrote down. It also runs at the start
  // of the next `run`, which replaces the list, so a case has to spell out each voucher in full.
  void finish_postings(const std::string& where) {
    EXPECT_EQ(compared, postings.size()) << where << ": postings not in the case";
  }

  // An empty `refusal` means that the voucher must be made; otherwise it is a text the error
  // message must contain. A failed ASSERT leaves only this method, so the lines after it then work
  // on the postings of the run before.
  void run(const std::string& where, const std::string& refusal) {
    flush(where);
    finish_postings(where);
    auto m = ledger::novi(ws());
    ASSERT_TRUE(m.ok()) << where;
    // Set before the preparation, and expected unchanged on the header that is written.
    m->vrstatem = 3;
    auto prepared = prepare(*m);
    ASSERT_TRUE(prepared.ok()) << where << ": " << prepared.error().describe();
    // Number and date come after the preparation, as a user types them over what the window shows;
    // set earlier, they would be exposed to what the preparation fills in.
    m->brojtem = number;
    m->datumtem = invoices_testing::day(2019, 3, 31);
    // Counted after the preparation, so that a refusal is judged by what OK alone did to the
    // postings table.
    const size_t before = ws().tables.promet().table()->count();
    std::vector<std::string> poruke;
    auto made = kir ? invoices::oknovitemkir(ws(), *m, raspon, poruke)
                    : invoices::oknovitemkur(ws(), *m, raspon, poruke);
    if (!refusal.empty()) {
      ASSERT_FALSE(made.ok()) << where << ": not refused";
      EXPECT_NE(made.error().message().find(refusal), std::string::npos)
          << where << ": " << made.error().message();
      EXPECT_EQ(ws().tables.promet().table()->count(), before) << where;
      // The code is given before anything is written, so it can be used to prove that no header
      // with it exists.
      auto headers = ledger::tem_by_code(ws(), m->codedok);
      ASSERT_TRUE(headers.ok());
      EXPECT_TRUE(headers->empty()) << where << ": a header was written";
      // With the list emptied, a `post` line after a refusal fails and the check for left-over
      // postings passes.
      postings.clear();
      compared = 0;
      return;
    }
    ASSERT_TRUE(made.ok()) << where << ": " << made.error().describe();
    ASSERT_TRUE(*made) << where;
    EXPECT_TRUE(poruke.empty()) << where << ": " << poruke.front();
    voucher = (*made)->codedok;
    EXPECT_EQ((*made)->brojtem, number);
    EXPECT_EQ((*made)->vrstatem, 3);
    auto read = ledger::read_voucher(ws(), voucher);
    ASSERT_TRUE(read.ok());
    postings = *read;
    compared = 0;
    check_every_voucher(where);
  }

  // The numbers and keys of the invoices of the voucher's book.
  std::map<int64_t, std::string> invoice_keys(const std::string& where) {
    std::map<int64_t, std::string> out;
    // Numbers repeat between books: invoice 3 of book 1 and invoice 3 of book 2 would fight over
    // one entry, so only the book chosen in the settings is taken.
    for (const auto& [book, broj, code, mark] : invoices_read(where))
      if (book == platform::whole_part(kir ? ws().settings.korvrstakir : ws().settings.korvrstakur))
        out[broj] = code;
    return out;
  }

  // Book, number, key and mark of every invoice of the book in use.
  std::vector<std::tuple<int64_t, int64_t, std::string, std::string>> invoices_read(
      const std::string& where) {
    // Both books are brought to the same four values, so the callers need not know which one is in
    // use. Records are numbered from 1, and deleted ones are left out.
    std::vector<std::tuple<int64_t, int64_t, std::string, std::string>> out;
    auto t = ws().tables.mirrored(kir ? "kir" : "kur")->table();
    for (uint32_t i = 1; i <= t->count(); ++i) {
      if (kir) {
        auto k = invoices::procitaj_kir(*t, i);
        EXPECT_TRUE(k.ok()) << where;
        if (k.ok() && !k->deleted) out.emplace_back(k->vrstakir, k->brojkir, k->codekir, k->codedok);
      } else {
        auto k = invoices::procitaj_kur(*t, i);
        EXPECT_TRUE(k.ok()) << where;
        if (k.ok() && !k->deleted) out.emplace_back(k->vrstakur, k->brojkur, k->codekur, k->codedok);
      }
    }
    return out;
  }

  void check_every_voucher(const std::string& where) {
    // Debit and credit sums by `naziv`, so the postings of one invoice have to share that text for
    // the balance to come out.
    std::map<std::string, std::pair<platform::decimal, platform::decimal>> by_invoice;
    std::map<int64_t, std::string> keys;
    for (const auto& [broj, code] : invoice_keys(where)) keys[broj] = code;
    // The printed number every posting of an invoice carries in
    // `brfakture`, for the open items and the cards to pair them by.
    std::map<int64_t, std::string> printed;
    auto t = ws().tables.mirrored(kir ? "kir" : "kur")->table();
    for (uint32_t i = 1; i <= t->count(); ++i) {
      if (kir) {
        // A record that cannot be read is passed over without a word here, because `invoices_read`
        // has already reported it through `invoice_keys`.
        auto k = invoices::procitaj_kir(*t, i);
        if (k.ok() && !k->deleted) printed[k->brojkir] = trimmed(k->brojifa);
      } else {
        auto k = invoices::procitaj_kur(*t, i);
        if (k.ok() && !k->deleted) printed[k->brojkur] = trimmed(k->brojufa);
      }
    }
    for (const ledger::promet& p : postings) {
      by_invoice[p.naziv].first += p.duguje;
      by_invoice[p.naziv].second += p.potrazuje;
      // The two link fields differ only in the order of their halves: `ifaufa` points to an
      // outgoing invoice, `ufaifa` to an incoming one.
      const int64_t link = kir ? p.ifaufa : p.ufaifa;
      EXPECT_NE(link, 0) << where << ": a posting without its invoice, on " << p.racun;
      // An unknown number makes an empty entry in `keys`, so a posting that carries a key but
      // points to no invoice of the book fails here.
      EXPECT_EQ(kir ? p.codekir : p.codekur, keys[link])
          << where << ": key of a posting of " << link;
      EXPECT_EQ(trimmed(p.brfakture), printed[link]) << where << ": printed number on " << p.racun;
      // Only codes of exactly 12 characters are held to the ending, and only in the incoming book.
      if (!kir && p.codepro.size() == 12) {
        EXPECT_TRUE(p.codepro.ends_with("01")) << where << ": VAT line code " << p.codepro; }
    }
    // Exact decimals are compared, with no tolerance for rounding: a voucher that is one cent off
    // on an invoice fails.
    for (const auto& [naziv, sums] : by_invoice)
      EXPECT_EQ(sums.first, sums.second) << where << ": invoice " << naziv << " does not balance";
  }

  void post(const std::string& line, const std::string& where) {
    std::vector<std::string> expected;
    // The four characters of the word itself are skipped and the rest is split into cells. The
    // whole lists are compared below, so a line with a cell too many or too few fails as well.
    for (const std::string& c : cells_of(line.substr(line.find("post") + 4)))
      expected.push_back(trimmed(c));
    ASSERT_LT(compared, postings.size()) << where << ": no more postings";
    // The position moves on even if the comparison fails, so one wrong line does not shift the
    // ones after it.
    const ledger::promet& p = postings[compared++];
    // Amounts are compared as text with two decimals: a case has to say "125.00", as "125" would
    // not match.
    auto num = [](const platform::decimal& d) { return d.to_string(2); };
    std::vector<std::string> actual = {std::to_string(p.rb), p.racun,     num(p.duguje),
                                       num(p.potrazuje),     p.skom,      p.naziv,
                                       p.datum.to_string(),  std::to_string(kir ? p.ifaufa : p.ufaifa),
                                       std::to_string(p.vrstakur)};
    EXPECT_EQ(actual, expected) << where;
  }

  // Returns false only for a word it does not know. A known line that fails still returns true,
  // having reported the failure itself. A line with too few words throws from `at`.
  bool step(const std::vector<std::string>& w, const std::string& line, const std::string& where) {
    const std::string& k = w[0];
    if (k == "book") {
      // Has to come before the lines that prepare, post or read marks, since they choose the table
      // and the functions by it. It also sets an account for the outgoing book, which a later
      // `set` line can change.
      kir = w.at(1) == "kir";
      if (kir) ws().settings.korracobavezapdv = "24000";
    } else if (k == "note") {
      // Only postings linked to an invoice have to carry the text; the others are not looked at.
      for (const ledger::promet& p : postings)
        if ((kir ? p.ifaufa : p.ufaifa) != 0) { EXPECT_EQ(p.napomena, w.at(1)) << where; }
    } else if (k == "set") {
      invoices_testing::set_settings(ws(), w, where);
    } else if (k == "number") {
      number = std::stoll(w.at(1));
    } else if (k == "range") {
      raspon_typed = true;
      // A dot in the first value means dates, otherwise numbers. Only that pair is set: "range 1
      // 10" leaves the dates as they were.
      if (w.at(1).find('.') != std::string::npos) {
        raspon.oddatuma = date_of(w.at(1));
        raspon.dodatuma = date_of(w.at(2));
      } else {
        raspon.odbroja = std::stoll(w.at(1));
        raspon.dobroja = std::stoll(w.at(2));
      }
    } else if (k == "proposed") {
      flush(where);
      // Works on a voucher and a range of its own, so the range typed in the case is untouched and
      // the voucher is dropped without OK.
      auto m = ledger::novi(ws());
      // The comma reports the failure and then returns true: the line was understood, only its
      // outcome is wrong.
      if (!m.ok()) return ADD_FAILURE() << where, true;
      invoices::raspon_racuna r;
      auto done = kir ? invoices::noviizkir(ws(), *m, r) : invoices::noviizkur(ws(), *m, r);
      if (!done.ok()) return ADD_FAILURE() << where << ": " << done.error().describe(), true;
      EXPECT_EQ(r.odbroja, std::stoll(w.at(1))) << where;
      EXPECT_EQ(r.dobroja, std::stoll(w.at(2))) << where;
      EXPECT_EQ(m->imetem, w.at(3)) << where;
      // The preparation alone must not count as confirmed.
      EXPECT_FALSE(m->okej);
    } else if (k == "run") {
      run(where, "");
    } else if (k == "refused") {
      run(where, w.at(1));
    } else if (k == "post") {
      post(line, where);
    } else if (k == "mark") {
      mark(w, where);
    } else if (k == "refresh") {
      // No OK follows, so any mark that a later `mark` line finds changed by this step was changed
      // by the preparation.
      flush(where);
      auto m = ledger::novi(ws());
      if (!m.ok()) return ADD_FAILURE() << where, true;
      EXPECT_TRUE(prepare(*m).ok()) << where;
    } else if (k == "delete") {
      // Deleted one by one by record number. The list in memory stays as it was read, so counting
      // the compared postings still works afterwards.
      for (const ledger::promet& p : postings)
        EXPECT_TRUE(ledger::remove_posting(ws(), p.recno).ok()) << where;
    } else {
      return false;
    }
    return true;
  }

  void finish(const std::string& where) { finish_postings(where); }

  void mark(const std::vector<std::string>& w, const std::string& where) {
    flush(where);
    const std::string& which = w.at(1);
    // "1/3" is split at the slash into book 1 and invoice 3.
    const int64_t knjiga = std::stoll(which.substr(0, which.find('/')));
    const int64_t broj = std::stoll(which.substr(which.find('/') + 1));
    // "new" stands for the code of the last voucher that was made; a refused run does not change
    // it.
    std::string expected = w.at(2) == "-" ? "" : w.at(2) == "new" ? voucher : w.at(2);
    // Without this flag an invoice that is not in the book would pass, as the loop would have
    // nothing to compare.
    bool found = false;
    for (const auto& [book, number, code, got] : invoices_read(where)) {
      if (book != knjiga || number != broj) continue;
      found = true;
      EXPECT_EQ(got, expected) << where << ": mark of " << which;
    }
    EXPECT_TRUE(found) << where << ": no invoice " << which;
  }
};

// Both books share one driver. A case starts on the incoming book, so one for outgoing invoices
// has to say `book kir` itself.
TEST(noviizkur, case_files) { invoices_testing::run_cases<case_run>("temeljnica_kur.txt"); }
TEST(noviizkir, case_files) { invoices_testing::run_cases<case_run>("temeljnica_kir.txt"); }

// In network mode every posting of the voucher is also in the shared
// table with the same line code, and the invoices' marks reach the shared
// book, so another workstation does not post them again.
TEST(noviizkur, network_mode_writes_postings_and_marks_to_the_shared_tables) {
  invoices_testing::knjige b(true);
  b.ws().settings.korgodina = "2019";
  b.ws().settings.korobveznikpdv = true;
  // One invoice whose parts add up, 100 and 25 to 125, so that its three postings can balance.
  auto rec = b.ws().tables.kur().table()->blank();
  for (auto st : {rec.set_text("codekur", "MREZA1"), rec.set_number("vrstakur", 1),
                  rec.set_number("brojkur", 5), rec.set_number("svotaufa", 125),
                  rec.set_date("datumufa", invoices_testing::day(2019, 2, 3)),
                  rec.set_text("racund1", "42210"), rec.set_text("racunp1", "22100"),
                  rec.set_number("iznos1", 100), rec.set_number("odbi1", 25)})
    ASSERT_TRUE(st.ok());
  ASSERT_TRUE(b.ws().tables.kur().insert(rec).ok());
  auto m = ledger::novi(b.ws());
  ASSERT_TRUE(m.ok());
  invoices::raspon_racuna r;
  ASSERT_TRUE(invoices::noviizkur(b.ws(), *m, r).ok());
  // The proposal starts at the only invoice in the book, number 5, not at 1.
  EXPECT_EQ(r.odbroja, 5);
  std::vector<std::string> poruke;
  auto made = invoices::oknovitemkur(b.ws(), *m, r, poruke);
  ASSERT_TRUE(made.ok() && *made);
  EXPECT_TRUE(poruke.empty());
  auto local = ledger::read_voucher(b.ws(), (*made)->codedok);
  ASSERT_TRUE(local.ok());
  ASSERT_EQ(local->size(), 3u);

  // Opened anew from the data folder instead of through the workspace, so the check reads what
  // reached the shared file.
  auto shared = dbf::table::open(platform::default_env(),
                                 data::table_path(platform::default_env(), b.data(), "promet"));
  ASSERT_TRUE(shared.ok());
  std::map<std::string, std::pair<platform::decimal, platform::decimal>> there;
  for (uint32_t i = 1; i <= (*shared)->count(); ++i) {
    auto row = (*shared)->read(i);
    ASSERT_TRUE(row.ok());
    if (!row->deleted() && row->text("codedok") == (*made)->codedok)
      there[row->text("codepro")] = {row->number("duguje"), row->number("potrazuje")};
  }
  // The map is keyed by line code, so two postings sharing a code would fall together: three local
  // postings against two entries here would fail.
  ASSERT_EQ(there.size(), local->size());
  for (const ledger::promet& p : *local) {
    ASSERT_TRUE(there.count(p.codepro)) << p.codepro;
    EXPECT_EQ(there[p.codepro].first, p.duguje);
    EXPECT_EQ(there[p.codepro].second, p.potrazuje);
  }
  auto book = b.shared_book();
  // Checked first because indexing the map with an unknown key would quietly create an empty
  // record.
  ASSERT_TRUE(book.count("MREZA1"));
  EXPECT_EQ(book["MREZA1"].text("codedok"), (*made)->codedok);
}

// Fifteen incoming invoices of 2019 not yet posted: three postings each.
void fifteen_invoices(invoices_testing::knjige& b) {
  b.ws().settings.korgodina = "2019";
  b.ws().settings.korobveznikpdv = true;
  // Keys and numbers differ from invoice to invoice, and each is 100 and 25 to 125. Fifteen times
  // three gives the 45 postings the test below counts on; change one and the other has to follow.
  for (int i = 1; i <= 15; ++i) {
    auto rec = b.ws().tables.kur().table()->blank();
    for (auto st : {rec.set_text("codekur", "UK" + std::to_string(i)), rec.set_number("vrstakur", 1),
                    rec.set_number("brojkur", i), rec.set_number("svotaufa", 125),
                    rec.set_date("datumufa", invoices_testing::day(2019, 2, 3)),
                    rec.set_text("racund1", "42210"), rec.set_text("racunp1", "22100"),
                    rec.set_number("iznos1", 100), rec.set_number("odbi1", 25)})
      ASSERT_TRUE(st.ok());
    ASSERT_TRUE(b.ws().tables.kur().insert(rec).ok());
  }
}

// A second workspace on the same program and data folders, with its file access going through `e`.
// The tests close the tables of `b` first. The result is null if it does not open.
std::unique_ptr<app::workspace> opened_on(platform::env& e, invoices_testing::knjige& b) {
  return testing_support::open_workstation(e, b.program(), b.data(), b.ws());
}

// "nova temeljnica" of the incoming book over every invoice not posted:
// the voucher made, or the failure.
platform::result<std::optional<ledger::tem>> post_book(app::workspace& ws,
                                                       testing_support::killing_env* e = nullptr,
                                                       int at = 0) {
  auto m = ledger::novi(ws);
  if (!m) return m.error();
  invoices::raspon_racuna r;
  if (auto st = invoices::noviizkur(ws, *m, r); !st.ok()) return st.error();
  std::vector<std::string> poruke;
  // Armed only now, so that writes are counted from OK on and not from the preparation. With 0
  // nothing is killed and the writes are merely counted; without an environment the voucher is
  // simply made.
  if (e) e->arm(at);
  return invoices::oknovitemkur(ws, *m, r, poruke);
}

// Live headers and postings in the data folder, and the live incoming invoices that carry a
// voucher code.
struct book_state {
  size_t headers = 0, postings = 0, marked = 0;
};

book_state state_of(invoices_testing::knjige& b) {
  book_state s;
  auto& e = platform::default_env();
  for (auto [name, n] : {std::pair{"tem", &s.headers}, std::pair{"promet", &s.postings},
                         std::pair{"kur", &s.marked}}) {
    // Read-only and through the default environment, so that taking the state neither changes the
    // files nor counts as a write.
    auto t = dbf::table::open(e, data::table_path(e, b.data(), name), {.read_only = true});
    EXPECT_TRUE(t.ok());
    if (!t) continue;
    const bool book = std::string(name) == "kur";
    (void)(*t)->scan([&, n = n](const dbf::record_view& r) {
      if (r.deleted()) return true;
      const int f = r.fields().find("codedok");
      // In the invoice book only records with a voucher code count; in the other two tables each
      // live record does.
      if (!book || !r.text(f).empty()) ++*n;
      return true;
    });
  }
  return s;
}

// A first pass counts the writes of an undisturbed run. Then twenty trials each post the same book
// in a child process killed at a chosen write, open the data again in the parent and compare the
// state with the one before.
TEST(noviizkur, a_voucher_of_the_book_killed_at_any_write_is_there_whole_or_not_at_all) {
  REQUIRE_XBASE();
  int writes = 0;
  {
    invoices_testing::knjige b;
    fifteen_invoices(b);
    b.ws().tables.close_all();
    testing_support::killing_env counting;
    auto ws = opened_on(counting, b);
    ASSERT_TRUE(ws);
    auto made = post_book(*ws, &counting, 0);
    ASSERT_TRUE(made.ok() && *made) << (made ? "" : made.error().describe());
    writes = counting.writes_seen();
  }
  // Guards the trials: if hardly any writes were counted, the kill points would prove nothing.
  ASSERT_GT(writes, 20);
  // A fixed seed, so a failing trial comes up again at the same write as long as the number of
  // writes stays the same.
  std::mt19937 rng(5);
  for (int trial = 0; trial < 20; ++trial) {
    // Runs from 1 to writes + 2. With 50 writes, 51 and 52 lie past the last one, so the child
    // finishes and the whole voucher has to be there.
    const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(writes + 2));
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    invoices_testing::knjige b;
    fifteen_invoices(b);
    b.ws().tables.close_all();
    const book_state before = state_of(b);
    // The child leaves through `_exit` on each path, so it neither runs the destructors of the
    // books copied from the parent nor goes on with the remaining tests.
    const pid_t child = ::fork();
    if (child == 0) {
      testing_support::killing_env e;
      auto ws = opened_on(e, b);
      // Codes 2 and 4 mean that the workspace did not open or the voucher was not made without a
      // kill; the parent accepts only SIGKILL or 0, so both fail the test.
      if (!ws) ::_exit(2);
      auto made = post_book(*ws, &e, at);
      e.arm(0);
      ::_exit(made && *made ? 0 : 4);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(child, &st, 0), child);
    ASSERT_TRUE((WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) ||
                (WIFEXITED(st) && WEXITSTATUS(st) == 0))
        << st;
    {
      // The state is judged only after a workstation has opened the data again, as a user would
      // after a crash. The block ends its life before the tables are read.
      auto ws = opened_on(platform::default_env(), b);
      ASSERT_TRUE(ws);
    }
    const book_state after = state_of(b);
    // The header, the 45 postings and the 15 marks, or none of them.
    const bool none = after.headers == before.headers && after.postings == before.postings &&
                      after.marked == before.marked;
    // The marks are compared with 15 itself, since no invoice of the new book was marked before;
    // headers and postings are compared with the state before.
    const bool whole = after.headers == before.headers + 1 &&
                       after.postings == before.postings + 45 && after.marked == 15;
    EXPECT_TRUE(none || whole) << after.headers - before.headers << " "
                               << after.postings - before.postings << " " << after.marked;
    // Whole or none, the three files must also be sound for an independent engine, not just for
    // the code that wrote them.
    for (const char* t : {"tem", "promet", "kur"}) {
      auto v = testing_support::xbase(
          {"verify", data::table_path(platform::default_env(), b.data(), t)});
      EXPECT_EQ(v.code, 0) << t << ": " << v.out;
    }
    // If nothing was kept, nothing may stand in the way either: the same book has to post in full
    // on the next try, with all 45 postings. The tables are closed before the state is read from
    // the files.
    if (none) {
      auto again = opened_on(platform::default_env(), b);
      ASSERT_TRUE(again);
      auto made = post_book(*again);
      ASSERT_TRUE(made.ok() && *made) << (made ? "" : made.error().describe());
      again->tables.close_all();
      EXPECT_EQ(state_of(b).postings, before.postings + 45);
    }
  }
}

}  // namespace
