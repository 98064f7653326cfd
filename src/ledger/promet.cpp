#include "ledger/promet.h"

#include <algorithm>
#include <cstring>

#include "app/workspace.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "data/posting_pass.h"
#include "data/whole_write.h"
#include "platform/date.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

promet_fields::promet_fields(const dbf::layout& l)
    : codepro(l.find("codepro")),
      codedok(l.find("codedok")),
      rb(l.find("rb")),
      erbe(l.find("erbe")),
      datum(l.find("datum")),
      racun(l.find("racun")),
      imerac(l.find("imerac")),
      soje(l.find("soje")),
      poje(l.find("poje")),
      skom(l.find("skom")),
      komitent(l.find("komitent")),
      pozicija(l.find("pozicija")),
      naziv(l.find("naziv")),
      napomena(l.find("napomena")),
      duguje(l.find("duguje")),
      potrazuje(l.find("potrazuje")),
      vrstakur(l.find("vrstakur")),
      ufaifa(l.find("ufaifa")),
      ifaufa(l.find("ifaufa")),
      codekur(l.find("codekur")),
      codekir(l.find("codekir")),
      brfakture(l.find("brfakture")),
      codebl(l.find("codebl")),
      veza(l.find("veza")) {}

promet promet_fields::read(const dbf::record_view& r) const {
  auto text = [&](int f) { return f < 0 ? std::string() : r.text(f); };
  auto number = [&](int f) { return f < 0 ? decimal() : r.number(f); };
  auto whole = [&](int f) { return f < 0 ? int64_t{0} : r.whole(f); };
  promet p;
  p.recno = r.recno();
  p.deleted = r.deleted();
  p.codepro = text(codepro);
  p.codedok = text(codedok);
  p.rb = whole(rb);
  p.erbe = number(erbe);
  if (datum >= 0) p.datum = r.day(datum);
  p.racun = text(racun);
  p.imerac = text(imerac);
  p.soje = text(soje);
  p.poje = text(poje);
  p.skom = text(skom);
  p.komitent = text(komitent);
  p.pozicija = text(pozicija);
  p.naziv = text(naziv);
  p.napomena = text(napomena);
  p.duguje = number(duguje);
  p.potrazuje = number(potrazuje);
  p.vrstakur = whole(vrstakur);
  p.ufaifa = whole(ufaifa);
  p.ifaufa = whole(ifaufa);
  p.codekur = text(codekur);
  p.codekir = text(codekir);
  p.brfakture = text(brfakture);
  p.codebl = text(codebl);
  p.veza = text(veza);
  return p;
}

namespace {

result<std::shared_ptr<dbf::table>> postings(const app::workspace& ws) {
  return ws.tables.require("promet");
}

// The entries of the voucher-lines order for one code: record number and
// deletion mark.
status walk(const app::workspace& ws, const std::string& code,
            const std::function<void(uint32_t recno, bool deleted)>& visit) {
  auto t = postings(ws);
  if (!t) return t.error();
  if (auto st = ensure_promet_tags(ws); !st.ok()) return st;
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  auto o = (*t)->order_of(voucher_lines_tag);
  if (!o) return o.error();
  const auto& l = (*t)->fields();
  const size_t width = static_cast<size_t>(l[l.find("codedok")].width);
  auto bytes = l.page().from_utf8(platform::trimmed_right(code, platform::spaces_and_tabs));
  if (!bytes || bytes->size() > width) return {};
  dbf::order& ord = **o;
  const std::string prefix = ord.encode_bytes(*bytes + std::string(width - bytes->size(), ' '));
  const char deleted_mark = ord.encode_bytes("*")[0];
  for (auto p = ord.lower_bound(prefix); p != ord.end(); p = ord.next(p)) {
    std::string_view e = ord.at(p);
    if (e.substr(0, width) != prefix) break;
    visit(ord.recno_at(p), e[width] == deleted_mark);
  }
  return {};
}

// Count and totals of every voucher code, kept per open posting table.
//
// One pass over the table fills it; the ledger's own writes keep it in step
// (the table's generation tells that no other write came between), and any
// other change to the table, made by another part of this program or by
// another program, makes the next use fill it again.
using raw_totals = data::posting_total;

// Voucher codes to their totals, by open addressing over the stored bytes:
// a pass over a million postings looks a code up once for each.
class code_map {
 public:
  struct entry {
    std::string code;
    raw_totals totals;
  };

