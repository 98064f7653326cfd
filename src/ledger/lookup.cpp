/*
 * Turns a field code into a list, a destination and a field name, has the picker choose a row of
 * that list, and writes the chosen code to the destination. The code tables at the top are pure
 * mappings; the list builders read a register table, sort it by code or by name and leave the
 * result in the workspace, where the picker finds it. Both main entries run the same steps:
 * decode, fill the list, ask, write. An empty answer stops them before anything is written, so a
 * cancelled choice leaves the old value. The contract entry at the end goes its own way, with its
 * own list and picker, and touches no table.
 */
#include "ledger/lookup.h"

#include <algorithm>
#include <set>

#include "app/workspace.h"
#include "ledger/grid_registri.h"
#include "ledger/promet.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The suffix of posting line n (1 to 12) of an invoice window.
const char* suffix(int n) {
  static const char* s[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b"};
  return s[n - 1];
}

kod_izbora on(popis l, odrediste k, std::string polje, char klasa = 0, bool iban = false) {
  kod_izbora c;
  c.lista = l;
  c.kamo = k;
  c.polje = std::move(polje);
  c.klasa = klasa;
  c.iban = iban;
  return c;
}

// The first `n` characters, padded with blanks to `n`.
std::string fixed(std::string_view utf8, size_t n) {
  // Cuts and pads by characters, not bytes: a letter such as "č" takes two bytes in UTF-8, and
  // counting bytes would shift the columns that follow it in the row.
  std::string s = std::string(platform::first_chars(utf8, n));
  const size_t have = platform::char_count(s);
  if (have < n) s += std::string(n - have, ' ');
  return s;
}

// xBase VAL: the number the text begins with (blanks first), 0 for none.
long double val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // Reading stops at the first character that is not a digit, so "  12a" gives 12, "3.5" gives 3
  // and "-7" gives -7. A code that starts with a letter counts as 0 and sorts with the other
  // zeros.
  long double v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return negative ? -v : v;
}

// A row with its sort keys, which are dropped once the list is in order. number_key matters only
// for lists sorted by number; text_key then decides between equal numbers.
struct entry {
  app::pick_row row;
  std::string text_key;  // collated or plain bytes
  long double number_key = 0;
};

// Shared last step of the four register lists: sorts, drops repeats and guarantees at least one
// row. The sort is stable, so rows with equal keys keep the order of the table.
app::pick_list finish(std::vector<entry> rows, bool by_number) {
  std::stable_sort(rows.begin(), rows.end(), [&](const entry& a, const entry& b) {
    // Codes with the same number fall through to their text: "007" and "7" are both 7, and "007"
    // comes first.
    if (by_number && a.number_key != b.number_key) return a.number_key < b.number_key;
    return a.text_key < b.text_key;
  });
  app::pick_list out;
  // A row is a repeat only when both text and code match. Two units with the same name but
  // different codes therefore both stay, even where the text shows the name alone.
  std::set<std::pair<std::string, std::string>> seen;
  for (auto& e : rows)
    if (seen.insert({e.row.text, e.row.code}).second) out.push_back(std::move(e.row));
  // The blank row has an empty code, so choosing it counts as choosing nothing.
  if (out.empty()) out.push_back({});
  return out;
}

// Only a whole part of 2 means name order; any other value gives code order.
bool by_name(const app::workspace& ws) {
  return platform::whole_part(ws.settings.kortrazi2uni) == 2;
}

// The key is built from the raw bytes of the field, not from the converted text. Trailing blanks
// go first, so the padding of the field does not enter the key.
std::string collated(const dbf::record_view& r, int field) {
  return platform::collation::croatian().key(
      platform::trimmed_right(r.raw_text(field), platform::spaces_and_tabs));
}

// Calls visit for the rows not marked deleted, in table order. Without the table nothing is
// visited, and the visitor cannot stop the scan early.
template <class F>
void each(const app::workspace& ws, const char* alias, F visit) {
  auto t = ws.tables.get(alias);
  if (!t) return;
  (void)t->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) visit(r);
    return true;
  });
}

}  // namespace

