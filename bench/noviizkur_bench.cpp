// The vouchers from incoming and from outgoing invoices on the demo data
// set of a million postings: each preparation, whose heart is the posted
// test of every invoice of the four books from one pass over the postings
// (goal: under 1 s), and a voucher of 2,000 invoices (goal: under 2 s).
//
//   noviizkur_bench [postings] [folder]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h). The 2,000 invoices are added to book 1 above its
// highest number, each with two cost lines and a deductible VAT, so the
// run's range holds them and only them.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/journal/noviizkir.h"
#include "invoices/journal/noviizkur.h"
#include "ledger/novi.h"
#include "ledger/promet.h"
#include "platform/secret.h"

// The new invoices go in before the preparations run, so the posted test covers them too. The
// header m and the range r are shared by both halves: the incoming book fills and uses them first,
// then the outgoing book starts with a new m and sets its own bounds in r.
int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "noviizkur");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  // The working year follows the clock because the invoices below are dated today; a fixed year
  // would part the two.
  ws.settings.korgodina = std::to_string(e.now().day.year());
  ws.settings.korobveznikpdv = true;
  ws.settings.korvrstakur = platform::decimal(1);
  ws.settings.koruradatum = false;
  std::printf("postings: %u, incoming invoices: %u\n", ws.tables.get("promet")->count(),
              ws.tables.get("kur")->count());

  // The invoices of the voucher.
  auto kur = ws.tables.kur().table();
  // Stays 0 when the book has no invoices, and the new numbers then start at 1.
  int64_t highest = 0;
  {
    const int broj = kur->fields().find("brojkur"), vrsta = kur->fields().find("vrstakur");
    // Record numbers run from 1 to count() inclusive. Deleted records stay in a DBF table until it
    // is packed, so they have to be passed over here.
    for (uint32_t i = 1; i <= kur->count(); ++i) {
      auto r = kur->peek(i);
      if (!r) return bench::fail(r.error());
      // Kinds 0 and 1 are both taken as book 1; a number used under either one pushes the new
      // range up.
      if (!r->deleted() && r->whole(vrsta) <= 1) highest = std::max(highest, r->whole(broj));
    }
  }
  const int racuni = 2000;
  for (int n = 1; n <= racuni; ++n) {
    auto rec = kur->blank();
    // Adding 1,000,000,000 and dropping the first digit pads the number with zeros to nine places:
    // 7 becomes "1000000007", then "B000000007".
    const std::string code = "B" + std::to_string(1000000000 + n).substr(1);
    // The whole list of setters runs before the loop looks at the first status, and the first
    // failure ends the run before anything is inserted. The amounts belong together: 100.00 +
    // 25.00 and 200.00 + 50.00 make the total of 375.00, so a changed line needs a changed total.
    for (auto st : {rec.set_text("codekur", code), rec.set_number("vrstakur", 1),
                    rec.set_number("brojkur", platform::decimal(highest + n)),
                    rec.set_number("svotaufa", *platform::decimal::parse("375.00")),
                    rec.set_date("datumufa", e.now().day), rec.set_date("datumkur", e.now().day),
                    rec.set_text("skom", "1"), rec.set_text("racund1", "42210"),
                    rec.set_text("racunp1", "22100"),
                    rec.set_number("iznos1", *platform::decimal::parse("100.00")),
                    rec.set_number("odbi1", *platform::decimal::parse("25.00")),
                    rec.set_text("racund2", "42220"), rec.set_text("racunp2", "22100"),
                    rec.set_number("iznos2", *platform::decimal::parse("200.00")),
                    rec.set_number("odbi2", *platform::decimal::parse("50.00"))})
      if (!st.ok()) return bench::fail(st);
    auto put = ws.tables.kur().insert(rec);
    if (!put) return bench::fail(put.error());
  }

  double prep = 0;
  ledger::nova_temeljnica m;
  invoices::raspon_racuna r;
  for (int run = 1; run <= 2; ++run) {
    // Each run takes a new voucher header, so the second does not start from what the first left
    // in m. The header of the last run is the one the voucher is made from.
    auto n = ledger::novi(ws);
    if (!n) return bench::fail(n.error());
    m = *n;
    m.vrstatem = 3;
    auto t = std::chrono::steady_clock::now();
    auto done = invoices::noviizkur(ws, m, r);
    if (!done) return bench::fail(done.error());
    const double s = bench::seconds_since(t);
    std::printf("preparation, run %d: %.3f s (%zu marks emptied, %zu marked)\n", run, s,
                done->ispraznjeno, done->oznaceno);
    // Keeps the faster of the two runs. The first has to assign, since a minimum taken against the
    // starting 0 would stay 0.
    prep = run == 1 ? s : std::min(prep, s);
  }
  // Set after the preparation, which is also handed r, so these bounds are the ones in force. Both
  // ends belong to the range: if the highest number was 5,000, it runs from 5,001 to 7,000, which
  // is 2,000 invoices. The description below is built from r and so has to follow.
  r.odbroja = highest + 1;
  r.dobroja = highest + racuni;
  m.imetem = invoices::opis_raspona(r, false);
  auto t = std::chrono::steady_clock::now();
  std::vector<std::string> poruke;
  auto made = invoices::oknovitemkur(ws, m, r, poruke);
  if (!made) return bench::fail(made.error());
  const double voucher = bench::seconds_since(t);
  // Read back once the time has been taken, so adding up the voucher is not part of its figure.
  auto lines = ledger::voucher_totals(ws, (*made)->codedok);
  if (!lines) return bench::fail(lines.error());
  std::printf("voucher of %d invoices: %.3f s (%lld postings, debit %s, credit %s)\n", racuni,
              voucher, static_cast<long long>(lines->stavki), lines->duguje.to_string(2).c_str(),
              lines->potrazuje.to_string(2).c_str());

  // The outgoing book: 2,000 invoices of one claim and one revenue line.
  auto kir = ws.tables.kir().table();
  // Found by the same rule as for the incoming book, but kept apart, as the two books are numbered
  // independently.
  int64_t highest_kir = 0;
  {
    const int broj = kir->fields().find("brojkir"), vrsta = kir->fields().find("vrstakir");
    for (uint32_t i = 1; i <= kir->count(); ++i) {
      auto r = kir->peek(i);
      if (!r) return bench::fail(r.error());
      if (!r->deleted() && r->whole(vrsta) <= 1)
        highest_kir = std::max(highest_kir, r->whole(broj));
    }
  }
  ws.settings.korvrstakir = platform::decimal(1);
  for (int n = 1; n <= racuni; ++n) {
    auto rec = kir->blank();
    const std::string code = "B" + std::to_string(1000000000 + n).substr(1);
    // Here the single line carries the full 125.00 with its tax flag set, and the 25.00 of tax is
    // contained in it; the incoming lines above keep base and tax in separate fields.
    for (auto st : {rec.set_text("codekir", code), rec.set_number("vrstakir", 1),
                    rec.set_number("brojkir", platform::decimal(highest_kir + n)),
                    rec.set_number("svotaifa", *platform::decimal::parse("125.00")),
                    rec.set_number("porez23", *platform::decimal::parse("25.00")),
                    rec.set_number("pdv", 3), rec.set_date("datumifa", e.now().day),
                    rec.set_text("skom", "1"), rec.set_text("racund1", "12000"),
                    rec.set_text("racunp1", "75000"), rec.set_flag("pdv1", true),
                    rec.set_number("iznos1", *platform::decimal::parse("125.00"))})
      if (!st.ok()) return bench::fail(st);
    auto put = ws.tables.kir().insert(rec);
    if (!put) return bench::fail(put.error());
  }
  double prep_kir = 0;
  for (int run = 1; run <= 2; ++run) {
    auto n = ledger::novi(ws);
    if (!n) return bench::fail(n.error());
    // Replaces the whole header, so the incoming voucher's kind and description do not carry over.
    m = *n;
    m.vrstatem = 2;
    auto t2 = std::chrono::steady_clock::now();
    auto done = invoices::noviizkir(ws, m, r);
    if (!done) return bench::fail(done.error());
    const double s = bench::seconds_since(t2);
    std::printf("outgoing preparation, run %d: %.3f s (%zu marks emptied, %zu marked)\n", run, s,
                done->ispraznjeno, done->oznaceno);
    prep_kir = run == 1 ? s : std::min(prep_kir, s);
  }
  // r has served the incoming book until now, so both bounds have to be moved to the outgoing
  // numbers before the voucher is made.
  r.odbroja = highest_kir + 1;
  r.dobroja = highest_kir + racuni;
  auto t3 = std::chrono::steady_clock::now();
  auto made_kir = invoices::oknovitemkir(ws, m, r, poruke);
  if (!made_kir) return bench::fail(made_kir.error());
  const double voucher_kir = bench::seconds_since(t3);
  auto lines_kir = ledger::voucher_totals(ws, (*made_kir)->codedok);
  if (!lines_kir) return bench::fail(lines_kir.error());
  std::printf("voucher of %d outgoing invoices: %.3f s (%lld postings, debit %s, credit %s)\n",
              racuni, voucher_kir, static_cast<long long>(lines_kir->stavki),
              lines_kir->duguje.to_string(2).c_str(), lines_kir->potrazuje.to_string(2).c_str());

  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  // Each book enters with its better preparation, and the slower book is then held to the goal:
  // 0.4 s and 0.7 s would be judged as 0.7 s.
  const double worst_prep = std::max(prep, prep_kir),
               worst_voucher = std::max(voucher, voucher_kir);
  bench::goals goals("noviizkur_bench");
  goals.under("preparation of the voucher from invoices, worse of both books", worst_prep, 1);
  goals.under("voucher of 2,000 invoices, worse of both books", worst_voucher, 2);
  return goals.exit_code();
}