  void clear() {
    entries_.clear();
    slots_.assign(1024, -1);
  }
  const std::vector<entry>& entries() const { return entries_; }
  // Room for `n` codes without growing.
  void reserve(size_t n) {
    entries_.reserve(n);
    size_t size = 1024;
    while (size < n * 2 + 2) size *= 2;
    if (size > slots_.size()) {
      slots_.assign(size, -1);
      for (size_t i = 0; i < entries_.size(); ++i) place(i);
    }
  }

  raw_totals* find(std::string_view code) {
    if (slots_.empty()) return nullptr;
    for (size_t i = hash(code) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] < 0) return nullptr;
      entry& e = entries_[static_cast<size_t>(slots_[i])];
      if (e.code == code) return &e.totals;
    }
  }

  raw_totals& at(std::string_view code) {
    if (raw_totals* t = find(code)) return *t;
    return add_new(code, {});
  }
  // A code the map does not hold yet.
  raw_totals& add_new(std::string_view code, const raw_totals& totals) {
    if (slots_.empty() || (entries_.size() + 1) * 2 > slots_.size()) grow();
    entries_.push_back({std::string(code), totals});
    place(entries_.size() - 1);
    return entries_.back().totals;
  }

 private:
  static size_t hash(std::string_view s) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, s.data(), std::min<size_t>(8, s.size()));
    if (s.size() > 8) std::memcpy(&b, s.data() + 8, std::min<size_t>(8, s.size() - 8));
    uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ s.size();
    for (size_t i = 16; i < s.size(); ++i) h = (h ^ static_cast<uint8_t>(s[i])) * 0x100000001B3ull;
    // The last characters of a code (its running number) sit in the high
    // bits of the products: fold them down into the slot's bits.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
  void place(size_t index) {
    for (size_t i = hash(entries_[index].code) & (slots_.size() - 1);;
         i = (i + 1) & (slots_.size() - 1))
      if (slots_[i] < 0) {
        slots_[i] = static_cast<int32_t>(index);
        return;
      }
  }
  void grow() {
    slots_.assign(std::max<size_t>(1024, slots_.size() * 2), -1);
    for (size_t i = 0; i < entries_.size(); ++i) place(i);
  }

  std::vector<entry> entries_;
  std::vector<int32_t> slots_;
};

struct totals_cache {
  std::weak_ptr<dbf::table> table;
  bool valid = false;
  uint64_t generation = 0;
  int decimals = 2;
  int codedok = -1;
  data::posting_amounts amounts;
  code_map by_code;  // stored bytes, trailing blanks cut
  // The first posting the pass counted as zero for an amount that is not
  // a number, and how many (voucher_totals_warning).
  uint32_t zeroed = 0;
  size_t zeroed_count = 0;

  void add(const dbf::record_view& r, int sign) {
    if (r.deleted()) return;
    raw_totals& t = by_code.at(r.raw_text(codedok));
    t.count += sign;
    // As the pass reads them: a damaged amount counts as zero, so that the
    // list still opens and the posting can be mended.
    data::posting_amount a;
    if (!amounts.read(r.bytes(), r.recno(), a)) return;
    if (a.whole) {
      t.debit_units += sign * static_cast<__int128>(a.d);
      t.credit_units += sign * static_cast<__int128>(a.p);
    } else {
      t.debit_other += sign < 0 ? -a.exact_d : a.exact_d;
      t.credit_other += sign < 0 ? -a.exact_p : a.exact_p;
    }
  }

  zbroj totals(const raw_totals& t) const {
    zbroj z;
    z.stavki = t.count;
    z.duguje = t.debit(decimals);
    z.potrazuje = t.credit(decimals);
    return z;
  }
};

// The caches live as long as their tables: a table opened again (a new
// opening of the data set, a network-mode refresh) gets a new one.
totals_cache& cache_of(const std::shared_ptr<dbf::table>& t) {
  static std::vector<std::unique_ptr<totals_cache>> caches;
  for (auto it = caches.begin(); it != caches.end();) {
    auto held = (*it)->table.lock();
    if (held == t) return **it;
    it = held ? it + 1 : caches.erase(it);
  }
  auto c = std::make_unique<totals_cache>();
  c->table = t;
  caches.push_back(std::move(c));
  return *caches.back();
}

