/*
 * Refilters and edits the work table of open items, then books the marked ones into a voucher.
 * Filtering stores its result in the flag `printaj6` and returns the record numbers in display
 * order, while the separate flag `printaj1` marks what is to be written. Writing goes through
 * those record numbers, looks up the linked invoices of three years, and hands one to five lines
 * per marked item to `pisac`, which numbers and inserts them. The deferred VAT sums are shared by
 * the whole run, so that items of one document do not move the same amount twice. The voucher is
 * swept once, after the last line.
 */
#include "ledger/ktraziotv.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "app/activity_log.h"
#include "app/lanjska_baza.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "data/veza_racuna.h"
#include "ledger/brisipromet.h"
#include "ledger/imena_registara.h"
#include "ledger/otv.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/upis.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// The place of a text is the choice number that `tag_poretka` switches on, so the two must be
// changed together.
const std::vector<std::string>& arporotv() {
  static const std::vector<std::string> texts = {"1.redoslijed po rednom broju fakture",
                                                 "2.redoslijed po nazivu komitenta",
                                                 "3.redoslijed po kontu",
                                                 "4.redoslijed po šifri komitenta abecedno",
                                                 "5.redoslijed po šifri komitenta numerički",
                                                 "6.redoslijed datumu",
                                                 "7.redoslijed datumu obratno"};
  return texts;
}

namespace {

// --- Re-filtering ------------------------------------------------------------

const char* tag_poretka(int64_t izbor, bool ifaufa) {
  // Choice 1 and any number outside 2 to 7 order by an invoice link; the flag decides which of the
  // two links.
  switch (izbor) {
    case 2:
      return "komitent";
    case 3:
      return "konto";
    case 4:
      return "skomc";
    case 5:
      return "skom";
    case 6:
      return "datum";
    case 7:
      return "datumdesc";
    default:
      return ifaufa ? "ifaufa" : "ufaifa";
  }
}

// A filter text in the table's page, in capitals; empty filters nothing.
std::string uzorak(const platform::codepage& page, const std::string& utf8) {
  return page.upper(page.from_utf8_lossy(platform::trimmed(utf8, platform::spaces_and_tabs)));
}

// Compares bytes, so both texts must already be in the table's page and in capitals.
bool sadrzi(const std::string& gdje, const std::string& sto) {
  return sto.empty() || gdje.find(sto) != std::string::npos;
}

}  // namespace

