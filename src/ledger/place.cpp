/*
 * Finds which payroll calculations can still be taken over into our postings, reads the chosen
 * one, and works out accounts, unit and position for its pay lines. The preparation opens the
 * payroll tables and compares their calculation codes with those in our postings; reading a
 * calculation then needs the tables the preparation left open. The pay lines come back together
 * with a look-up object that tries the earning type's own field first and falls back to a payroll
 * setting. An amount or payment date that cannot be read refuses the calculation as a whole.
 */
#include "ledger/place.h"

#include <algorithm>
#include <unordered_set>

#include "data/dataset.h"
#include "ledger/umetni.h"
#include "platform/memfile.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Strips the right side only, so leading blanks still tell two earning types apart. The keys of
// `vrste_` are built and looked up through it, and both sides must keep using the same trimming.
std::string desno(std::string_view s) {
  return platform::trimmed_right(s, platform::spaces_and_tabs);
}

// The kind words: as the earning type's fields name them, and as the
// settings do.
struct rijec {
  const char* polje;
  const char* postavka;
};
// Indexed by the numeric value of `place::kind`, so the rows must keep the order of that enum.
// Only the first row has two different words: its field is `zdr_o`, its setting
// `korkontozdravstvo_p`.
const rijec rijeci[] = {{"zdr", "zdravstvo"}, {"ozljede", "ozljede"}, {"zap", "zap"},
                        {"zapinv", "zapinv"}, {"mio1", "mio1"},       {"mio2", "mio2"},
                        {"porez", "porez"},   {"prirez", "prirez"},   {"neto", "neto"}};

// The position is the source number less one, so a word inserted in the middle would shift the
// settings of the sources after it. The tenth word is "umj", the last one `konto_bruta` can reach.
const char* const sufiksi[] = {"riznica", "ziro", "jub", "pom", "uri", "uzi", "ahr", "ahz",
                               "vol",     "umj",  "sku", "ner", "umr", "umz", "otp"};

std::string payroll_dir(app::workspace& ws) { return data::sibling_folder(ws.settings.korputpl); }

std::string missing(const std::string& dir, const char* file) {
  return "Ne mogu pronaći datoteku " + platform::join_path(dir, file) + ".";
}

}  // namespace

std::string_view sufiks_izvora(int64_t n) {
  // Guards the array index: 0 and 16 give an empty text, which `izvora` takes as no setting.
  if (n < 1 || n > 15) return {};
  return sufiksi[n - 1];
}

std::string postavke_placa::operator[](std::string_view name) const {
  // The name asked for is lowered, so the keys must be held in lower case to be found.
  auto it = v_.find(platform::ascii_lower(name));
  return it == v_.end() ? std::string() : it->second;
}

result<std::optional<postavke_placa>> ucitaj_postavke_placa(app::workspace& ws) {
  const std::string dir = payroll_dir(ws);
  // No folder and no file both give an empty optional, not an error; the error below is left for a
  // file that exists but does not load.
  if (dir.empty()) return std::optional<postavke_placa>();
  const std::string path = data::file_path(ws.env(), dir, "korisnik.mem");
  if (!ws.env().exists(path)) return std::optional<postavke_placa>();
  auto vars = platform::load_mem(ws.env(), path);
  if (!vars) return vars.error();
  std::map<std::string, std::string, std::less<>> v;
  for (const auto& [name, value] : *vars) {
    switch (value.kind) {
      case platform::mem_kind::text:
        v[name] = platform::trimmed(value.text, platform::spaces_and_tabs);
        break;
      case platform::mem_kind::number:
        // Numbers are kept as text, so a setting stored as a number reads like one stored as text.
        // Values of other kinds are dropped and then read as empty.
        v[name] = value.number.to_string();
        break;
      default:
        break;
    }
  }
  return std::optional<postavke_placa>(postavke_placa(std::move(v)));
}

