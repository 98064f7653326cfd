/*
 * Builds the pick lists of accounts, units, partners, positions and plans. The number john is
 * turned by vrsta into a register and a rule for the account numbers; popis_izbora then reads the
 * matching records, sorts them and drops repeats, and obnovi_izbor puts the result into the
 * workspace list that lista_izbora names. Searching and sorting work on the register's own
 * code-page bytes or keys made from them, and text becomes UTF-8 only for the row to be shown.
 * odgovor finally splits a chosen row back into code and text.
 */
#include "registers/picker.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

bool between(int j, int from, int to) { return j >= from && j <= to; }

// Accounts at least lenracun characters long. A non-empty prve further limits them to numbers
// whose first character occurs in it: "345" admits numbers starting with 3, 4 or 5, not only those
// starting with 345.
vrsta_izbora accounts(std::string prve = {}) {
  vrsta_izbora v;
  v.popis = izbor_popis::racuni;
  v.najmanje = true;
  v.prve = std::move(prve);
  return v;
}

vrsta_izbora of(izbor_popis p) {
  vrsta_izbora v;
  v.popis = p;
  return v;
}

// A row being built, with what it sorts by.
struct row {
  app::pick_row pick;
  std::string code_key;  // code order: the code's bytes as stored
  int64_t value = 0;     // code order of units, partners and positions: the numeric value
  std::string name_key;  // name order: the collation key of the name
  platform::date day;    // plans: newest first
};

// The search text as the register's bytes in capitals; nothing when a
// character of it has no form there (then no record can contain it).
std::optional<std::string> needle(const platform::codepage& page, std::string_view tekst) {
  // A blank search text comes back as an empty string, which holds() finds in every record; only
  // nullopt means that nothing can match.
  auto bytes = data::in_page(page, platform::trim(tekst, platform::field_padding));
  if (!bytes) return std::nullopt;
  return page.upper(*bytes);
}

// Whether the capitals of `haystack` (register bytes) contain `n`.
bool holds(const platform::codepage& page, const std::string& haystack, const std::string& n) {
  return n.empty() || page.upper(haystack).find(n) != std::string::npos;
}

// Whether an account number (trimmed, in the register's bytes) passes the
// kind's rule. The code page has one byte per character.
bool qualifies(const vrsta_izbora& v, std::string_view number, int lenracun) {
  // The setting is raised to at least 0 first, since a negative value cast to size_t would become
  // a huge length that no number reaches. With lenracun 4, 121 is refused and 1211 passes.
  if (v.najmanje && number.size() < static_cast<size_t>(std::max(lenracun, 0))) return false;
  if (v.tocno != 0 && number.size() != v.tocno) return false;
  // The test for an empty number has to precede front(), which must not be called on an empty
  // view.
  if (!v.prve.empty() && (number.empty() || v.prve.find(number.front()) == std::string::npos))
    return false;
  // Each entry of bez is a forbidden beginning: "60" refuses 60100. A number shorter than the
  // entry is compared whole, so 6 is not refused by "60".
  for (const auto& b : v.bez)
    if (number.substr(0, b.size()) == b) return false;
  return true;
}

int field(const dbf::table& t, const char* name) { return t.fields().find(name); }

// A field the table lacks has a negative index and reads as empty text, so the record is still
// listed, with that part blank.
std::string raw_of(const dbf::record_view& r, int f) {
  return f < 0 ? std::string() : std::string(r.raw(f));
}

