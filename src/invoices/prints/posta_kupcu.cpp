/*
 * Composes a mail for a printed document and, as a separate step, hands it to the mail program
 * after a question. Composing only fills in fields, so it starts nothing.
 */
#include "invoices/prints/posta_kupcu.h"

#include "platform/text.h"

namespace invoices {

platform::desktop_mail posta_kupcu(const settings::record& k, const std::string& imedok,
                                   const std::string& path, const std::string& to) {
  platform::desktop_mail m;
  m.to = to;
  for (const std::string& part : {platform::trimmed(k.korime1), platform::trimmed(k.korime2),
                                  platform::trimmed(k.kormjesto), imedok}) {
    // The space waits until the subject has text, so an empty first name line leaves no leading
    // space.
    if (!m.subject.empty()) m.subject += ' ';
    m.subject += part;
  }
  m.body = platform::file_name(path);
  m.attachment = path;
  return m;
}

platform::status posalji_kupcu(platform::env& e, platform::programs& progs,
                               const settings::record& k, const platform::desktop_mail& m,
                               const std::function<bool(const std::string&)>& pitaj) {
  if (!pitaj("Zaista želite poslati račun?")) return platform::status();
  // A missing file also ends as ok, with no program started.
  if (!e.exists(m.attachment)) return platform::status();
  const std::string program = platform::trimmed(k.korputemail).empty()
                                  ? std::string("xdg-email")
                                  : platform::trimmed(k.korputemail);
  return platform::open_desktop_mail(progs, program, m);
}

}  // namespace invoices
