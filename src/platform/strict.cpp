#include "platform/strict.h"

#include <cstdint>

#include "platform/checkdigits.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace platform::strict {

namespace {

constexpr std::string_view blanks = " \t\r\n";

// The text as the message quotes it: one line, at most 32 characters.
std::string quoted(std::string_view text) {
  constexpr size_t shown = 32;
  std::string one = one_line(text);
  std::string out(first_chars(one, shown));
  if (out.size() < one.size()) out += "…";
  return "„" + out + "“";
}

status refused(const place& p, const std::string& what) {
  return status(error_kind::invalid_input, "Polje " + named(p) + ": " + what, p.field);
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The most digits before the point an amount of `decimals` places can have
// in 128 bits, with one to spare for the rounding carry.
constexpr int most_whole_digits(int decimals) { return 36 - decimals; }

}  // namespace

std::string named(const place& p) {
  if (p.line == 0) return p.field;
  return p.field + " (" + std::string(p.unit) + " " + std::to_string(p.line) + ")";
}

result<decimal> amount(std::string_view text, const place& p, const number_field& f, mark m,
                       bool may_be_empty) {
  const std::string_view t = trim(text, blanks);
  if (t.empty()) {
    if (may_be_empty) return decimal(0);
    return refused(p, "je prazno, a mora imati iznos.");
  }
  const int places =
      f.decimals < 0 ? 0 : (f.decimals > decimal::max_scale ? decimal::max_scale : f.decimals);
  size_t i = 0;
  bool negative = false;
  if (t[i] == '-' || t[i] == '+') negative = t[i++] == '-';
  std::string whole, fraction;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (digit(c)) {
      (point ? fraction : whole) += c;
      continue;
    }
    const bool is_mark = (c == '.' && m != mark::comma) || (c == ',' && m != mark::point);
    if (!is_mark || point) break;
    point = true;
  }
  if (i != t.size() || (whole.empty() && fraction.empty()))
    return refused(p, quoted(t) + " nije ispravan iznos.");
  const size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? std::string() : whole.substr(lead);
  if (static_cast<int>(whole.size()) > most_whole_digits(places))
    return refused(p, "iznos " + quoted(t) + " ima previše znamenki.");
  // Rounding half away from zero looks at the first dropped digit alone.
  if (static_cast<int>(fraction.size()) > places + 1)
    fraction.resize(static_cast<size_t>(places) + 1);
  auto v = decimal::parse((negative ? "-" : "") + (whole.empty() ? std::string("0") : whole) +
                          (fraction.empty() ? std::string() : "." + fraction));
  if (!v) return refused(p, "iznos " + quoted(t) + " ima previše znamenki.");
  const decimal value = v->rounded(places);
  if (!value.to_field(f.width, places)) {
    std::string where = f.name.empty() ? std::string("polje") : "polje " + std::string(f.name);
    return refused(p, "iznos " + quoted(t) + " ne stane u " + where + " (" +
                          std::to_string(f.width) + " znakova, " + std::to_string(places) +
                          " decimale).");
  }
  return value;
}

namespace {

// "yyyy-mm-dd" and what may follow it in an XML date.
std::optional<date> iso_day(std::string_view t, bool& shaped) {
  shaped = false;
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!digit(t[i])) return std::nullopt;
  const std::string_view tail = t.substr(10);
  if (!tail.empty()) {
    if (tail[0] != 'T' && tail[0] != 'Z' && tail[0] != '+' && tail[0] != '-') return std::nullopt;
    for (char c : tail.substr(1))
      if (!digit(c) && c != ':' && c != '.' && c != 'Z' && c != '+' && c != '-')
        return std::nullopt;
  }
  shaped = true;
  auto n = [&](size_t from, size_t len) {
    int v = 0;
    for (size_t k = from; k < from + len; ++k) v = v * 10 + (t[k] - '0');
    return v;
  };
  return date::from_ymd(n(0, 4), n(5, 2), n(8, 2));
}

}  // namespace

