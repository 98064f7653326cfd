/*
 * Turns posting fields into grid cells and typed text back into fields, and works out what the
 * grid shows around its rows. Cell text is checked before it reaches the record, and
 * `postavi_celiju` changes only the record handed to it, leaving the saving to the caller.
 * `osvjezi_prikaz` joins totals read for the whole voucher with values taken from the rows on
 * display. On leaving, `izlaz` saves the settings, then asks about an unbalanced voucher and about
 * lines that the books would miss.
 */
#include "ledger/grid.h"

#include <algorithm>
#include <map>

#include "app/workspace.h"
#include "ledger/grid_registri.h"
#include "ledger/tem.h"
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

// `opis` picks an entry by `indeks`, so the entries must stand in that order. `komitent` has no
// field name because its text is looked up from `skom`.
const std::array<opis_stupca, broj_stupaca>& stupci() {
  static const std::array<opis_stupca, broj_stupaca> s = {{
      {stupac::racun, "račun ", "racun", true, 2},
      {stupac::soje, "jedin.", "soje", true, 3},
      {stupac::skom, "komi", "skom", true, 4},
      {stupac::komitent, "tent", "", false, -1},
      {stupac::naziv, "dokum.", "naziv", true, 0},
      {stupac::datum, "datum", "datum", true, 0},
      {stupac::napomena, "napomena", "napomena", true, 0},
      {stupac::ufaifa, "ufa", "ufaifa", true, -1},
      {stupac::ifaufa, "ifa", "ifaufa", true, -1},
      {stupac::duguje, "duguje", "duguje", true, 0},
      {stupac::potrazuje, "potražuje", "potrazuje", true, 0},
      {stupac::pozicija, "pozicija", "pozicija", true, 5},
      {stupac::vrstakur, "knjiga", "vrstakur", true, -1},
  }};
  return s;
}

const opis_stupca& opis(stupac s) { return stupci()[static_cast<size_t>(indeks(s))]; }

std::string iznos(const decimal& d) { return d.format(2, ',', '.'); }

// Pads on the left to align amounts: eight characters get four spaces. Longer text is returned
// whole, never cut.
std::string iznos12(const decimal& d) {
  std::string s = iznos(d);
  return s.size() >= 12 ? s : std::string(12 - s.size(), ' ') + s;
}

// The role of a point depends on the rest of the text. "1.234,50" gives 1234.50 and "1.234.567"
// gives 1234567, but a single point without a comma is the decimal point, so "12.50" is 12.50 and
// "1.234" is refused for its third decimal. Empty text is zero.
result<decimal> iznos_iz_teksta(std::string_view tekst) {
  std::string t = platform::trimmed(tekst, platform::spaces_and_tabs);
  if (t.empty()) return decimal();
  const status bad(error_kind::invalid_input, "Neispravan iznos: " + t + ".");
  std::string plain;
  const bool comma = t.find(',') != std::string::npos;
  const size_t points = static_cast<size_t>(std::count(t.begin(), t.end(), '.'));
  if (comma && std::count(t.begin(), t.end(), ',') > 1) return bad;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == ' ') continue;
    if (c == '.') {
      // Points between thousands: with a comma after them, or more than one.
      if (comma || points > 1) {
        const size_t next = t.find_first_of(".,", i + 1);
        const size_t end = next == std::string::npos ? t.size() : next;
        // A thousands group must have exactly three characters up to the next separator or the
        // end, so "12.34,5" is refused instead of being read as 1234.5.
        if (end - i - 1 != 3) return bad;
        continue;
      }
      plain += '.';
      continue;
    }
    // The decimal comma becomes a point for the parser; other characters pass through, and it is
    // the parser that rejects letters.
    plain += c == ',' ? '.' : c;
  }
  auto v = decimal::parse(plain);
  if (!v) return bad;
  if (v->rounded(2) != *v)
    return status(error_kind::invalid_input, "Iznos može imati najviše dvije decimale: " + t + ".");
  // The grid's mask "999,999,999.99".
  const decimal most = decimal::from_units(99999999999, 2);
  // Both limits are themselves allowed, and negative amounts have the same range as positive ones.
  if (*v > most || *v < -most)
    return status(error_kind::invalid_input, "Iznos je prevelik: " + t + ".");
  return v->rounded(2);
}

