// Shorthands the table definitions of the catalogue are written in.
#pragma once

#include <string>
#include <utility>

#include "data/catalogue.h"
#include "platform/dbf/structure.h"

namespace data::shorthand {

using platform::dbf::character;
using platform::dbf::date_field;
using platform::dbf::datetime;
using platform::dbf::field_def;
using platform::dbf::field_type;
using platform::dbf::logical;
using platform::dbf::memo;
using platform::dbf::numeric;
using platform::dbf::table_def;
using platform::dbf::tag_def;

// An amount: N(15,2).
inline field_def amount(std::string name) {
  return numeric(std::move(name), width::amount, width::amount_decimals);
}
inline field_def whole(std::string name, int digits) { return numeric(std::move(name), digits, 0); }

inline tag_def tag(std::string name, std::string key, std::string condition = {}) {
  tag_def t;
  t.name = std::move(name);
  t.key = std::move(key);
  t.condition = std::move(condition);
  return t;
}
inline tag_def ascending(std::string name, std::string key) {
  return tag(std::move(name), std::move(key));
}
inline tag_def descending(tag_def t) {
  t.descending = true;
  return t;
}
inline tag_def descending(std::string name, std::string key) {
  return descending(tag(std::move(name), std::move(key)));
}
inline tag_def unique(tag_def t) {
  t.unique = true;
  return t;
}
inline tag_def unique(std::string name, std::string key) {
  return unique(tag(std::move(name), std::move(key)));
}
// Orders of codes that are numbers typed as text (partners, units,
// positions) as a user reads a list by code: by the number's value (9
// before 10), equal values by the code itself; a code that is no number
// counts as 0 and sorts by its text among those.
inline tag_def by_number(std::string name, const std::string& field) {
  return tag(std::move(name), "STR(VAL(" + field + "),10)+" + field);
}
// Orders of names shown to users sort by Croatian letters.
inline tag_def by_name(std::string name, std::string key, bool desc = false) {
  tag_def t = tag(std::move(name), std::move(key));
  t.collation = "hr";
  t.descending = desc;
  return t;
}

inline table_entry entry(table_def def, location where, int area, std::string alias,
                         std::string purpose) {
  table_entry e;
  e.def = std::move(def);
  e.where = where;
  e.area = area;
  e.alias = std::move(alias);
  e.purpose = std::move(purpose);
  return e;
}
inline table_entry entry(table_def def, int area, std::string alias, std::string purpose) {
  return entry(std::move(def), location::data_folder, area, std::move(alias), std::move(purpose));
}

}  // namespace data::shorthand
