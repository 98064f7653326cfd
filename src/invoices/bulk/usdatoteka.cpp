/*
 * Turns the bytes of a student-service or invoicing file into rows and items. Lines are cut first,
 * then fields by semicolon or by column, and only the cut pieces are converted to UTF-8, because
 * column positions count windows-1250 bytes. The plain readers never fail: text they cannot read
 * becomes zero, an empty date or an empty string. For the invoicing file provjeri_fakturiranje and
 * citaj_fakturiranje go over the same lines separately; the first stops at the first bad value
 * with a message, the second reports nothing, so the check has to run before the reading if bad
 * values are to be refused.
 */
#include "invoices/bulk/usdatoteka.h"

#include <algorithm>

#include "platform/outside_file.h"
#include "platform/codepage.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace invoices {

using platform::decimal;

namespace {

std::string utf8(std::string_view bytes) { return platform::codepage::cp1250().to_utf8(bytes); }

std::string polje(std::string_view line, int n) { return utf8(polje_datoteke(line, n)); }

std::string stupci(std::string_view line, size_t od, size_t do_) {
  return utf8(stupci_datoteke(line, od, do_));
}

decimal broj(std::string_view line, int n) { return broj_iz_datoteke(polje_datoteke(line, n)); }

// The field numbers come year first, as the files store a date, while datum_iz_datoteke takes the
// day first; the order is turned round here.
platform::date datum(std::string_view line, int godina, int mjesec, int dan) {
  return datum_iz_datoteke(polje_datoteke(line, dan), polje_datoteke(line, mjesec),
                           polje_datoteke(line, godina));
}

// An empty text is not a number, so it gives false.
bool sve_znamenke(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// What the layouts of semicolon fields (layout 1 and the invoicing file's
// invoice records) hold at the same places: the contract number, the two
// dates, the service code, the class, field 11 as the name, the five
// amounts and the OIB; of the partner the address, place, telephones, mail
// and contact.
procitani_red red_polja(std::string_view l) {
  procitani_red out;
  red_pogodius& r = out.red;
  r.brojugo = polje(l, 2);
  r.datumkir = datum(l, 3, 4, 5);
  r.datumugo = datum(l, 6, 7, 8);
  r.sifracov = polje(l, 9);
  r.razred = polje(l, 10);
  r.ime = polje(l, 11);
  r.bruto = broj(l, 14);
  r.dopizmio = broj(l, 15);
  r.dopnaozlj = broj(l, 16);
  r.neto = broj(l, 17);
  r.provizija = broj(l, 18);
  r.oib = polje(l, 23);
  komitent_datoteke& k = out.komitent;
  k.adresa = polje(l, 26);
  k.mjesto = polje(l, 27);
  k.tel = polje(l, 28);
  k.mob = polje(l, 29);
  k.mail = polje(l, 30);
  k.kontakt = polje(l, 31);
  return out;
}

// Layout 1 adds the surname, the note joined from fields 19 and 20, and the partner. The trim
// removes the joining blank when either half is empty. A partner is marked to be looked for only
// when the row has an OIB.
procitani_red red_izgleda_1(std::string_view l) {
  procitani_red out = red_polja(l);
  red_pogodius& r = out.red;
  r.prezime = polje(l, 12);
  r.napomena = platform::trimmed(polje(l, 19) + " " + polje(l, 20));
  r.komitent = polje(l, 22);
  komitent_datoteke& k = out.komitent;
  k.oib = platform::trimmed(r.oib);
  k.trazi = !k.oib.empty();
  k.komitent = r.komitent;
  k.napomena = polje(l, 32);
  return out;
}

// Layout 2 has fixed columns, counted from 1 with both ends included. Its partner is always marked
// to be looked for, as daje_red lets through only lines with a number in the OIB's columns.
procitani_red red_izgleda_2(std::string_view l) {
  procitani_red out;
  red_pogodius& r = out.red;
  r.komitent = stupci(l, 1, 36);
  r.oib = stupci(l, 37, 47);
  r.brojugo = stupci(l, 49, 57);
  const std::string godina(platform::trim(stupci_datoteke(l, 73, 74)));
  // The year has two digits and gets "20" in front: "24" becomes "2024". Anything else is passed
  // on as an empty year, which makes the whole date empty.
  r.datumkir = datum_iz_datoteke(stupci_datoteke(l, 67, 68), stupci_datoteke(l, 70, 71),
                                 sve_znamenke(godina) && godina.size() == 2 ? "20" + godina
                                                                            : std::string());
  r.bruto = broj_iz_datoteke(stupci_datoteke(l, 76, 84));
  r.neto = broj_iz_datoteke(stupci_datoteke(l, 86, 94));
  r.dopizmio = broj_iz_datoteke(stupci_datoteke(l, 106, 114));
  r.dopnaozlj = broj_iz_datoteke(stupci_datoteke(l, 116, 124));
  r.provizija = broj_iz_datoteke(stupci_datoteke(l, 126, 134));
  out.komitent.trazi = true;
  out.komitent.oib = r.oib;
  out.komitent.komitent = r.komitent;
  return out;
}

// A date text of the invoicing file ("01.03.2024", or blanks and points
// for none) as the period's part: the date in the program's form, or
// nothing.
std::string dio_razdoblja(std::string_view text) {
  auto d = platform::date::parse(text);
  return d && !d->empty() ? d->to_string() : std::string();
}

// Reports a line by its number from 1. The conversion to UTF-8 is done only when there is someone
// to tell.
void zovi(const citanje_linije& c, size_t n, size_t ukupno, std::string_view linija) {
  if (c) c(n, ukupno, utf8(linija));
}

// Counts semicolons, which is the number of fields because each field, the last one too, ends with
// its own.
size_t broj_polja(std::string_view l) { return static_cast<size_t>(std::count(l.begin(), l.end(), ';')); }

// The first line with something on it begins as an XML document does.
bool je_xml(const std::vector<std::string>& linije) {
  // Blanks and the bytes of a UTF-8 byte order mark do not count as content, so a line holding
  // nothing else is passed over.
  for (const std::string& l : linije)
    if (l.find_first_not_of(" \t\r\n\xEF\xBB\xBF") != std::string::npos)
      return platform::looks_like_xml(l);
  return false;
}

}  // namespace

// Accepts CR LF, a lone LF and a lone CR as line ends. What follows the last end is always added,
// even when empty: "a\r\n" gives "a" and "", and an empty file gives one empty line. Line numbers
// in the messages rest on this count.
std::vector<std::string> linije_datoteke(std::string_view bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    out.emplace_back(bytes.substr(start, i - start));
    // Takes CR LF as one end; otherwise each such line would be followed by an empty one and the
    // line numbers would double.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.emplace_back(bytes.substr(start));
  return out;
}

// Field `n`, from 1, without its semicolon. A field counts only when a semicolon closes it: in
// "S;12;" field 2 is "12", in "S;12" it is empty. An absent field and an empty one look the same
// to the caller. The result points into `line`, so it must not outlive it.
std::string_view polje_datoteke(std::string_view line, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t semi = line.find(';', start);
    if (semi == std::string_view::npos) return {};
    start = semi + 1;
  }
  const size_t end = line.find(';', start);
  if (end == std::string_view::npos) return {};
  return line.substr(start, end - start);
}

