// E-mailing outgoing invoices to their buyers over SMTP, one message and
// one connection per invoice, with a send log: the invoices of a pupils'
// bill run ("pošalji na e-mail" of "piši izlazni račun") and those of a
// range of book numbers ("pošalji fakture na e-mail").
//
// Each invoice is prepared as its print prepares it, rendered by the slip
// layout `faktura2` into a file of its own in the program folder (the
// render comes from the window, which owns the layouts) and sent from the
// invoice mailbox of the settings (`korsmtpserver`, `korsmtpime`,
// `korsmtppwd`) to the partner's address, with the file attached. What
// became of each invoice is one row of the log "slanje_racuna_email" + a
// unique name + ".html"; a failure with one invoice never stops the run.
//
// An address that is not one plain address (a line break in it, blanks,
// brackets) is refused by the mail layer before any connection: no header
// is built of it. The server's certificate is always checked, and the
// password goes to the server only, never into a row, a status or a log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/prints/podaci_fakture.h"
#include "platform/mail.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* slanje_ok = "OK";
inline constexpr const char* slanje_prekinuta_veza = "Prekinuta veza sa serverom";
inline constexpr const char* slanje_bez_adrese = "nije upisana e-mail adresa";
inline constexpr const char* slanje_bez_stavki = "Nije upisana niti jedna stavka u fakturu.";
inline constexpr const char* slanje_bez_odgovora =
    "upišite u polje 'adresa za odgovor:' vašu e-mail adresu";

// The invoice mailbox: `korsmtpserver` ("host" or "host:port", port 465
// when none), TLS from the first byte, user (and sender) `korsmtpime`,
// password `korsmtppwd`.
platform::mail_server posluzitelj_racuna(const settings::record& s);

// The form of the file sent (`korpr` of "pošalji fakture na e-mail").
enum class oblik_slanja { pdf1 = 1, pdf2 = 2, rtf = 3, jpg = 4 };
oblik_slanja oblik_iz(int64_t korpr);
std::string_view nastavak(oblik_slanja o);

// Writes `v` by `faktura2` in the form `o` into `path`.
using izrada_posiljke =
    std::function<platform::status(const podaci_fakture& v, oblik_slanja o, const std::string& path)>;

// One row of the log.
struct red_slanja {
  int64_t rb = 0;
  int64_t brojkir = 0;
  std::string brojifa, kupac, mail, iznos, datum, vrijeme, status;
};

struct ishod_slanja_racuna {
  std::string dnevnik;                // the log's path
  std::vector<red_slanja> redovi;     // in the order sent
  std::vector<std::string> datoteke;  // the files rendered
  uint32_t zadnji = 0;                // the last invoice the run took; 0: none
};

// What the run is given besides the book.
struct nacin_slanja_racuna {
  platform::mail_server posluzitelj;  // posluzitelj_racuna of the settings
  izrada_posiljke izradi;
  // The window's caption during the run ("Šaljem 12 pripremam...").
  std::function<void(const std::string&)> napredak;
};

// "pošalji na e-mail" of a pupils' bill run: the run's invoices of the book
// shown in ascending book number, each prepared by pripremi_za_slanje and
// sent as a PDF; Reply-To `koriracc`. The log has no amount column.
platform::result<ishod_slanja_racuna> posalji_prijenos(app::workspace& ws,
                                                       std::string_view codedok,
                                                       const nacin_slanja_racuna& n);

// "pošalji" of "pošalji fakture na e-mail": the invoices of the book shown
// with book numbers `od` to `do_` in ascending order; those with a line to
// pay (marked in `printaj6`, cleared as each is taken) are prepared as the
// range's slip print prepares them and sent in the form `korpr`, with the
// barcode's picture too under "ispis barkoda"; the log shows the amount.
// invalid_input `slanje_bez_odgovora` with an empty `koriracc`: nothing
// done.
platform::result<ishod_slanja_racuna> posalji_raspon(app::workspace& ws, int64_t od, int64_t do_,
                                                     const nacin_slanja_racuna& n);

// The range "pošalji fakture na e-mail" opens on: the lowest and the
// highest book number among the invoices of the book shown dated as the
// invoice `recno` (the book's current one); 0 and 0 without one.
struct raspon_slanja {
  int64_t od = 0, do_ = 0;
};
platform::result<raspon_slanja> raspon_dana(app::workspace& ws, uint32_t recno);

}  // namespace invoices