std::string place::polje(std::string_view svp, const std::string& field) const {
  // An unknown earning type and a missing field give the same empty text as a blank field, and
  // that is what sends the callers to their fallback.
  auto it = vrste_.find(desno(svp));
  if (it == vrste_.end()) return {};
  auto f = it->second.find(field);
  return f == it->second.end() ? std::string() : f->second;
}

std::string place::izvora(const std::string& prefix, const std::string& suffix,
                          int64_t najvise) const {
  // Source 3 with "korkonto" and "_t" reads `korkontojub_t`. Source 11 with a limit of 10 reads
  // nothing, and a source below 1 drops out through the empty suffix.
  if (isplatasa_ > najvise) return {};
  const std::string_view s = sufiks_izvora(isplatasa_);
  if (s.empty()) return {};
  return p_[prefix + std::string(s) + suffix];
}

std::string place::konto_obveze(kind k, std::string_view svp) const {
  const rijec& r = rijeci[static_cast<int>(k)];
  // For `mio1` this tries the field `mio1_o`, then the setting `korkontomio1_p`; the result is
  // empty when neither is filled.
  std::string v = polje(svp, std::string(r.polje) + "_o");
  return v.empty() ? p_[std::string("korkonto") + r.postavka + "_p"] : v;
}

std::string place::konto_troska(kind k, std::string_view svp) const {
  const rijec& r = rijeci[static_cast<int>(k)];
  // The endings differ between the two places: `_t` in the earning type goes with `_d` in the
  // settings.
  std::string v = polje(svp, std::string(r.polje) + "_t");
  return v.empty() ? p_[std::string("korkonto") + r.postavka + "_d"] : v;
}

std::string place::konto_prihoda(std::string_view svp) const {
  std::string v = polje(svp, "prihod_t");
  return v.empty() ? izvora("korkonto", "", 15) : v;
}

std::string place::konto_bruta(std::string_view svp) const {
  std::string v = polje(svp, "bruto_t");
  return v.empty() ? izvora("korkonto", "_t", 10) : v;
}

std::string place::jedinica(std::string_view svp) const {
  std::string v = polje(svp, "soje");
  if (v.empty()) v = izvora("koroje", "", 15);
  // Characters are counted, not bytes. A unit longer than 10 is left whole, unlike the position
  // below.
  const size_t n = platform::char_count(v);
  return n < 10 ? platform::padded(v, 10) : v;
}

std::string place::pozicija(std::string_view svp) const {
  std::string v = polje(svp, "pozknj");
  if (v.empty()) v = izvora("korpoz", "", 15);
  // The cut comes before the padding, so a text of 12 characters loses its last two and an empty
  // one comes out as padding alone.
  return platform::padded(platform::first_chars(v, 10), 10);
}

platform::decimal redak_place::operator[](std::string_view f) const {
  // An amount whose column the pay table lacks is not in the map and counts as 0.
  auto it = iznosi.find(f);
  return it == iznosi.end() ? decimal() : it->second;
}

