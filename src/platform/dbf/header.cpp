/*
 * Turns the leading bytes of a table file into a checked header with its field list, and turns a
 * table definition into such bytes. Reading runs in two passes: the 32 fixed bytes give the
 * header's length, then the whole header is parsed and measured against the file's size. Writing
 * validates the definition while it lays descriptors into a zero-filled buffer. Both directions
 * place a record's fields one after another from offset 1 and share the dialect and code-page
 * mappings. The functions keep no state between calls.
 */
#include "platform/dbf/header.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/bytes.h"

namespace platform::dbf {

namespace {

status damaged(const std::string& name, std::string why) {
  return status(error_kind::damaged, "Tablica " + name + " je oštećena (" + why + ").",
                name + ": " + why);
}

// Several version bytes fold into one dialect, so code that branches on the dialect needs no case
// for each. The raw byte stays in header::version. On false, `d` is left untouched.
bool known_version(uint8_t v, dialect& d) {
  switch (v) {
    case 0x03:
    case 0x83:
    case 0x8B:
    case 0xF5:
    case 0x30:
    case 0x31:
      d = static_cast<dialect>(v);
      return true;
    case 0x02:  // FoxBASE
    case 0xFB:  // FoxBASE with memo
      d = dialect::dbase3;
      return true;
    case 0x32:  // Visual FoxPro 9 with varchar fields
      d = dialect::vfp;
      return true;
    case 0x04:  // dBase IV without memo
      d = dialect::dbase3;
      return true;
    default:
      return false;
  }
}

bool vfp(dialect d) { return d == dialect::vfp || d == dialect::vfp_autoinc; }

bool valid_type(char t) {
  switch (t) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
    case 'G':
    case 'I':
    case 'B':
    case 'T':
    case 'Y':
    case 'V':
    case 'Q':
    case 'W':
    case '0':
    case 'P':
      return true;
    default:
      return false;
  }
}

}  // namespace

int codepage_of_mark(uint8_t mark) {
  switch (mark) {
    case 0x01:
      return 437;
    case 0x02:
      return 850;
    case 0x03:
      return 1252;
    case 0x64:
      return 852;
    case 0xC8:
      return 1250;
    default:
      return 1250;  // unmarked tables of this family are windows-1250
  }
}

// Not an exact inverse of codepage_of_mark: a code page outside the list is marked 0xC8, so it
// will be read back as 1250.
uint8_t mark_of_codepage(int cp) {
  switch (cp) {
    case 437:
      return 0x01;
    case 850:
      return 0x02;
    case 1252:
      return 0x03;
    case 852:
      return 0x64;
    default:
      return 0xC8;
  }
}

bool fpt_memo(dialect d) { return d == dialect::foxpro2_memo || vfp(d); }

bool has_memo_fields(const table_def& def) {
  return std::any_of(def.fields.begin(), def.fields.end(),
                     [](const field_def& f) { return is_memo_type(f.type); });
}

// The size check must come first, since the reads below go up to byte 29. Lengths and count are
// taken as they stand; only parse_header checks them, and `fields` stays empty.
result<header> parse_prefix(std::string_view bytes, const std::string& name) {
  if (bytes.size() < header_prefix) return damaged(name, "zaglavlje je prekratko");
  header h;
  h.version = static_cast<uint8_t>(bytes[0]);
  if (!known_version(h.version, h.format))
    return damaged(name, "nepoznata vrsta tablice " + std::to_string(h.version));
  const char* p = bytes.data();
  h.count = le32(p + at_count);
  h.header_length = le16(p + 8);
  h.record_length = le16(p + 10);
  h.change = le32(p + at_change);
  h.flags = static_cast<uint8_t>(p[at_flags]);
  h.codepage_mark = static_cast<uint8_t>(p[at_codepage]);
  return h;
}

result<header> read_header(platform::file& f, const std::string& name, std::string* bytes) {
  std::string head(header_prefix, '\0');
  auto n = f.read_at(0, head.data(), head.size());
  if (!n) return n.error();
  // A read may return fewer bytes than asked for; shrinking to what arrived lets parse_prefix
  // refuse a short file instead of reading padding zeros as a header.
  head.resize(*n);
  auto pre = parse_prefix(head, name);
  if (!pre) return pre.error();
  if (pre->header_length > header_prefix) {
    // The second read starts at 0 again, so `head` holds the header in one piece and parse_header
    // can index it by file position.
    head.resize(pre->header_length);
    auto m = f.read_at(0, head.data(), head.size());
    if (!m) return m.error();
    head.resize(*m);
  }
  auto size = f.size();
  if (!size) return size.error();
  auto parsed = parse_header(head, *size, name);
  // `bytes` is filled only on success; after an error the caller's string is unchanged.
  if (parsed && bytes) *bytes = std::move(head);
  return parsed;
}