// Works in two passes: the first brings `printaj6` up to date, the second walks the table in the
// chosen order and collects the flagged rows. A missing table or column is reported before
// anything is written.
result<prikaz_otv> prikaz_otvorenih(const std::shared_ptr<dbf::table>& t, const filter_otv& f,
                                    okidac_otv o, const std::string& na_snazi) {
  if (!t) return status(error_kind::not_found, "Nema radne tablice otvorenih stavki.", "traziotv1");
  const dbf::layout& l = t->fields();
  const platform::codepage& page = l.page();
  const int racun = l.find("racun"), skom = l.find("skom"), komitent = l.find("komitent"),
            napomena = l.find("napomena"), pozicija = l.find("pozicija"),
            vidljiv = l.find("printaj6");
  if (racun < 0 || skom < 0 || komitent < 0 || napomena < 0 || pozicija < 0 || vidljiv < 0)
    return status(error_kind::invalid_input, "Radna tablica otvorenih stavki nije ispravna.",
                  t->path());

  // On activation and on a change of order the typed partner and position texts are ignored, and
  // rows are chosen by class alone.
  const bool samo_klasa = o == okidac_otv::aktivacija || o == okidac_otv::poredak;
  const std::string komi = samo_klasa ? std::string() : uzorak(page, f.komitent);
  const std::string poz = samo_klasa ? std::string() : uzorak(page, f.pozicija);
  // The description counts only while typing in the partner box with no
  // position text.
  const bool s_napomenom = o == okidac_otv::komitent && poz.empty();
  // Choice 3 means accounts starting with 9: "9200" stays and "1200" is hidden. A choice other
  // than 1 to 3 gives 0, which switches the class test off.
  const char klasa = f.klasa == 1 ? '1' : f.klasa == 2 ? '2' : f.klasa == 3 ? '9' : 0;

  // The scan just collects the rows whose flag must change, and the updates follow once it has
  // ended. Rows that already have the right flag are not written again.
  std::vector<std::pair<uint32_t, bool>> oznake;
  auto st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    bool prolazi = true;
    if (klasa) {
      // An account that is blank after trimming belongs to no class, so it is hidden as soon as a
      // class is chosen.
      const std::string a = platform::trimmed(r.text(racun), platform::spaces_and_tabs);
      prolazi = !a.empty() && a.front() == klasa;
    }
    if (prolazi && !komi.empty()) {
      // Code and name are joined so that one typed text can match either of them.
      std::string gdje = std::string(r.raw(skom)) + std::string(r.raw(komitent));
      if (s_napomenom) gdje += std::string(r.raw(napomena));
      prolazi = sadrzi(page.upper(gdje), komi);
    }
    if (prolazi && !poz.empty()) prolazi = sadrzi(page.upper(std::string(r.raw(pozicija))), poz);
    if (r.flag(vidljiv) != prolazi) oznake.emplace_back(r.recno(), prolazi);
    return true;
  });
  if (!st.ok()) return st;
  for (const auto& [recno, on] : oznake)
    if (auto w = t->update(recno, [&](dbf::record& r) { return r.set_flag(vidljiv, on); }); !w.ok())
      return w;

  prikaz_otv out;
  // Typing in a box keeps the order in force when a date order (6 or 7) is chosen and that order
  // is known. Otherwise the tag is worked out anew: choice 1 with class 2 gives "ufaifa" on
  // activation, but "ifaufa" while typing.
  const bool iz_okvira = o == okidac_otv::komitent || o == okidac_otv::pozicija;
  if (iz_okvira && (f.poredak == 6 || f.poredak == 7) && !na_snazi.empty())
    out.poredak = na_snazi;
  else
    out.poredak = tag_poretka(f.poredak, iz_okvira || f.klasa == 1);
  dbf::view v(t);
  if (auto s = v.set_order(out.poredak); !s.ok()) return s;
  // The filter reads the flags written above, so the updates must come before this walk.
  v.set_filter([vidljiv](const dbf::record_view& r) { return r.flag(vidljiv); });
  if (auto s = v.first(); !s.ok()) return s;
  while (!v.eof()) {
    out.redovi.push_back(v.recno());
    if (auto s = v.next(); !s.ok()) return s;
  }
  return out;
}

// Sets the mark that `upisi_otvorene` looks at; the visibility flag `printaj6` stays as it is.
status oznaci_otvorenu(dbf::table& t, uint32_t recno, bool oznacena) {
  return t.update(recno, [&](dbf::record& r) { return r.set_flag("printaj1", oznacena); });
}

// Stops at the first row that fails; the rows before it keep their new mark.
status oznaci_sve_otvorene(dbf::table& t, const std::vector<uint32_t>& redovi, bool oznacene) {
  for (uint32_t n : redovi)
    if (auto st = oznaci_otvorenu(t, n, oznacene); !st.ok()) return st;
  return {};
}

// Checks the typed text according to its field and prepares the change, which is applied by the
// single update at the end. A rejected text therefore returns before the row is touched.
status promijeni_otvorenu(const app::workspace& ws, dbf::table& t, uint32_t recno, polje_otv polje,
                          const std::string& tekst) {
  imena_registara imena(ws);
  const std::string v = platform::trimmed(tekst, platform::spaces_and_tabs);
  // Every field needs a case that fills this: an empty `std::function` throws when it is called.
  std::function<status(dbf::record&)> change;
  switch (polje) {
    case polje_otv::racun:
      if (!imena.ima_racun(v))
        return status(error_kind::invalid_input, "upisani konto ne postoji.", "traziotv1");
      change = [v](dbf::record& r) { return r.set_text("racun", v); };
      break;
    case polje_otv::soje:
      // The unit may be cleared, so its existence is checked only when a text was typed.
      if (!v.empty() && !imena.ima_jedinicu(v))
        return status(error_kind::invalid_input, "upisana jedinica ne postoji.", "traziotv1");
      change = [v](dbf::record& r) { return r.set_text("soje", v); };
      break;
    case polje_otv::pozicija:
      change = [v](dbf::record& r) { return r.set_text("pozicija", v); };
      break;
    case polje_otv::brfakture:
      change = [v](dbf::record& r) { return r.set_text("brfakture", v); };
      break;
    case polje_otv::dugotv:
    case polje_otv::pototv: {
      auto a = iznos_upisa(v);
      if (!a) return a.error();
      // The grid's column holds seven whole digits.
      if (*a >= decimal(10000000) || *a <= decimal(-10000000))
        return status(error_kind::invalid_input, "Upisani iznos nije ispravan.", "traziotv1");
      // Both limits are excluded and the sign is free: 9999999.99 and -9999999.99 pass, 10000000
      // does not.
      const char* name = polje == polje_otv::dugotv ? "dugotv" : "pototv";
      // The change runs after this block has ended, so it captures a copy of the amount and not a
      // reference to `a`.
      const decimal value = *a;
      change = [name, value](dbf::record& r) { return r.set_number(name, value); };
      break;
    }
    case polje_otv::ifaufa:
    case polje_otv::vrstakur: {
      auto n = broj_upisa(v);
      if (!n) return n.error();
      const char* name = polje == polje_otv::ifaufa ? "ifaufa" : "vrstakur";
      const int64_t value = *n;
      change = [name, value](dbf::record& r) { return r.set_number(name, decimal(value)); };
      break;
    }
  }
  return t.update(recno, change);
}

