// The settings files of the program folder.
//
// "KORISNIK.MEM" holds the whole settings record and is rewritten whole at
// each save; "KORISNIK_.MEM" is its safety copy, refreshed at each start
// that finds a named organisation and read only when the settings file has
// no name; "boja.mem" holds the four window colours; "nsl2mjv.mem" comes
// with the program and carries the collation table `yu`. All are
// memory-variable files (platform/memfile.h); docs/formats/settings.md
// describes what the program keeps in them.
//
// Reading a file never converts a value into another kind: a value whose
// kind differs from its setting's leaves the setting as it was and is
// reported. At start such values are also set aside for the two repairs
// that convert what older versions stored (repairs.h).
#pragma once

#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/env.h"
#include "platform/memfile.h"
#include "platform/secret.h"
#include "platform/status.h"
#include "settings_record/record.h"

namespace settings {

inline constexpr const char* korisnik_mem = "KORISNIK.MEM";
inline constexpr const char* korisnik_copy_mem = "KORISNIK_.MEM";
inline constexpr const char* boja_mem = "boja.mem";
inline constexpr const char* nsl2mjv_mem = "nsl2mjv.mem";

// What the start's reading of the settings files found.
struct restore_report {
  // The collation table of "nsl2mjv.mem" (empty when the file is missing)
  // and the file's other variables that are not settings.
  std::string yu;
  platform::mem_variables nsl2mjv;
  bool korisnik_read = false;  // "KORISNIK.MEM" was restored
  bool copy_read = false;      // "KORISNIK_.MEM" was restored over it
  bool copy_written = false;   // "KORISNIK_.MEM" holds what was restored
  // Values of settings found with another kind than the setting's, as the
  // last file that held the name had them; the repairs read them.
  platform::mem_variables set_aside;
  // Failures the start writes to the error log and goes on: a missing or
  // damaged file, a value of the wrong kind, a password that does not
  // open, a safety copy that could not be written.
  std::vector<platform::status> warnings;
};

// The settings files of one program folder, read and written through `e`.
// The key encrypts and decrypts the passwords the program hands on.
class store {
 public:
  store(platform::env& e, std::string program_dir, platform::secret_key key);

  // The start's reading, in this order, a later source winning for a name:
  // "nsl2mjv.mem" (its `yu` and other variables into the report; settings
  // it holds are dropped), the defaults, "boja.mem" over the colour
  // defaults, the data folder `korputbaze`, the program paths `korputtp`,
  // `korputtk`, `korputfirefox`, `korputchrome` blanked and `korbrojkirod`,
  // `korbrojkirdo` set to 0, "KORISNIK.MEM" when it exists. Then, when
  // `korime1` is empty or "bezimena" (trailing blanks aside),
  // "KORISNIK_.MEM" over that when it exists; otherwise "KORISNIK_.MEM" is
  // written as the copy of what was restored. Never fails: whatever cannot
  // be read leaves the values before it and is listed in the warnings.
  restore_report restore_at_start(record& r, boje& b, platform::date datod,
                                  platform::date datdo) const;

  // Writes every setting to "KORISNIK.MEM", replacing it only when the new
  // file is complete. Errors: invalid_input naming the setting whose value
  // the file cannot hold (a character outside windows-1250, a number of
  // more than 15 digits), io from the encryption or the disk; the old file
  // is then as it was.
  platform::status save(const record& r) const;

  // Restores "KORISNIK.MEM" over the current values. not_found when it is
  // missing, damaged or io when it cannot be read: nothing changes then.
  // Values of the wrong kind and passwords that do not open are appended to
  // `warnings` and leave their settings unchanged.
  platform::status restore(record& r, std::vector<platform::status>& warnings) const;
  // The same for a settings file of the same form elsewhere (a downloaded
  // backup's "KORISNIK.MEM").
  platform::status restore_file(record& r, const std::string& path,
                                std::vector<platform::status>& warnings) const;

  // Writes the four colours to "boja.mem", replacing it when complete.
  platform::status save_boje(const boje& b) const;

  // The file form of the record as `save` writes it: every setting in
  // catalogue order (passwords protected, typed password boxes empty), then
  // the unknown names.
  platform::result<platform::mem_variables> file_form(const record& r) const;

  std::string path_of(const char* file) const;

 private:
  void apply(record& r, const platform::mem_variables& vars, const std::string& label,
             std::vector<platform::status>& warnings, platform::mem_variables* set_aside) const;
  platform::status restore_into(record& r, const std::string& path, const std::string& label,
                                std::vector<platform::status>& warnings,
                                platform::mem_variables* set_aside) const;

  platform::env& e_;
  std::string dir_;
  platform::secret_key key_;
};

}  // namespace settings
