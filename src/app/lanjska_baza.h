// Last year's data folder (`korputlane`, "lanjska baza:"), from which the
// opening balance of the new year is built and the statements take their
// prior-year column.
//
// Its tables are only read: they are opened shared and read-only, as they
// are, without the fields this version would add to a table of its own, so
// that last year's books stay exactly as they were closed. The file names
// are found whatever their case on disk ("PROMET.DBF").
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/status.h"

namespace app {

// `korputlane` as the opening-balance buttons leave it in the settings:
// without blanks around it and ending in a folder separator (a folder that
// already ends in one is left as it is; an empty one stays empty).
std::string pripremljen_korputlane(std::string_view korputlane);

struct lanjska_baza {
  std::string folder;
  std::shared_ptr<platform::dbf::table> promet;
  // Only when the invoice books were asked for.
  std::shared_ptr<platform::dbf::table> kur, kir;
};

// Opens last year's postings from folder `korputlane` and, with `knjige`,
// its incoming and outgoing invoice books. Checks what the builds read
// before anything is built: not_found when no folder is set, the folder or
// a table is missing; damaged when a table cannot be read; invalid_input
// when a table lacks a field the build needs. Each message names the folder
// or the table.
platform::result<lanjska_baza> otvori_lanjsku_bazu(platform::env& e, std::string_view korputlane,
                                                   bool knjige);

// One table of last year's folder (`folder` as lanjska_baza holds it),
// read-only, with the fields `needed`; the errors as above.
platform::result<std::shared_ptr<platform::dbf::table>> otvori_lanjsku_tablicu(
    platform::env& e, const std::string& folder, const char* name,
    std::initializer_list<const char*> needed);

}  // namespace app
