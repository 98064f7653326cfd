/*
 * Answers questions about partners in two ways. Lookups of a name, address, number or mail find
 * the partner's record in kom and return text, with blanks standing in for a code nobody has.
 * Balances and totals come from sums, which runs one pass over the postings in promet and one over
 * the invoices in kur, then joins both by partner code in UTF-8. The functions for a single figure
 * run those same passes filtered to one code and pick one field. The class choice kork3 decides
 * which accounts count and affects only the postings, not the invoice totals.
 */
#include "registers/kom.h"

#include <algorithm>
#include <optional>

#include "app/activity_log.h"
#include "data/account_sums.h"
#include "data/catalogue.h"
#include "data/code_match.h"
#include "data/posting_pass.h"
#include "data/posting_sums.h"
#include "platform/dbf/live.h"
#include "platform/string_hash.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

const std::string blanks100(100, ' ');

// The non-deleted partner with the code, when the partners are open and
// one has it.
std::optional<dbf::record> partner(const app::workspace& ws, std::string_view skom) {
  // A failed search and record number 0 both end as no partner, and so does a failed read below.
  // Callers therefore cannot tell an error from an unknown code.
  auto recno = zapis_komitenta(ws, skom);
  if (!recno || *recno == 0) return std::nullopt;
  auto r = ws.tables.get("kom")->read(*recno);
  if (!r) return std::nullopt;
  return std::move(*r);
}

// A lookup of one field: 100 blanks for an empty code or one no partner has.
template <class F>
std::string look_up(const app::workspace& ws, std::string_view skom, F answer) {
  if (platform::trim_right(skom, platform::field_padding).empty()) return blanks100;
  auto r = partner(ws, skom);
  return r ? answer(*r) : blanks100;
}

// The sums of one partner while a pass runs: the invoice totals.
struct running {
  // Amounts without VAT. ukupno takes every invoice that has a contract link, the other two only
  // those whose link ends in "ug" or "na", so ukupno can differ from their sum.
  decimal ugovori, narudzbenice, ukupno;
};

using running_map =
    std::unordered_map<std::string, running, platform::string_hash, std::equal_to<>>;

// One pass over the postings: by partner code (the table's bytes, trailing
// blanks removed), only `only` when given. Of a partner: sum 0 every
// posting of the class choice, sum 1 those counted for the balance.
result<std::vector<data::posting_pass<2>::merged>> pass_postings(
    dbf::table& promet, int kork3, const std::optional<std::string>& only, int threads,
    int& debit_scale, int& credit_scale) {
  const dbf::layout& l = promet.fields();
  const int skom = l.find("skom"), racun = l.find("racun");
  auto amounts = data::posting_amounts::of(l);
  if (skom < 0 || racun < 0 || !amounts)
    return status(error_kind::invalid_input,
                  "Tablica promet nema polja komitenta, računa i iznosa koja su potrebna za salda.",
                  promet.path());
  // Handed back because the caller needs both scales to turn the merged sums into decimals.
  debit_scale = amounts->debit_scale();
  credit_scale = amounts->credit_scale();
  // Accounts starting with 129 stay out of the balance for choices 1 and 3 but are still counted
  // as postings. With kork3 1, a posting on 1290 passes u_klasi and enters sum 0 only; with kork3
  // 4 it enters both sums. Choice 2 needs no such test, since its accounts start with 2.
  const bool without_129 = kork3 == 1 || kork3 == 3;
  const int o_skom = l[skom].offset, w_skom = l[skom].width;
  const int o_racun = l[racun].offset, w_racun = l[racun].width;
  data::posting_pass<2> pass(*amounts, w_skom);
  // The pass is given a thread count, so the function below only reads what it captures and writes
  // its sums through w alone.
  return pass.run(
      promet, data::damaged_balance,
      [&](auto& w, const char* rec, uint32_t recno) {
        if (only && data::stored_text(rec + o_skom, w_skom) != *only) return true;
        std::string_view account = platform::trim(
            std::string_view(rec + o_racun, static_cast<size_t>(w_racun)), platform::field_padding);
        if (!u_klasi(kork3, account)) return true;
        // Asked for after both filters, so the amount of a posting of another partner or class is
        // never looked at. A missing amount returns false, while a posting that is merely filtered
        // out returns true.
        const data::posting_amount* a = w.amount(rec, recno);
        if (!a) return false;
        // Made only for a posting that counts, so a partner without any gets no entry from this
        // function.
        const uint32_t e = w.entry(rec + o_skom);
        w.add(e, 0, *a);
        if (!(without_129 && account.starts_with("129"))) w.add(e, 1, *a);
        return true;
      },
      threads);
}

