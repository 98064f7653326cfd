/*
 * Finds, reads and writes voucher headers, and words them for the user from the settings. Lookups
 * by code go through tem_by_code, which makes sure of the code order and gathers the matching
 * headers; kojitem, kojitem1 and dalips use the first of them. The count and amount lookups take
 * posting sums from voucher_totals instead. The lookups that return plain values turn a failure
 * into blanks, false or zero. upisi_zaglavlje checks, draws and appends under one code guard.
 */
#include "ledger/tem.h"

#include <algorithm>
#include <cstdio>

#include "app/workspace.h"
#include "data/codes.h"
#include "ledger/columns.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Zero-pads to the form the setting names use, 4 giving "04"; the caller keeps k within 1 to 20.
std::string two_digits(int64_t k) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", static_cast<int>(k));
  return b;
}

// Whether any header, deleted ones included, carries the code.
result<bool> code_taken(dbf::table& t, const std::string& code) {
  if (auto st = t.refresh(); !st.ok()) return st;
  auto o = t.order_of(tem_code_tag);
  if (!o) return o.error();
  const auto& l = t.fields();
  size_t width = static_cast<size_t>(l[l.find("codedok")].width);
  auto bytes = l.page().from_utf8(platform::trimmed_right(code, platform::spaces_and_tabs));
  // A code that the code page cannot express, or one wider than the field, cannot be stored, so no
  // header carries it.
  if (!bytes || bytes->size() > width) return false;
  // The code is padded with blanks to the full field width; a shorter prefix would never equal the
  // piece of that width cut from an entry below.
  std::string prefix = (*o)->encode_bytes(*bytes + std::string(width - bytes->size(), ' '));
  auto p = (*o)->lower_bound(prefix);
  return p != (*o)->end() && (*o)->at(p).substr(0, width) == prefix;
}

}  // namespace

tem_fields::tem_fields(const dbf::layout& l)
    : codedok(l.find("codedok")),
      brojtem(l.find("brojtem")),
      datumtem(l.find("datumtem")),
      imetem(l.find("imetem")),
      vrstatem(l.find("vrstatem")),
      tduguje(l.find("tduguje")),
      tpotrazuje(l.find("tpotrazuje")),
      lokot(l.find("lokot")),
      ps(l.find("ps")) {}

tem tem_fields::read(const dbf::record_view& r) const {
  // A field the table lacks has a negative index; these readers give blank or zero for it instead
  // of passing the index on to the record.
  auto text = [&](int f) { return f < 0 ? std::string() : r.text(f); };
  auto number = [&](int f) { return f < 0 ? decimal() : r.number(f); };
  tem t;
  t.recno = r.recno();
  t.codedok = text(codedok);
  t.brojtem = platform::whole_part(number(brojtem));
  if (datumtem >= 0) t.datumtem = r.day(datumtem);
  t.imetem = text(imetem);
  t.vrstatem = platform::whole_part(number(vrstatem));
  t.tduguje = number(tduguje);
  t.tpotrazuje = number(tpotrazuje);
  t.lokot = lokot >= 0 && r.flag(lokot);
  t.ps = ps >= 0 && r.flag(ps);
  return t;
}

// Takes the record as it stands, without testing its deletion mark as tem_by_code does.
result<tem> read_tem(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  return tem_fields(r->fields()).read(*r);
}

status ensure_tem_tags(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  // An order already there is kept, so callers can ask before every use without adding a second
  // one.
  for (const auto& tag : (*t)->tags())
    if (tag.name == tem_code_tag) return {};
  dbf::tag_def tag;
  tag.name = tem_code_tag;
  tag.key = "codedok";
  return (*t)->add_tag(tag);
}

