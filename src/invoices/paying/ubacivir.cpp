/*
 * Turns marked invoices that are still open into rows of the table `virman`, in both directions of
 * payment. A batch function walks the book shown through `oznaceni`, reads each marked record into
 * an invoice, tests its open balance and hands it to one of the two `ubacivir` overloads, which
 * fills a blank record and appends it. The rows of one run are tied together by the batch's `tip`,
 * so the batch has to exist before the walk starts, as `virmani_kir` arranges. Errors travel
 * upwards as return values and nothing is rolled back.
 */
#include "invoices/paying/ubacivir.h"

#include <optional>

#include "app/errors.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "invoices/books/adresa.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/poziv_na_broj.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "registers/kom_unos.h"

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
  const int f = r.fields().find(field);
  // A field the table lacks counts as success and its text is dropped, so a misspelt name in the
  // lists below would go unnoticed.
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

// The payer of an outgoing invoice's order.
struct platitelj {
  // All five stay empty when the invoice has no partner code or the register lacks it; the order
  // is then written with a blank payer.
  std::string naziv, adresa, mjesto, iban, oib;
};

// The partner, or the payer it names when a payer OIB is set; the IBAN is
// the partner's in both cases.
platitelj platitelj_iz(const registers::kom::komitent& m) {
  // The payer OIB decides for the name, address, place and OIB together. A payer name without an
  // OIB is ignored, and with an OIB a blank payer address stays blank instead of falling back to
  // the partner's.
  const bool block = !platform::trim(m.pl_oib).empty();
  auto join = [](std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out = platform::joined_by_blank(out, part);
    return out;
  };
  platitelj p;
  p.naziv = block ? join({m.platitelj, m.platitelj1, m.platitelj2})
                  : join({m.komitent, m.komitent1, m.komitent2});
  p.adresa = std::string(platform::trim(block ? m.pl_adresa : m.adresa));
  p.mjesto = std::string(platform::trim(block ? m.pl_mjesto : m.mjesto));
  p.oib = std::string(platform::trim(block ? m.pl_oib : m.oib));
  p.iban = std::string(platform::trim(m.iban));
  return p;
}

// Calls `f` with the open book table and each marked record of book `book`
// in order `poredak` (a setting's value), as the book's window shows them.
template <class F>
status oznaceni(const app::workspace& ws, const opis_knjige& o, int64_t book,
                const decimal& poredak, F&& f) {
  // The setting is a decimal: 2.7 is cut to order 2, and a value that does not fit an integer
  // becomes 0.
  auto rows = redovi_knjige(ws, o, book, poredak.truncated(0).to_int64().value_or(0));
  if (!rows) return rows.error();
  auto t = ws.tables.require(o.alias);
  if (!t) return t.error();
  const int selekt = (*t)->fields().find("selekt");
  // Without a `selekt` field there are no marks to follow, so the walk ends as a success with
  // nothing done.
  if (selekt < 0) return {};
  for (uint32_t recno : *rows) {
    auto marked = (*t)->peek(recno);
    if (!marked) return marked.error();
    if (!marked->flag(selekt)) continue;
    // The callback skips a record by returning an ok status; the first error it returns ends the
    // walk and reaches the caller.
    if (auto st = f(**t, recno); !st.ok()) return st;
  }
  return {};
}

}  // namespace

std::string poziv_platitelja(const kur& k) {
  ulaz_poziva u;
  u.sifra = k.skom;
  u.datum = k.datumufa;
  u.broj = k.brojkur;
  u.konto = k.linije[0].racunp;
  return app::cut(poziv(u, varijanta::ulazni_virman).broj, 22);
}

// The joining blank is added even when just one part has text, and the note keeps its leading
// blanks: an empty description with the note "hitno" gives " hitno".
std::string svrha_placanja(const std::string& opis, const std::string& napomena) {
  if (platform::trim(opis).empty() && platform::trim(napomena).empty()) return "Plaćanje računa";
  return std::string(platform::trim(opis)) + " " + std::string(platform::trim_right(napomena));
}

