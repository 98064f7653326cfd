/*
 * Writes payment orders into the table `virman` for invoices of the incoming book.
 * virmani_oznacenih walks the rows of the book shown, keeps the marked invoices that are still
 * open and passes each with its amount to ubacivir, which fills one record and appends it. The
 * series supplies the type, dates and description shared by the whole run, the settings supply the
 * payer, and the invoice with its partner supplies the rest.
 */
#include "invoices/ubacivir.h"

#include "app/errors.h"
#include "data/codes.h"
#include "invoices/knjiga.h"
#include "invoices/kur_knjiga.h"
#include "invoices/stanje.h"
#include "platform/text.h"
#include "registers/detail.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// A register answer without the blanks that stand for "not found".
std::string found(const std::string& answer) { return std::string(platform::trim(answer)); }

// Sets a text field, cut to its width in characters.
status set_cut(dbf::record& r, const char* field, std::string_view text) {
  // A field the table lacks counts as success, so a table without one of the columns still gets
  // its record, only without that text.
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

}  // namespace

// Builds the payer's reference from the partner's number, a "0", the last digit of the invoice
// year, the invoice number and, if there is one, the account of the first line. Partner 12, year
// 2019, invoice 345 and account 7800 give "1209-345-7800". An empty date gives the digit 0, and
// the whole is cut to 22 characters. The invoice must have at least one line entry, as linije[0]
// is read untested.
std::string poziv_platitelja(const kur& k) {
  std::string out = std::to_string(registers::detail::numeric_value(k.skom));
  out += "0";
  out += std::to_string(k.datumufa.empty() ? 0 : k.datumufa.year() % 10);
  out += "-" + std::to_string(k.brojkur);
  const std::string_view account = platform::trim(k.linije[0].racunp);
  if (!account.empty()) out += "-" + std::string(account);
  return app::cut(out, 22);
}

// The fixed text stands in only when both parts are blank. Otherwise one blank joins them, and the
// note keeps its leading blanks.
std::string svrha_placanja(const std::string& opis, const std::string& napomena) {
  if (platform::trim(opis).empty() && platform::trim(napomena).empty()) return "Plaćanje računa";
  return std::string(platform::trim(opis)) + " " + std::string(platform::trim_right(napomena));
}

// True means a record was appended, false that the amount was zero and the table was not even
// opened. The caller counts only the true answers.
result<bool> ubacivir(app::workspace& ws, const kur& k, const decimal& iznos,
                      const serija_virmana& s) {
  if (iznos.is_zero()) return false;
  auto t = registers::detail::open_table(ws, "virman");
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codevir", 8);
  if (!code) return code.error();
  const settings::record& c = ws.settings;
  const bool supplier = !platform::trim(k.skom).empty();
  // The reference typed on the invoice comes first; without it the supplier's invoice number is
  // used if the settings ask for that, else the field stays blank.
  const std::string pnbo2 = !platform::trim(k.pnb).empty() ? k.pnb
                            : c.korubacibrojufa            ? k.brojufa
                                                           : std::string();
  // The record is filled in memory and reaches the table only at append, so an error in any field
  // before that leaves no half-filled order behind.
  dbf::record r = (*t)->blank();
  const std::pair<const char*, std::string> texts[] = {
      {"codevir", *code},
      {"tip", s.tip},
      {"nalnaz1", c.korime1},
      {"nalnaz2",
       std::string(platform::trim(c.korime2a)) + " " + std::string(platform::trim(c.korime2b))},
      {"nalnaz3", c.kormjesto},
      {"nalrac", c.korziro},
      {"naliban", c.koriban},
      {"primaoc1", k.komitent},
      {"primaoc2", supplier ? found(registers::kojikomitent2(ws, k.skom)) : std::string()},
      {"primaoc3", supplier ? found(registers::kojikomitent3(ws, k.skom)) : std::string()},
      {"par_iban", supplier ? found(registers::kojikomitentiban(ws, k.skom)) : std::string()},
      {"pnbz1", "00"},
      {"pnbz2", poziv_platitelja(k)},
      {"pnbo1", k.model},
      {"pnbo2", pnbo2},
      {"svrha1", svrha_placanja(s.opis, k.napomena)},
  };
  for (const auto& [field, text] : texts)
    if (auto st = set_cut(r, field, text); !st.ok()) return st;
  // All five sets run before the loop looks at the first status; the earliest failure in the list
  // is the one returned.
  for (auto st :
       {r.set_flag("printaj", true), r.set_number("iznos", iznos), r.set_date("datum", s.datum),
        r.set_date("datum1", s.datumv), r.set_number("brojkur", decimal(k.brojkur))})
    if (!st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  return true;
}

// Returns the number of orders written. An error stops the run at once, and orders appended for
// earlier invoices stay in the table.
result<size_t> virmani_oznacenih(app::workspace& ws, const serija_virmana& s) {
  const opis_knjige& o = knjiga_kur();
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakur);
  const int64_t order = ws.settings.korporkur.truncated(0).to_int64().value_or(0);
  auto rows = redovi_knjige(ws, o, book, order);
  if (!rows) return rows.error();
  auto paid = zbroji_placanja(ws, placanja_ulaznih());
  if (!paid) return paid.error();
  auto t = registers::detail::open_table(ws, o.alias);
  if (!t) return t.error();
  const bool computed = salda_izracunata(ws);
  const bool by_ledger = ws.settings.korsaldokur == decimal(1);
  const kur_polja fields((*t)->fields());
  size_t written = 0;
  for (uint32_t recno : *rows) {
    auto marked = (*t)->peek(recno);
    if (!marked) return marked.error();
    // The mark is tested on the peeked record, so unmarked invoices are skipped before the full
    // read. Without the field `selekt` no row counts as marked and the answer is 0.
    if (fields.selekt < 0 || !marked->flag(fields.selekt)) continue;
    auto k = procitaj_kur(**t, fields, recno);
    if (!k) return k.error();
    // Mode 1 asks the postings afresh whether the invoice is still open;
    // the order then pays the balance the book holds.
    const decimal open = by_ledger ? stanjeufa(*paid, *k, book) : k->svotaufa - k->placeno;
    // An invoice of 500 with 200 paid has 300 open and goes on; with 500 paid it is skipped.
    if (open.is_zero()) continue;
    auto w = ubacivir(ws, *k, iznos_za_placanje(*k, ws.settings, computed, *paid), s);
    if (!w) return w.error();
    if (*w) ++written;
  }
  return written;
}

}  // namespace invoices