// Columns 37 to 47 are substr(36, 11). A line that ends inside the range gives the part it has,
// and one that ends before it gives nothing.
std::string_view stupci_datoteke(std::string_view line, size_t od, size_t do_) {
  if (od < 1 || do_ < od || od > line.size()) return {};
  return line.substr(od - 1, do_ - od + 1);
}

// Reads as far as the text makes a number and ignores the rest, with a comma as the decimal mark.
// "-12,50 kn" collects the digits "1250" with 2 places, becomes "12.50" and returns -12.50. A
// second comma ends the number as a letter does, and no digits at all give zero.
decimal broj_iz_datoteke(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool minus = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) minus = text[i++] == '-';
  std::string digits;
  int places = 0;
  bool comma = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // Past what an amount of the tables can hold the digits stop too.
      if (digits.size() >= 30) break;
      digits += c;
      if (comma) ++places;
    } else if (c == ',' && !comma) {
      comma = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return decimal();
  // Places beyond what the decimal type holds are cut off, not rounded.
  if (places > decimal::max_scale) {
    digits.resize(digits.size() - (places - decimal::max_scale));
    places = decimal::max_scale;
  }
  std::string plain = digits.substr(0, digits.size() - places);
  // ",5" leaves nothing before the comma; the zero makes it "0.5" for the parser.
  if (plain.empty()) plain = "0";
  if (places > 0) plain += "." + digits.substr(digits.size() - places);
  auto v = decimal::parse(plain);
  if (!v) return decimal();
  return minus ? -*v : *v;
}

