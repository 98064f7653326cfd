#include "settings/arfajl.h"

#include <algorithm>

#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace settings {

namespace {

namespace dbf = platform::dbf;

constexpr const char* tablice[] = {
    "eracun",  "fakture", "fpl",      "kir",      "kom",    "kpl",      "kpo",    "kur",
    "kurattac", "oje",    "opotxt",   "opzstat",  "opzstat1", "plati",  "pogodius", "ponude",
    "poz",     "pr169",   "pr42",     "programi", "promet", "prometm",  "proracun", "ras",
    "rashodi", "tem",     "temm",     "ugo",      "vod",    "vpo",      "vrk"};

datoteka_skupa u_mapi(platform::env& e, const std::string& dir, const std::string& name,
                      bool radna) {
  std::string path = data::file_path(e, dir, name);
  return {path, platform::file_name(path), radna};
}


// The list's files in its order: name and whether the working folder holds it.
const std::vector<std::pair<std::string, bool>>& imena() {
  static const std::vector<std::pair<std::string, bool>> list = [] {
    std::vector<std::pair<std::string, bool>> out;
    auto table = [&](const std::string& name, bool radna) {
      for (const char* ext : {".cdx", ".dbf", ".fpt"}) out.emplace_back(name + ext, radna);
    };
    for (const char* t : tablice) table(t, false);
    // The report selection `ioi` and the payment orders live in the working
    // folder, whichever folder holds the data.
    table("ioi", true);
    table("virman", true);
    table("primatelj", false);
    for (const char* f : {"stil.css", "boja.mem", "korisnik.mem", "nsl2mjv.mem"})
      out.emplace_back(f, true);
    return out;
  }();
  return list;
}

const std::pair<std::string, bool>* find_name(std::string_view name) {
  const std::string n = platform::ascii_lower(name);
  for (const auto& p : imena())
    if (p.first == n) return &p;
  return nullptr;
}

}  // namespace

std::vector<datoteka_skupa> arfajl(platform::env& e, const std::string& data_dir,
                                   const std::string& program_dir) {
  std::vector<datoteka_skupa> out;
  for (const auto& [name, radna] : imena())
    out.push_back(u_mapi(e, radna ? program_dir : data_dir, name, radna));
  return out;
}

bool u_skupu(std::string_view name) { return find_name(name) != nullptr; }

bool u_radnoj_mapi(std::string_view name) {
  const auto* p = find_name(name);
  return p && p->second;
}

platform::result<std::vector<std::string>> plan_codes(platform::env& e, const std::string& dir) {
  std::vector<std::string> out;
  for (const char* name : {"fpl", "proracun"}) {
    const std::string path = data::table_path(e, dir, name);
    if (!e.exists(path)) continue;
    auto t = dbf::table::open(e, path, {.read_only = true});
    if (!t) return t.error();
    int f = (*t)->fields().find("codefpl");
    if (f < 0) continue;
    std::vector<std::string> codes;
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      std::string code(platform::trim(r.text(f)));
      if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(std::move(code));
      return true;
    });
    if (!st.ok()) return st;
    out.insert(out.end(), codes.begin(), codes.end());
  }
  return out;
}

std::vector<datoteka_skupa> plan_files(platform::env& e, const std::vector<std::string>& codes,
                                       const std::string& data_dir,
                                       const std::string& program_dir) {
  std::vector<datoteka_skupa> out;
  for (const auto& code : codes) {
    for (const char* prefix : {"pr", "ra"}) {
      const std::string table = prefix + code;
      std::string dir = data_dir;
      if (!e.exists(data::table_path(e, dir, table)) && e.exists(data::table_path(e, program_dir, table)))
        dir = program_dir;
      if (!e.exists(data::table_path(e, dir, table))) continue;
      const bool radna = dir != data_dir;
      out.push_back(u_mapi(e, dir, table + ".cdx", radna));
      out.push_back(u_mapi(e, dir, table + ".dbf", radna));
    }
  }
  return out;
}

platform::result<std::vector<datoteka_skupa>> prosireni_popis(platform::env& e,
                                                             const std::string& data_dir,
                                                             const std::string& program_dir) {
  auto out = arfajl(e, data_dir, program_dir);
  auto codes = plan_codes(e, data_dir);
  if (!codes) return codes.error();
  auto plans = plan_files(e, *codes, data_dir, program_dir);
  out.insert(out.end(), plans.begin(), plans.end());
  return out;
}

}  // namespace settings
