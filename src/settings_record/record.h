// The settings record: every kor* setting as a typed member.
//
// One record lives in the workspace from the start of the run to its end.
// Windows read and change its members by name (`r.korgodina`); the settings
// files save and restore it whole. A default-constructed record holds every
// default of the catalogue (catalogue.def) except the two partner-card period
// dates, which `defaults` fills from the report period.
//
// Passwords the program hands on (`korgmailpwd`, `korsmtppwd`, ...) are
// plain UTF-8 here and encrypted only in the file. The settings password
// `korfina` is held in its hash form (or empty); korfina.h checks and sets
// it.
#pragma once

#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/memfile.h"

namespace settings {

namespace detail {
// The value of a number default written in the catalogue ("25", "10079487").
platform::decimal number_default(std::string_view text);
}  // namespace detail

struct record {
#define KOR_TEXT(n, d) std::string n = d;
#define KOR_BLANKS(n, c) std::string n = std::string(c, ' ');
#define KOR_NUMBER(n, d) platform::decimal n = detail::number_default(d);
#define KOR_FLAG(n, d) bool n = d;
#define KOR_DATE(n, d) platform::date n;
#define KOR_SECRET(n) std::string n;
#define KOR_PASSWORD(n) std::string n;
#define KOR_TRANSIENT(n) std::string n;
#include "settings_record/catalogue.def"
#undef KOR_TEXT
#undef KOR_BLANKS
#undef KOR_NUMBER
#undef KOR_FLAG
#undef KOR_DATE
#undef KOR_SECRET
#undef KOR_PASSWORD
#undef KOR_TRANSIENT

  // Derived from the settings at start (repairs.h) and never saved: the HTML
  // colours of the four trial-balance levels and the minimum account length
  // of the account pick lists. The initial values are those the defaults
  // give.
  std::string nivo1boja = "#FFCC99";
  std::string nivo2boja = "#FFFFFF";
  std::string nivo3boja = "#CDFAFF";
  std::string nivo4boja = "#FFFFFF";
  int lenracun = 5;

  // Variables of a settings file whose kor* names the catalogue does not
  // know (windows of other versions, the payment-order program), in the
  // order they were first read, with their kind and value as read. They are
  // saved with the record, after the catalogue's settings.
  platform::mem_variables unknown;

  // Encrypted passwords read from a file that this user's key cannot open
  // (a settings file from another machine). Their settings stay empty; while
  // a setting stays empty its encrypted form is written back as it was, so
  // the file still opens where it came from. Reading a value for it drops
  // it; a window that lets the user clear such a password removes it too.
  platform::mem_variables sealed;
};

// The four window colours, saved apart in "boja.mem": colour numbers with
// red in the lowest byte, green in the next and blue in the third. `boja1`
// to `boja3` are the backgrounds of three groups of windows, `boja4` the
// shading of highlighted grid columns.
struct boje {
  platform::decimal boja1 = 4928;
  platform::decimal boja2 = 16744448;
  platform::decimal boja3 = 32768;
  platform::decimal boja4 = 16777136;
};

}  // namespace settings
