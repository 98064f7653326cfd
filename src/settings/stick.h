// Copies of the working folder to a USB stick and back (`kstick`,
// "SNIMANJE NA STICK", and `kstick1`, "UČITAVANJE SA STICKA").
//
// The stick folder is the stick's folder (`korstick`, where it is mounted)
// followed by the working folder's own path, so the program lies on the
// stick under the same path as on the computer; it holds a copy of the
// program when it holds the settings file "korisnik.mem". Before either
// direction overwrites anything, both sides are copied into dated safety
// folders: "<stamp>verudidiv" (the working folder) and
// "<stamp>verudidiv_stick" (the stick folder) under the backup folder,
// the stamp being `dejttajm`. Only files lying directly in a folder are
// copied, and each copy replaces a file of the same name.
//
// Which files go where is decided by three rules over the names (compared
// in capitals):
//   A  to the stick and the safety copies before it: not HTML reports,
//      archives, names beginning with "_", the program and its libraries;
//   B  the safety copies before a copy back: not the program and its
//      libraries;
//   C  back from the stick: not libraries, programs, HTML reports, error
//      logs (".007"), icons, ".BAK" files, names beginning with "_".
// The program file and libraries that rule A leaves out reach the stick
// from their spare copies, named like them without the last letter of the
// extension.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/confirm.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "platform/status.h"

namespace settings {

enum class pravilo_kopiranja { a, b, c };

// Whether a file of that name is copied under the rule.
bool kopira_se(std::string_view name, pravilo_kopiranja p);

// The stick folder of `working_dir` on the stick `korstick`, ending in "/".
std::string mapa_sticka(std::string_view korstick, std::string_view working_dir);

// The questions the copies ask.
inline constexpr const char* pitanje_kopija_na_sticku =
    "Na STICKU postoji kopija programa. Ako izaberete DA, kopija na sticku bit će izbrisana.";
inline constexpr const char* pitanje_vracanja =
    "ako odaberete DA onda će SVI PODACI u RAČUNALU biti PREPISANI podacima sa sticka.";

// What a copy tells its window and asks of it.
struct stick_veze {
  app::confirmer* confirmer = nullptr;  // the questions (through `stopu`)
  // The progress text under the buttons (each file's name, then zavrsetak).
  std::function<void(const std::string&)> napredak;
  // A passing status message ("1/3", a file's name).
  std::function<void(const std::string&)> status;
  // The message "GOTOVO" of a copy back in which nothing failed, titled
  // with the organisation's name.
  std::function<void(const std::string& text, const std::string& title)> poruka;
  app::startup_ui* ui = nullptr;  // messages of reopening the tables
  // Where the safety folders go (the working drive's backup folder).
  std::string backup_dir;
};

// How a copy ended: the folders it wrote and what could not be copied (the
// error log has each one; copying went on after them).
struct ishod_sticka {
  std::string sigurnosna_racunala;  // the computer safety folder, empty when none was made
  std::string sigurnosna_sticka;    // the stick safety folder
  bool kopirano = false;            // the copy itself ran (the question answered "Da")
  std::vector<app::shown_message> greske;
  // The names of the files among them that could not be copied.
  std::vector<std::string> nekopirane;
  // A message the window shows at the end: "Nije pronađen USB." when no
  // stick is chosen, or that the chosen one is not there.
  std::string poruka;
};

inline constexpr const char* nema_usb = "Nije pronađen USB.";

// The last words of a copy, its window's progress line: "gotovo" when
// nothing failed; otherwise the number of files that could not be copied
// and their names ("2 datoteke nisu kopirane: promet.dbf, kpl.dbf"), or
// the message of why nothing was copied. Never "gotovo" after a failure.
std::string zavrsetak(const ishod_sticka& i);

// "snimi": the copy to the stick. The tables are closed for it and opened
// again at the end whatever happened.
ishod_sticka snimi_na_stick(app::workspace& ws, const stick_veze& v);

// "Dalje": the copy back from the stick, asked first, all or nothing: the
// stick's files go into a folder of their own first, every table there is
// opened with its index file read whole (data/brought_in.h), and only then
// do they take the place of the working folder's files. A table that does
// not open, or a file that cannot be copied, refuses the whole copy, named
// in `poruka`, and the working folder stays as it was. After the copy the
// settings are read again from the copied settings file, keeping this
// machine's data folder and outside programs.
ishod_sticka ucitaj_sa_sticka(app::workspace& ws, const stick_veze& v);

// The choices of the drive list: the removable volumes mounted, and
// `korstick` when it names a folder the list does not hold; one blank
// entry when there is none.
std::vector<std::string> kolikojediski(const std::string& korstick);

}  // namespace settings
