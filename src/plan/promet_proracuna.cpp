/*
 * Sums the postings in one pass by the raw bytes of account and position, then merges those sums
 * into account lists in order, one per position and one for all positions. izracunaj builds the
 * whole object; pod and pozicije only read it, first picking a list and then taking a difference
 * or the last of its running totals. Postings changed afterwards do not show in an object already
 * built.
 */
#include "plan/promet_proracuna.h"

#include <algorithm>
#include <map>
#include <optional>

#include "data/code_match.h"
#include "data/posting_pass.h"
#include "platform/text.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

bool begins(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

}  // namespace

// Accounts sharing a prefix stand next to each other in byte order, so lo and hi bound one
// unbroken run. With accounts 321, 3211, 3212, 322 and amounts 10, 20, 30, 40, zbroj is 0, 10, 30,
// 60, 100; for "321" lo is 0 and hi is 3, giving 60 - 0 = 60. An empty `racun` covers the whole
// list.
decimal promet_po_racunima::niz::pod(std::string_view racun) const {
  // A default-constructed niz has no leading zero in zbroj, so indexing it would run past the end.
  if (racuni.empty()) return {};
  auto lo = std::lower_bound(racuni.begin(), racuni.end(), racun,
                             [](const std::string& a, std::string_view b) { return a < b; });
  auto hi = std::partition_point(lo, racuni.end(),
                                 [&](const std::string& a) { return begins(a, racun); });
  return zbroj[static_cast<size_t>(hi - racuni.begin())] -
         zbroj[static_cast<size_t>(lo - racuni.begin())];
}

result<promet_po_racunima> promet_po_racunima::izracunaj(dbf::table& promet, int threads) {
  if (auto st = promet.refresh(); !st.ok()) return st;
  const dbf::layout& l = promet.fields();
  const int racun = l.find("racun"), pozicija = l.find("pozicija"), codedok = l.find("codedok");
  auto amounts = data::posting_amounts::of(l);
  if (racun < 0 || pozicija < 0 || !amounts)
    return status(error_kind::invalid_input,
                  "Tablica prometa nema polja racun, pozicija, duguje i potrazuje.", promet.path());
  const int o_r = l[racun].offset, w_r = l[racun].width;
  const int o_p = l[pozicija].offset, w_p = l[pozicija].width;
  const int o_c = codedok < 0 ? 0 : l[codedok].offset, w_c = codedok < 0 ? 0 : l[codedok].width;
  // The names are converted to the table's code page once, because the pass compares stored bytes.
  // A name without a converted form excludes nothing.
  const std::optional<std::string> klase = data::in_page(l.page(), "klase 3-8");
  const std::optional<std::string> zakljucak = data::in_page(l.page(), "zaključak");
  const int width = w_r + w_p;
  data::posting_pass<1> pass(*amounts, width);
  auto found = pass.run(
      promet, "Iznos knjiženja nije ispravan broj; ostvarenje se ne može izračunati.",
      [&](auto& w, const char* rec, uint32_t recno) {
        if (codedok >= 0) {
          const std::string_view c = platform::trim(data::stored_text(rec + o_c, w_c));
          // Returning true skips the posting and goes on; the false below ends the pass with an
          // error.
          if ((klase && c == *klase) || (zakljucak && c == *zakljucak)) return true;
        }
        // One buffer per thread, reused from posting to posting, so threads never share a key.
        thread_local std::string key;
        key.assign(rec + o_r, static_cast<size_t>(w_r));
        key.append(rec + o_p, static_cast<size_t>(w_p));
        const data::posting_amount* a = w.amount(rec, recno);
        if (!a) return false;
        w.add(w.entry(key.data()), 0, *a);
        return true;
      },
      threads);
  if (!found) return found.error();
  const int ds = amounts->debit_scale(), cs = amounts->credit_scale();
  // Account → sum, for every position and for each one.
  std::map<std::string, decimal> sve;
  std::unordered_map<std::string, std::map<std::string, decimal>> po;
  for (const auto& m : *found) {
    const std::string_view code = m.code;
    const size_t wr = static_cast<size_t>(w_r);
    // Raw keys that differ only in padding become equal here, hence += into the maps below. The
    // length checks matter because substr throws when it starts past the end of the code.
    std::string r = l.page().to_utf8(
        platform::trim(code.substr(0, std::min(wr, code.size())), platform::field_padding));
    std::string p = code.size() > wr ? l.page().to_utf8(platform::trim(code.substr(wr),
                                                                       platform::field_padding))
                                     : std::string();
    const decimal s = m.sums[0].balance(ds, cs);
    sve[r] += s;
    po[p][r] += s;
  }
  // Walking a std::map yields the accounts sorted, which the binary searches in niz::pod rely on.
  // The zero pushed first makes zbroj one longer than racuni.
  auto niz_od = [](const std::map<std::string, decimal>& m) {
    niz n;
    n.racuni.reserve(m.size());
    n.zbroj.reserve(m.size() + 1);
    decimal s;
    n.zbroj.push_back(s);
    for (const auto& [r, x] : m) {
      n.racuni.push_back(r);
      s += x;
      n.zbroj.push_back(s);
    }
    return n;
  };
  promet_po_racunima out;
  out.sve_ = niz_od(sve);
  for (const auto& [p, m] : po) out.po_poziciji_.emplace(p, niz_od(m));
  return out;
}

decimal promet_po_racunima::pod(std::string_view racun, const std::string* pozicija) const {
  // A null position means all of them, while an empty string means the postings without a
  // position.
  if (!pozicija) return sve_.pod(racun);
  auto it = po_poziciji_.find(platform::trimmed(*pozicija));
  return it == po_poziciji_.end() ? decimal() : it->second.pod(racun);
}

decimal promet_po_racunima::pozicije(std::string_view pozicija) const {
  auto it = po_poziciji_.find(platform::trimmed(pozicija));
  return it == po_poziciji_.end() || it->second.zbroj.empty() ? decimal()
                                                              : it->second.zbroj.back();
}

}  // namespace plan
