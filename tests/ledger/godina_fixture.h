// The fixture of the opening-balance and closing tests: this year's data
// set (ledger_testing::book) with a working year, last year's data folder
// written by Debian's python3-dbf as another installation would leave it,
// and the rows of a built voucher as short texts.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "ledger/novitemps.h"
#include "ledger/promet.h"
#include "support/run.h"

namespace godina_testing {

using ledger_testing::amount;
using ledger_testing::day;

inline const std::string script =
    std::string(RUZUVIVA_SOURCE_DIR) + "/tests/ledger/lanjska_baza.py";

// One posting of last year.
struct lanjska {
  std::string racun;
  const char* duguje = "0";
  const char* potrazuje = "0";
  std::string skom, soje, pozicija;
  int64_t vrstakur = 0, ufaifa = 0, ifaufa = 0;
  std::string codedok = "LANI0001";
  bool deleted = false;
};

// An invoice of last year's books: number, printed number, book.
struct racun {
  int64_t broj;
  std::string tekst;
  int64_t knjiga = 1;
};

inline std::string json_text(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

inline std::string json_of(const std::vector<lanjska>& promet, const std::vector<racun>& kur,
                           const std::vector<racun>& kir) {
  std::ostringstream o;
  o << "{\"promet\": [";
  for (size_t i = 0; i < promet.size(); ++i) {
    const lanjska& p = promet[i];
    o << (i ? ", " : "") << "[" << json_text(p.codedok) << ", " << json_text(p.racun) << ", "
      << json_text(p.skom) << ", " << json_text(p.soje) << ", " << json_text(p.pozicija) << ", "
      << p.duguje << ", " << p.potrazuje << ", " << p.vrstakur << ", " << p.ufaifa << ", "
      << p.ifaufa << ", " << (p.deleted ? "true" : "false") << "]";
  }
  for (auto [name, list] : {std::pair{"kur", &kur}, std::pair{"kir", &kir}}) {
    o << "], \"" << name << "\": [";
    for (size_t i = 0; i < list->size(); ++i) {
      const racun& r = (*list)[i];
      o << (i ? ", " : "") << "[" << r.broj << ", " << json_text(r.tekst) << ", " << r.knjiga
        << "]";
    }
  }
  o << "]}";
  return o.str();
}

// Last year's folder `dir` with these tables, by python3-dbf.
inline void write_last_year(const std::string& dir, const std::vector<lanjska>& promet,
                            const std::vector<racun>& kur = {},
                            const std::vector<racun>& kir = {}) {
  ASSERT_TRUE(platform::default_env().make_dirs(dir).ok());
  auto r = testing_support::run(
      {testing_support::debian_python(), script, "write", dir, json_of(promet, kur, kir)});
  ASSERT_EQ(r.code, 0) << "python3-dbf could not write last year's tables";
}

// Every record of last year's three tables as python3-dbf reads them.
inline std::string read_last_year(const std::string& dir) {
  auto r = testing_support::run({testing_support::debian_python(), script, "read", dir});
  EXPECT_EQ(r.code, 0) << "python3-dbf could not read last year's tables";
  return r.out;
}

// This year's data set in working year `godina`, last year's folder "lani"
// beside it.
class godina : public ledger_testing::book {
 public:
  explicit godina(int year = 2020, bool network = false) : book(network) {
    ws().settings.korgodina = std::to_string(year);
    ws().settings.korputlane = lani();
    ws().lcthishex = "00-11-22-33-44-55";
  }
  std::string lani() const { return file("lani"); }

  // The button's proposal and "OK" with it as proposed, `broj` typed when
  // given; the test fails when either is refused.
  ledger::ishod_novitemps build(int pstip, std::optional<int64_t> broj = {}) {
    auto m = ledger::prijedlog_novitemps(ws(), pstip);
    EXPECT_TRUE(m.ok()) << m.error().describe();
    if (!m) return {};
    if (broj) m->brojtem = *broj;
    auto out = ledger::oknovitemps(ws(), *m);
    EXPECT_TRUE(out.ok()) << out.error().describe();
    return out ? *out : ledger::ishod_novitemps{};
  }

  // The rows of voucher `codedok` in record order as
  // "racun|skom|soje|pozicija|duguje|potrazuje".
  std::vector<std::string> rows(const std::string& codedok) {
    std::vector<std::string> out;
    auto lines = ledger::read_voucher(ws(), codedok);
    EXPECT_TRUE(lines.ok());
    if (!lines) return out;
    for (const auto& p : *lines)
      out.push_back(p.racun + "|" + p.skom + "|" + p.soje + "|" + p.pozicija + "|" +
                    p.duguje.to_string(2) + "|" + p.potrazuje.to_string(2));
    return out;
  }

  // Debit minus credit of every account (`by_partner`: of every account and
  // partner, a payroll partner counted as none) over all live postings.
  std::map<std::string, platform::decimal> balances(bool by_partner = false) {
    std::map<std::string, platform::decimal> out;
    auto t = ws().tables.get("promet");
    for (uint32_t i = 1; i <= t->count(); ++i) {
      auto r = t->read(i);
      if (r->deleted()) continue;
      std::string key = r->text("racun");
      std::string skom = r->text("skom");
      if (by_partner) key += "|" + (skom.rfind("plaće", 0) == 0 ? std::string() : skom);
      out[key] += r->number("duguje") - r->number("potrazuje");
    }
    return out;
  }
};

// Sums of a voucher's rows.
inline ledger::zbroj totals(ledger::ishod_novitemps& o, app::workspace& ws) {
  auto z = ledger::voucher_totals(ws, o.zaglavlje.codedok);
  EXPECT_TRUE(z.ok());
  return z ? *z : ledger::zbroj{};
}

}  // namespace godina_testing
