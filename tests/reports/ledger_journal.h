// Generated ledgers, and the same postings as a journal of Ledger, the
// command-line double-entry accounting program (Debian's `ledger`), so that
// its balances can be set beside our trial balance.
//
// An account number becomes a Ledger account whose every level is one more
// digit of it: 41112 is "4:41:411:4111:41112". Ledger's balance of a node
// then covers the postings whose account begins with that prefix, which is
// exactly a row of the trial balance. A posting is one line of the
// voucher's transaction with debit minus credit as its amount; the
// generator makes every voucher balance, as Ledger insists.
//
// Used by the tests (a small data set) and by the benchmark (a million
// postings); header-only, no test framework.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace reports_ledger {

struct generator_options {
  uint32_t postings = 1000;
  uint32_t accounts = 60;
  uint64_t seed = 1;
  int units = 40;
  int partners = 900;
};

// Deterministic pseudo-random numbers (xorshift64*).
class random {
 public:
  explicit random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

 private:
  uint64_t s_;
};

// Account numbers of three to seven digits, some of them extended by a
// digit into a longer account of their own.
inline std::vector<std::string> make_accounts(uint32_t count, random& rng) {
  std::set<std::string> out;
  while (out.size() < count) {
    std::string a(1, static_cast<char>('0' + rng.below(10)));
    const uint32_t length = 3 + rng.below(5);
    while (a.size() < length) a += static_cast<char>('0' + rng.below(10));
    out.insert(a);
    if (a.size() < 7 && rng.below(10) == 0 && out.size() < count)
      out.insert(a + static_cast<char>('0' + rng.below(10)));
  }
  return {out.begin(), out.end()};
}

// Fills the open tables of `ws` (kpl, oje, kom, tem, promet) with a ledger
// of `g.postings` postings (at least two) in balanced vouchers of two to six
// postings over the year 2024. The first voucher is an opening balance.
inline platform::status generate(app::workspace& ws, const generator_options& g) {
  random rng(g.seed);
  const auto accounts = make_accounts(g.accounts, rng);
  auto kpl = ws.tables.get("kpl");
  auto oje = ws.tables.get("oje");
  auto kom = ws.tables.get("kom");
  auto tem = ws.tables.get("tem");
  auto promet = ws.tables.promet().table();
  if (!kpl || !oje || !kom || !tem || !promet)
    return platform::status(platform::error_kind::not_found, "tables not open");
  // The first failure is kept and ends the generation.
  platform::status first;
  auto keep = [&](const platform::status& st) {
    if (first.ok() && !st.ok()) first = st;
  };
  auto add = [&](const std::shared_ptr<platform::dbf::table>& t, const char* code,
                 const std::string& value, const char* name_field, const std::string& name) {
    auto r = t->blank();
    keep(r.set_text(code, value));
    keep(r.set_text(name_field, name));
    if (first.ok()) keep(t->append(r).error());
  };
  for (const auto& a : accounts) add(kpl, "racun", a, "imerac", "konto " + a);
  for (int u = 1; u <= g.units; ++u)
    add(oje, "soje", std::to_string(u), "poje", "jedinica " + std::to_string(u));
  for (int p = 1; p <= g.partners; ++p)
    add(kom, "skom", std::to_string(p), "komitent", "komitent " + std::to_string(p));
  if (!first.ok()) return first;

  const auto& pl = promet->fields();
  const int f_code = pl.find("codepro"), f_dok = pl.find("codedok"), f_dat = pl.find("datum"),
            f_rac = pl.find("racun"), f_soje = pl.find("soje"), f_skom = pl.find("skom"),
            f_dug = pl.find("duguje"), f_pot = pl.find("potrazuje");
  const auto blank = promet->blank();
  const auto first_day = *platform::date::from_ymd(2024, 1, 1);
  uint32_t written = 0;
  for (uint32_t v = 1; written < g.postings && first.ok(); ++v) {
    const std::string code = "T" + std::to_string(v);
    const auto day = first_day.plus_days(rng.below(366));
    auto h = tem->blank();
    keep(h.set_text("codedok", code));
    keep(h.set_number("vrstatem", platform::decimal(1 + rng.below(10))));
    keep(h.set_flag("ps", v == 1));
    keep(tem->append(h).error());

    // Exactly `g.postings` lines: a voucher never leaves a single one over.
    const uint32_t left = g.postings - written;
    uint32_t lines = 2 + rng.below(5);
    if (lines >= left || left < 2)
      lines = std::max<uint32_t>(2, left);
    else if (left - lines == 1)
      ++lines;
    // Cents, debit positive; the last line balances the voucher and is
    // never zero.
    std::vector<int64_t> amounts(lines);
    int64_t sum = 0;
    for (uint32_t i = 0; i + 1 < lines; ++i) {
      amounts[i] = static_cast<int64_t>(1 + rng.below(10000000)) * (rng.below(2) ? -1 : 1);
      sum += amounts[i];
    }
    if (sum == 0) amounts[0] += 1, sum += 1;
    amounts[lines - 1] = -sum;
    for (int64_t amount : amounts) {
      const std::string& acc = accounts[rng.below(static_cast<uint32_t>(accounts.size()))];
      auto r = blank;
      keep(r.set_text(f_code, "P" + std::to_string(++written)));
      keep(r.set_text(f_dok, code));
      keep(r.set_date(f_dat, day));
      keep(r.set_text(f_rac, acc));
      if (rng.below(5) != 0) keep(r.set_text(f_soje, std::to_string(1 + rng.below(g.units))));
      if (acc[0] == '1' || acc[0] == '2')
        keep(r.set_text(f_skom, std::to_string(1 + rng.below(g.partners))));
      keep(r.set_number(amount > 0 ? f_dug : f_pot,
                        platform::decimal::from_units(amount > 0 ? amount : -amount, 2)));
      if (first.ok()) keep(ws.tables.promet().insert(r).error());
    }
  }
  return first;
}

