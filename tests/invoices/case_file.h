// What the case files of the invoice tests (tests/invoices/cases) share:
// the words of a line, the cells of a row, and the lines that describe the
// data a case starts from.
//
// Words are separated by blanks; a value with blanks is quoted
// ("Dobavljač d.o.o."). Lines of data:
//   partner skom=101 komitent="..." oib=...     a partner
//   register kpl racun=3221 imerac="..."        a record of a register
//   invoice brojkur=1 vrstakur=1 skom=101 ...   an invoice, fields of `kur`
//   line soje=0100 racund=4221 iznos=100 ...    the next cost line of the
//                                               last invoice, without suffix
//   posting racun=2211 duguje=100 ufaifa=1 ...  a posting, fields of `promet`
//   kir brojkir=1 skom=55 ...                   an outgoing invoice, fields of `kir`
//   kirline racund=12000 iznos=125 pdv=1 ...    the next line of the last one
//   item naziv="..."                            an item line (`fakture`) of it
// Dates are dd.mm.yyyy, amounts with a point, flags 1 or 0.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "platform/dbf/record.h"
#include "settings_record/catalogue.h"

namespace invoices_testing {

namespace dbf = platform::dbf;

// The words of a line; quotes keep blanks inside a word and are dropped.
inline std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string w;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) out.push_back(w);
      w.clear();
      any = false;
    } else {
      w += c;
      any = true;
    }
  }
  if (any) out.push_back(w);
  return out;
}

// The cells of a "row" line, "a | | b |" giving "a", "", "b", "".
inline std::vector<std::string> cells_of(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
    out.push_back(text.substr(from, bar - from));
  out.push_back(text.substr(from));
  return out;
}

// Without the blanks around it, and a run of blanks inside as one (the
// page's padding of codes, the reader's separators).
inline std::string trimmed(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline platform::date date_of(const std::string& v) { return *platform::date::parse(v); }

// Sets field `name` of `r` from its text by the field's kind.
inline void set_field(dbf::record& r, const std::string& name, const std::string& value,
               const std::string& where) {
  const int f = r.fields().find(name);
  ASSERT_GE(f, 0) << where << ": no field " << name;
  switch (r.fields()[f].type) {
    case dbf::field_type::numeric:
    case dbf::field_type::floating:
    case dbf::field_type::integer:
    case dbf::field_type::currency:
    case dbf::field_type::double_:
      ASSERT_TRUE(r.set_number(name, *platform::decimal::parse(value)).ok()) << where << name;
      break;
    case dbf::field_type::date:
      ASSERT_TRUE(r.set_date(name, date_of(value)).ok()) << where << name;
      break;
    case dbf::field_type::logical:
      ASSERT_TRUE(r.set_flag(name, value == "1").ok()) << where << name;
      break;
    default:
      ASSERT_TRUE(r.set_text(name, value).ok()) << where << name;
  }
}

// Sets the fields named "field=value" in w[from] ... of `r`; with a line
// suffix ("1" ... "b") each field takes it, `soje` of line 1 excepted.
inline void fields(dbf::record& r, const std::vector<std::string>& w, size_t from,
                   const std::string& where, const std::string& suffix_of_line = "-") {
  for (size_t i = from; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    ASSERT_NE(eq, std::string::npos) << where << ": " << w[i];
    std::string field = w[i].substr(0, eq);
    if (suffix_of_line != "-" && !(field == "soje" && suffix_of_line == "1"))
      field += suffix_of_line;
    set_field(r, field, w[i].substr(eq + 1), where);
  }
}

// The invoice being described, its book ("kur" or "kir") and the count of
// its lines.
struct described_invoice {
  std::unique_ptr<dbf::record> record;
  std::string alias = "kur";
  size_t lines = 0;
};

// Writes the invoice being described into its book.
inline void flush_invoice(app::workspace& ws, described_invoice& invoice,
                          const std::string& where) {
  if (!invoice.record) return;
  auto n = ws.tables.mirrored(invoice.alias)->insert(*invoice.record);
  EXPECT_TRUE(n.ok()) << where << ": " << (n.ok() ? "" : n.error().describe());
  invoice.record.reset();
}

// Takes a line of data (partner, register, invoice, line, posting); false
// for any other line.
inline bool data_line(app::workspace& ws, described_invoice& invoice,
                      const std::vector<std::string>& w, const std::string& where) {
  const std::string& k = w.at(0);
  if (k == "partner" || k == "register") {
    const std::string alias = k == "partner" ? "kom" : w.at(1);
    auto t = ws.tables.get(alias);
    EXPECT_TRUE(t) << where << ": no table " << alias;
    if (!t) return true;
    auto r = t->blank();
    fields(r, w, k == "partner" ? 1 : 2, where);
    EXPECT_TRUE(t->append(r).ok()) << where;
  } else if (k == "invoice" || k == "kir") {
    flush_invoice(ws, invoice, where);
    const bool kir = k == "kir";
    invoice.alias = kir ? "kir" : "kur";
    invoice.record =
        std::make_unique<dbf::record>(ws.tables.mirrored(invoice.alias)->table()->blank());
    invoice.lines = 0;
    static int code = 0;
    EXPECT_TRUE(
        invoice.record->set_text(kir ? "codekir" : "codekur", "C" + std::to_string(++code)).ok());
    EXPECT_TRUE(invoice.record->set_number(kir ? "vrstakir" : "vrstakur", 1).ok());
    fields(*invoice.record, w, 1, where);
  } else if (k == "line" || k == "kirline") {
    EXPECT_TRUE(invoice.record) << where << ": a line without an invoice";
    const size_t most = k == "line" ? invoices::sufiksi.size() : 8;
    if (!invoice.record || invoice.lines >= most) {
      ADD_FAILURE() << where << ": too many lines";
      return true;
    }
    fields(*invoice.record, w, 1, where, std::string(invoices::sufiksi[invoice.lines++]));
  } else if (k == "item") {
    EXPECT_TRUE(invoice.record && invoice.alias == "kir") << where << ": an item without an invoice";
    if (!invoice.record) return true;
    auto t = ws.tables.get("fakture");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("codekir", invoice.record->text("codekir")).ok());
    fields(r, w, 1, where);
    EXPECT_TRUE(t->append(r).ok()) << where;
  } else if (k == "posting") {
    auto r = ws.tables.promet().table()->blank();
    static int code = 0;
    EXPECT_TRUE(r.set_text("codepro", "P" + std::to_string(++code)).ok());
    EXPECT_TRUE(r.set_text("codedok", "DOK1").ok());
    fields(r, w, 1, where);
    EXPECT_TRUE(ws.tables.promet().insert(r).ok()) << where;
  } else {
    return false;
  }
  return true;
}

