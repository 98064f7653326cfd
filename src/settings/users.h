// The users of the program: the table `vod`, kept on the page
// "administrator" of the settings window and its dialog `editvod`.
//
// A user is a name the login list offers and a password. Passwords are kept
// only as salted hashes in `vod.pwdhash` (the login also takes the
// scrambled form older versions left in `vod.pwd` once). Every change is
// written to the shared table at once, stamped with the workstation, the
// date and the time where the table has stamps for it, and noted in the
// day's activity log in the long form: "URU.KORISNICI" for a new user and a
// name change, "KORISNICI" for a deletion. The typed password is never
// logged.
//
// Two users never bear the same name (letter case and blanks at either end
// aside): the login finds a user by name, so a second one of the same name
// could never log in and would take the first one's place in the list.
// Names still empty, of users just added, do not count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/as_read.h"
#include "platform/status.h"

namespace settings {

// The users that are not deleted, as record numbers in the order of their
// names (the table's order `imevod`). not_found when `vod` is not open.
platform::result<std::vector<uint32_t>> korisnici(const app::workspace& ws);

// "novi": appends a user with a new key `svod`, no name and no password,
// stamped `macins`, `datins`, `timins`, and logs "novi korisnik". Returns
// the new record's number; the user then types the name into the grid.
platform::result<uint32_t> novi_korisnik(const app::workspace& ws);

// A name typed into the grid. Nothing happens when the trimmed name is the
// one stored; otherwise the name is written and "promjena <old> *-* <new>"
// logged. No stamp. duplicate_key when another user bears the name,
// invalid_input when the table cannot hold it; the name stays as it was.
platform::status preimenuj_korisnika(const app::workspace& ws, uint32_t recno,
                                     std::string_view ime);

// What `editvod` hands back on "OK".
struct izmjena_korisnika {
  std::string imevod;
  // A new password; empty keeps the one the user has.
  std::string pwd;
  // Takes the password away, so the user logs in with an empty box; `pwd`
  // is then not read.
  bool bez_lozinke = false;
  // The user's record as it was read when `editvod` opened (data/as_read.h);
  // empty: not checked.
  data::as_read procitan;
};

// What `editvod` starts with: the user's name as stored, and the record as
// read now, afresh. not_found for a user deleted or not there.
platform::result<izmjena_korisnika> korisnik_za_promjenu(const app::workspace& ws, uint32_t recno);

// `editvod`'s "OK": writes the name, the new password's hash (when one was
// typed; blanks at either end are not part of it) and the stamps `macupd`,
// `datupd`, `timupd`, and logs "promjena <old> *-* <new>". The same refusals
// as preimenuj_korisnika; io when the hash cannot be made; locked, with the
// message of data/as_read.h, when another user or program changed the
// record since `m.procitan` was read. Nothing is written or logged on an
// error.
platform::status promjeni_korisnika(const app::workspace& ws, uint32_t recno,
                                    const izmjena_korisnika& m);

enum class brisanje {
  pobrisan,  // stamped, logged and marked deleted
  ne_moze,   // a built-in user (key beginning "xxx" or "yyy"): left alone
  odustao,   // the question was answered no
};

// "briši": a built-in user cannot be deleted; any other is deleted after
// `pitaj` answered yes to "Da li želite pobrisati korisnika <name>?". The
// deletion logs "pobrisan korisnik <name>", writes `macdel`, `datdel`,
// `timdel` and marks the record deleted.
platform::result<brisanje> brisi_korisnika(const app::workspace& ws, uint32_t recno,
                                           const std::function<bool(const std::string&)>& pitaj);

inline constexpr const char* korisnik_ne_moze = "Korisnik se ne može pobrisati.";
inline constexpr const char* korisnik_postoji = "Korisnik s tim imenom već postoji.";

}  // namespace settings
