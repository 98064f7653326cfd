/*
 * Keeps the budget positions in `poz` and works out what the postings realised against their
 * plans. One pass over `promet`, in `sums`, yields expenses, revenues and posting counts per
 * position; the balance functions pick single figures from it, and `redak` sets them beside the
 * plans. The register part adds, edits, recodes and deletes positions through the helpers of
 * registers::detail, and a deletion first asks whether postings still hold the code. The last
 * function collects a position's postings and their partners for a window.
 */
#include "registers/poz.h"

#include <algorithm>
#include <set>

#include "data/account_sums.h"
#include "data/catalogue.h"
#include "data/code_match.h"
#include "data/posting_pass.h"
#include "data/posting_sums.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/kom.h"
#include "registers/line_fields.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// No open table, a failed lookup, no matching record and a failed read all give nullopt, so
// callers cannot tell an error from an unknown position.
std::optional<std::string> name_of(const app::workspace& ws, std::string_view pozicija) {
  auto poz = ws.tables.get("poz");
  if (!poz) return std::nullopt;
  auto recno = data::record_holding(*poz, "pozicija", pozicija);
  if (!recno || *recno == 0) return std::nullopt;
  auto r = poz->read(*recno);
  if (!r) return std::nullopt;
  return r->text("imepoz");
}

// What a side realised: the size of its balance, whichever way it leans.
decimal realised(const data::posting_total& s, int debit_scale, int credit_scale) {
  // A balance of -250.00 comes out as 250.00, so either side can be compared with a positive plan.
  decimal d = s.balance(debit_scale, credit_scale);
  return d.sign() < 0 ? -d : d;
}

// Groups postings by their position field and turns each group's three sums into one
// promet_pozicije. With `only` set, postings of other codes are skipped before they get an entry,
// so the result holds that position at most. An empty `datdo` sets no upper date.
result<salda_pozicija> sums(const app::workspace& ws, platform::date datdo,
                            const std::optional<std::string_view>& only) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  const dbf::layout& l = (*promet)->fields();
  const int poz = l.find("pozicija"), racun = l.find("racun"), datum = l.find("datum");
  auto amounts = data::posting_amounts::of(l);
  if (poz < 0 || racun < 0 || !amounts || datum < 0)
    return status(error_kind::invalid_input,
                  "Tablica promet nema polja pozicije, računa, datuma i iznosa koja su potrebna "
                  "za ostvarenje.",
                  (*promet)->path());
  salda_pozicija out;
  std::optional<std::string> key;
  if (only) {
    auto k = data::in_page(l.page(), platform::trim_right(*only, platform::field_padding));
    // When the code has no form in the table's code page the result is empty, not an error, and a
    // lookup in it gives the default figures.
    if (!k) return out;
    key = std::move(*k);
  }
  // Dates compare as their stored text (YYYYMMDD).
  const std::string to = datdo.empty() ? std::string() : datdo.dtos();
  // Offsets and widths are taken once, because the callback below runs for each record and reads
  // the raw bytes directly.
  const int o_poz = l[poz].offset, w_poz = l[poz].width, o_datum = l[datum].offset;
  const int o_racun = l[racun].offset, w_racun = l[racun].width;
  // Of a position: sum 0 counts every posting, 1 the expenses and 2 the
  // revenues of the period.
  data::posting_pass<3> pass(*amounts, w_poz);
  // The pass is given ws.pass_threads, so the callback writes only through `w`; everything it
  // captures is only read. Keep it so when adding to it.
  auto found = pass.run(
      **promet, data::damaged_balance,
      [&](auto& w, const char* rec, uint32_t recno) {
        if (key && data::stored_text(rec + o_poz, w_poz) != *key) return true;
        const uint32_t e = w.entry(rec + o_poz);
        // Counted before the date and account tests and with an empty amount: a posting after
        // `datdo`, or on account 1200, still raises the count but adds to neither side.
        w.add(e, 0, data::posting_amount{});
        // The limit includes its own day: with "20240630" a posting of that day stays and
        // "20240701" is left out. A blank date sorts below digits, so it stays too.
        if (!to.empty() && std::string_view(rec + o_datum, 8) > to) return true;
        std::string_view account = platform::trim(
            std::string_view(rec + o_racun, static_cast<size_t>(w_racun)), platform::field_padding);
        const char c = account.empty() ? '\0' : account.front();
        // The first character of the account decides: 4012 goes to side 1, 7600 to side 2, while
        // 1200 or a blank account goes to neither.
        const size_t side = c == '3' || c == '4' ? 1 : c == '6' || c == '7' ? 2 : 0;
        if (side == 0) return true;
        const data::posting_amount* a = w.amount(rec, recno);
        // Only an amount that cannot be had answers false; postings left out for their code, date
        // or account answer true.
        if (!a) return false;
        w.add(e, side, *a);
        return true;
      },
      ws.pass_threads);
  if (!found) return found.error();
  const int ds = amounts->debit_scale(), cs = amounts->credit_scale();
  for (const auto& m : *found) {
    // Group codes are in the table's code page, while `of` searches with the caller's text, hence
    // the conversion to UTF-8.
    promet_pozicije& p = out.pozicije[l.page().to_utf8(m.code)];
    p.stavki = m.sums[0].count;
    p.rashodi = realised(m.sums[1], ds, cs);
    p.prihodi = realised(m.sums[2], ds, cs);
  }
  return out;
}

}  // namespace