kod_izbora kod_trazi2(int john) {
  switch (john) {
    case 2:
      return on(popis::racuni, odrediste::promet, "racun");
    case 3:
      return on(popis::jedinice, odrediste::promet, "soje");
    case 4:
      return on(popis::komitenti, odrediste::promet, "skom");
    case 5:
      return on(popis::pozicije, odrediste::promet, "pozicija");
    case 1691:
      return on(popis::racuni, odrediste::pr169, "konto1", '1');
    case 1699:
      return on(popis::racuni, odrediste::pr169, "konto9", '9');
    case 1696:
      return on(popis::racuni, odrediste::pr169, "konto6", '6');
    case 1694:
      return on(popis::racuni, odrediste::pr42, "konto4", '4');
    case 1692:
      return on(popis::racuni, odrediste::pr42, "konto2", '2');
    case 9996:
    case 9997:
      return on(popis::komitenti, odrediste::varijable, "skom", 0, true);
    default:
      break;
  }
  // The new-invoice window adds 1000 to the edit window's codes.
  int c = john;
  // Two separate ranges are brought down by 1000: 1009 to 1048 become 9 to 48, and 3019 to 3052
  // become 2019 to 2052. The codes handled in the switch above have already returned, so 1691 to
  // 1699 are not affected.
  if (c >= 1009 && c <= 1048) c -= 1000;
  if (c >= 3019 && c <= 3052) c -= 1000;
  if (c == 9) return on(popis::komitenti, odrediste::varijable, "skom");
  auto line = [&](int base, int extra) {
    if (c >= base + 1 && c <= base + 8) return c - base;
    if (c >= extra && c <= extra + 3) return 9 + (c - extra);
    return 0;
  };
  if (int n = line(10, 2019))
    return on(popis::racuni, odrediste::varijable, std::string("racund") + suffix(n));
  if (int n = line(20, 2029))
    return on(popis::jedinice, odrediste::varijable,
              n == 1 ? std::string("soje") : std::string("soje") + suffix(n));
  if (int n = line(30, 2039))
    return on(popis::racuni, odrediste::varijable, std::string("racunp") + suffix(n));
  if (int n = line(40, 2049))
    return on(popis::pozicije, odrediste::varijable, std::string("poz") + suffix(n));
  // The revenue accounts of the outgoing invoice's eight lines.
  if (c >= 131 && c <= 138)
    return on(popis::racuni, odrediste::varijable, std::string("prihod") + suffix(c - 130));
  return {};
}

// The class given with an account setting limits its list to that class. The setting names must
// match those in setting_text, or the answer finds no place to go.
kod_izbora kod_trazi2b(int john) {
  switch (john) {
    case 226:
      return on(popis::komitenti, odrediste::pogodius, "skom", 0, true);
    case 324:
      return on(popis::racuni, odrediste::postavke, "korkontodoprozljus", '2');
    case 325:
      return on(popis::racuni, odrediste::postavke, "korkontodoprus", '2');
    case 326:
      return on(popis::racuni, odrediste::postavke, "korkontonetous", '2');
    case 327:
      return on(popis::racuni, odrediste::postavke, "korkonto1us", '1');
    case 328:
      return on(popis::racuni, odrediste::postavke, "korkonto6us", '6');
    case 329:
      return on(popis::racuni, odrediste::postavke, "korkonto9us", '9');
    case 428:
      return on(popis::jedinice, odrediste::postavke, "korsojeus");
    case 528:
      return on(popis::pozicije, odrediste::postavke, "korpozicijaus");
    default:
      return {};
  }
}

app::pick_list lista_racuna(const app::workspace& ws, char klasa) {
  // The limit itself is excluded: with korminnivo 1, accounts of three characters are left out and
  // those of four are offered.
  const size_t longer_than = static_cast<size_t>(platform::whole_part(ws.settings.korminnivo) + 2);
  const bool names = by_name(ws);
  std::vector<entry> rows;
  auto t = ws.tables.get("kpl");
  const int racun = t ? t->fields().find("racun") : -1;
  const int imerac = t ? t->fields().find("imerac") : -1;
  if (racun < 0 || imerac < 0) return finish({}, false);
  each(ws, "kpl", [&](const dbf::record_view& r) {
    const std::string code = platform::trimmed(r.text(racun), platform::spaces_and_tabs);
    if (platform::char_count(code) <= longer_than) return;
    // code[0] exists here, because the length test above has already dropped empty codes.
    if (klasa && code[0] != klasa) return;
    entry e;
    e.row.code = code;
    e.row.text =
        fixed(code, 10) + " " + platform::trimmed_right(r.text(imerac), platform::spaces_and_tabs);
    // By code, accounts compare as text, not as numbers: "1200" comes before "13".
    e.text_key =
        names ? collated(r, imerac)
              : std::string(platform::trimmed_right(r.raw_text(racun), platform::spaces_and_tabs));
    rows.push_back(std::move(e));
  });
  return finish(std::move(rows), false);
}

