/*
 * Stores and serves offers: headers live in the table kpo, lines in the table tablica_ponuda, and
 * the text key codekir joins the two. Functions called with a key find the header again through
 * ponuda_s_kljucem, while the others take a record number straight from the list. New keys come
 * from the outgoing invoice table's held_new_code, so offers and outgoing invoices draw from one
 * set of keys. The scans here pass over deleted records. Changes from the edit dialog are checked
 * against the snapshot in procitan, which procitaj_ponudu takes with each read.
 */
#include "invoices/offers/ponude.h"

#include <algorithm>
#include <cstdio>

#include "app/activity_log.h"
#include "app/texts.h"
#include "data/code_match.h"
#include "data/codes.h"
#include "platform/dbf/table.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> kpo(const app::workspace& ws) {
  return ws.tables.require("kpo");
}

// Letters compared without regard to case: ASCII and the Croatian ones.
std::string velika(std::string_view s) { return data::upper_utf8(s); }

date danas(const app::workspace& ws) { return ws.env().now().day; }

// Whole days from a numeric setting: 8.9 gives 8, and a value that does not fit an int64_t gives
// 0.
int64_t dani(const decimal& d) { return d.truncated(0).to_int64().value_or(0); }

// The offer's own fields by name. An offer has no lines of its own: those
// of the invoice layout are its `k`'s.
using vlastita = opis_zapisa<ponuda, kir_linija>;
// The description is built on the first call and shared by all later ones, for reading and writing
// alike.
const vlastita& vlastita_polja() {
  static const vlastita o = [] {
    using namespace spremanje_polja;
    vlastita p;
#define REC_DESCRIPTION "data/records/kpo.def"
#define REC_RECORD ponuda
#define REC_LINE kir_linija
#include "invoices/books/record_description.inc"
#undef REC_DESCRIPTION
#undef REC_RECORD
#undef REC_LINE
    return p;
  }();
  return o;
}

// Writes `p` over record `recno` of `kpo` (memo included).
status upisi(dbf::table& tab, uint32_t recno, const ponuda& p) {
  // The stored record is the starting point, so columns that neither description covers keep their
  // contents.
  auto r = tab.read(recno);
  if (!r) return r.error();
  if (auto st = upisi_kir(p.k, *r); !st.ok()) return st;
  if (auto st = upisi_polja<ponuda, kir_linija, 0>(vlastita_polja(), p, *r); !st.ok()) return st;
  return tab.write(*r);
}

}  // namespace

// Puts an offer together from one record in steps: the invoice layout, the offer's own plain
// fields, its own memos, and last a snapshot of the whole record in procitan. That snapshot is
// what lets upisi_izmjenu_ponude notice a change made since the read. A failure in one step fails
// the whole read, so a caller does not get a half-filled offer.
result<ponuda> procitaj_ponudu(const app::workspace& ws, uint32_t recno) {
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  auto k = procitaj_kir(**tab, recno);
  if (!k) return k.error();
  auto r = (*tab)->peek(recno);
  if (!r) return r.error();
  ponuda p;
  p.k = std::move(*k);
  const polozaji_polja<ponuda, kir_linija, 0> own(vlastita_polja(), r->fields());
  own.procitaj(*r, p);
  if (auto st = own.procitaj_memo(**tab, *r, p); !st.ok()) return st;
  auto whole = (*tab)->read(recno);
  if (!whole) return whole.error();
  auto read = data::read_of(**tab, *whole);
  if (!read) return read.error();
  p.procitan = std::move(*read);
  return p;
}

// Reads the number at the start of the text, after leading spaces: "  12/3" gives 12, while "A7"
// and an empty text give 0.
int64_t brojcana_vrijednost(std::string_view brojifa) {
  size_t i = 0;
  while (i < brojifa.size() && brojifa[i] == ' ') ++i;
  int64_t v = 0;
  for (; i < brojifa.size() && brojifa[i] >= '0' && brojifa[i] <= '9'; ++i) {
    // Stops while v * 10 + 9 still fits, so an overlong number keeps the value of its first digits
    // and does not overflow.
    if (v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (brojifa[i] - '0');
  }
  return v;
}

// The next number is one above the largest in the series, so gaps are not refilled: 3, 7 and
// "12/1" give 13, and a series with no records gives 1. The serija::sve case counts offers and pro
// formas together. The number is only computed here, not reserved.
result<std::string> sljedeci_broj(const app::workspace& ws, serija s) {
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  const dbf::layout& f = (*tab)->fields();
  const int broj = f.find("brojifa"), pr = f.find("predracun");
  if (broj < 0)
    return status(platform::error_kind::invalid_input, "Tablica kpo nema polje brojifa.", "kpo");
  int64_t najveci = 0;
  auto st = (*tab)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    // In a table without the predracun column each record counts as a plain offer.
    const bool predracun = pr >= 0 && r.flag(pr);
    if (s == serija::ponude && predracun) return true;
    if (s == serija::predracuni && !predracun) return true;
    najveci = std::max(najveci, brojcana_vrijednost(r.text(broj)));
    return true;
  });
  if (!st.ok()) return st;
  return std::to_string(najveci + 1);
}

