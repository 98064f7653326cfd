/*
 * Backs a grid of postings gathered from one source: a voucher, an incoming or outgoing invoice, a
 * position or a given list of record numbers. The opening functions put the source, and for a
 * voucher the values to hand on to later rows, into a `stanje_promet2`. redovi_promet2 turns that
 * state into ordered record numbers, which the cell and exit functions take back. Entering a cell
 * fills what an unlocked posting lacks and sums the rows; typing in one rereads the record and
 * writes it through the mirror. Closing an incoming invoice's grid works out its unpaid balance
 * again.
 */
#include "ledger/promet2.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/placa_racun.h"
#include "ledger/account_level.h"
#include "ledger/brisipromet.h"
#include "ledger/erbe.h"
#include "ledger/grid_registri.h"
#include "ledger/number_key.h"
#include "ledger/poredak.h"
#include "ledger/tem.h"
#include "ledger/upis.h"
#include "platform/date.h"
#include "platform/dbf/order.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

stanje_promet2 promet2_temeljnice(const otvorena_temeljnica& o) {
  stanje_promet2 s;
  s.skup.vrsta = skup_promet2::izvor::temeljnica;
  // A filled `old_codedok` wins over `codedok`. The same code then serves for finding the rows,
  // for filling postings that lack one and for new lines, so the three cannot drift apart.
  s.skup.codedok = o.old_codedok.empty() ? o.codedok : o.old_codedok;
  s.imedok = o.imedok;
  s.codedok = s.skup.codedok;
  s.lokot = o.lokot;
  s.brojtem = o.brojtem;
  s.imetem = o.imetem;
  s.datumold = o.datumold;
  s.nazivold = o.nazivold;
  s.napomenaold = o.napomenaold;
  return s;
}