// Reads the qualifying rows of the register of `v`.
status read_rows(const app::workspace& ws, const vrsta_izbora& v, std::string_view tekst,
                 const uvjeti_izbora& u, bool by_name, std::vector<row>& out) {
  // The kind is switched on twice: here for the table to open, below for the way its records
  // become rows. A new kind needs a case in both, or it ends in a default branch with success and
  // no rows.
  const char* alias = nullptr;
  switch (v.popis) {
    case izbor_popis::racuni:
      alias = "kpl";
      break;
    case izbor_popis::jedinice:
      alias = "oje";
      break;
    case izbor_popis::komitenti:
      alias = "kom";
      break;
    case izbor_popis::pozicije:
      alias = "poz";
      break;
    case izbor_popis::planovi:
      alias = "fpl";
      break;
    default:
      return {};
  }
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  const dbf::table& table = **t;
  const platform::codepage& page = table.fields().page();
  const auto& hr = platform::collation::croatian();
  auto n = needle(page, tekst);
  if (!n) return {};

  switch (v.popis) {
    case izbor_popis::racuni: {
      const int racun = field(table, "racun"), imerac = field(table, "imerac");
      const int lenracun = ws.settings.lenracun;
      // Returning true from the callback carries the scan on to the next record, which is why
      // skipped records return it too.
      return (*t)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        const std::string code = raw_of(r, racun), name = raw_of(r, imerac);
        // Code and name are searched as one joined text, so the typed part may match either of
        // them. The account rule gets the trimmed number, because padding would otherwise count
        // towards its length.
        if (!qualifies(v, platform::trim(code, platform::field_padding), lenracun) ||
            !holds(page, code + name, *n))
          return true;
        row x;
        // The code keeps its stored padding here and at the start of the text. odgovor relies on
        // the text beginning with exactly this code when it cuts the code off again.
        x.pick.code = page.to_utf8(code);
        x.pick.text =
            x.pick.code + (v.razmak ? " " : "") +
            page.to_utf8(std::string(platform::trim_right(name, platform::field_padding)));
        x.code_key = code;
        x.name_key = hr.key(platform::trim_right(name, platform::field_padding));
        out.push_back(std::move(x));
        return true;
      });
    }
    case izbor_popis::jedinice:
    case izbor_popis::pozicije: {
      const bool units = v.popis == izbor_popis::jedinice;
      const int sifra = field(table, units ? "soje" : "pozicija"),
                ime = field(table, units ? "poje" : "imepoz");
      return (*t)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        const std::string code = raw_of(r, sifra), name = raw_of(r, ime);
        if (!holds(page, code + name, *n)) return true;
        row x;
        x.pick.code = page.to_utf8(code);
        const std::string shown =
            page.to_utf8(std::string(platform::trim_right(name, platform::field_padding)));
        // In name order the code is left out of the text, and odgovor then passes the whole text
        // on.
        x.pick.text = by_name ? shown : x.pick.code + " " + shown;
        x.code_key = code;
        // Unit and position codes sort by their numeric value (9 before 10).
        x.value = platform::code_number(code);
        x.name_key = hr.key(platform::trim_right(name, platform::field_padding));
        out.push_back(std::move(x));
        return true;
      });
    }
    case izbor_popis::komitenti: {
      const int skom = field(table, "skom"), komitent = field(table, "komitent"),
                tail = field(table, u.komizboroibiban == 2 ? "iban" : "oib");
      return (*t)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        const std::string code = raw_of(r, skom), name = raw_of(r, komitent);
        if (!holds(page, code + name, *n)) return true;
        // The name is cut to 28 characters so that the OIB or IBAN stands
        // in one column; the whole name still decides the name order.
        std::string shown = name.substr(0, 28);
        // The cut above leaves at most 28 bytes, so the subtraction cannot wrap; a name of 20 gets
        // 8 blanks. Both steps come before the conversion to UTF-8, where a letter such as š takes
        // two bytes and the columns would no longer line up.
        shown.append(28 - shown.size(), ' ');
        row x;
        x.pick.code = page.to_utf8(code);
        x.pick.text = page.to_utf8(std::string(platform::trim_right(
            code + " " + shown + " " + raw_of(r, tail), platform::field_padding)));
        x.code_key = code;
        x.value = platform::code_number(code);
        x.name_key = hr.key(platform::trim_right(name, platform::field_padding));
        out.push_back(std::move(x));
        return true;
      });
    }
    case izbor_popis::planovi: {
      const int datum = field(table, "datum"), naziv = field(table, "naziv"),
                codefpl = field(table, "codefpl"), pozicija = field(table, "pozicija");
      // A blank u.pozicija lets the plans of every position through. One that the code page cannot
      // express gives no rows and no error, as no record can hold it.
      auto wanted = data::in_page(page, platform::trim(u.pozicija, platform::field_padding));
      if (!wanted) return {};
      return (*t)->scan([&](const dbf::record_view& r) {
        if (r.deleted()) return true;
        if (!wanted->empty() &&
            platform::trim(raw_of(r, pozicija), platform::field_padding) != *wanted)
          return true;
        const std::string name = raw_of(r, naziv);
        // The plan's name alone is searched: its code is a generated key.
        if (!holds(page, name, *n)) return true;
        row x;
        x.day = datum < 0 ? platform::date() : r.day(datum);
        x.pick.code = page.to_utf8(raw_of(r, codefpl));
        x.pick.text =
            x.day.to_string() + " " +
            page.to_utf8(std::string(platform::trim_right(name, platform::field_padding)));
        x.code_key = raw_of(r, codefpl);
        out.push_back(std::move(x));
        return true;
      });
    }
    default:
      return {};
  }
}