result<totals_cache*> fresh_cache(const app::workspace& ws) {
  auto t = postings(ws);
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  totals_cache& c = cache_of(*t);
  if (c.valid && c.generation == (*t)->generation()) return &c;
  const auto& l = (*t)->fields();
  c.codedok = l.find("codedok");
  auto amounts = data::posting_amounts::of(l);
  if (c.codedok < 0 || !amounts)
    return status(error_kind::damaged, "Tablica promet nema polja codedok, duguje i potrazuje.",
                  (*t)->path());
  c.amounts = *amounts;
  c.decimals = amounts->debit_scale();
  c.by_code.clear();
  c.valid = false;
  const int o_code = l[c.codedok].offset;
  data::posting_pass<1> pass(c.amounts, l[c.codedok].width);
  auto found = pass.run(
      **t, {},
      [&](auto& w, const char* rec, uint32_t recno) {
        w.add(w.entry(rec + o_code), 0, w.amount_or_zero(rec, recno));
        return true;
      },
      ws.pass_threads);
  if (!found) return found.error();
  c.zeroed = pass.zeroed().first;
  c.zeroed_count = pass.zeroed().count;
  // The merged codes are distinct.
  c.by_code.reserve(found->size());
  for (const auto& m : *found) c.by_code.add_new(m.code, m.sums[0]);
  c.generation = (*t)->generation();
  c.valid = true;
  return &c;
}

// A write of the ledger with the cache kept in step: `write` makes the
// change, and when it went through over a cache that was up to date,
// `follow` brings the cache's sums along; otherwise the cache is dropped.
template <class Write, class Follow>
auto kept_in_step(const app::workspace& ws, Write&& write, Follow&& follow) {
  auto t = ws.tables.get("promet");
  totals_cache* c = t ? &cache_of(t) : nullptr;
  const uint64_t g0 = t ? t->generation() : 0;
  const bool was_fresh = c && c->valid && c->generation == g0;
  auto outcome = write();
  if (!c) return outcome;
  const uint64_t g1 = t->generation();
  // One write of ours, or the appends of one part, move the generation by
  // one; more means another program's change was taken in on the way.
  if (outcome.ok() && was_fresh && g1 - g0 <= 1) {
    follow(*c);
    c->generation = g1;
  } else {
    c->valid = false;
  }
  return outcome;
}

// One record: `before` is the record as it was (nullptr for a new one),
// `write` makes the change and leaves the record as stored in `after`.
template <class Write>
auto in_step(const app::workspace& ws, const dbf::record* before, Write&& write,
             dbf::record& after) {
  return kept_in_step(ws, std::forward<Write>(write), [&](totals_cache& c) {
    if (before) c.add(before->view(), -1);
    c.add(after.view(), 1);
  });
}

// Appends of several postings at once: `write` appends them, the first
// `written` of `after` stored.
template <class Write>
status in_steps(const app::workspace& ws, std::span<dbf::record> after, const size_t& written,
                Write&& write) {
  return kept_in_step(ws, std::forward<Write>(write), [&](totals_cache& c) {
    for (size_t i = 0; i < written; ++i) c.add(after[i].view(), 1);
  });
}

}  // namespace

status ensure_promet_tags(const app::workspace& ws) {
  auto t = postings(ws);
  if (!t) return t.error();
  for (const auto& tag : (*t)->tags())
    if (tag.name == voucher_lines_tag) return {};
  if ((*t)->fields().find("codedok") < 0)
    return status(error_kind::damaged, "Tablica promet nema polje „codedok“.", (*t)->path());
  dbf::tag_def tag;
  tag.name = voucher_lines_tag;
  tag.key = "codedok+IIF(DELETED(),\"*\",\" \")";
  return (*t)->add_tag(tag);
}

result<std::vector<uint32_t>> voucher_lines(const app::workspace& ws, const std::string& codedok,
                                            bool deleted_too) {
  std::vector<uint32_t> out;
  auto st = walk(ws, codedok, [&](uint32_t recno, bool deleted) {
    if (deleted_too || !deleted) out.push_back(recno);
  });
  if (!st.ok()) return st;
  // Deleted lines stand after the others in the order; the voucher's own
  // order is the record order.
  std::sort(out.begin(), out.end());
  return out;
}

result<std::vector<promet>> read_voucher(const app::workspace& ws, const std::string& codedok,
                                         bool deleted_too) {
  auto recnos = voucher_lines(ws, codedok, deleted_too);
  if (!recnos) return recnos.error();
  auto t = postings(ws);
  if (!t) return t.error();
  promet_fields f((*t)->fields());
  std::vector<promet> out;
  out.reserve(recnos->size());
  for (uint32_t n : *recnos) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    out.push_back(f.read(*r));
  }
  return out;
}

