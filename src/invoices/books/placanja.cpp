/*
 * Sums what the postings of `promet` pay on invoices, by book, invoice number and kind of payment,
 * together with the date of the last payment. `zbrajanje` applies a `pravilo_placanja` to one
 * posting and adds it to a `placanja`. The full sum runs it in several workers and merges their
 * totals; the sum for one number runs it along the order on the link field. `osvjezi_brojeve` uses
 * the latter to replace single numbers in totals already held.
 */
#include "invoices/books/placanja.h"

#include "app/workspace.h"
#include "data/block_pass.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// Null means that no payment was added for the pair. Totals summed under a rule without
// `po_knjizi` are kept under book 0 and must be asked for with 0. The pointer must not be kept
// across `zamijeni`, which erases entries.
const placanja_racuna* placanja::nadji(int64_t vrstakur, int64_t broj) const {
  auto it = totals_.find({vrstakur, broj});
  return it == totals_.end() ? nullptr : &it->second;
}

// `vrsta` indexes the array directly, so it must be a valid kind, never negative. A negative
// amount still moves the date: 100 on 3 March and -100 on 5 March leave a sum of 0 with 5 March as
// the last payment.
void placanja::dodaj(int64_t vrstakur, int64_t broj, int vrsta, const decimal& iznos,
                     platform::date datum) {
  placeno& p = totals_[{vrstakur, broj}].vrste[static_cast<size_t>(vrsta)];
  p.iznos += iznos;
  if (!iznos.is_zero() && datum > p.zadnji) p.zadnji = datum;
}

// Drops the number in all books before copying, so a number with no payments left in `svjeze`
// disappears instead of keeping its old sum.
void placanja::zamijeni(int64_t broj, const placanja& svjeze) {
  std::erase_if(totals_, [broj](const auto& e) { return e.first.second == broj; });
  for (const auto& [key, totals] : svjeze.totals_)
    if (key.second == broj) totals_[key] = totals;
}

namespace {

// What one posting adds, the fields found once.
class zbrajanje {
 public:
  // Keeps the address of `p`, so the rule must outlive the returned object. All five positions are
  // checked before `iznos_` is used to index the layout for its decimals.
  static result<zbrajanje> za(const dbf::layout& l, const pravilo_placanja& p) {
    zbrajanje z;
    z.p_ = &p;
    z.veza_ = l.find(p.veza);
    z.knjiga_ = l.find("vrstakur");
    z.racun_ = l.find("racun");
    z.iznos_ = l.find(p.duguje ? "duguje" : "potrazuje");
    z.datum_ = l.find("datum");
    for (int f : {z.veza_, z.knjiga_, z.racun_, z.iznos_, z.datum_})
      if (f < 0)
        return status(error_kind::invalid_input,
                      "Tablici knjiženja nedostaje polje koje veže knjiženja uz račune.", "promet");
    z.scale_ = l[z.iznos_].decimals;
    return z;
  }

  // False for a damaged amount.
  bool dodaj(const dbf::record_view& r, placanja& out) const {
    // The amount is read last, so a damaged one is reported only on a posting that names an
    // invoice and whose account the rule counts.
    const int64_t broj = r.whole(veza_);
    if (broj == 0) return true;
    const int vrsta = p_->vrsta(r.raw_text(racun_));
    if (vrsta < 0) return true;
    int64_t units = 0;
    decimal iznos;
    // Whole units are scaled by the field's decimals, so 12345 with 2 decimals is 123.45. What
    // cannot be read that way goes through `number`, which also tells whether the amount is
    // damaged.
    if (r.units(iznos_, units)) {
      iznos = decimal::from_units(units, scale_);
    } else {
      bool ok = true;
      iznos = r.number(iznos_, &ok);
      if (!ok) return false;
    }
    // A line with nothing on the paying side (an invoice's own credit on
    // the supplier account) adds nothing.
    if (iznos.is_zero()) return true;
    out.dodaj(p_->po_knjizi ? r.whole(knjiga_) : 0, broj, vrsta, iznos, r.day(datum_));
    return true;
  }

