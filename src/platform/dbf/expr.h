// xBase expressions over the fields of a table.
//
// Index orders are defined by key expressions ("UPPER(komitent)",
// "DTOS(datum)+codedok") and conditions ("LEN(ALLTRIM(racun))=3"), the way
// dBase programs write them, so that the table catalogue can state them as
// the other programs of the family do. An expression is compiled once
// against a table's layout and then evaluated for many records.
//
// Text values are bytes in the table's code page (literals are converted
// from UTF-8 when compiling). Comparisons of text with = ignore trailing
// blanks (the program runs with exact comparison on); == compares bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/structure.h"

namespace platform::dbf {

enum class value_kind { text, number, date, logical };

struct value {
  value_kind kind = value_kind::logical;
  std::string text;  // code-page bytes
  decimal number;
  platform::date day;
  bool flag = false;
};

struct expr_node;

class expression {
 public:
  expression();
  ~expression();
  expression(expression&&) noexcept;
  expression& operator=(expression&&) noexcept;

  // Compiles `source` (UTF-8) against the fields of `fields`; invalid_input
  // naming the position for bad syntax, an unknown field or function, or
  // operands of the wrong types. The layout must outlive the expression.
  static result<expression> compile(std::string_view source, const layout& fields);

  value_kind kind() const;
  // Longest text the expression yields (text expressions), so that keys can
  // be padded to one width.
  int width() const;
  // Decimals of a number expression's result where they are known (the
  // field's decimals for a numeric field), for key encoding.
  int decimals() const;
  // The field index when the expression is a single field, else -1.
  int single_field() const;

  value eval(const record_view& r) const;
  // The same into `out`, reusing its text buffer: an order built over many
  // records evaluates into one value and allocates nothing once it has grown.
  void eval(const record_view& r, value& out) const;
  // eval for logical expressions.
  bool test(const record_view& r) const;

  const std::string& source() const { return source_; }

 private:
  std::unique_ptr<expr_node> root_;
  std::string source_;
};

}  // namespace platform::dbf
