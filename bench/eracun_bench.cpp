// The outgoing book's e-invoice statuses over the demo data set of a
// million postings, with 20,000 invoices in book 1 (the demo's invoices
// topped up with copies) and 100,000 rows in the exchange log `eracun`
// (five answers for each invoice, the newest of every seventh one
// "REJECTED"): what the book window does as it opens, the statuses read in
// one pass over the log among it (goal: opening under 0.5 s), and pages of
// the grid with their red rows and the status label of each row, which
// look the statuses up in memory and never read the log.
//
//   eracun_bench [postings] [folder] [pages]
// The folder is made with the demo data when it holds no postings yet
// (demo_folder.h); `pages` grid pages are shown (2000 unless given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/workspace.h"
#include "bench_support.h"
#include "demo_folder.h"
#include "invoices/books/eracun.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/ugovori.h"
#include "kir_fixture.h"
#include "ledger/imena_registara.h"
#include "platform/secret.h"

namespace {

constexpr uint32_t book_size = 20000;
constexpr uint32_t log_size = 100000;
constexpr uint32_t answers_per_invoice = log_size / book_size;

// The log filled with five answers for each invoice of book 1 when it holds
// fewer than `log_size` rows, each at its own second.
platform::status fill_log(app::workspace& ws, const std::vector<uint32_t>& rows) {
  auto log = ws.tables.get("eracun");
  if (log->count() >= log_size) return {};
  auto books = ws.tables.get("kir");
  const invoices::kir_polja f(books->fields());
  int64_t second = 0;
  for (uint32_t answer = 0; answer < answers_per_invoice; ++answer) {
    for (size_t i = 0; i < rows.size() && log->count() < log_size; ++i) {
      auto v = books->peek(rows[i]);
      if (!v) return v.error();
      const invoices::kir k = f.redak(*v);
      auto r = log->blank();
      const int64_t s = ++second;
      char messid[16];
      std::snprintf(messid, sizeof messid, "2026%02lld%02lld%02lld%02lld%02lld",
                    static_cast<long long>(1 + s / 2592000 % 12),
                    static_cast<long long>(1 + s / 86400 % 28),
                    static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60),
                    static_cast<long long>(s % 60));
      const bool last = answer + 1 == answers_per_invoice;
      const bool rejected = last && i % 7 == 0;
      for (auto [field, value] :
           {std::pair{"codekir", k.codekir},
            {"messid", std::string(messid)},
            {"messackid", "ACK-" + std::to_string(s)},
            {"messtype", std::string("9002")},
            {"ackstatus", std::string(rejected ? "REJECTED" : "RECEIVED")},
            {"ackstatcod", std::string(rejected ? "20" : "10")},
            {"ackstattxt", std::string(rejected ? "Račun je odbijen: neispravan OIB kupca"
                                                : "Račun je zaprimljen")}})
        if (auto st = r.set_text(field, value); !st.ok()) return st;
      if (auto n = log->append(r); !n) return n.error();
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  auto folder = bench::demo_folder(e, argc, argv, "eracun");
  if (!folder) return bench::fail(folder.error());
  const std::string& dir = *folder;

  app::workspace ws(e, dir, *platform::secret_key::random());
  if (!bench::open_demo_tables(e, ws, dir)) return 1;
  if (!ws.tables.get("eracun")) {
    std::fprintf(stderr, "the data set has no exchange log eracun\n");
    return 1;
  }
  if (auto st = bench::top_up_kir(ws, book_size); !st.ok()) return bench::fail(st);
  ws.settings.korsaldokir = 1;
  ws.settings.korvrstakir = 1;
  ws.settings.korporkir = 1;
  const invoices::opis_knjige& o = invoices::knjiga_kir();
  auto book = invoices::redovi_knjige(ws, o, 1, 3);
  if (!book) return bench::fail(book.error());
  {
    auto t = std::chrono::steady_clock::now();
    const uint32_t before = ws.tables.get("eracun")->count();
    if (auto st = fill_log(ws, *book); !st.ok()) return bench::fail(st);
    if (ws.tables.get("eracun")->count() != before)
      std::printf("log filled with %u rows in %.1f s\n", ws.tables.get("eracun")->count() - before,
                  bench::seconds_since(t));
  }
  std::printf("postings: %u, outgoing invoices: %u (book 1: %zu), log rows: %u\n",
              ws.tables.get("promet")->count(), ws.tables.get("kir")->count(), book->size(),
              ws.tables.get("eracun")->count());

  // The statuses alone: one pass over the log.
  double scan = 1e9;
  for (int run = 1; run <= 3; ++run) {
    auto t = std::chrono::steady_clock::now();
    auto statuses = invoices::statusi_eracuna::procitaj(ws);
    if (!statuses) return bench::fail(statuses.error());
    scan = std::min(scan, bench::seconds_since(t));
  }
  std::printf("the statuses of every invoice, one pass over the log: %.3f s\n", scan);

  // What the window does as it opens, twice (as kir_bench, with this log).
  double worst = 0;
  invoices::okolnosti_kir state;
  std::vector<uint32_t> rows;
  for (int run = 1; run <= 2; ++run) {
    auto t = std::chrono::steady_clock::now();
    if (auto st = bench::open_kir_window(ws, state, rows); !st.ok()) return bench::fail(st);
    const double sec = bench::seconds_since(t);
    std::printf("opening the window over book 1 (%zu rows), run %d: %.3f s\n", rows.size(), run,
                sec);
    worst = std::max(worst, sec);
  }

  // Pages of 40 rows: every cell with its colour (red for a rejected
  // e-invoice) and the status label of each row as the cursor passes it.
  auto table = ws.tables.get("kir");
  auto log = ws.tables.get("eracun");
  const invoices::kir_polja fields(table->fields());
  ledger::imena_registara names(ws);
  std::mt19937 random(7);
  const int pages = argc > 3 ? std::atoi(argv[3]) : 2000, page = 40;
  size_t characters = 0, red = 0, labelled = 0;
  const uint64_t log_before = log->generation();
  auto t3 = std::chrono::steady_clock::now();
  for (int i = 0; i < pages && !rows.empty(); ++i) {
    const size_t first = random() % rows.size();
    for (size_t r = first; r < std::min(rows.size(), first + page); ++r) {
      auto view = table->peek(rows[r]);
      if (!view) return bench::fail(view.error());
      const invoices::kir k = fields.redak(*view);
      for (const auto& c : invoices::stupci_kir()) {
        characters += invoices::celija_kir(k, c.stupac, state, names).size();
        if (invoices::boja_kir(k, c, state, ws.settings, ws.boje.boja4).green == 0 &&
            c.stupac == invoices::stupac_kir::brojkir)
          ++red;
      }
      const std::string label = state.eracuni.kojistaterac(k.codekir);
      labelled += !label.empty();
    }
  }
  const double per_page = bench::seconds_since(t3) / std::max(pages, 1);
  std::printf(
      "a page of %d rows, 12 columns, colours and status labels: %.3f ms (%zu, %zu red, "
      "%zu labelled)\n",
      page, per_page * 1000, characters, red, labelled);
  std::printf("a page against one pass over the log: %.4f\n", per_page / scan);
  std::printf("the log changed while paging: %s\n", log->generation() == log_before ? "no" : "YES");
  std::printf("peak memory: %ld MiB\n", bench::peak_kib() / 1024);
  bench::goals goals("eracun_bench");
  goals.under("outgoing book with 20,000 invoices and their e-invoice statuses opened, worst run",
              worst, 0.5);
  return goals.exit_code();
}