 private:
  const pravilo_placanja* p_ = nullptr;
  int veza_ = -1, knjiga_ = -1, racun_ = -1, iznos_ = -1, datum_ = -1, scale_ = 2;
};

}  // namespace

status neispravan_iznos(uint32_t recno) {
  return status(error_kind::damaged,
                "Iznos knjiženja " + std::to_string(recno) + " nije ispravno zapisan.",
                "promet, zapis " + std::to_string(recno));
}

// Adding sums and taking the later date give the same result in whatever order the parts are
// merged.
void placanja::dodaj_sve(const placanja& druge) {
  for (const auto& [key, totals] : druge.totals_) {
    placanja_racuna& mine = totals_[key];
    for (size_t i = 0; i < mine.vrste.size(); ++i) {
      mine.vrste[i].iznos += totals.vrste[i].iznos;
      if (totals.vrste[i].zadnji > mine.vrste[i].zadnji) mine.vrste[i].zadnji = totals.vrste[i].zadnji;
    }
  }
}

result<placanja> zbroji_placanja(const app::workspace& ws, const pravilo_placanja& p) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto z = zbrajanje::za((*t)->fields(), p);
  if (!z) return z.error();
  // The blocks of the table shared among a few workers, each adding into
  // totals of its own, merged when the pass is over (exact sums: how the
  // blocks fell changes nothing).
  data::block_pass pass(data::pass_threads((*t)->count()));
  // Each worker writes only to its own slot `w` in both vectors, so the callback needs no lock. A
  // 0 in `bad` means no damaged record.
  std::vector<placanja> totals(pass.workers());
  std::vector<uint32_t> bad(pass.workers(), 0);
  const dbf::layout& l = (*t)->fields();
  const size_t length = static_cast<size_t>((*t)->record_length());
  status st = pass.run(**t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      // Records lie back to back: with `first` 101, `i` 3 is record 104, at three record lengths
      // from the start. An asterisk in the first byte marks a deleted record.
      const char* rec = recs + i * length;
      if (rec[0] == '*') continue;
      const dbf::record_view r(&l, rec, first + i);
      if (!z->dodaj(r, totals[w])) {
        bad[w] = first + i;
        return false;
      }
    }
    return true;
  });
  if (!st.ok()) return st;
  // The lowest of the records the workers noted is reported: 0, 812 and 97 give 97.
  uint32_t first_bad = 0;
  for (uint32_t b : bad)
    if (b != 0 && (first_bad == 0 || b < first_bad)) first_bad = b;
  if (first_bad != 0) return neispravan_iznos(first_bad);
  placanja out = std::move(totals[0]);
  for (size_t w = 1; w < totals.size(); ++w) out.dodaj_sve(totals[w]);
  return out;
}

// Needs an order named like the link field; if it cannot be set, the call fails and does not fall
// back to a full pass.
result<placanja> zbroji_placanja_broja(const app::workspace& ws, const pravilo_placanja& p,
                                       int64_t broj) {
  placanja out;
  if (broj == 0) return out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto z = zbrajanje::za((*t)->fields(), p);
  if (!z) return z.error();
  dbf::view v(*t);
  if (auto st = v.set_order(p.veza); !st.ok()) return st;
  auto found = v.seek(decimal(broj));
  if (!found) return found.error();
  for (; *found && !v.eof();) {
    dbf::record_view r = v.current().view();
    if (r.whole((*t)->fields().find(p.veza)) != broj) break;
    if (!z->dodaj(r, out)) return neispravan_iznos(r.recno());
    if (auto st = v.next(); !st.ok()) return st;
  }
  return out;
}

}  // namespace invoices

namespace invoices {

// `p` must be the rule `u` was summed with, or the two kinds of totals mix. On an error the
// numbers before the failing one are already replaced and the rest keep their old totals.
status osvjezi_brojeve(const app::workspace& ws, const pravilo_placanja& p, placanja& u,
                       const std::vector<int64_t>& brojevi) {
  for (int64_t broj : brojevi) {
    if (broj == 0) continue;
    auto fresh = zbroji_placanja_broja(ws, p, broj);
    if (!fresh) return fresh.error();
    u.zamijeni(broj, *fresh);
  }
  return {};
}

}  // namespace invoices