namespace {

// Reads the invoice's number and book from record `recno` of its own table, so the grid needs only
// the record number to open. No date, name or note is set here, so there is nothing to hand on to
// rows at first.
result<stanje_promet2> invoice_grid(const app::workspace& ws, uint32_t recno, bool ulazni) {
  auto t = ws.tables.require(ulazni ? "kur" : "kir");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  stanje_promet2 s;
  s.skup.vrsta = ulazni ? skup_promet2::izvor::ulazni_racun : skup_promet2::izvor::izlazni_racun;
  s.skup.broj = r->whole(ulazni ? "brojkur" : "brojkir");
  s.skup.knjiga = r->whole(ulazni ? "vrstakur" : "vrstakir");
  // A book of 0 or less counts as book 1; members() then takes postings with `vrstakur` 0 as well
  // as 1 for it.
  if (s.skup.knjiga < 1) s.skup.knjiga = 1;
  // This `racun` is the record number of the invoice, not an account. zatvori_promet2 uses it to
  // read the invoice back.
  s.skup.racun = recno;
  s.imedok = (ulazni ? "ulazni račun " : "izlazni račun ") + std::to_string(s.skup.broj);
  return s;
}

// The index order of each value of `kortagpromet` (0, 1 and 12 are sorted
// without one).
const char* tag_of(int order) {
  // The position in the array is the setting's number: 2 gives "konto", 11 gives "pozicija". The
  // entries must stay in this order.
  static const char* const tags[] = {nullptr,     nullptr,    "konto",  "soje",   "skom",
                                     "naziv",     "datum",    "ufaifa", "ifaufa", "duguje",
                                     "potrazuje", "pozicija", nullptr};
  // The range test keeps a setting outside 0 to 12 from reading past the array; the caller gets
  // null, as for an order without a tag.
  return order >= 0 && order <= 12 ? tags[order] : nullptr;
}

// Record numbers of the undeleted postings whose field behind `tag` holds
// the key, through the table's order on it.
template <class Key, class Keep>
result<std::vector<uint32_t>> by_key(const app::workspace& ws, const char* tag, const Key& key,
                                     Keep keep) {
  // Seeks the first entry with the key and walks on from there. It relies on equal keys standing
  // next to each other in the order, so the table need not be read through.
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  dbf::view v(*t);
  if (auto st = v.set_order(tag); !st.ok()) return st;
  std::vector<uint32_t> out;
  auto found = v.seek(key);
  if (!found) return found.error();
  while (*found && !v.eof()) {
    const dbf::record& r = v.current();
    // `keep` ends the walk at the first record it refuses; it does not filter. A test that may
    // fail in the middle of a run of equal keys, such as the invoice book, must be made on the
    // result instead.
    if (!keep(r)) break;
    out.push_back(v.recno());
    if (auto st = v.next(); !st.ok()) return st;
  }
  // The walk follows the index; the callers count on record order, which also settles the order of
  // equal sort keys in redovi_promet2.
  std::sort(out.begin(), out.end());
  return out;
}

// Gives the record numbers of the source's postings before the chosen sort is applied. A source
// with nothing to look for gives an empty list, not an error.
result<std::vector<uint32_t>> members(const app::workspace& ws, const skup_promet2& k) {
  using izvor = skup_promet2::izvor;
  auto book_ok = [&](const dbf::record& r) {
    const int64_t b = r.whole("vrstakur");
    // Book 1 takes in postings without a book: `knjiga` 1 accepts 0 and 1, while `knjiga` 3
    // accepts 3 alone.
    return k.knjiga < 2 ? b < 2 : b == k.knjiga;
  };
  switch (k.vrsta) {
    case izvor::temeljnica:
      return voucher_lines(ws, k.codedok);
    case izvor::ulazni_racun:
    case izvor::izlazni_racun: {
      // An invoice without a number has no postings: 0 is what every
      // posting that names no invoice holds.
      if (k.broj == 0) return std::vector<uint32_t>();
      const char* field = k.vrsta == izvor::ulazni_racun ? "ufaifa" : "ifaufa";
      // The tag on this field has the field's own name, so `field` serves both for the seek and
      // for the test that ends the walk.
      auto hits = by_key(ws, field, decimal(k.broj),
                         [&](const dbf::record& r) { return r.whole(field) == k.broj; });
      if (!hits) return hits;
      auto t = ws.tables.require("promet");
      if (!t) return t.error();
      std::vector<uint32_t> out;
      // Invoice numbers may repeat between books, so each hit is read again and kept only if its
      // book fits.
      for (uint32_t n : *hits) {
        auto r = (*t)->read(n);
        if (!r) return r.error();
        if (book_ok(*r)) out.push_back(n);
      }
      return out;
    }
    case izvor::popis: {
      std::vector<uint32_t> out = k.stavke;
      // std::unique drops only neighbours that are equal, so the sort must come first: 7, 3, 7
      // becomes 3, 7. A record listed twice would otherwise count twice in the totals.
      std::sort(out.begin(), out.end());
      out.erase(std::unique(out.begin(), out.end()), out.end());
      return out;
    }
    case izvor::pozicija:
      // A blank position would match the postings that name no position, so it is answered with no
      // rows.
      if (platform::trimmed(k.pozicija, platform::spaces_and_tabs).empty())
        return std::vector<uint32_t>();
      return by_key(
          ws, "pozicija",
          std::string_view(platform::trimmed_right(k.pozicija, platform::spaces_and_tabs)),
          [&](const dbf::record& r) {
            // The whole code is compared, trailing blanks aside, so position "A1" does not take in
            // "A10". Leading blanks still count.
            return platform::trimmed_right(r.text("pozicija"), platform::spaces_and_tabs) ==
                   platform::trimmed_right(k.pozicija, platform::spaces_and_tabs);
          });
  }
  return std::vector<uint32_t>();
}

}  // namespace

result<stanje_promet2> promet2_ulaznog(const app::workspace& ws, uint32_t recno) {
  return invoice_grid(ws, recno, true);
}

result<stanje_promet2> promet2_izlaznog(const app::workspace& ws, uint32_t recno) {
  return invoice_grid(ws, recno, false);
}

// The voucher code stays empty here, as it does for a position: complete() then gives no posting a
// voucher, and nova_stavka_promet2 refuses to add a line.
stanje_promet2 promet2_popisa(std::vector<uint32_t> stavke, const std::string& imedok) {
  stanje_promet2 s;
  s.skup.vrsta = skup_promet2::izvor::popis;
  s.skup.stavke = std::move(stavke);
  s.imedok = imedok;
  return s;
}

