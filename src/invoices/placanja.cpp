/*
 * Adds up the payments that postings make on invoices, keyed by book and invoice number. zbrajanje
 * turns one posting into at most one addition under a given rule; zbroji_placanja runs it over the
 * whole table, zbroji_placanja_broja over the postings of one number found through an index.
 * osvjezi_brojeve uses the latter to bring totals already held up to date without a full pass.
 */
#include "invoices/placanja.h"

#include "platform/dbf/view.h"
#include "registers/detail.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// Null means no payment was added under this key. The pointer leads into totals_, so do not keep
// it across zamijeni, which erases entries.
const placanja_racuna* placanja::nadji(int64_t vrstakur, int64_t broj) const {
  auto it = totals_.find({vrstakur, broj});
  return it == totals_.end() ? nullptr : &it->second;
}

// vrsta is used as an index without a check; a negative one has to be dropped before the call, as
// zbrajanje does.
void placanja::dodaj(int64_t vrstakur, int64_t broj, int vrsta, const decimal& iznos,
                     platform::date datum) {
  placeno& p = totals_[{vrstakur, broj}].vrste[static_cast<size_t>(vrsta)];
  p.iznos += iznos;
  if (!iznos.is_zero() && datum > p.zadnji) p.zadnji = datum;
}

// Erases the number in every book before copying, so a book whose last payment has gone does not
// keep its old total.
void placanja::zamijeni(int64_t broj, const placanja& svjeze) {
  std::erase_if(totals_, [broj](const auto& e) { return e.first.second == broj; });
  for (const auto& [key, totals] : svjeze.totals_)
    if (key.second == broj) totals_[key] = totals;
}

namespace {

// What one posting adds, the fields found once.
class zbrajanje {
 public:
  // Keeps only a pointer to the rule, which must outlive the returned object.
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
    const int64_t broj = r.whole(veza_);
    if (broj == 0) return true;
    const int vrsta = p_->vrsta(r.raw_text(racun_));
    if (vrsta < 0) return true;
    int64_t units = 0;
    decimal iznos;
    // The quick path reads the amount as a whole count of its smallest unit: 12550 with two
    // decimals is 125.50. What it cannot read goes through number, and only a failure there counts
    // as damaged.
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
    out.dodaj(r.whole(knjiga_), broj, vrsta, iznos, r.day(datum_));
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

result<placanja> zbroji_placanja(const app::workspace& ws, const pravilo_placanja& p) {
  auto t = registers::detail::open_table(ws, "promet");
  if (!t) return t.error();
  auto z = zbrajanje::za((*t)->fields(), p);
  if (!z) return z.error();
  placanja out;
  uint32_t bad = 0;
  status st = registers::detail::for_each_live(**t, [&](const dbf::record_view& r) {
    // The callback cannot stop the pass, so after the first damaged record the rest are passed
    // over and that record is the one named. Record numbers start at 1, which leaves 0 free for
    // "none".
    if (bad == 0 && !z->dodaj(r, out)) bad = r.recno();
  });
  if (!st.ok()) return st;
  if (bad != 0) return neispravan_iznos(bad);
  return out;
}

result<placanja> zbroji_placanja_broja(const app::workspace& ws, const pravilo_placanja& p,
                                       int64_t broj) {
  placanja out;
  // Number 0 marks a posting linked to no invoice, so it has no payments to look for.
  if (broj == 0) return out;
  auto t = registers::detail::open_table(ws, "promet");
  if (!t) return t.error();
  auto z = zbrajanje::za((*t)->fields(), p);
  if (!z) return z.error();
  dbf::view v(*t);
  if (auto st = v.set_order(p.veza); !st.ok()) return st;
  auto found = v.seek(decimal(broj));
  if (!found) return found.error();
  for (; *found && !v.eof();) {
    dbf::record_view r = v.current().view();
    // The index keeps equal numbers together, so the first other number ends the run.
    if (r.whole((*t)->fields().find(p.veza)) != broj) break;
    if (!z->dodaj(r, out)) return neispravan_iznos(r.recno());
    if (auto st = v.next(); !st.ok()) return st;
  }
  return out;
}

}  // namespace invoices

namespace invoices {

status osvjezi_brojeve(const app::workspace& ws, const pravilo_placanja& p, placanja& u,
                       const std::vector<int64_t>& brojevi) {
  for (int64_t broj : brojevi) {
    if (broj == 0) continue;
    auto fresh = zbroji_placanja_broja(ws, p, broj);
    if (!fresh) return fresh.error();
    // Replaced only after a successful read: on an error this number keeps its old totals, while
    // those before it in the list are already renewed.
    u.zamijeni(broj, *fresh);
  }
  return {};
}

}  // namespace invoices
