// The fields of a record by name, for a table whose layout may lack one.
#pragma once

#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/dbf/structure.h"
#include "platform/decimal.h"

namespace platform::dbf {

// A field the layout lacks reads as blank, zero, an empty day or false. The
// view must outlive this.
class named_fields {
 public:
  explicit named_fields(const record_view& r) : r_(r) {}
  std::string text(std::string_view field) const {
    const int i = r_.fields().find(field);
    return i < 0 ? std::string() : r_.text(i);
  }
  decimal number(std::string_view field) const {
    const int i = r_.fields().find(field);
    return i < 0 ? decimal() : r_.number(i);
  }
  date day(std::string_view field) const {
    const int i = r_.fields().find(field);
    return i < 0 ? date() : r_.day(i);
  }
  bool flag(std::string_view field) const {
    const int i = r_.fields().find(field);
    return i >= 0 && r_.flag(i);
  }

 private:
  const record_view& r_;
};

}  // namespace platform::dbf
