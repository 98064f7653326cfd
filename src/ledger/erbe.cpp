/*
 * Plans and writes the keys that order a voucher's lines. The planning functions work on copies:
 * they pick a position in the sorted keyed lines, propose a key, and let `place_at` accept it or
 * renumber. The table functions read the voucher's keys, run a planner and write the result
 * through `write_posting`. Keys of existing lines are written before a new line is inserted,
 * because the new key was chosen to fit among the changed ones.
 */
#include "ledger/erbe.h"

#include <algorithm>
#include <optional>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The stored width of `erbe`; a key must fit it with its decimals.
constexpr int erbe_width = 20;

// The record number breaks ties, so lines with equal keys have one definite order even though
// `std::sort` is not stable.
bool by_key(const kljuc& a, const kljuc& b) {
  return a.erbe != b.erbe ? a.erbe < b.erbe : a.recno < b.recno;
}

// The lines that have a key, in the order they are shown.
std::vector<kljuc> keyed(const std::vector<kljuc>& lines) {
  std::vector<kljuc> s;
  for (const auto& l : lines)
    if (!l.erbe.is_zero()) s.push_back(l);
  std::sort(s.begin(), s.end(), by_key);
  return s;
}

// Only the success of the conversion matters here; the text itself is dropped.
bool fits(const decimal& v, int decimals) {
  auto text = v.to_field(erbe_width, decimals);
  return text.ok();
}

// If the division fails the result is `a`. The callers pass the key of a line beside the gap as
// `a`, so `place_at` then finds the candidate equal to a neighbour and renumbers.
decimal midpoint(const decimal& a, const decimal& b, int decimals) {
  auto m = decimal::divide(a + b, decimal(2), decimals);
  return m ? *m : a;
}

// The new line goes between s[i - 1] and s[i]. `candidate` is the key the
// rule gives; when it is not strictly between the two, not positive, or does
// not fit the field, the keyed lines are renumbered with the new line at i.
plan_kljuca place_at(const std::vector<kljuc>& s, size_t i, const decimal& candidate,
                     int decimals) {
  // Rounding comes before the tests because the stored value is what must differ from its
  // neighbours. With ten decimals, the midpoint of 1.0000000000 and 1.0000000001 rounds onto one
  // of the two, fails the strict comparison and leads to renumbering.
  decimal c = candidate.rounded(decimals);
  bool ok = c.sign() > 0 && fits(c, decimals) && (i == 0 || s[i - 1].erbe < c) &&
            (i == s.size() || c < s[i].erbe);
  plan_kljuca p;
  if (ok) {
    p.erbe = c;
    return p;
  }
  // With keys 1, 2 and i = 0, the new line gets 1 and the others become 2 and 3. The loop runs one
  // step past the last line so that i may also be the end.
  int64_t k = 1;
  for (size_t j = 0; j <= s.size(); ++j) {
    if (j == i) p.erbe = decimal(k++);
    if (j < s.size()) {
      decimal n(k++);
      // Lines that already have their number stay out of the plan, so they are not rewritten.
      if (s[j].erbe != n) p.promjene.push_back({s[j].recno, n});
    }
  }
  return p;
}

// Index of the first key greater than `e`, or the size when there is none. `s` must be sorted; a
// line inserted here follows all lines with an equal key.
size_t upper_bound_of(const std::vector<kljuc>& s, const decimal& e) {
  return static_cast<size_t>(
      std::find_if(s.begin(), s.end(), [&](const kljuc& k) { return e < k.erbe; }) - s.begin());
}

// Index of the first key not below `e`, so a line inserted here precedes all lines with an equal
// key.
size_t lower_bound_of(const std::vector<kljuc>& s, const decimal& e) {
  return static_cast<size_t>(
      std::find_if(s.begin(), s.end(), [&](const kljuc& k) { return !(k.erbe < e); }) - s.begin());
}

// An empty result means the record is not among the lines, which differs from a line found with
// key 0.
std::optional<decimal> key_of(const std::vector<kljuc>& lines, uint32_t recno) {
  for (const auto& l : lines)
    if (l.recno == recno) return l.erbe;
  return std::nullopt;
}

decimal highest(const std::vector<kljuc>& lines) {
  decimal h;
  for (const auto& l : lines)
    if (h < l.erbe) h = l.erbe;
  return h;
}

}  // namespace