stanje_promet2 promet2_pozicije(const std::string& pozicija, const std::string& imedok) {
  stanje_promet2 s;
  s.skup.vrsta = skup_promet2::izvor::pozicija;
  s.skup.pozicija = pozicija;
  s.imedok = imedok;
  return s;
}

// A voucher's order comes whole from poredak(). The other sources are gathered by members() and
// sorted here by a key built for each record, since no single index covers just those rows.
result<std::vector<uint32_t>> redovi_promet2(app::workspace& ws, const stanje_promet2& s) {
  const int order = static_cast<int>(platform::whole_part(ws.settings.kortagpromet));
  std::vector<uint32_t> out;
  if (s.skup.vrsta == skup_promet2::izvor::temeljnica) {
    auto lines = poredak(ws, s.skup.codedok, s.lokot, order);
    if (!lines) return lines.error();
    for (const auto& l : *lines) out.push_back(l.stavka.recno);
    return out;
  }
  auto rows = members(ws, s.skup);
  if (!rows) return rows.error();
  if (order < 1 || order > 11) return rows;  // record order
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  // Stays null for order 1, which sorts by `erbe`, and when the table lacks the tag. In the latter
  // case every key is empty and the rows remain in record order.
  std::unique_ptr<dbf::order> by;
  if (const char* name = tag_of(order)) {
    const dbf::tag_def* def = nullptr;
    for (const auto& d : (*t)->tags())
      if (d.name == name) def = &d;
    if (def) {
      auto compiled = dbf::order::compile(*def, (*t)->fields());
      if (!compiled) return compiled.error();
      by = std::make_unique<dbf::order>(std::move(*compiled));
    }
  }
  const int erbe = (*t)->fields().find("erbe");
  std::vector<std::pair<std::string, uint32_t>> keyed;
  std::string entry;
  for (uint32_t n : *rows) {
    // A failed read of one row fails the whole list, so the grid is not given a list with rows
    // silently left out.
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    // A record for which entry_of gives no entry keeps this empty key and so sorts before those
    // with one.
    std::string key;
    if (order == 1 && erbe >= 0)
      key = ledger::number_key(r->number(erbe));
    else if (by && by->entry_of(*r, entry))
      key = entry.substr(0, by->key_width());
    keyed.emplace_back(std::move(key), n);
  }
  // The sort must be stable so that equal keys stay in record order: records 4, 5, 9 with keys b,
  // a, a come out as 5, 9, 4.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

bool zakljucan_promet2(const app::workspace& ws, const stanje_promet2& s, const promet& p) {
  // The voucher's grid uses the lock mark its state was opened with. In the other grids
  // neighbouring rows may belong to different vouchers, so the lock is looked up by each posting's
  // own code; a code that finds no voucher counts as not locked.
  if (s.skup.vrsta == skup_promet2::izvor::temeljnica) return s.lokot;
  auto found = tem_by_code(ws, p.codedok);
  return found && !found->empty() && found->front().lokot;
}

// na_celiju_promet2 picks an entry by the value of `stupac2`, so the entries must stand in the
// order of that enumeration. The last number of an entry goes to `s.john`; -1 leaves the earlier
// value in place.
const std::array<opis_stupca2, broj_stupaca2>& stupci_promet2() {
  static const std::array<opis_stupca2, broj_stupaca2> c = {{
      {stupac2::racun, "račun ", true, 2},
      {stupac2::soje, "jedin.", true, 3},
      {stupac2::skom, "komi", true, 4},
      {stupac2::komitent, "tent", false, 0},
      {stupac2::naziv, "dokument", true, 0},
      {stupac2::datum, "datum", true, 0},
      {stupac2::napomena, "napomena", true, 0},
      {stupac2::ufaifa, "ufa", true, -1},
      {stupac2::ifaufa, "ifa", true, -1},
      {stupac2::duguje, "duguje", true, 0},
      {stupac2::potrazuje, "potražuje", true, 0},
      {stupac2::pozicija, "pozicija", true, 5},
      {stupac2::vrstakur, "knjiga", true, -1},
  }};
  return c;
}

std::string celija_promet2(imena_registara& imena, const promet& p, stupac2 c) {
  switch (c) {
    case stupac2::racun:
      return p.racun;
    case stupac2::soje:
      return p.soje;
    case stupac2::skom:
      return p.skom;
    case stupac2::komitent:
      // The partner's name is looked up by the code in `skom`, not taken from the name stored in
      // the posting. The column has no value of its own to write, and upis_promet2 ignores it.
      return imena.komitent(p.skom);
    case stupac2::naziv:
      return p.naziv;
    case stupac2::datum:
      return p.datum.to_string();
    case stupac2::napomena:
      return p.napomena;
    case stupac2::ufaifa:
      return std::to_string(p.ufaifa);
    case stupac2::ifaufa:
      return std::to_string(p.ifaufa);
    case stupac2::duguje:
      return app::zarez(p.duguje);
    case stupac2::potrazuje:
      return app::zarez(p.potrazuje);
    case stupac2::pozicija:
      return p.pozicija;
    case stupac2::vrstakur:
      // Book 0 means no book and shows as an empty cell, unlike the invoice numbers, which show
      // their 0.
      return p.vrstakur == 0 ? std::string() : std::to_string(p.vrstakur);
  }
  return {};
}

namespace {

result<promet> read_posting(const app::workspace& ws, uint32_t recno, dbf::record* keep = nullptr) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  // Must be read before the move below empties `r`. The result is a copy: later changes to the
  // record kept in `keep` do not show in it.
  promet p = promet_fields((*t)->fields()).read(r->view());
  if (keep) *keep = std::move(*r);
  return p;
}

// Fills what the posting `p`, read as `r`, lacks; on this program's copy
// and, found by its code, on the shared one. `r` is left as stored.
status complete(app::workspace& ws, const stanje_promet2& s, dbf::record& r, const promet& p) {
  if (p.deleted) return {};
  bool changed = false;
  // Notes that a field was set, so the record is written once at the end, and not at all when
  // nothing was lacking.
  auto set = [&](status st) {
    changed = true;
    return st;
  };
  // Only a voucher's postings take the voucher's code: an invoice's or a
  // position's lack of one is no voucher to give them.
  if (platform::trimmed(p.codedok, platform::spaces_and_tabs).empty() &&
      !platform::trimmed(s.codedok, platform::spaces_and_tabs).empty())
    if (auto st = set(
            r.set_text("codedok", platform::trimmed_right(s.codedok, platform::spaces_and_tabs)));
        !st.ok())
      return st;
  // The record number times 1000 gives each record a number of its own: record 12 gets 12000, and
  // the next new line of that voucher gets at least 12001.
  if (p.rb == 0)
    if (auto st = set(r.set_number("rb", decimal(static_cast<int64_t>(p.recno) * 1000))); !st.ok())
      return st;
  // Declared outside the block below so that the guard lives until the function returns, after
  // write_posting. Inside the block it would be released before the new code is in the table.
  std::unique_ptr<data::code_guard> guard;
  if (platform::trimmed(p.codepro, platform::spaces_and_tabs).empty()) {
    // Drawn and written under the code guard, so no other program gives
    // the same code to a line meanwhile.
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    auto g = new_line_code(ws, **t, r);
    if (!g) return g.error();
    guard = std::move(*g);
    changed = true;
  }
  if (p.datum.empty() && !s.datumold.empty())
    if (auto st = set(r.set_date("datum", s.datumold)); !st.ok()) return st;
  if (platform::trimmed(p.naziv, platform::spaces_and_tabs).empty() &&
      !platform::trimmed(s.nazivold, platform::spaces_and_tabs).empty())
    if (auto st = set(r.set_text("naziv", s.nazivold)); !st.ok()) return st;
  if (platform::trimmed(p.napomena, platform::spaces_and_tabs).empty() &&
      !platform::trimmed(s.napomenaold, platform::spaces_and_tabs).empty())
    if (auto st = set(r.set_text("napomena", s.napomenaold)); !st.ok()) return st;
  if (!changed) return {};
  return write_posting(ws, r, data::mirror_quiet_change);
}

}  // namespace

