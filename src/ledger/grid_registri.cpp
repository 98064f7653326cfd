/*
 * Looks codes up in four registers and adds a missing one, with a small constant table telling
 * which alias and fields serve each kind. Lookups go through find_code, which tells an absent code
 * (an empty optional) from a failed read (an error); the name and flag helpers turn both into an
 * empty or false answer, while u_registru passes the error on. Adding goes another way: upisi_novi
 * scans the table itself with a looser comparison, then writes the record and a log line.
 */
#include "ledger/grid_registri.h"

#include "app/activity_log.h"
#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

struct registar {
  const char* alias;
  const char* polje;  // the code field
  const char* naziv;  // the name field
};

// The rows stand in the order of the noviupis values, which index them directly; a value added or
// moved there must be matched here and in tekstovi.
const registar& registar_of(noviupis v) {
  static const registar r[] = {
      {"kpl", "racun", "imerac"},
      {"oje", "soje", "poje"},
      {"kom", "skom", "komitent"},
      {"poz", "pozicija", "imepoz"},
  };
  return r[static_cast<int>(v)];
}

// The undeleted record whose code field equals `code` (trailing blanks
// ignored). Through the order named after the field when its key is the
// field itself, else by a pass over the table (the positions are few).
result<std::optional<dbf::record>> find_code(const app::workspace& ws, const registar& reg,
                                             std::string_view code) {
  auto t = ws.tables.get(reg.alias);
  if (!t) return data::not_open(reg.alias);
  // Only trailing blanks go, so a leading blank stays part of the code and " 12" does not match
  // "12".
  const std::string wanted = platform::trimmed_right(code, platform::spaces_and_tabs);
  if (platform::trimmed(wanted, platform::spaces_and_tabs).empty())
    return std::optional<dbf::record>();
  const int f = t->fields().find(reg.polje);
  if (f < 0) return std::optional<dbf::record>();
  // Converted before measuring because the field's width counts stored bytes, and a letter such as
  // š takes two bytes in UTF-8.
  auto bytes = t->fields().page().from_utf8(wanted);
  // A code the table's code page cannot hold is no record's code.
  if (!bytes || static_cast<int>(bytes->size()) > t->fields()[f].width)
    return std::optional<dbf::record>();

  bool by_order = false;
  // A tag with a condition is passed over: its index can leave records out, so a key missing from
  // it would not prove the code absent.
  for (const auto& tag : t->tags())
    if (tag.name == reg.polje && tag.key == reg.polje && tag.condition.empty()) by_order = true;
  if (by_order) {
    dbf::view v(t);
    if (auto st = v.set_order(reg.polje); !st.ok()) return st;
    auto found = v.seek(wanted, true);
    if (!found) return found.error();
    if (!*found) return std::optional<dbf::record>();
    // The record found is compared whole: landing on 120 while looking for 12 gives nothing.
    if (platform::trimmed_right(v.current().text(reg.polje), platform::spaces_and_tabs) != wanted)
      return std::optional<dbf::record>();
    return std::optional<dbf::record>(v.current());
  }
  // Zero stands for no hit, as record numbers in a dbf table start at 1. The scan compares stored
  // bytes without converting each record, and returning false ends it at the first match.
  uint32_t hit = 0;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted() || platform::trimmed_right(r.raw_text(f), platform::spaces_and_tabs) != *bytes)
      return true;
    hit = r.recno();
    return false;
  });
  if (!st.ok()) return st;
  if (!hit) return std::optional<dbf::record>();
  auto r = t->read(hit);
  if (!r) return r.error();
  return std::optional<dbf::record>(std::move(*r));
}

std::string name_of(const app::workspace& ws, noviupis v, std::string_view code) {
  auto r = find_code(ws, registar_of(v), code);
  if (!r || !*r) return {};
  return platform::trimmed((*r)->text(registar_of(v).naziv), platform::spaces_and_tabs);
}

}  // namespace

// A failed read gives the same nullopt as a missing account; u_registru is the call that tells
// them apart.
std::optional<racun_kpl> nadji_racun(const app::workspace& ws, std::string_view racun) {
  auto r = find_code(ws, registar_of(noviupis::kpl), racun);
  if (!r || !*r) return std::nullopt;
  const dbf::record& k = **r;
  racun_kpl out;
  out.racun = platform::trimmed(k.text("racun"), platform::spaces_and_tabs);
  out.imerac = platform::trimmed(k.text("imerac"), platform::spaces_and_tabs);
  out.soje = platform::trimmed(k.text("soje"), platform::spaces_and_tabs);
  out.pozicija = platform::trimmed(k.text("pozicija"), platform::spaces_and_tabs);
  out.komi = k.flag("komi");
  out.zbraja = k.flag("zbraja");
  return out;
}

std::string kojiracun(const app::workspace& ws, std::string_view racun) {
  return name_of(ws, noviupis::kpl, racun);
}

