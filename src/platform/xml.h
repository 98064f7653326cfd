// XML documents from outside: loaded safely and read by a literal path.
//
// A document is loaded from a file or a text of at most `largest` bytes. A
// document with a document type declaration (DOCTYPE) is refused: nothing
// the program reads has one, and refusing it means no entity can be
// declared, let alone fetched from a file or the network. Entity
// references other than the five predefined ones and character references
// stay as the text they are.
//
// The document's encoding is the one its declaration names: UTF-8, UTF-16
// and UTF-32 (with or without a byte order mark), ISO-8859-1, windows-1250
// and windows-1252. Any other named encoding is refused rather than read as
// garbage, and so are bytes that are not valid in the encoding named (a
// file written in windows-1250 but declared, or taken by default, as
// UTF-8): the message names the line and the byte. Texts come back in UTF-8.
//
// A value is looked up by a path from the document element down its child
// elements: the steps are separated by "/", each the child's name exactly
// as written in the file, its namespace prefix included (no namespace is
// resolved), optionally followed by a position among the children of that
// name counted from zero ("cbc:Note[1]" is the second note). The last step
// may be an attribute ("@schemeID"). A path that leads nowhere gives an
// empty text. An element's value is the text directly inside it.
//
// Error messages are Croatian and name the line of the fault.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace platform::xml {

// The largest document the loads take by default: room for an e-invoice
// with a few scanned attachments in Base64.
inline constexpr size_t largest_document = size_t{64} << 20;

class document {
 public:
  document();
  ~document();
  document(document&&) noexcept;
  document& operator=(document&&) noexcept;

  // invalid_input when the file is larger than `largest` (the message
  // names the file), or holds no well-formed XML, or bytes its encoding
  // does not allow, or has a DOCTYPE; unsupported for an encoding not read;
  // the read's own error when it cannot be read.
  static result<document> load_file(env& e, const std::string& path,
                                    size_t largest = largest_document);
  static result<document> load_text(std::string_view text, size_t largest = largest_document);

  // The document element's name as written ("Invoice", "ns2:CreditNote").
  std::string root_name() const;
  // The value at `path` (see above); empty when the path leads nowhere.
  std::string value(std::string_view path) const;
  // Whether `path` leads to an element (or attribute) at all.
  bool has(std::string_view path) const;
  // The line (from 1) the element at `path` begins on, for messages; 0
  // when the path leads to no element, or to an attribute, or the document
  // was read in a UTF-16 or UTF-32 form.
  size_t line(std::string_view path) const;
  // The document as text, one element per line.
  std::string text() const;
  // Removes every attribute of the document element (namespace
  // declarations included), so a later document can be compared by text.
  void remove_root_attributes();

 private:
  // load_text with the file's name for the messages (empty: none).
  static result<document> load_named(std::string_view text, size_t largest, std::string_view name);

  struct impl;
  std::unique_ptr<impl> p_;
};

}  // namespace platform::xml