// With `recno` 0 there is no current row, and only the totals are worked out. Otherwise the
// posting is completed first, so the sums and names below are taken from its filled state.
result<prikaz_promet2> na_celiju_promet2(app::workspace& ws, stanje_promet2& s,
                                         const std::vector<uint32_t>& redovi, uint32_t recno,
                                         stupac2 c, bool novi_red) {
  app::breadcrumb mrvica(ws, "PROMET2.Grid.1.");
  prikaz_promet2 out;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  promet_fields f((*t)->fields());
  const int rb1 = (*t)->fields().find("rb1");
  promet p;
  int64_t own_rb1 = 0;
  if (recno != 0) {
    dbf::record r;
    auto first = read_posting(ws, recno, &r);
    if (!first) return first.error();
    p = std::move(*first);
    // A posting of a locked voucher is shown as it is stored, gaps included.
    if (!zakljucan_promet2(ws, s, p)) {
      if (auto st = complete(ws, s, r, p); !st.ok()) return st;
      // `p` was read before complete() changed `r`, so it is taken again to show the filled
      // fields.
      p = f.read(r.view());
    }
    if (rb1 >= 0) own_rb1 = r.view().whole(rb1);
    const int john = stupci_promet2()[static_cast<size_t>(c)].john;
    if (john >= 0) s.john = john;
    // The date is picked up for later rows when the account cell is entered, not on every cell.
    if (c == stupac2::racun && !p.datum.empty()) s.datumold = p.datum;
  }

  mrvica("PROMET2.Grid.3.");
  for (uint32_t n : redovi) {
    auto r = (*t)->peek(n);
    if (!r) return r.error();
    // A deleted posting may still be among the rows, but it counts in neither the totals nor the
    // balance.
    if (r->deleted()) continue;
    promet q = f.read(*r);
    ++out.ukupno.stavki;
    out.ukupno.duguje += q.duguje;
    out.ukupno.potrazuje += q.potrazuje;
    // The running balance takes the rows whose `rb1` is not above the current row's, whatever
    // their place in `redovi`. With rows 1 to 3 holding debit 100, credit 30 and debit 50, row 2
    // shows 70 while the totals are 150 and 30. Without an `rb1` field it takes all undeleted
    // rows.
    if (recno != 0 && (rb1 < 0 || r->whole(rb1) <= own_rb1)) out.saldo += q.duguje - q.potrazuje;
  }
  if (recno == 0) return out;
  imena_registara imena(ws);
  out.ime_pozicije = imena.pozicija(p.pozicija);
  out.ime_racuna = imena.racun(p.racun);
  out.ime_jedinice = imena.jedinica(p.soje);
  out.temeljnica = platform::trimmed(kojitem(ws, p.codedok), platform::spaces_and_tabs);
  // Logged once per row entered, not per cell. The result is dropped on purpose: a failed log
  // entry does not stop the grid.
  if (novi_red)
    (void)app::log_action(ws, "PROMET2.Grid " + zapis_stavke(ws, p, s.brojtem, s.imetem));
  return out;
}

