// "umetni izvod iz TXT" at the size of a large firm: a bank statement of
// 500 transactions written into a voucher of a data set holding 20,000
// partners and 20,000 incoming invoices, each transaction's partner looked
// up by the payee's OIB, the IBAN, the paid invoice's number or the amount
// and name. Goal: under 1 s for the whole statement, the look-ups and the
// 501 postings with the tidy after them.
//
//   statement_import_bench [folder]
#include <chrono>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/workspace.h"
#include "bench_support.h"
#include "data/dataset.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "ledger/upis_izvoda.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/secret.h"

namespace {

constexpr int partners = 20000, invoices = 20000, transactions = 500;

std::string digits(long v, int width) {
  std::string s = std::to_string(v);
  return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// A record of 1000 blanks with its type at 998 and the fields at their
// places (from 1).
struct zapis {
  std::string l = std::string(1000, ' ');
  explicit zapis(const char* type) { put(998, type); }
  zapis& put(size_t at, const std::string& v) {
    l.replace(at - 1, v.size(), v);
    return *this;
  }
};

std::string iban_of(int i) { return "HR12" + digits(1001005, 7) + digits(i, 10); }
std::string oib_of(int i) { return digits(10000000000L + i, 11); }

}  // namespace

int main(int argc, char** argv) {
  platform::env& e = platform::default_env();
  const std::string dir = argc > 1 ? argv[1] : e.temp_dir() + "/ruzuviva-statement-bench";
  (void)e.remove_tree(dir);
  const std::string data = dir + "/baza", program = dir + "/program";
  if (auto st = data::create_dataset(e, data, program); !st.ok()) return bench::fail(st);
  app::workspace ws(e, program, *platform::secret_key::random());
  ws.settings.korputbaze = data;
  ws.ime_ = "bench";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) {
    std::fprintf(stderr, "%s\n", opened.fatal_message.c_str());
    return 1;
  }
  ws.settings.korputbaze = opened.data_dir;

  auto t = std::chrono::steady_clock::now();
  auto kom = ws.tables.get("kom");
  auto kur = ws.tables.get("kur");
  for (int i = 1; i <= partners; ++i) {
    auto r = kom->blank();
    for (auto st : {r.set_text("skom", std::to_string(i)),
                    r.set_text("komitent", "PARTNER " + std::to_string(i) + " D.O.O."),
                    r.set_text("oib", oib_of(i)), r.set_text("iban", iban_of(i))})
      if (!st.ok()) return bench::fail(st);
    if (auto n = kom->append(r); !n) return bench::fail(n.error());
  }
  for (int i = 1; i <= invoices; ++i) {
    auto r = kur->blank();
    for (auto st : {r.set_number("brojkur", platform::decimal(i)),
                    r.set_text("skom", std::to_string(1 + (i * 7) % partners)),
                    r.set_number("svotaufa", platform::decimal::from_units(1000 + i, 2))})
      if (!st.ok()) return bench::fail(st);
    if (auto n = kur->append(r); !n) return bench::fail(n.error());
  }
  ledger::tem h;
  h.brojtem = 1;
  h.vrstatem = 1;
  h.datumtem = *platform::date::from_ymd(2026, 1, 31);
  h.imetem = "izvod";
  auto made = ledger::upisi_zaglavlje(ws, h);
  if (!made) return bench::fail(made.error());
  std::printf("%d partners, %d incoming invoices made in %.2f s\n", partners, invoices,
              bench::seconds_since(t));

  // Four kinds of look-up in turn: the payee's OIB, the IBAN, the number of
  // the invoice paid, the amount and name of an invoice; every tenth
  // transaction finds nobody.
  std::string file = zapis("903").put(167, "001").l + "\r\n";
  for (int i = 0; i < transactions; ++i) {
    const int p = 1 + (i * 37) % partners, inv = 1 + (i * 53) % invoices;
    zapis z("905");
    const bool out = i % 4 != 0;
    z.put(1, out ? "10" : "20").put(177, "20260115").put(241, "00");
    z.put(228, digits(100 + i, 13));
    switch (i % 10 == 9 ? 4 : i % 4) {
      case 0:
        z.put(37, "UPLATITELJ").put(273, "HR00-12-" + oib_of(p));
        break;
      case 1:
        z.put(3, iban_of(p)).put(37, "PARTNER");
        break;
      case 2:
        z.put(37, "NETKO").put(247, "HR01-" + std::to_string(inv) + "-1");
        break;
      case 3: {
        const int c = 1000 + inv;
        z.put(228, digits(c / 100, 13)).put(241, digits(c % 100, 2));
        // The name compared with its trailing blanks: the whole name.
        z.put(37, "PARTNER " + std::to_string(1 + (inv * 7) % partners) + " D.O.O.");
        break;
      }
      default:
        z.put(37, "NITKO");
    }
    file += z.l + "\r\n";
  }

  t = std::chrono::steady_clock::now();
  auto r = ledger::upisi_izvod(ws, {made->codedok, false, 0}, file);
  const double s = bench::seconds_since(t);
  if (!r) return bench::fail(r.error());
  auto lines = ledger::read_voucher(ws, made->codedok);
  if (!lines) return bench::fail(lines.error());
  size_t found = 0;
  for (const auto& l : *lines) found += !l.skom.empty();
  std::printf("%zu postings written, %zu with a partner found, in %.3f s\n", r->stavki, found, s);
  if (r->stavki != transactions + 1 || found != transactions * 9 / 10) {
    std::fprintf(stderr, "the statement did not come out as made\n");
    return 1;
  }
  (void)e.remove_tree(dir);
  bench::goals goals("statement_import_bench");
  goals.under("a 500-transaction statement against 20,000 partners and invoices", s, 1);
  return goals.exit_code();
}
