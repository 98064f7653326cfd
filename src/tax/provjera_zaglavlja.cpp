/*
 * Checks the settings that feed a form's header and collects one sentence per refused value. The
 * checker appends to a single list, so the order of the calls is the order in which the user reads
 * the messages. Most values are converted with xmltekst before they are measured, so the limits
 * apply to the converted text and not to the raw setting.
 */
#include "tax/provjera_zaglavlja.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "tax/datoteka_opz.h"

namespace tax {

namespace {

// Characters of UTF-8 text, as the schema counts them.
size_t znakova(std::string_view t) {
  // Counts the bytes that do not continue a character (10xxxxxx), so "Šibenik" is 7 characters
  // though it takes 8 bytes.
  return static_cast<size_t>(std::count_if(
      t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Byte length is enough here, since a text of ASCII digits has one byte per character.
bool znamenke(std::string_view t, size_t n) {
  return t.size() == n && std::all_of(t.begin(), t.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

class provjera {
 public:
  // A text of 2 to 128 characters.
  void tekst(const std::string& sto, std::string_view v) {
    const size_t n = znakova(xmltekst(v));
    if (n < 2 || n > 128) out.push_back(sto + " mora imati od 2 do 128 znakova.");
  }
  void oib(const std::string& sto, std::string_view v) {
    if (!znamenke(xmltekst(v), 11)) out.push_back(sto + " mora imati 11 znamenki.");
  }
  // Has an upper limit only, so an empty house number passes.
  void broj(const std::string& sto, std::string_view v) {
    const std::string t = xmltekst(v);
    if (znakova(t) > 10)
      out.push_back(sto + " smije imati najviše 10 znakova (upisano: \"" + t + "\").");
  }
  // An optional e-mail address or telephone number: checked when given.
  void email(const std::string& sto, std::string_view v) {
    static const std::regex uzorak(R"(\w+([-+.'_]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    const std::string t = xmltekst(v);
    if (!t.empty() && !std::regex_match(t, uzorak))
      out.push_back(sto + " nije ispravna adresa e-pošte (upisano: \"" + t + "\").");
  }
  // Takes the number as already formatted by the caller and does not convert it again. An empty
  // one passes.
  void telefon(const std::string& sto, const std::string& t) {
    static const std::regex uzorak(R"(\+\d{8,13})");
    if (!t.empty() && !std::regex_match(t, uzorak))
      out.push_back(sto + " mora biti + i od 8 do 13 znamenki (bit će upisano: \"" + t + "\").");
  }
  std::vector<std::string> out;
};

}  // namespace

std::vector<std::string> nedostaci_zaglavlja(const settings::record& k, eobrazac f) {
  provjera p;
  // This form returns early because its compiler comes from one contact setting, split into first
  // name and surname, while the other forms keep the two in separate settings.
  if (f == eobrazac::opz) {
    p.oib("OIB ustanove", k.koroib);
    p.tekst("Naziv ustanove", k.korime1);
    p.tekst("Mjesto ustanove", k.kormjesto);
    p.tekst("Ulica ustanove", k.korime2);
    p.broj("Kućni broj ustanove", k.korime2b);
    p.email("E-pošta ustanove", k.kormail);
    const sastavljac s = sastavljac_opz(k.korkontakt);
    p.tekst("Ime voditelja računovodstva", s.ime);
    p.tekst("Prezime voditelja računovodstva", s.prezime);
    p.telefon("Telefon", telefon_opz(k.kortel));
    p.telefon("Fax", fax_opz(k));
    return p.out;
  }
  // The book of received invoices has the OIB before the name and the other forms after it; the
  // two conditions exclude each other, so it is checked once.
  if (f == eobrazac::ura) p.oib("OIB ustanove", k.koroib);
  p.tekst("Naziv ustanove", k.korime1);
  if (f != eobrazac::ura) p.oib("OIB ustanove", k.koroib);
  p.tekst("Mjesto ustanove", k.kormjesto);
  p.tekst("Ulica ustanove", k.korime2);
  p.broj("Kućni broj ustanove", k.korime2b);
  if (f == eobrazac::ura) {
    const std::string a = xmltekst(k.korsifradjelatnosti);
    if (a.size() != 1 || a[0] < 'A' || a[0] > 'U')
      p.out.push_back("Šifra djelatnosti mora biti jedno slovo od A do U.");
    if (!znamenke(xmltekst(k.korpodrucjedjelatnosti), 4))
      p.out.push_back("Područje djelatnosti mora imati 4 znamenke.");
  }
  p.tekst("Ime sastavljača", k.korsastaviola1);
  p.tekst("Prezime sastavljača", k.korsastaviola2);
  if (f == eobrazac::pdv) {
    if (!znamenke(xmltekst(k.korbrojispostave), 4))
      p.out.push_back("Broj porezne ispostave mora imati 4 znamenke.");
    // The representative counts as named when the converted name is not empty; otherwise the
    // address and OIB settings are left unchecked.
    if (!xmltekst(k.korzastime1).empty()) {
      p.tekst("Naziv poreznog zastupnika", k.korzastime1);
      p.oib("OIB poreznog zastupnika", k.korzastoib);
      p.tekst("Mjesto poreznog zastupnika", k.korzastmjesto);
      p.tekst("Ulica poreznog zastupnika", k.korzastime2a);
      p.broj("Kućni broj poreznog zastupnika", k.korzastime2b);
    }
  }
  return p.out;
}

}  // namespace tax