platform::date datum_iz_datoteke(std::string_view dan, std::string_view mjesec,
                                 std::string_view godina) {
  const std::string d(platform::trim(dan)), m(platform::trim(mjesec)), g(platform::trim(godina));
  // The parts must be bare digits before they are joined with points, so a part such as "1.2"
  // cannot shift the others. A day that does not exist ends as an empty date too.
  if (!sve_znamenke(d) || !sve_znamenke(m) || !sve_znamenke(g)) return {};
  auto out = platform::date::parse(d + "." + m + "." + g);
  return out ? *out : platform::date();
}

// Picks the lines that become rows. In layout 2 the OIB's columns must read as a number other than
// zero, which drops headings and blank lines, since text reads as zero. In layout 1 the contract
// number must be there.
bool daje_red(std::string_view linija, int izgled) {
  if (izgled == 2) return !broj_iz_datoteke(stupci_datoteke(linija, 37, 47)).is_zero();
  return !polje_datoteke(linija, 2).empty();
}

std::vector<procitani_red> redovi_usluga(const std::vector<std::string>& linije, int izgled,
                                         const citanje_linije& citanje) {
  std::vector<procitani_red> out;
  for (size_t i = 0; i < linije.size(); ++i) {
    const std::string& l = linije[i];
    // Reported before the line is judged, so progress reaches the total even when the last lines
    // give no row.
    zovi(citanje, i + 1, linije.size(), l);
    if (!daje_red(l, izgled)) continue;
    out.push_back(izgled == 2 ? red_izgleda_2(l) : red_izgleda_1(l));
  }
  return out;
}

