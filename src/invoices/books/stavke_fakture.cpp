/*
 * Keeps the amounts of an invoice line consistent after one cell changes, and converts sets of
 * lines to and from tagged template text. The arithmetic works in place on one line and treats the
 * changed cell as given. Writer and reader share one table of tags, whose positions tie each tag
 * to its field. The reader takes amounts as they stand in the text, so a line edited by hand may
 * come back with a total that does not match its prices.
 */
#include "invoices/books/stavke_fakture.h"

#include <array>

#include "app/texts.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace invoices {

using platform::decimal;

namespace {

// cijenabp × rate / 100 at 5 decimals, added to the price.
decimal s_pdv(const decimal& cijenabp, int64_t porez) {
  // Two decimal places turn a rate of 25 into 0,25. Only the VAT is rounded: 10,12345 gives
  // 2,5308625, rounded to 2,53086, and a price of 12,65431.
  return cijenabp + (cijenabp * decimal::from_units(porez, 2)).rounded(5);
}

// Needs `cijena` already brought up to date, so callers run it last.
void ukupno(iznosi_stavke& s) { s.zanaplatu = (s.cijena * s.kol).rounded(2); }

}  // namespace

void preracunaj_stavku(iznosi_stavke& s, polje_stavke polje, bool obveznik_pdv,
                       int64_t korpostopdv) {
  switch (polje) {
    case polje_stavke::kol:
    case polje_stavke::cijenabp:
    case polje_stavke::porez:
      s.cijena = s_pdv(s.cijenabp, s.porez);
      ukupno(s);
      return;
    case polje_stavke::cijena:
      if (s.porez == 0) {
        // Without a rate the typed price is copied as it is, with no division to round it.
        s.cijenabp = s.cijena;
      } else if (auto bp = decimal::divide(s.cijena * decimal(100), decimal(100 + s.porez), 5)) {
        // A price of 12,50 at 25 percent gives 1250 / 125 = 10.
        s.cijenabp = *bp;
      } else {
        return;  // an absurd price: the line stays as typed
      }
      ukupno(s);
      return;
    case polje_stavke::zanaplatu: {
      // Quantity 0 would be a divisor below, in both ways of splitting.
      if (s.kol.is_zero()) return;
      if (!obveznik_pdv) {
        // A total of 100,00 for 3 pieces gives 33,33333; the total is not worked out again, so it
        // stays 100,00 and not 99,99999.
        auto bp = decimal::divide(s.zanaplatu, s.kol, 5);
        if (!bp) return;
        s.cijenabp = *bp;
        s.cijena = *bp;
        return;
      }
      const int64_t stopa = s.porez != 0 ? s.porez : korpostopdv;
      auto bp = decimal::divide(s.zanaplatu * decimal(100), decimal(100 + stopa) * s.kol, 5);
      if (!bp) return;
      // The rate is stored only once the division has succeeded, so a failed split leaves the
      // whole line untouched. With total 250,00, quantity 2 and rate 25, 25000 / 250 gives 100 and
      // then a price of 125.
      s.porez = stopa;
      s.cijenabp = *bp;
      s.cijena = s_pdv(*bp, stopa);
      return;
    }
  }
}

namespace {

// The order is fixed by the indexes in `predlozak_tekst` and the cases in `procitaj_predlozak`.
// The closing brace keeps "{CIJENA}" from matching inside "{CIJENABP}".
constexpr std::array<std::string_view, 8> oznake{"{BROJREDA}", "{NAZIV}",  "{JMJ}",
                                                 "{KOL}",      "{CIJENABP}", "{POREZ}",
                                                 "{CIJENA}",   "{ZANAPLATU}"};

std::string broj(const decimal& v, int places) { return v.format(places, ',', 0); }

}  // namespace

std::string predlozak_tekst(const std::vector<stavka_fakture>& stavke) {
  std::string utf8;
  int rb = 0;
  auto red = [&](std::string_view oznaka, std::string_view vrijednost) {
    utf8 += "\r\n";
    utf8 += oznaka;
    utf8 += ' ';
    utf8 += vrijednost;
  };
  for (const stavka_fakture& s : stavke) {
    red(oznake[0], std::to_string(++rb));
    red(oznake[1], s.naziv);
    red(oznake[2], s.jmj);
    red(oznake[3], broj(s.iznosi.kol, 3));
    red(oznake[4], broj(s.iznosi.cijenabp, 5));
    red(oznake[5], std::to_string(s.iznosi.porez));
    red(oznake[6], broj(s.iznosi.cijena, 5));
    red(oznake[7], broj(s.iznosi.zanaplatu, 2));
  }
  return platform::codepage::cp1250().from_utf8_lossy(utf8);
}

decimal broj_iz_teksta(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string num;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) num += text[i++];
  bool znamenka = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    num += text[i++];
    znamenka = true;
  }
  // The comma counts only when a digit follows it, so "3," reads as 3 and ",5" as 0,5.
  if (i + 1 < text.size() && text[i] == ',' && text[i + 1] >= '0' && text[i + 1] <= '9') {
    num += '.';
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      num += text[i++];
      znamenka = true;
    }
  }
  if (!znamenka) return decimal();
  auto v = decimal::parse(num);
  return v ? *v : decimal();
}

std::vector<stavka_fakture> procitaj_predlozak(std::string_view bajtovi) {
  const std::string tekst = platform::codepage::cp1250().to_utf8(bajtovi);
  std::vector<stavka_fakture> out;
  size_t pos = 0;
  // The end position is included, so the last text line needs no line end. Between CR and LF lies
  // an empty piece, which has no tag and is skipped.
  while (pos <= tekst.size()) {
    size_t end = tekst.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = tekst.size();
    std::string red = tekst.substr(pos, end - pos);
    pos = end + 1;
    // The table's size stands for "no tag found".
    size_t koja = oznake.size();
    for (size_t k = 0; k < oznake.size(); ++k)
      if (red.find(oznake[k]) != std::string::npos) {
        koja = k;
        break;
      }
    if (koja == oznake.size()) continue;
    if (koja == 0) {
      out.emplace_back();
      continue;
    }
    if (out.empty()) continue;
    // Each pass shortens the text, so the loop ends.
    for (size_t at; (at = red.find(oznake[koja])) != std::string::npos;)
      red.erase(at, oznake[koja].size());
    stavka_fakture& s = out.back();
    switch (koja) {
      case 1:
        s.naziv = platform::trimmed(red);
        break;
      case 2:
        s.jmj = platform::trimmed(red);
        break;
      case 3: s.iznosi.kol = broj_iz_teksta(red); break;
      case 4: s.iznosi.cijenabp = broj_iz_teksta(red); break;
      case 5: {
        const auto p = broj_iz_teksta(red).rounded(0).to_int64();
        // The range is tested after rounding: 24,6 becomes 25, but 99,6 becomes 100 and so 0.
        s.iznosi.porez = p && *p >= 0 && *p <= 99 ? *p : 0;
        break;
      }
      case 6: s.iznosi.cijena = broj_iz_teksta(red); break;
      case 7: s.iznosi.zanaplatu = broj_iz_teksta(red); break;
    }
  }
  return out;
}

}  // namespace invoices