result<header> parse_header(std::string_view bytes, uint64_t file_size, const std::string& name) {
  auto pr = parse_prefix(bytes, name);
  if (!pr) return pr.error();
  header h = std::move(*pr);
  // The least length is the fixed part plus the terminator, 33 bytes. A header of just that size
  // passes here but is refused below for having no fields.
  if (h.header_length < header_prefix + 1) return damaged(name, "pogrešna duljina zaglavlja");
  if (h.header_length > bytes.size() || h.header_length > file_size)
    return damaged(name, "zaglavlje je dulje od datoteke");
  if (h.record_length < 1) return damaged(name, "pogrešna duljina zapisa");

  // Field descriptors run from byte 32 to the 0x0D terminator.
  size_t pos = header_prefix;
  int offset = 1;  // the deletion byte comes first
  int null_bits = 0;
  bool terminated = false;
  // With one field the descriptor fills bytes 32 to 63 and the terminator is byte 64, so
  // header_length must be at least 65. At 64 the loop ends without a terminator and the table is
  // refused.
  while (pos < h.header_length) {
    if (bytes[pos] == 0x0D) {
      terminated = true;
      break;
    }
    if (pos + 32 > h.header_length) return damaged(name, "opis polja prelazi zaglavlje");
    const char* d = bytes.data() + pos;
    field_info f;
    size_t n = 0;
    while (n < 11 && d[n] != '\0') ++n;
    f.name.assign(d, n);
    // Names are ASCII; anything else marks a header that is not one.
    for (char c : f.name)
      if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) > 0x7E)
        return damaged(name, "neispravno ime polja");
    if (f.name.empty()) return damaged(name, "polje bez imena");
    char t = d[11];
    if (!valid_type(t)) return damaged(name, std::string("nepoznata vrsta polja ") + f.name);
    f.type = t == 'P' ? field_type::general : static_cast<field_type>(t);
    f.width = static_cast<uint8_t>(d[16]);
    f.decimals = static_cast<uint8_t>(d[17]);
    f.flags = vfp(h.format) ? static_cast<uint8_t>(d[18]) : 0;
    // Character fields longer than 255: the decimals byte carries the high byte.
    if (f.type == field_type::character && !vfp(h.format) && f.decimals > 0) {
      // Width byte 44 with decimals byte 1 gives 44 + 256 = 300 characters. The decimals are then
      // cleared, because they were part of the length.
      f.width += f.decimals * 256;
      f.decimals = 0;
    }
    if (f.width <= 0) return damaged(name, "polje " + f.name + " nema duljinu");
    f.offset = offset;
    offset += f.width;
    // Bits are numbered in field order, so skipping a field would shift the ones after it.
    // Nullable character, varchar and numeric fields get null bits 0, 1 and 3; bit 2 is the
    // varchar's length bit.
    if (f.type != field_type::nullflags && (f.flags & field_nullable)) f.null_bit = null_bits++;
    if (f.type == field_type::varchar || f.type == field_type::varbinary) {
      // Visual FoxPro keeps a "how long" bit per variable field after the null bits.
      null_bits++;
    }
    h.fields.push_back(std::move(f));
    pos += 32;
  }
  if (!terminated) return damaged(name, "zaglavlje nema završni znak");
  if (h.fields.empty()) return damaged(name, "tablica nema polja");
  // `offset` now counts the deletion byte plus all widths: fields of 10 and 8 need a record length
  // of 19.
  if (offset != h.record_length) return damaged(name, "duljine polja ne odgovaraju duljini zapisa");
  // Widened to 64 bits before multiplying, since a 32-bit count times the record length can
  // overflow. A 97-byte header with 10 records of 19 bytes needs 287 bytes; a longer file is
  // accepted.
  uint64_t need =
      static_cast<uint64_t>(h.header_length) + static_cast<uint64_t>(h.count) * h.record_length;
  if (need > file_size)
    return damaged(
        name, "datoteka je kraća nego što zaglavlje kaže (" + std::to_string(h.count) + " zapisa)");
  return h;
}

layout make_layout(const header& h) {
  return layout(h.fields, h.record_length, codepage::get(codepage_of_mark(h.codepage_mark)),
                h.format);
}

