/*
 * Builds the table of open items. Postings are picked by account class and partner, cut down to
 * the fields the fill reads, and turned by punjenje into the rows of one skup; the cut-down copies
 * come either from napuni itself or from a preparation shared by many runs. The invoice books are
 * then attached, the passes work on the skup in memory, and upisi writes the rows that are left to
 * a fresh work table. For that it goes back to the postings by record number, as the short copies
 * lack the other fields.
 */
#include "ledger/otv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "app/lanjska_baza.h"
#include "app/obaze.h"
#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "data/in_record_order.h"
#include "ledger/imena_registara.h"
#include "ledger/otv_prolazi.h"
#include "ledger/promet.h"
#include "ledger/radna_tablica.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using otv_koraci::knjige_racuna;
using otv_koraci::knjizenje;
using otv_koraci::redak;
using otv_koraci::skup;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

constexpr const char* alias_tablice = "traziotv1";

// Blanks and NUL bytes in front are dropped here and the rest is left to trimmed_field. The result
// looks into the record's own bytes, so it must not be kept after they change.
std::string_view trim_raw(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  return trimmed_field(s);
}

// The fields of the postings the engine reads.
struct polja_prometa {
  int racun, skom, datum, duguje, potrazuje, vrstakur, ufaifa, ifaufa, soje, pozicija, napomena,
      codekur, codekir, codepro;

  static result<polja_prometa> od(const dbf::layout& l) {
    polja_prometa p{};
    struct polje {
      const char* ime;
      int* u;
    } sva[] = {{"racun", &p.racun},       {"skom", &p.skom},           {"datum", &p.datum},
               {"duguje", &p.duguje},     {"potrazuje", &p.potrazuje}, {"vrstakur", &p.vrstakur},
               {"ufaifa", &p.ufaifa},     {"ifaufa", &p.ifaufa},       {"soje", &p.soje},
               {"pozicija", &p.pozicija}, {"napomena", &p.napomena},   {"codekur", &p.codekur},
               {"codekir", &p.codekir},   {"codepro", &p.codepro}};
    // The first name not found ends the lookup with an error that names it. After success every
    // position is valid, so the readers below use them without a test.
    for (const polje& x : sva) {
      *x.u = l.find(x.ime);
      if (*x.u < 0)
        return status(error_kind::invalid_input,
                      std::string("Tablica knjiženja nema polje „") + x.ime + "“.", "promet");
    }
    return p;
  }
};

// When the field yields whole units they are scaled by its decimals: 12345 units with 2 decimals
// are 123.45. Otherwise the text is parsed. `ok` is lowered on failure but never raised, so one
// flag can serve both amounts of a posting.
decimal iznos(const dbf::record_view& r, int polje, bool& ok) {
  int64_t u;
  if (r.units(polje, u)) return decimal::from_units(u, r.fields()[polje].decimals);
  bool dobar = true;
  decimal out = r.number(polje, &dobar);
  if (!dobar) ok = false;
  return out;
}

// Which postings a run can take at all, by their account and partner: an
// account of classes 1, 2 or 9 and a partner, the one asked for when there
// is one. It stays as made, so readers on other threads ask it too.
class izbor {
 public:
  izbor(const otv_ulaz& u, const platform::codepage& page) {
    jedan_ = !platform::trimmed(u.korsamojedanskom, platform::spaces_and_tabs).empty();
    // A code the page cannot express becomes the single byte 1 while jedan_ stays true. The run
    // then looks for a code that ordinary text does not match, instead of falling back to all
    // partners.
    komitent_ = page.from_utf8(platform::trimmed(u.korsamojedanskom, platform::spaces_and_tabs))
                    .value_or("\x01");
  }
  bool jedan() const { return jedan_; }
  // The fields' stored bytes.
  bool moze(std::string_view racun_polje, std::string_view skom_polje) const {
    // The comparison is made on stored bytes without a conversion per posting, which is why
    // komitent_ was put into the table's code page first. It is exact, so upper and lower case
    // differ.
    const std::string_view racun = trim_raw(racun_polje);
    if (racun.empty()) return false;
    const char klasa = racun.front();
    if (klasa != '1' && klasa != '2' && klasa != '9') return false;
    const std::string_view skom = trim_raw(skom_polje);
    return !skom.empty() && (!jedan_ || skom == komitent_);
  }

 private:
  bool jedan_ = false;
  std::string komitent_;
};

// What the fill takes from the postings, by the selection of the run.
class punjenje {
 public:
  punjenje(const app::workspace& ws, const otv_ulaz& u, skup& s, const polja_prometa& p,
           const dbf::layout& l)
      : s_(s), p_(p), izbor_(u, l.page()) {
    const platform::codepage& page = l.page();
    jedan_ = izbor_.jedan();
    obveza_ = page.from_utf8(ws.settings.korracobavezapdv).value_or("\x01");
    pretporez_ = page.from_utf8(ws.settings.korracpretporez).value_or("\x01");
    // An empty do_ means no cut-off.
    if (!u.kordatdo.empty()) do_ = u.kordatdo.dtos();
  }

