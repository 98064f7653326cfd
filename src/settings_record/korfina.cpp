#include "settings_record/korfina.h"

#include "platform/codepage.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace settings {

std::string korfina_form(std::string_view typed) {
  typed = platform::trim(typed);
  const auto& page = platform::codepage::cp1250();
  auto bytes = page.from_utf8(typed);
  if (!bytes) {
    // A character the code page lacks has no case of its own here; the
    // ASCII letters around it are still upper-cased.
    std::string out(typed);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
  }
  for (char& c : *bytes) c = page.upper(c);
  return page.to_utf8(*bytes);
}

bool korfina_matches(const record& r, std::string_view typed) {
  std::string form = korfina_form(typed);
  if (r.korfina.empty()) return form.empty();
  if (platform::is_password_hash(r.korfina)) return platform::verify_password(r.korfina, form);
  return korfina_form(r.korfina) == form;
}

platform::status set_korfina(record& r, std::string_view plain) {
  std::string form = korfina_form(plain);
  if (form.empty()) {
    r.korfina.clear();
    return platform::status::success();
  }
  auto hash = platform::hash_password(form);
  if (!hash) return hash.error();
  r.korfina = std::move(*hash);
  return platform::status::success();
}

}  // namespace settings
