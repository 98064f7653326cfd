/*
 * Builds opening-balance and year-end closing vouchers from a table of kinds. prijedlog_novitemps
 * turns a kind into editable dialog values, and oknovitemps takes them back, works out the rows
 * through retci, turns them into posting records and only then writes header and postings as one
 * unit. Opening balances read last year's tables, closings this year's postings. Both entry points
 * check the kind, the year and, for closings, the fixed code, since the data may change while the
 * dialog is open.
 */
#include "ledger/novitemps.h"

#include <algorithm>
#include <numeric>

#include "app/activity_log.h"
#include "app/currency.h"
#include "app/lanjska_baza.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "data/whole_write.h"
#include "ledger/columns.h"
#include "ledger/grupe_prometa.h"
#include "ledger/imena_registara.h"
#include "ledger/pocetno_stanje.h"
#include "ledger/popis.h"
#include "ledger/promet.h"
#include "ledger/ps_racuni.h"
#include "ledger/rezultat.h"
#include "ledger/zatvaranje.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

constexpr const char* pocetno_stanje_opis = "Početno stanje";
// Closings are logged under this text too, since oknovitemps uses it for every kind.
constexpr const char* akcija_dnevnika = "nova temeljnica početnog stanja";

// The columns follow vrsta_izrade: kind, opening balance, invoice books, code length, fixed code,
// description, header mark. Kinds that share a fixed code exclude each other: once a voucher of
// kind 5 exists, 12 and 15 are refused as well. Kind 11 is the one opening balance whose header
// does not get the mark.
const vrsta_izrade vrste[] = {
    {1, true, false, 8, "", pocetno_stanje_opis, true},
    {2, true, false, 10, "", pocetno_stanje_opis, true},
    {3, true, false, 10, "", pocetno_stanje_opis, true},
    {4, true, false, 10, "", pocetno_stanje_opis, true},
    {9, true, true, 8, "", pocetno_stanje_opis, true},
    {11, true, false, 8, "", pocetno_stanje_opis, false},
    {5, false, false, 0, kod_rezultat, "Financijski rezultat", false},
    {12, false, false, 0, kod_rezultat, "Financijski rezultat", false},
    {15, false, false, 0, kod_rezultat, "Financijski rezultat", false},
    {6, false, false, 0, kod_klase_3_8, "Zatvaranje klasa 3-8", false},
    {13, false, false, 0, kod_klase_3_8, "Zatvaranje klasa 3-8", false},
    {10, false, false, 0, kod_klase_3_8, "Zatvaranje klasa 3-4", false},
    {7, false, false, 0, kod_zakljucak, "Zatvaranje kartica", false},
    {8, false, false, 0, kod_zakljucak, "Zatvaranje kartica", false},
};

// Accepts exactly four digits after trimming, so "24" or "2024." is refused. The digit test comes
// first because std::stoi throws on text that is no number. Callers rely on the year having passed
// from_ymd and dereference their own dates without a check.
result<int> radna_godina(const settings::record& s) {
  const std::string text = platform::trimmed(s.korgodina, platform::spaces_and_tabs);
  int year = 0;
  bool digits = text.size() == 4;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits) year = std::stoi(text);
  if (!digits || !platform::date::from_ymd(year, 1, 1))
    return status(
        error_kind::invalid_input,
        "Aktivna godina (postavke, stranica „opcije 1“) nije ispravno upisana: „" + text + "“.",
        "korgodina");
  return year;
}

result<const vrsta_izrade*> vrsta_of(int pstip) {
  if (const vrsta_izrade* v = vrsta_izrade_za(pstip)) return v;
  return status(error_kind::invalid_input,
                "Nepoznata vrsta izrade temeljnice: " + std::to_string(pstip) + ".", "pstip");
}

// The highest voucher number of the live headers.
result<int64_t> najveci_broj(const app::workspace& ws) {
  auto t = ws.tables.require("tem");
  if (!t) return t.error();
  if (auto st = (*t)->refresh(); !st.ok()) return st;
  // A table without the number field, or one with no live headers, yields 0, so the first closing
  // is proposed as number 1.
  const int f = (*t)->fields().find("brojtem");
  int64_t most = 0;
  if (f < 0) return most;
  auto st = dbf::for_each_live(
      **t, [&](const dbf::record_view& r) { most = std::max(most, r.whole(f)); });
  if (!st.ok()) return st;
  return most;
}

