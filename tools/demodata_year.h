// The demo school's business year, day by day.
//
// The year opens with the opening balance and runs from 1 January to
// 31 December over the working days (weekends and Croatian public holidays
// are skipped): suppliers' invoices arrive and are posted weekly, the
// school invoices the use of its sports hall and rooms, parents pay for
// meals and day care, salaries are accrued monthly and paid on the tenth
// of the next month from the ministry's transfer, the founder covers the
// running costs, VAT is settled monthly, travel orders are paid, and every
// payment goes through a bank statement. Invoices due after the year or
// left unpaid stay open. Besides, the founder lends the school money for a
// few months, the main building's energy renovation runs over both years'
// ends, an EU project brings money and returns what is left, the health
// insurer refunds sick pay, and gifts, aid, fees and the like come and go,
// so that every section of the statements has figures in both years.
//
// The number of postings asked for is spread over the year in proportion to
// the school's activity (less in the summer holidays). The count is reached
// closely but not to the posting; below about twice fixed_postings the
// fixed monthly vouchers make a set larger than asked.
#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "demodata_books.h"
#include "demodata_random.h"
#include "demodata_registers.h"
#include "platform/status.h"
#include "settings_record/record.h"

namespace demodata {

// A month's pay run, held until it is expensed and paid the next month.
struct placa {
  std::array<platform::decimal, 5> bruto, zdr;
  platform::decimal neto, porez, mio, zdravstveno, ostalo;
  platform::decimal ukupno() const { return neto + porez + mio + zdravstveno; }
};

// What a year hands the next: its invoices still open at its end (with
// their partners' codes, the partners being the same school's) and
// December's pay run, accrued in December and paid in January.
struct prijenos {
  std::vector<ulazni_racun> kur;
  std::vector<izlazni_racun> kir;
  std::vector<std::string> skom_kur, skom_kir;
  placa prosinac;
};

struct year_options {
  int year = 2026;
  uint64_t postings = 3000;
  // The settings the year's books are kept under (the data set's
  // "KORISNIK.MEM"): the invoice vouchers are posted as they direct.
  settings::record kor;
  // Called now and then with the postings written so far and the target.
  std::function<void(uint64_t done, uint64_t target)> progress;
  // Last year's end. Without it the year writes its own opening balance;
  // with it the opening is already in the books (built from last year's
  // folder) and the year pays and collects last year's open invoices.
  const prijenos* lani = nullptr;
};

struct year_summary {
  uint64_t incoming = 0, outgoing = 0;            // invoices in the two books
  uint64_t incoming_open = 0, outgoing_open = 0;  // of them unpaid at the year's end
  prijenos kraj;
};

// About how many postings the fixed vouchers of a year make (opening
// balance, salaries, transfers, bank charges, VAT, depreciation and the
// year's other business).
inline constexpr uint64_t fixed_postings = 620;

// Plays the year into `b`. `partners` are the registers' partners (their
// invoice counters move on).
platform::result<year_summary> play_year(books& b, std::vector<partner>& partners, rng& r,
                                         code_source& codes, const year_options& o);

}  // namespace demodata