  const izbor& odabir() const { return izbor_; }

  // Sorts one posting into one of three baskets or drops it. Each basket keeps the order of the
  // calls, so postings must come in record order.
  void uzmi(const dbf::record_view& r) {
    if (r.deleted()) return;
    if (!izbor_.moze(r.raw(p_.racun), r.raw(p_.skom))) return;
    const std::string_view racun = trim_raw(r.raw(p_.racun));
    const char klasa = racun.front();
    const std::string_view skom = trim_raw(r.raw(p_.skom));
    const std::string_view datum = r.raw(p_.datum);
    const bool bez_datuma = trim_raw(datum).empty();
    // Both sides are written year first, so comparing text compares dates: "20240201" is after
    // "20240131" and is dropped. A posting of the cut-off day itself stays.
    if (!do_.empty() && !bez_datuma && datum.substr(0, 8) > std::string_view(do_)) return;

    bool broj = true;
    const decimal d = iznos(r, p_.duguje, broj), c = iznos(r, p_.potrazuje, broj);
    // The counter goes up for each posting with a bad amount, once even if both are bad, but the
    // record number is kept just for the first. The message in otv needs both.
    if (!broj && s_.losih_iznosa++ == 0) s_.los_iznos = r.recno();
    // Amounts of both signs count: only a posting with nothing on either
    // side holds nothing (the class 9 rows of a run over all partners are
    // taken whatever they hold).
    const bool ima_iznos = !d.is_zero() || !c.is_zero();
    bool uzeta = false;
    int kosara = 0;
    // The basket decides the order of the rows. A run over all partners gets classes 9, 2, 1; a
    // run for one partner gets 2, 9, 1.
    if (klasa == '9') {
      uzeta = !jedan_ || ima_iznos;
      kosara = jedan_ ? 1 : 0;
    } else if (klasa == '2') {
      // Only the exact account is left out: with "2400" set, "24001" is still taken. An empty
      // setting leaves out nothing, because izbor has already refused empty accounts. The same
      // holds for pretporez_ below.
      uzeta = ima_iznos && racun != obveza_;
      kosara = jedan_ ? 0 : 1;
    } else {
      uzeta = ima_iznos && racun != pretporez_;
      kosara = 2;
    }
    if (!uzeta) return;
    redak x;
    x.izvor = r.recno();
    x.codepro = std::string(trimmed_field(r.raw(p_.codepro)));
    x.klasa = klasa;
    // Repeated texts are replaced by ids from the pools of the skup, so equal texts can be
    // compared as numbers. The ids mean something only together with the pool that gave them.
    x.racun = s_.racuni.id(racun);
    x.skom = s_.komitenti.id(skom);
    x.soje = s_.jedinice.id(trim_raw(r.raw(p_.soje)));
    x.pozicija = s_.pozicije.id(trim_raw(r.raw(p_.pozicija)));
    x.vrstakur = r.whole(p_.vrstakur);
    x.ufaifa = r.whole(p_.ufaifa);
    x.ifaufa = r.whole(p_.ifaufa);
    // Only a supplier's row without a link is ever compared by its
    // description, and only rows of classes 1 and 9 by their invoice code.
    if (klasa == '2' && x.ufaifa <= 0)
      x.napomena = s_.napomene.id(trimmed_field(r.raw(p_.napomena)));
    if (klasa != '2') x.codekir = s_.kodovi_racuna.id(trim_raw(r.raw(p_.codekir)));
    x.bez_codekur = trim_raw(r.raw(p_.codekur)).empty();
    if (!bez_datuma) x.datum = dan(datum);
    x.dugotv = d;
    x.pototv = c;
    // The row's index within its own basket, taken before the row is pushed. zavrsi later turns it
    // into an index into all rows.
    const uint32_t mjesto = static_cast<uint32_t>(kosare_[kosara].size());
    if (klasa != '2' && x.ifaufa != 0)
      knjizenja_[kosara].push_back(knjizenje{r.recno(), d, c, mjesto, false});
    kosare_[kosara].push_back(std::move(x));
  }

