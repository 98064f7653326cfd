/*
 * Reads typed text into numbers and dates and formats numbers back for the entry fields, without
 * knowing which book a field belongs to. One table of digit counts per form drives the reading,
 * the display and the length of a number field, so the three stay in step. The functions that
 * store a value assign it only after the last check, so refused text leaves the target unchanged.
 */
#include "invoices/entry/polja_unosa.h"

#include "ledger/upis.h"

namespace invoices {

using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// How many digits a number field takes before its decimal point, and after.
struct mjera {
  int cijelih, decimala;
};
mjera mjera_broja(oblik o) {
  switch (o) {
    case oblik::postotak:
      return {3, 3};
    case oblik::tecaj:
      return {5, 5};
    case oblik::broj:
      return {6, 0};
    // Amounts; a date would land here too, so duljina_broja answers for dates before asking.
    default:
      return {7, 2};
  }
}

status kriv(std::string text, std::string_view typed) {
  return status(error_kind::invalid_input, std::move(text), std::string(typed));
}

}  // namespace

platform::result<decimal> broj_upisa_polja(oblik o, std::string_view tekst) {
  auto v = ledger::iznos_upisa(tekst, mjera_broja(o).decimala);
  if (!v) return v.error();
  if (o == oblik::postotak && v->sign() < 0) return kriv("Postotak ne može biti negativan.", tekst);
  // The limit is 10 to the power of the whole digits: for a rate 1000, so 999,999 passes and 1000
  // is refused.
  decimal top(1);
  for (int i = 0; i < mjera_broja(o).cijelih; ++i) top *= decimal(10);
  if ((v->sign() < 0 ? -*v : *v) >= top)
    return kriv("Upisani broj je prevelik (najviše " + std::to_string(mjera_broja(o).cijelih) +
                    " znamenki prije decimalnog zareza).",
                tekst);
  return v;
}

std::string prikaz_broja(const decimal& v, oblik o) {
  return v.format(mjera_broja(o).decimala, ',', o == oblik::iznos ? '.' : 0);
}

int duljina_broja(oblik o) {
  if (o == oblik::datum) return 10;
  // Digits, the sign, the comma and the thousands points.
  const int digits = mjera_broja(o).cijelih;
  // An amount gives 7 + 2 + 2 + 6 / 3 = 13, the length of "-1.234.567,89".
  return digits + mjera_broja(o).decimala + 2 + (o == oblik::iznos ? (digits - 1) / 3 : 0);
}

status upisi_datum(platform::date& d, std::string_view tekst) {
  auto typed = ledger::datum_upisa(tekst);
  if (!typed) return typed.error();
  d = *typed;
  return {};
}

status upisi_cijeli(int64_t& n, int64_t najvise, const char* preveliki, std::string_view tekst) {
  auto v = ledger::broj_upisa(tekst);
  if (!v) return v.error();
  if (*v < 0 || *v > najvise) return kriv(preveliki, tekst);
  n = *v;
  return {};
}

int sirina_teksta(const app::workspace& ws, const char* alias, const std::string& polje) {
  auto t = ws.tables.get(alias);
  // To the caller 0 means no limit, so an unavailable table, a missing field and a memo all leave
  // the box unlimited.
  if (!t) return 0;
  const auto& l = t->fields();
  const int f = l.find(polje);
  if (f < 0 || l[f].type != platform::dbf::field_type::character) return 0;
  return l[f].width;
}

}  // namespace invoices