// Sets the settings named "name=value" in w[1] ... (a line "set
// korobveznikpdv=1 korgodina=2019"): flags 1 or 0, dates dd.mm.yyyy.
inline void set_settings(app::workspace& ws, const std::vector<std::string>& w,
                         const std::string& where) {
  for (size_t i = 1; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    ASSERT_NE(eq, std::string::npos) << where;
    const std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
    const settings::setting_info* s = settings::find_setting(k);
    ASSERT_TRUE(s) << where << ": no setting " << k;
    std::visit(
        [&](auto place) {
          using T = std::remove_reference_t<decltype(ws.settings.*place)>;
          if constexpr (std::is_same_v<T, std::string>)
            ws.settings.*place = v;
          else if constexpr (std::is_same_v<T, bool>)
            ws.settings.*place = v == "1";
          else if constexpr (std::is_same_v<T, platform::decimal>)
            ws.settings.*place = *platform::decimal::parse(v);
          else
            ws.settings.*place = v.empty() ? platform::date() : date_of(v);
        },
        s->place);
  }
}

// Runs the cases of `file` (in tests/invoices/cases), each from "case NAME"
// to "end", "#" opening a comment line. Each case is a fresh `Case` with a
// `name`, `ws()` and the `invoice` being described; the data lines go to
// data_line(), every other line to its `step(words, line, where)`, which is
// false for a word it does not know, and "end" to its `finish(where)`.
template <class Case>
void run_cases(const std::string& file) {
  std::ifstream in(std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/cases/" + file);
  ASSERT_TRUE(in) << file;
  std::unique_ptr<Case> c;
  int number = 0, cases = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0].starts_with('#')) continue;
    const std::string where = file + ":" + std::to_string(number) + (c ? " (" + c->name + ")" : "");
    SCOPED_TRACE(where);
    if (w[0] == "case") {
      c = std::make_unique<Case>();
      c->name = line.substr(5);
      ++cases;
      continue;
    }
    ASSERT_TRUE(c) << where << ": outside a case";
    if (data_line(c->ws(), c->invoice, w, where)) continue;
    if (w[0] == "end") {
      c->finish(where);
      c.reset();
      continue;
    }
    if (!c->step(w, line, where)) ADD_FAILURE() << where << ": what is " << w[0];
  }
  EXPECT_FALSE(c) << file << ": the last case has no end";
  EXPECT_GT(cases, 0) << file;
}

}  // namespace invoices_testing