  // The rows in the order of the fill, each posting pointing at its row.
  void zavrsi() {
    // Start of each basket in the joined list. Baskets of 3, 5 and 2 rows start at 0, 3 and 8, so
    // a knjizenje pointing at place 1 of the second basket ends up pointing at row 4.
    std::array<uint32_t, 3> od{};
    od[1] = static_cast<uint32_t>(kosare_[0].size());
    od[2] = od[1] + static_cast<uint32_t>(kosare_[1].size());
    // Meant for one call after the last uzmi. The baskets are emptied below, so a second call
    // would clear the rows and have nothing to put back.
    s_.retci.clear();
    s_.retci.reserve(od[2] + kosare_[2].size());
    s_.knjizenja.clear();
    for (size_t k = 0; k < 3; ++k) {
      for (auto& x : kosare_[k]) s_.retci.push_back(std::move(x));
      for (knjizenje& x : knjizenja_[k]) {
        x.redak += od[k];
        s_.knjizenja.push_back(x);
      }
      kosare_[k] = {};
      knjizenja_[k] = {};
    }
  }

 private:
  // Reads "20240315" as the number 20240315, so days compare as numbers. A character that is no
  // digit counts as 0 but keeps its place: "2024 315" gives the same number.
  static uint32_t dan(std::string_view dtos) {
    uint32_t v = 0;
    for (size_t i = 0; i < 8 && i < dtos.size(); ++i) {
      const char c = dtos[i];
      v = v * 10 + static_cast<uint32_t>(c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
  }

  skup& s_;
  // Held by reference, as is s_, so both must outlive the fill. izbor_ holds its own copy of the
  // partner code.
  const polja_prometa& p_;
  izbor izbor_;
  bool jedan_ = false;
  std::string obveza_, pretporez_, do_;
  std::array<std::vector<redak>, 3> kosare_;
  std::array<std::vector<knjizenje>, 3> knjizenja_;
};

}  // namespace

// The postings a prepared run takes, packed in the fields the fill reads.
struct otv_priprema::podaci {
  // The layout of the packed postings, not of the table. Record views made from `bajtovi` point to
  // it, so it has to live as long as they do.
  dbf::layout polja;
  int duljina = 0;
  struct komitent {
    std::string bajtovi;  // `duljina` bytes per posting
    // Runs parallel to `bajtovi`: posting i starts at byte i * duljina and has the record number
    // recno[i]. The two must grow together.
    std::vector<uint32_t> recno;
  };
  // By the code as stored, trimmed.
  std::unordered_map<std::string, komitent> po_komitentu;
  // Runs read the books from here without copying them.
  knjige_racuna knjige;
};

// The constructor and destructor are defined below podaci because unique_ptr needs the complete
// type to delete it; the header only declares it.
otv_priprema::otv_priprema() : p_(std::make_unique<podaci>()) {}
otv_priprema::~otv_priprema() = default;

// The one way from this code to the private p_. Runs get the const form, and pripremi_otv uses the
// other while it fills a new object.
struct otv_pristup {
  static const otv_priprema::podaci& od(const otv_priprema& p) { return *p.p_; }
  static otv_priprema::podaci& od(otv_priprema& p) { return *p.p_; }
};

namespace {

// Has to hold each name that polja_prometa::od looks up, because the same lookup is done on the
// packed layout. A name missing here would make the fill fail with its "no such field" error.
const char* const polja_punjenja[] = {"racun",    "skom",    "datum",   "duguje", "potrazuje",
                                      "vrstakur", "ufaifa",  "ifaufa",  "soje",   "pozicija",
                                      "napomena", "codekur", "codekir", "codepro"};

// The fields the fill reads, laid one after another behind the deletion
// byte: a posting copied so reads in the fill as the posting itself (the
// readers take a field's bytes, type, width and decimals, nothing more). The
// layout must have every field of polja_punjenja.
struct zbijena_polja {
  dbf::layout polja;
  int duljina = 0;
  struct kopija {
    int iz, sirina;
  };
  std::vector<kopija> kopije;