result<zbroj> voucher_totals(const app::workspace& ws, const std::string& codedok) {
  auto c = fresh_cache(ws);
  if (!c) return c.error();
  auto t = postings(ws);
  if (!t) return t.error();
  auto bytes =
      (*t)->fields().page().from_utf8(platform::trimmed_right(codedok, platform::spaces_and_tabs));
  if (!bytes) return zbroj();
  const raw_totals* raw = (*c)->by_code.find(*bytes);
  return raw ? (*c)->totals(*raw) : zbroj();
}

status prepare_voucher_totals(const app::workspace& ws) {
  auto c = fresh_cache(ws);
  return c ? status() : c.error();
}

result<std::string> voucher_totals_warning(const app::workspace& ws) {
  auto c = fresh_cache(ws);
  if (!c) return c.error();
  if ((*c)->zeroed_count == 0) return std::string();
  return iznos_nije_broj((*c)->zeroed, (*c)->zeroed_count);
}

result<std::vector<zbroj>> voucher_totals(const app::workspace& ws,
                                          const std::vector<std::string_view>& codes) {
  auto c = fresh_cache(ws);
  if (!c) return c.error();
  auto t = postings(ws);
  if (!t) return t.error();
  const auto& page = (*t)->fields().page();
  std::vector<zbroj> out(codes.size());
  std::string bytes;
  for (size_t i = 0; i < codes.size(); ++i) {
    std::string_view code = codes[i];
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    // Codes are mostly plain letters and digits: their bytes are the same
    // in every code page.
    const bool plain =
        std::all_of(code.begin(), code.end(), [](char ch) { return ch > 0 && ch < 0x7F; });
    if (!plain) {
      auto converted = page.from_utf8(code);
      if (!converted) continue;
      bytes = std::move(*converted);
      code = bytes;
    }
    if (const raw_totals* raw = (*c)->by_code.find(code)) out[i] = (*c)->totals(*raw);
  }
  return out;
}

result<std::unique_ptr<data::code_guard>> new_line_code(app::workspace& ws, dbf::table& t,
                                                        dbf::record& r) {
  // The postings every reader uses draw through their mirror, which in
  // network mode keeps the code free in the shared postings too.
  auto& m = ws.tables.promet();
  if (m.table().get() == &t) {
    auto held = m.held_new_code(10);
    if (!held) return held.error();
    if (auto st = r.set_text("codepro", held->code); !st.ok()) return st;
    return std::move(held->guard);
  }
  auto guard = data::code_guard::take(t);
  if (!guard) return guard.error();
  auto code = data::new_code(ws.env(), t, "codepro", 10);
  if (!code) return code.error();
  if (auto st = r.set_text("codepro", *code); !st.ok()) return st;
  return guard;
}

result<uint32_t> insert_posting(app::workspace& ws, dbf::record& r,
                                const data::mirror_texts& texts) {
  auto& m = ws.tables.promet();
  if (!m.is_open()) return data::not_open("promet");
  std::unique_ptr<data::code_guard> guard;
  if (platform::trimmed(r.text("codepro"), platform::spaces_and_tabs).empty()) {
    auto g = new_line_code(ws, *m.table(), r);
    if (!g) return g.error();
    guard = std::move(*g);
  }
  return in_step(
      ws, nullptr, [&] { return m.insert(r, texts); }, r);
}

