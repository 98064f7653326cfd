#include "app/lanjska_baza.h"

#include <initializer_list>

#include "app/obaze.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/text.h"

namespace app {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

std::string pripremljen_korputlane(std::string_view korputlane) {
  std::string s(platform::trim(korputlane, platform::spaces_and_tabs));
  if (!s.empty() && s.back() != '/' && s.back() != '\\') s.push_back('/');
  return s;
}

result<std::shared_ptr<dbf::table>> otvori_lanjsku_tablicu(
    platform::env& e, const std::string& folder, const char* name,
    std::initializer_list<const char*> needed) {
  const data::table_entry* entry = data::find_table(name);
  const std::string file = (entry ? entry->def.name : std::string(name)) + ".dbf";
  const std::string path = data::table_path(e, folder, entry ? entry->def.name : name);
  if (!e.exists(path))
    return status(error_kind::not_found,
                  "U lanjskoj bazi „" + folder + "“ nema tablice " + file + ".", path);
  auto t = dbf::table::open(e, path, {.read_only = true});
  if (!t)
    return status(t.error().kind() == error_kind::locked ? error_kind::locked : error_kind::damaged,
                  "Lanjska tablica " + file + " ne može se pročitati: " + t.error().message(),
                  path + ": " + t.error().context());
  for (const char* f : needed)
    if ((*t)->fields().find(f) < 0)
      return status(error_kind::invalid_input,
                    "Lanjska tablica " + file + " nema polje „" + std::string(f) + "“.", path);
  return t;
}

result<lanjska_baza> otvori_lanjsku_bazu(platform::env& e, std::string_view korputlane,
                                         bool knjige) {
  lanjska_baza out;
  out.folder = data_folder(korputlane);
  if (out.folder.empty())
    return status(error_kind::not_found,
                  "Lanjska baza nije upisana (postavke, stranica „veze“, „lanjska baza:“).",
                  "korputlane");
  if (!e.is_dir(out.folder))
    return status(error_kind::not_found,
                  "Lanjska baza „" + out.folder + "“ ne postoji (postavke, stranica „veze“, " +
                      "„lanjska baza:“).",
                  out.folder);
  auto promet =
      otvori_lanjsku_tablicu(e, out.folder, "promet", {"codedok", "racun", "duguje", "potrazuje"});
  if (!promet) return promet.error();
  out.promet = *promet;
  if (!knjige) return out;
  auto kur = otvori_lanjsku_tablicu(e, out.folder, "kur", {"brojkur", "brojufa"});
  if (!kur) return kur.error();
  auto kir = otvori_lanjsku_tablicu(e, out.folder, "kir", {"brojkir", "brojifa"});
  if (!kir) return kir.error();
  out.kur = *kur;
  out.kir = *kir;
  return out;
}

}  // namespace app