// A name that cannot be found is answered with eighty blanks, not with an empty string.
std::string kojipozicija(const app::workspace& ws, std::string_view pozicija) {
  auto name = name_of(ws, pozicija);
  return name ? *name : std::string(80, ' ');
}

// Differs from kojipozicija in two ways: a blank code is answered without a lookup, and the blank
// answer is a hundred characters long.
std::string kojipoz(const app::workspace& ws, std::string_view pozicija) {
  if (platform::trim_right(pozicija, platform::field_padding).empty()) return std::string(100, ' ');
  auto name = name_of(ws, pozicija);
  return name ? *name : std::string(100, ' ');
}

// Trailing padding is dropped before the search, so "12  " finds "12". A position without postings
// gets a default promet_pozicije, so callers need no special case.
promet_pozicije salda_pozicija::of(std::string_view pozicija) const {
  auto it = pozicije.find(platform::trim_right(pozicija, platform::field_padding));
  return it == pozicije.end() ? promet_pozicije{} : it->second;
}

// Differences are plan less realised: expenses planned at 1000.00 and realised at 1200.00 give
// razlika -200.00, and revenues planned at 500.00 with 300.00 realised give razlikap 200.00.
redak_pozicije redak(const salda_pozicija& s, std::string_view pozicija, const decimal& planirano,
                     const decimal& planiranop) {
  const promet_pozicije p = s.of(pozicija);
  redak_pozicije r;
  r.stavki = p.stavki;
  r.planirano = planirano;
  r.ostvareno = p.rashodi;
  r.razlika = planirano - p.rashodi;
  r.planiranop = planiranop;
  r.ostvarenop = p.prihodi;
  r.razlikap = planiranop - p.prihodi;
  return r;
}

// One pass serves all positions. For a list, call this once and pass the result to `redak` for
// each row; saldopoz and saldopozp run a pass of their own at each call.
result<salda_pozicija> salda_svih_pozicija(const app::workspace& ws, platform::date datdo) {
  return sums(ws, datdo, std::nullopt);
}

result<decimal> saldopoz(const app::workspace& ws, std::string_view pozicija,
                         platform::date datdo) {
  // A blank code is zero at once, without touching `promet`, so it succeeds even when that table
  // is not open.
  if (platform::trim_right(pozicija, platform::field_padding).empty()) return decimal(0);
  auto s = sums(ws, datdo, pozicija);
  if (!s) return s.error();
  return s->of(pozicija).rashodi;
}

result<decimal> saldopozp(const app::workspace& ws, std::string_view pozicija,
                          platform::date datdo) {
  if (platform::trim_right(pozicija, platform::field_padding).empty()) return decimal(0);
  auto s = sums(ws, datdo, pozicija);
  if (!s) return s.error();
  return s->of(pozicija).prihodi;
}

result<int64_t> kolikostavkipoz(const app::workspace& ws, std::string_view pozicija) {
  // The empty date lifts the limit. The count takes in postings on all accounts, so it can be
  // above zero while both balances are zero.
  auto s = sums(ws, {}, pozicija);
  if (!s) return s.error();
  return s->of(pozicija).stavki;
}

}  // namespace registers

