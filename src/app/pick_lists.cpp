/*
 * Turns registers, invoice books and settings into the rows a picker shows, each with a display
 * text and a code. The table builders share one path: collect rows from the undeleted records,
 * return at once if the scan fails, sort, then fill the target. A failed build therefore leaves
 * the earlier list as it was. The register lists also drop repeated rows after sorting, while the
 * invoice lists keep them. The two lists taken from the settings read no table and cannot fail.
 */
#include "app/pick_lists.h"

#include <algorithm>
#include <set>

#include "app/texts.h"
#include "platform/codepage.h"
#include "platform/dbf/live.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace app {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// Drops the decimals, so 12.9 gives 12; a value that yields no 64-bit integer gives 0.
int whole(const decimal& d) {
  auto v = d.truncated(0).to_int64();
  return v ? static_cast<int>(*v) : 0;
}

// Visits the undeleted records of a table.
status each(const workspace& ws, const char* alias,
            const std::function<void(const dbf::record_view&)>& f) {
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  return dbf::for_each_live(**t, f);
}

// Keeps the first row of each text and code pair, so the sorted order survives. Rows sharing a
// code but differing in text both stay; amount and book are not compared. The set copies the
// strings, which is why the row can still be moved afterwards.
void unique_rows(pick_list& l) {
  std::set<std::pair<std::string, std::string>> seen;
  pick_list out;
  for (auto& r : l)
    if (seen.emplace(r.text, r.code).second) out.push_back(std::move(r));
  l.swap(out);
}

// A column the table lacks reads as empty text, so the list is still built without it.
std::string field_of(const dbf::record_view& r, const char* name) {
  int f = r.fields().find(name);
  return f < 0 ? std::string() : r.text(f);
}

// "     1234,56": an amount in a width with two decimals, as the lists show it.
std::string amount_in(const decimal& v, int width) {
  // An amount too wide for the field shows as asterisks of the same width, keeping the columns
  // aligned.
  auto t = v.to_field(width, 2);
  std::string s = t ? *t : std::string(static_cast<size_t>(width), '*');
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Counts code points, not bytes, so a two-byte letter such as "č" is never cut in half and takes
// one place. Shorter text is filled with blanks up to n; count cannot pass n, so the subtraction
// does not wrap.
std::string first_chars(const std::string& utf8, size_t n) {
  size_t pos = 0, count = 0;
  while (pos < utf8.size() && count < n) {
    (void)platform::next_code_point(utf8, pos);
    ++count;
  }
  std::string out = utf8.substr(0, pos);
  out.append(n - count, ' ');
  return out;
}

// Longer text is returned whole: with n = 5, "42" gets three blanks in front, while "123456"
// widens the row by one.
std::string right_aligned(const std::string& s, size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

}  // namespace

// In the name form the row's code is the collation key of the name, not the partner's code, so
// partners with the same name and key fold into one row.
status build_ardob(workspace& ws, bool name_form) {
  struct row {
    pick_row p;
    int64_t value;
    std::string key;
  };
  std::vector<row> rows;
  const auto& hr = platform::collation::croatian();
  status st = each(ws, "kom", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "skom"), name = field_of(r, "komitent");
    if (name_form) {
      // The key is made from the stored bytes of the field, not from the converted text that is
      // displayed.
      int f = r.fields().find("komitent");
      std::string key = f < 0 ? std::string() : hr.key(r.raw_text(f));
      rows.push_back({{name, key}, 0, key});
    } else {
      rows.push_back({{code + " " + name, code}, numeric_value(code), {}});
    }
  });
  if (!st.ok()) return st;
  // Stable, so partners with equal values or keys keep their table order.
  std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
    return name_form ? a.key < b.key : a.value < b.value;
  });
  ws.ardob.clear();
  for (auto& r : rows) ws.ardob.push_back(std::move(r.p));
  unique_rows(ws.ardob);
  return {};
}

status build_aroje(workspace& ws) {
  pick_list l;
  status st = each(ws, "oje", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "soje");
    l.push_back({code + " " + field_of(r, "poje"), code});
  });
  if (!st.ok()) return st;
  // Codes compare as text here, not by value: "10" comes before "9".
  std::stable_sort(l.begin(), l.end(),
                   [](const pick_row& a, const pick_row& b) { return a.code < b.code; });
  unique_rows(l);
  ws.aroje = std::move(l);
  return {};
}

status build_arkpl(workspace& ws, bool every) {
  pick_list l;
  status st = each(ws, "kpl", [&](const dbf::record_view& r) {
    std::string acc = field_of(r, "racun");
    // Blanks around the account do not count towards its length: "1234" is left out, "12345" is
    // taken.
    if (every || platform::trimmed(acc).size() > 4)
      l.push_back({acc + " " + field_of(r, "imerac"), acc});
  });
  if (!st.ok()) return st;
  std::stable_sort(l.begin(), l.end(),
                   [](const pick_row& a, const pick_row& b) { return a.code < b.code; });
  unique_rows(l);
  ws.arkpl = std::move(l);
  return {};
}

