/*
 * Adds counter-postings to a voucher, either by the rules of two tables or as the bank side of one
 * document. The rules work on `prethodna_stavka`, the values of the line just left, and change it
 * as they write, so each line added becomes the one the next is placed after. An automatic line
 * carries the code of its source in `veza`; the rules look for that link before adding, so running
 * them again finds the line instead of doubling it. `protuknjizenja` runs the 4-2 rule before the
 * 1-9-6 rule, because the first can leave a link that stops the second. `protustavka_banke` stands
 * apart: it reads the voucher itself and uses none of those values.
 */
#include "ledger/protu.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/workspace.h"
#include "ledger/erbe.h"
#include "ledger/grid_registri.h"
#include "ledger/promet.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The step from a line's order key to that of the automatic line after it: a source at 3 asks for
// 3.1.
const decimal tenth = decimal::from_units(1, 1);

// What an automatic line does not take from its source: the account and the two amounts.
struct nova {
  std::string racun;
  decimal duguje, potrazuje;
};

// Trailing blanks and tabs do not count, leading ones do. Two empty texts are equal, so an empty
// code would match every line without a link; both rules return on an empty `codeproold` before
// they search by it.
bool same(std::string_view a, std::string_view b) {
  return platform::trimmed_right(a, platform::spaces_and_tabs) ==
         platform::trimmed_right(b, platform::spaces_and_tabs);
}

// A new order key has to fit the column as the table really has it; the constant serves only when
// the table or the field is not there.
int decimals_of_erbe(const app::workspace& ws) {
  auto t = ws.tables.get("promet");
  if (!t) return erbe_decimals;
  int f = t->fields().find("erbe");
  return f < 0 ? erbe_decimals : t->fields()[f].decimals;
}

// The voucher's line on `racun` whose `veza` is `code`; 0 when none.
result<uint32_t> automatic_line(const app::workspace& ws, const std::string& codedok,
                                const std::string& racun, const std::string& code) {
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  for (const auto& l : *lines)
    if (same(l.racun, racun) && same(l.veza, code)) return l.recno;
  return uint32_t{0};
}

// Leaves `codedok`, `rb` and `erbe` alone, so it serves a blank record as well as a row that
// already has its place in the voucher. All the setters run before the loop looks at their
// results, but only the record in memory is touched, and the caller does not write it after a
// failure.
status set_source_fields(dbf::record& r, const prethodna_stavka& p, const nova& n) {
  for (auto st : {r.set_text("racun", n.racun), r.set_text("soje", p.soje_old),
                  r.set_text("skom", p.skom_old), r.set_text("naziv", p.naziv_old),
                  r.set_date("datum", p.datum_old), r.set_text("napomena", p.napomena_old),
                  r.set_text("pozicija", p.pozicija_old), r.set_number("duguje", n.duguje),
                  r.set_number("potrazuje", n.potrazuje), r.set_text("veza", p.codeproold)})
    if (!st.ok()) return st;
  return {};
}

// Adds an automatic line after the line the previous-line values name:
// `rb` + 1 and `erbe` + 0.1 (the midpoint after it when another line holds
// that key), then the previous-line values follow it.
result<uint32_t> add_line(app::workspace& ws, const std::string& codedok, prethodna_stavka& p,
                          const nova& n) {
  auto keys = kljucevi(ws, codedok);
  if (!keys) return keys.error();
  plan_kljuca plan = erbe_nakon(*keys, p.erbeold + tenth, decimals_of_erbe(ws));
  // Changed keys of other lines are written before the insert, so the new line comes in with its
  // key already free.
  if (auto st = upisi_kljuceve(ws, plan.promjene); !st.ok()) return st;
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->blank();
  if (auto st = set_source_fields(r, p, n); !st.ok()) return st;
  for (auto st :
       {r.set_text("codedok", platform::trimmed_right(codedok, platform::spaces_and_tabs)),
        r.set_number("rb", decimal(p.rbold + 1)), r.set_number("erbe", plan.erbe)})
    if (!st.ok()) return st;
  auto added = insert_posting(ws, r, data::mirror_insert);
  if (!added) return added.error();
  // Moves the previous-line values onto the new line, so a second call lands behind it: 3, then
  // 3.1, then 3.2. The key is taken from the plan because it may be a midpoint. The amounts and
  // `codeproold` stay those of the source, which is why a second line still links to the source
  // and not to the first line.
  p.rbold += 1;
  p.erbeold = plan.erbe;
  p.racun_old = n.racun;
  return added;
}

