// Opening and creating the tables of a data set from the catalogue.
//
// Data folders come from other installations and older versions: a table
// may have other widths, more fields, or lack a field the catalogue has.
// Opening takes the table as it is and adds the fields it lacks, so that
// the rest of the program can rely on every catalogue field being there.
#pragma once

#include <memory>
#include <string>

#include "data/catalogue.h"
#include "platform/dbf/table.h"
#include "platform/env.h"

namespace data {

// The file of a table in a folder: "promet.dbf", found whatever the case of
// the name on disk ("PROMET.DBF", "pogodiUS.dbf"); the lower-case name when
// there is none yet.
std::string table_path(platform::env& e, const std::string& dir, std::string_view name);
// Any file of a folder by its name, whatever the case on disk
// ("KORISNIK.MEM" for "korisnik.mem"); the name as given when there is none.
std::string file_path(platform::env& e, const std::string& dir, std::string_view name);

// Opens a catalogue table from `dir` with the catalogue's orders. Fields the
// table lacks are added first, which needs a moment of exclusive use: when
// another program has the table open then, the open fails with a message
// that names the missing fields (the table stays as it was).
platform::result<std::shared_ptr<platform::dbf::table>> open_table(
    platform::env& e, const std::string& dir, const table_entry& entry,
    platform::dbf::open_options options = {});

// The catalogue fields the table at `path` lacks.
platform::result<std::vector<platform::dbf::field_def>> missing_fields(platform::env& e,
                                                                       const std::string& path,
                                                                       const table_entry& entry);

// A new, empty data set: every data-folder table of the catalogue that is
// missing is created in `data_dir`, and the program-folder tables the
// start-up opens (the payment orders) in `program_dir`. Tables that are
// there are left alone; working tables are left to the steps that build
// them.
platform::status create_dataset(platform::env& e, const std::string& data_dir,
                                const std::string& program_dir);

}  // namespace data
