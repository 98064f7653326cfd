/*
 * Sorts a set of postings by one of the list's orders and gives each line a balance and a caption.
 * The public functions differ in where the record numbers and the order come from and in whether
 * missing keys may be written; all of them end in `sorted`. There each line gets a sort key,
 * positions are sorted by it, and balances are summed over runs of equal keys.
 */
#include "ledger/poredak.h"

#include <algorithm>
#include <unordered_map>

#include "app/workspace.h"
#include "ledger/erbe.h"
#include "ledger/number_key.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// The text at index i belongs to order i + 1, the numbering that the switches below use.
const std::vector<std::string>& arporedak() {
  static const std::vector<std::string> texts = {
      "1.određeni redoslijed",      "2.redoslijed po kontu",     "3.redoslijed po jedinici",
      "4.redoslijed po komitentu",  "5.redoslijed po dokumentu", "6.redoslijed po datumu",
      "7.redoslijed po broju ufe",  "8.redoslijed po broju ife", "9.redoslijed po duguje",
      "10.redoslijed po potrazuje", "11.redoslijed po poziciji", "12.redoslijed upisa"};
  return texts;
}

namespace {

// The index order of each value (1 and 12 are sorted without one).
const char* tag_of(int order) {
  switch (order) {
    case 2:
      return "konto";
    case 3:
      return "soje";
    case 4:
      return "skom";
    case 5:
      return "naziv";
    case 6:
      return "datum";
    case 7:
      return "ufaifa";
    case 8:
      return "ifaufa";
    case 9:
      return "duguje";
    case 10:
      return "potrazuje";
    case 11:
      return "pozicija";
    default:
      return nullptr;
  }
}

// Orders whose balance sums the lines with the same key; the others sum
// the lines whose key is not above the line's.
bool same_key_balance(int order) {
  // Left out are 1, 6, 9, 10 and 12, whose balance runs on from line to line.
  return order == 2 || order == 3 || order == 4 || order == 5 || order == 7 || order == 8 ||
         order == 11;
}

// Orders 1, 9, 10 and 12 have no caption and give an empty text.
std::string caption(int order, const promet& p) {
  switch (order) {
    case 2:
      return "saldo konta " + p.racun;
    case 3:
      return "saldo jedinice " + p.soje;
    case 4:
      return "saldo komitenta " + p.skom;
    case 5:
      return "saldo naziva " + p.naziv;
    case 6:
      return "saldo " + p.datum.to_string();
    case 7:
      return "saldo ufe " + std::to_string(p.ufaifa);
    case 8:
      return "saldo ife " + std::to_string(p.ifaufa);
    case 11:
      return "saldo pozicije " + p.pozicija;
    default:
      return {};
  }
}

}  // namespace

const char* redoslijed_poretka(int kortagpromet) { return tag_of(kortagpromet); }
bool saldo_istog_kljuca(int kortagpromet) { return same_key_balance(kortagpromet); }
std::string natpis_salda(int kortagpromet, const promet& p) { return caption(kortagpromet, p); }

namespace {

// Pairs a posting with its key during sorting; both are moved out once the final order is known.
struct sorted_line {
  promet p;
  std::string key;  // sort key without the record number
};

}  // namespace

namespace {

// The lines `recnos` sorted and balanced; under order 1 their missing keys
// are numbered, and written through the mirror with `write_keys`.
result<std::vector<redak>> sorted(app::workspace& ws, const std::vector<uint32_t>& recnos_in,
                                  int order, bool write_keys) {
  // Any value outside the list becomes 0, which keeps the lines in the order given and returns
  // them without balances or captions.
  if (order < 0 || order > 12) order = 0;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  const std::vector<uint32_t>* recnos = &recnos_in;

  std::unique_ptr<dbf::order> by;
  if (const char* name = tag_of(order)) {
    const dbf::tag_def* def = nullptr;
    for (const auto& d : (*t)->tags())
      if (d.name == name) def = &d;
    // An order that needs an index is refused when the table lacks it, before any posting is read.
    if (!def)
      return status(error_kind::not_found,
                    "Tablica promet nema redoslijed „" + std::string(name) + "“.", (*t)->path());
    auto compiled = dbf::order::compile(*def, (*t)->fields());
    if (!compiled) return compiled.error();
    by = std::make_unique<dbf::order>(std::move(*compiled));
  }

  promet_fields fields((*t)->fields());
  std::vector<sorted_line> lines;
  lines.reserve(recnos->size());
  std::string entry;
  for (uint32_t n : *recnos) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    sorted_line s{fields.read(*r), {}};
    // A line for which the index makes no entry keeps an empty key and so sorts before the others.
    if (by) {
      // The engine's own key, so the lines stand as the index order has them.
      if (by->entry_of(*r, entry)) s.key = entry.substr(0, by->key_width());
    }
    lines.push_back(std::move(s));
  }

