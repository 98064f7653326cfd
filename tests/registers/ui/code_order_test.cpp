// Lists by code read as a user expects: partner, unit and position codes
// are numbers typed as text and come in the order of their value; account
// numbers keep their text order, in which a chart is read by prefix.
#include <gtest/gtest.h>

#include "registers/ui/kom.h"
#include "registers/ui/kpl.h"
#include "registers/ui/oje.h"
#include "registers/ui/poz.h"
#include "ui_support.h"

using registers_ui_testing::recorded_window;
using registers_ui_testing::registri;

namespace {

const std::vector<std::string> typed = {"2", "10", "1", "20", "19", "11"};

template <class Window>
std::vector<std::string> codes_shown(registri& f, int column) {
  recorded_window<Window> p(f.w());
  p.show();
  std::vector<std::string> out;
  for (auto c : p.column(column)) {
    while (!c.empty() && c.back() == ' ') c.pop_back();
    out.push_back(c);
  }
  return out;
}

}  // namespace

TEST(code_order, partners_units_and_positions_by_value_accounts_as_text) {
  const std::vector<std::string> by_value = {"1", "2", "10", "11", "19", "20"};
  struct row {
    const char* name;
    const char* alias;
    const char *code, *name_field;
    std::function<std::vector<std::string>(registri&)> shown;
    std::vector<std::string> expected;
  } rows[] = {
      {"partners", "kom", "skom", "komitent",
       [](registri& f) { return codes_shown<registers::ui::kom>(f, registers::ui::kom::c_skom); },
       by_value},
      {"units", "oje", "soje", "poje",
       [](registri& f) { return codes_shown<registers::ui::oje>(f, registers::ui::oje::c_soje); },
       by_value},
      {"positions", "poz", "pozicija", "imepoz",
       [](registri& f) {
         return codes_shown<registers::ui::poz>(f, registers::ui::poz::c_pozicija);
       },
       by_value},
      {"accounts",
       "kpl",
       "racun",
       "imerac",
       [](registri& f) { return codes_shown<registers::ui::kpl>(f, registers::ui::kpl::c_racun); },
       {"1", "10", "11", "19", "2", "20"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    registri f;
    for (const auto& c : typed) f.add(r.alias, {{r.code, c}, {r.name_field, "Zapis " + c}});
    EXPECT_EQ(r.shown(f), r.expected);
  }
}
