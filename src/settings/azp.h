// The server backup `azp`: the data set packed into one password-protected
// archive in the working folder and uploaded over HTTPS to the backup
// service, where the restore (ucitavanje.h) finds it again.
//
// The archive holds every existing file of the data set with the line files
// of the plans, flat, each under its bare name, encrypted with AES-256
// under the archive password of the settings. It is named after the
// organisation, the working folder and the user, then "_", the date, "_",
// the time and ".zip"; the restore reads the date and time back from the
// name. The archive is made first and stays in the working folder: without
// the service set, or when the upload fails, it is the backup.
//
// The service's address, login and passwords are settings; the login
// travels only over a checked TLS connection, and no password is ever
// shown, logged or kept in the clear.
#pragma once

#include <functional>
#include <string>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/https.h"
#include "platform/status.h"
#include "settings/arfajl.h"

namespace settings {

// The question asked before a backup (Yes preselected).
inline constexpr const char* azp_pitanje = "Želite li napraviti zaštitu podataka na internet?";

// The archive's name: `folder` of `korime1`, its first 20 characters; "_";
// the working folder's path without its drive made safe by `folder`, its
// last 20 characters; "_"; `folder` of `korime_`, its first 20 characters;
// "_", the date as YYYYMMDD, "_", the time as HHMMSS, ".zip". A name that
// would hold neither "KNJ" nor "_KN_" (in any case), which the restore of
// the family's programs looks for, gets "_KN" before its date.
std::string ime_arhive(const std::string& korime1, const std::string& program_dir,
                       const std::string& korime_, const platform::date_time& at);

// The local safety archive of a restore: `folder` of `korime1` (first 20
// characters), "_knj_", `folder` of `korime_` (first 20), "_", YYYYMMDD,
// "_", HHMMSS, ".zip".
std::string ime_sigurnosne_arhive(const std::string& korime1, const std::string& korime_,
                                  const platform::date_time& at);

// invalid_input, with the message to show, when no archive password is set:
// the data set never leaves the machine unprotected.
platform::status lozinka_arhive(const record& s);

// Writes the archive `path` of the files of `popis` that exist, each once
// under its bare name, encrypted under `lozinka`. Errors of zip_write.
platform::status zapisi_arhivu(platform::env& e, const std::string& path,
                               const std::vector<datoteka_skupa>& popis,
                               const std::string& lozinka,
                               const std::function<void(const std::string&)>& natpis);

// The login of the backup service: `korserverlogin` when set, else the
// trimmed OIB, "@" and the domain.
std::string prijava_servisa(const record& s);

// The service as the settings name it: the web host (`korserverhost`, else
// the domain) or, for `domena`, the domain itself; the port, the login, the
// HTTP password and the trusted authorities. invalid_input, with the
// message to show, when the host or the HTTP password is missing.
platform::result<platform::https_server> servis(const record& s, bool domena);

// How a step of the backup or the restore ends, as the window shows it.
struct poruka_servisa {
  enum class ikona { informacija, stop };
  ikona vrsta = ikona::informacija;
  std::string tekst;
  bool nestaje = false;  // closes by itself after 1.5 seconds
};

// Runs the backup after a Yes: the "log_" line, the archive (the archive
// password must be set), then the upload when the service is set; without
// it the message names the archive kept and what is missing.
// `natpis` hears the caption the calling window shows ("pripremam...",
// "šaljem..."). The result is the message that ends it: the server's status
// text (a 2xx one closes by itself, any other stays until closed), "Ne mogu
// dodati " and the file, "Ne mogu se logirati." with the reason when no
// answer came, or what the archive could not do. The data set is never
// changed.
poruka_servisa azp(const app::workspace& ws, const std::function<void(const std::string&)>& natpis);

}  // namespace settings