  // The numbers are worked out even when they may not be written, so a locked voucher is shown in
  // the same order as an open one while its records stay untouched.
  if (order == 1) {
    std::vector<kljuc> keys;
    for (const auto& l : lines) keys.push_back({l.p.recno, l.p.erbe});
    auto filled = popuna_kljuceva(keys);
    if (write_keys) {
      if (auto st = upisi_kljuceve(ws, filled); !st.ok()) return st;
    }
    std::unordered_map<uint32_t, decimal> numbered;
    for (const auto& f : filled) numbered[f.recno] = f.erbe;
    for (auto& l : lines)
      if (auto it = numbered.find(l.p.recno); it != numbered.end()) l.p.erbe = it->second;
    // The key must be made after the missing numbers are filled in, because the sort compares only
    // this text.
    for (auto& l : lines) l.key = ledger::number_key(l.p.erbe);
  }
  // Record order for 0 and 12; equal keys stay in record order. The
  // positions are sorted, not the lines: a card has hundreds of thousands.
  std::vector<uint32_t> at(lines.size());
  for (uint32_t i = 0; i < at.size(); ++i) at[i] = i;
  // Order 12 has only empty keys, so the stable sort leaves it as given; that is also why its keys
  // are not compared when groups are formed below.
  if (order != 0)
    std::stable_sort(at.begin(), at.end(),
                     [&](uint32_t a, uint32_t b) { return lines[a].key < lines[b].key; });

  // From here on `lines` is emptied by moves, and `out` and `keys` run in parallel, index for
  // index.
  std::vector<redak> out;
  out.reserve(lines.size());
  std::vector<std::string> keys;
  keys.reserve(lines.size());
  for (uint32_t i : at) {
    out.push_back({std::move(lines[i].p), decimal(), {}});
    keys.push_back(std::move(lines[i].key));
  }
  if (order == 0) return out;

  auto balance_of = [&](size_t i) { return out[i].stavka.duguje - out[i].stavka.potrazuje; };
  // Each run of equal keys gets its sum on all its lines: keys A, A, B with 100, -30 and 50 give
  // 70, 70 and 50. The j == i test takes at least one line, so the loop always advances.
  for (size_t i = 0; i < out.size();) {
    size_t j = i;
    decimal group;
    // Order 12 has no ties: every record number is its own key.
    while (j < out.size() && (j == i || (order != 12 && keys[j] == keys[i]))) {
      group += balance_of(j);
      ++j;
    }
    for (size_t k = i; k < j; ++k) out[k].saldo = group;
    i = j;
  }
  if (!same_key_balance(order)) {
    decimal running;
    for (size_t i = 0; i < out.size();) {
      size_t j = i;
      while (j < out.size() && (j == i || (order != 12 && keys[j] == keys[i]))) ++j;
      // The first line of the run still holds the run's own sum, so it is added once per run: the
      // 70, 70 and 50 above become 70, 70 and 120. Lines with equal keys thus show the same
      // running balance.
      running += out[i].saldo;
      for (size_t k = i; k < j; ++k) out[k].saldo = running;
      i = j;
    }
  }
  for (auto& r : out) r.natpis = caption(order, r.stavka);
  return out;
}

}  // namespace

// Missing keys are written back only for an unlocked voucher, and only under order 1.
result<std::vector<redak>> poredak(app::workspace& ws, const std::string& codedok, bool locked,
                                   int order) {
  auto recnos = voucher_lines(ws, codedok);
  if (!recnos) return recnos.error();
  return sorted(ws, *recnos, order, !locked);
}

// Takes any list of postings, not just one voucher's, and never writes keys.
result<std::vector<redak>> poredak_stavki(app::workspace& ws, const std::vector<uint32_t>& recnos,
                                          int order) {
  return sorted(ws, recnos, order, false);
}

// The setting is cut to a whole number; one outside the list falls back to order 0 in `sorted`.
result<std::vector<redak>> poredak_temeljnice(app::workspace& ws, const std::string& codedok,
                                              bool locked) {
  return poredak(ws, codedok, locked,
                 static_cast<int>(platform::whole_part(ws.settings.kortagpromet)));
}

}  // namespace ledger