app::pick_list lista_jedinica(const app::workspace& ws) {
  const bool names = by_name(ws);
  std::vector<entry> rows;
  auto t = ws.tables.get("oje");
  const int soje = t ? t->fields().find("soje") : -1;
  const int poje = t ? t->fields().find("poje") : -1;
  if (soje < 0 || poje < 0) return finish({}, false);
  each(ws, "oje", [&](const dbf::record_view& r) {
    entry e;
    e.row.code = platform::trimmed(r.text(soje), platform::spaces_and_tabs);
    const std::string name = platform::trimmed_right(r.text(poje), platform::spaces_and_tabs);
    // In name order the row shows no code, so the code can be had only from row.code.
    e.row.text = names ? name : fixed(e.row.code, 10) + " " + name;
    if (names) {
      e.text_key = collated(r, poje);
    } else {
      // Sorting by value puts unit "2" before "10", which a text comparison would reverse.
      e.number_key = val(r.raw_text(soje));
      e.text_key = std::string(r.raw_text(soje));
    }
    rows.push_back(std::move(e));
  });
  return finish(std::move(rows), !names);
}

app::pick_list lista_komitenata(const app::workspace& ws, bool iban) {
  const bool names = by_name(ws);
  std::vector<entry> rows;
  auto t = ws.tables.get("kom");
  if (!t) return finish({}, false);
  const auto& l = t->fields();
  // A register without the chosen column still gives its list, with the end of each row blank.
  // Only the code and name columns are required.
  const int skom = l.find("skom"), komitent = l.find("komitent"),
            tail = l.find(iban ? "iban" : "oib");
  if (skom < 0 || komitent < 0) return finish({}, false);
  each(ws, "kom", [&](const dbf::record_view& r) {
    entry e;
    e.row.code = platform::trimmed(r.text(skom), platform::spaces_and_tabs);
    // The row looks the same in both orders. The fixed widths, 10 and 28 characters with a blank
    // after each, make the OIB or IBAN start after 40 characters.
    e.row.text =
        fixed(e.row.code, 10) + " " + fixed(r.text(komitent), 28) + " " +
        (tail >= 0 ? platform::trimmed(r.text(tail), platform::spaces_and_tabs) : std::string());
    if (names) {
      e.text_key = collated(r, komitent);
    } else {
      e.number_key = val(r.raw_text(skom));
      e.text_key = std::string(r.raw_text(skom));
    }
    rows.push_back(std::move(e));
  });
  return finish(std::move(rows), !names);
}

app::pick_list lista_pozicija(const app::workspace& ws) {
  const bool names = by_name(ws);
  std::vector<entry> rows;
  auto t = ws.tables.get("poz");
  const int pozicija = t ? t->fields().find("pozicija") : -1;
  const int imepoz = t ? t->fields().find("imepoz") : -1;
  if (pozicija < 0 || imepoz < 0) return finish({}, false);
  each(ws, "poz", [&](const dbf::record_view& r) {
    entry e;
    e.row.code = platform::trimmed(r.text(pozicija), platform::spaces_and_tabs);
    const std::string name = platform::trimmed_right(r.text(imepoz), platform::spaces_and_tabs);
    e.row.text = names ? name : fixed(e.row.code, 10) + " " + name;
    // Unlike units and partners, positions get no numeric key, so by code "10" comes before "2".
    e.text_key =
        names
            ? collated(r, imepoz)
            : std::string(platform::trimmed_right(r.raw_text(pozicija), platform::spaces_and_tabs));
    rows.push_back(std::move(e));
  });
  return finish(std::move(rows), false);
}

