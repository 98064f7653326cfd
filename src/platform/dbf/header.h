// The header of a .dbf file: what it says about the table, how it is
// checked against the file, and how we write one (docs/formats/dbf.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/structure.h"
#include "platform/env.h"

namespace platform::dbf {

inline constexpr size_t header_prefix = 32;  // fixed part before the field descriptors
inline constexpr size_t vfp_backlink = 263;  // Visual FoxPro's database path after them

// Bytes of the fixed part that the writers change.
inline constexpr size_t at_update_date = 1;  // YY MM DD
inline constexpr size_t at_count = 4;        // uint32 little-endian
inline constexpr size_t at_change = 20;      // uint32: our change counter (see dbf.md)
inline constexpr size_t at_flags = 28;
inline constexpr size_t at_codepage = 29;

enum : uint8_t { flag_cdx = 0x01, flag_memo = 0x02, flag_dbc = 0x04 };

struct header {
  uint8_t version = 0;
  dialect format = dialect::vfp;
  uint32_t count = 0;
  uint32_t change = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  uint8_t flags = 0;
  uint8_t codepage_mark = 0;
  std::vector<field_info> fields;
};

// Reads a header from the first bytes of a file (at least header_length of
// them when there are that many) and checks it against the file's size.
// `name` goes into the messages. damaged when anything does not add up:
// an unknown version, field descriptors that overrun the header, field
// widths that do not sum to the record length, a record count the file is
// too short for.
result<header> parse_header(std::string_view bytes, uint64_t file_size, const std::string& name);

// The header of the table open in `f`, read as an open reads it: the
// fixed bytes, then the whole header they give the length of, then the
// file's size, taken after the header (another open may be appending, and
// its records reach the file before its count reaches the header). `bytes`,
// when given, gets the header's bytes.
result<header> read_header(platform::file& f, const std::string& name,
                           std::string* bytes = nullptr);

// The 32 fixed bytes alone: version, count, lengths (for refreshes).
result<header> parse_prefix(std::string_view bytes, const std::string& name);

// A complete header for a new table (no records). invalid_input for a
// definition no dBase program could open: bad names, widths or types.
result<std::string> build_header(const table_def& def, platform::date today);

// Layout of an open table from its header.
layout make_layout(const header& h);

// Code-page marks of byte 29 and the code pages they stand for.
int codepage_of_mark(uint8_t mark);
uint8_t mark_of_codepage(int codepage);

bool has_memo_fields(const table_def& def);
// Whether the memo file is an .fpt (FoxPro) or a .dbt (dBase).
bool fpt_memo(dialect d);

}  // namespace platform::dbf