// Returns at the first fault found, naming the line and, where it can, the field; an ok status
// means no fault was found. Only lines whose first field is "S" or "F" are checked; others are
// passed over, as citaj_fakturiranje does. `polja` carries the width and decimals of the table
// fields, against which the numbers are tested.
platform::status provjeri_fakturiranje(const std::vector<std::string>& linije,
                                       std::string_view ime, const polja_fakturiranja& polja) {
  namespace strict = platform::strict;
  const std::string datoteka = "Datoteka " + (ime.empty() ? std::string() : std::string(ime) + " ");
  auto odbij = [&](const std::string& zasto) {
    return platform::status(platform::error_kind::invalid_input,
                            datoteka + zasto + " Ništa nije upisano.", std::string(ime));
  };
  // The last line with something on it: where a file cut short ends.
  size_t zadnja = linije.size();
  while (zadnja > 0 && platform::trim(linije[zadnja - 1]).empty()) --zadnja;
  // Counts invoice records that have a number. None at all means this is some other kind of file,
  // which is decided after the loop.
  size_t racuna = 0;
  for (size_t i = 0; i < linije.size(); ++i) {
    const std::string& l = linije[i];
    const std::string_view vrsta = l.find(';') == std::string::npos ? std::string_view()
                                                                    : polje_datoteke(l, 1);
    if (vrsta != "S" && vrsta != "F") continue;
    const bool je_racun = vrsta == "S";
    const size_t treba = je_racun ? 33 : 11, ima = broj_polja(l);
    const std::string zapis = je_racun ? "zapis računa" : "zapis stavke";
    const std::string redak = std::to_string(i + 1);
    if (ima != treba || !l.ends_with(';')) {
      // Too few fields, or an unclosed last one, on the last line with content means the file was
      // cut short, and the user is told to ask for it again. The same shortage higher up, or too
      // many fields anywhere, means a damaged record: an "S" line with 34 semicolons instead of 33
      // has one inside some text.
      if (i + 1 == zadnja && (ima < treba || !l.ends_with(';')))
        return odbij("nije cijela: zadnji redak (" + redak + ", " + zapis + ") je prekinut, ima " +
                     std::to_string(ima) + " od " + std::to_string(treba) +
                     " polja. Zatražite datoteku ponovo.");
      return odbij("je oštećena: " + zapis + " u retku " + redak + " ima " +
                   std::to_string(ima) + " polja, a mora imati " + std::to_string(treba) +
                   " (tekst s \";\" ili s prijelazom u novi redak pomiče polja iza sebe).");
    }
    // Comes before the field checks, so text quoted in their messages is already known to convert.
    if (const size_t los = strict::first_invalid_byte(l, 1250); los != std::string::npos)
      return odbij("nije u kodu windows-1250: u retku " + redak + " bajt " +
                   std::to_string(static_cast<unsigned char>(l[los])) +
                   " nije znak toga koda.");
    // What a strict reader said of a field, without its own naming of it.
    auto sto_ne_valja = [](const platform::status& st) {
      // The strict readers put the field's name before ": "; it is cut because the caller's
      // sentence already names the field.
      const std::string& m = st.message();
      const size_t dvotocka = m.find(": ");
      return dvotocka == std::string::npos ? m : m.substr(dvotocka + 2);
    };
    auto polje_ne_valja = [&](int n, const char* sto, const platform::status& st) {
      return odbij("nije ispravna: u retku " + redak + " polje " + std::to_string(n) + " (" +
                   sto + ") " + sto_ne_valja(st));
    };
    auto iznos = [&](int n, const char* sto, const strict::number_field& f) -> platform::status {
      auto v = strict::amount(polje_datoteke(l, n), {sto, i + 1}, f, strict::mark::comma);
      return v ? platform::status() : polje_ne_valja(n, sto, v.error());
    };
    // Bare digits are demanded first, which refuses an empty field, a sign and a comma; then the
    // number goes through iznos for the table field's limits.
    auto cijeli = [&](int n, const char* sto, const strict::number_field& f) -> platform::status {
      if (!sve_znamenke(platform::trim(polje_datoteke(l, n))))
        return odbij("nije ispravna: u retku " + redak + " polje " + std::to_string(n) + " (" +
                     sto + ") „" + platform::trimmed(polje(l, n)) + "“ nije cijeli broj.");
      return iznos(n, sto, f);
    };
    // Year, month and day as the export writes a date: 0, 0, 0 for none.
    auto datum = [&](int g, int m, int d, const char* sto) -> platform::status {
      const std::string_view dg = platform::trim(polje_datoteke(l, g)),
                             dm = platform::trim(polje_datoteke(l, m)),
                             dd = platform::trim(polje_datoteke(l, d));
      // Three zeros stand for no date and pass; one or two zeros go on to the strict reader like
      // any other date.
      if (dg == "0" && dm == "0" && dd == "0") return {};
      auto v = strict::day(std::string(dd) + "." + std::string(dm) + "." + std::string(dg),
                           {sto, i + 1}, strict::date_form::croatian, false);
      if (v) return {};
      return odbij("nije ispravna: u retku " + redak + " polja " + std::to_string(g) + " do " +
                   std::to_string(d) + " (" + sto + ") " + sto_ne_valja(v.error()));
    };
    platform::status st;
    if (je_racun) {
      const std::string_view broj = platform::trim(polje_datoteke(l, 2));
      // A record without a number is not counted as an invoice, yet its dates, amounts and OIB are
      // still checked.
      if (!broj.empty()) {
        ++racuna;
        if (!(st = cijeli(2, "broj računa u knjizi", polja.broj)).ok()) return st;
      }
      if (!(st = datum(3, 4, 5, "datum računa")).ok()) return st;
      if (!(st = datum(6, 7, 8, "datum valute")).ok()) return st;
      if (!(st = iznos(14, "iznos s PDV-om", polja.iznos)).ok()) return st;
      if (!(st = iznos(17, "iznos bez PDV-a", polja.iznos)).ok()) return st;
      if (auto o = strict::oib(polje_datoteke(l, 23), {"OIB kupca", i + 1}, true); !o)
        return polje_ne_valja(23, "OIB kupca", o.error());
      for (int n : {24, 25}) {
        const char* sto = n == 24 ? "datum početka razdoblja" : "datum kraja razdoblja";
        // Blanks and points alone are the export's empty date.
        const std::string_view t = polje_datoteke(l, n);
        if (t.find_first_not_of(" .") == std::string_view::npos) continue;
        auto d = strict::day(t, {sto, i + 1}, strict::date_form::croatian, false);
        if (!d) return polje_ne_valja(n, sto, d.error());
      }
    } else {
      if (!(st = iznos(4, "količina", polja.kol)).ok()) return st;
      if (!(st = iznos(5, "cijena s PDV-om", polja.cijena)).ok()) return st;
      if (!(st = cijeli(8, "redni broj", polja.rb)).ok()) return st;
      if (!(st = iznos(9, "stopa PDV-a", polja.porez)).ok()) return st;
      if (!(st = iznos(10, "cijena bez PDV-a", polja.cijena)).ok()) return st;
      if (!(st = iznos(11, "iznos za naplatu", polja.zanaplatu)).ok()) return st;
    }
  }
  // The file is windows-1250: one saved again as UTF-8 would bring its
  // letters in as pairs of wrong ones.
  bool osmobitni = false, utf8 = true;
  for (const std::string& l : linije) {
    // Two things are gathered over the whole file: whether it has a byte above 127, and whether
    // each line is valid UTF-8. A plain ASCII file is valid UTF-8 as well, so the first is needed
    // to let it through. A real windows-1250 letter usually breaks the second: "š" is the byte 9A,
    // which cannot start a UTF-8 character.
    for (char c : l) osmobitni |= static_cast<unsigned char>(c) >= 0x80;
    utf8 = utf8 && strict::first_invalid_byte(l, strict::utf8) == std::string::npos;
  }
  if (racuna > 0 && osmobitni && utf8)
    return odbij("je u kodu UTF-8, a datoteka fakturiranja piše se u kodu windows-1250 (kako je "
                 "piše ispis \"datoteka\"). Spremite je ponovo u kodu windows-1250.");
  if (racuna == 0)
    return odbij(je_xml(linije)
                     ? "nije datoteka fakturiranja nego XML dokument (na primjer e-račun)."
                     : "nije datoteka fakturiranja: u njoj nema nijednog zapisa računa (redak "
                       "\"S;\" s brojem računa).");
  return {};
}

