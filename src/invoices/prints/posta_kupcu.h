// Handing a printed invoice or offer to the desktop's mail client as a new
// mail to the customer ("pošalji na e-mail kupca" of the print windows).
#pragma once

#include <functional>
#include <string>

#include "platform/env.h"
#include "platform/mail.h"
#include "platform/process.h"
#include "platform/status.h"
#include "settings_record/record.h"

namespace invoices {

// The mail for the document `imedok` printed to `path`, to `to`: the
// subject is the firm's two name lines, its place and the document's name,
// the body the file's name, and the file is attached.
platform::desktop_mail posta_kupcu(const settings::record& k, const std::string& imedok,
                                   const std::string& path, const std::string& to);

// Asks "Zaista želite poslati račun?" through `pitaj`; on yes, and when the
// printed file is there, starts the mail program of the settings
// (`korputemail`, or xdg-email when it is empty) with the mail. The status
// is the program's failure to start, or ok (also when the user said no).
platform::status posalji_kupcu(platform::env& e, platform::programs& progs,
                               const settings::record& k, const platform::desktop_mail& m,
                               const std::function<bool(const std::string&)>& pitaj);

}  // namespace invoices