result<std::vector<tem>> tem_by_code(const app::workspace& ws, const std::string& codedok) {
  std::vector<tem> out;
  std::string code = platform::trimmed_right(codedok, platform::spaces_and_tabs);
  // A blank code would match every header stored without a code, so the search ends here.
  if (platform::trimmed(code, platform::spaces_and_tabs).empty()) return out;
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  if (auto st = ensure_tem_tags(ws); !st.ok()) return st;
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  auto o = (*t)->order_of(tem_code_tag);
  if (!o) return o.error();
  const auto& l = (*t)->fields();
  size_t width = static_cast<size_t>(l[l.find("codedok")].width);
  auto bytes = l.page().from_utf8(code);
  if (!bytes || bytes->size() > width) return out;
  std::string prefix = (*o)->encode_bytes(*bytes + std::string(width - bytes->size(), ' '));
  const tem_fields fields(l);
  std::vector<uint32_t> hits;
  // Equal keys lie next to each other, so the scan starts at the first and ends at the first
  // different one. Deleted headers are still among the hits and are dropped once read.
  for (auto p = (*o)->lower_bound(prefix); p != (*o)->end(); p = (*o)->next(p)) {
    if ((*o)->at(p).substr(0, width) != prefix) break;
    hits.push_back((*o)->recno_at(p));
  }
  // Most codes name one voucher; the lookups of the reports ask once for
  // every posting, so that case reads one record and nothing more.
  if (hits.size() == 1) {
    auto r = (*t)->peek(hits[0]);
    if (!r) return r.error();
    if (!r->deleted()) out.push_back(fields.read(*r));
    return out;
  }
  std::vector<std::pair<std::string, tem>> keyed;
  // The voucher table's order decides which of several comes first.
  const std::string& tag_name = ws.tables.default_order("tem");
  const dbf::tag_def* tag = nullptr;
  for (const auto& d : (*t)->tags())
    if (d.name == tag_name) tag = &d;
  std::unique_ptr<dbf::order> by;
  // Without that order, or when it does not compile, by stays empty and the record number decides
  // instead.
  if (tag) {
    auto compiled = dbf::order::compile(*tag, l);
    if (compiled) by = std::make_unique<dbf::order>(std::move(*compiled));
  }
  for (uint32_t n : hits) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    if (r->deleted()) continue;
    std::string key;
    if (by && !by->entry_of(*r, key)) continue;
    if (!by) {
      char b[12];
      // Zero-padding makes text order equal number order: record 9 gives 0000000009, which sorts
      // before 0000000010. Ten digits hold the largest 32-bit number.
      std::snprintf(b, sizeof b, "%010u", n);
      key = b;
    }
    keyed.emplace_back(std::move(key), fields.read(*r));
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

vrsta vrsta_temeljnice(const settings::record& s, int64_t k) {
  vrsta v;
  v.broj = static_cast<int>(k);
  // Returns empty names and the plain behaviour, yet keeps the number asked for.
  if (k < 1 || k > 20) return v;
  // Kind 4, for example, reads kortt04, kortt04skr and korttv04.
  std::string nn = two_digits(k);
  v.naziv = platform::trimmed(settings::text_setting(s, "kortt" + nn), platform::spaces_and_tabs);
  v.skraceno =
      platform::trimmed(settings::text_setting(s, "kortt" + nn + "skr"), platform::spaces_and_tabs);
  int64_t b = settings::number_setting(s, "korttv" + nn);
  v.ponasanje = b >= 1 && b <= 11 ? static_cast<int>(b) : ponasanje_obicna;
  return v;
}

int ponasanje_vrste(const settings::record& s, int64_t k) {
  return vrsta_temeljnice(s, k).ponasanje;
}

bool nalog(const settings::record& s) { return platform::whole_part(s.kortemnal) == 2; }

std::string poruka_zakljucana(const settings::record& s) {
  return nalog(s) ? "Nalog je zaključan" : "Temeljnica je zaključana";
}

std::string imedok(const settings::record& s, int64_t brojtem) {
  return (nalog(s) ? "Nalog " : "Temeljnica ") + std::to_string(brojtem);
}

std::string kojitem(const app::workspace& ws, const std::string& codedok) {
  const std::string blanks(100, ' ');
  auto found = tem_by_code(ws, codedok);
  if (!found || found->empty()) return blanks;
  const tem& t = found->front();
  std::string label = nalog(ws.settings) ? "nalog " : "tem.";
  // Kinds 11 to 20 can have a short name in the settings but do not show it here: kind 12 with
  // number 7 reads "tem. br. 7".
  if (t.vrstatem >= 1 && t.vrstatem <= 10)
    label += vrsta_temeljnice(ws.settings, t.vrstatem).skraceno;
  return label + " br. " + std::to_string(t.brojtem);
}

std::string kojitem1(const app::workspace& ws, const std::string& codedok) {
  static const char* const texts[] = {
      "izvod - žiro", "blagajna 1 ",      "ura ",        "ira ",          "plaće ",
      "temeljnica ",  "izvod - riznica ", "blagajna 2 ", "putni nalozi ", "izvod - podračun "};
  auto found = tem_by_code(ws, codedok);
  if (!found || found->empty()) return std::string(100, ' ');
  const tem& t = found->front();
  // Kinds count from 1 and the array from 0, so kind 3 takes "ura ", whatever the settings call
  // it. The range test keeps the index inside the array, and a kind outside it gives the number
  // alone.
  std::string kind = t.vrstatem >= 1 && t.vrstatem <= 10 ? texts[t.vrstatem - 1] : "";
  return kind + ledger::right_aligned(std::to_string(t.brojtem), 10);
}

bool dalips(const app::workspace& ws, const std::string& codedok) {
  auto found = tem_by_code(ws, codedok);
  return found && !found->empty() && found->front().ps;
}

bool counts_made(const app::workspace&) { return true; }

int64_t temstavki(const app::workspace& ws, const std::string& codedok) {
  if (!counts_made(ws)) return -1;
  auto z = voucher_totals(ws, codedok);
  // A failed sum gives 0, the same as a voucher without postings; a caller that must tell them
  // apart needs voucher_totals itself.
  return z ? z->stavki : 0;
}

decimal temduguje(const app::workspace& ws, const std::string& codedok) {
  auto z = voucher_totals(ws, codedok);
  return z ? z->duguje : decimal();
}

decimal tempotrazuje(const app::workspace& ws, const std::string& codedok) {
  auto z = voucher_totals(ws, codedok);
  return z ? z->potrazuje : decimal();
}

decimal saldotem(const app::workspace& ws, const std::string& codedok) {
  if (platform::trimmed(codedok, platform::spaces_and_tabs).empty()) return decimal();
  if (!counts_made(ws)) return decimal(-1);
  auto z = voucher_totals(ws, codedok);
  return z ? z->saldo() : decimal();
}

result<tem> upisi_zaglavlje(app::workspace& ws, tem h, bool novi_ako_zauzet) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  // code_taken looks the code up in this order, so it has to exist first.
  if (auto st = ensure_tem_tags(ws); !st.ok()) return st;
  // Held until the function returns, past the append: releasing it earlier would let another
  // program draw the same code before this header is in the table.
  auto guard = data::code_guard::take(**t);
  if (!guard) return guard.error();
  // A code drawn again keeps the length of the one it replaces.
  size_t length = 8;
  // Without novi_ako_zauzet a given code is written unchecked, which lets several headers share
  // one.
  if (!platform::trimmed(h.codedok, platform::spaces_and_tabs).empty() && novi_ako_zauzet) {
    auto taken = code_taken(**t, h.codedok);
    if (!taken) return taken.error();
    if (*taken) {
      length = platform::trimmed(h.codedok, platform::spaces_and_tabs).size() == 10 ? 10 : 8;
      // An empty code falls into the drawing step below, which then uses the length kept here.
      h.codedok.clear();
    }
  }
  if (platform::trimmed(h.codedok, platform::spaces_and_tabs).empty()) {
    auto code = data::new_code(ws.env(), **t, "codedok", length);
    if (!code) return code.error();
    h.codedok = *code;
  }
  auto r = (*t)->blank();
  // The list is built in full before the loop runs, so all the setters are called; the first error
  // among them returns before the append, and no record is added.
  for (auto st : {r.set_text("codedok", h.codedok), r.set_number("brojtem", decimal(h.brojtem)),
                  r.set_date("datumtem", h.datumtem), r.set_text("imetem", h.imetem),
                  r.set_number("vrstatem", decimal(h.vrstatem)), r.set_number("tduguje", h.tduguje),
                  r.set_number("tpotrazuje", h.tpotrazuje), r.set_flag("lokot", false),
                  r.set_flag("ps", h.ps), r.set_flag("printaj1", false),
                  r.set_flag("printaj2", false), r.set_flag("printaj3", false)})
    if (!st.ok()) return st;
  auto n = (*t)->append(r);
  if (!n) return n.error();
  h.recno = *n;
  return h;
}

}  // namespace ledger