status append_postings(app::workspace& ws, std::span<dbf::record> rows, size_t& written,
                       const std::function<void(size_t)>& ahead, const data::mirror_texts& texts,
                       std::span<const std::string> sufiksi) {
  written = 0;
  auto& m = ws.tables.promet();
  if (!m.is_open()) return data::not_open("promet");
  auto sufiks = [&](size_t i) { return i < sufiksi.size() ? sufiksi[i] : std::string(); };
  auto uncoded = [](const dbf::record& r) {
    return platform::trimmed(r.text("codepro"), platform::spaces_and_tabs).empty();
  };
  if (m.network()) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (ahead) ahead(i);
      // The code stays free until the posting is written.
      std::unique_ptr<data::code_guard> guard;
      if (const std::string s = sufiks(i); !s.empty() && uncoded(rows[i])) {
        auto g = new_line_code(ws, *m.table(), rows[i]);
        if (!g) return g.error();
        guard = std::move(*g);
        if (auto st = rows[i].set_text("codepro", platform::trimmed(rows[i].text("codepro"),
                                                                    platform::spaces_and_tabs) +
                                                      s);
            !st.ok())
          return st;
      }
      auto n = insert_posting(ws, rows[i], texts);
      if (!n) return n.error();
      ++written;
    }
    return {};
  }
  constexpr size_t part = dbf::table::append_part;
  for (size_t first = 0; first < rows.size(); first += part) {
    std::span<dbf::record> p = rows.subspan(first, std::min(part, rows.size() - first));
    if (ahead)
      for (size_t i = 0; i < p.size(); ++i) ahead(first + i);
    std::vector<size_t> drawn;
    for (size_t i = 0; i < p.size(); ++i)
      if (uncoded(p[i])) drawn.push_back(first + i);
    // The codes stay free until the part is written.
    std::unique_ptr<data::code_guard> guard;
    if (!drawn.empty()) {
      auto held = m.held_new_codes(drawn.size(), 10);
      if (!held) return held.error();
      for (size_t i = 0; i < drawn.size(); ++i)
        if (auto st = rows[drawn[i]].set_text("codepro", held->codes[i] + sufiks(drawn[i]));
            !st.ok())
          return st;
      guard = std::move(held->guard);
    }
    size_t n = 0;
    status st = in_steps(ws, p, n, [&] { return m.insert_many(p, n, texts); });
    written += n;
    if (!st.ok()) return st;
  }
  return {};
}

result<size_t> insert_postings(app::workspace& ws, std::vector<dbf::record>& rows,
                                std::string what) {
  if (rows.empty()) return size_t{0};
  if (what.empty())
    what = "stavke temeljnice „" +
           platform::trimmed(rows.front().text("codedok"), platform::spaces_and_tabs) + "“";
  auto whole = data::whole_write::begin(ws.tables, std::move(what));
  if (!whole) return whole.error();
  if (auto st = (*whole)->attach(ws.tables.promet()); !st.ok()) return (*whole)->failed(st);
  size_t written = 0;
  if (auto st = append_postings(ws, rows, written); !st.ok()) return (*whole)->failed(st);
  if (auto st = (*whole)->finish(); !st.ok()) return st;
  return written;
}

status write_posting(app::workspace& ws, dbf::record& r, const data::mirror_texts& texts) {
  auto& m = ws.tables.promet();
  if (!m.is_open()) return data::not_open("promet");
  auto before = m.table()->read(r.recno());
  if (!before) return before.error();
  return in_step(
      ws, &*before, [&] { return m.write(r, texts); }, r);
}

status zigosaj_brisanje(const app::workspace& ws, dbf::record& r, std::string_view razlog) {
  const platform::date_time now = ws.env().now();
  for (auto st : {r.set_date("datdel", now.day), r.set_text("timdel", now.time.to_string()),
                  r.set_text("stodel", razlog), r.set_text("tkodel", ws.ime_)})
    if (!st.ok()) return st;
  r.set_deleted(true);
  return {};
}

status remove_posting(app::workspace& ws, uint32_t recno, const data::mirror_texts& texts) {
  auto& m = ws.tables.promet();
  if (!m.is_open()) return data::not_open("promet");
  auto r = m.table()->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  r->set_deleted(true);
  return write_posting(ws, *r, texts);
}

std::vector<std::string> mirror_messages(app::workspace& ws) {
  return ws.tables.promet().take_messages();
}

}  // namespace ledger

namespace ledger {

status sweep_shared(app::workspace& ws, const std::string& codedok,
                    const std::function<status(dbf::record&)>& change) {
  if (!ws.tables.promet().network() ||
      platform::trimmed(codedok, platform::spaces_and_tabs).empty())
    return {};
  const std::string dir =
      ws.settings.korputbaze.empty() ? ws.program_dir() : ws.settings.korputbaze;
  const std::string path = data::table_path(ws.env(), dir, "promet");
  if (!ws.env().exists(path)) return {};
  auto shared = dbf::table::open(ws.env(), path);
  if (!shared) return shared.error();
  const auto& l = (*shared)->fields();
  const int f = l.find("codedok");
  if (f < 0) return {};
  auto code = l.page().from_utf8(platform::trimmed_right(codedok, platform::spaces_and_tabs));
  if (!code) return {};
  std::vector<uint32_t> hits;
  auto st = (*shared)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.raw_text(f) == *code) hits.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  for (uint32_t n : hits)
    if (auto w = (*shared)->update(n, change); !w.ok()) return w;
  return {};
}

}  // namespace ledger