namespace {

// Replaces the workspace's list of the register concerned and leaves the others alone. The field
// code can force the IBAN, but cannot switch it off when the caller asks for it with 2.
void fill_list(app::workspace& ws, const kod_izbora& k, int komizboroibiban) {
  switch (k.lista) {
    case popis::racuni:
      ws.arkpl = lista_racuna(ws, k.klasa);
      break;
    case popis::jedinice:
      ws.aroje = lista_jedinica(ws);
      break;
    case popis::komitenti:
      ws.ardob = lista_komitenata(ws, k.iban || komizboroibiban == 2);
      break;
    case popis::pozicije:
      ws.arpoz = lista_pozicija(ws);
      break;
    case popis::nema:
      break;
  }
}

// Opens the picker over a list just built, on its first row; the chosen
// code, or empty.
std::string pick(app::workspace& ws, int kod, const kod_izbora& k, int komizboroibiban,
                 const birac& b) {
  // The list is filled before the test for a picker, so it is rebuilt even when there is none to
  // open. An empty result covers no picker, no answer and a blank row chosen.
  fill_list(ws, k, komizboroibiban);
  if (!b) return {};
  const auto answer = b(ws, {.kind = kod, .komizboroibiban = komizboroibiban});
  return answer ? platform::trimmed(answer->code, platform::spaces_and_tabs) : std::string();
}

// Gives the place of the setting inside the record passed in, so the caller writes straight
// through the pointer; null for a name not listed.
std::string* setting_text(settings::record& s, const std::string& name) {
  if (name == "korkontodoprozljus") return &s.korkontodoprozljus;
  if (name == "korkontodoprus") return &s.korkontodoprus;
  if (name == "korkontonetous") return &s.korkontonetous;
  if (name == "korkonto1us") return &s.korkonto1us;
  if (name == "korkonto6us") return &s.korkonto6us;
  if (name == "korkonto9us") return &s.korkonto9us;
  if (name == "korsojeus") return &s.korsojeus;
  if (name == "korpozicijaus") return &s.korpozicijaus;
  return nullptr;
}

status write_row(const app::workspace& ws, const char* alias, uint32_t recno,
                 const std::string& field, const std::string& value) {
  auto t = ws.tables.require(alias);
  if (!t) return t.error();
  // Record numbers start at 1, and 0 means that the caller has no current row. A number past the
  // end is refused in the same way.
  if (recno == 0 || recno > (*t)->count())
    return status(error_kind::not_found, "Nije izabran redak tablice " + std::string(alias) + ".",
                  alias);
  return (*t)->update(recno, [&](dbf::record& r) { return r.set_text(field, value); });
}

status write_posting_answer(app::workspace& ws, uint32_t recno, const kod_izbora& k,
                            const std::string& code) {
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  // The code and the name are both set on a record in memory and go out in one write at the end,
  // so an error while setting either leaves the posting as it was. Partner and position answers
  // change just the code.
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (auto st = r->set_text(k.polje, code); !st.ok()) return st;
  // The name comes from the register: in name order the picker's row holds
  // only a part of a unit's name.
  if (k.polje == "racun") {
    if (auto st = r->set_text("imerac", kojiracun(ws, code)); !st.ok()) return st;
  } else if (k.polje == "soje") {
    if (auto st = r->set_text("poje", kojipoje(ws, code)); !st.ok()) return st;
  }
  return write_posting(ws, *r, data::mirror_typed_cell);
}

status write_answer(app::workspace& ws, const mjesto_izbora& m, const kod_izbora& k,
                    const std::string& code, ishod_izbora& out) {
  out.polje = k.polje;
  switch (k.kamo) {
    case odrediste::nista:
      return {};
    case odrediste::promet:
      if (!m.promet) return status(error_kind::not_found, "Nema tekuće stavke temeljnice.");
      return write_posting_answer(ws, m.promet, k, code);
    case odrediste::varijable:
      if (!m.varijable) return {};
      (*m.varijable)[k.polje] = code;
      // The name is looked up by code because the picker's text holds the code, a name cut to 28
      // characters and the OIB or IBAN.
      if (k.polje == "skom") (*m.varijable)["komitent"] = kojikomitent(ws, code);
      if (k.iban) out.fokus = "OK";
      return {};
    case odrediste::pr169:
      out.fokus = k.polje;
      return write_row(ws, "pr169", m.pr169, k.polje, code);
    case odrediste::pr42:
      out.fokus = k.polje;
      return write_row(ws, "pr42", m.pr42, k.polje, code);
    case odrediste::postavke:
      // Changes the settings record held in the workspace; no table is written here.
      if (std::string* s = setting_text(ws.settings, k.polje)) *s = code;
      return {};
    case odrediste::pogodius:
      // With both a variable map and a row number, the code goes to both places. With neither,
      // write_row reports that no row is chosen.
      if (m.varijable) (*m.varijable)["skom"] = code;
      // Rows the caller keeps in memory: the answer is all it needs.
      if (m.varijable && m.pogodius == 0) return {};
      return write_row(ws, "pogodius", m.pogodius, "skom", code);
  }
  return {};
}

}  // namespace

