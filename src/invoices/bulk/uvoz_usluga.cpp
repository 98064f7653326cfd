#include "invoices/bulk/uvoz_usluga.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace invoices {

namespace strict = platform::strict;
using platform::decimal;
using platform::status;

namespace {

// The width of the invoice's amount fields (N(15,2)).
constexpr strict::number_field iznos_racuna{15, 2, ""};

std::string utf8(std::string_view bytes) { return platform::codepage::cp1250().to_utf8(bytes); }

// A date from its three parts; all blank is the empty date where the field
// may be empty.
platform::result<platform::date> datum(std::string_view dan, std::string_view mjesec,
                                       std::string_view godina, const strict::place& p,
                                       bool moze_prazan) {
  const std::string d(platform::trim(dan)), m(platform::trim(mjesec)), g(platform::trim(godina));
  if (d.empty() && m.empty() && g.empty())
    return strict::day("", p, strict::date_form::croatian, moze_prazan);
  return strict::day(utf8(d + "." + m + "." + g), p, strict::date_form::croatian, false);
}

struct iznos_retka {
  const char* naziv;
  std::string_view tekst;
};

// The amounts of a row, and their sum as the invoice's total takes it.
status iznosi(const std::vector<iznos_retka>& iznosi, size_t redak) {
  decimal ukupno;
  for (const iznos_retka& i : iznosi) {
    auto v =
        strict::amount(utf8(i.tekst), {i.naziv, redak}, iznos_racuna, strict::mark::comma, true);
    if (!v) return v.error();
    // The gross pay is read but never enters the invoice.
    if (std::string_view(i.naziv) != "bruto") ukupno += *v;
  }
  if (!ukupno.to_field(iznos_racuna.width, iznos_racuna.decimals))
    return status(platform::error_kind::invalid_input,
                  "Ukupan iznos računa (redak " + std::to_string(redak) + ") " +
                      ukupno.to_string(2) + " ne stane u polje svotaifa (" +
                      std::to_string(iznos_racuna.width) + " znakova).");
  return {};
}

status kratak(size_t redak, const std::string& sto) {
  return status(platform::error_kind::invalid_input,
                "Redak " + std::to_string(redak) + " je prekratak: " + sto + ".");
}

status redak_izgleda_1(std::string_view l, size_t redak) {
  // A line cut short would read its missing fields as empty: it must reach
  // the employer's OIB (field 23); the partner's details after it may be
  // left off.
  const size_t polja = static_cast<size_t>(std::count(l.begin(), l.end(), ';'));
  if (polja < 23)
    return kratak(redak, "ima " + std::to_string(polja) +
                             " polja zatvorenih s \";\", a mora ih imati barem 23");
  auto f = [&](int n) { return polje_datoteke(l, n); };
  if (auto d = datum(f(5), f(4), f(3), {"datum računa", redak}, false); !d) return d.error();
  if (auto d = datum(f(8), f(7), f(6), {"datum ugovora", redak}, true); !d) return d.error();
  if (auto st = iznosi({{"bruto", f(14)},
                        {"doprinos MIO", f(15)},
                        {"doprinos ozljede", f(16)},
                        {"neto", f(17)},
                        {"provizija", f(18)}},
                       redak);
      !st.ok())
    return st;
  return {};
}

status redak_izgleda_2(std::string_view l, size_t redak) {
  // Through the net pay: the amounts after it may be left off when blank.
  if (l.size() < 94)
    return kratak(redak, "ima " + std::to_string(l.size()) + " znakova, a mora imati barem 94");
  auto c = [&](size_t od, size_t do_) { return stupci_datoteke(l, od, do_); };
  const std::string godina(platform::trim(c(73, 74)));
  // The service writes the year as two digits; "20" goes before them.
  const std::string puna = godina.size() == 2 ? "20" + godina : godina;
  if (auto d = datum(c(67, 68), c(70, 71), puna, {"datum računa", redak}, false); !d)
    return d.error();
  return iznosi({{"bruto", c(76, 84)},
                 {"neto", c(86, 94)},
                 {"doprinos MIO", c(106, 114)},
                 {"doprinos ozljede", c(116, 124)},
                 {"provizija", c(126, 134)}},
                redak);
}

}  // namespace

status provjeri_usluge(const std::vector<std::string>& linije, int izgled) {
  size_t redova = 0;
  for (size_t i = 0; i < linije.size(); ++i) {
    const std::string& l = linije[i];
    if (!daje_red(l, izgled)) continue;
    if (auto st = izgled == 2 ? redak_izgleda_2(l, i + 1) : redak_izgleda_1(l, i + 1); !st.ok())
      return st;
    ++redova;
  }
  // A file of another kind gives no row at all.
  if (redova == 0)
    return status(platform::error_kind::invalid_input,
                  "nema nijednog ugovora u obliku (" + std::to_string(izgled) + ").");
  return {};
}

platform::result<usluge_datoteke> ucitaj_usluge(platform::env& e, const std::string& path,
                                                int izgled, const citanje_linije& citanje) {
  auto bytes = platform::read_outside_file(e, path);
  if (!bytes) return bytes.error();
  const std::string ime = platform::file_name(path);
  if (auto st = strict::encoding(*bytes, 1250, ime); !st.ok()) return st;
  const std::vector<std::string> linije = linije_datoteke(*bytes);
  if (auto st = provjeri_usluge(linije, izgled); !st.ok())
    return status(st.kind(), "Datoteka " + ime + " nije učitana: " + st.message(), path);
  usluge_datoteke out;
  out.redovi = redovi_usluga(linije, izgled, citanje);
  // The rows come in the order of their lines: the k-th row is the k-th
  // line that passes the row test.
  size_t k = 0;
  for (size_t i = 0; i < linije.size() && k < out.redovi.size(); ++i) {
    const std::string& l = linije[i];
    if (!daje_red(l, izgled)) continue;
    procitani_red& r = out.redovi[k++];
    const std::string_view tekst = izgled == 2 ? stupci_datoteke(l, 37, 47) : polje_datoteke(l, 23);
    auto oib = strict::oib(utf8(tekst), {"OIB", i + 1}, izgled != 2);
    if (oib) continue;
    r.komitent.trazi = false;
    out.odbijeni_oibi.push_back(oib.error().message() +
                                " Komitent nije ni pronađen ni upisan: izaberite ga u pregledu.");
  }
  return out;
}

}  // namespace invoices