// With keys 1, 2, 3, a line below 2 gets 2.5 and one below 3 gets 4. The midpoint carries one
// decimal more than the field, and `place_at` does the final rounding.
plan_kljuca erbe_ispod(const std::vector<kljuc>& lines, uint32_t recno, int decimals) {
  decimal e = key_of(lines, recno).value_or(decimal());
  auto s = keyed(lines);
  size_t i = upper_bound_of(s, e);
  decimal c = i < s.size() ? midpoint(e, s[i].erbe, decimals + 1) : e + decimal(1);
  return place_at(s, i, c, decimals);
}

// With keys 1, 2, 3, a line above 2 gets 1.5. Above the first line the candidate is 0, which
// `place_at` refuses, so the new line becomes 1 and the rest 2, 3, 4.
plan_kljuca erbe_iznad(const std::vector<kljuc>& lines, uint32_t recno, int decimals) {
  decimal e = key_of(lines, recno).value_or(decimal());
  auto s = keyed(lines);
  size_t i = lower_bound_of(s, e);
  decimal c = i > 0 ? midpoint(e, s[i - 1].erbe, decimals + 1) : e - decimal(1);
  return place_at(s, i, c, decimals);
}

// With keys 1, 2, 3, a wish for 4 is granted as it is, while a wish for 2 gives 2.5. The wish is
// rounded first so that it compares equal to a stored key.
plan_kljuca erbe_nakon(const std::vector<kljuc>& lines, const decimal& zeljeni, int decimals) {
  auto s = keyed(lines);
  decimal k = zeljeni.rounded(decimals);
  size_t i = upper_bound_of(s, k);
  bool taken = i > 0 && s[i - 1].erbe == k;
  if (!taken) return place_at(s, i, k, decimals);
  // Equal keys would show the new line after the lines that hold the key.
  decimal c = i < s.size() ? midpoint(k, s[i].erbe, decimals + 1) : k + decimal(1);
  return place_at(s, i, c, decimals);
}

decimal erbe_sljedeci(const std::vector<kljuc>& lines) { return highest(lines) + decimal(1); }

decimal erbe_protustavke(const std::vector<kljuc>& lines) { return highest(lines) + decimal(2); }

// Numbers are exchanged, not lines: `fresh[j]` belongs to `s[j]` throughout. Moving the last of 1,
// 2.5, 4 up gives the numbers 1, 3, 2, so 2.5 becomes 3 and 4 becomes 2. A `recno` not in the list
// still gets the plain renumbering.
std::vector<kljuc> pomak(const std::vector<kljuc>& lines, uint32_t recno, int smjer) {
  std::vector<kljuc> s = lines;
  std::sort(s.begin(), s.end(), by_key);
  std::vector<decimal> fresh;
  for (size_t j = 0; j < s.size(); ++j) fresh.push_back(decimal(static_cast<int64_t>(j + 1)));
  auto at = std::find_if(s.begin(), s.end(), [&](const kljuc& k) { return k.recno == recno; });
  if (at != s.end()) {
    auto i = static_cast<int64_t>(at - s.begin());
    int64_t j = i + (smjer < 0 ? -1 : 1);
    if (j >= 0 && j < static_cast<int64_t>(s.size()))
      std::swap(fresh[static_cast<size_t>(i)], fresh[static_cast<size_t>(j)]);
  }
  std::vector<kljuc> out;
  for (size_t j = 0; j < s.size(); ++j)
    if (s[j].erbe != fresh[j]) out.push_back({s[j].recno, fresh[j]});
  return out;
}

// Records 7 and 9 without keys become 1 and 2 if no other line holds either number. If record 3
// already has key 2, the order is 7, 3, 9, and the result is 7 with 1 and 9 with 3; record 3 keeps
// its 2.
std::vector<kljuc> popuna_kljuceva(const std::vector<kljuc>& lines) {
  std::vector<kljuc> empty, rest;
  for (const auto& l : lines) (l.erbe.is_zero() ? empty : rest).push_back(l);
  if (empty.empty()) return {};
  std::sort(empty.begin(), empty.end(),
            [](const kljuc& a, const kljuc& b) { return a.recno < b.recno; });
  std::vector<kljuc> numbered;
  for (size_t j = 0; j < empty.size(); ++j)
    numbered.push_back({empty[j].recno, decimal(static_cast<int64_t>(j + 1))});
  bool clash = std::any_of(rest.begin(), rest.end(), [&](const kljuc& k) {
    return std::any_of(numbered.begin(), numbered.end(),
                       [&](const kljuc& n) { return n.erbe == k.erbe; });
  });
  if (!clash) return numbered;
  // The order the plain numbering would show (equal keys in record order),
  // given distinct keys.
  std::vector<kljuc> all = rest;
  all.insert(all.end(), numbered.begin(), numbered.end());
  std::sort(all.begin(), all.end(), by_key);
  std::vector<kljuc> out;
  for (size_t j = 0; j < all.size(); ++j) {
    decimal n(static_cast<int64_t>(j + 1));
    // The comparison uses the key in `lines`, since `all` already holds the provisional numbers
    // and would make some lines without a key look unchanged.
    auto old = key_of(lines, all[j].recno).value_or(decimal());
    if (old != n) out.push_back({all[j].recno, n});
  }
  return out;
}