// Plans are tested first, so their date order holds whatever by_name says.
void sort_rows(const vrsta_izbora& v, bool by_name, std::vector<row>& rows) {
  auto by_code = [](const row& a, const row& b) { return a.code_key < b.code_key; };
  if (v.popis == izbor_popis::planovi) {
    // The swapped comparison puts the latest day first, and the stable sort leaves plans of the
    // same day in the order they were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const row& a, const row& b) { return b.day < a.day; });
  } else if (by_name) {
    std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
      if (a.name_key != b.name_key) return a.name_key < b.name_key;
      return by_code(a, b);
    });
  } else if (v.popis == izbor_popis::jedinice || v.popis == izbor_popis::komitenti ||
             v.popis == izbor_popis::pozicije) {
    std::stable_sort(rows.begin(), rows.end(), [&](const row& a, const row& b) {
      // Codes of equal value, such as 01 and 1, fall back to their stored bytes, which keeps their
      // order fixed.
      if (a.value != b.value) return a.value < b.value;
      return by_code(a, b);
    });
  } else {
    // Accounts compare byte by byte, not by value: 1211 comes before 13, so an account is followed
    // by those that begin with its number.
    std::stable_sort(rows.begin(), rows.end(), by_code);
  }
}

// Vouchers (nalozi) have a workspace list but are not read here; obnovi_izbor leaves that list as
// it stands.
bool rebuilt(izbor_popis p) { return p != izbor_popis::nijedan && p != izbor_popis::nalozi; }

}  // namespace

// The tests run from top to bottom and the first match decides, so a new number must not fall into
// a range tested earlier. An unlisted number gets a default-constructed kind.
vrsta_izbora vrsta(int j) {
  if (j == 2 || j == 6 || j == 7 || j == 30 || between(j, 11, 18) || between(j, 1011, 1018) ||
      between(j, 2019, 2022) || between(j, 3019, 3022) || between(j, 31, 38) ||
      between(j, 1031, 1038) || between(j, 2039, 2042) || between(j, 3039, 3042) ||
      between(j, 131, 138))
    return accounts();
  if (j == 324 || j == 325 || j == 326 || j == 1692) return accounts("2");
  if (j == 327 || j == 1691) return accounts("1");
  if (j == 1694) return accounts("4");
  if (j == 328 || j == 1696) return accounts("6");
  if (j == 329 || j == 1699) return accounts("9");
  if (j == 901) return accounts("345");
  // These three ask for an exact length instead of the lenracun minimum. 902 takes five characters
  // starting with 6, 7 or 8 but not 60 to 62, so 63100 passes and 61100 does not; 222 takes three,
  // so 681 passes and 691 does not; 223 does the same for 3 to 5, refusing 391.
  if (j == 902 || j == 222 || j == 223) {
    vrsta_izbora v = of(izbor_popis::racuni);
    v.tocno = j == 902 ? 5 : 3;
    v.prve = j == 223 ? "345" : "678";
    if (j == 902) v.bez = {"60", "61", "62"};
    if (j == 222) v.bez = {"69", "79", "89"};
    if (j == 223) v.bez = {"39", "49", "59"};
    v.razmak = j == 902;
    return v;
  }
  if (j == 3 || j == 10 || between(j, 21, 28) || between(j, 1021, 1028) || between(j, 2029, 2032) ||
      between(j, 3029, 3032) || j == 428)
    return of(izbor_popis::jedinice);
  if (j == 4 || j == 9 || j == 51 || j == 99 || j == 226 || j == 401 || j == 1009 ||
      between(j, 9996, 9999))
    return of(izbor_popis::komitenti);
  if (j == 5 || j == 20 || j == 202 || between(j, 41, 48) || between(j, 1041, 1048) ||
      between(j, 2049, 2052) || between(j, 3049, 3052) || j == 528)
    return of(izbor_popis::pozicije);
  if (j == 77) return of(izbor_popis::planovi);
  if (j == 1) return of(izbor_popis::nalozi);
  return {};
}

