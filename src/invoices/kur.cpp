/*
 * Moves invoice records between the table and the kur structure and settles which postings belong
 * to which book. One static list pairs column names with members: kur_polja turns the names into
 * positions for reading, while upisi_kur writes by name from the same list. Columns the table
 * lacks are skipped both ways, so tables with different sets of columns can be used. Memo texts
 * are read separately, through the table.
 */
#include "invoices/kur.h"

#include <vector>

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

// Book 0 counts as book 1; other values stay as they are.
int64_t knjiga(int64_t vrstakur) { return vrstakur == 0 ? 1 : vrstakur; }

// For an invoice in book 0 or 1, links 0 and 1 both match; for one in book 3, only link 3 does.
bool pripada_knjizi(int64_t knjiga_racuna, int64_t veza) {
  return knjiga(knjiga_racuna) == 1 ? veza == 0 || veza == 1 : veza == knjiga_racuna;
}

// Lists the same links pripada_knjizi accepts. count_ tells how many entries are meant: book 3
// gives {3, 0} with a count of 1, so the trailing 0 is filler and not a book.
knjige_veze::knjige_veze(int64_t knjiga_racuna) {
  if (knjiga(knjiga_racuna) == 1) {
    books_ = {0, 1};
    count_ = 2;
  } else {
    books_ = {knjiga_racuna, 0};
    count_ = 1;
  }
}

namespace {

// The fields of the record by name, one list for reading and writing, so
// that the two can never disagree on a field.
struct polja {
  std::vector<std::pair<const char*, std::string kur::*>> texts;
  // Kept apart from the texts because reading a memo needs the table and can fail, while a plain
  // text comes straight from the record view.
  std::vector<std::pair<const char*, std::string kur::*>> memos;
  std::vector<std::pair<const char*, decimal kur::*>> numbers;
  std::vector<std::pair<const char*, int64_t kur::*>> wholes;
  std::vector<std::pair<const char*, platform::date kur::*>> dates;
  std::vector<std::pair<const char*, bool kur::*>> flags;
  std::vector<std::pair<const char*, std::string kur_linija::*>> line_texts;
  std::vector<std::pair<const char*, decimal kur_linija::*>> line_numbers;
};

// Built once, on first use. The order within each list matters while the program runs, since
// kur_polja keeps its positions in the same order and pairs them by index. A new plain field needs
// just one entry here to be both read and written.
const polja& opis() {
  static const polja p = {
      {{"codekur", &kur::codekur},
       {"skom", &kur::skom},
       {"komitent", &kur::komitent},
       {"brojufa", &kur::brojufa},
       {"placdok", &kur::placdok},
       {"model", &kur::model},
       {"pnb", &kur::pnb},
       {"napomena1", &kur::napomena1},
       {"napomena2", &kur::napomena2},
       {"valuta_", &kur::valuta_},
       {"napotec", &kur::napotec},
       {"codedok", &kur::codedok},
       {"codeugo", &kur::codeugo},
       {"ugovor", &kur::ugovor},
       {"eid", &kur::eid}},
      {{"napomena", &kur::napomena}, {"napomenam", &kur::napomenam}},
      {{"svotaufa", &kur::svotaufa},
       {"bezporufa", &kur::bezporufa},
       {"pretporufa", &kur::pretporufa},
       {"odbiufa", &kur::odbiufa},
       {"neodbiufa", &kur::neodbiufa},
       {"placeno", &kur::placeno},
       {"aldo", &kur::aldo},
       {"svotaeur", &kur::svotaeur},
       {"tecaj", &kur::tecaj},
       {"saldo", &kur::saldo},
       {"porez23", &kur::porez23},
       {"porez10", &kur::porez10}},
      {{"brojkur", &kur::brojkur}, {"vrstakur", &kur::vrstakur}},
      {{"datumufa", &kur::datumufa},
       {"datumkur", &kur::datumkur},
       {"valuta", &kur::valuta},
       {"placdat", &kur::placdat},
       {"plado", &kur::plado}},
      {{"placeno1", &kur::placeno1},
       {"predujam", &kur::predujam},
       {"selekt", &kur::selekt},
       {"zatvor", &kur::zatvor}},
      {{"soje", &kur_linija::soje},
       {"racund", &kur_linija::racund},
       {"racunp", &kur_linija::racunp},
       {"poz", &kur_linija::poz}},
      {{"iznos", &kur_linija::iznos},
       {"postopdv", &kur_linija::postopdv},
       {"iznospdv", &kur_linija::iznospdv},
       {"postoodbi", &kur_linija::postoodbi},
       {"odbi", &kur_linija::odbi},
       {"neodbi", &kur_linija::neodbi},
       {"sapdv", &kur_linija::sapdv}},
  };
  return p;
}

// The field of a line: line 1's unit is `soje` without a suffix.
std::string line_field(const char* family, size_t line) {
  // `line` counts from 0. Only "soje" loses its suffix on the first line; the other families take
  // sufiksi[0] there.
  if (line == 0 && std::string_view(family) == "soje") return "soje";
  return std::string(family) + std::string(sufiksi[line]);
}

// The index counts from 0 and the column from 1, so 0 gives "printaj1" and 5 gives "printaj6".
std::string printaj_field(size_t i) { return "printaj" + std::to_string(i + 1); }

}  // namespace

