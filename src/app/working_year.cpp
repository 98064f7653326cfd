/*
 * Warns when a typed date lies outside the working year.
 */
#include "app/working_year.h"

#include "platform/text.h"

namespace app {

std::string upozorenje_godine(const settings::record& s, platform::date datum) {
  const std::string godina(platform::trim(s.korgodina, platform::spaces_and_tabs));
  if (!s.kork1 || godina.empty() || datum.empty()) return {};
  // Compared as text: " 2019 " is trimmed, and 2020 then warns.
  if (std::to_string(datum.year()) == godina) return {};
  return "godina nije " + godina;
}

}  // namespace app