  explicit zbijena_polja(const dbf::layout& l) {
    std::vector<dbf::field_info> f;
    // Byte 0 is the deletion mark, so fields start at 1. Widths of 10 and 8 give offsets 1 and 11
    // and a record of 19 bytes.
    int pomak = 1;
    for (const char* ime : polja_punjenja) {
      dbf::field_info x = l[l.find(ime)];
      // The offset in the full record has to be saved before the next line replaces it with the
      // packed one.
      kopije.push_back({x.offset, x.width});
      x.offset = pomak;
      // The bytes that hold null flags are not among those copied, so a bit number kept from the
      // table would refer to something the packed record lacks.
      x.null_bit = -1;
      pomak += x.width;
      f.push_back(std::move(x));
    }
    duljina = pomak;
    polja = dbf::layout(std::move(f), pomak, l.page(), l.format());
  }
  // The copy of the undeleted posting `r` at the end of `u`.
  void dodaj(const char* r, std::string& u) const {
    // A blank marks the copy as not deleted, so uzmi does not drop it. Callers must leave out
    // deleted postings beforehand.
    u.push_back(' ');
    for (const kopija& k : kopije) u.append(r + k.iz, static_cast<size_t>(k.sirina));
  }
};

// What the readers of one block of the postings took for the fill: copies
// of its postings that can be taken, in record order.
struct uzeti_blok {
  std::string bajtovi;
  std::vector<uint32_t> recno;
};

status napuni(const app::workspace& ws, const otv_ulaz& u, skup& s) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  dbf::table& t = **promet;
  if (u.priprema) {
    const auto& pp = otv_pristup::od(*u.priprema);
    // Trimmed and converted just as pripremi_otv does with its keys; otherwise the lookup would
    // miss a partner that was prepared.
    const std::string kod =
        t.fields()
            .page()
            .from_utf8(platform::trimmed(u.korsamojedanskom, platform::spaces_and_tabs))
            .value_or("\x01");
    // An empty code is never a key, so a run over all partners given a preparation goes on to read
    // the table, as does a run for a partner that was not named.
    auto it = pp.po_komitentu.find(kod);
    // Every partner named when it was made has an entry, one without
    // postings an empty one.
    if (it != pp.po_komitentu.end()) {
      auto p = polja_prometa::od(pp.polja);
      if (!p) return p.error();
      punjenje fill(ws, u, s, *p, pp.polja);
      const auto& k = it->second;
      // The copies were made for the partner and class alone. The cut-off date and the amounts are
      // tested in uzmi, by the input of this run.
      for (size_t i = 0; i < k.recno.size(); ++i)
        fill.uzmi(dbf::record_view(&pp.polja, k.bajtovi.data() + i * pp.duljina, k.recno[i]));
      fill.zavrsi();
      return {};
    }
  }
  if (auto st = t.refresh(); !st.ok()) return st;
  const dbf::layout& l = t.fields();
  // Has to come before the packing, whose constructor uses the result of each find() as an index
  // without a test.
  auto p = polja_prometa::od(l);
  if (!p) return p.error();
  const zbijena_polja zp(l);
  auto zpolja = polja_prometa::od(zp.polja);
  if (!zpolja) return zpolja.error();
  // The fill gets the packed layout and its positions, not those of the table, since it sees only
  // copies. The picking below works on full records and so uses `l`.
  punjenje fill(ws, u, s, *zpolja, zp.polja);
  const int len = t.record_length();
  const dbf::field_info &racun = l[p->racun], &skom = l[p->skom];
  const izbor& odabir = fill.odabir();
  // The postings of a block that the fill can take, copied in the fields it
  // reads.
  auto spakiraj = [&](const char* records, uint32_t first, uint32_t n, uzeti_blok& b) {
    for (uint32_t i = 0; i < n; ++i) {
      const char* r = records + static_cast<size_t>(i) * len;
      if (r[0] == '*' ||
          !odabir.moze(std::string_view(r + racun.offset, static_cast<size_t>(racun.width)),
                       std::string_view(r + skom.offset, static_cast<size_t>(skom.width))))
        continue;
      zp.dodaj(r, b.bajtovi);
      b.recno.push_back(first + i);
    }
  };
  // Passes a finished block to the fill, which changes shared baskets and pools. This work
  // therefore belongs here and not in spakiraj.
  auto uzmi = [&](const uzeti_blok& b) {
    for (size_t i = 0; i < b.recno.size(); ++i)
      fill.uzmi(dbf::record_view(&zp.polja, b.bajtovi.data() + i * zp.duljina, b.recno[i]));
  };
  auto st = data::in_record_order<uzeti_blok>(t, data::pass_threads(t.count(), ws.pass_threads),
                                              spakiraj, uzmi);
  if (!st.ok()) return std::move(st).with_context("promet");
  fill.zavrsi();
  return {};
}

// --- The books ---------------------------------------------------------------

bool pocinje_sa_za(const std::string& s) { return s.rfind("za", 0) == 0; }

// The working year's ticks of paid invoices and the purposes of the
// outgoing ones, taken in the same read of the books as their numbers.
status citaj_knjige(const app::workspace& ws, knjige_racuna& k) {
  // A position of -1 means that the book or the field is not there, and the reader below then
  // skips what depends on it.
  struct knjiga {
    int broj = -1, vrsta = -1, placeno1 = -1, svrha2 = -1, codekir = -1, skom = -1;
    std::unordered_set<int64_t>* placeni = nullptr;
    std::unordered_set<int64_t> vidjeni;
  } knjige[2];
  // The order matters: incoming invoices are at 0 and outgoing ones at 1, as the reader below
  // picks them by `izlazna`.
  const struct {
    const char *alias, *broj, *vrsta;
    std::unordered_set<int64_t>* placeni;
  } imena[] = {{"kur", "brojkur", "vrstakur", &k.placeni_ulazni},
               {"kir", "brojkir", "vrstakir", &k.placeni_izlazni}};
  for (int i = 0; i < 2; ++i) {
    knjiga& b = knjige[i];
    b.placeni = imena[i].placeni;
    auto t = ws.tables.get(imena[i].alias);
    // A book that is not available is no error here. Its positions stay at -1 and its records are
    // passed over.
    if (!t) continue;
    const dbf::layout& l = t->fields();
    b.broj = l.find(imena[i].broj);
    b.vrsta = l.find(imena[i].vrsta);
    b.placeno1 = l.find("placeno1");
    // Looked up for the outgoing book alone, so further down `svrha2 >= 0` also tells that the
    // record comes from it.
    if (i == 1) {
      b.svrha2 = l.find("svrha2");
      b.codekir = l.find("codekir");
      b.skom = l.find("skom");
    }
  }
  auto ova = app::brojevi_faktura::ucitaj(ws, [&](bool izlazna, const dbf::record_view& r) {
    knjiga& b = knjige[izlazna ? 1 : 0];
    if (b.broj < 0 || b.vrsta < 0) return;
    const int64_t n = r.whole(b.broj);
    // The first invoice of a number and book is the one a search finds.
    const int64_t kljuc = knjige_racuna::kljuc(r.whole(b.vrsta), n);
    // The insert comes before the look at the tick on purpose. If invoice 15 stands first without
    // a tick and again with one in the same book, the second is ignored and 15 does not count as
    // paid. Number 0 is never counted.
    if (n != 0 && b.vidjeni.insert(kljuc).second && b.placeno1 >= 0 && r.flag(b.placeno1))
      b.placeni->insert(kljuc);
    if (b.svrha2 >= 0) {
      std::string svrha = r.text(b.svrha2);
      // The test minds case and takes any text starting with these two letters, "zakup" too.
      if (pocinje_sa_za(svrha)) {
        // try_emplace keeps the first purpose found for a code, here and for the partner below;
        // later ones do not replace it.
        if (b.codekir >= 0)
          k.svrha_racuna.try_emplace(
              platform::trimmed(r.text(b.codekir), platform::spaces_and_tabs), svrha);
        if (b.skom >= 0)
          k.svrha_komitenta.try_emplace(
              platform::trimmed(r.text(b.skom), platform::spaces_and_tabs), svrha);
      }
    }
  });
  if (!ova) return ova.error();
  k.ova = std::move(*ova);
  return {};
}

// An earlier year's two books, when both are in its folder.
status citaj_raniju_godinu(const app::workspace& ws, const std::string& mapa,
                           app::brojevi_faktura& u, bool& ima) {
  // Set first, so that each early return means "not there". A missing folder or book is an
  // ordinary outcome, while a book that exists but cannot be read is an error.
  ima = false;
  const std::string folder = app::data_folder(mapa);
  if (folder.empty() || !ws.env().is_dir(folder)) return {};
  platform::env& e = ws.env();
  if (!e.exists(data::table_path(e, folder, "kur")) ||
      !e.exists(data::table_path(e, folder, "kir")))
    return {};
  auto kur = app::otvori_lanjsku_tablicu(e, folder, "kur", {"brojkur", "brojufa", "vrstakur"});
  if (!kur) return kur.error();
  auto kir = app::otvori_lanjsku_tablicu(e, folder, "kir", {"brojkir", "brojifa", "vrstakir"});
  if (!kir) return kir.error();
  auto b = app::brojevi_faktura::ucitaj(*kur, *kir);
  if (!b) return b.error();
  // Reached only when both books were read, so a failure leaves `u` as it was and `ima` false.
  u = std::move(*b);
  ima = true;
  return {};
}

// --- The work table ----------------------------------------------------------

bool na_iznosu(const dbf::tag_def& t) {
  // The key is an expression that may be written in either case, hence the lower-casing. A key
  // that merely contains an amount among other fields is caught as well, since the work table
  // lacks that field.
  const std::string key = platform::ascii_lower(t.key);
  return key.find("duguje") != std::string::npos || key.find("potrazuje") != std::string::npos;
}

// Derives the work table from the layout of the postings, so a plain field added to them comes
// along by itself. Types and widths must stay equal, because upisi copies raw bytes between the
// two.
dbf::table_def struktura(const dbf::table& promet) {
  dbf::table_def d;
  d.name = alias_tablice;
  for (const dbf::field_info& f : promet.fields().fields()) {
    if (f.name == "duguje" || f.name == "potrazuje") continue;
    // A memo of another program's table has no place in a work table made
    // of copied record bytes.
    if (dbf::is_memo_type(f.type) || f.type == dbf::field_type::nullflags ||
        (f.flags & dbf::field_system))
      continue;
    dbf::field_def x;
    x.name = f.name;
    x.type = f.type;
    x.width = f.width;
    x.decimals = f.decimals;
    d.fields.push_back(x);
  }
  d.fields.push_back(dbf::numeric("dugotv", 15, 2));
  d.fields.push_back(dbf::numeric("pototv", 15, 2));
  for (const dbf::tag_def& t : promet.tags())
    if (!na_iznosu(t)) d.tags.push_back(t);
  return d;
}

std::string komitent_retka(const skup& s, const redak& r, imena_registara& imena, size_t sirina) {
  std::string ime = imena.komitent(s.komitenti.text(r.skom));
  // The purpose follows the name: a name N with the purpose "za najam" becomes "N za najam", or "N
  // - PS - za najam" when `ps` is set.
  if (r.ima_svrhu) {
    ime = platform::trimmed(ime, platform::spaces_and_tabs) + " " + (r.ps ? "- PS - " : "") +
          (r.svrha ? *r.svrha : "");
  }
  // Cut to the width first and trimmed after, as the cut itself can leave a blank at the end.
  return platform::trimmed_right(std::string(platform::first_chars(ime, sirina)),
                                 platform::spaces_and_tabs);
}

// Field positions of a work table, found once for loops.
struct polja_radne {
  int codepro, codedok, datum, racun, skom, komitent, soje, pozicija, naziv, napomena, codekur,
      codekir, brfakture, vrstakur, ufaifa, ifaufa, dugotv, pototv, printaj1;
  explicit polja_radne(const dbf::layout& l)
      : codepro(l.find("codepro")),
        codedok(l.find("codedok")),
        datum(l.find("datum")),
        racun(l.find("racun")),
        skom(l.find("skom")),
        komitent(l.find("komitent")),
        soje(l.find("soje")),
        pozicija(l.find("pozicija")),
        naziv(l.find("naziv")),
        napomena(l.find("napomena")),
        codekur(l.find("codekur")),
        codekir(l.find("codekir")),
        brfakture(l.find("brfakture")),
        vrstakur(l.find("vrstakur")),
        ufaifa(l.find("ufaifa")),
        ifaufa(l.find("ifaufa")),
        dugotv(l.find("dugotv")),
        pototv(l.find("pototv")),
        printaj1(l.find("printaj1")) {}