// The first row of a counter-posting table whose `field` is `racun`.
result<std::optional<dbf::record>> table_row(const app::workspace& ws, const char* alias,
                                             const char* field, const std::string& racun) {
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  const int f = (*t)->fields().find(field);
  // A table without the column counts as having no rule for the account, not as an error.
  if (f < 0) return std::optional<dbf::record>();
  const std::string wanted = platform::trimmed(racun, platform::spaces_and_tabs);
  uint32_t hit = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    // Returning true goes on with the scan, false ends it at the first match. Record numbers start
    // at 1, so `hit` left at 0 means none.
    if (r.deleted() || platform::trimmed(r.text(f), platform::spaces_and_tabs) != wanted)
      return true;
    hit = r.recno();
    return false;
  });
  if (!st.ok()) return st;
  if (!hit) return std::optional<dbf::record>();
  auto r = (*t)->read(hit);
  if (!r) return r.error();
  return std::optional<dbf::record>(std::move(*r));
}

// Goes into `obavijesti`, not into an error: a gap in the table must not stop the user's own
// entry.
std::string missing(const char* table, const char* field, const std::string& racun) {
  return "U tablici " + std::string(table) + " za konto " +
         platform::trimmed(racun, platform::spaces_and_tabs) + " nije upisan konto u stupcu " +
         field + "; automatsko knjiženje nije upisano.";
}

}  // namespace

// A debit on a class 4 account is credited to the account `konto2` of its row in `pr42`: 100 debit
// on the source gives a line with 100 credit, linked by the source's code. Only a zero debit is
// passed over, so a negative one is carried over with its sign.
result<ishod_pravila> pravilo42(app::workspace& ws, const std::string& codedok, prethodna_stavka& p,
                                uint32_t /*trenutna*/) {
  ishod_pravila out;
  const std::string source = platform::trimmed(p.racun_old, platform::spaces_and_tabs);
  if (source.empty() || source[0] != '4' || p.dugujeold.is_zero()) return out;
  if (platform::trimmed(p.codeproold, platform::spaces_and_tabs).empty()) return out;

  auto row = table_row(ws, "pr42", "konto4", source);
  if (!row) return row.error();
  if (*row) {
    const std::string konto2 = platform::trimmed((*row)->text("konto2"), platform::spaces_and_tabs);
    if (konto2.empty()) {
      out.obavijesti.push_back(missing("pr42", "2", source));
    } else {
      auto found = automatic_line(ws, codedok, konto2, p.codeproold);
      if (!found) return found.error();
      if (!*found) {
        auto added = add_line(ws, codedok, p, {konto2, decimal(), p.dugujeold});
        if (!added) return added.error();
        out.dodane.push_back(*added);
        out.kursor = *added;
      }
    }
  }

  // The source keeps its own code as its link, so that it never starts the
  // 1-9-6 rule.
  auto lines = read_voucher(ws, codedok);
  // Read only now, after a possible insert. The link below is set even when the table has no row
  // for the account.
  if (!lines) return lines.error();
  for (const auto& l : *lines) {
    if (!same(l.codepro, p.codeproold)) continue;
    const std::string now = platform::trimmed(l.racun, platform::spaces_and_tabs);
    // The first line with the source's code decides. It is left as it is when its account is no
    // longer of class 4 or it already links to itself.
    if (now.empty() || now[0] != '4' || same(l.veza, l.codepro)) break;
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    auto r = (*t)->read(l.recno);
    if (!r) return r.error();
    if (auto st =
            r->set_text("veza", platform::trimmed_right(l.codepro, platform::spaces_and_tabs));
        !st.ok())
      return st;
    if (auto st = write_posting(ws, *r, data::mirror_quiet_change); !st.ok()) return st;
    // Stops `pravilo169` in the same run. Without it that rule could start from `racun_old`, which
    // after an insert is the counter account and may itself begin with 1, 6 or 9.
    p.vezaold = platform::trimmed_right(l.codepro, platform::spaces_and_tabs);
    break;
  }
  return out;
}