// --- Writing -----------------------------------------------------------------

namespace {

constexpr const char* akcija = "TEMELJNICA.Upiši otvorene stavke";

// The invoices of one book of one year, by book (0 read as 1) and number:
// the first undeleted one of each.
class knjiga_racuna {
 public:
  // A null table is allowed and stands for a year without a book. The two column names are kept as
  // pointers, so they must outlive the object; string literals do.
  knjiga_racuna(std::shared_ptr<dbf::table> t, const char* broj, const char* vrsta)
      : t_(std::move(t)), broj_(broj), vrsta_(vrsta) {}

  bool otvorena() const { return static_cast<bool>(t_); }

  // The first call scans the book once and remembers the record number of each invoice; later
  // calls go straight to the record. A null table, a missing key column or an unknown invoice
  // gives an empty result, not an error.
  result<std::optional<dbf::record>> nadji(int64_t knjiga, int64_t broj) {
    if (!t_) return std::optional<dbf::record>();
    if (!ucitano_) {
      const int b = t_->fields().find(broj_), v = t_->fields().find(vrsta_);
      if (b >= 0 && v >= 0) {
        auto st = t_->scan([&](const dbf::record_view& r) {
          // `try_emplace` leaves an existing key alone, which is what makes the first of several
          // equal invoices win.
          if (!r.deleted()) mjesta_.try_emplace(kljuc(r.whole(v), r.whole(b)), r.recno());
          return true;
        });
        if (!st.ok()) return st;
      }
      ucitano_ = true;
    }
    auto it = mjesta_.find(kljuc(knjiga, broj));
    if (it == mjesta_.end()) return std::optional<dbf::record>();
    auto r = t_->read(it->second);
    if (!r) return r.error();
    return std::optional<dbf::record>(std::move(*r));
  }

  // May be called only when there is a table, which holds once `nadji` has returned a record.
  dbf::table& tablica() { return *t_; }

 private:
  // Used for storing and for searching alike, so an invoice saved with book 0 and number 15 is
  // found when book 1 is asked for.
  static std::pair<int64_t, int64_t> kljuc(int64_t knjiga, int64_t broj) {
    return {knjiga == 0 ? 1 : knjiga, broj};
  }
  std::shared_ptr<dbf::table> t_;
  const char *broj_, *vrsta_;
  bool ucitano_ = false;
  std::map<std::pair<int64_t, int64_t>, uint32_t> mjesta_;
};

struct knjige_godina {
  // Working year, last year, the year before last.
  std::vector<knjiga_racuna> kur, kir;

