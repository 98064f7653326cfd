// The print of a financial plan, "financijski_plan.html": a revenue part
// ("PRIHODI") and an expense part ("RASHODI"), each a table of the plan's
// rows at the chosen level by funding source with the part's totals, and on
// request the realisation from the postings under every row and under the
// totals (the amount per source, the difference from the plan, the index),
// last year's realisation beside it and, under the expense rows, the posted
// accounts that make them up.
//
// A posting reaches a funding source through its unit: a unit whose
// `izvor` is k + 1 is of source k; a posting without a unit, of a unit
// without a source or of a unit the register lacks counts in no source.
// The realisation and the account rows leave out the closing vouchers
// "klase 3-8" and "zaključak", so that the books after the year-end closing
// give the year's figures. The postings are read once per year through the
// one pass of the trial balances (reports/postings.h), grouped by account
// and unit; every figure of the page comes from those sums. Nothing is
// written into any table: the plan's line files and the postings stay as
// they were.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/status.h"
#include "reports/postings.h"

namespace plan {

inline constexpr const char* ime_ispisa_plana = "financijski_plan.html";

// What the window "PLAN" chose (the settings it is bound to).
struct izbor_ispisa {
  std::array<bool, 12> izvori{};  // `korprintm` ... `korprintj12`
  bool ukupno = true;             // `korprintuk`
  bool prihodi = true;            // `korprintprihodi`
  bool rashodi = true;            // `korprintrashodi`
  bool ostvarenje = false;        // `korprintizvr`
  bool promet = true;             // `korprintreal`
  bool indeksi = false;           // `korprintindexi`
  bool izvrsenje = false;         // `korprintizvr18`
  int nivo = 3;                   // `kornivofpl`: 1 to 5, 6 for ">5"
  platform::date datdo;           // "na datum:"; empty: every posting
  int korcrte = 2;

  static izbor_ispisa iz_postavki(const app::workspace& ws);
};

// A live plan line with an account, or a row of the page: the account
// (trimmed) and the amounts of sources 1 to 12.
struct redak_plana {
  std::string racun;
  std::array<platform::decimal, 12> iznosi{};
  bool operator==(const redak_plana&) const = default;
};

// The lines of a line file that count: not deleted, not removed
// (`pobrisan`) and with an account, in account order. A line without an
// account is left out and stays in the file.
platform::result<std::vector<redak_plana>> linije_plana(platform::dbf::table& t);

// The rows of a part at level `nivo`. At 1 to 5 the distinct prefixes of
// exactly that length of the lines long enough to have one, each printed
// even when its amounts are zero. At 6 (">5") every prefix of one to five
// characters and every longer account that a line has exactly with amounts
// that do not add up to zero, a prefix before the accounts it covers. A
// row's amounts add up the lines whose account begins with the row's.
std::vector<redak_plana> redovi_ispisa(const std::vector<redak_plana>& linije, int nivo);

// The same day a year earlier; 28 February for 29 February.
platform::date godinu_ranije(platform::date d);

// The funding source (1 to 12) of every live unit that has one, by its
// trimmed code.
platform::result<std::unordered_map<std::string, int>> izvori_jedinica(const app::workspace& ws);

// The posted sums of one year up to a day, by account and source.
class ostvarenje {
 public:
  // From `promet` (the workspace's postings when null): the postings dated
  // up to `do_` (all when empty), the closing vouchers left out, of
  // position `pozicija` only when it is not empty.
  static platform::result<ostvarenje> izracunaj(
      const app::workspace& ws, const std::shared_ptr<platform::dbf::table>& promet,
      platform::date do_, std::string_view pozicija,
      const std::unordered_map<std::string, int>& izvor_jedinice);

  // The realisation of each source under a row: the postings on accounts
  // beginning with `racun`, credit minus debit when it begins with 6, 7, 8
  // or 9, debit minus credit otherwise.
  std::array<platform::decimal, 12> redak(std::string_view racun) const;
  // The realisation of the postings on accounts that begin with any of
  // `racuni`, each posting counted once however many of them cover it.
  std::array<platform::decimal, 12> pokriveno(const std::vector<std::string>& racuni) const;
  // The posted accounts beginning with `racun`, in order, with their debit
  // minus credit per source.
  std::vector<std::pair<std::string, std::array<platform::decimal, 12>>> racuni(
      std::string_view racun) const;

  // The postings without a date the other tests take: in no figure.
  reports::figures bez_datuma;

 private:
  // Every posted account; debit minus credit of the units of each source.
  std::map<std::string, std::array<platform::decimal, 12>> racuni_;
};

// The plan printed: its two line files, its name and position.
struct plan_za_ispis {
  std::shared_ptr<platform::dbf::table> prihodi, rashodi;
  std::string naziv;
  std::string pozicija;
};

struct ispisani_plan {
  std::string ime;  // the page's file name
  // What the user should be told though the page was written (last year's
  // postings not found).
  std::vector<std::string> napomene;
};

// Writes "financijski_plan.html" in the program folder as `izbor` says and
// puts its name into `korexcel`. `created` stands in the page's head for the
// clock's time when given. Errors: a table not open or not read, the page
// not written (the previous page then stays).
platform::result<ispisani_plan> ispisplana(app::workspace& ws, const plan_za_ispis& plan,
                                           const izbor_ispisa& izbor,
                                           std::optional<platform::date_time> created = {});

}  // namespace plan