result<std::vector<kljuc>> kljucevi(const app::workspace& ws, const std::string& codedok) {
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  std::vector<kljuc> out;
  out.reserve(lines->size());
  for (const auto& p : *lines) out.push_back({p.recno, p.erbe});
  return out;
}

status upisi_kljuceve(app::workspace& ws, const std::vector<kljuc>& promjene) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  for (const auto& k : promjene) {
    // The row is read again so that only `erbe` changes and its other fields keep what the table
    // holds.
    auto r = (*t)->read(k.recno);
    if (!r) return r.error();
    if (auto st = r->set_number("erbe", k.erbe); !st.ok()) return st;
    if (auto st = write_posting(ws, *r, data::mirror_quiet_change); !st.ok()) return st;
  }
  return {};
}

namespace {

// The open table's own definition decides the precision; the catalogue's value serves when the
// table or the field is not there.
int decimals_of_erbe(const app::workspace& ws) {
  auto t = ws.tables.get("promet");
  if (!t) return erbe_decimals;
  int f = t->fields().find("erbe");
  return f < 0 ? erbe_decimals : t->fields()[f].decimals;
}

// Brings the list in memory level with the keys just written, so the voucher need not be read
// again.
void take_changes(std::vector<kljuc>& lines, const std::vector<kljuc>& changes) {
  for (const auto& c : changes)
    for (auto& l : lines)
      if (l.recno == c.recno) l.erbe = c.erbe;
}

}  // namespace

result<uint32_t> umetni(app::workspace& ws, const std::string& codedok, bool locked, uint32_t recno,
                        bool ispod, const umetnuta_stavka& polja) {
  if (locked) return status(error_kind::locked, poruka_zakljucana(ws.settings));
  auto lines = kljucevi(ws, codedok);
  if (!lines) return lines.error();
  if (!key_of(*lines, recno))
    return status(error_kind::not_found, "Stavka nije u ovoj temeljnici.",
                  "promet record " + std::to_string(recno));
  // Planners skip lines with key 0 and would place a line beside such a one ahead of the first
  // keyed line, so the gaps are filled before planning.
  auto filled = popuna_kljuceva(*lines);
  if (auto st = upisi_kljuceve(ws, filled); !st.ok()) return st;
  take_changes(*lines, filled);
  const int decimals = decimals_of_erbe(ws);
  plan_kljuca plan =
      ispod ? erbe_ispod(*lines, recno, decimals) : erbe_iznad(*lines, recno, decimals);
  if (auto st = upisi_kljuceve(ws, plan.promjene); !st.ok()) return st;

  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->blank();
  for (auto st :
       {r.set_text("codedok", platform::trimmed_right(codedok, platform::spaces_and_tabs)),
        r.set_number("erbe", plan.erbe), r.set_date("datum", polja.datum),
        r.set_text("naziv", polja.naziv), r.set_text("napomena", polja.napomena)})
    if (!st.ok()) return st;
  auto n = insert_posting(ws, r);
  if (!n) return n.error();
  // The line number of an inserted line is its place in the table, known
  // only once it is there.
  if (auto st = r.set_number("rb", decimal(static_cast<int64_t>(*n))); !st.ok()) return st;
  if (auto st = write_posting(ws, r, data::mirror_quiet_change); !st.ok()) return st;
  (void)app::log_action(ws, ispod ? "TEMELJNICA.umetni ispod" : "TEMELJNICA.umetni iznad");
  return *n;
}

// The renumbering is written and logged even when the line is already at the top or bottom and has
// no neighbour to exchange with.
status pomakni(app::workspace& ws, const std::string& codedok, bool locked, uint32_t recno,
               int smjer) {
  if (locked) return status(error_kind::locked, poruka_zakljucana(ws.settings));
  auto lines = kljucevi(ws, codedok);
  if (!lines) return lines.error();
  if (auto st = upisi_kljuceve(ws, pomak(*lines, recno, smjer)); !st.ok()) return st;
  (void)app::log_action(ws, smjer < 0 ? "TEMELJNICA.pomakni gore" : "TEMELJNICA.pomakni dolje");
  return {};
}

}  // namespace ledger
