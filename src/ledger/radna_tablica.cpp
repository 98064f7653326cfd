/*
 * Gives each working table a file of its own, created under a freshly drawn name in the working
 * folder, and removes that file only when the last holder lets the table go.
 */
#include "ledger/radna_tablica.h"

#include "data/codes.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

const std::string& radna_mapa(const app::workspace& ws) {
  return ws.local_dir.empty() ? ws.program_dir() : ws.local_dir;
}

void zatvori_radnu_tablicu(app::workspace& ws, const std::string& alias) {
  auto stara = ws.tables.get(alias);
  if (!stara) return;
  const std::string path = stara->path();
  // Once the workspace's reference is dropped, a use count of 1 means `stara` is the last holder.
  ws.tables.put(alias, nullptr);
  // Somebody still holding it keeps it; the next run tries again.
  if (stara.use_count() == 1) {
    stara.reset();
    (void)ws.env().remove(path);
  }
}

result<std::shared_ptr<dbf::table>> nova_radna_tablica(const app::workspace& ws,
                                                       const dbf::table_def& def, std::string& fajl,
                                                       const std::string& opis) {
  platform::env& e = ws.env();
  const std::string& mapa = radna_mapa(ws);
  if (auto st = e.make_dirs(mapa); !st.ok()) return st;
  dbf::open_options o;
  o.mode = dbf::share_mode::exclusive;
  o.tags = def.tags;
  for (int pokusaj = 0; pokusaj < 20; ++pokusaj) {
    fajl = platform::ascii_lower(data::new_unique_name(e)) + ".dbf";
    const std::string path = platform::join_path(mapa, fajl);
    if (e.exists(path)) continue;
    auto t = dbf::table::create(e, path, def, o);
    // A failure that left no file is returned as it is; if the file exists now, another name is
    // drawn, up to twenty in all.
    if (t || e.exists(path) == false) return t;
  }
  return status(error_kind::io, "Ne mogu napraviti radnu tablicu " + opis + ".", mapa);
}

}  // namespace ledger