  // Expects three books in each vector, in the order in which `otvori_knjige` adds them.
  knjiga_racuna& knjiga(bool ulazna, data::godina_racuna g) {
    auto& v = ulazna ? kur : kir;
    return v[g == data::godina_racuna::ova ? 0 : g == data::godina_racuna::lani ? 1 : 2];
  }
};

// An earlier year is optional: an empty path, a missing folder or file and a table that fails to
// open all give null, and the writing goes on without that year's invoices.
std::shared_ptr<dbf::table> ranija_knjiga(platform::env& e, const std::string& mapa,
                                          const char* ime, std::initializer_list<const char*> p) {
  const std::string folder = app::data_folder(mapa);
  if (folder.empty() || !e.is_dir(folder) || !e.exists(data::table_path(e, folder, ime)))
    return nullptr;
  auto t = app::otvori_lanjsku_tablicu(e, folder, ime, p);
  return t ? *t : nullptr;
}

knjige_godina otvori_knjige(const app::workspace& ws) {
  platform::env& e = ws.env();
  knjige_godina k;
  k.kur.emplace_back(ws.tables.get("kur"), "brojkur", "vrstakur");
  k.kir.emplace_back(ws.tables.get("kir"), "brojkir", "vrstakir");
  // This order fixes the places in the vectors: last year becomes 1 and the year before it 2. A
  // book that could not be opened is still added, as null, so that the places do not shift.
  for (const std::string* mapa : {&ws.settings.korputlane, &ws.settings.korputpredlane}) {
    k.kur.emplace_back(ranija_knjiga(e, *mapa, "kur", {"brojkur", "vrstakur"}), "brojkur",
                       "vrstakur");
    k.kir.emplace_back(ranija_knjiga(e, *mapa, "kir", {"brojkir", "vrstakir"}), "brojkir",
                       "vrstakir");
  }
  return k;
}

// The VAT not yet due of each document on one account: the amount of its
// first line on the side that books it, and what still stands there (that
// side less the other), kept up to date with the lines written.
struct pdv_dokumenta {
  // Becomes true at the first nonzero amount on the booking side; until then `prvi` has no
  // meaning.
  bool ima = false;
  decimal prvi, stoji;
};

// Keeps the sums of one account by document name. With the credit side as the booking side, a
// credit of 250 followed by a debit of 100 gives `prvi` 250 and `stoji` 150, so `za_prijenos`
// returns 150.
class pdv_racun {
 public:
  pdv_racun(std::string racun, bool na_potrazuje)
      : racun_(platform::trimmed(racun, platform::spaces_and_tabs)), na_potrazuje_(na_potrazuje) {}

  const std::string& racun() const { return racun_; }

  // Adds the stored postings to the sums without clearing them first, so a second call would count
  // them twice. With no account set there is nothing to load, and later lookups return zero.
  status ucitaj(app::workspace& ws) {
    if (racun_.empty()) return {};
    auto t = ws.tables.require("promet");
    if (!t) return t.error();
    const promet_fields p((*t)->fields());
    const int rf = (*t)->fields().find("racun");
    // The account is converted to the table's page once, and the rows are then compared as bytes.
    auto bytes = (*t)->fields().page().from_utf8(racun_);
    if (rf < 0 || !bytes) return {};
    return (*t)->scan([&](const dbf::record_view& r) {
      if (r.deleted() || platform::trimmed_right(r.raw(rf), platform::spaces_and_tabs) != *bytes)
        return true;
      const promet x = p.read(r);
      dodaj(x.naziv, x.duguje, x.potrazuje);
      return true;
    });
  }

  // Takes stored postings and newly written ones alike. After a transfer of 250 from a standing
  // 250 the rest is 0, so another item of the same document moves nothing.
  void dodaj(const std::string& naziv, const decimal& d, const decimal& c) {
    pdv_dokumenta& s = po_nazivu_[platform::trimmed_right(naziv, platform::spaces_and_tabs)];
    const decimal strana = na_potrazuje_ ? c : d, druga = na_potrazuje_ ? d : c;
    if (!s.ima && !strana.is_zero()) {
      s.ima = true;
      s.prvi = strana;
    }
    s.stoji = s.stoji + strana - druga;
  }

  // The amount to move for a document: its first line's, at most what still
  // stands; nothing when nothing does.
  decimal za_prijenos(const std::string& naziv) const {
    auto it = po_nazivu_.find(platform::trimmed_right(naziv, platform::spaces_and_tabs));
    if (it == po_nazivu_.end() || !it->second.ima) return decimal();
    const pdv_dokumenta& s = it->second;
    const decimal nula;
    // The sign of the first line decides the direction. For a negative document with -100 first
    // and -60 standing the larger value, -60, is taken; when the rest has the opposite sign the
    // result is zero.
    if (s.prvi > nula) return s.stoji > nula ? std::min(s.prvi, s.stoji) : nula;
    return s.stoji < nula ? std::max(s.prvi, s.stoji) : nula;
  }

