#include "settings_record/repairs.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include "platform/checkdigits.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"

namespace settings {

namespace {

using platform::decimal;
using platform::mem_kind;
using platform::mem_value;
using platform::mem_variables;

// Empty as the settings mean it: nothing but blanks.
bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

decimal default_number(std::string_view name) {
  const setting_info* s = find_setting(name);
  return s ? detail::number_default(s->default_text) : decimal();
}

std::array<decimal record::*, 4> level_colours() {
  return {&record::korbilnivo1boja, &record::korbilnivo2boja, &record::korbilnivo3boja,
          &record::korbilnivo4boja};
}

std::string html_colour(const decimal& colour) {
  int64_t n = colour.truncated(0).to_int64().value_or(0);
  auto byte = [n](int i) { return static_cast<unsigned>((n >> (8 * i)) & 0xFF); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(0), byte(1), byte(2));
  return buf;
}

// A file that names an existing program (not a folder).
bool is_program(platform::env& e, const std::string& path) {
  return !path.empty() && e.exists(path) && !e.is_dir(path);
}

// The first of `names` in the folders of PATH, trying each name through all
// folders before the next name. Relative and empty entries are skipped: a
// program is never taken from whatever folder the user started in.
std::string on_path(const program_search& where, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::string_view rest = where.path_var;
    while (true) {
      size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (!dir.empty() && dir.front() == '/') {
        std::string candidate = platform::join_path(dir, name);
        if (is_program(where.e, candidate)) return candidate;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return {};
}

void find_program(std::string& setting, const program_search& where,
                  std::initializer_list<const char*> names) {
  if (is_program(where.e, setting)) return;
  setting = on_path(where, names);
}

bool begins_with_hr(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s.size() >= 2 && (s[0] == 'H' || s[0] == 'h') && (s[1] == 'R' || s[1] == 'r');
}

}  // namespace

void repair_level_colours(record& r) {
  static const char* const names[] = {"korbilnivo1boja", "korbilnivo2boja", "korbilnivo3boja",
                                      "korbilnivo4boja"};
  auto places = level_colours();
  for (size_t i = 0; i < places.size(); ++i)
    if ((r.*places[i]).is_zero()) r.*places[i] = default_number(names[i]);
}

void derive_nivoboja(record& r) {
  r.nivo1boja = html_colour(r.korbilnivo1boja);
  r.nivo2boja = html_colour(r.korbilnivo2boja);
  r.nivo3boja = html_colour(r.korbilnivo3boja);
  r.nivo4boja = html_colour(r.korbilnivo4boja);
}

void derive_lenracun(record& r) {
  if (r.korminnivo == 1)
    r.lenracun = 4;
  else if (r.korminnivo == 2)
    r.lenracun = 5;
  else if (r.korminnivo == 3)
    r.lenracun = 0;
}

void convert_old_flags(record& r, const mem_variables& set_aside) {
  std::pair<const char*, bool record::*> flags[] = {
      {"korprintizvr", &record::korprintizvr},
      {"korfakpisipnb_pon", &record::korfakpisipnb_pon},
  };
  for (auto [name, place] : flags) {
    const mem_value* v = platform::find_mem(set_aside, name);
    if (v && v->kind == mem_kind::number) r.*place = v->number == 1;
  }
}

void derive_koruismodel(record& r) {
  if (!is_blank(r.koruismodel)) return;
  const decimal& s = r.korpnbo;
  if (s == 1 || s == 4)
    r.koruismodel = "00";
  else if (s == 2 || s == 5 || s == 8)
    r.koruismodel = "64";
  else if (s == 3 || s == 6)
    r.koruismodel = "68";
}

void convert_voucher_behaviours(record& r, const mem_variables& set_aside) {
  const auto& list = arkortt();
  for (int k = 1; k <= 20; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "korttv%02d", k);
    const mem_value* v = platform::find_mem(set_aside, name);
    if (!v || v->kind != mem_kind::text) continue;
    int position = 1;
    for (size_t i = 0; i < list.size(); ++i)
      if (platform::trim_right(list[i]) == platform::trim_right(v->text)) {
        position = static_cast<int>(i) + 1;
        break;
      }
    if (const setting_info* s = find_setting(name))
      (void)assign(r, *s, mem_value::of_number(position));
  }
}

void find_programs(record& r, const program_search& where) {
  find_program(r.korputtp, where, {"libreoffice", "soffice", "lowriter"});
  find_program(r.korputtk, where, {"libreoffice", "soffice", "localc"});
  find_program(r.korputfirefox, where, {"firefox", "firefox-esr"});
  find_program(r.korputchrome, where, {"chromium", "google-chrome", "chromium-browser"});
}

void fill_korime2a(record& r) {
  if (is_blank(r.korime2a)) r.korime2a = r.korime2;
}

void convert_reference_schemes(record& r) {
  if (!r.korup01) return;
  decimal& s = r.korpnbo;
  if (s == 3)
    r.korrkp = "9265";
  else if (s == 4)
    r.korrkp = "9273";
  else if (s == 6)
    r.korrkp = "9312";
  if (s == 3 || s == 4 || s == 6)
    s = 2;
  else if (s == 5)
    s = 3;
  else if (s == 7)
    s = 4;
  r.korup01 = false;
}

void reset_korenterizbor(record& r) { r.korenterizbor = false; }

void default_korputbaze(record& r, std::string_view current_dir) {
  if (!is_blank(r.korputbaze)) return;
  while (current_dir.size() > 1 && current_dir.back() == '/') current_dir.remove_suffix(1);
  r.korputbaze = std::string(current_dir);
}

void fix_korvrstakur(record& r) {
  if (r.korvrstakur.is_zero()) r.korvrstakur = 1;
}

void fill_korumjestu(record& r) {
  if (is_blank(r.korumjestu)) r.korumjestu = r.kormjesto;
}

void reset_kor169(record& r) { r.kor169 = false; }

void complete_koriban(record& r) {
  // An IBAN typed with a leading blank or in small letters is still the
  // user's IBAN; rebuilding it from a giro account that may be empty would
  // throw it away.
  if (begins_with_hr(r.koriban)) return;
  // Without a giro account there is nothing to build from: "HR" and the
  // check digits of nothing would pass for the organisation's IBAN on
  // invoices and payment orders.
  if (is_blank(r.korziro)) return;
  r.koriban = platform::hr_iban(r.korziro);
}

void fill_korputkmeleon(record& r) {
  if (!is_blank(r.korputkmeleon)) return;
  if (const setting_info* s = find_setting("korputkmeleon")) r.korputkmeleon = s->default_text;
}

void repair_before_instance_test(record& r, const mem_variables& set_aside,
                                 const program_search& where) {
  repair_level_colours(r);
  derive_nivoboja(r);
  derive_lenracun(r);
  convert_old_flags(r, set_aside);
  derive_koruismodel(r);
  convert_voucher_behaviours(r, set_aside);
  find_programs(r, where);
  fill_korime2a(r);
}

void repair_after_instance_test(record& r, std::string_view current_dir) {
  convert_reference_schemes(r);
  reset_korenterizbor(r);
  default_korputbaze(r, current_dir);
  fix_korvrstakur(r);
  fill_korumjestu(r);
  reset_kor169(r);
  complete_koriban(r);
  fill_korputkmeleon(r);
}

}  // namespace settings