result<bool> ubacivir(const app::workspace& ws, const kur& k, const decimal& iznos,
                      const serija_virmana& s) {
  // Just an exact zero is skipped; a negative amount goes on and is written as it is.
  if (iznos.is_zero()) return false;
  auto t = ws.tables.require("virman");
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codevir", 8);
  if (!code) return code.error();
  const settings::record& c = ws.settings;
  // With no supplier code the register is not asked: the payee's name still comes from the
  // invoice, while the second and third payee lines and the IBAN stay empty.
  const bool supplier = !platform::trim(k.skom).empty();
  // Blanks are trimmed for the test alone; the reference itself is copied as it stands on the
  // invoice.
  const std::string pnbo2 = !platform::trim(k.pnb).empty() ? k.pnb
                            : c.korubacibrojufa            ? k.brojufa
                                                           : std::string();
  dbf::record r = (*t)->blank();
  const std::pair<const char*, std::string> texts[] = {
      {"codevir", *code},
      {"tip", s.tip},
      {"nalnaz1", c.korime1},
      {"nalnaz2", std::string(platform::trim(c.korime2a))},
      {"nalnaz3", mjesto_firme(c.korime2b, c.korzip, c.kormjesto)},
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
  // The braces run all five setters before the loop looks at the first status. That does no
  // damage, because `r` is still a record in memory and reaches the table just by the append
  // below.
  for (auto st :
       {r.set_flag("printaj", true), r.set_number("iznos", iznos), r.set_date("datum", s.datum),
        r.set_date("datum1", s.datumv), r.set_number("brojkur", decimal(k.brojkur))})
    if (!st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  return true;
}

result<size_t> virmani_oznacenih(const app::workspace& ws, const serija_virmana& s) {
  const opis_knjige& o = knjiga_kur();
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakur);
  // Summed in either mode, since `iznos_za_placanje` takes the sums even when the open test below
  // does not use them.
  auto paid = zbroji_placanja(ws, placanja_ulaznih());
  if (!paid) return paid.error();
  const bool computed = salda_izracunata(ws);
  const bool by_ledger = ws.settings.korsaldokur == decimal(1);
  // Filled at the first marked record, because the open table is at hand only inside the callback;
  // later records reuse the field positions.
  std::optional<kur_polja> fields;
  size_t written = 0;
  auto st = oznaceni(ws, o, book, ws.settings.korporkur, [&](dbf::table& t, uint32_t recno) {
    if (!fields) fields.emplace(t.fields());
    auto k = procitaj_kur(t, *fields, recno);
    if (!k) return k.error();
    // Mode 1 asks the postings afresh whether the invoice is still open;
    // the order then pays the balance the book holds.
    const decimal open = by_ledger ? stanjeufa(*paid, *k, book) : k->svotaufa - k->placeno;
    // When the postings are not asked, a total of 500 with 200 paid leaves 300 and goes on, while
    // 500 with 500 paid stops here. An overpaid invoice has a negative balance and goes on too.
    if (open.is_zero()) return status{};
    auto w = ubacivir(ws, *k, iznos_za_placanje(*k, ws.settings, computed, *paid), s);
    if (!w) return w.error();
    // The amount is worked out separately from the test above and may still be zero; `ubacivir`
    // then answers false and the invoice is not counted.
    if (*w) ++written;
    return status{};
  });
  if (!st.ok()) return st;
  return written;
}

result<serija_virmana> nova_serija(const app::workspace& ws, std::string_view opis,
                                   std::string_view kraj) {
  auto t = ws.tables.require("vrk");
  if (!t) return t.error();
  const std::string name = data::new_unique_name(ws.env());
  serija_virmana s;
  s.datum = ws.env().now().day;
  s.opis = std::string(opis);
  // A name ending in "12AB34CD" with the ending "ir" gives "12AB34CDir". The name must have at
  // least eight characters, or the start position wraps round and `substr` throws.
  s.tip = name.substr(name.size() - 8) + std::string(kraj);
  dbf::record r = (*t)->blank();
  // Just the row in `vrk` is cut to its fields; the batch returned keeps the full texts, and each
  // order cuts them to its own widths.
  for (auto st :
       {r.set_date("datum", s.datum), set_cut(r, "opis", s.opis), set_cut(r, "tip", s.tip)})
    if (!st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  return s;
}

// Takes nothing but `tip` from the batch: the amount and the dates come from the invoice and the
// purpose is a fixed text, so the batch's dates and description have no effect here.
result<bool> ubacivir(const app::workspace& ws, const kir& k, const serija_virmana& s) {
  if (k.svotaifa.is_zero()) return false;
  auto t = ws.tables.require("virman");
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codevir", 8);
  if (!code) return code.error();
  const settings::record& c = ws.settings;
  platitelj p;
  // The payee's reference is the one the invoice prints: by the partner's
  // own OIB, the payer's block aside.
  std::string oib;
  // Keeps apart two cases that both leave `oib` empty: a partner found without an OIB and a
  // partner not found. `poziv_racuna` is given both values.
  bool u_registru = false;
  if (!platform::trim(k.skom).empty()) {
    auto kom = registers::kom::otvori(ws, k.skom);
    if (kom) {
      p = platitelj_iz(*kom);
      oib = std::string(platform::trim(kom->oib));
      u_registru = true;
    } else if (kom.error().kind() != platform::error_kind::not_found) {
      // A partner missing from the register is tolerated; any other register error ends the call
      // before a row is written.
      return kom.error();
    }
  }
  const std::string pnbz2(platform::trim(!platform::trim(k.pnb).empty() ? k.pnb : k.brojifa));
  // The empty reference is tested first, so it gives "99" even when the invoice names a model.
  // With `pnb` blank and `brojifa` "15", the reference is "15" and the model "00", unless
  // `pnbmodel` is set.
  const std::string pnbz1 = pnbz2.empty() ? "99"
                            : !platform::trim(k.pnbmodel).empty()
                                ? std::string(platform::trim(k.pnbmodel))
                                : "00";
  const poziv_na_broj payee = poziv_racuna(k, c, oib, u_registru);
  dbf::record r = (*t)->blank();
  const std::pair<const char*, std::string> texts[] = {
      {"codevir", *code},
      {"tip", s.tip},
      {"nalnaz1", p.naziv},
      {"nalnaz2", p.adresa},
      {"nalnaz3", p.mjesto},
      {"naliban", p.iban},
      {"svrha1", "Plaćanje računa"},
      {"primaoc1", c.korime1},
      {"primaoc2", platform::joined_by_blank(c.korime2a, c.korime2b)},
      {"primaoc3", c.kornazivzupanije},
      {"par_ziro", c.korziro},
      {"par_iban", c.koriban},
      {"pnbz1", pnbz1},
      {"pnbz2", pnbz2},
      {"pnbo1", payee.model},
      {"pnbo2", payee.broj},
  };
  for (const auto& [field, text] : texts)
    if (auto st = set_cut(r, field, text); !st.ok()) return st;
  for (auto st : {r.set_flag("printaj", true), r.set_number("iznos", k.svotaifa),
                  r.set_date("datum", k.datumifa), r.set_date("datum1", k.valuta),
                  r.set_date("datumifa", k.datumifa)})
    if (!st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  return true;
}

result<size_t> virmani_oznacenih_kir(const app::workspace& ws, const serija_virmana& s) {
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  const bool by_ledger = ws.settings.korsaldokir == decimal(1);
  std::optional<placanja> paid;
  // The postings are summed just for mode 1. In any other mode `paid` stays empty, so the callback
  // may dereference it only under the same `by_ledger` test.
  if (by_ledger) {
    auto p = zbroji_placanja(ws, placanja_izlaznih(ws.settings.korracpretporez));
    if (!p) return p.error();
    paid = std::move(*p);
  }
  std::optional<kir_polja> fields;
  size_t written = 0;
  auto st =
      oznaceni(ws, knjiga_kir(), book, ws.settings.korporkir, [&](dbf::table& t, uint32_t recno) {
        if (!fields) fields.emplace(t.fields());
        auto k = procitaj_kir(t, *fields, recno);
        if (!k) return k.error();
        // The balance decides whether there is an order, not its amount: 500 with 200 paid still
        // gives an order for 500.
        const decimal open = by_ledger ? stanjeifa(*paid, *k, book) : k->svotaifa - k->placeno;
        if (open.is_zero()) return status{};
        auto w = ubacivir(ws, *k, s);
        if (!w) return w.error();
        if (*w) ++written;
        return status{};
      });
  if (!st.ok()) return st;
  return written;
}

result<virmani_kir_ishod> virmani_kir(const app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KIR.Form1.Command10.Click (virmani)");
  auto s = nova_serija(ws, "izlazni računi", "ir");
  if (!s) return s.error();
  // The batch is already in `vrk` at this point, so a run without marked open invoices, or one
  // that fails here, leaves a batch with no orders or just some of them.
  auto n = virmani_oznacenih_kir(ws, *s);
  if (!n) return n.error();
  return virmani_kir_ishod{*s, *n};
}

}  // namespace invoices
