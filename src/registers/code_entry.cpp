/*
 * Decides whether a code typed over a stored one changes nothing, replaces it at once or needs a
 * confirmation first, and words that question.
 */
#include "registers/code_entry.h"

#include "platform/text.h"

namespace registers {

std::string pitanje_zamjene(std::string_view stari, std::string_view novi) {
  return "Zaista želite zamijeniti " + std::string(platform::trim(stari, platform::field_padding)) +
         " sa " + std::string(platform::trim(novi, platform::field_padding)) + "?";
}

korak_zamjene zamjena_unosa(std::string_view stari, std::string_view novi, bool exact_codes) {
  const std::string_view typed = platform::trim(novi, platform::field_padding);
  // Stored " 12" and typed "12" differ with `exact_codes`, which keeps the leading blank, so the
  // question follows; without it they match.
  if (typed.empty() || typed == (exact_codes ? platform::trim_right(stari, platform::field_padding)
                                             : platform::trim(stari, platform::field_padding)))
    return korak_zamjene::nista;
  return platform::trim(stari, platform::field_padding).empty() ? korak_zamjene::bez_pitanja
                                                                : korak_zamjene::uz_pitanje;
}

}  // namespace registers