// One pass over the incoming invoices of all four books.
status pass_invoices(dbf::table& kur, const std::optional<std::string>& only, running_map& out) {
  const dbf::layout& l = kur.fields();
  const int skom = l.find("skom"), link = l.find("codeugo"), gross = l.find("svotaufa"),
            vat23 = l.find("porez23"), vat10 = l.find("porez10");
  if (skom < 0 || link < 0 || gross < 0 || vat23 < 0 || vat10 < 0)
    return status(error_kind::invalid_input,
                  "Tablica kur nema polja komitenta, veze s ugovorom i iznosa koja su potrebna "
                  "za zbrojeve ugovora.",
                  kur.path());
  data::entry_cache of_partner(out);
  return platform::dbf::for_each_live(kur, [&](const dbf::record_view& r) {
    std::string_view contract = platform::trim(r.raw(link), platform::field_padding);
    // An invoice with no link is left out of all three totals, ukupno included.
    if (contract.empty()) return;
    std::string_view key = platform::trim_right(r.raw(skom), platform::field_padding);
    if (only && key != *only) return;
    running& p = of_partner(key);
    // With svotaufa 123, porez23 23 and porez10 0 the net is 100. Link "15ug" adds it to ukupno
    // and ugovori. The endings are compared exactly, so "15UG" adds it to ukupno alone.
    decimal net = r.number(gross) - r.number(vat23) - r.number(vat10);
    p.ukupno += net;
    if (contract.ends_with("ug")) p.ugovori += net;
    if (contract.ends_with("na")) p.narudzbenice += net;
  });
}

// Both passes; `only` is a code in UTF-8.
result<salda_komitenata> sums(const app::workspace& ws, int kork3,
                              const std::optional<std::string_view>& only) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  auto kur = ws.tables.require("kur");
  if (!kur) return kur.error();
  salda_komitenata out;
  // A code that the table's code page cannot express matches no stored posting, so the answer is
  // an empty result and not an error. This check also has to come before the conversion below,
  // which is dereferenced without a test.
  if (only && !data::in_page((*promet)->fields().page(), *only)) return out;
  std::optional<std::string> key;
  if (only)
    key = *data::in_page((*promet)->fields().page(),
                         platform::trim_right(*only, platform::field_padding));

  running_map invoices;
  data::posting_total total;
  // Starting values only; pass_postings overwrites both before it can succeed.
  int debit_scale = 2, credit_scale = 2;
  auto postings = pass_postings(**promet, kork3, key, ws.pass_threads, debit_scale, credit_scale);
  if (!postings) return postings.error();
  if (auto st = pass_invoices(**kur, key, invoices); !st.ok()) return st;

  const auto& page = (*promet)->fields().page();
  for (const auto& m : *postings) {
    // An empty code has no balance and no postings of its own.
    if (m.code.empty()) continue;
    // Added after the skip, so postings without a partner are not in the overall total. It uses
    // sum 0 while saldo uses sum 1: under kork3 1, a partner with one posting on 1200 and one on
    // 1290 has stavki 2 and a saldo from the first alone, yet the total takes both.
    total += m.sums[0];
    promet_komitenta& p = out.komitenti[page.to_utf8(m.code)];
    p.saldo = m.sums[1].balance(debit_scale, credit_scale);
    p.stavki = m.sums[0].count;
  }
  const auto& kur_page = (*kur)->fields().page();
  for (const auto& [code, r] : invoices) {
    // Finds the entry made from the postings or creates one, so a partner with invoices but no
    // postings appears too, with saldo and stavki left at their defaults.
    promet_komitenta& p = out.komitenti[kur_page.to_utf8(code)];
    p.ugovori = r.ugovori;
    p.narudzbenice = r.narudzbenice;
    p.ukupno = r.ukupno;
  }
  out.ukupno = total.balance(debit_scale, credit_scale);
  return out;
}

}  // namespace