 private:
  std::string racun_;
  bool na_potrazuje_;
  std::unordered_map<std::string, pdv_dokumenta> po_nazivu_;
};

// One posting to be written; `kako` says why it is made and selects the form of its log text.
struct linija {
  std::string racun;
  decimal duguje, potrazuje;
  std::string skom, komitent;
  int64_t ufaifa = 0, ifaufa = 0, vrstakur = 0;
  std::string naziv;
  enum class vrsta { zatvaranje, protu, prihod, pdv } kako = vrsta::zatvaranje;
};

// Holds references to the workspace, the request and the names, which must outlive it. `pocni` has
// to succeed before the first `pisi`, because it sets the two counters.
class pisac {
 public:
  pisac(app::workspace& ws, const upis_otvorenih& u, imena_registara& imena)
      : ws_(ws), u_(u), imena_(imena) {}

  // Continues the numbering of the voucher: if its highest `rb` is 7, the first new line gets 8.
  // The second counter starts from the value in the request, and its first line gets that value
  // plus one.
  status pocni() {
    auto lines = read_voucher(ws_, u_.codedok);
    if (!lines) return lines.error();
    for (const auto& l : *lines) rb_ = std::max(rb_, l.rb);
    erbe_ = u_.erbe;
    return {};
  }

  // Builds a posting from two sources: unit and position come from the open item `s`, while
  // account, amounts, partner and links come from the line `n`.
  status pisi(const otvorena_stavka& s, const linija& n, const std::string& napomena,
              ishod_upisa_otvorenih& out) {
    rb_ += 1;
    erbe_ = erbe_ + decimal(1);
    auto t = ws_.tables.require("promet");
    if (!t) return t.error();
    dbf::record r = (*t)->blank();
    const std::string unit = platform::trimmed(s.soje, platform::spaces_and_tabs);
    // All the setters run while the list is being built; the loop then returns the first failure,
    // before the record is inserted.
    for (auto st :
         {r.set_text("codedok", platform::trimmed_right(u_.codedok, platform::spaces_and_tabs)),
          r.set_date("datum", u_.datumold), r.set_number("rb", decimal(rb_)),
          r.set_number("erbe", erbe_), r.set_text("racun", n.racun),
          r.set_text("imerac", imena_.racun(n.racun)), r.set_text("soje", unit),
          r.set_text("poje", imena_.jedinica(unit)), r.set_text("skom", n.skom),
          r.set_text("komitent", n.komitent), r.set_text("naziv", n.naziv),
          r.set_text("napomena", napomena),
          r.set_text("pozicija", platform::trimmed(s.pozicija, platform::spaces_and_tabs)),
          r.set_number("duguje", n.duguje), r.set_number("potrazuje", n.potrazuje),
          r.set_number("ufaifa", decimal(n.ufaifa)), r.set_number("ifaufa", decimal(n.ifaufa)),
          r.set_number("vrstakur", decimal(n.vrstakur))})
      if (!st.ok()) return st;
    auto added = insert_posting(ws_, r, data::mirror_insert);
    if (!added) return added.error();
    // Read from `r` after the insert, so the log text and `zadnji_codepro` use the record as that
    // call left it.
    const promet p = promet_fields((*t)->fields()).read(r.view());
    const int64_t knjiga = s.vrstakur == 0 ? 1 : s.vrstakur;
    const std::string zapis = n.kako == linija::vrsta::zatvaranje || n.kako == linija::vrsta::protu
                                  ? zapis_stavke(imena_, p, u_.brojtem, u_.imetem)
                                  : zapis_stavke_bez_komitenta(p, u_.brojtem, u_.imetem, knjiga);
    (void)app::log_action(ws_, std::string(akcija) + " " + zapis);
    ++out.stavki;
    out.zadnji_codepro = p.codepro;
    return {};
  }