// Sums zanaplatu by offer in one scan, so a list does not have to read the lines again for each
// row. An offer without lines has no entry in the result, and the caller has to take a missing key
// as zero.
result<iznosi_ponuda> zbrojevi_ponuda(const app::workspace& ws) {
  auto tab = ws.tables.require(tablica_ponuda);
  if (!tab) return tab.error();
  const dbf::layout& f = (*tab)->fields();
  const int kljuc = f.find("codekir"), iznos = f.find("zanaplatu");
  if (kljuc < 0 || iznos < 0)
    return status(platform::error_kind::invalid_input,
                  "Tablici ponude nedostaju polja stavki ponuda.", "ponude");
  iznosi_ponuda out;
  auto st = (*tab)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const std::string_view k = platform::trim(r.raw_text(kljuc), platform::field_padding);
    if (k.empty()) return true;
    // The view k points into the record being scanned, so a key seen for the first time is copied
    // into a string of the map's own.
    auto it = out.find(k);
    if (it == out.end()) it = out.emplace(std::string(k), decimal()).first;
    it->second += r.number(iznos);
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

result<decimal> iznospon(const app::workspace& ws, std::string_view codekir) {
  auto linije = linije_racuna(ws, codekir, tablica_ponuda);
  if (!linije) return linije.error();
  return zbroj_za_naplatu(*linije);
}

// Gives the record numbers in list order: 1 puts the newest date first, 2 the oldest, and another
// value keeps the table's order. The sort is stable, so offers of the same day stay in table
// order.
result<std::vector<uint32_t>> redovi_ponuda(const app::workspace& ws, int64_t korporkpo) {
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  const int datum = (*tab)->fields().find("datumifa");
  std::vector<std::pair<int64_t, uint32_t>> rows;
  auto st = (*tab)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const date d = datum >= 0 ? r.day(datum) : date();
    // An undated offer sorts as 0, which puts it last with order 1 and first with order 2.
    rows.emplace_back(d.empty() ? 0 : d.julian(), r.recno());
    return true;
  });
  if (!st.ok()) return st;
  if (korporkpo == 1)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
  else if (korporkpo == 2)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(r.second);
  return out;
}

// The second name follows between slashes only when it is not blank: "Firma" with "web" gives
// "Firma /web/".
std::string kupac_u_listi(const kir& k) {
  std::string s = platform::trimmed(k.komitent, platform::field_padding);
  if (!platform::trimmed(k.svrha2, platform::field_padding).empty())
    s += " /" + platform::trimmed(k.svrha2, platform::field_padding) + "/";
  return s;
}

status upisi_predracun(const app::workspace& ws, uint32_t recno, bool predracun) {
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  return (*tab)->update(recno, [&](dbf::record& r) -> status {
    // A record deleted in the meantime is left alone, and the call still reports success.
    if (r.deleted()) return {};
    return r.set_flag("predracun", predracun);
  });
}

// Prepares the values a new offer's window starts with and stores no record. The number counts
// offers and pro formas together; broj_za_vrstu gives the one for a chosen kind.
result<radna_ponuda> nova_radna_ponuda(app::workspace& ws) {
  radna_ponuda p;
  auto broj = sljedeci_broj(ws, serija::sve);
  if (!broj) return broj.error();
  p.brojifa = *broj;
  p.datumifa = danas(ws);
  p.valuta = vrijedi_do(ws, p.datumifa);
  // Drawn again when the offer is stored (the window may stay open long).
  auto kljuc = ws.tables.kir().held_new_code(8);
  if (!kljuc) return kljuc.error();
  // Only the key's text leaves this function. The object that holds it ends here, which is why
  // upisi_novu_ponudu has to ask for the same key again.
  p.codekir = kljuc->code;
  p.natemelju = ws.settings.kornatemelju;
  p.nacinpl = ws.settings.kornacinpl;
  return p;
}