result<uint32_t> zapis_komitenta(const app::workspace& ws, std::string_view skom) {
  return detail::live_record(ws, detail::komitenti, skom);
}

// An empty code gives an empty string, unlike the lookups below, which give 100 blanks. Names
// "Alfa" and "Beta" with purpose "najam" give "Alfa /Beta/ /najam/" followed by 40 blanks, so the
// length varies and a caller wanting the bare name must trim it.
std::string kojikomitent(const app::workspace& ws, std::string_view skom, std::string_view svrha2) {
  if (platform::trim_right(skom, platform::field_padding).empty()) return {};
  auto r = partner(ws, skom);
  if (!r) return blanks100;
  std::string out(platform::trim(r->text("komitent"), platform::field_padding));
  std::string second(platform::trim(r->text("komitent1"), platform::field_padding));
  if (!second.empty()) out += " /" + second + "/";
  return out + svrha_uz_ime(svrha2) + std::string(40, ' ');
}

std::string svrha_uz_ime(std::string_view svrha2) {
  std::string purpose(platform::trim(svrha2, platform::field_padding));
  // Searches from the start after each removal, so pairs that only form by removal go as well:
  // "(())" becomes "()" and then empty, which yields no purpose at all.
  for (size_t at; (at = purpose.find("()")) != std::string::npos;) purpose.erase(at, 2);
  return purpose.empty() ? std::string() : " /" + purpose + "/";
}

std::string kojikomitent2(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) {
    // A filled pl_oib alone decides which address is given, even if pl_adresa is empty. kojioib
    // makes the same test, so the address and the number come from the same set of fields.
    return platform::trim(r.text("pl_oib"), platform::field_padding).empty() ? r.text("adresa")
                                                                             : r.text("pl_adresa");
  });
}

std::string kojikomitent3(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) { return r.text("mjesto"); });
}

std::string kojikomitentiban(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) { return r.text("iban"); });
}

std::string kojikomitentziro(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) { return r.text("ziro"); });
}

std::string kojioib(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) {
    return platform::trim(r.text("pl_oib"), platform::field_padding).empty() ? r.text("oib")
                                                                             : r.text("pl_oib");
  });
}

std::string kojikommail(const app::workspace& ws, std::string_view skom) {
  return look_up(ws, skom, [](const dbf::record& r) {
    // Trimmed, so a partner without mail gives an empty string, while an unknown or empty code
    // still gives 100 blanks. A test for missing mail has to trim first.
    return std::string(platform::trim(r.text("mail"), platform::field_padding));
  });
}

status log_kom(const app::workspace& ws, std::string_view action, std::string_view skom,
               std::string_view komitent) {
  std::string line(action);
  line += ' ';
  // Padded to the width of a partner code, so that names start at the same column for the same
  // action.
  line +=
      platform::padded(platform::trim_right(skom, platform::field_padding), data::width::partner);
  line += ' ';
  line += platform::trim(komitent, platform::field_padding);
  return app::log_action(ws, line);
}

// Trims the account itself, because callers may pass the raw field. An empty account belongs to no
// class, so it fails choices 1, 2, 3 and 5, but it passes any other value, which accepts every
// account.
bool u_klasi(int kork3, std::string_view racun) {
  racun = platform::trim(racun, platform::field_padding);
  const char c = racun.empty() ? '\0' : racun.front();
  switch (kork3) {
    case 1:
      return c == '1' || c == '2';
    case 2:
      return c == '2';
    case 3:
      return c == '1';
    case 5:
      return c == '6';
    default:
      return true;
  }
}