// Takes over only what `p` has filled; an empty date, name or note leaves the earlier value to be
// handed on.
void dno_promet2(stanje_promet2& s, const promet& p) {
  if (!p.datum.empty()) s.datumold = p.datum;
  if (!platform::trimmed(p.naziv, platform::spaces_and_tabs).empty()) s.nazivold = p.naziv;
  if (!platform::trimmed(p.napomena, platform::spaces_and_tabs).empty()) s.napomenaold = p.napomena;
}

namespace {

const decimal& largest_amount() {
  static const decimal d = *decimal::parse("999999999.99");
  return d;
}

}  // namespace

// Writes one typed cell. Refusals the user can answer, such as an unknown account, come back in
// `odziv_promet2`; a locked voucher, an unusable number or a failed write comes back as an error.
result<odziv_promet2> upis_promet2(app::workspace& ws, stanje_promet2& s, uint32_t recno, stupac2 c,
                                   std::string_view tekst,
                                   const std::function<bool(const std::string&)>& da_ne) {
  app::breadcrumb mrvica(ws, "PROMET2.upis.");
  odziv_promet2 out;
  dbf::record r;
  // The record is read afresh, so the checks and the write work on what the table holds now, not
  // on what the grid drew earlier.
  auto p = read_posting(ws, recno, &r);
  if (!p) return p.error();
  if (p->deleted) return out;
  if (zakljucan_promet2(ws, s, *p))
    return status(error_kind::locked, poruka_zakljucana(ws.settings), p->codedok);
  const std::string text = platform::trimmed(tekst, platform::spaces_and_tabs);
  auto write = [&](auto&& set) -> status {
    if (auto st = set(); !st.ok()) return st;
    // Typing the value already stored changes no byte, so neither this copy nor the shared table
    // is written.
    if (r.bytes() == r.original()) return {};
    return write_posting(ws, r, data::mirror_typed_cell);
  };
  using ikona = odziv_promet2::poruka::ikona;
  imena_registara imena(ws);
  switch (c) {
    case stupac2::racun: {
      const std::string old = platform::trimmed(p->racun, platform::spaces_and_tabs);
      if (text == old) break;
      // A refused account is not written: too short, or missing from the
      // chart until `novikpl` adds it (upis_novog_racuna_promet2).
      const size_t minimum = ledger::minimum_account_length(ws.settings);
      // A minimum of 0 turns the check off, and an empty text passes, so an account can be
      // cleared. With a minimum of 4, "120" is refused and `natrag` is set.
      if (!text.empty() && minimum && platform::char_count(text) < minimum) {
        out.poruke.push_back({ikona::informacija, ledger::minimum_account_message(minimum), ""});
        out.natrag = true;
        break;
      }
      // Only replacing a filled account needs consent; filling an empty one does not. Without a
      // `da_ne` function the answer counts as no.
      if (!old.empty() && !(da_ne && da_ne("Želite li zamijeniti račun " + old + " sa " + text)))
        break;
      if (!text.empty() && !imena.ima_racun(text)) {
        out.novi_racun = true;
        out.sifra = text;
        break;
      }
      if (auto st = write([&] { return r.set_text("racun", text); }); !st.ok()) return st;
      break;
    }
    case stupac2::soje:
      if (auto st = write([&] {
            if (auto s1 = r.set_text("soje", text); !s1.ok()) return s1;
            // Without a unit its stored name means nothing (this copy only:
            // the shared line keeps its name until the next copy).
            return text.empty() ? r.set_text("poje", "") : status();
          });
          !st.ok())
        return st;
      // Unlike an account, an unknown unit is already written at this point; the flag only tells
      // the caller that the register lacks it.
      if (!text.empty() && !imena.ima_jedinicu(text)) {
        out.nova_jedinica = true;
        out.sifra = text;
      }
      break;
    case stupac2::skom: {
      std::string code = text;
      const std::string account = platform::trimmed(p->racun, platform::spaces_and_tabs);
      // With `kork2` set, only accounts beginning with 1 or 2 keep a partner: on "1200" the typed
      // code stays, on "4010" or an empty account it is cleared without a message.
      const bool takes = !account.empty() && (account[0] == '1' || account[0] == '2');
      if (ws.settings.kork2 && !takes) {
        code.clear();
      } else if (!code.empty() && !imena.ima_komitenta(code)) {
        out.poruke.push_back({ikona::upozorenje, "Nepostojeća šifra komitenta.", "", true});
        code.clear();
      }
      if (auto st = write([&] {
            if (auto s1 = r.set_text("skom", code); !s1.ok()) return s1;
            return code.empty() ? r.set_text("komitent", "") : status();
          });
          !st.ok())
        return st;
      break;
    }
    case stupac2::komitent:
      break;
    case stupac2::naziv:
      if (auto st = write([&] { return r.set_text("naziv", text); }); !st.ok()) return st;
      if (!text.empty()) s.nazivold = text;
      break;
    case stupac2::napomena:
      if (auto st = write([&] { return r.set_text("napomena", text); }); !st.ok()) return st;
      if (!text.empty()) s.napomenaold = text;
      break;
    case stupac2::datum: {
      auto d = datum_upisa(text);
      if (!d) return d.error();
      platform::date day = *d;
      const std::string year = platform::trimmed(ws.settings.korgodina, platform::spaces_and_tabs);
      // With `kork1` set and a working year of 2024, a date in 2025 brings the message and an
      // empty date is stored; an empty date is treated the same way. With `kork1` off the year is
      // not checked.
      if (ws.settings.kork1 && (day.empty() || std::to_string(day.year()) != year)) {
        out.poruke.push_back({ikona::informacija, "godina nije " + year, "knjiženje"});
        day = platform::date();
      } else {
        // Only a date of the working year is handed on to later rows.
        s.datumold = day;
      }
      if (auto st = write([&] { return r.set_date("datum", day); }); !st.ok()) return st;
      break;
    }
    case stupac2::ufaifa:
    case stupac2::ifaufa:
    case stupac2::vrstakur: {
      auto n = broj_upisa(text);
      if (!n) return n.error();
      const char* field = c == stupac2::ufaifa   ? "ufaifa"
                          : c == stupac2::ifaufa ? "ifaufa"
                                                 : "vrstakur";
      // Only the book has a range, 0 to 4 inclusive. The two invoice numbers are written as typed.
      if (c == stupac2::vrstakur && (*n < 0 || *n > 4))
        return status(error_kind::invalid_input, "Knjiga je broj od 1 do 4 (0: bez knjige).", text);
      if (auto st = write([&] { return r.set_number(field, decimal(*n)); }); !st.ok()) return st;
      break;
    }
    case stupac2::duguje:
    case stupac2::potrazuje: {
      auto v = iznos_upisa(text);
      if (!v) return v.error();
      // The limit holds for both signs and includes the bound: -999999999.99 is accepted,
      // 1000000000.00 is not. Nothing has been written when it refuses.
      if (*v > largest_amount() || *v < -largest_amount())
        return status(error_kind::invalid_input, "Upisani iznos nije ispravan.", text);
      const char* field = c == stupac2::duguje ? "duguje" : "potrazuje";
      if (auto st = write([&] { return r.set_number(field, *v); }); !st.ok()) return st;
      break;
    }
    case stupac2::pozicija:
      if (auto st = write([&] { return r.set_text("pozicija", text); }); !st.ok()) return st;
      break;
  }
  // Fetched after the write so that its own messages are among them. An error return above skips
  // this, and the messages wait for the next call.
  for (auto& m : mirror_messages(ws)) out.poruke.push_back({ikona::stop, m, ""});
  return out;
}