// Completes a set of three accounts from whichever of them was entered, through its row in
// `pr169`. With 100 on the source, a class 1 credit gives 9 debit and 6 credit; a class 6 credit
// gives 1 credit and 9 debit; a class 9 debit gives 1 credit and 6 credit.
result<ishod_pravila> pravilo169(app::workspace& ws, const std::string& codedok,
                                 prethodna_stavka& p, uint32_t trenutna) {
  ishod_pravila out;
  // Automatic lines have a link, so they do not set off the rule in their turn.
  if (!platform::trimmed(p.vezaold, platform::spaces_and_tabs).empty() ||
      platform::trimmed(p.codeproold, platform::spaces_and_tabs).empty())
    return out;
  const std::string source = platform::trimmed(p.racun_old, platform::spaces_and_tabs);
  if (source.empty()) return out;
  // The column to search is the one that holds accounts of the source's own class.
  const char* key = nullptr;
  switch (source[0]) {
    case '1':
      key = "konto1";
      break;
    case '6':
      if (p.potrazujeold.is_zero()) return out;
      key = "konto6";
      break;
    case '9':
      if (p.dugujeold.is_zero()) return out;
      key = "konto9";
      break;
    default:
      return out;
  }
  auto row = table_row(ws, "pr169", key, source);
  if (!row) return row.error();
  if (!*row) return out;
  const std::string k1 = platform::trimmed((*row)->text("konto1"), platform::spaces_and_tabs);
  const std::string k9 = platform::trimmed((*row)->text("konto9"), platform::spaces_and_tabs);
  const std::string k6 = platform::trimmed((*row)->text("konto6"), platform::spaces_and_tabs);
  nova first, second;
  const char* second_field = "";
  switch (source[0]) {
    case '1':
      first = {k9, p.potrazujeold, p.dugujeold};
      second = {k6, decimal(), p.potrazujeold};
      second_field = "6";
      break;
    case '6':
      first = {k1, decimal(), p.potrazujeold};
      second = {k9, p.potrazujeold, decimal()};
      second_field = "9";
      break;
    default:
      first = {k1, decimal(), p.dugujeold};
      second = {k6, decimal(), p.dugujeold};
      second_field = "6";
      break;
  }
  // Both accounts are checked before anything is written, so a row with a gap does not leave half
  // a set. A missing first account ends the rule without a word, a missing second one is told.
  if (first.racun.empty()) return out;
  if (second.racun.empty()) {
    out.obavijesti.push_back(missing("pr169", second_field, source));
    return out;
  }

  const std::string code = platform::trimmed_right(p.codeproold, platform::spaces_and_tabs);
  auto found = automatic_line(ws, codedok, first.racun, code);
  if (!found) return found.error();
  if (!*found) {
    std::optional<promet> current;
    if (trenutna) {
      auto lines = read_voucher(ws, codedok);
      if (!lines) return lines.error();
      // The row under the cursor may be filled only if it belongs to this voucher and is not the
      // source itself.
      for (const auto& l : *lines)
        if (l.recno == trenutna && !same(l.codepro, code)) current = l;
    }
    // An untouched row, with no account and no amounts, takes the first line, so that no empty row
    // is left between the source and its counter-postings.
    if (current && platform::trimmed(current->racun, platform::spaces_and_tabs).empty() &&
        current->duguje.is_zero() && current->potrazuje.is_zero()) {
      auto t = ws.tables.require("promet");
      if (!t) return t.error();
      auto r = (*t)->read(trenutna);
      if (!r) return r.error();
      if (auto st = set_source_fields(*r, p, first); !st.ok()) return st;
      if (auto st = write_posting(ws, *r, data::mirror_quiet_change); !st.ok()) return st;
      out.upisana = trenutna;
      // The filled row keeps its own place, and the second line must follow it: a row at 4 puts
      // the second at 4.1, whatever the source's key was.
      p.rbold = current->rb;
      p.erbeold = current->erbe;
      p.racun_old = first.racun;
    } else {
      auto added = add_line(ws, codedok, p, first);
      if (!added) return added.error();
      out.dodane.push_back(*added);
    }
  }

  // Searched on its own, so a voucher that holds only the first line gets just the second. The
  // cursor ends on the second line whether it was found or added.
  auto second_found = automatic_line(ws, codedok, second.racun, code);
  if (!second_found) return second_found.error();
  if (*second_found) {
    out.kursor = *second_found;
  } else {
    auto added = add_line(ws, codedok, p, second);
    if (!added) return added.error();
    out.dodane.push_back(*added);
    out.kursor = *added;
  }
  return out;
}