// A closing is not built under a code a voucher already holds: the
// postings of both would belong to both headers, and deleting one voucher
// would delete the other's postings with it.
status kod_slobodan(const app::workspace& ws, const std::string& kod) {
  // An empty answer means the code is free. When several vouchers hold it, the message names the
  // first one found.
  auto held = tem_by_code(ws, kod);
  if (!held) return held.error();
  if (held->empty()) return {};
  const tem& t = held->front();
  const bool n = nalog(ws.settings);
  return status(error_kind::duplicate_key,
                std::string(n ? "Nalog" : "Temeljnica") + " sa šifrom „" + kod +
                    "“ već postoji: broj " + std::to_string(t.brojtem) + " od " +
                    t.datumtem.to_string() + ", „" +
                    platform::trimmed(t.imetem, platform::spaces_and_tabs) + "“. " +
                    (n ? "Drugi se pod istom šifrom ne izrađuje; obrišite postojeći ako ga "
                       : "Druga se pod istom šifrom ne izrađuje; obrišite postojeću ako je ") +
                    "želite izraditi ponovo.",
                kod);
}

// Balances of a kuna year carried into a euro year: each row divided by the
// fixed rate; a row that rounds to nothing is dropped. The note for the
// user names the rate and the difference the rounding left.
std::string u_eure(std::vector<redak_izrade>& rows) {
  // Debit and credit are converted row by row, so a voucher balanced in kuna can end up slightly
  // apart. Rounded to cents, a debit of 10.00 becomes 1.33, while two credits of 5.00 become 0.66
  // each, together 1.32, which leaves 0.01. The totals add the rounded amounts, and the rows
  // dropped afterwards are zero on both sides, so they do not alter them.
  decimal d, p;
  for (redak_izrade& r : rows) {
    r.duguje = app::u_eure(r.duguje);
    r.potrazuje = app::u_eure(r.potrazuje);
    d += r.duguje;
    p += r.potrazuje;
  }
  std::erase_if(rows,
                [](const redak_izrade& r) { return r.duguje.is_zero() && r.potrazuje.is_zero(); });
  std::string note = "Iznosi su iz kuna preračunati u eure po fiksnom tečaju " +
                     std::string(app::tecaj_eura_tekst) + " kuna za 1 euro.";
  // oknovitemps looks for the word "razlikuju" in this note to decide whether the difference has
  // already been told. Rewording the sentence means changing that search too.
  const decimal razlika = d - p;
  if (!razlika.is_zero())
    note +=
        " Zbog zaokruživanja duguje i potražuje razlikuju se za " + app::zarez(razlika) + " eura.";
  return note;
}

// The order keys 1, 2, 3 ... in the account order of the posting table,
// rows of one account in the order they are written.
void erbe_po_kontu(std::vector<redak_izrade>& rows) {
  // Sorts positions instead of rows, so the rows keep the order in which they will be written and
  // only their keys follow the accounts. Rows on accounts 2200, 1000, 2200 get the keys 2, 1, 3;
  // the stable sort keeps the two rows of 2200 in sequence.
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return rows[a].racun < rows[b].racun; });
  int64_t n = 0;
  for (size_t i : order) rows[i].erbe = decimal(++n);
}

// Works out the rows without writing any posting. preracun is filled only when an opening balance
// crosses from kuna to euro; otherwise it stays as the caller passed it.
result<std::vector<redak_izrade>> retci(app::workspace& ws, const vrsta_izrade& v, int godina,
                                        std::string& preracun) {
  imena_registara imena(ws);
  if (v.pocetno) {
    // Last year's tables are open only while they are read.
    auto lani = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, v.knjige);
    if (!lani) return lani.error();
    auto rows = v.knjige ? ps_po_racunima(*lani, godina, imena)
                         : pocetno_stanje(*lani->promet, v.pstip, imena);
    if (!rows) return rows.error();
    // The conversion comes before the numbering below because it may drop rows, and keys given
    // earlier would then have gaps.
    if (app::prelazi_u_euro(godina - 1, godina)) preracun = u_eure(*rows);
    if (v.knjige) erbe_po_kontu(*rows);
    return rows;
  }
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  // These are the three kinds that carry the result code in the table above; the remaining
  // closings go to zatvaranje. A new result kind has to be added here as well as in the table.
  if (v.pstip == 5 || v.pstip == 12 || v.pstip == 15) return rezultat(**promet, v.pstip, imena);
  return zatvaranje(**promet, v.pstip, imena);
}

}  // namespace