result<date> day(std::string_view text, const place& p, date_form form, bool may_be_empty) {
  const std::string_view t = trim(text, blanks);
  if (t.empty()) {
    if (may_be_empty) return date();
    return refused(p, "nema datuma, a mora ga imati.");
  }
  std::optional<date> d;
  const char* shape = "";
  switch (form) {
    case date_form::iso: {
      bool shaped = false;
      d = iso_day(t, shaped);
      shape = "GGGG-MM-DD";
      break;
    }
    case date_form::croatian:
      d = date::parse(t);
      shape = "DD.MM.GGGG";
      break;
    case date_form::dtos:
      if (t.size() == 8) d = date::from_dtos(t);
      shape = "GGGGMMDD";
      break;
  }
  // A text of blanks and the bare mask read as the empty date: that is no
  // day either.
  if (!d || d->empty())
    return refused(p, quoted(t) + " nije ispravan datum (" + shape + ", dan koji postoji).");
  return *d;
}

result<std::string> oib(std::string_view text, const place& p, bool may_be_empty) {
  const std::string_view t = trim(text, blanks);
  if (t.empty()) {
    if (may_be_empty) return std::string();
    return refused(p, "nema OIB-a, a mora ga imati.");
  }
  auto check = kboib(t);
  if (!check) return refused(p, quoted(t) + " nije ispravan OIB: " + check.error().message() + ".");
  if (t[10] - '0' != *check)
    return refused(p, quoted(t) + " nije ispravan OIB: kontrolna znamenka ne odgovara.");
  return std::string(t);
}

size_t first_invalid_byte(std::string_view bytes, int page) {
  if (page != utf8) {
    const codepage& cp = codepage::get(page);
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Undefined bytes decode to the C1 control of their own value.
      const char32_t c = cp.code_point(bytes[i]);
      if (c >= 0x80 && c <= 0x9F) return i;
    }
    return std::string_view::npos;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return i;  // a continuation byte first, C0/C1 (overlong) or beyond F4
    }
    if (i + len > n) return i;
    for (size_t k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += len;
  }
  return std::string_view::npos;
}

std::string encoding_name(int page) {
  if (page == utf8) return "UTF-8";
  if (page == 1250 || page == 1252) return "windows-" + std::to_string(page);
  return "CP" + std::to_string(page);
}

status encoding(std::string_view bytes, int page, std::string_view file) {
  const size_t at = first_invalid_byte(bytes, page);
  if (at == std::string_view::npos) return {};
  size_t line = 1;
  for (size_t i = 0; i < at; ++i) line += bytes[i] == '\n';
  static constexpr char hex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(bytes[at]);
  const std::string shown = {'0', 'x', hex[byte >> 4], hex[byte & 15]};
  return status(error_kind::invalid_input,
                "Datoteka " + (file.empty() ? std::string() : std::string(file) + " ") +
                    "nije ispravno zapisana u kodnoj stranici " + encoding_name(page) + ": redak " +
                    std::to_string(line) + " ima bajt " + shown + " koji ta stranica ne poznaje.",
                std::string(file));
}

result<bool> einvoice_kind(std::string_view root_name) {
  const size_t colon = root_name.find(':');
  const std::string_view local =
      colon == std::string_view::npos ? root_name : root_name.substr(colon + 1);
  if (local == "Invoice") return false;
  if (local == "CreditNote") return true;
  return status(error_kind::invalid_input,
                "Dokument " + quoted(root_name) +
                    " nije e-račun: preuzimaju se samo računi (Invoice) i odobrenja (CreditNote).",
                std::string(root_name));
}

namespace {

status refused_in_table(const dbf::record_view& r, int field, std::string_view file,
                        const std::string& what) {
  const place p{r.fields()[field].name, r.recno(), "zapis"};
  return status(error_kind::invalid_input,
                "Polje " + named(p) + " tablice " + std::string(file) + ": " + what,
                std::string(file));
}

}  // namespace

result<decimal> table_number(const dbf::record_view& r, int field, std::string_view file) {
  bool ok = true;
  const decimal v = r.number(field, &ok);
  if (!ok)
    return refused_in_table(r, field, file, quoted(trim(r.raw(field))) + " nije ispravan broj.");
  return v;
}

result<date> table_day(const dbf::record_view& r, int field, std::string_view file,
                       bool may_be_empty) {
  const dbf::field_info& f = r.fields()[field];
  date d = r.day(field);
  if (f.type == dbf::field_type::date) {
    const std::string_view raw = r.raw(field);
    if (trim(raw).empty()) {
      d = date();
    } else {
      auto parsed = date::from_dtos(raw);
      if (!parsed || parsed->empty())
        return refused_in_table(r, field, file, quoted(raw) + " nije ispravan datum.");
      d = *parsed;
    }
  }
  if (d.empty() && !may_be_empty) return refused_in_table(r, field, file, "nema datuma.");
  return d;
}

}  // namespace platform::strict