namespace {

// Goes with `whole_number`, which reads empty text as zero, so a blank cell can be stored again
// unchanged.
std::string blank_when_zero(int64_t v) { return v == 0 ? std::string() : std::to_string(v); }

// A fraction is refused, not rounded: "12.5" is an error. Truncating is thus only a test and
// cannot change the number.
result<decimal> whole_number(std::string_view tekst) {
  std::string t = platform::trimmed(tekst, platform::spaces_and_tabs);
  if (t.empty()) return decimal();
  auto v = decimal::parse(t);
  if (!v || v->truncated(0) != *v)
    return status(error_kind::invalid_input, "Neispravan broj: " + t + ".");
  return v->truncated(0);
}

}  // namespace

std::string tekst_celije(const app::workspace& ws, const promet& p, stupac s) {
  switch (s) {
    case stupac::racun:
      return p.racun;
    case stupac::soje:
      return p.soje;
    case stupac::skom:
      return p.skom;
    case stupac::komitent:
      return kojikomitent(ws, p.skom);
    case stupac::naziv:
      return p.naziv;
    case stupac::datum:
      return p.datum.to_string();
    case stupac::napomena:
      return p.napomena;
    case stupac::ufaifa:
      return blank_when_zero(p.ufaifa);
    case stupac::ifaufa:
      return blank_when_zero(p.ifaufa);
    case stupac::duguje:
      return iznos(p.duguje);
    case stupac::potrazuje:
      return iznos(p.potrazuje);
    case stupac::pozicija:
      return p.pozicija;
    case stupac::vrstakur:
      return blank_when_zero(p.vrstakur);
  }
  return {};
}

// Codes are trimmed on both sides, while document and description texts lose only trailing blanks
// and keep their indentation. `komitent` must be refused first, as it has no field to write to.
status postavi_celiju(dbf::record& r, stupac s, std::string_view tekst) {
  const opis_stupca& o = opis(s);
  switch (s) {
    case stupac::komitent:
      return status(error_kind::invalid_input, "Naziv komitenta se ne upisuje u temeljnicu.");
    case stupac::racun:
    case stupac::soje:
    case stupac::skom:
    case stupac::pozicija:
      return r.set_text(o.polje, platform::trimmed(tekst, platform::spaces_and_tabs));
    case stupac::naziv:
    case stupac::napomena:
      return r.set_text(o.polje, platform::trimmed_right(tekst, platform::spaces_and_tabs));
    case stupac::datum: {
      auto d = platform::date::parse(platform::trimmed(tekst, platform::spaces_and_tabs));
      if (!d)
        return status(error_kind::invalid_input,
                      "Neispravan datum: " + platform::trimmed(tekst, platform::spaces_and_tabs) +
                          ". Upišite dan.mjesec.godina.");
      return r.set_date(o.polje, *d);
    }
    case stupac::ufaifa:
    case stupac::ifaufa:
    case stupac::vrstakur: {
      auto v = whole_number(tekst);
      if (!v) return v.error();
      return r.set_number(o.polje, *v);
    }
    case stupac::duguje:
    case stupac::potrazuje: {
      auto v = iznos_iz_teksta(tekst);
      if (!v) return v.error();
      return r.set_number(o.polje, *v);
    }
  }
  return {};
}

// `prije` is the display as it stood before, needed for the orders that have no running balance of
// their own.
result<prikaz> osvjezi_prikaz(const app::workspace& ws, const std::string& codedok,
                              const std::vector<redak>& retci, uint32_t recno, bool upisizvoda,
                              const prikaz& prije) {
  prikaz out;
  auto z = voucher_totals(ws, codedok);
  if (!z) return z.error();
  out.ukupno = *z;

  // Stays null when `recno` is not among the rows; the names below are then left empty.
  const redak* current = nullptr;
  for (const auto& r : retci)
    if (r.stavka.recno == recno) current = &r;
  const int64_t order = platform::whole_part(ws.settings.kortagpromet);
  // Orders 1 to 12 take the balance from the current row. In any other order the previous balance
  // and its label are carried over, so they do not vanish when the order changes.
  if (order >= 1 && order <= 12) {
    out.ima_saldo = true;
    if (current) {
      out.saldo = current->saldo;
      out.natpis = current->natpis;
    }
  } else {
    out.ima_saldo = prije.ima_saldo;
    out.saldo = prije.saldo;
    out.natpis = prije.natpis;
  }

  out.izvod = upisizvoda;
  if (upisizvoda) {
    // Remembers the answer for each account, so `dalizbraja` is asked once per account however
    // many rows share it.
    std::map<std::string, bool> counts;
    for (const auto& r : retci) {
      auto [it, fresh] = counts.try_emplace(r.stavka.racun, false);
      if (fresh) it->second = dalizbraja(ws, r.stavka.racun);
      if (!it->second) continue;
      out.izvod_duguje += r.stavka.duguje;
      out.izvod_potrazuje += r.stavka.potrazuje;
    }
  }

  if (current) {
    out.ime_racuna = kojiracun(ws, current->stavka.racun);
    out.ime_jedinice = kojipoje(ws, current->stavka.soje);
    out.ime_pozicije = kojipozicija(ws, current->stavka.pozicija);
  }
  return out;
}