// Names are looked up once per layout, so reading many records needs no search by name. The object
// fits only tables whose columns stand at the same positions as in `l`.
kur_polja::kur_polja(const dbf::layout& l)
    : codekur(l.find("codekur")),
      brojkur(l.find("brojkur")),
      vrstakur(l.find("vrstakur")),
      skom(l.find("skom")),
      komitent(l.find("komitent")),
      brojufa(l.find("brojufa")),
      datumufa(l.find("datumufa")),
      datumkur(l.find("datumkur")),
      valuta(l.find("valuta")),
      svotaufa(l.find("svotaufa")),
      placeno(l.find("placeno")),
      placdat(l.find("placdat")),
      aldo(l.find("aldo")),
      plado(l.find("plado")),
      napomena1(l.find("napomena1")),
      napomena2(l.find("napomena2")),
      codeugo(l.find("codeugo")),
      ugovor(l.find("ugovor")),
      placeno1(l.find("placeno1")),
      predujam(l.find("predujam")),
      selekt(l.find("selekt")) {
  const polja& p = opis();
  // A missing column is pushed too, as a negative position; leaving it out would shift the later
  // positions against their list entries.
  auto find_all = [&](const auto& list, std::vector<int>& out) {
    for (const auto& entry : list) out.push_back(l.find(entry.first));
  };
  find_all(p.texts, texts_);
  find_all(p.numbers, numbers_);
  find_all(p.wholes, wholes_);
  find_all(p.dates, dates_);
  find_all(p.flags, flags_);
  for (size_t i = 0; i < sufiksi.size(); ++i) {
    for (const auto& entry : p.line_texts)
      line_texts_[i].push_back(l.find(line_field(entry.first, i)));
    for (const auto& entry : p.line_numbers)
      line_numbers_[i].push_back(l.find(line_field(entry.first, i)));
  }
  // procitaj() indexes this vector up to the size of kur::printaj, so the 6 here must not be
  // smaller than that.
  for (size_t i = 0; i < 6; ++i) printaj_.push_back(l.find(printaj_field(i)));
}

