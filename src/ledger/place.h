// The payroll program's data as the two payroll takeovers read it: its
// folder (`korputpl`), its pay lines ("promet.dbf"), earning types
// ("vp.dbf") and calculations ("obr.dbf"), its settings file
// ("korisnik.mem"), and the look-ups that give a pay line's accounts, unit
// and position.
//
// What has been taken over is known from our postings alone: a posting of
// a payroll takeover carries the calculation's code in `sobr` and the kind
// in `isob` ("ob" the accrual, "is" the payment). The preparation of a
// takeover marks those calculations in the payroll program's own table
// (`npsate`, the one field we write there, record by record under its
// lock and only where it changes) and offers the others; the list comes
// from the codes found, so two users preparing the two kinds at once each
// get their own.
//
// The payroll settings are read into a map of their own for each takeover:
// none of this program's settings changes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "data/sibling.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

// The kinds of payroll takeover, as `isob` holds them.
inline constexpr const char* isob_obracun = "ob";
inline constexpr const char* isob_isplata = "is";

// One calculation offered: "dd/mm/gggg name", its code and date.
struct obracun_placa {
  std::string naziv, sobr;
  platform::date datobr;
};

// The payroll program's settings from its "korisnik.mem" (names lower
// case); a name the file lacks reads empty.
class postavke_placa {
 public:
  postavke_placa() = default;
  explicit postavke_placa(std::map<std::string, std::string, std::less<>> v)
      : v_(std::move(v)) {}
  std::string operator[](std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> v_;
};

// The settings of the payroll folder; nothing when it holds no
// "korisnik.mem"; damaged for a file that cannot be read.
platform::result<std::optional<postavke_placa>> ucitaj_postavke_placa(app::workspace& ws);

// The look-ups of one takeover: the earning types read once, the payroll
// settings and the calculation's paying source (1 to 15; another has no
// settings of its own).
class place {
 public:
  enum class kind { zdr, ozljede, zap, zapinv, mio1, mio2, porez, prirez, neto };

  place(std::map<std::string, std::map<std::string, std::string>> vrste, postavke_placa p,
        int64_t isplatasa)
      : vrste_(std::move(vrste)), p_(std::move(p)), isplatasa_(isplatasa) {}

  // `kojikonto<kind>_o`: the liability account (`<kind>_o`, else
  // `korkonto<kind>_p`).
  std::string konto_obveze(kind k, std::string_view svp) const;
  // `kojikonto<kind>_p`: the debit-side account (`<kind>_t`, else
  // `korkonto<kind>_d`).
  std::string konto_troska(kind k, std::string_view svp) const;
  // `kojikontoprihod` (`prihod_t`, else `korkonto` + the source's suffix).
  std::string konto_prihoda(std::string_view svp) const;
  // `kojikontobruto_t` (`bruto_t`, else `korkonto` + suffix + `_t`, sources
  // 1 to 10).
  std::string konto_bruta(std::string_view svp) const;
  // `kojisojevp`: the unit, padded to 10 characters when shorter.
  std::string jedinica(std::string_view svp) const;
  // `kojipozicijavp`: the position, padded or cut to 10 characters.
  std::string pozicija(std::string_view svp) const;

  const postavke_placa& postavke() const { return p_; }
  int64_t isplatasa() const { return isplatasa_; }

 private:
  std::string polje(std::string_view svp, const std::string& field) const;
  std::string izvora(const std::string& prefix, const std::string& suffix, int64_t najvise) const;

  std::map<std::string, std::map<std::string, std::string>> vrste_;
  postavke_placa p_;
  int64_t isplatasa_;
};

// The suffix of paying source `n` ("riznica" for 1 ... "otp" for 15),
// empty for another.
std::string_view sufiks_izvora(int64_t n);

// The payroll tables open for a takeover, and the list it offers.
struct priprema_placa {
  std::string vrsta;  // isob_obracun or isob_isplata
  data::sibling_set tablice;  // "PLPROMET", "PLVP", "PLOBR"
  std::vector<obracun_placa> obracuni;  // newest first
};

// The preparation of a payroll button: opens the three tables (not_found
// "Ne mogu pronaći datoteku <path>." for the first one missing), marks in
// "obr.dbf" the calculations our postings of kind `vrsta` came from, and
// lists the others dated within 366 days before `datumtem` or later.
platform::result<priprema_placa> pripremi_place(app::workspace& ws, const std::string& vrsta,
                                                platform::date datumtem);

// One pay line of a calculation, the amounts by field name.
struct redak_place {
  std::string svp;
  std::map<std::string, platform::decimal, std::less<>> iznosi;
  platform::decimal operator[](std::string_view f) const;
};

// What a takeover reads of calculation `sobr`: its pay lines, its payment
// date and paying source (2 when no calculation has the code), and the
// look-ups (nothing when the payroll folder has no settings file).
struct obracun_za_knjizenje {
  std::vector<redak_place> retci;
  platform::date datisp;
  bool nadjen = false;
  int64_t isplatasa = 2;
  std::optional<place> lookups;
};
platform::result<obracun_za_knjizenje> procitaj_obracun(app::workspace& ws, priprema_placa& p,
                                                        const std::string& sobr);

}  // namespace ledger