std::string kojipoje(const app::workspace& ws, std::string_view soje) {
  return name_of(ws, noviupis::oje, soje);
}

std::string kojipozicija(const app::workspace& ws, std::string_view pozicija) {
  return name_of(ws, noviupis::poz, pozicija);
}

// Reads the record itself instead of using name_of because the name may span two fields: "Alfa"
// with "Split" gives "Alfa /Split/".
std::string kojikomitent(const app::workspace& ws, std::string_view skom) {
  auto r = find_code(ws, registar_of(noviupis::kom), skom);
  if (!r || !*r) return {};
  std::string out = platform::trimmed((*r)->text("komitent"), platform::spaces_and_tabs);
  const std::string second = platform::trimmed((*r)->text("komitent1"), platform::spaces_and_tabs);
  if (!second.empty()) out += " /" + second + "/";
  return out;
}

bool dalikomi(const app::workspace& ws, std::string_view racun) {
  auto k = nadji_racun(ws, racun);
  return k && k->komi;
}

bool dalizbraja(const app::workspace& ws, std::string_view racun) {
  auto k = nadji_racun(ws, racun);
  return k && k->zbraja;
}

result<bool> u_registru(const app::workspace& ws, noviupis vrsta, std::string_view sifra) {
  // Answered before the register is looked up, so a blank code counts as present even when the
  // table is not open.
  if (platform::trimmed(sifra, platform::spaces_and_tabs).empty()) return true;
  auto r = find_code(ws, registar_of(vrsta), sifra);
  if (!r) return r.error();
  return r->has_value();
}

const tekstovi_panela& tekstovi(noviupis vrsta) {
  static const tekstovi_panela t[] = {
      {"konto:", "upisani konto ne postoji.", "upiši novi konto", "Konto već postoji.",
       "TEMELJNICA.Upis novog konta", stupac::soje},
      {"šifra:", "upisana jedinica ne postoji.", "upiši novu jedinicu",
       "Šifra jedinice već postoji.", "TEMELJNICA.Upis nove jedinice", stupac::skom},
      {"šifra:", "upisani komitent ne postoji.", "upiši novog komitenta",
       "Šifra komitenta već postoji.", "TEMELJNICA.Upis novog komitenta", stupac::naziv},
      {"šifra:", "upisana pozicija ne postoji.", "upiši novu poziciju",
       "Šifra pozicije već postoji.", "TEMELJNICA.Upis nove pozicije", stupac::racun},
  };
  return t[static_cast<int>(vrsta)];
}

result<ishod_upisa> upisi_novi(const app::workspace& ws, noviupis vrsta, std::string_view sifra,
                               std::string_view naziv) {
  const registar& reg = registar_of(vrsta);
  ishod_upisa out;
  const std::string code = platform::trimmed(sifra, platform::spaces_and_tabs);
  const std::string name = platform::trimmed(naziv, platform::spaces_and_tabs);
  if (code.empty()) return out;
  auto t = ws.tables.get(reg.alias);
  if (!t) return data::not_open(reg.alias);
  const auto& page = t->fields().page();
  const int f = t->fields().find(reg.polje);
  if (f < 0)
    return status(error_kind::damaged,
                  "Tablica " + std::string(reg.alias) + " nema polje " + reg.polje + ".",
                  t->path());
  // Upper-cases stored bytes through the table's own code page and trims both ends, so "ab"
  // clashes with a stored "AB" here although find_code tells them apart.
  auto upper = [&](std::string_view bytes) {
    std::string u = platform::trimmed(bytes, platform::spaces_and_tabs);
    for (char& c : u) c = page.upper(c);
    return u;
  };
  auto wanted = page.from_utf8(code);
  if (!wanted) return wanted.error();
  const std::string key = upper(*wanted);
  bool taken = false;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && upper(r.raw_text(f)) == key) {
      taken = true;
      return false;
    }
    return true;
  });
  if (!st.ok()) return st;
  if (taken) {
    out.poruka = tekstovi(vrsta).duplikat;
    return out;
  }

  // Both texts are set before anything is logged or appended, so a code or name the fields refuse
  // leaves neither a log line nor a record.
  auto r = t->blank();
  if (auto s = r.set_text(reg.polje, code); !s.ok()) return s;
  if (auto s = r.set_text(reg.naziv, name); !s.ok()) return s;
  // The result of logging is discarded below, so a line that cannot be written does not stop the
  // add.
  const std::string line = std::string(tekstovi(vrsta).dnevnik) + " " + code + " " + name;
  // The unit's log line goes before its record, as the unit register's own
  // save writes it; the others follow the record.
  if (vrsta == noviupis::oje) (void)app::log_action(ws, line);
  auto n = t->append(r);
  if (!n) return n.error();
  if (vrsta != noviupis::oje) (void)app::log_action(ws, line);
  out.dodano = true;
  out.recno = *n;
  return out;
}

}  // namespace ledger