// Takes width, decimals and name from the tables themselves, so the check follows the user's own
// table structure. A missing table or field leaves that entry at its default.
polja_fakturiranja polja_fakturiranja::iz(const platform::dbf::layout* kir,
                                          const platform::dbf::layout* fakture) {
  polja_fakturiranja out;
  auto uzmi = [](const platform::dbf::layout* l, const char* ime,
                 platform::strict::number_field& f) {
    if (!l) return;
    const int n = l->find(ime);
    if (n < 0) return;
    f.width = (*l)[n].width;
    f.decimals = (*l)[n].decimals;
    f.name = (*l)[n].name;
  };
  uzmi(kir, "brojkir", out.broj);
  uzmi(kir, "svotaifa", out.iznos);
  uzmi(fakture, "kol", out.kol);
  uzmi(fakture, "cijena", out.cijena);
  uzmi(fakture, "rb", out.rb);
  uzmi(fakture, "porez", out.porez);
  uzmi(fakture, "zanaplatu", out.zanaplatu);
  return out;
}

datoteka_fakturiranja citaj_fakturiranje(const std::vector<std::string>& linije,
                                         const citanje_linije& citanje) {
  datoteka_fakturiranja out;
  // Carried from line to line: an "F" record has no key of its own and takes that of the "S"
  // record above it. Items that come before any "S" record get an empty key.
  std::string kljuc;  // the key of the latest invoice record
  for (size_t i = 0; i < linije.size(); ++i) {
    const std::string& l = linije[i];
    zovi(citanje, i + 1, linije.size(), l);
    const std::string_view vrsta = l.find(';') == std::string::npos ? std::string_view()
                                                                    : polje_datoteke(l, 1);
    // Items are kept in file order, apart from the rows; codekir, equal to the row's `ime`, is
    // what joins them again.
    if (vrsta == "F") {
      stavka_datoteke s;
      s.codekir = kljuc;
      s.naziv = polje(l, 2);
      s.jmj = polje(l, 3);
      s.kol = broj(l, 4);
      s.cijena = broj(l, 5);
      s.codefak = polje(l, 7);
      s.rb = broj(l, 8);
      s.porez = broj(l, 9);
      s.cijenabp = broj(l, 10);
      s.zanaplatu = broj(l, 11);
      out.stavke.push_back(std::move(s));
      continue;
    }
    if (vrsta != "S") continue;
    // The lines below belong to this invoice, whether or not it gives a
    // row: never to the invoice before it.
    kljuc = polje(l, 11);
    // An invoice without a number gives no row, but its items are still collected under its key.
    if (polje_datoteke(l, 2).empty()) continue;
    // Field 11, the key, is the name too.
    procitani_red p = red_polja(l);
    red_pogodius& r = p.red;
    // The surname, note and partner fields lie elsewhere than in layout 1, which is why red_polja
    // leaves them to its callers.
    r.prezime = polje(l, 13);
    // The invoice's own note, which the export writes into field 32.
    r.napomena = platform::trimmed(platform::first_chars(polje(l, 32), 250));
    const std::string sifra = platform::trimmed(polje(l, 21));
    std::string ime = polje(l, 22);
    // The buyer's name can contain the code, which is taken out wherever it occurs: code "123" and
    // name "Ana 123" leave "Ana" after the trim. The test for an empty code is essential, as an
    // empty text is found at every position and the loop would not end.
    if (!sifra.empty())
      for (size_t at = ime.find(sifra); at != std::string::npos; at = ime.find(sifra, at))
        ime.erase(at, sifra.size());
    r.komitent = platform::trimmed(ime);
    r.radiod = dio_razdoblja(polje_datoteke(l, 24));
    r.radido = dio_razdoblja(polje_datoteke(l, 25));
    komitent_datoteke& k = p.komitent;
    k.oib = platform::trimmed(r.oib);
    // Without an OIB the partner is not marked to be looked for, though the code and the name are
    // passed on all the same.
    k.trazi = !k.oib.empty();
    k.sifra = sifra;
    k.komitent = r.komitent;
    k.napomena = polje(l, 33);
    out.redovi.push_back(std::move(p));
  }
  return out;
}

}  // namespace invoices