radna_ponuda radna_od(const ponuda& p) {
  radna_ponuda r;
  r.codekir = p.k.codekir;
  r.skom = p.k.skom;
  r.komitent = p.k.komitent;
  r.brojifa = p.k.brojifa;
  r.napomena = p.k.napomena;
  r.natemelju = p.k.natemelju;
  r.nacinpl = p.k.nacinpl;
  r.datumifa = p.k.datumifa;
  r.valuta = p.k.valuta;
  r.predracun = p.predracun;
  // The snapshot travels with the draft, so that storing can compare the record with what the
  // dialog was given.
  r.procitan = p.procitan;
  return r;
}

// Counts one kind only. With offers up to 12 and pro formas up to 5 it gives 6 for a new pro
// forma, where serija::sve would give 13.
result<std::string> broj_za_vrstu(const app::workspace& ws, bool predracun) {
  return sljedeci_broj(ws, predracun ? serija::predracuni : serija::ponude);
}

// An empty date stays empty. Otherwise the setting's whole days are added, so 8 turns 1 March into
// 9 March.
date vrijedi_do(const app::workspace& ws, const date& datum) {
  if (datum.empty()) return datum;
  return datum.plus_days(dani(ws.settings.korrokpon));
}

// The text the activity log keeps of an offer. A blank field still leaves its separating space, so
// the order of the parts does not shift.
std::string opis_ponude(const kir& k) {
  return platform::trimmed(k.codekir, platform::field_padding) + " " + std::to_string(k.brojkir) +
         " " + platform::trimmed(k.skom, platform::field_padding) + " " +
         platform::trimmed(k.komitent, platform::field_padding) + " " +
         platform::trimmed(k.brojifa, platform::field_padding) + " " + k.datumifa.to_string() +
         " " + k.valuta.to_string() + " " + k.svotaifa.to_string(2) + " " +
         platform::trimmed(k.napomena, platform::field_padding);
}

namespace {

// Carries the draft's values into a kir for the log text. It leaves brojkir and svotaifa at their
// initial values, because a draft has neither.
kir zaglavlje(const radna_ponuda& p) {
  kir k;
  k.vrstakir = 0;
  k.codekir = p.codekir;
  k.skom = p.skom;
  k.komitent = p.komitent;
  k.brojifa = p.brojifa;
  k.datumifa = p.datumifa;
  k.valuta = p.valuta;
  k.napomena = p.napomena;
  return k;
}

}  // namespace

// Returns the new record's number, or 0 with nothing stored when the draft has no key. The log
// entry is written before the record, so an offer that could not be logged is not stored.
result<uint32_t> upisi_novu_ponudu(app::workspace& ws, const radna_ponuda& p) {
  if (platform::trim(p.codekir, platform::field_padding).empty()) return uint32_t{0};
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  // The key the window drew, when no offer and no outgoing invoice took it
  // meanwhile (another workstation's), else a new one; held until the
  // offer is stored.
  auto kljuc = ws.tables.kir().held_new_code(
      8, std::string(platform::trim(p.codekir, platform::field_padding)));
  if (!kljuc) return kljuc.error();
  kir k = zaglavlje(p);
  // The key stored may differ from the draft's, so a caller should go by the returned record and
  // not by p.codekir.
  k.codekir = kljuc->code;
  if (auto st = app::log_action(ws, "KPO.NOVI " + opis_ponude(k)); !st.ok()) return st;
  dbf::record r = (*tab)->blank();
  // All the setters run while this list is being built; the loop then returns the first failure
  // before anything is appended.
  for (status st : {r.set_text("codekir", k.codekir), r.set_text("skom", p.skom),
                    r.set_text("komitent", p.komitent), r.set_text("brojifa", p.brojifa),
                    r.set_date("datumifa", p.datumifa), r.set_date("valuta", p.valuta),
                    r.set_text("napomena", p.napomena), r.set_flag("predracun", p.predracun)})
    if (!st.ok()) return st;
  return (*tab)->append(r);
}

