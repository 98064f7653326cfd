/*
 * Splits a statement file into lines, picks the records by the type at their end and cuts their
 * fields out by position. Two entry points share these helpers: provjeri_izvod is strict and stops
 * at the first thing it refuses, while procitaj_izvod puts an empty date or a zero amount where a
 * field does not read. A caller that must not post such substitutes therefore runs the check
 * first. The last two functions take apart the payment references the reading delivers.
 */
#include "ledger/izvod.h"

#include <array>

#include "platform/outside_file.h"
#include "platform/codepage.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace ledger {

namespace {

constexpr size_t duljina_zapisa = 1000;

// The field at positions `od` to `do_` (from 1, inclusive) of a full record.
std::string_view polje(std::string_view l, size_t od, size_t do_) {
  // Positions 241 to 242 become substr(240, 2). The line must be long enough, which callers ensure
  // by going on only when vrsta_zapisa gave a type.
  return l.substr(od - 1, do_ - od + 1);
}

std::array<char, 256> tablica_nslova() {
  std::array<char, 256> t{};
  // Every byte starts out mapped to itself, so only the listed ones change and one byte always
  // yields one byte.
  for (int i = 0; i < 256; ++i) t[i] = static_cast<char>(i);
  const std::pair<unsigned char, unsigned char> zamjene[] = {
      {'[', 0x8A},  {']', 0xC6},  {'^', 0xC8},  {'\\', 0xD0}, {'@', 0x8E},
      {'{', 0x9A},  {'}', 0xE6},  {'~', 0xE8},  {'|', 0xF0},  {'`', 0x9E},
      {0xA9, 0x8A}, {0xB9, 0x9A}, {0xBE, 0x9E}, {0xAE, 0x8E}};
  for (auto [iz, u] : zamjene) t[iz] = static_cast<char>(u);
  return t;
}

// An empty text counts as blank too; a tab does not.
bool prazno(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The lines, CR, LF or both ending each.
std::vector<std::string_view> linije_izvoda(std::string_view bytes) {
  // The views point into bytes, which must stay alive while they are used. A line end at the very
  // end of the file adds no empty line after it.
  std::vector<std::string_view> linije;
  for (size_t i = 0; i < bytes.size();) {
    size_t k = bytes.find_first_of("\r\n", i);
    if (k == std::string_view::npos) {
      linije.push_back(bytes.substr(i));
      break;
    }
    linije.push_back(bytes.substr(i, k - i));
    // CR followed by LF is one line end; taken as two, it would add an empty line after each
    // record and shift the line numbers in messages.
    i = (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ? k + 2 : k + 1;
  }
  return linije;
}

std::string_view vrsta_zapisa(std::string_view l) {
  // A short line gets an empty type, so it matches neither "903" nor "905" and no field is cut
  // from it. A longer line is still read by its first 1000 characters.
  return l.size() < duljina_zapisa ? std::string_view{} : polje(l, 998, 1000);
}

bool znamenke(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

platform::status odbijen(std::string_view ime, const std::string& zasto) {
  return platform::status(platform::error_kind::invalid_input,
                          "Datoteka " + (ime.empty() ? std::string() : std::string(ime) + " ") +
                              zasto + " Ništa nije upisano.",
                          std::string(ime));
}

}  // namespace

std::string nslova(std::string_view cp1250) {
  // The table is built on the first call and shared by later ones. The index goes through unsigned
  // char because a plain char may be negative for bytes above 127.
  static const auto t = tablica_nslova();
  std::string out(cp1250);
  for (char& c : out) c = t[static_cast<unsigned char>(c)];
  return out;
}

izvod procitaj_izvod(std::string_view bytes, std::string_view prefiks) {
  const std::string pref = platform::trimmed(prefiks, platform::spaces_and_tabs);
  const auto& cp = platform::codepage::cp1250();
  izvod out;
  const std::vector<std::string_view> linije = linije_izvoda(bytes);
  const auto vrsta = vrsta_zapisa;
  // First pass: the totals, the last header's text and last date.
  for (auto l : linije) {
    const auto v = vrsta(l);
    if (v == "903") out.naziv = pref + std::string(polje(l, 167, 169));
    if (v != "905") continue;
    std::string cijeli(polje(l, 228, 240));
    // The decimal point is not in the file: "0000000012345" and "67" are joined to 12345.67.
    const auto iznos = platform::decimal::parse(cijeli + "." + std::string(polje(l, 241, 242)));
    const platform::decimal a = iznos ? *iznos : platform::decimal();
    const auto smjer = polje(l, 1, 2);
    if (smjer == "10") out.izlaz = out.izlaz + a;
    if (smjer == "20") out.ulaz = out.ulaz + a;
    auto d = platform::date::from_dtos(polje(l, 177, 184));
    // Overwritten by each transaction, so when the last one has no valid day the statement's date
    // ends up empty, whatever the earlier ones held.
    out.datum = d ? *d : platform::date();
  }
  // Second pass: the transactions, each under the nearest header above.
  std::string naziv = out.naziv;
  for (size_t i = 0; i < linije.size(); ++i) {
    const auto l = linije[i];
    const auto v = vrsta(l);
    if (v == "903") naziv = pref + std::string(polje(l, 167, 169));
    if (v != "905") continue;
    izvod_promet p;
    p.linija = i + 1;
    // The fields are copied into strings here, so the result does not depend on bytes afterwards.
    p.smjer = polje(l, 1, 2);
    p.iban = polje(l, 3, 23);
    // The letters are exchanged while the text is still single windows-1250 bytes; after the
    // conversion to UTF-8 the byte table would no longer fit.
    p.komitent = cp.to_utf8(nslova(polje(l, 37, 81)));
    auto d = platform::date::from_dtos(polje(l, 177, 184));
    p.datum = d ? *d : platform::date();
    const auto iznos = platform::decimal::parse(std::string(polje(l, 228, 240)) + "." +
                                                std::string(polje(l, 241, 242)));
    p.iznos = iznos ? *iznos : platform::decimal();
    p.poziv_platitelja = polje(l, 247, 268);
    p.poziv_primatelja = polje(l, 273, 294);
    const auto opis = polje(l, 299, 348);
    p.napomena = prazno(opis) ? "-" : cp.to_utf8(nslova(opis));
    p.naziv = naziv;
    out.prometi.push_back(std::move(p));
  }
  return out;
}

platform::status provjeri_izvod(std::string_view bytes, std::string_view ime,
                                const platform::strict::number_field& polje_iznosa) {
  if (bytes.empty()) return {};
  const std::vector<std::string_view> linije = linije_izvoda(bytes);
  size_t zapisa = 0;
  for (size_t i = 0; i < linije.size(); ++i) {
    const auto l = linije[i];
    const auto v = vrsta_zapisa(l);
    // Other lines are not examined, not even for invalid bytes.
    if (v != "903" && v != "905") continue;
    ++zapisa;
    const std::string redak = "u retku " + std::to_string(i + 1) + " ";
    // The texts are windows-1250 with the banks' national letters.
    if (const size_t b = platform::strict::first_invalid_byte(l, 1250); b != std::string::npos)
      return odbijen(ime, "nije ispravan izvod banke: " + redak + "znak " + std::to_string(b + 1) +
                              " (bajt " + std::to_string(static_cast<unsigned char>(l[b])) +
                              ") nije znak koda windows-1250.");
    // A header has no further fields to check.
    if (v != "905") continue;
    const auto smjer = polje(l, 1, 2);
    if (smjer != "10" && smjer != "20")
      return odbijen(ime, "nije ispravan izvod banke: smjer prometa " + redak + "je „" +
                              std::string(smjer) + "“, a mora biti 10 (isplata) ili 20 (uplata).");
    // The date must pass both the day reading and the digits test, so a blank one is refused.
    const auto dan = polje(l, 177, 184);
    if (auto d = platform::strict::day(dan, {"datum", i + 1}, platform::strict::date_form::dtos,
                                       false);
        !d || !znamenke(dan))
      return odbijen(ime, "nije ispravan izvod banke: datum prometa " + redak + "„" +
                              std::string(dan) +
                              "“ nije ispravan datum (GGGGMMDD, dan koji postoji).");
    const auto cijeli = polje(l, 228, 240), lipe = polje(l, 241, 242);
    // Blanks are allowed only in front of the whole part: eleven blanks, "12" and "50" give
    // "12.50", while a blank inside, an all-blank whole part or blank decimals are refused.
    const size_t z = cijeli.find_first_not_of(' ');
    if (z == std::string_view::npos || !znamenke(cijeli.substr(z)) || !znamenke(lipe))
      return odbijen(ime, "nije ispravan izvod banke: iznos prometa " + redak + "„" +
                              std::string(cijeli) + std::string(lipe) + "“ nije broj.");
    // The amount goes into a posting's debit or credit.
    if (auto a = platform::strict::amount(std::string(cijeli.substr(z)) + "." + std::string(lipe),
                                          {"iznos", i + 1}, polje_iznosa,
                                          platform::strict::mark::point);
        !a)
      return odbijen(ime, "nije ispravan izvod banke: " + redak + "iznos prometa " +
                              std::string(cijeli.substr(z)) + "," + std::string(lipe) +
                              " ne stane u polje " + std::string(polje_iznosa.name) + " (" +
                              std::to_string(polje_iznosa.width) + " znakova, " +
                              std::to_string(polje_iznosa.decimals) + " decimale).");
  }
  // Asked before the length of the last line, so that a file of another kind is told what it is
  // instead of being called cut short.
  if (zapisa == 0)
    return odbijen(ime, platform::looks_like_xml(bytes)
                            ? "nije izvod banke nego XML dokument (na primjer e-račun). Izvod "
                              "je tekst sa zapisima od 1000 znakova u retku."
                            : "nije izvod banke: u njoj nema nijednog zapisa izvoda (retka od "
                              "1000 znakova vrste 903 ili 905).");
  // The last line with something on it: a file cut short ends inside a
  // record.
  size_t zadnja = linije.size();
  // Stops with zadnja as the number, from 1, of the last line that holds something, which is also
  // how the message gives it.
  while (zadnja > 0) {
    const auto l = linije[zadnja - 1];
    if (!l.empty() && l != "\x1A" && !prazno(l)) break;
    --zadnja;
  }
  if (zadnja > 0 && linije[zadnja - 1].size() < duljina_zapisa)
    return odbijen(ime, "nije cijeli izvod banke: zadnji redak (" + std::to_string(zadnja) +
                            ") ima " + std::to_string(linije[zadnja - 1].size()) +
                            " od 1000 znakova zapisa. Datoteka je prekinuta; zatražite je "
                            "ponovo od banke.");
  return {};
}

int64_t broj_racuna_iz_poziva(std::string_view poziv) {
  // "HR00-123-456" gives 123; one hyphen or three give 0.
  const size_t a = poziv.find('-');
  if (a == std::string_view::npos) return 0;
  const size_t b = poziv.find('-', a + 1);
  if (b == std::string_view::npos || poziv.find('-', b + 1) != std::string_view::npos) return 0;
  // The value of the text, as far as it is digits after blanks.
  std::string_view s = poziv.substr(a + 1, b - a - 1);
  size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int64_t n = 0;
  // The bound is tested before each multiplication, so n ends at 999999999999 at most and cannot
  // overflow; digits beyond that are ignored. Reading also stops at the first other character:
  // "12a" gives 12.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000000000LL; ++i)
    n = n * 10 + (s[i] - '0');
  return n;
}

std::string oib_iz_poziva(std::string_view poziv) {
  std::string_view s = poziv;
  const size_t a = s.find('-');
  if (a != std::string_view::npos) {
    const size_t b = s.find('-', a + 1);
    if (b != std::string_view::npos) s = s.substr(b + 1);
  }
  // Applied to what the first cut left: "HR00-123" has one hyphen, stays whole there and becomes
  // "123" here, while "HR00-1-ABCD-9" is first cut to "ABCD-9" and then to "9".
  if (s.size() >= 5 && s[4] == '-') s = s.substr(5);
  return platform::trimmed_right(s, platform::spaces_and_tabs);
}

}  // namespace ledger