result<ishod_izbora> trazi2(app::workspace& ws, const mjesto_izbora& m, const birac& b) {
  ishod_izbora out;
  // Read before the picker opens and returned even if nothing is chosen, so the grid can go back
  // to its line either way. A number past the end of the table just leaves it empty.
  if (m.promet) {
    if (auto t = ws.tables.get("promet"); t && m.promet <= t->count()) {
      auto r = t->peek(m.promet);
      if (r)
        out.old_codepro = platform::trimmed_right(r->text(r->fields().find("codepro")),
                                                  platform::spaces_and_tabs);
    }
  }
  const kod_izbora k = kod_trazi2(m.kod);
  const std::string code = pick(ws, m.kod, k, m.komizboroibiban, b);
  // A field code without a destination still opens the picker, but its answer is dropped here.
  if (code.empty() || k.kamo == odrediste::nista) return out;
  if (auto st = write_answer(ws, m, k, code, out); !st.ok()) return st;
  out.izabrano = true;
  return out;
}

result<ishod_izbora> trazi2b(app::workspace& ws, const mjesto_izbora& m, const birac& b) {
  ishod_izbora out;
  // Returns before the list is filled; trazi2 has no such test and would still ask the picker for
  // code 0.
  if (m.kod == 0) return out;
  const kod_izbora k = kod_trazi2b(m.kod);
  const std::string code = pick(ws, m.kod, k, m.komizboroibiban, b);
  if (code.empty() || k.kamo == odrediste::nista) return out;
  if (auto st = write_answer(ws, m, k, code, out); !st.ok()) return st;
  out.izabrano = true;
  return out;
}

// Follows the name order whatever kortrazi2uni says. Unlike the other lists it keeps repeats, and
// it stays empty when there are no partners instead of getting a blank row.
std::vector<red_trazenja> artrazi(const app::workspace& ws) {
  std::vector<red_trazenja> out;
  auto t = ws.tables.get("kom");
  if (!t) return out;
  const int skom = t->fields().find("skom"), komitent = t->fields().find("komitent");
  if (skom < 0 || komitent < 0) return out;
  each(ws, "kom", [&](const dbf::record_view& r) {
    out.push_back({platform::trimmed_right(r.text(komitent), platform::spaces_and_tabs),
                   collated(r, komitent),
                   platform::trimmed(r.text(skom), platform::spaces_and_tabs)});
  });
  std::stable_sort(out.begin(), out.end(),
                   [](const red_trazenja& a, const red_trazenja& b) { return a.kljuc < b.kljuc; });
  return out;
}

result<ishod_izbora> trazi2_ugovora(app::workspace& ws,
                                    std::map<std::string, std::string>& varijable,
                                    const birac_komitenta& b) {
  ishod_izbora out;
  const auto rows = artrazi(ws);
  const auto answer = b ? b(ws, rows) : std::nullopt;
  const std::string code =
      answer ? platform::trimmed(answer->code, platform::spaces_and_tabs) : std::string();
  // Set before the test for an answer, so the focus moves to "OK" after a cancelled search too.
  out.fokus = "OK";
  if (code.empty()) return out;
  varijable["skom"] = code;
  // The name can come straight from the answer because artrazi puts the full name in its rows, not
  // a cut one. The answer is present here, since without one the code would be empty.
  varijable["komitent"] = platform::trimmed_right(answer->text, platform::spaces_and_tabs);
  out.polje = "skom";
  out.izabrano = true;
  return out;
}

}  // namespace ledger