result<bool> upis_novog_racuna_promet2(app::workspace& ws, stanje_promet2& s, uint32_t recno,
                                       std::string_view racun) {
  app::breadcrumb mrvica(ws, "PROMET2.novikpl.");
  const std::string text = platform::trimmed(racun, platform::spaces_and_tabs);
  // Second step after upis_promet2 reported `novi_racun`. The chart is asked again, because the
  // user may have left without adding the account; false then means the posting was not touched.
  auto known = u_registru(ws, noviupis::kpl, text);
  if (!known) return known.error();
  if (!*known || text.empty()) return false;
  dbf::record r;
  auto p = read_posting(ws, recno, &r);
  if (!p) return p.error();
  if (p->deleted) return false;
  // The lock and deletion are checked anew, since this is a separate call with its own read of the
  // record.
  if (zakljucan_promet2(ws, s, *p))
    return status(error_kind::locked, poruka_zakljucana(ws.settings), p->codedok);
  if (auto st = r.set_text("racun", text); !st.ok()) return st;
  if (r.bytes() != r.original())
    if (auto st = write_posting(ws, r, data::mirror_typed_cell); !st.ok()) return st;
  return true;
}

result<bool> izlaz_promet2(const app::workspace& ws, const stanje_promet2& s,
                           const std::vector<uint32_t>& redovi, app::confirmer& potvrda) {
  // The postings of an invoice or a position are looked at, not entered.
  if (s.skup.vrsta != skup_promet2::izvor::temeljnica) return true;
  std::vector<promet> lines;
  for (uint32_t recno : redovi) {
    auto p = read_posting(ws, recno);
    if (!p) return p.error();
    lines.push_back(std::move(*p));
  }
  const stavke_izvan_knjiga n = izvan_knjiga(ws, lines);
  if (n.nema()) return true;
  // Closing needs an explicit yes; any other answer keeps the grid open.
  return potvrda.stopu(pitanje_izvan_knjiga(ws.settings, n)) == app::pot_da;
}