// Finds the first offer that is not deleted and has this key, comparing without padding. The
// result is 0 when there is none, when the key is blank or when the column is missing, so callers
// test for 0 before using it as a record number.
result<uint32_t> ponuda_s_kljucem(const app::workspace& ws, std::string_view codekir) {
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  const int kljuc = (*tab)->fields().find("codekir");
  const std::string_view want = platform::trim(codekir, platform::field_padding);
  uint32_t found = 0;
  if (kljuc < 0 || want.empty()) return found;
  auto st = (*tab)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || platform::trim(r.raw_text(kljuc), platform::field_padding) != want)
      return true;
    found = r.recno();
    // Returning false ends the scan at the first match.
    return false;
  });
  if (!st.ok()) return st;
  return found;
}

// Stores the dialog's values over the offer with the draft's key and returns false when no such
// offer is left.
result<bool> upisi_izmjenu_ponude(const app::workspace& ws, const radna_ponuda& p) {
  auto recno = ponuda_s_kljucem(ws, p.codekir);
  if (!recno) return recno.error();
  if (*recno == 0) return false;
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  auto stored = procitaj_ponudu(ws, *recno);
  if (!stored) return stored.error();
  kir k = zaglavlje(p);
  // The draft knows neither the book number nor the amount, so the log text takes both from the
  // stored offer.
  k.brojkir = stored->k.brojkir;
  k.svotaifa = stored->k.svotaifa;
  if (auto st = app::log_action(ws, "KIR.PROMJENI " + opis_ponude(k)); !st.ok()) return st;
  // Starting from the stored offer keeps the fields the dialog does not edit; only those assigned
  // below change.
  ponuda n = *stored;
  n.k.skom = p.skom;
  n.k.komitent = p.komitent;
  n.k.brojifa = p.brojifa;
  n.k.datumifa = p.datumifa;
  n.k.valuta = p.valuta;
  n.k.napomena = p.napomena;
  n.predracun = p.predracun;
  // Only over the offer as the dialog read it: another program's change
  // made meanwhile is never put back to the dialog's values.
  auto st = (*tab)->update(*recno, [&](dbf::record& r) -> status {
    // The comparison has to come before the setters below change r. It applies only when the
    // snapshot was taken from this very record, as one from another record would say nothing about
    // it.
    if (p.procitan.recno == *recno)
      if (auto s = data::still_as_read(**tab, r, p.procitan, "kpo"); !s.ok()) return s;
    if (auto s = upisi_kir(n.k, r); !s.ok()) return s;
    if (auto s = r.set_flag("predracun", n.predracun); !s.ok()) return s;
    return r.set_flag("prehiceno", n.prehiceno);
  });
  if (!st.ok()) return st;
  return true;
}

std::string pitanje_brisanja(const ponuda& p) {
  return "Zaista želite poništiti ponudu " +
         platform::trimmed(p.k.brojifa, platform::field_padding) + "?";
}

std::string pitanje_kopije(const ponuda& p) {
  return "Zaista želite kopirati ponudu " +
         platform::trimmed(p.k.brojifa, platform::field_padding) + " ?";
}

// Logs the offer, removes its header and then deletes its lines by key. If deleting the lines
// fails, the header is already gone and the error is returned.
status brisi_ponudu(const app::workspace& ws, uint32_t recno) {
  auto p = procitaj_ponudu(ws, recno);
  if (!p) return p.error();
  // Deleting an offer a second time succeeds without another log entry.
  if (p->k.deleted) return {};
  if (auto st = app::log_action(ws, "KPO.BRIŠI " + opis_ponude(p->k)); !st.ok()) return st;
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  if (auto st = (*tab)->remove(recno); !st.ok()) return st;
  // Without a key nothing ties lines to this offer, so there are none to delete.
  if (platform::trim(p->k.codekir, platform::field_padding).empty()) return {};
  auto n = obrisi_linije(ws, p->k.codekir, tablica_ponuda);
  if (!n) return n.error();
  return {};
}

