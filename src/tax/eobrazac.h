// The frame the tax authority's e-forms share: the VAT return
// (`ObrazacPDV` 9.0), the book of received invoices (`ObrazacURA` 1.0)
// and OPZ-STAT-1 (`ObrazacOPZ` 1.0).
//
// A form is UTF-8 without a byte-order mark, one element per line, lines
// joined by CR LF with none after the last (platform/xml_redovi.h); texts
// are escaped for XML. Per form: its XML declaration (none, "UTF-8",
// "utf-8"), its root with `verzijaSheme` and namespaces, then
// `Metapodaci` with its nine children (Dublin Core terms in `dc`, a new
// lower-case identifier in every file), `Zaglavlje` and `Tijelo`, which
// the form's own writer gives. Values: dates "2019-03-31", amounts
// "-1234.50" and "0.00", counts "3", flags "true"/"false", texts trimmed.
//
// The file is written whole into the program folder (replacing one of its
// name) and then copied into a folder the user picks (spremi_eobrazac).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "platform/xml_redovi.h"

namespace tax {

enum class eobrazac { pdv, ura, opz };

// The site before the paths of the authority's namespaces.
inline constexpr const char* eporezna = "http://e-porezna.porezna-uprava.hr";

std::string xmldatum(platform::date d);
std::string xmliznos(const platform::decimal& v);
std::string xmlbroj(const platform::decimal& v);
// Trimmed of blanks; escaping is the line writer's.
std::string xmltekst(std::string_view t);

// The blocks the forms' headers share: `Adresa` (place, street, number),
// `Razdoblje` (the period's first and last day) and `ObracunSastavio`
// (who made the form: first and last name).
void xmladresa(platform::xml_redovi& x, std::string_view mjesto, std::string_view ulica,
               std::string_view broj);
void xmlrazdoblje(platform::xml_redovi& x, platform::date od, platform::date do_);
void xmlsastavio(platform::xml_redovi& x, std::string_view ime, std::string_view prezime);

// What the metadata block says besides what the form fixes.
struct metapodaci {
  std::string ime, prezime;  // the author
  platform::date datum;      // the form's date
  platform::time_of_day vrijeme;
  std::string identifikator;  // lower case
};

// Starts the document of form `f`: its declaration, its root's start tag
// and the metadata block.
void pocni_eobrazac(platform::xml_redovi& x, eobrazac f, const metapodaci& m);
// Ends it: the root's end tag.
void zavrsi_eobrazac(platform::xml_redovi& x, eobrazac f);

// The metadata of a file written now: the env's clock and a new
// identifier (io when the system's random source fails).
platform::result<metapodaci> novi_metapodaci(const app::workspace& ws, std::string_view ime,
                                             std::string_view prezime, platform::date datum);

// Writes `bajtovi` as `ime` in the program folder, replacing a file of
// that name only once it is complete; gives the file's path.
platform::result<std::string> pisi_eobrazac(const app::workspace& ws, const std::string& ime,
                                            const std::string& bajtovi);

// The delivery's messages, each shown with an empty title.
inline constexpr const char* eobrazac_gotovo = "Gotovo";  // closes by itself
inline constexpr const char* eobrazac_nije_snimljena = "datoteka NIJE snimljena.";

// Copies the written file `put` into the chosen folder `mapa` under its
// name, replacing one there: "Gotovo" when the copy is there afterwards
// or when `mapa` is the program folder itself (nothing is copied then),
// "datoteka NIJE snimljena." with the failure otherwise. No folder (the
// dialog cancelled) copies nothing and says nothing. The file stays in
// the program folder in every case.
struct ishod_spremanja {
  std::optional<std::string> poruka;  // one of the two texts above
  platform::status kvar;              // why the copy failed, for the log
};
ishod_spremanja spremi_eobrazac(const app::workspace& ws, const std::string& put,
                                const std::optional<std::string>& mapa);

}  // namespace tax