// The record count needs no write, as the buffer starts as zeros. The record length is filled in
// last, once the widths are summed.
result<std::string> build_header(const table_def& def, platform::date today) {
  auto bad = [&](std::string why) {
    return status(error_kind::invalid_input,
                  "Tablica " + def.name + " se ne može napraviti: " + why + ".", def.name);
  };
  if (def.fields.empty()) return bad("nema polja");
  bool is_vfp = vfp(def.format);
  bool memo = has_memo_fields(def);
  if (memo && (def.format == dialect::dbase3))
    return bad("dBase III tablica bez memo datoteke ne može imati memo polja");

  std::vector<field_def> fields = def.fields;
  int nullable = 0;
  for (const auto& f : fields)
    if (f.flags & field_nullable) ++nullable;
  if (nullable > 0) {
    if (!is_vfp) return bad("samo Visual FoxPro tablice imaju polja bez vrijednosti");
    // One bit per nullable field, rounded up to whole bytes: 9 fields take 2. Length bits are not
    // needed, because the switch below refuses varchar and varbinary.
    fields.push_back({"_NullFlags", field_type::nullflags, (nullable + 7) / 8, 0,
                      static_cast<uint8_t>(field_system | field_binary)});
  }

  // Two Visual FoxPro fields give 32 + 64 + 1 + 263 = 360 bytes. The limit below exists because
  // the length is stored in 16 bits.
  size_t hl = header_prefix + 32 * fields.size() + 1 + (is_vfp ? vfp_backlink : 0);
  if (hl > 0xFFFF) return bad("previše polja");
  std::string out(hl, '\0');
  char* p = out.data();
  p[0] = static_cast<char>(static_cast<uint8_t>(def.format));
  // The year is stored as an offset from 1900, so 2024 becomes 124. An empty date is written as
  // year 0, month 1, day 1.
  p[1] = static_cast<char>(today.empty() ? 0 : (today.year() - 1900) % 256);
  p[2] = static_cast<char>(today.empty() ? 1 : today.month());
  p[3] = static_cast<char>(today.empty() ? 1 : today.day());
  put_le16(p + 8, static_cast<uint16_t>(hl));
  p[at_flags] = static_cast<char>(is_vfp && memo ? flag_memo : 0);
  p[at_codepage] = static_cast<char>(mark_of_codepage(def.codepage));

  int offset = 1;
  size_t pos = header_prefix;
  std::vector<std::string> seen;
  for (const auto& f : fields) {
    std::string up;
    // Only ASCII letters are raised; other bytes pass through and are refused by the character
    // check below. Names differing only in case therefore count as duplicates.
    for (char c : f.name) up += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    bool system = f.type == field_type::nullflags;
    if (up.empty() || up.size() > 10)
      return bad("ime polja „" + f.name + "“ nije od 1 do 10 znakova");
    for (char c : up)
      if (!system && !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        return bad("ime polja „" + f.name + "“ ima nedopušten znak");
    if (!system && !(up[0] >= 'A' && up[0] <= 'Z'))
      return bad("ime polja „" + f.name + "“ ne počinje slovom");
    for (const auto& s : seen)
      if (s == up) return bad("polje „" + f.name + "“ je navedeno dvaput");
    seen.push_back(up);

    int width = f.width, decimals = f.decimals;
    switch (f.type) {
      case field_type::character:
        if (width < 1 || width > 254) return bad("polje " + f.name + " mora imati 1 do 254 znaka");
        decimals = 0;
        break;
      case field_type::numeric:
      case field_type::floating:
        if (width < 1 || width > 20)
          return bad("brojčano polje " + f.name + " mora imati 1 do 20 znakova");
        // Decimals leave room for the point and one digit before it: width 5 allows 3 decimals, as
        // in 9.999.
        if (decimals < 0 || (decimals > 0 && decimals > width - 2))
          return bad("polje " + f.name + " ima previše decimala za svoju duljinu");
        break;
      case field_type::date:
        width = 8, decimals = 0;
        break;
      case field_type::logical:
        width = 1, decimals = 0;
        break;
      case field_type::memo:
      case field_type::general:
      case field_type::blob:
        width = is_vfp ? 4 : 10, decimals = 0;
        break;
      case field_type::integer:
        if (!is_vfp)
          return bad("polje " + f.name + ": cijeli brojevi postoje samo u Visual FoxPro tablicama");
        width = 4, decimals = 0;
        break;
      case field_type::double_:
      case field_type::datetime:
      case field_type::currency:
        if (!is_vfp)
          return bad("polje " + f.name + ": ta vrsta postoji samo u Visual FoxPro tablicama");
        width = 8;
        if (f.type == field_type::currency) decimals = 4;
        if (f.type == field_type::datetime) decimals = 0;
        break;
      // Keeps the byte count worked out when the field was appended.
      case field_type::nullflags:
        break;
      default:
        return bad("vrsta polja " + f.name + " se ne podržava pri izradi");
    }
    char* d = p + pos;
    // The name has at most 10 bytes, so the eleventh stays zero and ends it for the reader.
    std::memcpy(d, up.data(), up.size());
    d[11] = static_cast<char>(f.type);
    if (is_vfp) put_le32(d + 12, static_cast<uint32_t>(offset));
    d[16] = static_cast<char>(width);
    d[17] = static_cast<char>(decimals);
    d[18] = static_cast<char>(is_vfp ? f.flags : 0);
    offset += width;
    pos += 32;
  }
  if (offset > 0xFFFF) return bad("zapis je predug");
  put_le16(p + 10, static_cast<uint16_t>(offset));
  // Follows the last descriptor directly; in Visual FoxPro tables the 263 bytes after it stay
  // zero.
  p[pos] = 0x0D;
  return out;
}

}  // namespace platform::dbf