  otvorena_stavka citaj(const dbf::record_view& r) const {
    // A field that the table lacks reads as empty text or zero, so a row can still be made from a
    // table with fewer fields.
    auto text = [&](int i) { return i < 0 ? std::string() : r.text(i); };
    auto whole = [&](int i) { return i < 0 ? int64_t{0} : r.whole(i); };
    auto number = [&](int i) { return i < 0 ? decimal() : r.number(i); };
    otvorena_stavka s;
    s.recno = r.recno();
    s.codepro = text(codepro);
    s.codedok = text(codedok);
    if (datum >= 0) s.datum = r.day(datum);
    s.racun = text(racun);
    s.skom = text(skom);
    s.komitent = text(komitent);
    s.soje = text(soje);
    s.pozicija = text(pozicija);
    s.naziv = text(naziv);
    s.napomena = text(napomena);
    s.codekur = text(codekur);
    s.codekir = text(codekir);
    s.brfakture = text(brfakture);
    s.vrstakur = whole(vrstakur);
    s.ufaifa = whole(ufaifa);
    s.ifaufa = whole(ifaufa);
    s.dugotv = number(dugotv);
    s.pototv = number(pototv);
    if (printaj1 >= 0) s.printaj1 = r.flag(printaj1);
    return s;
  }
};

// `pojedinacno`: the rows' postings are read one by one, as the few open
// items of one partner lie scattered over the table (a page read each
// would copy the pages around them).
status upisi(const app::workspace& ws, const skup& s, dbf::table& promet, dbf::table& t,
             std::vector<otvorena_stavka>& out, bool pojedinacno) {
  std::string posting(static_cast<size_t>(promet.record_length()), ' ');
  const dbf::layout& l = t.fields();
  const dbf::layout& pl = promet.fields();
  // The bytes of each field of the work table are those of the posting's
  // field of the same name (same type and width: the table was made so).
  struct kopija {
    size_t u, iz, sirina;
  };
  std::vector<kopija> kopije;
  // Pairs the fields once, before the loop over the rows. dugotv and pototv normally have no
  // namesake in the postings, so they stay blank until they are set below.
  for (int i = 0; i < l.size(); ++i) {
    const int j = pl.find(l[i].name);
    if (j < 0 || pl[j].width != l[i].width) continue;
    kopije.push_back({static_cast<size_t>(l[i].offset), static_cast<size_t>(pl[j].offset),
                      static_cast<size_t>(l[i].width)});
  }
  const polja_radne p(l);
  const size_t sirina = p.komitent >= 0 ? static_cast<size_t>(l[p.komitent].width) : 80;
  imena_registara imena(ws);
  for (const redak& r : s.retci) {
    // Rows marked obrisan get no record; the others are written in the order of retci.
    if (r.obrisan) continue;
    dbf::record rec = t.blank();
    {
      const char* bajtovi = nullptr;
      if (pojedinacno) {
        if (auto st = promet.read_records(r.izvor, 1, posting.data()); !st.ok()) return st;
        bajtovi = posting.data();
      } else {
        auto izvor = promet.peek(r.izvor);
        if (!izvor) return izvor.error();
        bajtovi = izvor->bytes();
      }
      char* u = rec.mutable_bytes().data();
      // The copy must precede the setters below. The posting brings its own vrstakur, ufaifa and
      // ifaufa, and the values held in the row have to replace them.
      for (const kopija& k : kopije) std::memcpy(u + k.u, bajtovi + k.iz, k.sirina);
    }
    status st;
    // Without a new code the one copied from the posting stands. From here the first setter that
    // fails stops the others, and its error is returned.
    if (r.nova_sifra) st = rec.set_text(p.codepro, r.codepro);
    if (st.ok()) st = rec.set_text(p.komitent, komitent_retka(s, r, imena, sirina));
    if (st.ok()) st = rec.set_number(p.vrstakur, decimal(r.vrstakur));
    if (st.ok()) st = rec.set_number(p.ufaifa, decimal(r.ufaifa));
    if (st.ok()) st = rec.set_number(p.ifaufa, decimal(r.ifaufa));
    if (st.ok()) st = rec.set_text(p.brfakture, r.brfakture ? *r.brfakture : std::string());
    if (st.ok()) st = rec.set_number(p.dugotv, r.dugotv);
    if (st.ok()) st = rec.set_number(p.pototv, r.pototv);
    if (st.ok()) st = rec.set_flag(p.printaj1, r.printaj1);
    if (!st.ok()) return std::move(st).with_context("traziotv1");
    auto n = t.append(rec);
    if (!n) return n.error();
    // Read from the finished record and not from the redak, so the list shows texts and amounts as
    // the fields hold them, along with the fields the redak lacks.
    out.push_back(p.citaj(rec.view()));
  }
  return {};
}

// The working year's books and those of the two years before.
status citaj_sve_knjige(app::workspace& ws, knjige_racuna& knjige) {
  settings::record& set = ws.settings;
  // Text that is not a number gives the year 0, not an error.
  knjige.korgodina = std::atoi(platform::trimmed(set.korgodina, platform::spaces_and_tabs).c_str());
  // The prepared path is stored back in the settings, and the folder of last year is then read
  // from there. The path for the year before that is prepared for the call alone and its setting
  // stays as it was.
  set.korputlane = app::pripremljen_korputlane(set.korputlane);
  if (auto st = citaj_knjige(ws, knjige); !st.ok()) return st;
  if (auto st = citaj_raniju_godinu(ws, set.korputlane, knjige.lani, knjige.ima_lani); !st.ok())
    return st;
  return citaj_raniju_godinu(ws, app::pripremljen_korputlane(set.korputpredlane), knjige.predlani,
                             knjige.ima_predlani);
}

}  // namespace