namespace registers::poz {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

const detail::rewrite_words& words() {
  // Static because promijeni_sifru hands out its address; the object must outlive that call.
  static const detail::rewrite_words w = {
      .subject = "Šifra pozicije",
      .changed = "promijenjena",
      .code = "Šifra",
      .change_of = "Promjena šifre pozicije",
      .old_code = "staru šifru",
      .with = "sa šifrom",
      .with_that = "s tom šifrom",
      .give_back = "vratite poziciji",
      .code_acc = "šifru",
      .change_of_code = "promjenu šifre",
      .register_label = "poz",
      .failed_step = "ZAMJENA ŠIFRE POZICIJE.5.",
      .in_settings = "staru šifru",
  };
  return w;
}

status plan_in_range(const std::optional<decimal>& v) {
  static const decimal limit = *decimal::parse("999999999.99");
  // An absent plan passes, and so do 999999999.99 and -999999999.99 themselves; 1000000000.00 is
  // refused.
  if (v && (*v > limit || *v < -limit))
    return status(error_kind::invalid_input, "Plan može biti najviše 999.999.999,99.", "poz");
  return {};
}

}  // namespace

status log_poz(const app::workspace& ws, std::string_view action, std::string_view pozicija,
               std::string_view imepoz) {
  return detail::log_line(ws, action, pozicija, imepoz);
}

std::string poredak(const app::workspace& ws) {
  // Only the value 2 chooses "pozicijac"; any other setting falls back to "pozicija".
  return ws.settings.kororderpozicija == decimal(2) ? "pozicijac" : "pozicija";
}

result<std::string> sljedeca_sifra(const app::workspace& ws) {
  return detail::next_code(ws, detail::pozicije);
}

result<uint32_t> novipoz(const app::workspace& ws, std::string_view pozicija,
                         std::string_view imepoz) {
  app::breadcrumb mrvica(ws, "POZ.novi.");
  return detail::add_record(ws, detail::pozicije, pozicija, imepoz, pozicija_postoji, "POZ.NOVI",
                            [](dbf::record& r) -> status {
                              // Both numbers are set while the list is being built, before the
                              // loop looks at either status; the loop then reports the first
                              // failure.
                              for (status st : {r.set_number("planirano", decimal(0)),
                                                r.set_number("planiranop", decimal(0))})
                                if (!st.ok()) return st;
                              return {};
                            });
}

status uredi(const app::workspace& ws, uint32_t recno, const izmjena& m) {
  app::breadcrumb mrvica(ws, "POZ.uredi.");
  // Both plans are checked before the record is touched, so a second plan out of range does not
  // leave the first one written.
  if (auto st = plan_in_range(m.planirano); !st.ok()) return st;
  if (auto st = plan_in_range(m.planiranop); !st.ok()) return st;
  return detail::update_live(
      ws, detail::pozicije, recno, "Pozicija više ne postoji.", [&](dbf::record& rec) -> status {
        // An absent member leaves its field alone, whereas a name given as empty text is written
        // and clears the old one.
        if (m.imepoz)
          if (auto st =
                  rec.set_text("imepoz", platform::trim_right(*m.imepoz, platform::field_padding));
              !st.ok())
            return st;
        if (m.planirano)
          if (auto st = rec.set_number("planirano", *m.planirano); !st.ok()) return st;
        if (m.planiranop)
          if (auto st = rec.set_number("planiranop", *m.planiranop); !st.ok()) return st;
        return {};
      });
}

// The tables and fields where a code change replaces the position's code. A new field that stores
// a position code must be added here, or it would keep the old code after a change.
const std::vector<detail::mjesto>& mjesta_pozicije() {
  static const std::vector<detail::mjesto> places = [] {
    using detail::add_family;
    using detail::kir_lines;
    using detail::kur_lines;
    std::vector<std::string> kur, kir, kom;
    add_family(kur, "poz", kur_lines);
    add_family(kir, "poz", kir_lines);
    // `kom` takes both families in one list, told apart by the last argument, while `kur` and
    // `kir` take one each.
    add_family(kom, "poz", kir_lines, "kir");
    add_family(kom, "poz", kur_lines, "kur");
    return std::vector<detail::mjesto>{
        {"kpl", {"pozicija"}},
        {"promet", {"pozicija"}},
        {"kur", kur},
        {"kir", kir},
        {"kom", kom},
        // Offers keep the layout of outgoing invoices and become invoices.
        {"kpo", kir},
        {"fakture", {"pozicija"}},
        // A plan or a budget that belongs to the position must keep finding
        // its postings.
        {"fpl", {"pozicija"}},
        {"proracun", {"pozicija"}},
    };
  }();
  return places;
}