// The pointer leads into the static table, so callers may keep it and must not free it.
const vrsta_izrade* vrsta_izrade_za(int pstip) {
  for (const vrsta_izrade& v : vrste)
    if (v.pstip == pstip) return &v;
  return nullptr;
}

std::string naslov_novitemps(const settings::record& s) {
  const int64_t word = platform::whole_part(s.kortemnal);
  if (word == 1) return "NOVA TEMELJNICA";
  if (word == 2) return "NOVI NALOG";
  return "nova temeljnica";
}

result<novitemps_ulaz> prijedlog_novitemps(app::workspace& ws, int pstip) {
  auto v = vrsta_of(pstip);
  if (!v) return v.error();
  auto godina = radna_godina(ws.settings);
  if (!godina) return godina.error();
  novitemps_ulaz m;
  m.pstip = pstip;
  m.ibk = 1;
  m.imetem = (*v)->opis;
  if ((*v)->pocetno) {
    // The path is put in order before it is used, and the settings keep the new form, so the later
    // build opens the same folder.
    ws.settings.korputlane = app::pripremljen_korputlane(ws.settings.korputlane);
    // Opened here to prove that the tables can be read and to learn the path shown in the dialog.
    // The handle ends with this block, and oknovitemps opens the tables again.
    auto lani = app::otvori_lanjsku_bazu(ws.env(), ws.settings.korputlane, (*v)->knjige);
    if (!lani) return lani.error();
    m.fajl = lani->promet->path();
    m.brojtem = 1;
    m.datumtem = *platform::date::from_ymd(*godina, 1, 1);
    auto t = ws.tables.require("tem");
    if (!t) return t.error();
    auto code = data::new_code(ws.env(), **t, "codedok", (*v)->duljina);
    if (!code) return code.error();
    m.codedok = *code;
    return m;
  }
  // Refused before the dialog appears, so the user does not fill in values for a closing that
  // cannot be built.
  if (auto st = kod_slobodan(ws, (*v)->kod); !st.ok()) return st;
  auto most = najveci_broj(ws);
  if (!most) return most.error();
  m.brojtem = *most + 1;
  m.datumtem = *platform::date::from_ymd(*godina, 12, 31);
  m.codedok = (*v)->kod;
  return m;
}

