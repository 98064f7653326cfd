/*
 * Looks up received and issued invoices by year, book and number across up to three years.
 * `otvori` puts the tables into one slot per year, and a slot may stay without a table. The first
 * look-up in a book builds an index from number to record, and later ones use it without scanning
 * again. The index is not rebuilt, so an object serves one run: an invoice added to the open table
 * after that pass is not found.
 */
#include "tax/knjige_godina.h"

#include "app/lanjska_baza.h"
#include "app/obaze.h"
#include "data/dataset.h"
#include "invoices/books/veza.h"
#include "platform/dbf/live.h"

namespace tax {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

// A folder setting that names a folder: anything besides blanks and
// separators. Only such a setting is put into the opening's form.
bool names_folder(std::string_view s) {
  return s.find_first_not_of(" \t/\\") != std::string_view::npos;
}

// Book `ime` of the folder `setting` names; none when the folder or the
// file is not there.
result<std::shared_ptr<dbf::table>> ranija(platform::env& e, const std::string& setting,
                                           const char* ime,
                                           std::initializer_list<const char*> polja) {
  if (!names_folder(setting)) return std::shared_ptr<dbf::table>();
  const std::string folder = app::data_folder(setting);
  if (folder.empty() || !e.is_dir(folder) || !e.exists(data::table_path(e, folder, ime)))
    return std::shared_ptr<dbf::table>();
  return app::otvori_lanjsku_tablicu(e, folder, ime, polja);
}

}  // namespace

result<knjige_godina> knjige_godina::otvori(app::workspace& ws, bool predlani) {
  knjige_godina k;
  auto kur = ws.tables.require("kur");
  if (!kur) return kur.error();
  auto kir = ws.tables.require("kir");
  if (!kir) return kir.error();
  // Slot 0 is the working year's. The earlier years are placed by the value of their enumerator,
  // which therefore has to stay within the array of three.
  k.kur_[0].t = *kur;
  k.kir_[0].t = *kir;
  settings::record& s = ws.settings;
  struct godina {
    std::string* setting;
    data::godina_racuna g;
  };
  std::vector<godina> godine = {{&s.korputlane, data::godina_racuna::lani}};
  // Without `predlani` that year's slot keeps no table, and a look-up in it finds nothing rather
  // than failing.
  if (predlani) godine.insert(godine.begin(), {&s.korputpredlane, data::godina_racuna::predlani});
  for (const godina& g : godine) {
    // The pointer leads into the workspace's settings, so the prepared form stays there after the
    // run, also when a later opening fails. A setting that names no folder is left as it stands.
    if (names_folder(*g.setting)) *g.setting = app::pripremljen_korputlane(*g.setting);
    auto u = ranija(ws.env(), *g.setting, "kur", {"brojkur", "vrstakur", "svotaufa"});
    if (!u) return u.error();
    auto i = ranija(ws.env(), *g.setting, "kir", {"brojkir", "vrstakir", "svotaifa"});
    if (!i) return i.error();
    k.kur_[indeks(g.g)].t = *u;
    k.kir_[indeks(g.g)].t = *i;
  }
  return k;
}

// Three outcomes: an error, a null pointer for no book or no such invoice, or a pointer to the
// record number. That pointer leads into the map, whose entries stay in place when others are
// added.
result<const uint32_t*> knjige_godina::nadji(knjiga& k, const char* broj_polje,
                                             const char* knjiga_polje, int64_t vrsta,
                                             int64_t broj) {
  if (!k.t) return static_cast<const uint32_t*>(nullptr);
  if (!k.ucitana) {
    // One pass over the book answers every look-up of the run; the first
    // record of a number counts, as a search from the top finds it.
    const dbf::layout& l = k.t->fields();
    const int b = l.find(broj_polje), v = l.find(knjiga_polje);
    if (b < 0 || v < 0)
      return status(platform::error_kind::invalid_input,
                    "Knjizi računa " + platform::file_name(k.t->path()) + " nedostaje polje " +
                        (b < 0 ? broj_polje : knjiga_polje) + ".",
                    k.t->path());
    if (auto st = k.t->refresh(); !st.ok()) return st;
    auto st = dbf::for_each_live(*k.t, [&](const dbf::record_view& r) {
      // The book number is normalised here and again in the search below; both must agree. A
      // record with book 0 and number 15 is kept under (1, 15), so asking for book 0 or book 1
      // finds it.
      k.po_broju.try_emplace({invoices::knjiga(r.whole(v)), r.whole(b)}, r.recno());
    });
    if (!st.ok()) return st;
    // Set only after a complete pass. After a failed one the next look-up scans again, and entries
    // already in the map do no harm.
    k.ucitana = true;
  }
  auto it = k.po_broju.find({invoices::knjiga(vrsta), broj});
  return it == k.po_broju.end() ? nullptr : &it->second;
}

result<std::optional<invoices::kur>> knjige_godina::kur(data::godina_racuna g, int64_t knjiga,
                                                        int64_t broj) {
  auto& k = kur_[indeks(g)];
  auto n = nadji(k, "brojkur", "vrstakur", knjiga, broj);
  if (!n) return n.error();
  // A null pointer inside a good result means not found. Past this line the slot surely has a
  // table, since `nadji` gives a record number only from one.
  if (!*n) return std::optional<invoices::kur>();
  if (!k.kur_polja) k.kur_polja = std::make_shared<const invoices::kur_polja>(k.t->fields());
  // The record's own bytes: the return reads no memo of an invoice.
  auto r = k.t->peek(**n);
  if (!r) return r.error();
  return std::optional<invoices::kur>(k.kur_polja->procitaj(*r));
}

// Works as `kur` does, on the issued invoices' slots and field names; the two should be changed
// together.
result<std::optional<invoices::kir>> knjige_godina::kir(data::godina_racuna g, int64_t knjiga,
                                                        int64_t broj) {
  auto& k = kir_[indeks(g)];
  auto n = nadji(k, "brojkir", "vrstakir", knjiga, broj);
  if (!n) return n.error();
  if (!*n) return std::optional<invoices::kir>();
  if (!k.kir_polja) k.kir_polja = std::make_shared<const invoices::kir_polja>(k.t->fields());
  auto r = k.t->peek(**n);
  if (!r) return r.error();
  return std::optional<invoices::kir>(k.kir_polja->procitaj(*r));
}

}  // namespace tax
