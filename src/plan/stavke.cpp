/*
 * Builds, opens and reads the line files of plans and budgets. fajli reads the chart once and
 * calls otvori_datoteku for each side; that function creates a missing file from chart prefixes,
 * brings an older one up to the catalogue layout and hands back the open table. putanja checks the
 * code before a path is made from it, so a code with other characters never reaches the disk.
 * iznos and ukupno then read amounts from the rows, taking an absent column as zero.
 */
#include "plan/stavke.h"

#include <map>

#include "data/catalogue.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "platform/text.h"
#include "registers/kpl.h"

namespace plan {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// A text shorter than `head` compares unequal; substr from 0 cannot go out of range.
bool begins(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// A layout of the catalogue under the name of one line file.
data::table_entry entry_named(std::string_view layout, const std::string& name) {
  // `layout` must be a name the catalogue has, since the entry found is used directly. The copy is
  // renamed, so one layout serves every line file.
  data::table_entry e = *data::find_table(layout);
  e.def.name = name;
  return e;
}

// Builds a missing line file with its rows: amounts zero, ticks false, a
// new row key each.
status napravi(const app::workspace& ws, const std::string& path, const data::table_entry& e,
               const std::vector<red>& redovi) {
  auto t = dbf::table::create(ws.env(), path, e.def, {.tags = e.def.tags});
  if (!t) return t.error();
  dbf::append_batch batch(t->get());
  for (const auto& r : redovi) {
    auto rec = (*t)->blank();
    // Numeric and logical fields are set explicitly because a blank record holds blanks; other
    // types stay blank until the texts below are written.
    for (const auto& f : e.def.fields) {
      status st;
      if (f.type == dbf::field_type::numeric)
        st = rec.set_number(f.name, platform::decimal());
      else if (f.type == dbf::field_type::logical)
        st = rec.set_flag(f.name, false);
      if (!st.ok()) return st;
    }
    if (auto st = rec.set_text("racun", r.racun); !st.ok()) return st;
    if (auto st = rec.set_text("imerac", r.imerac); !st.ok()) return st;
    if (auto st = rec.set_text("codepro", data::new_unique_name(ws.env())); !st.ok()) return st;
    if (auto n = (*t)->append(rec); !n) return n.error();
  }
  return batch.finish();
}

}  // namespace

// Steps depend on their order: create if missing, list the lacking columns, open, fill what was
// added, then drop revenue rows without an account. `out` is set only at the end, so after an
// error it keeps what it held.
status otvori_datoteku(const app::workspace& ws, vrsta v, std::string_view code,
                       std::string_view layout, const std::function<std::vector<red>()>& redovi,
                       std::shared_ptr<dbf::table>& out, std::vector<std::string>& napomene) {
  auto path = putanja(ws, v, code);
  if (!path) return path.error();
  const std::string name = ime_datoteke(v, platform::trim(code));
  auto e = entry_named(layout, name);
  if (!ws.env().exists(*path)) {
    // `redovi` is called only here, so an existing file never pays for building rows and never
    // gets new ones from the chart.
    if (auto st = napravi(ws, *path, e, redovi()); !st.ok())
      return std::move(st).with_context(*path);
  }
  // Asked before open_table, because opening adds the columns and afterwards nothing would tell
  // which of them are new.
  auto missing = data::missing_fields(ws.env(), *path, e);
  if (!missing) return missing.error();
  auto t = data::open_table(ws.env(), ws.settings.korputbaze, e);
  if (!t && t.error().kind() == error_kind::locked) {
    // Another program holds the file: it opens as it is, its missing
    // columns read as zero until the next opening adds them.
    napomene.push_back(t.error().message());
    t = dbf::table::open(ws.env(), *path, {.tags = e.def.tags});
  }
  if (!t) return t.error();
  // Columns just added hold zero or false in every row, not blanks.
  std::vector<dbf::field_def> added;
  // When the file opened as it is, its missing columns are still absent and are not listed, so no
  // row is written.
  for (const auto& f : *missing)
    if ((*t)->fields().find(f.name) >= 0 &&
        (f.type == dbf::field_type::numeric || f.type == dbf::field_type::logical))
      added.push_back(f);
  if (!added.empty()) {
    // Goes by record number, not by a scan, so deleted records get their zeros too.
    for (uint32_t n = 1; n <= (*t)->count(); ++n) {
      auto st = (*t)->update(n, [&](dbf::record& r) {
        for (const auto& f : added) {
          auto s = f.type == dbf::field_type::numeric ? r.set_number(f.name, platform::decimal())
                                                      : r.set_flag(f.name, false);
          if (!s.ok()) return s;
        }
        return status();
      });
      if (!st.ok()) return st;
    }
  }
  if (v == vrsta::prihodi) {
    // Revenue rows without an account go at every opening.
    const int f = (*t)->fields().find("racun");
    // Numbers are collected first and removed after the scan, so the table does not change while
    // it is being read.
    std::vector<uint32_t> prazni;
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (!r.deleted() && platform::trim(r.text(f)).empty()) prazni.push_back(r.recno());
      return true;
    });
    if (!st.ok()) return st;
    for (uint32_t n : prazni)
      if (auto rm = (*t)->remove(n); !rm.ok()) return rm;
  }
  out = std::move(*t);
  return {};
}