result<priprema_placa> pripremi_place(app::workspace& ws, const std::string& vrsta,
                                      platform::date datumtem) {
  const std::string dir = payroll_dir(ws);
  priprema_placa out;
  out.vrsta = vrsta;
  platform::env& e = ws.env();
  // The pay lines first: a missing one of the others is told the same way.
  for (auto [alias, file] : {std::pair{"PLPROMET", "promet"}, std::pair{"PLVP", "vp"},
                             std::pair{"PLOBR", "obr"}}) {
    const std::string path = data::sibling_table_path(e, dir, file);
    if (path.empty())
      return status(error_kind::not_found, missing(dir, (std::string(file) + ".dbf").c_str()),
                    file);
    if (auto st = out.tablice.open(alias, e, path); !st.ok()) return st;
  }
  data::sibling_table* obr = out.tablice.get("PLOBR");
  const auto& l = obr->table().fields();
  // The name and mark columns may be missing: the name is then empty and the marking is skipped.
  // The code and the date are required.
  const int f_sobr = l.find("sobr"), f_ime = l.find("imeobr"), f_dat = l.find("datobr"),
            f_mark = l.find("npsate");
  if (f_sobr < 0 || f_dat < 0)
    return status(error_kind::invalid_input, "Tablica obračuna plaća nema polje sobr ili datobr.",
                  obr->path());

  // The codes of the calculations our postings of this kind came from, in
  // one pass over the postings.
  std::unordered_set<std::string> preuzeti;
  {
    auto promet = ws.tables.require("promet");
    if (!promet) return promet.error();
    const auto& pl = (*promet)->fields();
    const int p_sobr = pl.find("sobr"), p_isob = pl.find("isob");
    if (p_sobr >= 0 && p_isob >= 0) {
      auto st = (*promet)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        // The kind must match too, so a calculation already taken over as "ob" is still offered
        // for "is".
        if (desno(r.raw_text(p_isob)) != vrsta) return true;
        std::string code = platform::trimmed(r.raw_text(p_sobr));
        if (!code.empty()) preuzeti.insert(std::move(code));
        return true;
      });
      if (!st.ok()) return st;
    }
  }

  struct zapis {
    uint32_t recno;
    std::string sobr, ime;
    platform::date datobr;
    bool oznaka;
  };
  std::vector<zapis> svi;
  // The records are copied out first, so the marking below writes to the table after the pass over
  // it has ended.
  auto st = obr->each([&](const dbf::record_view& r) {
    svi.push_back({r.recno(), platform::trimmed(r.text(f_sobr)),
                   f_ime < 0 ? std::string() : platform::trimmed(r.text(f_ime)), r.day(f_dat),
                   f_mark >= 0 && r.flag(f_mark)});
  });
  if (!st.ok()) return st;
  if (f_mark >= 0) {
    // The first record of each taken-over code is marked, every other not.
    std::unordered_set<std::string> prvi;
    for (const zapis& z : svi) {
      // The order of the conditions matters: a code enters `prvi` once the other two hold. With
      // two records of a taken-over code 17, the first insert succeeds and asks for the mark; the
      // second fails, so a mark standing there is removed.
      const bool treba = !z.sobr.empty() && preuzeti.contains(z.sobr) && prvi.insert(z.sobr).second;
      if (treba == z.oznaka) continue;
      auto m = obr->mark(z.recno, [&](dbf::record& r) { return r.set_flag("npsate", treba); });
      // Marks written before a failure stay. The next preparation works them out again from the
      // postings, so a half-finished run needs no undoing.
      if (!m.ok()) return m;
    }
  }
  std::vector<dokument_za_preuzimanje> ponuda;
  // Left out by code, not by mark, so a second record of a taken-over code is not offered either,
  // although it carries no mark.
  for (const zapis& z : svi)
    if (!preuzeti.contains(z.sobr)) ponuda.push_back({naziv_dokumenta(z.datobr, z.ime), z.sobr, z.datobr});
  for (auto& d : popis_dokumenata(std::move(ponuda), datumtem))
    out.obracuni.push_back({std::move(d.naziv), std::move(d.code), d.datum});
  return out;
}