 private:
  app::workspace& ws_;
  const upis_otvorenih& u_;
  imena_registara& imena_;
  int64_t rb_ = 0;
  decimal erbe_;
};

// Trims the parts, drops the empty ones and puts one space between the rest: "a", " " and " b "
// give "a b".
std::string spojeno(std::initializer_list<std::string> dijelovi) {
  std::string out;
  for (const std::string& d : dijelovi) {
    const std::string t = platform::trimmed(d, platform::spaces_and_tabs);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

}  // namespace

// Goes through the rows in the order given and writes, for each marked one, the closing line, then
// a counter line and an income line if the invoice names such accounts, then a pair of VAT lines
// if an amount is still deferred. The first error ends the run, and the lines inserted before it
// are not taken back here.
result<ishod_upisa_otvorenih> upisi_otvorene(app::workspace& ws, dbf::table& radna,
                                             const upis_otvorenih& u) {
  app::breadcrumb mrvica(ws, "KTRAZIOTV.upiši.start.");
  settings::record& set = ws.settings;
  // Both paths are prepared and stored back first, because `otvori_knjige` reads them from the
  // settings.
  set.korputpredlane = app::pripremljen_korputlane(set.korputpredlane);
  set.korputlane = app::pripremljen_korputlane(set.korputlane);
  knjige_godina knjige = otvori_knjige(ws);
  const int korgodina =
      std::atoi(platform::trimmed(set.korgodina, platform::spaces_and_tabs).c_str());

  // The deferred liability is booked on the credit side and the deferred input VAT on the debit
  // side, which is what the second argument tells.
  pdv_racun obveza_ne(set.korracobavezapdvne, true), pretporez_ne(set.korracpretporezne, false);
  const std::string kupci = platform::trimmed(set.korkontokupci, platform::spaces_and_tabs),
                    dobavljaci =
                        platform::trimmed(set.korkontodobavljaci, platform::spaces_and_tabs);
  bool pdv_ucitan = false;

  ishod_upisa_otvorenih out;
  imena_registara imena(ws);
  pisac w(ws, u, imena);
  if (auto st = w.pocni(); !st.ok()) return st;

  for (uint32_t recno : u.redovi) {
    auto rv = radna.peek(recno);
    if (!rv) return rv.error();
    // The list may hold rows that are unmarked or have been deleted since it was made; both are
    // passed over.
    if (rv->deleted()) continue;
    const otvorena_stavka s = otvorena_stavka_iz(*rv);
    if (!s.printaj1) continue;
    const int64_t knjiga = s.vrstakur == 0 ? 1 : s.vrstakur;
    // The item's own description is the default; it is replaced when the incoming invoice is
    // found, even if that invoice's texts are empty.
    std::string napomena = s.napomena, protu, prihod;

    if (s.ufaifa != 0) {
      // The link is split into a year and a number, and the year chooses which of the three books
      // is searched.
      const data::racun_po_vezi v = data::racun_veze(korgodina, s.ufaifa);
      auto found = knjige.knjiga(true, v.godina).nadji(knjiga, v.broj);
      if (!found) return found.error();
      if (*found) {
        auto& t = knjige.knjiga(true, v.godina).tablica();
        // The memo is read through its table, not from the record alone; if that fails, the
        // description is made of the two other fields.
        std::string n0;
        if (auto m = t.text_memo((*found)->view(), "napomena")) n0 = *m;
        napomena = spojeno({n0, (*found)->text("napomena2"), (*found)->text("napomena1")});
      }
    }
    if (!set.korne96negosamo1 && s.ifaufa != 0) {
      const data::racun_po_vezi v = data::racun_veze(korgodina, s.ifaufa);
      auto found = knjige.knjiga(false, v.godina).nadji(knjiga, v.broj);
      if (!found) return found.error();
      if (*found) {
        const dbf::record& r = **found;
        // Looks for the first of eight groups whose debit account is the item's and whose amount
        // is not zero. If group 1 has the account with amount 0 and group 2 has it with 500, the
        // accounts are taken from `racunp2` and `prihod2`.
        for (int i = 1; i <= 8; ++i) {
          const std::string n = std::to_string(i);
          const int fd = r.fields().find("racund" + n), fi = r.fields().find("iznos" + n);
          // A book may lack some of the numbered columns; such a group is skipped.
          if (fd < 0 || fi < 0) continue;
          if (platform::trimmed(r.text("racund" + n), platform::spaces_and_tabs) !=
              platform::trimmed(s.racun, platform::spaces_and_tabs))
            continue;
          if (r.view().number(fi).is_zero()) continue;
          protu = platform::trimmed(r.text("racunp" + n), platform::spaces_and_tabs);
          if (r.fields().find("prihod" + n) >= 0)
            prihod = platform::trimmed(r.text("prihod" + n), platform::spaces_and_tabs);
          break;
        }
      }
    }

    linija zatvori;
    zatvori.racun = platform::trimmed(s.racun, platform::spaces_and_tabs);
    // The sides are swapped to close the item: an open debit of 100 is written as a credit of 100.
    zatvori.duguje = s.pototv;
    zatvori.potrazuje = s.dugotv;
    zatvori.skom = s.skom;
    zatvori.komitent = s.komitent;
    zatvori.ufaifa = s.ufaifa;
    zatvori.ifaufa = s.ifaufa;
    zatvori.vrstakur = knjiga;
    zatvori.naziv = u.nazivold;
    if (auto st = w.pisi(s, zatvori, napomena, out); !st.ok()) return st;

    if (!protu.empty()) {
      // Starts as a copy of the closing line and turns the sides back, so the two balance: the
      // credit of 100 gets a debit of 100 on the counter account.
      linija l = zatvori;
      l.kako = linija::vrsta::protu;
      l.racun = protu;
      l.duguje = s.dugotv;
      l.potrazuje = s.pototv;
      // The partner stays on counter accounts starting with 1 or 2, or on any when `kork2ufif` is
      // on. `front` is valid here because `protu` is not empty.
      if (!(set.kork2ufif || protu.front() == '1' || protu.front() == '2')) {
        l.skom.clear();
        l.komitent.clear();
      }
      if (auto st = w.pisi(s, l, napomena, out); !st.ok()) return st;
    }
    if (!prihod.empty()) {
      // Built anew and not copied, so it has no partner and its `vrstakur` stays 0. Its amounts
      // stand on the same sides as those of the closing line.
      linija l;
      l.kako = linija::vrsta::prihod;
      l.racun = prihod;
      l.duguje = s.pototv;
      l.potrazuje = s.dugotv;
      l.ufaifa = s.ufaifa;
      l.ifaufa = s.ifaufa;
      l.naziv = u.nazivold;
      if (auto st = w.pisi(s, l, napomena, out); !st.ok()) return st;
    }

    const std::string racun = platform::trimmed(s.racun, platform::spaces_and_tabs);
    // A VAT transfer needs both ends: the item must be on the customers' account, and the deferred
    // and the due VAT accounts must both be set. The suppliers' test below works the same way.
    const bool kupac = !kupci.empty() && racun == kupci && !obveza_ne.racun().empty() &&
                       !platform::trimmed(set.korracobavezapdv, platform::spaces_and_tabs).empty();
    const bool dobavljac =
        !dobavljaci.empty() && racun == dobavljaci && !pretporez_ne.racun().empty() &&
        !platform::trimmed(set.korracpretporez, platform::spaces_and_tabs).empty();
    // The postings are scanned at the first item that needs them and not again, since a second
    // load would double the sums.
    if ((kupac || dobavljac) && !pdv_ucitan) {
      if (auto st = obveza_ne.ucitaj(ws); !st.ok()) return st;
      if (auto st = pretporez_ne.ucitaj(ws); !st.ok()) return st;
      pdv_ucitan = true;
    }
    if (kupac || dobavljac) {
      pdv_racun& ne = kupac ? obveza_ne : pretporez_ne;
      // The amount is looked up under the item's own document name, and both VAT lines carry that
      // name instead of `nazivold`, so a later load finds the transfer under the same document.
      const decimal v = ne.za_prijenos(s.naziv);
      if (!v.is_zero()) {
        linija a, b;
        a.kako = b.kako = linija::vrsta::pdv;
        a.naziv = b.naziv = s.naziv;
        a.racun = ne.racun();
        b.racun = platform::trimmed(kupac ? set.korracobavezapdv : set.korracpretporez,
                                    platform::spaces_and_tabs);
        // For a customer with 25 deferred, the deferred account is debited 25 and the due account
        // credited 25; for a supplier the sides are reversed.
        if (kupac) {
          a.duguje = v;
          b.potrazuje = v;
        } else {
          a.potrazuje = v;
          b.duguje = v;
        }
        if (auto st = w.pisi(s, a, napomena, out); !st.ok()) return st;
        // Lowers what still stands as soon as the deferred account's line is written; the line `b`
        // goes to the other account, which is not tracked here.
        ne.dodaj(s.naziv, a.duguje, a.potrazuje);
        if (auto st = w.pisi(s, b, napomena, out); !st.ok()) return st;
      }
    }
  }

  // Runs after the loop, when the voucher has all its new lines, and also when no row was marked.
  auto pometeno = pometi_temeljnicu(ws, u.codedok, "OTV.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  out.prazna_dodana = *pometeno;
  out.poruke = platform::unique_texts(mirror_messages(ws));
  mrvica.ostavi("KTRAZIOTV1.upiši.end.");
  return out;
}

}  // namespace ledger
