// The demo school and its registers: the school itself, its units, budget
// positions, users, the kinds of purchases and sales that make up its year,
// and its suppliers and customers with valid OIBs and IBANs.
//
// Names and texts are fixed; identifiers (OIBs, account numbers, phone
// numbers) are drawn from the seed, so that every data set is believable
// and every check digit is right.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "demodata_random.h"

namespace demodata {

// Indexes into jedinice().
inline constexpr int maticna = 0;
inline constexpr int kuhinja = 3;
inline constexpr int boravak = 4;
// Units 0 to this count less one are school buildings (matična and the
// područne škole): they get the electricity, water and upkeep bills.
inline constexpr int zgrade = 3;

struct jedinica {
  std::string_view soje, poje;
  int izvor = 0, kons = 0;  // positions in the funding-source and group lists
};
std::span<const jedinica> jedinice();

struct pozicija_plana {
  std::string_view pozicija, imepoz;
  // Planned expenses and revenues in whole kuna for a year of about 3000
  // postings; a larger data set scales them.
  int64_t planirano = 0, planiranop = 0;
};
std::span<const pozicija_plana> pozicije();

// The school keeps its customers on one account and its suppliers on one
// (the settings `korkontokupci` and `korkontodobavljaci`): every outgoing
// invoice's claim and every incoming invoice's liability is posted there,
// partner by partner, and the receipts and payments close them there.
inline constexpr std::string_view kupci = "16615", dobavljaci = "23221";

// What a supplier sells the school, and how its invoices are posted.
struct vrsta_nabave {
  std::string_view opis;                  // the note on invoice and postings
  std::array<std::string_view, 3> konta;  // expense accounts, empty ones unused
  std::string_view obveza;                // liability account, takes the supplier
  std::string_view imovina;               // asset account of a capital purchase
  int stopa = 25;                         // VAT rate in percent
  int odbitni = 0;                        // deductible share of the VAT in percent
  std::string_view pozicija;
  int jedinica = maticna;              // -1: one of the school buildings
  int64_t min_lipa = 0, max_lipa = 0;  // net amount of one line, in lipa
  int tezina = 1;                      // how often the school buys this
  int rok = 30;                        // days from invoice date to due date
  // The currency the supplier prices in, when not the euro: the invoice
  // carries its amount in that currency and the rate it was converted at.
  std::string_view strana_valuta;
  // The incoming book the invoices go in: 2 for goods bought from a
  // supplier in another member state of the EU (the settings'
  // `korura2stjecanje`), on which the school itself owes the VAT and
  // deducts it.
  int knjiga = 1;
};
std::span<const vrsta_nabave> vrste_nabave();

// What the school invoices, and how the invoice and its payment are posted
// (the receivable, the accrued revenue of class 9 and the revenue itself).
struct vrsta_prodaje {
  std::string_view opis;
  std::string_view potrazivanje, obracunati, prihod;
  int pdv = 3;  // VAT category of the invoice: 1 exempt, 2 the 13 % rate, 3 the 25 % rate
  std::string_view pozicija;
  int jedinica = maticna;
  int64_t min_lipa = 0, max_lipa = 0;  // net amount
  int tezina = 1;
  int rok = 15;
  // The outgoing book the sale goes in: 2 for the sales on which the
  // buyer owes the VAT (the settings' `korira2prijenos`).
  int knjiga = 1;
};
std::span<const vrsta_prodaje> vrste_prodaje();
// The VAT rate in percent of a sale's category.
inline int stopa_prodaje(const vrsta_prodaje& v) { return v.pdv == 1 ? 0 : v.pdv == 2 ? 13 : 25; }

struct partner {
  std::string skom;
  std::string_view komitent, adresa, kbr, zip, mjesto;
  bool kupac = false;  // a customer; else a supplier
  int vrsta = 0;       // index into vrste_prodaje() or vrste_nabave()
  bool obveznik_pdv = false;
  // A partner seated in another member state: its country code ("SI"),
  // its VAT number there and no OIB; empty for a Croatian partner.
  std::string_view drzava;
  std::string pdvbroj;
  std::string oib, mbkom, iban, ziro, tel, mail, www, kontakt;
  // Supplier's own invoice numbering: its form and the next number.
  int oblik_broja = 0;
  int64_t sljedeci_broj = 1;
};
// The partners, codes "1", "2", ... in register order.
std::vector<partner> make_partners(rng& r);

// The school's address as the settings keep it: the street `adresa`
// without its number, the house number `kbr`, the post code and the place.
struct ustanova {
  std::string_view naziv, adresa, kbr, zip, mjesto, zupanija, ravnatelj, racunovodja;
  std::string oib, mabr, iban, ziro, tel, mob, mail, www;
};
ustanova make_ustanova(rng& r);

// The users offered by the login panel; the first is the head of
// accounting (korkontakt).
std::span<const std::string_view> korisnici();

// Check digits.
// ISO 7064 MOD 11,10 over digits: the OIB's eleventh digit and the control
// digit of a Croatian bank account number.
char mod11_10(std::string_view digits);
// The IBAN of a Croatian account: "HR", the two check digits (ISO 7064
// MOD 97-10), the seven-digit bank code and the ten-digit account number.
std::string hr_iban(std::string_view bank, std::string_view account);
// The IBAN of country `country` (two letters) over its domestic account
// number `bban` (digits), with the check digits of ISO 7064 MOD 97-10.
std::string iban(std::string_view country, std::string_view bban);
// The VAT number of a taxpayer of Slovenia ("SI" and eight digits) or
// Hungary ("HU" and eight digits) from its first seven digits, the eighth
// being the country's check digit; empty when the seven digits give none
// (Slovenia leaves out those whose remainder is 1).
std::string eu_vat_number(std::string_view country, std::string_view seven);

}  // namespace demodata
