#include "reports/last_year.h"

#include "app/workspace.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace reports {

namespace dbf = platform::dbf;

std::string last_year_folder(std::string_view korputlane) {
  std::string folder(platform::trim(korputlane));
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

namespace {

// The name of `wanted` (lower case) in `folder`, in whatever case it is
// stored; empty when there is none.
std::string find_file(platform::env& e, const std::string& folder, std::string_view wanted) {
  if (e.exists(folder + std::string(wanted))) return folder + std::string(wanted);
  auto entries = e.list(folder);
  if (!entries) return {};
  for (const auto& d : *entries)
    if (!d.is_dir && platform::ascii_lower(d.name) == wanted) return folder + d.name;
  return {};
}

}  // namespace

last_year open_last_year(app::workspace& ws, bool headers) {
  last_year out;
  ws.settings.korputlane = last_year_folder(ws.settings.korputlane);
  const std::string& folder = ws.settings.korputlane;
  platform::env& e = ws.env();
  std::string path = find_file(e, folder, "promet.dbf");
  out.path = path.empty() ? folder + "promet.dbf" : path;
  if (path.empty()) return out;
  dbf::open_options o;
  o.read_only = true;
  auto promet = dbf::table::open(e, path, o);
  if (!promet) {
    out.warning = "Lanjska knjiženja " + path + " ne mogu se pročitati (" +
                  promet.error().message() + "); u stupac prošle godine upisuju se nule.";
    return out;
  }
  out.promet = *promet;
  if (!headers) return out;
  std::string tem_path = find_file(e, folder, "tem.dbf");
  if (tem_path.empty()) return out;
  auto tem = dbf::table::open(e, tem_path, o);
  if (!tem) {
    out.warning = "Lanjske temeljnice " + tem_path + " ne mogu se pročitati (" +
                  tem.error().message() + "); u stupac prošle godine upisuju se nule.";
    out.promet.reset();
    return out;
  }
  out.tem = *tem;
  return out;
}

}  // namespace reports