result<std::shared_ptr<const otv_priprema>> pripremi_otv(
    app::workspace& ws, const std::vector<std::string>& komitenti) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  dbf::table& t = **promet;
  if (auto st = t.refresh(); !st.ok()) return st;
  const dbf::layout& l = t.fields();
  // Only the check is wanted here: the packing and the offsets below index with find() untested.
  if (auto p = polja_prometa::od(l); !p) return p.error();
  std::shared_ptr<otv_priprema> out(new otv_priprema());
  otv_priprema::podaci& pp = otv_pristup::od(*out);
  const zbijena_polja zp(l);
  pp.duljina = zp.duljina;
  pp.polja = zp.polja;
  // Entries are made before the scan, so a partner without postings is told apart from one that
  // was not named. A code given twice shares one entry, and one that is empty or cannot be
  // converted gets none.
  for (const std::string& k : komitenti) {
    auto kod = l.page().from_utf8(platform::trimmed(k, platform::spaces_and_tabs));
    if (kod && !kod->empty()) pp.po_komitentu.try_emplace(*kod);
  }
  const int o_racun = l[l.find("racun")].offset, w_racun = l[l.find("racun")].width;
  const int o_skom = l[l.find("skom")].offset, w_skom = l[l.find("skom")].width;
  const int len = t.record_length();
  auto st = t.scan_blocks([&](const char* records, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const char* r = records + static_cast<size_t>(i) * len;
      if (r[0] == '*') continue;
      // The class is tested first because it is cheap; the lookup after it has to build a string
      // for the key.
      const std::string_view racun =
          trim_raw(std::string_view(r + o_racun, static_cast<size_t>(w_racun)));
      if (racun.empty() || (racun.front() != '1' && racun.front() != '2' && racun.front() != '9'))
        continue;
      auto it = pp.po_komitentu.find(
          std::string(trim_raw(std::string_view(r + o_skom, static_cast<size_t>(w_skom)))));
      if (it == pp.po_komitentu.end()) continue;
      // No date is tested here, so runs with different cut-offs can share one preparation.
      zp.dodaj(r, it->second.bajtovi);
      it->second.recno.push_back(first + i);
    }
    return true;
  });
  if (!st.ok()) return std::move(st).with_context("promet");
  if (auto st2 = citaj_sve_knjige(ws, pp.knjige); !st2.ok()) return st2;
  return std::shared_ptr<const otv_priprema>(std::move(out));
}

