// Outside files read whole, within a bound.
//
// A file the user chooses to import (a statement, a student-service or
// invoicing file, an item list, an e-invoice) was written by another
// program and can be anything, a disk image as well as a text. Each
// reader that takes such a file whole into memory reads it through here,
// so that a wrong choice is refused with a message naming the file rather
// than filling the memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace platform {

// The most bytes an import reads of an outside file by default: the XML
// import's bound (xml.h), room for an e-invoice with scanned attachments.
inline constexpr uint64_t largest_outside_file = uint64_t{64} << 20;

// A bound as the messages give it: "64 MB", or bytes below a megabyte
// ("999 bajtova").
std::string size_text(uint64_t bytes);

// The bytes of an outside file, read whole when it has at most `largest`
// of them. invalid_input "Datoteka <name> je prevelika: ima više od 64 MB."
// when it has more (nothing is read); the read's own error otherwise.
result<std::string> read_outside_file(env& e, const std::string& path,
                                      uint64_t largest = largest_outside_file);

// Whether an outside file's bytes begin as an XML document does (after a
// byte-order mark and blanks, a "<"): an e-invoice chosen where a text or a
// workbook was asked for, which the refusal names as such.
bool looks_like_xml(std::string_view bytes);

}  // namespace platform
