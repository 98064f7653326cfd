// Tables brought in from outside the data set (a restored archive, a copy
// back from a USB stick), checked where they were unpacked before any of
// them takes the place of a table of the data set.
//
// A restore must never trade a good table for a bad one: the files are
// first unpacked or copied into a folder of their own, every table there is
// opened with its index file read whole, and only when all of them pass do
// they replace the data set's files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/open_set.h"
#include "platform/env.h"
#include "platform/status.h"

namespace data {

// Opens every table (".dbf", any case) among `names` in `dir`, exclusively,
// and reads its index file whole. A table of the catalogue must have the
// catalogue's layout: each catalogue field the file holds of the same kind
// (text, memo, number, date, logical), and at least half of the catalogue's
// fields there (fewer are another table under its name); the fields it
// lacks are added, as the start-up would add them. A damaged or missing
// index file is built anew in `dir`. Returns what the user should hear of
// that (index files built anew); the error names the first table that does
// not open or does not fit.
platform::result<std::vector<std::string>> check_brought_in(platform::env& e,
                                                            const std::string& dir,
                                                            const std::vector<std::string>& names);

// Whether every table among `names` (".dbf", any case) that the start-up
// opens is open in `set`: after the tables were opened again over what was
// brought in.
bool all_open(const open_set& set, const std::vector<std::string>& names);

// One file taking the place of another.
struct replacement {
  std::string from;  // the new file (in the folder it was unpacked into)
  std::string to;    // the file it replaces, which need not exist
};

// Puts checked files in place all together or not at all. A table another
// program has open or locked is never replaced: the swap is refused,
// naming it, before anything changes, and each table is held alone until
// its new files are in place. Each new file is copied beside its target
// first, with the mode, group and access list of the file it replaces;
// then each old file is set aside as "<name>.prije" and the copy takes its
// name. When a step fails, every file
// goes back as it was; the files set aside stay until keep() (or undo()).
class file_swap {
 public:
  explicit file_swap(platform::env& e) : e_(e) {}
  ~file_swap();
  file_swap(const file_swap&) = delete;
  file_swap& operator=(const file_swap&) = delete;

  // The files in place; on failure they are all back and the error tells
  // which file could not be written.
  platform::status put(const std::vector<replacement>& files);
  // Puts the old files back, after a later step failed.
  void undo();
  // Drops the old files set aside: the new ones stay.
  void keep();

 private:
  struct step {
    std::string copy, target, old;
    bool placed = false;
  };
  // Opens `target` (a file of a table) and holds it alone for the swap:
  // locked, naming the table, when another program has it open or holds a
  // lock of it.
  platform::status hold_alone(const std::string& target);
  platform::env& e_;
  std::vector<step> steps_;
  std::vector<std::unique_ptr<platform::file>> held_;
};

}  // namespace data