result<obracun_za_knjizenje> procitaj_obracun(app::workspace& ws, priprema_placa& p,
                                              const std::string& sobr) {
  obracun_za_knjizenje out;
  const std::string code = platform::trimmed(sobr);
  // Holds the first field error met in either table. Reading goes on after it, and the refusal
  // comes once both passes are through.
  status neispravno;
  auto obr = p.tablice.require("PLOBR");
  if (!obr) return obr.error();
  {
    const auto& l = (*obr)->table().fields();
    const int f_sobr = l.find("sobr"), f_isp = l.find("datisp"), f_izvor = l.find("isplatasa");
    const std::string ime = platform::file_name((*obr)->path());
    auto st = (*obr)->each([&](const dbf::record_view& r) {
      // The first record with the code decides; the pass still visits the rest, and `nadjen` keeps
      // a later duplicate from overwriting the date and source.
      if (out.nadjen || platform::trimmed(r.text(f_sobr)) != code) return;
      out.nadjen = true;
      if (f_isp >= 0) {
        auto d = platform::strict::table_day(r, f_isp, ime, true);
        if (!d && neispravno.ok()) neispravno = d.error();
        out.datisp = d.value_or(platform::date());
      }
      if (f_izvor >= 0) out.isplatasa = r.whole(f_izvor);
    });
    if (!st.ok()) return st;
  }
  auto promet = p.tablice.require("PLPROMET");
  if (!promet) return promet.error();
  {
    const auto& l = (*promet)->table().fields();
    const int f_sobr = l.find("sobr"), f_svp = l.find("svp");
    std::vector<std::pair<std::string, int>> polja;
    for (const char* f : {"bruto", "neto", "krizniiz", "dopnazdr", "dopnaozlj", "dopnazap",
                          "dopnainv", "dopizmio1", "dopizmio2", "porez1", "porez2", "porez3",
                          "porez4", "prirez"})
      if (int i = l.find(f); i >= 0) polja.push_back({f, i});
    if (f_sobr < 0 || f_svp < 0)
      return status(error_kind::invalid_input, "Tablica plaća nema polje sobr ili svp.",
                    (*promet)->path());
    const std::string ime = platform::file_name((*promet)->path());
    auto st = (*promet)->each([&](const dbf::record_view& r) {
      if (platform::trimmed(r.text(f_sobr)) != code) return;
      redak_place red;
      red.svp = desno(r.text(f_svp));
      for (const auto& [name, i] : polja) {
        auto v = platform::strict::table_number(r, i, ime);
        if (!v && neispravno.ok()) neispravno = v.error();
        // The 0 only lets the pass finish: once `neispravno` is set, the lines are not returned.
        red.iznosi[name] = v.value_or(decimal());
      }
      out.retci.push_back(std::move(red));
    });
    if (!st.ok()) return st;
  }
  // A field of the payroll whose bytes are no amount or day refuses the
  // calculation: read as 0 or as no date it would post what the payroll
  // does not say.
  if (!neispravno.ok())
    return status(error_kind::invalid_input, "Obračun " + code + " nije ispravno zapisan: " +
                                                 neispravno.message() + " Ništa nije upisano.");
  auto postavke = ucitaj_postavke_placa(ws);
  if (!postavke) return postavke.error();
  // The lines and the date are returned with `lookups` empty, so a caller has to test it before
  // asking for accounts.
  if (!*postavke) return out;

  auto vp = p.tablice.require("PLVP");
  if (!vp) return vp.error();
  std::map<std::string, std::map<std::string, std::string>> vrste;
  {
    const auto& l = (*vp)->table().fields();
    const int f_svp = l.find("svp");
    std::vector<std::pair<std::string, int>> polja;
    // Lower case because `polje` is asked for names such as `prihod_t` and compares them exactly.
    for (int i = 0; i < l.size(); ++i) polja.push_back({platform::ascii_lower(l[i].name), i});
    if (f_svp >= 0) {
      auto st = (*vp)->each([&](const dbf::record_view& r) {
        const std::string svp = desno(r.text(f_svp));
        // The first record of an earning type wins; a later one with the same code is passed over
        // whole, even where the first has blank fields.
        if (vrste.contains(svp)) return;
        auto& v = vrste[svp];
        for (const auto& [name, i] : polja)
          if (l[i].type == dbf::field_type::character)
            v[name] = platform::trimmed(r.text(i), platform::spaces_and_tabs);
      });
      if (!st.ok()) return st;
    }
  }
  // Built last because it takes the paying source read from the calculation above. The earning
  // types and settings are moved in and belong to the look-up object from here on.
  out.lookups.emplace(std::move(vrste), std::move(**postavke), out.isplatasa);
  return out;
}

}  // namespace ledger
