// The table of settings, for code that handles settings by name.
//
// The settings files, the settings window's generic bindings and the tests
// walk this table instead of naming 550 members: each entry gives a
// setting's name, kind, default (as text) and the record member that holds
// it. The table is built once from catalogue.def, in its order.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/date.h"
#include "platform/memfile.h"
#include "settings_record/record.h"

namespace settings {

enum class setting_kind {
  text,
  number,
  flag,
  day,
  secret,     // plain in memory, encrypted in the file
  password,   // the settings password: a hash in memory and in the file
  transient,  // a typed password box, saved as an empty text
};

using member = std::variant<std::string record::*, platform::decimal record::*, bool record::*,
                            platform::date record::*>;

struct setting_info {
  std::string_view name;
  setting_kind kind;
  // "1", "yes"/"no", the text itself; for dates "" (empty), "datod" or
  // "datdo" (the start and end of the report period at start).
  std::string default_text;
  member place;
};

// Every setting, in the order of the settings file.
const std::vector<setting_info>& catalogue();

// The entry of `name` (any case), or nullptr.
const setting_info* find_setting(std::string_view name);

// A text setting by name (`kortt03skr`); empty for a name that is not one.
std::string text_setting(const record& r, std::string_view name);
// A number setting by name (`korttv03`) as a whole number; 0 for none.
int64_t number_setting(const record& r, std::string_view name);

// The kind a setting of `kind` has in a memory-variable file: secrets and
// passwords are texts there.
platform::mem_kind file_kind(setting_kind kind);

// The record with every default. `datod` and `datdo` are the report period
// the program starts with; the partner-card period takes them.
record defaults(platform::date datod, platform::date datdo);

// Puts the default of `s` into `r`.
void assign_default(record& r, const setting_info& s, platform::date datod, platform::date datdo);

// The value of `s` in `r` as it is in memory (passwords included: use this
// only where the value stays inside the program).
platform::mem_value value_of(const record& r, const setting_info& s);

// Sets `s` in `r` from `v` when `v` has the setting's kind in memory (a text
// for secrets, passwords and transients); false, and `r` unchanged, when
// the kinds differ.
bool assign(record& r, const setting_info& s, const platform::mem_value& v);

// The list of voucher-kind behaviours (`arkortt`): `korttv01` to `korttv20`
// hold a position in it, from 1.
const std::vector<std::string>& arkortt();

}  // namespace settings