// "4:41:411:4111:41112" for 41112.
inline std::string ledger_name(std::string_view racun) {
  std::string out;
  for (size_t j = 1; j <= racun.size(); ++j) {
    if (j > 1) out += ':';
    out.append(racun.substr(0, j));
  }
  return out;
}

// The postings of `promet` (deleted ones left out) as a Ledger journal: a
// transaction per run of postings of one voucher, dated by its first
// posting.
inline platform::status write_journal(app::workspace& ws, const std::string& path) {
  auto promet = ws.tables.promet().table();
  const auto& l = promet->fields();
  const int f_dok = l.find("codedok"), f_dat = l.find("datum"), f_rac = l.find("racun"),
            f_dug = l.find("duguje"), f_pot = l.find("potrazuje");
  std::string out;
  out.reserve(size_t{promet->count()} * 48);
  std::string last;
  auto st = promet->scan([&](const platform::dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string code(r.raw_text(f_dok));
    if (code != last || out.empty()) {
      const auto d = r.day(f_dat);
      char head[64];
      std::snprintf(head, sizeof head, "\n%04d/%02d/%02d ", d.year(), d.month(), d.day());
      out += head;
      out += code.empty() ? "-" : code;
      out += '\n';
      last = code;
    }
    out += "    ";
    out += ledger_name(r.raw_text(f_rac));
    out += "  ";
    out += (r.number(f_dug) - r.number(f_pot)).to_string(2);
    out += '\n';
    return true;
  });
  if (!st.ok()) return st;
  return ws.env().write_file_atomic(path, out);
}

// Ledger's balance of every node of the account tree, by the node's code
// (the last part of its name), from the output of
//   ledger bal -E --no-total --format "%(partial_account)\t%(account)\t%(display_total)\n"
// A line whose partial name holds several levels (Ledger shows a chain of
// accounts with one child each on one line) gives every level its total.
inline std::map<std::string, platform::decimal> parse_balances(const std::string& output,
                                                               bool* ok = nullptr) {
  std::map<std::string, platform::decimal> out;
  if (ok) *ok = true;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) {
      if (ok) *ok = false;
      continue;
    }
    std::string partial = line.substr(0, t1), full = line.substr(t1 + 1, t2 - t1 - 1);
    auto amount = platform::decimal::parse(line.substr(t2 + 1));
    if (!amount) {
      if (ok) *ok = false;
      continue;
    }
    std::vector<std::string> parts;
    for (size_t a = 0, b; a <= full.size(); a = b + 1) {
      b = full.find(':', a);
      if (b == std::string::npos) b = full.size();
      parts.push_back(full.substr(a, b - a));
    }
    size_t levels = 1;
    for (char c : partial) levels += c == ':';
    for (size_t i = parts.size() - std::min(levels, parts.size()); i < parts.size(); ++i)
      out[parts[i]] = *amount;
  }
  return out;
}

}  // namespace reports_ledger
