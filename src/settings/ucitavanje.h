// The server restore `ucitavanjesaservera`: the data set replaced by one of
// the archives the server backup (azp.h) stored on the backup service.
//
// Before it talks to the service it packs the current data set into a local
// safety archive, which stays in the working folder as the way back. It then
// reads the service's listing (saved as "popis.html"), offers the archives
// newest first by the date and time in their names, downloads the chosen
// one, asks once more, and brings it back:
//
// - the archive is unpacked into a new folder, never over the data;
// - every member must be a file of the data set or a line file of a plan
//   the archive's own plan tables name, under a bare name; anything else
//   refuses the whole archive;
// - every table of the archive is opened in that folder with its index file
//   read whole (data/brought_in.h); one that does not open, or is another
//   table under the name, refuses the whole archive, naming it, and the
//   data set is not touched;
// - the files then take the place of the old ones (data-folder files in the
//   data folder, working-folder files in the working folder), the settings
//   are read from the restored settings file, keeping this machine's data
//   folder and outside programs, and the tables are opened again;
// - when any of that fails the old files are put back, the tables opened
//   as they were, and the failure is shown; "učitano." only after success.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "app/workspace.h"
#include "platform/date.h"
#include "platform/status.h"
#include "settings/azp.h"

namespace settings {

// One archive on the service, as the backup-list picker shows it.
struct arhiva_na_serveru {
  std::string prikaz;  // "21/12/2019 14:30:05       1234 Skoladoo_knj19_Ana"
  uint64_t velicina = 0;
  std::string ime;  // the file name on the service
  platform::date datum;
  platform::date_time vrijeme;
};

// The rows of the listing page's table: the text of the link in the first
// cell and the text of the third cell, entities decoded, in page order.
// Rows without a link in their first cell are left out.
struct redak_popisa {
  std::string ime, velicina;
};
std::vector<redak_popisa> redovi_popisa(std::string_view html);

// The entry of an archive named as the backup names its archives (ending
// "_", YYYYMMDD, "_", HHMMSS, ".zip" with a real date and time); nothing for
// any other name.
std::optional<arhiva_na_serveru> arhiva_iz_imena(const std::string& ime,
                                                 const std::string& velicina);

// The archives of a listing page, newest first (equal times in page order).
std::vector<arhiva_na_serveru> arhive_s_popisa(std::string_view html);

// The names an archive may bring back: the data set's files (any case) and
// the line files of the plans in `plan_codes`.
bool dopusten_clan(const std::string& ime, const std::vector<std::string>& plan_codes);

// A new folder in `gdje` for files brought in before they replace the data
// set's: named `pocetak` and the moment, with a counter when that name is
// taken; io when none of a thousand names is free or it cannot be made.
platform::result<std::string> mapa_za_prijenos(platform::env& e, const std::string& gdje,
                                               const std::string& pocetak);

// Reads the settings file of the working folder, as a restore or a copy
// back from a stick brought it, over the settings in memory, keeping this
// machine's data folder and outside programs. A missing file changes
// nothing; values the file cannot give (another machine's passwords) go to
// the error log and stay as they were. damaged or io when the file cannot
// be read.
platform::status procitaj_prenesene_postavke(app::workspace& ws);

// Step 11 on its own: brings the archive at `arhiva` back into the data set
// as described above, with `lozinka`. `ui` hears what reopening the tables
// shows, and index files of the archive built anew. Errors: the reason (a
// member refused, a damaged archive, a table of the archive that does not
// open, a wrong password, a file that could not be replaced, tables that
// did not open again); the data and working folders are then as they were.
platform::status vrati_arhivu(app::workspace& ws, const std::string& arhiva,
                              const std::string& lozinka, app::startup_ui& ui);

// What the restore asks of its window.
struct ucitavanje_veze {
  std::function<void(const std::string&)> natpis;  // the caption's progress
  // The backup-list picker: the chosen archive's index, nothing for none.
  std::function<std::optional<size_t>(const std::vector<arhiva_na_serveru>&)> izbor;
  // "Želite li učitati stanje ...?": true for Yes.
  std::function<bool(const std::string&)> da_ne;
  app::startup_ui* ui = nullptr;  // messages of reopening the tables
};

// The whole restore. The result is the message that ends it ("učitano."
// closing by itself, "Prazan server.", a failure); nothing when the user
// chose no archive or answered No.
std::optional<poruka_servisa> ucitavanjesaservera(app::workspace& ws, const ucitavanje_veze& v);

}  // namespace settings