// Copies an offer and its lines under a new key and number and returns the new header's record
// number. It returns 0 when the record is deleted or no longer carries the expected key, which
// protects against a list row that has gone stale.
result<uint32_t> kopiraj_ponudu(app::workspace& ws, uint32_t recno, std::string_view codekir) {
  auto p = procitaj_ponudu(ws, recno);
  if (!p) return p.error();
  if (p->k.deleted || platform::trim(p->k.codekir, platform::field_padding) !=
                          platform::trim(codekir, platform::field_padding))
    return uint32_t{0};
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  auto lines = ws.tables.require(tablica_ponuda);
  if (!lines) return lines.error();
  auto broj = sljedeci_broj(ws, serija::sve);
  if (!broj) return broj.error();
  // Free among the offers and in the outgoing book, held until the copy
  // and its lines are stored.
  auto held = ws.tables.kir().held_new_code(10);
  if (!held) return held.error();
  const std::string* kljuc = &held->code;

  // The copy: the same record, read whole, with its memo and picture.
  auto src = (*tab)->read(recno);
  if (!src) return src.error();
  dbf::record r = (*tab)->blank();
  const dbf::layout& f = (*tab)->fields();
  for (int i = 0; i < static_cast<int>(f.size()); ++i) {
    const auto& fi = f[i];
    // The null flags are the table's own bookkeeping and not a value to carry over, so the blank
    // record's are kept.
    if (fi.type == dbf::field_type::nullflags) continue;
    // A memo column holds only a reference into the memo file. Its bytes are therefore read and
    // stored anew, where a raw copy would leave both records pointing at the same block.
    if (dbf::is_memo_type(fi.type)) {
      auto bytes = (*tab)->memo(src->view(), i);
      if (!bytes) return bytes.error();
      if (!bytes->empty())
        if (auto st = r.set_memo_bytes(fi.name, std::move(*bytes)); !st.ok()) return st;
    } else if (auto st = r.set_raw(fi.name, src->view().raw(i)); !st.ok()) {
      return st;
    }
  }
  const date today = danas(ws);
  // These values must be set after the loop above, which has just filled the same fields from the
  // source. The predracun flag is not among them, so a copied pro forma stays a pro forma.
  for (status st : {r.set_text("codekir", *kljuc), r.set_date("datumifa", today),
                    r.set_date("valuta", today.plus_days(dani(ws.settings.korrok))),
                    r.set_text("brojifa", *broj)})
    if (!st.ok()) return st;
  // The header goes in before the lines, so an error further down returns with the new header, and
  // the lines copied so far, already stored.
  auto added = (*tab)->append(r);
  if (!added) return added.error();

  // The lines: only the records appended here take the new key.
  auto linije = linije_racuna(ws, p->k.codekir, tablica_ponuda);
  if (!linije) return linije.error();
  const dbf::layout& lf = (*lines)->fields();
  for (const linija_fakture& l : *linije) {
    auto from = (*lines)->read(l.recno);
    if (!from) return from.error();
    dbf::record c = (*lines)->blank();
    for (int i = 0; i < static_cast<int>(lf.size()); ++i) {
      const auto& fi = lf[i];
      if (fi.type == dbf::field_type::nullflags) continue;
      if (dbf::is_memo_type(fi.type)) {
        auto bytes = (*lines)->memo(from->view(), i);
        if (!bytes) return bytes.error();
        if (!bytes->empty())
          if (auto st = c.set_memo_bytes(fi.name, std::move(*bytes)); !st.ok()) return st;
      } else if (auto st = c.set_raw(fi.name, from->view().raw(i)); !st.ok()) {
        return st;
      }
    }
    // Set after the raw copy, which brought the old key along; without this the copied line would
    // count as one more line of the source offer.
    if (auto st = c.set_text("codekir", *kljuc); !st.ok()) return st;
    if (auto a = (*lines)->append(c); !a) return a.error();
  }
  return *added;
}

// Finds offers whose number or buyer's name contains the text, whatever the case of the letters:
// "ana" finds "Banana". A blank text finds nothing, and the matches keep the list order of
// redovi_ponuda.
result<std::vector<uint32_t>> trazi_ponude(const app::workspace& ws, std::string_view tekst,
                                           int64_t korporkpo) {
  std::vector<uint32_t> out;
  const std::string want = velika(platform::trim(tekst, platform::field_padding));
  if (want.empty()) return out;
  auto rows = redovi_ponuda(ws, korporkpo);
  if (!rows) return rows.error();
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  const dbf::layout& f = (*tab)->fields();
  const int broj = f.find("brojifa"), ime = f.find("komitent");
  for (uint32_t recno : *rows) {
    auto r = (*tab)->peek(recno);
    if (!r) return r.error();
    // A column the table lacks simply does not match, so the search goes on with the other one.
    const bool hit = (broj >= 0 && velika(r->text(broj)).find(want) != std::string::npos) ||
                     (ime >= 0 && velika(r->text(ime)).find(want) != std::string::npos);
    if (hit) out.push_back(recno);
  }
  return out;
}

