// The files of a data set: everything that belongs to one organisation's
// books, which the server backup packs and the restore may bring back.
//
// The list names the tables of the data folder, each with its index, table
// and memo file, the payment orders `virman` and the report selection
// `ioi` of the working (program) folder, the payee table `primatelj`, and
// the working folder's style sheet and settings files. The backup adds the
// line files of every financial plan and budget ("pr" or "ra" followed by
// the plan's code), found through the plan tables.
//
// Names are found on disk whatever their case ("KORISNIK.MEM" for
// "korisnik.mem"); an entry whose file does not exist is kept in the list
// and skipped by its users.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/status.h"

namespace settings {

struct datoteka_skupa {
  std::string path;  // where the file is (or would be)
  std::string name;  // its bare name, as on disk when it exists
  bool radna_mapa = false;  // it belongs to the working folder, not the data folder
};

// The list `arfajl`: the 31 tables of the data folder (index, table, memo),
// `virman` and `ioi` of the working folder, `primatelj`, then "stil.css",
// "boja.mem", "korisnik.mem" and "nsl2mjv.mem" of the working folder. With
// both folders the same, every entry lies in that one folder.
std::vector<datoteka_skupa> arfajl(platform::env& e, const std::string& data_dir,
                                   const std::string& program_dir);

// Whether a bare file name (any case) is one of the list's, and whether it
// is one of those of the working folder.
bool u_skupu(std::string_view name);
bool u_radnoj_mapi(std::string_view name);

// The distinct non-empty plan codes of the live records of "fpl.dbf", then
// those of "proracun.dbf", in `dir` (a code both hold is listed twice). A
// missing table gives no codes; damaged or io when one cannot be read.
platform::result<std::vector<std::string>> plan_codes(platform::env& e, const std::string& dir);

// The line files of those plans, in order: for each code, "pr" + code and
// then "ra" + code, each as its index file followed by its table, only where
// the table exists. They are sought in the data folder and, where it has no
// such table, in the working folder.
std::vector<datoteka_skupa> plan_files(platform::env& e, const std::vector<std::string>& codes,
                                       const std::string& data_dir,
                                       const std::string& program_dir);

// The whole list of a backup: arfajl followed by the plan files.
platform::result<std::vector<datoteka_skupa>> prosireni_popis(platform::env& e,
                                                             const std::string& data_dir,
                                                             const std::string& program_dir);

}  // namespace settings