result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                              std::string_view stari, std::string_view novi) {
  detail::code_change c;
  c.alias = "poz";
  c.field = "pozicija";
  c.places = mjesta_pozicije();
  c.words = &words();
  c.step = "ZAMJENA ŠIFRE POZICIJE.";
  c.taken = detail::live_code_taken(ws, detail::pozicije, words(), "Pozicija");
  // Selects by name the three settings that take part in the code change; a further setting that
  // holds a position code has to be named here too.
  c.settings = [](std::string_view name) {
    return name == "korsucpoz1" || name == "korpozicijaus" || name == "korpozicijaus1";
  };
  return detail::change_code(ws, c, recno, stari, novi);
}

std::string pitanje_brisanja(std::string_view pozicija) {
  return "Zaista želite poništiti poziciju " +
         std::string(platform::trim(pozicija, platform::field_padding)) + " ?";
}

result<bool> ima_promet(app::workspace& ws, std::string_view pozicija) {
  return detail::posting_holds(ws, "pozicija", pozicija);
}

status brisi(app::workspace& ws, uint32_t recno, std::string_view pozicija) {
  app::breadcrumb mrvica(ws, "POZ.brisi.");
  // Comes before any lookup or removal: a refusal, or a failure of the check itself, leaves the
  // register as it was.
  if (auto st = detail::refuse_if_posted(ws, detail::pozicije, pozicija, ima_promet_poruka);
      !st.ok())
    return st;
  auto poz = ws.tables.require("poz");
  if (!poz) return poz.error();
  const std::string code(platform::trim_right(pozicija, platform::field_padding));
  auto r = (*poz)->read(recno);
  // The record number may no longer fit the code the caller means. The record is used only if it
  // can be read, is not deleted and still holds that code; otherwise the code decides and the
  // number is looked up anew.
  if (!r || r->deleted() ||
      platform::trim_right(r->text("pozicija"), platform::field_padding) != code) {
    auto found = data::record_holding(**poz, "pozicija", code);
    if (!found) return found.error();
    // Zero is the lookup's answer for no such record, distinct from the error handled just above.
    if (*found == 0)
      return status(error_kind::not_found, "Pozicija " + code + " više ne postoji.", "poz");
    recno = *found;
    r = (*poz)->read(recno);
    if (!r) return r.error();
  }
  if (auto st = (*poz)->remove(recno); !st.ok()) return st;
  // The log line is written only after a successful removal, with the code and name from the
  // record read before it. Its status is what the caller receives.
  return log_poz(ws, "POZ.BRIŠI", r->text("pozicija"), r->text("imepoz"));
}

result<promet_pozicije_prozor> prometi(const app::workspace& ws, std::string_view pozicija) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  promet_pozicije_prozor out;
  const std::string code(platform::trim_right(pozicija, platform::field_padding));
  std::string name;
  // A name that cannot be found stays empty, and the window still gets its postings.
  if (auto n = name_of(ws, code)) name = *n;
  out.imedok = platform::joined_by_blank(code, name);
  int skom = (*promet)->fields().find("skom");
  // The set keeps a partner once however many postings name it, and blank codes never enter.
  // Without a "skom" field the partner list stays empty while the postings are still listed.
  std::set<std::string> partners;
  auto st = data::each_holding(**promet, "pozicija", code, [&](const dbf::record_view& r) {
    out.stavke.push_back(r.recno());
    if (skom >= 0)
      if (std::string p = r.text(skom); !platform::trim(p, platform::field_padding).empty())
        partners.insert(p);
  });
  if (!st.ok()) return st;
  std::vector<std::string> ordered(partners.begin(), partners.end());
  // The set is in text order, where "10" comes before "9"; sorting by number puts 9 first. Codes
  // with equal numbers keep their text order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    return platform::code_number(a) < platform::code_number(b);
  });
  for (const auto& p : ordered) {
    // The row's text begins with the code and one blank, then the name without its padding, so a
    // partner whose name is all blanks shows as the code and that blank.
    std::string text =
        p + " " + std::string(platform::trim_right(kojikomitent(ws, p), platform::field_padding));
    out.ardob.push_back({std::move(text), p, decimal(platform::code_number(p)), 0});
  }
  return out;
}

}  // namespace registers::poz