result<uint32_t> nova_stavka_promet2(app::workspace& ws, const stanje_promet2& s) {
  app::breadcrumb mrvica(ws, "PROMET2.nova.");
  if (s.skup.vrsta != skup_promet2::izvor::temeljnica ||
      platform::trimmed(s.codedok, platform::spaces_and_tabs).empty())
    return status(error_kind::invalid_input, "Novu stavku upišite u temeljnicu.", "promet2");
  if (s.lokot) return status(error_kind::locked, poruka_zakljucana(ws.settings), s.codedok);
  auto lines = read_voucher(ws, s.codedok);
  if (!lines) return lines.error();
  std::vector<kljuc> keys;
  int64_t rb = 0;
  for (const auto& l : *lines) {
    keys.push_back({l.recno, l.erbe});
    rb = std::max(rb, l.rb);
  }
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->blank();
  // All the setters run while the list is built, and the loop then looks at their results, so a
  // failed one stops the line before it is inserted. `codepro` is left empty, which makes
  // insert_posting draw a code.
  for (auto st :
       {r.set_text("codedok", platform::trimmed_right(s.codedok, platform::spaces_and_tabs)),
        r.set_date("datum", s.datumold), r.set_text("naziv", s.nazivold),
        r.set_text("napomena", s.napomenaold), r.set_number("erbe", erbe_sljedeci(keys)),
        r.set_number("rb", decimal(rb + 1))})
    if (!st.ok()) return st;
  return insert_posting(ws, r, data::mirror_insert);
}

