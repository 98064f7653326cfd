// The two reminder texts of the page "opomena": the Croatian `opotxt.hr`
// and the Italian `opotxt.it`, memo fields of the one record of `opotxt`.
//
// The reminder print writes each text with its line breaks, so the texts
// are kept exactly as typed. A data set whose `opotxt` holds no record yet
// gets one when the first text is typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/status.h"

namespace settings {

struct opomena_tekst {
  uint32_t recno = 0;  // 0: the table holds no record
  std::string hr, it;
};

// The text of the memo `field` of `t`: "hr" or "it"; empty for another.
const std::string& opomena_text(const opomena_tekst& t, std::string_view field);

// The first undeleted record of `opotxt` with its two texts. not_found when
// the table is not open.
platform::result<opomena_tekst> opomena(const app::workspace& ws);

// Writes `text` into the memo `field` ("hr" or "it") of that record when it
// differs from what is stored, making the record when there is none.
// not_found when the table is not open; invalid_input for another field or
// a character the table's code page lacks.
platform::status upisi_opomenu(const app::workspace& ws, std::string_view field,
                               std::string_view text);
// The same for a text typed over `was`, the text the page showed: under the
// record's lock, refused (data/as_read.h, nothing written) when the memo
// no longer holds `was`, another user or program having changed it since.
platform::status upisi_opomenu(const app::workspace& ws, std::string_view field,
                               std::string_view was, std::string_view text);

}  // namespace settings
