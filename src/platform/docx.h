// Letters: an Office Open XML document (.docx) opened as a template, its
// body written anew with paragraphs and tables, and the result saved.
//
// The body is the main part's <w:body>; its section properties (page size
// and margins, the last child of the body) are kept through every change,
// and so is every other part of the package, byte for byte. Each paragraph
// and table cell carries its formatting on itself (fonts, size, bold,
// alignment, spacing), so that it reads the same whatever styles the
// template holds. Saving writes a temporary file beside the target and
// renames it over the target only when it is complete. The format as this
// code writes it: docs/formats/docx.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/status.h"

namespace platform::docx {

enum class alignment { left, center };

// How a paragraph is written. The spacing before and after is always
// written, so 0 means none, whatever the template's styles say.
struct format {
  std::string font;  // empty: the document's own
  int size_pt = 0;   // 0: the document's own
  bool bold = false;
  alignment align = alignment::left;
  int space_before_pt = 0, space_after_pt = 0;
};

class document {
 public:
  document(document&&) noexcept;
  document& operator=(document&&) noexcept;
  ~document();

  // Reads the document's main part. not_found when the file is missing;
  // damaged, naming the file, when it is no zip or no document.
  static result<document> open(const std::string& path);

  // Empties the body, keeping its section properties.
  void clear();

  // A paragraph at the end of the body. Each '\n' of `text` is a line
  // break inside the paragraph and each tab a tab; other control
  // characters, which the format cannot hold, are left out.
  void add_paragraph(std::string_view text, const format& f);

  // A table without borders, inside or outside, at the end of the body:
  // one row of cells per element of `rows`, every column
  // `column_width_pt` wide, each cell one paragraph of its text written as
  // add_paragraph writes it.
  void add_table(const std::vector<std::vector<std::string>>& rows, int column_width_pt,
                 const format& f);

  // Saves the document as `path` (which may be the file it was opened
  // from). On failure `path` is as it was.
  status save(env& e, const std::string& path);

 private:
  struct state;
  explicit document(std::unique_ptr<state> s);
  std::unique_ptr<state> s_;
};

// Writes a blank letter as `path`: one empty paragraph on an A4 page with
// margins of 2 cm, in Tahoma 12 by default. The program's own template.
status write_blank(env& e, const std::string& path);

}  // namespace platform::docx
