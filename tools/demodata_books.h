// Writing the demo school's tables: the registers once, then vouchers with
// their postings and the two invoice books as the year is played through.
//
// Every table is opened exclusively for the whole run and only appended
// to, so a run of millions of postings costs one pass over the files. A
// voucher is written only when its debits equal its credits exactly; a
// voucher that does not balance is a fault of the generator and stops it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "demodata_chart.h"
#include "demodata_random.h"
#include "demodata_registers.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/env.h"
#include "platform/status.h"

namespace demodata {

// The code and the name of unit `j` (an index into jedinice(), -1 for
// none: empty), and the index of a unit code (-1 for none or unknown).
std::string_view unit_code(int j);
std::string_view unit_name(int j);
int unit_index(std::string_view soje);

// One posting line before it is written; codes and order numbers are
// given when its voucher is written.
struct stavka {
  const konto* racun = nullptr;
  int jedinica = -1;  // index into jedinice(); -1 for none
  const partner* komitent = nullptr;
  std::string pozicija;
  std::string naziv, napomena;
  platform::decimal duguje, potrazuje;
  platform::date datum;
  // Invoice link: book and number, record code and printed number.
  int vrstakur = 0;
  int64_t ufaifa = 0, ifaufa = 0;
  std::string codekur, codekir, brfakture;
};

struct temeljnica {
  std::string codedok;
  int64_t brojtem = 0;
  platform::date datumtem;
  std::string imetem;
  int vrstatem = 0;
  platform::decimal tduguje, tpotrazuje;  // bank statement totals
  bool lokot = false, ps = false;
  std::vector<stavka> stavke;
};

// Debits equal credits exactly; otherwise invalid_input naming the voucher
// and the difference.
platform::status check_balance(const temeljnica& t);

// One cost line of an incoming invoice.
struct linija_ulaza {
  const konto* racund = nullptr;  // expense (or asset purchase) account
  const konto* racunp = nullptr;  // the supplier's liability account
  int jedinica = maticna;
  std::string_view pozicija;
  platform::decimal iznos;  // net
  int stopa = 0;            // VAT rate, percent
  int postoodbi = 0;        // deductible share, percent
  platform::decimal iznospdv, odbi, neodbi, sapdv;
};

struct ulazni_racun {
  std::string codekur;
  int knjiga = 1;  // the incoming book, 1 or 2 (acquisitions within the EU); numbered apart
  int64_t brojkur = 0;
  const partner* dobavljac = nullptr;
  std::string brojufa, napomena, pnb;
  platform::date datumufa, datumkur, valuta;
  platform::decimal svotaufa;
  // An invoice in a foreign currency: its code, its amount in it, the rate
  // (euro for one unit) and where the rate came from; empty otherwise.
  std::string valuta_strana, napotec;
  platform::decimal svotaeur, tecaj;
  std::vector<linija_ulaza> linije;
  std::string codedok;  // the voucher it was posted in
  // Payment state: what the statement that paid it recorded.
  platform::decimal placeno;
  std::string placdok;
  platform::date placdat;
};

struct izlazni_racun {
  std::string codekir;
  int knjiga = 1;  // the outgoing book, 1 or 2; numbered apart
  int64_t brojkir = 0;
  const partner* kupac = nullptr;
  const vrsta_prodaje* vrsta = nullptr;
  std::string brojifa, napomena, napomena1, datispo, natemelju, pnb;
  platform::date datumkir, datumifa, valuta, razdod, razddo;
  platform::decimal svotaifa, porez23, osnovica;
  // A storno: its amounts are the reversed invoice's negated, its item line
  // of quantity -1. Ticked paid (`placeno1`): a reversed invoice and its
  // storno, settled by each other.
  bool storno = false, placeno1 = false;
  std::string codedok;
  platform::decimal placeno;
  std::string placdok;
  platform::date placdat;
};

class books {
 public:
  ~books();
  // Opens every table the generator writes from `dir` (which holds a new,
  // empty data set), exclusively.
  static platform::result<std::unique_ptr<books>> open(platform::env& e, const std::string& dir,
                                                       code_source& codes);

  // The chart, units, positions (plans multiplied by `plan_scale`),
  // partners with their posting templates, users and the counter-posting
  // pairs and triples.
  platform::status write_registers(const std::vector<partner>& partners, int64_t plan_scale,
                                   platform::date created);

  // Checks the balance, gives each line its code, rb and erbe 1, 2, 3 ...,
  // appends the lines and then the header.
  platform::status write(const temeljnica& t);
  platform::status write(const ulazni_racun& u);
  platform::status write(const izlazni_racun& i);

  // Writes out what the tables hold back (their index files) and closes
  // them; the data set is complete only when this succeeds.
  platform::status close();

  uint64_t postings() const { return postings_; }
  uint64_t vouchers() const { return vouchers_; }

 private:
  books() = default;
  struct tables;
  std::unique_ptr<tables> t_;
  code_source* codes_ = nullptr;
  uint64_t postings_ = 0, vouchers_ = 0;
};

}  // namespace demodata