// An empty code is refused as well, since it would name a file by its "pr" or "ra" alone.
bool sifra_za_datoteku(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string ime_datoteke(vrsta v, std::string_view code) {
  return std::string(v == vrsta::prihodi ? "pr" : "ra") + std::string(code);
}

result<std::string> putanja(const app::workspace& ws, vrsta v, std::string_view code) {
  std::string_view c = platform::trim(code);
  if (!sifra_za_datoteku(c))
    return status(error_kind::invalid_input,
                  "Šifra plana \"" + std::string(c) +
                      "\" smije imati samo slova i znamenke: datoteke plana ne otvaram.",
                  "plan " + std::string(c));
  return data::table_path(ws.env(), ws.settings.korputbaze, ime_datoteke(v, c));
}

// Works on the leading characters, so the account must come trimmed. For revenue "6321" belongs
// and "6111" does not (61 is left out); for expenses "3211" belongs and "3911" does not (39 is
// left out).
bool pripada(vrsta v, std::string_view racun) {
  if (racun.empty()) return false;
  if (v == vrsta::prihodi) {
    if (racun[0] != '6' && racun[0] != '7' && racun[0] != '8') return false;
    for (std::string_view no : {"60", "61", "62", "69", "79", "89"})
      if (begins(racun, no)) return false;
    return true;
  }
  if (racun[0] != '3' && racun[0] != '4' && racun[0] != '5') return false;
  for (std::string_view no : {"39", "49", "59"})
    if (begins(racun, no)) return false;
  return true;
}

// With `razina` 2, the expense accounts "32", "3211" and "3221" give one row "32", named after
// account "32". Should the chart lack "32", the row is there with a blank name.
std::vector<red> redovi_iz_kontnog_plana(const std::vector<konto>& kontni_plan, vrsta v, int razina,
                                         std::string_view pozicija) {
  std::map<std::string, std::string> imena;
  // Names come from the whole chart, whatever the side or position, so a prefix is named even when
  // its own account has another position. Of accounts with the same number the first one gives the
  // name.
  for (const auto& k : kontni_plan) imena.emplace(std::string(platform::trim(k.racun)), k.imerac);
  std::map<std::string, std::string> prefiksi;
  if (razina < 1) return {};
  const std::string_view poz = platform::trim(pozicija);
  for (const auto& k : kontni_plan) {
    const std::string_view racun = platform::trim(k.racun);
    if (!pripada(v, racun) || racun.size() < static_cast<size_t>(razina)) continue;
    if (!poz.empty() && platform::trim(k.pozicija) != poz) continue;
    std::string p(racun.substr(0, static_cast<size_t>(razina)));
    auto it = imena.find(p);
    // The map drops repeated prefixes and keeps them sorted, which gives the rows their account
    // order.
    prefiksi.emplace(p, it == imena.end() ? std::string() : it->second);
  }
  std::vector<red> out;
  for (auto& [racun, ime] : prefiksi) out.push_back({racun, ime});
  return out;
}

result<std::vector<konto>> kontni_plan(const app::workspace& ws) {
  auto t = ws.tables.require("kpl");
  if (!t) return t.error();
  const auto& l = (*t)->fields();
  const int racun = l.find("racun"), imerac = l.find("imerac"), pozicija = l.find("pozicija");
  // A chart without an account column counts as empty; without a name or position column those
  // parts are only blank.
  if (racun < 0) return std::vector<konto>{};
  std::vector<konto> out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    out.push_back({r.text(racun), imerac < 0 ? std::string() : r.text(imerac),
                   pozicija < 0 ? std::string() : r.text(pozicija)});
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

result<otvoreni_plan> fajli(const app::workspace& ws, std::string_view code,
                            std::string_view pozicija, int razina) {
  app::breadcrumb mrvica(ws, "fajli.");
  auto kpl = kontni_plan(ws);
  if (!kpl) return kpl.error();
  otvoreni_plan out;
  for (vrsta v : {vrsta::prihodi, vrsta::rashodi}) {
    // Captures `v` by reference, which holds because otvori_datoteku calls it within the same turn
    // of the loop.
    auto redovi = [&] { return redovi_iz_kontnog_plana(*kpl, v, razina, pozicija); };
    auto& t = v == vrsta::prihodi ? out.prihodi : out.rashodi;
    // One side failing fails the whole opening; the caller never gets a plan with a single file.
    if (auto st = otvori_datoteku(ws, v, code, "fpl_stavke", redovi, t, out.napomene); !st.ok())
      return st;
  }
  return out;
}

std::string pitanje_brisanja_reda(const app::workspace& ws, const dbf::record_view& r) {
  const int racun = r.fields().find("racun");
  std::string ime =
      racun < 0 ? std::string() : platform::trimmed(registers::kojiracun(ws, r.text(racun)));
  if (ime.empty()) {
    const int imerac = r.fields().find("imerac");
    if (imerac >= 0) ime = platform::trimmed(r.text(imerac));
  }
  return "Zaista želite poništiti " + ime + " ?";
}

platform::decimal iznos(const dbf::record_view& r, int k) {
  // `k` must be 1 to 12, as it indexes `izvori` directly: k = 9 reads column "g09".
  const int f = r.fields().find(izvori[static_cast<size_t>(k - 1)]);
  if (f < 0) return {};
  return r.number(f);
}

platform::decimal iznos(const dbf::record& r, int k) { return iznos(r.view(), k); }

platform::decimal ukupno(const dbf::record& r) {
  platform::decimal s;
  for (int k = 1; k <= 12; ++k) s += iznos(r, k);
  return s;
}

}  // namespace plan