status build_arpoz(workspace& ws, bool budget_form) {
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, "poz", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "pozicija");
    rows.push_back({numeric_value(code), {code + " " + field_of(r, "imepoz"), code}});
  });
  if (!st.ok()) return st;
  if (budget_form)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.code < b.second.code; });
  ws.arpoz.clear();
  // Added after the sort so that it stays on top. Its empty code tells it apart from a real
  // position, and the blanks bring the text to 120 characters.
  if (budget_form) ws.arpoz.push_back({"sve aktivnosti" + std::string(106, ' '), ""});
  for (auto& r : rows) ws.arpoz.push_back(std::move(r.second));
  unique_rows(ws.arpoz);
  return {};
}

// Code and name are joined without a blank between them, unlike in the other register lists. The
// heading row has an empty code and is padded to 172 characters.
status build_arprog(const workspace& ws, pick_list& out) {
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, "programi", [&](const dbf::record_view& r) {
    std::string code = field_of(r, "sprog");
    rows.push_back({numeric_value(code), {code + field_of(r, "imeprog"), code}});
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  out.push_back({"svi programi" + std::string(160, ' '), ""});
  for (auto& r : rows) out.push_back(std::move(r.second));
  unique_rows(out);
  return {};
}

namespace {

// The column names that differ between the two books come in as parameters; "placeno" and
// "komitent" are common to both.
status build_invoice_list(const workspace& ws, const char* alias, const char* number,
                          const char* day, const char* amount, const char* book, bool with_book,
                          pick_list& out) {
  auto t = ws.tables.get(alias);
  if (!t) return data::not_open(alias);
  // The fields are found once: a book holds a hundred thousand invoices.
  const auto& l = t->fields();
  const int f_number = l.find(number), f_day = l.find(day), f_amount = l.find(amount),
            f_paid = l.find("placeno"), f_name = l.find("komitent"), f_book = l.find(book);
  // A missing column counts as a default decimal instead of stopping the list.
  auto value = [](const dbf::record_view& r, int f) { return f < 0 ? decimal() : r.number(f); };
  std::vector<std::pair<int64_t, pick_row>> rows;
  status st = each(ws, alias, [&](const dbf::record_view& r) {
    int64_t n = whole(value(r, f_number));
    // What is still unpaid: 1000,00 with 250,00 paid shows 750,00.
    decimal open = value(r, f_amount) - value(r, f_paid);
    std::string text = right_aligned(std::to_string(n), 5) + "  " +
                       (f_day < 0 ? "" : r.day(f_day).to_string()) + " " +
                       first_chars(f_name < 0 ? std::string() : r.text(f_name), 23) + " " +
                       amount_in(open, 12);
    pick_row p{text, std::to_string(n), open, with_book ? whole(value(r, f_book)) : 0};
    rows.push_back({n, std::move(p)});
  });
  if (!st.ok()) return st;
  // Highest number first; equal numbers stay in table order. Repeated rows are kept, since
  // comparing text and code alone would merge look-alike invoices of different books.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  out.clear();
  for (auto& r : rows) out.push_back(std::move(r.second));
  return {};
}

}  // namespace

// Without with_book each row carries book 0.
status build_arufa(const workspace& ws, bool with_book, pick_list& out) {
  return build_invoice_list(ws, "kur", "brojkur", "datumkur", "svotaufa", "vrstakur", with_book,
                            out);
}

status build_arifa(const workspace& ws, pick_list& out) {
  return build_invoice_list(ws, "kir", "brojkir", "datumkir", "svotaifa", "vrstakir", true,
                            out);
}

// The code is the name's place in the settings, 1 to 12, with "0" for no choice. Empty names keep
// their row, so the numbering never shifts.
pick_list arizvori(const workspace& ws) {
  const settings::record& s = ws.settings;
  pick_list l{{"- - -", "0"}};
  const std::string* names[] = {&s.korfpl01, &s.korfpl02, &s.korfpl03, &s.korfpl04,
                                &s.korfpl05, &s.korfpl06, &s.korfpl07, &s.korfpl08,
                                &s.korfpl09, &s.korfpl10, &s.korfpl11, &s.korfpl12};
  for (size_t i = 0; i < 12; ++i) l.push_back({*names[i], std::to_string(i + 1)});
  return l;
}

pick_list arkons(const workspace& ws) {
  const settings::record& s = ws.settings;
  pick_list l{{"- - -", "0"}};
  // The loop bound below must match the length of this array.
  const std::string* names[] = {&s.korkons01, &s.korkons02, &s.korkons03, &s.korkons04,
                                &s.korkons05, &s.korkons06, &s.korkons07, &s.korkons08,
                                &s.korkons09, &s.korkons10};
  for (size_t i = 0; i < 10; ++i) l.push_back({*names[i], std::to_string(i + 1)});
  return l;
}

// Partners come in the code form and accounts without the short ones. A list that fails keeps its
// previous rows.
void build_register_lists(workspace& ws, preparing& p) {
  p.fail(build_ardob(ws, false));
  p.fail(build_aroje(ws));
  p.fail(build_arkpl(ws));
}

}  // namespace app