status zatvori_promet2(app::workspace& ws, const stanje_promet2& s) {
  if (s.skup.vrsta != skup_promet2::izvor::ulazni_racun || s.skup.racun == 0) return {};
  app::breadcrumb mrvica(ws, "PROMET2.zatvori.");
  data::mirrored_table& book = ws.tables.kur();
  if (!book.is_open()) return {};
  auto r = book.table()->read(s.skup.racun);
  if (!r) return r.error();
  if (r->deleted()) return {};
  // These starting values are what gets stored for an invoice that is marked paid, is an advance
  // or has no number: balance zero and no payment date.
  decimal aldo;
  platform::date plado;
  const int64_t broj = r->whole("brojkur");
  if (!r->flag("placeno1") && !r->flag("predujam") && broj != 0) {
    // The number is taken from the invoice as it stands now, in case it changed since the grid
    // opened. The caller's state is left alone by working on a copy.
    stanje_promet2 now = s;
    now.skup.broj = broj;
    auto rows = redovi_promet2(ws, now);
    if (!rows) return rows.error();
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    promet_fields f((*t)->fields());
    decimal paid;
    for (uint32_t n : *rows) {
      auto row = (*t)->peek(n);
      if (!row) return row.error();
      promet p = f.read(*row);
      // Rows come by invoice number, but only those on an account that counts as payment reduce
      // the balance; the invoice's other postings are passed over.
      if (row->deleted() || p.ufaifa != broj || !data::placa_ulazni(p.racun)) continue;
      paid += p.duguje;
      // The payment date is the latest one with an amount, so a zero line does not move it. On an
      // invoice of 1000, payments of 300 and then 200 leave 500 and the date of the second.
      if (!p.duguje.is_zero() && p.datum > plado) plado = p.datum;
    }
    aldo = r->number("svotaufa") - paid;
  }
  // A balance worked out from the postings is this workstation's own: the
  // shared book gets only what a user typed.
  for (auto st : {r->set_number("aldo", aldo), r->set_date("plado", plado)})
    if (!st.ok()) return st;
  return book.table()->write(*r);
}

}  // namespace ledger