// Copies the buyer's details from the first register record with this code. A blank code, a
// register without the column or an unknown code is not an error: the result then has u_registru
// false and empty texts.
result<kupac_ponude> kupac_za_ponudu(const app::workspace& ws, std::string_view skom) {
  kupac_ponude out;
  if (platform::trim(skom, platform::field_padding).empty()) return out;
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const dbf::layout& f = (*kom)->fields();
  const int sifra = f.find("skom");
  if (sifra < 0) return out;
  const std::string_view want = platform::trim(skom, platform::field_padding);
  // A column missing from the register reads as an empty text.
  auto text = [&](const dbf::record_view& r, const char* name) {
    const int i = f.find(name);
    return i < 0 ? std::string() : r.text(i);
  };
  auto st = (*kom)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || platform::trim(r.raw_text(sifra), platform::field_padding) != want)
      return true;
    out.u_registru = true;
    out.komitent = text(r, "komitent");
    out.komitent1 = text(r, "komitent1");
    out.komitent2 = text(r, "komitent2");
    out.mbkom = text(r, "mbkom");
    out.adresa = text(r, "adresa");
    out.mjesto = text(r, "mjesto");
    out.oib = text(r, "oib");
    return false;
  });
  if (!st.ok()) return st;
  return out;
}

// Without an amount the caption ends after the number, as in "ponuda 12"; with one, the amount and
// its currency follow in brackets.
std::string naslov_ponude(const ponuda& p, const std::optional<decimal>& iznos,
                          std::string_view korgodina) {
  std::string s = (p.predracun ? "predračun " : "ponuda ") +
                  platform::trimmed(p.k.brojifa, platform::field_padding);
  if (iznos) s += " (" + app::iznos_s_valutom(*iznos, korgodina, p.k.datumifa) + ")";
  return s;
}

namespace {

// Shared by both ways of opening an offer. The order matters: the key has to exist before the
// amount and the lines, since both are found by it.
result<otvorena_ponuda> otvori(app::workspace& ws, uint32_t recno, bool s_iznosom) {
  auto p = procitaj_ponudu(ws, recno);
  if (!p) return p.error();
  // An offer stored without a key gets one here. It is written to the record at once and also set
  // in p, so lines added later can be tied to the offer.
  if (platform::trim(p->k.codekir, platform::field_padding).empty()) {
    auto tab = kpo(ws);
    if (!tab) return tab.error();
    auto kljuc = ws.tables.kir().held_new_code(8);
    if (!kljuc) return kljuc.error();
    auto st =
        (*tab)->update(recno, [&](dbf::record& r) { return r.set_text("codekir", kljuc->code); });
    if (!st.ok()) return st;
    p->k.codekir = kljuc->code;
  }
  otvorena_ponuda o;
  o.p = std::move(*p);
  std::optional<decimal> iznos;
  if (s_iznosom) {
    auto z = iznospon(ws, o.p.k.codekir);
    if (!z) return z.error();
    iznos = *z;
  }
  o.imedok = naslov_ponude(o.p, iznos, ws.settings.korgodina);
  auto kupac = kupac_za_ponudu(ws, o.p.k.skom);
  if (!kupac) return kupac.error();
  o.kupac = std::move(*kupac);
  auto linije = otvori_linije(ws, o.p.k.codekir, tablica_ponuda);
  if (!linije) return linije.error();
  return o;
}

}  // namespace

result<otvorena_ponuda> otvori_stavke(app::workspace& ws, uint32_t recno) {
  if (auto st = app::log_action(ws, "KPO.STAVKE"); !st.ok()) return st;
  return otvori(ws, recno, true);
}

result<otvorena_ponuda> otvori_novu(app::workspace& ws, uint32_t recno) {
  // A new offer opens without an amount in its caption and without the log entry that
  // otvori_stavke writes.
  return otvori(ws, recno, false);
}