// Leaves the memo members empty, since a record view alone does not supply them; procitaj_kur
// fills them. Members whose column is missing keep their defaults.
kur kur_polja::procitaj(const dbf::record_view& r) const {
  const polja& p = opis();
  kur k;
  k.recno = r.recno();
  k.deleted = r.deleted();
  auto each = [&](const auto& list, const std::vector<int>& at, auto read) {
    for (size_t i = 0; i < list.size(); ++i)
      if (at[i] >= 0) k.*(list[i].second) = read(at[i]);
  };
  each(p.texts, texts_, [&](int f) { return r.text(f); });
  each(p.numbers, numbers_, [&](int f) { return r.number(f); });
  each(p.wholes, wholes_, [&](int f) { return r.whole(f); });
  each(p.dates, dates_, [&](int f) { return r.day(f); });
  each(p.flags, flags_, [&](int f) { return r.flag(f); });
  for (size_t i = 0; i < sufiksi.size(); ++i) {
    for (size_t j = 0; j < p.line_texts.size(); ++j)
      if (int f = line_texts_[i][j]; f >= 0) k.linije[i].*(p.line_texts[j].second) = r.text(f);
    for (size_t j = 0; j < p.line_numbers.size(); ++j)
      if (int f = line_numbers_[i][j]; f >= 0)
        k.linije[i].*(p.line_numbers[j].second) = r.number(f);
  }
  for (size_t i = 0; i < k.printaj.size(); ++i)
    if (printaj_[i] >= 0) k.printaj[i] = r.flag(printaj_[i]);
  return k;
}

// Looks up all columns anew for this one record. A loop over many records should build one
// kur_polja and use the overload below.
result<kur> procitaj_kur(dbf::table& t, uint32_t recno) {
  return procitaj_kur(t, kur_polja(t.fields()), recno);
}

result<kur> procitaj_kur(dbf::table& t, const kur_polja& f, uint32_t recno) {
  auto r = t.read(recno);
  if (!r) return r.error();
  kur k = f.procitaj(r->view());
  // A table without the memo column is accepted, but a memo that exists and cannot be read fails
  // the whole record.
  for (const auto& [name, m] : opis().memos) {
    if (t.fields().find(name) < 0) continue;
    auto text = t.text_memo(r->view(), name);
    if (!text) return text.error();
    k.*m = std::move(*text);
  }
  return k;
}

// Fills the record `r` only; saving it is the caller's part. The first field that cannot be set
// ends the call, with the earlier ones already changed in `r`. Memos are written like other texts,
// so a `k` straight from kur_polja::procitaj would pass on empty ones. recno, deleted and columns
// missing from `r` are not written.
status upisi_kur(const kur& k, dbf::record& r) {
  const polja& p = opis();
  auto has = [&](const std::string& name) { return r.has(name); };
  for (const auto& list : {p.texts, p.memos})
    for (const auto& [name, m] : list)
      if (has(name))
        if (auto st = r.set_text(name, k.*m); !st.ok()) return st;
  for (const auto& [name, m] : p.numbers)
    if (has(name))
      if (auto st = r.set_number(name, k.*m); !st.ok()) return st;
  // Whole numbers go through decimal because they share set_number with the amounts.
  for (const auto& [name, m] : p.wholes)
    if (has(name))
      if (auto st = r.set_number(name, decimal(k.*m)); !st.ok()) return st;
  for (const auto& [name, m] : p.dates)
    if (has(name))
      if (auto st = r.set_date(name, k.*m); !st.ok()) return st;
  for (const auto& [name, m] : p.flags)
    if (has(name))
      if (auto st = r.set_flag(name, k.*m); !st.ok()) return st;
  // The names come from the same line_field() as in the kur_polja constructor, so each line is
  // written to the columns it is read from.
  for (size_t i = 0; i < sufiksi.size(); ++i) {
    for (const auto& [family, m] : p.line_texts)
      if (std::string f = line_field(family, i); has(f))
        if (auto st = r.set_text(f, k.linije[i].*m); !st.ok()) return st;
    for (const auto& [family, m] : p.line_numbers)
      if (std::string f = line_field(family, i); has(f))
        if (auto st = r.set_number(f, k.linije[i].*m); !st.ok()) return st;
  }
  for (size_t i = 0; i < k.printaj.size(); ++i)
    if (std::string f = printaj_field(i); has(f))
      if (auto st = r.set_flag(f, k.printaj[i]); !st.ok()) return st;
  return {};
}

}  // namespace invoices