result<app::pick_list> popis_izbora(const app::workspace& ws, int john, std::string_view tekst,
                                    const uvjeti_izbora& u) {
  const vrsta_izbora v = vrsta(john);
  app::pick_list out;
  // A list without any row therefore means a kind that is not built here; a built one has at least
  // one row, even when nothing matched.
  if (!rebuilt(v.popis)) return out;
  // Only the setting value 2 selects name order; every other value means code order.
  const bool by_name = ws.settings.kortrazi2uni == platform::decimal(2);
  std::vector<row> rows;
  if (auto st = read_rows(ws, v, tekst, u, by_name, rows); !st.ok()) return st;
  sort_rows(v, by_name, rows);
  // Repeats are dropped after sorting, so the first of them in list order stays. Text and code
  // both count: two units of the same name but different codes both remain.
  std::set<std::pair<std::string, std::string>> seen;
  for (auto& r : rows)
    if (seen.emplace(r.pick.text, r.pick.code).second) out.push_back(std::move(r.pick));
  // An empty list would leave the picker nothing to stand on; one blank
  // row answers nothing instead.
  if (out.empty()) out.push_back({});
  return out;
}

// The pointer leads into ws itself, so writing through it changes the workspace's list; nullptr
// means the number has none.
app::pick_list* lista_izbora(app::workspace& ws, int john) {
  switch (vrsta(john).popis) {
    case izbor_popis::racuni:
      return &ws.arkpl;
    case izbor_popis::jedinice:
      return &ws.aroje;
    case izbor_popis::komitenti:
      return &ws.ardob;
    case izbor_popis::pozicije:
      return &ws.arpoz;
    case izbor_popis::planovi:
      return &ws.arfpl;
    case izbor_popis::nalozi:
      return &ws.arvrk;
    default:
      return nullptr;
  }
}

result<bool> obnovi_izbor(app::workspace& ws, int john, std::string_view tekst,
                          const uvjeti_izbora& u) {
  app::pick_list* target = lista_izbora(ws, john);
  if (!target || !rebuilt(vrsta(john).popis)) return false;
  // The new list is built apart from the target, so an error leaves the previous list in place.
  auto l = popis_izbora(ws, john, tekst, u);
  if (!l) return l.error();
  *target = std::move(*l);
  return true;
}

// Row 0 is the answer for a blank start and also for a code that is not in the list, so the result
// does not tell whether the code was found. Trailing blanks are ignored on both sides.
size_t pocetni_red(const app::pick_list& l, std::string_view start) {
  std::string_view wanted = platform::trim_right(start, platform::field_padding);
  if (wanted.empty()) return 0;
  for (size_t i = 0; i < l.size(); ++i)
    if (platform::trim_right(l[i].code, platform::field_padding) == wanted) return i;
  return 0;
}

std::optional<app::pick_answer> odgovor(int john, const app::pick_row& row) {
  if (vrsta(john).popis == izbor_popis::nijedan) return std::nullopt;
  app::pick_answer a;
  a.code = row.code;
  // The code is cut off only where the text really begins with it: code 1211 with text "1211Kupci"
  // gives "Kupci". A separating blank stays at the front of the answer's text, and a plan's text,
  // which begins with its date, is normally passed on whole.
  const bool code_first = !row.code.empty() && row.text.compare(0, row.code.size(), row.code) == 0;
  a.text = code_first ? row.text.substr(row.code.size()) : row.text;
  return a;
}

}  // namespace registers