// A locked voucher gives an empty outcome, not an error, unlike `protustavka_banke`.
result<ishod_pravila> protuknjizenja(app::workspace& ws, const std::string& codedok, bool locked,
                                     prethodna_stavka& p, uint32_t trenutna) {
  ishod_pravila out;
  if (locked) return out;
  if (ws.settings.kor42) {
    auto r = pravilo42(ws, codedok, p, trenutna);
    if (!r) return r.error();
    out = std::move(*r);
  }
  if (ws.settings.kor169) {
    auto r = pravilo169(ws, codedok, p, trenutna);
    if (!r) return r.error();
    // Lines and notices of both rules are joined in order, while the cursor of the second rule
    // replaces that of the first only when it set one.
    out.dodane.insert(out.dodane.end(), r->dodane.begin(), r->dodane.end());
    if (r->upisana) out.upisana = r->upisana;
    if (r->kursor) out.kursor = r->kursor;
    out.obavijesti.insert(out.obavijesti.end(), r->obavijesti.begin(), r->obavijesti.end());
  }
  return out;
}

// Sums the lines that share the document text of `recno` and writes the sums to the bank account
// with the sides swapped. They are not netted: lines of 100 debit and 30 credit give one line of
// 30 debit and 100 credit.
result<ishod_pravila> protustavka_banke(app::workspace& ws, const std::string& codedok, bool locked,
                                        uint32_t recno) {
  if (locked) return status(error_kind::locked, poruka_zakljucana(ws.settings), codedok);
  ishod_pravila out;
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  // Points into `lines`, which must therefore stay unchanged while it is used.
  const promet* current = nullptr;
  for (const auto& l : *lines)
    if (l.recno == recno) current = &l;
  if (!current)
    return status(error_kind::not_found, "Stavka nije u ovoj temeljnici.",
                  "promet record " + std::to_string(recno));
  const std::string bank = platform::trimmed(ws.settings.korracziro, platform::spaces_and_tabs);
  if (bank.empty()) {
    out.obavijesti.push_back(nema_ziro_racuna);
    return out;
  }
  const std::string document = platform::trimmed_right(current->naziv, platform::spaces_and_tabs);
  const platform::date when = current->datum;

  struct group {
    decimal d, p;
  };
  // By unit, then position (as texts, trailing blanks cut); one group of
  // empty codes without the split.
  std::map<std::pair<std::string, std::string>, group> groups;
  std::vector<kljuc> keys;
  int64_t highest_rb = 0;
  for (const auto& l : *lines) {
    // Keys and line numbers are gathered from the whole voucher, before the document filter, so
    // that the new lines are numbered past all of its lines.
    keys.push_back({l.recno, l.erbe});
    highest_rb = std::max(highest_rb, l.rb);
    if (!same(l.naziv, document)) continue;
    std::pair<std::string, std::string> k;
    if (ws.settings.korprometjedpoz)
      k = {platform::trimmed_right(l.soje, platform::spaces_and_tabs),
           platform::trimmed_right(l.pozicija, platform::spaces_and_tabs)};
    group& g = groups[k];
    g.d += l.duguje;
    g.p += l.potrazuje;
  }
  if (groups.empty()) groups[{}] = group{};

  decimal next = erbe_sljedeci(keys);
  const std::string imerac = kojiracun(ws, bank);
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  // The map is sorted, so with the split on, the lines are added by unit and then by position,
  // each with the next key and number.
  for (const auto& [k, g] : groups) {
    next += decimal(1);
    ++highest_rb;
    auto r = (*t)->blank();
    for (auto st :
         {r.set_text("codedok", platform::trimmed_right(codedok, platform::spaces_and_tabs)),
          r.set_number("erbe", next), r.set_number("rb", decimal(highest_rb)),
          r.set_text("racun", bank), r.set_text("imerac", imerac), r.set_text("napomena", "promet"),
          r.set_text("naziv", document), r.set_date("datum", when), r.set_number("duguje", g.p),
          r.set_number("potrazuje", g.d), r.set_text("soje", k.first),
          r.set_text("pozicija", k.second)})
      if (!st.ok()) return st;
    auto added = insert_posting(ws, r, data::mirror_insert);
    if (!added) return added.error();
    out.dodane.push_back(*added);
  }
  return out;
}

}  // namespace ledger