// Deletes one line and returns the total of the lines that remain. The line's codedok is moved to
// delcodedok and today's date takes its place, so the deleted record shows both the old value and
// the day.
result<decimal> obrisi_stavku_ponude(const app::workspace& ws, std::string_view codekir,
                                     uint32_t recno) {
  auto tab = ws.tables.require(tablica_ponuda);
  if (!tab) return tab.error();
  const std::string today = danas(ws).to_string();
  auto st = (*tab)->update(recno, [&](dbf::record& r) -> status {
    // Without this check, deleting the same line twice would put the date into delcodedok and lose
    // the value kept there.
    if (r.deleted()) return {};
    if (auto s = r.set_text("delcodedok", r.text("codedok")); !s.ok()) return s;
    if (auto s = r.set_text("codedok", today); !s.ok()) return s;
    r.set_deleted(true);
    return {};
  });
  if (!st.ok()) return st;
  auto linije = linije_racuna(ws, codekir, tablica_ponuda);
  if (!linije) return linije.error();
  // The offer is not left without a line: when the last one goes, a blank one is added and the
  // total is zero.
  if (linije->empty()) {
    if (auto added = prazna_linija(ws, codekir, tablica_ponuda); !added) return added.error();
    return decimal();
  }
  return zbroj_kol_cijena(*linije);
}

// Stores one text of an open offer, chosen by its field name. False means that no offer has the
// key; a name other than the three below is an error.
result<bool> upisi_tekst_ponude(const app::workspace& ws, std::string_view codekir,
                                std::string_view polje, std::string_view tekst) {
  auto recno = ponuda_s_kljucem(ws, codekir);
  if (!recno) return recno.error();
  if (*recno == 0) return false;
  auto p = procitaj_ponudu(ws, *recno);
  if (!p) return p.error();
  std::string* field = polje == "napomena"    ? &p->k.napomena
                       : polje == "natemelju" ? &p->k.natemelju
                       : polje == "nacinpl"   ? &p->k.nacinpl
                                              : nullptr;
  if (!field)
    return status(platform::error_kind::invalid_input, "Nepoznato polje ponude.",
                  std::string(polje));
  // An unchanged text counts as stored and spares a write of the whole record.
  if (*field == tekst) return true;
  *field = std::string(tekst);
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  if (auto st = upisi(**tab, *recno, *p); !st.ok()) return st;
  return true;
}

// Stores the three texts when the window closes, and writes the record only if at least one of
// them differs.
status zatvori_ponudu(const app::workspace& ws, std::string_view codekir, std::string_view napomena,
                      std::string_view natemelju, std::string_view nacinpl) {
  auto recno = ponuda_s_kljucem(ws, codekir);
  if (!recno) return recno.error();
  if (*recno != 0) {
    auto p = procitaj_ponudu(ws, *recno);
    if (!p) return p.error();
    if (p->k.napomena != napomena || p->k.natemelju != natemelju || p->k.nacinpl != nacinpl) {
      p->k.napomena = std::string(napomena);
      p->k.natemelju = std::string(natemelju);
      p->k.nacinpl = std::string(nacinpl);
      auto tab = kpo(ws);
      if (!tab) return tab.error();
      if (auto st = upisi(**tab, *recno, *p); !st.ok()) return st;
    }
  }
  // Runs whether or not the texts changed, and even when no offer with the key was found.
  auto n = ocisti_linije(ws, codekir, tablica_ponuda);
  if (!n) return n.error();
  return {};
}

// Settles the stamps for a print and stores the note with them. The parameter m starts with the
// present stamps and leaves with those the document must show.
result<bool> pisi_ponudu(const app::workspace& ws, std::string_view codekir,
                         std::string_view napomena, zigovi_racuna& m) {
  m = zigovi_sada(ws);
  auto recno = ponuda_s_kljucem(ws, codekir);
  if (!recno) return recno.error();
  bool found = *recno != 0;
  if (found) {
    auto p = procitaj_ponudu(ws, *recno);
    if (!p) return p.error();
    p->k.napomena = std::string(napomena);
    // Each of the three stamps is decided on its own: a blank one takes the present value, a
    // stored one wins and goes back into m. An offer stamped on 3 May and printed again on 7 May
    // therefore still shows 3 May.
    if (p->k.datfi.empty())
      p->k.datfi = m.datfi;
    else
      m.datfi = p->k.datfi;
    if (platform::trim(p->k.vrifi, platform::field_padding).empty())
      p->k.vrifi = m.vrifi;
    else
      m.vrifi = p->k.vrifi;
    if (platform::trim(p->k.soper, platform::field_padding).empty())
      p->k.soper = m.soper;
    else
      m.soper = p->k.soper;
    auto tab = kpo(ws);
    if (!tab) return tab.error();
    if (auto st = upisi(**tab, *recno, *p); !st.ok()) return st;
  }
  if (auto st = app::log_action(ws, "PONUDE.PIŠI"); !st.ok()) return st;
  // When this is false, m still holds the present stamps and the print has been logged all the
  // same.
  return found;
}