promet_komitenta salda_komitenata::of(std::string_view skom) const {
  // The keys carry no trailing blanks, so the code must lose its own before the search. An unknown
  // code gives a default entry, not an error.
  auto it = komitenti.find(platform::trim_right(skom, platform::field_padding));
  return it == komitenti.end() ? promet_komitenta{} : it->second;
}

result<salda_komitenata> salda_svih_komitenata(const app::workspace& ws, int kork3) {
  return sums(ws, kork3, std::nullopt);
}

result<promet_komitenta> promet_jednog_komitenta(const app::workspace& ws, std::string_view skom,
                                                 int kork3) {
  // Goes through both tables even for one code. For many partners, call salda_svih_komitenata once
  // and ask its result with of.
  auto s = sums(ws, kork3, skom);
  if (!s) return s.error();
  return s->of(skom);
}

result<promet_komitenta_prozor> prometi_komitenta(const app::workspace& ws, std::string_view skom,
                                                  int kork3) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  promet_komitenta_prozor out;
  const std::string code(platform::trim_right(skom, platform::field_padding));
  // Removes the blanks that kojikomitent appends; for an unknown code nothing is left and the name
  // is empty.
  const std::string name(platform::trim_right(kojikomitent(ws, code), platform::field_padding));
  out.imedok = platform::joined_by_blank(code, name);
  out.ardob.push_back({code + " " + name, code, decimal(platform::code_number(code)), 0});
  const int racun = (*promet)->fields().find("racun");
  auto stavke = detail::postings_by_date(**promet, "skom", code, [&](const dbf::record_view& r) {
    // Without an account field every posting of the partner is listed, whereas the sums refuse
    // such a table. Accounts starting with 129 are listed too, in line with stavki and not with
    // saldo.
    return racun < 0 || u_klasi(kork3, r.raw(racun));
  });
  if (!stavke) return stavke.error();
  out.stavke = std::move(*stavke);
  return out;
}

int kork3_of(const app::workspace& ws) {
  // The fraction is dropped before the range check: 2.7 gives 2, while 0.9 gives 0 and so falls
  // back to 4, which u_klasi treats as all accounts.
  auto v = ws.settings.kork3.truncated(0).to_int64();
  return v && *v >= 1 && *v <= 5 ? static_cast<int>(*v) : 4;
}

// Like the four functions after it, runs the full calculation for one field, so it fails if either
// promet or kur is unavailable. To get several figures, call promet_jednog_komitenta once.
result<decimal> saldokomi(const app::workspace& ws, std::string_view skom) {
  auto p = promet_jednog_komitenta(ws, skom, kork3_of(ws));
  if (!p) return p.error();
  return p->saldo;
}

result<int64_t> kolikostavkikom(const app::workspace& ws, std::string_view skom) {
  auto p = promet_jednog_komitenta(ws, skom, kork3_of(ws));
  if (!p) return p.error();
  // Includes postings on 129 accounts that saldokomi leaves out under choices 1 and 3.
  return p->stavki;
}

result<decimal> priznoskomugo(const app::workspace& ws, std::string_view skom) {
  auto p = promet_jednog_komitenta(ws, skom, kork3_of(ws));
  if (!p) return p.error();
  return p->ugovori;
}

result<decimal> priznoskomnar(const app::workspace& ws, std::string_view skom) {
  auto p = promet_jednog_komitenta(ws, skom, kork3_of(ws));
  if (!p) return p.error();
  return p->narudzbenice;
}

result<decimal> priznoskom(const app::workspace& ws, std::string_view skom) {
  auto p = promet_jednog_komitenta(ws, skom, kork3_of(ws));
  if (!p) return p.error();
  return p->ukupno;
}

}  // namespace registers
