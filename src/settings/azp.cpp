#include "settings/azp.h"

#include <cstdio>
#include <set>

#include "app/activity_log.h"
#include "app/texts.h"
#include "platform/text.h"
#include "platform/zip.h"
#include "settings/arfajl.h"

namespace settings {

namespace {

std::string stamp(const platform::date_time& at) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d%02d%02d_%02d%02d%02d", at.day.year(), at.day.month(),
                at.day.day(), at.time.hour, at.time.minute, at.time.second);
  return b;
}

// The path without what names the drive ("C:"), as a Windows path has it.
std::string_view without_drive(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(2);
  return path;
}

}  // namespace

std::string ime_arhive(const std::string& korime1, const std::string& program_dir,
                       const std::string& korime_, const platform::date_time& at) {
  std::string out(platform::first_chars(app::folder(korime1), 20));
  out += "_";
  out += platform::last_chars(app::folder(without_drive(program_dir)), 20);
  out += "_";
  out += platform::first_chars(app::folder(korime_), 20);
  // The restore of the family's programs offers only names holding "KNJ"
  // or "_KN_"; a name that lacks both carries "_KN" before its stamp.
  const std::string up = platform::ascii_upper(out);
  if (up.find("KNJ") == std::string::npos && up.find("_KN_") == std::string::npos &&
      (up.size() < 3 || up.compare(up.size() - 3, 3, "_KN") != 0))
    out += "_KN";
  out += "_" + stamp(at) + ".zip";
  return out;
}

std::string ime_sigurnosne_arhive(const std::string& korime1, const std::string& korime_,
                                  const platform::date_time& at) {
  std::string out(platform::first_chars(app::folder(korime1), 20));
  out += "_knj_";
  out += platform::first_chars(app::folder(korime_), 20);
  out += "_" + stamp(at) + ".zip";
  return out;
}

std::string prijava_servisa(const record& s) {
  std::string login(platform::trim(s.korserverlogin));
  if (!login.empty()) return login;
  return std::string(platform::trim(s.koroib)) + "@" +
         std::string(platform::trim(s.korserverdomena));
}

platform::result<platform::https_server> servis(const record& s, bool domena) {
  platform::https_server out;
  std::string host(platform::trim(domena ? s.korserverdomena : s.korserverhost));
  if (host.empty()) host = platform::trim(s.korserverdomena);
  if (host.empty())
    return platform::status(platform::error_kind::invalid_input,
                            "Poslužitelj za zaštitu podataka nije upisan (postavke, stranica "
                            "\"sigurnost\").",
                            "korserverdomena");
  if (s.korserverlozinka.empty())
    return platform::status(platform::error_kind::invalid_input,
                            "Lozinka za poslužitelj zaštite podataka nije upisana (postavke, "
                            "stranica \"sigurnost\").",
                            "korserverlozinka");
  out.host = host;
  auto port = s.korserverport.truncated(0).to_int64();
  out.port = port ? static_cast<int>(*port) : 0;
  out.user = prijava_servisa(s);
  out.password = s.korserverlozinka;
  out.ca_file = std::string(platform::trim(s.korservercert));
  return out;
}

platform::status lozinka_arhive(const record& s) {
  if (s.korziplozinka.empty())
    return platform::status(platform::error_kind::invalid_input,
                            "Lozinka arhive nije upisana (postavke, stranica \"sigurnost\"): "
                            "podaci se ne šalju nezaštićeni.",
                            "korziplozinka");
  return {};
}

platform::status zapisi_arhivu(platform::env& e, const std::string& path,
                               const std::vector<datoteka_skupa>& popis, const std::string& lozinka,
                               const std::function<void(const std::string&)>& natpis) {
  std::vector<platform::zip_member> members;
  std::set<std::string> names;
  for (const auto& f : popis) {
    if (!e.exists(f.path)) continue;
    // A plan code both the plans and the budgets hold names its files twice.
    if (!names.insert(platform::ascii_lower(f.name)).second) continue;
    members.push_back({f.path, f.name});
  }
  return platform::zip_write(path, members, lozinka, natpis);
}

poruka_servisa azp(const app::workspace& ws,
                   const std::function<void(const std::string&)>& natpis) {
  using ikona = poruka_servisa::ikona;
  auto stop = [](std::string text) { return poruka_servisa{ikona::stop, std::move(text), false}; };
  const record& s = ws.settings;
  platform::env& e = ws.env();
  app::breadcrumb mrvica(ws, "AZP.1.");
  (void)app::log_event(ws, "zaštita podataka na ruzuviva server");

  if (auto st = lozinka_arhive(s); !st.ok()) return stop(st.message());

  // The archive first, in the working folder: it is the backup even when
  // the service is not set yet or cannot be reached.
  natpis("pripremam...");
  mrvica("AZP.2.");
  const std::string name = ime_arhive(s.korime1, ws.program_dir(), s.korime_, e.now());
  const std::string path = platform::join_path(ws.program_dir(), name);
  auto popis = prosireni_popis(e, s.korputbaze, ws.program_dir());
  if (!popis) return stop(ws.report(popis.error()).text);
  if (auto st = zapisi_arhivu(e, path, *popis, s.korziplozinka, {}); !st.ok()) {
    (void)ws.report(st);
    poruka_servisa p = stop(st.message());
    p.nestaje = st.message().rfind("Ne mogu dodati ", 0) == 0;
    return p;
  }

  auto server = servis(s, false);
  if (!server)
    return stop("Zaštita podataka spremljena je u " + path +
                ", ali nije poslana: " + server.error().message());

  natpis("šaljem...");
  mrvica("AZP.3.");
  auto answer = platform::https_put_file(e, *server, "/" + platform::percent_encoded(name), path,
                                         "application/zip");
  if (!answer) {
    (void)ws.report(answer.error());
    return stop("Ne mogu se logirati.\n" + answer.error().message());
  }
  if (!answer->success()) {
    // A refused login or a full disk on the service is a failure, not a
    // passing note: the user must see that the backup is not there.
    return stop("Zaštita podataka nije primljena na poslužitelju: " + answer->status_text());
  }
  return {ikona::informacija, answer->status_text(), true};
}

}  // namespace settings