// Gives the earliest and the latest date among the offers. Both stay empty when no offer has a
// date or the table cannot be opened, because the return type has no room for an error.
std::pair<date, date> razdoblje_ponuda(const app::workspace& ws) {
  date od, do_;
  auto tab = kpo(ws);
  if (!tab) return {od, do_};
  const int datum = (*tab)->fields().find("datumifa");
  if (datum < 0) return {od, do_};
  (void)(*tab)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const date d = r.day(datum);
    if (d.empty()) return true;
    if (od.empty() || d < od) od = d;
    if (do_.empty() || do_ < d) do_ = d;
    return true;
  });
  return {od, do_};
}

// Writes the list of offers for a period as an HTML page and returns its path. Rows come in the
// order of redovi_ponuda, and their amounts from a single call of zbrojevi_ponuda.
result<std::string> popis_ponuda(app::workspace& ws, const date& od, const date& do_) {
  app::breadcrumb mrvica(ws, "KPO.ispis.");
  auto rows = redovi_ponuda(ws, ws.settings.korporkpo.truncated(0).to_int64().value_or(1));
  if (!rows) return rows.error();
  auto iznosi = zbrojevi_ponuda(ws);
  if (!iznosi) return iznosi.error();
  auto tab = kpo(ws);
  if (!tab) return tab.error();
  const kir_polja f((*tab)->fields());
  const int pr = (*tab)->fields().find("predracun");

  const int korcrte = static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2));
  auto begun = platform::html_page::begin(
      ws.env(), platform::join_path(ws.program_dir(), std::string(ime_popisa_ponuda)),
      "popis ponuda", platform::table_rules_of(korcrte));
  if (!begun) return begun.error();
  platform::html_page& page = *begun;
  page.heading(ws.settings.korime1, 3);
  page.heading(platform::trimmed(ws.settings.korime2a, platform::field_padding) + " " +
                   platform::trimmed(ws.settings.korime2b, platform::field_padding),
               2);
  page.heading("popis ponuda", 3);
  // The setting decides only whether the period is printed in the heading; the rows are limited to
  // it in either case.
  if (ws.settings.korpobrdat.truncated(0).to_int64().value_or(1) == 2) {
    page.heading_part("od ", 2, false);
    page.heading_part(od.to_string(), 2);
    page.heading_part(" do ", 2, false);
    page.heading(do_.to_string(), 2);
  }
  page.open_table();
  page.header_row({"datum", platform::html_cell("kupac").span(2), "broj", "predračun?", "iznos"});
  decimal ukupno;
  for (uint32_t recno : *rows) {
    auto r = (*tab)->peek(recno);
    if (!r) return r.error();
    const kir k = f.redak(*r);
    // Both ends of the period belong to it, and an offer without a date is left out.
    if (k.datumifa.empty() || k.datumifa < od || do_ < k.datumifa) continue;
    const bool predracun = pr >= 0 && r->flag(pr);
    decimal iznos;
    // An offer that has no entry among the sums is listed with a zero amount.
    if (auto it = iznosi->find(platform::trim(k.codekir, platform::field_padding));
        it != iznosi->end() && !platform::trimmed(k.codekir, platform::field_padding).empty())
      iznos = it->second;
    // Added after the date check, so the total covers exactly the rows shown.
    ukupno += iznos;
    // The buyer's name is looked up in the register by code, not taken from the offer.
    page.row({platform::html_cell(k.datumifa.to_string()),
              platform::html_cell(platform::trimmed(k.skom, platform::field_padding)),
              platform::html_cell(
                  platform::trimmed(registers::kojikomitent(ws, k.skom), platform::field_padding)),
              platform::html_cell(platform::trimmed(k.brojifa, platform::field_padding)),
              platform::html_cell(predracun ? "DA" : "").aligned(platform::cell_align::center),
              platform::html_cell::amount(app::zarez(iznos))});
  }
  // Five columns are spanned because the buyer takes two cells, the code and the name; the total
  // then falls under the amounts.
  page.total_row(
      {platform::html_cell("").span(5), platform::html_cell::amount(app::zarez(ukupno)).strong()});
  page.close_table();
  if (auto st = page.finish(); !st.ok()) return st;
  // Set only once the page is finished, so a failed list does not replace the file name kept from
  // before.
  ws.settings.korexcel = std::string(ime_popisa_ponuda);
  return page.path();
}

}  // namespace invoices