result<ishod_novitemps> oknovitemps(app::workspace& ws, const novitemps_ulaz& m,
                                    const napredak_izrade& napredak) {
  auto v = vrsta_of(m.pstip);
  if (!v) return v.error();
  auto godina = radna_godina(ws.settings);
  if (!godina) return godina.error();
  // Checked again because a voucher with this code may have been created while the dialog was
  // open. Opening balances skip this, as they can be given another code when the header is
  // written.
  if (!(*v)->pocetno)
    if (auto st = kod_slobodan(ws, m.codedok); !st.ok()) return st;
  ishod_novitemps out;
  auto rows = retci(ws, **v, *godina, out.preracun);
  if (!rows) return rows.error();
  decimal duguje, potrazuje;
  for (const redak_izrade& r : *rows) {
    duguje += r.duguje;
    potrazuje += r.potrazuje;
  }
  // An imbalance does not stop the build; it is only reported. The difference is debit minus
  // credit, so 100 against 90 shows 10, and a surplus on the credit side shows as negative.
  if (duguje != potrazuje && out.preracun.find("razlikuju") == std::string::npos)
    out.neravnoteza = std::string(nalog(ws.settings) ? "Nalog" : "Temeljnica") +
                      " nije u ravnoteži: duguje " + app::zarez(duguje) + ", potražuje " +
                      app::zarez(potrazuje) + ", razlika " + app::zarez(duguje - potrazuje) + ".";
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  imena_registara imena(ws);
  // The fields are looked up once for all rows and checked before the first write, so a posting
  // table that lacks what is needed ends the build with nothing changed.
  const polja_izrade polja((*promet)->fields());
  if (auto st = polja.check((*promet)->path()); !st.ok()) return st;
  std::vector<dbf::record> records;
  records.reserve(rows->size());
  // Records are finished in memory first, so a row that cannot be turned into a record also stops
  // the build before any write. Numbers follow the row order: with ibk 5, three rows get 5, 6 and
  // 7.
  int64_t rb = m.ibk;
  for (const redak_izrade& r : *rows) {
    auto rec = stavka_izrade(**promet, polja, m.codedok, m.datumtem, m.imetem, r, rb++, imena);
    if (!rec) return rec.error();
    records.push_back(std::move(*rec));
  }

  // The log line carries the number as typed, before an empty one becomes
  // 9999.
  tem typed;
  typed.codedok = m.codedok;
  typed.brojtem = m.brojtem;
  typed.imetem = m.imetem;
  (void)app::log_action(ws, std::string(akcija_dnevnika) + " " + opis_za_dnevnik(typed));
  tem h;
  h.codedok = m.codedok;
  h.brojtem = m.brojtem == 0 ? 9999 : m.brojtem;
  h.datumtem = m.datumtem;
  h.imetem = m.imetem;
  h.vrstatem = 6;
  h.ps = (*v)->ps;
  // The header and its rows are one write: after a crash the next opening
  // finds all of them or none (data/whole_write.h).
  auto whole = data::whole_write::begin(
      ws.tables, std::string(nalog(ws.settings) ? "nalog" : "temeljnica") + " „" + m.codedok +
                     "“ (" + platform::trimmed(m.imetem, platform::spaces_and_tabs) + ")");
  if (!whole) return whole.error();
  // Both tables join the write before either is changed. Both attach calls run while the list is
  // built, before the first status is examined.
  for (status st : {(*whole)->attach("tem"), (*whole)->attach(ws.tables.promet())})
    if (!st.ok()) return (*whole)->failed(st);
  // A new code drawn when the dialog opened may have been taken since by
  // another workstation; the fixed closing codes are what they are.
  auto made = upisi_zaglavlje(ws, h, (*v)->pocetno);
  if (!made) return (*whole)->failed(made.error());
  out.zaglavlje = *made;
  // The records were built with the proposed code. If the header was stored under another one,
  // they must follow it, or they would belong to no header or to someone else's.
  if (made->codedok != m.codedok)
    for (dbf::record& rec : records)
      if (auto st = rec.set_text("codedok", made->codedok); !st.ok())
        return (*whole)->failed(st);

  {
    // The voucher's postings go into the index files together.
    data::mirrored_batch batch(ws.tables.promet());
    // Record i was made from row i, so the index also finds the row's group. Rows without a group
    // are not reported, because an empty text means the end.
    const status written = append_postings(ws, records, out.stavki, [&](size_t i) {
      if (napredak && !(*rows)[i].grupa.empty()) napredak((*rows)[i].grupa);
    });
    if (napredak) napredak("");
    // The batch is closed before the write result is examined, so it is finished on the failure
    // path too.
    status keyed = batch.finish();
    if (!written.ok()) {
      out.stavki = 0;
      return (*whole)->failed(written);
    }
    // Keys that missed the index file leave the records saved (the file is
    // built anew): the write is whole.
    if (!keyed.ok()) {
      (void)(*whole)->finish();
      // The caller gets this status in place of the outcome, although the voucher stays. Building
      // the same closing again would then be refused because its code is taken.
      return keyed;
    }
  }
  if (auto st = (*whole)->finish(); !st.ok()) return st;
  out.poruke = platform::unique_texts(mirror_messages(ws));
  // Only 1 and 2 name a word for the message; with another value poruka stays empty. The number
  // shown is the stored one, so an empty entry appears as 9999 unless the header was given
  // another.
  const int64_t word = platform::whole_part(ws.settings.kortemnal);
  if (word == 1 || word == 2)
    out.poruka =
        std::string(word == 1 ? "Kreirana je temeljnica broj " : "Kreiran je nalog broj ") +
        ledger::right_aligned(std::to_string(made->brojtem), 10);
  return out;
}

}  // namespace ledger
