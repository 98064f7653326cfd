// Sending an outgoing invoice to a public buyer as an e-invoice, or saving
// its document for upload by other means (`slanje`).
//
// One call handles one invoice. Both modes first check that the invoice has
// lines and that its customer is marked as a public buyer (`kom.jn`; the
// user may mark it, then sends again), then write the invoice PDF and the
// UBL document "eracun_" N ".xml" into the program folder (ubl.h).
// - Sending wraps the document in the SOAP request of the agency's B2G
//   service ("eracun_" N "s.xml"), posts it over HTTPS with the firm's
//   client certificate from its PKCS#12 file, keeps the reply as
//   "odgovor_" N ".xml", reads the reply's acknowledgement out of it and
//   appends a row to the exchange log `eracun`.
// - Saving copies the document into a folder the user picks.
//
// Everything the user reads or answers goes through a `razgovor_slanja`,
// which the windows implement with message boxes and tests script; the
// invoice PDF too, since the printed layouts live with the windows. The
// certificate's password goes to the PKCS#12 decoding only, never into a
// message, a status or a log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "invoices/einvoice/ubl.h"
#include "platform/https.h"
#include "platform/status.h"

namespace invoices {

enum class nacin_slanja { posalji = 1, snimi = 2 };

enum class znak_poruke { upozorenje, pitanje, informacija, greska, obican };

// A message for the user. `sama` messages close by themselves after 1.5
// seconds; the others wait for the user. An empty title: the program's own.
struct poruka_slanja {
  std::string tekst;
  std::string naslov;
  znak_poruke znak = znak_poruke::informacija;
  bool sama = false;
};

// What `slanje` asks of the desktop.
class razgovor_slanja {
 public:
  virtual ~razgovor_slanja() = default;
  virtual void poruka(const poruka_slanja& p) = 0;
  // A question with Yes and No, No preselected, no title. True for Yes.
  virtual bool da_ne(const std::string& pitanje) = 0;
  // The folder dialog of saving, starting in `pocetak`; nothing when the
  // user cancels it.
  virtual std::optional<std::string> mapa(const std::string& pocetak) = 0;
  // Writes the invoice's PDF (layout `faktura1`) for `k` into the program
  // folder as `ime_pdf_racuna(k.brojifa)` and gives back its bytes, or
  // nothing when the print made no file (the document then goes without it).
  virtual std::optional<std::string> pdf_racuna(const kir& k) = 0;
};

// A folder as an absolute path without "." and ".." steps or a trailing
// "/", so that two spellings of one folder compare equal (a relative one
// is taken from the env's current folder). The saves into a chosen folder
// ask it whether that folder is the program folder itself.
std::string mapa_kao_put(platform::env& e, const std::string& mapa);

// The fixed texts of the sending.
inline constexpr const char* slanje_nema_stavki = "Nije upisana niti jedna stavka u fakturu.";
inline constexpr const char* slanje_pitanje_jn =
    "Kupac nije označen kao obveznik javne nabave. Želite li ga označiti?";
inline constexpr const char* slanje_probajte = "Probajte ponovno poslati fakturu.";
inline constexpr const char* slanje_certifikat = "Ne mogu otvoriti certifikat.";
inline constexpr const char* slanje_spajanje = "Ne mogu se spojiti na web servis.";
inline constexpr const char* slanje_sigurna_veza = "Ne mogu uspostaviti sigurnu vezu.";
inline constexpr const char* slanje_nema_odgovora = "Nema odgovora.";
inline constexpr const char* slanje_gotovo = "Gotovo";
inline constexpr const char* slanje_nije_snimljena = "datoteka NIJE snimljena.";

// How one call ended, for the callers that go on (a run over a range) and
// for tests; the user has been told already.
enum class ishod_slanja {
  nema_stavki,     // no lines: nothing written
  nije_obveznik,   // customer not marked (marked now or not): nothing written
  greska,          // the document could not be written, or another failure shown
  certifikat,      // the client certificate could not be opened
  spajanje,        // no connection to the service
  sigurna_veza,    // TLS failed
  nema_odgovora,   // connected, no answer
  odgovor,         // the service answered: reply file and log row written
  snimljeno,       // saved (or the working folder chosen)
  nije_snimljeno,  // the copy is not there afterwards
  odustao,         // folder dialog cancelled: nothing copied
};

// The acknowledgement read out of a reply, the values of a log row.
struct odgovor_servisa {
  std::string messackid, messtype, ackstatus, ackstatcod, ackstattxt, errorcode, errormess;
};

// Reads the seven values out of the reply text, line by line: the first of
// the tags "<iwsc:MessageAckID>", "<iwsc:MessageType>", "<iwsc:AckStatus>",
// "<iwsc:AckStatusCode>", "<iwsc:AckStatusText>", "<ns3:ErrorCode>",
// "<ns3:ErrorMessage>" that a line holds sets its value (the line without
// its opening and closing tag, trimmed); a later line of the same tag wins.
odgovor_servisa procitaj_odgovor(std::string_view tekst);

// How a send reaches the service beside the settings.
struct veza_slanja {
  // The service's test endpoint (`korfinahostdemo`) in place of the service
  // itself (`korfinahost`). The invoice lines window takes it from the
  // setting `korfinademo`, which only the user sets; the window
  // "e-računi" sends to the service itself whatever the setting says.
  bool demo = false;
  // PEM file of the certificate authorities trusted for the service in
  // place of the system's (tests); empty: the system's.
  std::string ca_file;
  int connect_timeout_ms = 20000;
  int timeout_ms = 120000;
};

// The endpoint of the service: the host of `korfinahostdemo` for the test
// endpoint (`demo`), else of `korfinahost` ("host" or "host:port", 443
// when none), with the service's path. invalid_input when the setting is
// empty or not a host.
platform::status adresa_servisa(const settings::record& s, bool demo,
                                platform::https_server& server, std::string& path);

// `slanje` of invoice `k` (see the top of this file), as the book held it
// just before the call, in mode `nacin`; the document takes the message
// and attachments of `poruka`. Errors of the tables and files are logged
// and shown through `ui` (ishod greska). The window's run over a range
// (finaxml.h) calls it for each invoice.
ishod_slanja slanje(app::workspace& ws, const kir& k, const poruka_eracuna& poruka,
                    nacin_slanja nacin, razgovor_slanja& ui, const veza_slanja& veza = {});

// The same for the invoice coded `codekir` of the book shown, without a
// message or attachments: the invoice lines window's send, which knows its
// invoice by its code. An invoice the book does not hold is an error shown
// through `ui` (ishod greska).
ishod_slanja slanje(app::workspace& ws, std::string_view codekir, nacin_slanja nacin,
                    razgovor_slanja& ui, const veza_slanja& veza = {});

}  // namespace invoices
