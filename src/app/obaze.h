// Opening the data set: every table of the data folder once, shared, with
// the repairs of known defects of stored data and the warnings about others
// (the start-up's `obaze`), ending with the network-mode copies.
//
// It runs at start and again after a restore or a copy to or from a USB
// stick; each run closes everything and opens the whole set afresh.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/open_set.h"
#include "platform/env.h"
#include "platform/status.h"

namespace app {

// The settings the opening reads.
struct obaze_input {
  std::string program_dir;  // the current folder: settings, virman, reports
  std::string korputbaze;   // the data folder as the settings say
  std::string korkontakt;   // head of accounting: made a user when missing
  std::string korpwd1;      // that user's first password
  std::string korime_;      // who logged in last
  std::string korime1, korime2, kormjesto, korziro;  // the firm, for the own payer record
  int korredtem = 1;                                 // order of goods receipts and contracts
  int kororderpozicija = 1;                          // order of budget positions
  int korporkom = 1;                                 // order of partners
  bool kork1 = true;                                 // warn about postings outside the working year
  std::string korgodina;                             // the working year
  int korminnivo = 2;                                // minimum posting level
  bool korbuffering = false;                         // network mode
  std::string local_dir;                             // network mode: where the local copies go
  // Workers of the passes over the large tables (data/block_pass.h); 0: as
  // many as pay off for the table's size.
  int pass_threads = 0;
  platform::date today;
  // The label of a voucher for the warnings ("tem.žiro račun br. 12").
  std::function<std::string(const std::string& codedok)> voucher_label;
  // The stored form of a password (a salted hash).
  std::function<std::string(const std::string& plain)> password_hash;
  // Told the work area of each table as it is opened ("76" ... "1").
  std::function<void(int area)> progress;
};

// One user of the login list: the name as stored and its sort key.
struct login_row {
  std::string name;
  std::string key;
};

// A table that could not be opened: the breadcrumb of its step and why.
struct open_failure {
  std::string procedura;
  std::string alias;
  platform::status error;
};

struct obaze_result {
  // The data folder held "promet.dbf" and the set was opened.
  bool opened = false;
  std::string data_dir;  // korputbaze as the opening leaves it
  // The run must end: "Baza VOD ne postoji", or a network copy that cannot
  // be made ("Baza PROMET ne postoji").
  bool fatal = false;
  std::string fatal_message;
  std::vector<std::string> warnings;   // shown with the information icon
  std::vector<open_failure> failures;  // for the error handler, one by one
  std::vector<std::string> mirror_messages;
  std::vector<login_row> arvod;          // the login list, in Croatian order
  size_t inn = 0;                        // row to preselect (1-based), 0 none
  std::string procedura = "OBAZE.end.";  // breadcrumb at the end
};

// The data folder a setting names: without the blanks around it and without
// a trailing slash ("/srv/baza/ " gives "/srv/baza"); "/" stays.
std::string data_folder(std::string_view korputbaze);

// Opens the set into `set` (closing what it held). Failures of single tables
// are collected, not fatal; see obaze_result.
obaze_result obaze(platform::env& e, const obaze_input& in, data::open_set& set);

// A posting without an account marked deleted, with the day and the reason
// ("empty(racun)"), as the start-up and the statements' preparation mark it.
platform::status mark_without_account(platform::dbf::record& r, const platform::date& today);

}  // namespace app