// The rest keeps its defaults: the grid is left alone and the run reads the tables itself.
otv_ulaz otv_iz_postavki(const app::workspace& ws) {
  otv_ulaz u;
  u.korsamojedanskom = ws.settings.korsamojedanskom;
  u.kordatdo = ws.settings.kordatdo;
  return u;
}

result<otv_rezultat> otv(app::workspace& ws, const otv_ulaz& u) {
  app::breadcrumb mrvica(ws, "OTV.start.");
  // The callback is tested as well, because calling an empty std::function throws.
  if (platform::trimmed(u.korsamojedanskom, platform::spaces_and_tabs).empty() && u.disablegrid &&
      u.onemoguci_mrezu)
    u.onemoguci_mrezu();
  zatvori_radnu_tablicu(ws, alias_tablice);
  settings::record& set = ws.settings;
  // Must happen before napuni: the fill compares these accounts for equality with trimmed field
  // bytes, so a blank left at the end would make the exclusion miss.
  set.korracobavezapdv = platform::trimmed(set.korracobavezapdv, platform::spaces_and_tabs);
  set.korracpretporez = platform::trimmed(set.korracpretporez, platform::spaces_and_tabs);

  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  skup s((*promet)->fields().page());
  s.procedura = &ws.procedura;
  s.nova_sifra = [&ws] { return data::new_unique_name(ws.env()); };
  if (auto st = napuni(ws, u, s); !st.ok()) return st;

  mrvica("OTV.1.1.");
  // Declared outside the branch because the skup keeps a pointer to the books while the passes
  // run. With a preparation it stays empty and the pointer goes to the shared books.
  knjige_racuna vlastite;
  const knjige_racuna* knjige = &vlastite;
  if (u.priprema)
    knjige = &otv_pristup::od(*u.priprema).knjige;
  else if (auto st = citaj_sve_knjige(ws, vlastite); !st.ok())
    return st;
  s.knjige = knjige;

  // The passes share one skup, so each sees what those before it changed, and their order is part
  // of the result.
  for (const otv_koraci::prolaz& p : otv_koraci::prolazi()) {
    // A pass without a name leaves the previous breadcrumb standing.
    if (p.procedura) mrvica(p.procedura);
    p.korak(s);
  }

  otv_rezultat out;
  auto def = struktura(**promet);
  auto t = nova_radna_tablica(ws, def, out.fajl, "otvorenih stavki");
  if (!t) return t.error();
  out.tablica = *t;
  out.putanja = out.tablica->path();
  // With a preparation the run is for one partner with few rows, so the postings are fetched
  // singly.
  if (auto st = upisi(ws, s, **promet, *out.tablica, out.stavke, u.priprema != nullptr); !st.ok())
    return st;
  // Amounts that are not numbers do not fail the run; the caller gets one message with the first
  // record number and the count.
  if (s.losih_iznosa > 0) out.poruke.push_back(iznos_nije_broj(s.los_iznos, s.losih_iznosa));
  // Comes after the writing, so a run that fails in upisi returns before this registration.
  ws.tables.put(alias_tablice, out.tablica);
  mrvica.ostavi("OTV.end.");
  return out;
}

// Looks up all field positions for a single row. For a loop, polja_radne should be made once, as
// otvorene_stavke does.
otvorena_stavka otvorena_stavka_iz(const dbf::record_view& r) {
  return polja_radne(r.fields()).citaj(r);
}

result<std::vector<otvorena_stavka>> otvorene_stavke(dbf::table& t) {
  std::vector<otvorena_stavka> out;
  const polja_radne p(t.fields());
  auto st = t.scan([&](const dbf::record_view& r) {
    if (!r.deleted()) out.push_back(p.citaj(r));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace ledger