// The counts overlap: a line with an amount but neither date nor account adds to two of them. A
// missing date or account matters only with an amount, whereas an unknown account counts even on a
// line of zeros.
stavke_izvan_knjiga izvan_knjiga(const app::workspace& ws, const std::vector<promet>& lines) {
  stavke_izvan_knjiga n;
  for (const auto& l : lines) {
    if (l.deleted) continue;
    const bool amount = !l.duguje.is_zero() || !l.potrazuje.is_zero();
    const std::string racun = platform::trimmed(l.racun, platform::spaces_and_tabs);
    if (amount && l.datum.empty()) ++n.bez_datuma;
    if (amount && racun.empty()) ++n.bez_racuna;
    if (!racun.empty()) {
      auto known = u_registru(ws, noviupis::kpl, racun);
      // Only a definite "not there" counts; when the lookup itself fails, the line is not
      // reported.
      if (known && !*known) ++n.nepostojeci_racun;
    }
  }
  return n;
}

namespace {

// "1 stavku", "3 stavke", "5 stavki", "21 stavku", "12 stavki".
std::string stavki(int n) {
  // The last two digits are needed because 11 to 14 take the plural form in every hundred, so 111
  // is "stavki" but 121 is "stavku".
  const int last = n % 10, last_two = n % 100;
  const char* word = "stavki";
  if (last == 1 && last_two != 11)
    word = "stavku";
  else if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14))
    word = "stavke";
  return std::to_string(n) + " " + word;
}

}  // namespace

// At least one count must be nonzero, otherwise the sentence has nothing to list; `izlaz` checks
// this with `nema` first.
std::string pitanje_izvan_knjiga(const settings::record& s, const stavke_izvan_knjiga& n) {
  std::vector<std::string> parts;
  if (n.bez_datuma)
    parts.push_back(stavki(n.bez_datuma) +
                    " s iznosom bez datuma (ne ulaze u bilance, dnevnik ni izvještaje "
                    "razdoblja)");
  if (n.bez_racuna)
    parts.push_back(stavki(n.bez_racuna) +
                    " s iznosom bez računa (brišu se pri sljedećem pokretanju programa)");
  if (n.nepostojeci_racun)
    parts.push_back(stavki(n.nepostojeci_racun) + " s računom kojeg nema u računskom planu");
  std::string text = nalog(s) ? "Nalog ima " : "Temeljnica ima ";
  for (size_t i = 0; i < parts.size(); ++i) {
    // Three parts are joined as "a, b i c" and two as "a i b".
    if (i) text += i + 1 == parts.size() ? " i " : ", ";
    text += parts[i];
  }
  return text + ". Da li svejedno želite izaći?";
}

result<ishod_izlaza> izlaz(const app::workspace& ws, const std::string& codedok,
                           app::confirmer& potvrda) {
  ishod_izlaza out;
  // Settings are saved whatever the answers turn out to be. A failure is handed back in the
  // outcome and does not stop the questions.
  out.spremanje = ws.save_settings();
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  decimal debit, credit;
  for (const auto& l : *lines) {
    debit += l.duguje;
    credit += l.potrazuje;
  }
  // Only an explicit yes goes on; any other answer returns with `zatvori` unset. A balanced
  // voucher skips the question, and the second question comes only after this one is passed.
  if (debit != credit && potvrda.stopu(pitanje_salda) != app::pot_da) return out;
  const stavke_izvan_knjiga n = izvan_knjiga(ws, *lines);
  if (!n.nema() && potvrda.stopu(pitanje_izvan_knjiga(ws.settings, n)) != app::pot_da) return out;
  out.zatvori = true;
  return out;
}

}  // namespace ledger
