/*
 * Reads, writes, creates, copies, deletes and checks payment orders in the table `virman`. Two
 * lists pair field names with members of the struct, and both `procitaj_virman` and
 * `postavi_virman` walk them, so a row and a struct convert the same way in both directions.
 * Reading also keeps an image of the row in `procitan`, which `spremi` compares with the table to
 * refuse overwriting a change made meanwhile. `novi` and `kopija` append a row at once and then
 * adjust only the shown values, which reach the table with the next `spremi`. Log lines are
 * written before the table is changed, so they record attempts too.
 */
#include "payments/virman.h"

#include "app/activity_log.h"
#include "app/errors.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "platform/hub3.h"
#include "platform/checkdigits.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::date;
using platform::result;
using platform::status;

namespace {

// A field name with a pointer to the member that holds it: `v.*member` reaches `v.svrha1` for the
// entry "svrha1".
struct tekst_polje {
  const char* name;
  std::string virman::*member;
};

// A text member left out here is neither read nor stored. A name the table lacks is skipped in
// both directions.
constexpr tekst_polje tekstovi[] = {
    {"codevir", &virman::codevir},
    {"tip", &virman::tip},
    {"nalnaz1", &virman::nalnaz1},
    {"nalnaz2", &virman::nalnaz2},
    {"nalnaz3", &virman::nalnaz3},
    {"nalrac", &virman::nalrac},
    {"naliban", &virman::naliban},
    {"svrha1", &virman::svrha1},
    {"svrha2", &virman::svrha2},
    {"primaoc1", &virman::primaoc1},
    {"primaoc2", &virman::primaoc2},
    {"primaoc3", &virman::primaoc3},
    {"par_ziro", &virman::par_ziro},
    {"par_iban", &virman::par_iban},
    {"pnbz1", &virman::pnbz1},
    {"pnbz2", &virman::pnbz2},
    {"pnbo1", &virman::pnbo1},
    {"pnbo2", &virman::pnbo2},
    {"s1", &virman::s1},
    {"s2", &virman::s2},
    {"s3", &virman::s3},
    {"brojifa", &virman::brojifa},
    {"ugovor", &virman::ugovor},
    {"razred", &virman::razred},
    {"karensi", &virman::karensi},
};

struct datum_polje {
  const char* name;
  date virman::*member;
};

constexpr datum_polje datumi[] = {
    {"datum", &virman::datum},
    {"datum1", &virman::datum1},
    {"datumifa", &virman::datumifa},
    {"valuta", &virman::valuta},
};

result<std::shared_ptr<dbf::table>> nalozi(const app::workspace& ws) {
  return ws.tables.require("virman");
}

// The action is given without a trailing blank, since `za_dnevnik` starts with one.
status zabiljezi(const app::workspace& ws, std::string_view action, const virman& v) {
  return app::log_action(ws, std::string(action) + za_dnevnik(v));
}

// An empty `notice` is allowed and simply shows nothing.
void pokazi(const obavijest& notice, std::string_view text) {
  if (notice) notice(text);
}

}  // namespace

// Members whose field the table lacks keep their default values. Texts lose trailing blanks only,
// so leading ones survive a read and a save.
result<virman> procitaj_virman(dbf::table& t, uint32_t recno) {
  auto r = t.read(recno);
  if (!r) return r.error();
  // A deleted row can still be read by its number, so the mark has to be tested before the values
  // are used.
  if (r->deleted())
    return status(platform::error_kind::not_found, "Nalog je u međuvremenu pobrisan.",
                  "virman " + std::to_string(recno));
  virman v;
  const auto& l = t.fields();
  for (const auto& [name, member] : tekstovi)
    if (l.find(name) >= 0) v.*member = std::string(platform::trim_right(r->text(name)));
  for (const auto& [name, member] : datumi)
    if (l.find(name) >= 0) v.*member = r->day(name);
  if (l.find("printaj") >= 0) v.printaj = r->flag("printaj");
  if (l.find("iznos") >= 0) v.iznos = r->number("iznos");
  if (l.find("brojkur") >= 0) v.brojkur = r->number("brojkur");
  // The image of the row as read; `spremi` needs it to notice a change by someone else.
  v.procitan = data::read_of(*r);
  return v;
}

// Changes only the record in memory; the caller's `update` or `append` puts it in the table. An
// error leaves `r` partly filled, so such a record must not be stored.
status postavi_virman(dbf::record& r, const virman& v) {
  const auto& l = r.fields();
  for (const auto& [name, member] : tekstovi) {
    const int f = l.find(name);
    if (f < 0) continue;
    // Longer text is shortened to the width of the field without an error.
    if (auto st = r.set_text(f, app::cut(v.*member, static_cast<size_t>(l[f].width))); !st.ok())
      return st;
  }
  for (const auto& [name, member] : datumi)
    if (l.find(name) >= 0)
      if (auto st = r.set_date(name, v.*member); !st.ok()) return st;
  // All three values are set while the list is built, before the first status is looked at; the
  // first failure in this order is returned.
  for (auto st : {r.set_flag("printaj", v.printaj), r.set_number("iznos", v.iznos),
                  r.set_number("brojkur", v.brojkur)})
    if (!st.ok()) return st;
  return {};
}

// Gives the record numbers in the order of the scan, without deleted rows. No match gives an empty
// list, not an error.
result<std::vector<uint32_t>> nalozi_serije(dbf::table& t, std::string_view tip,
                                            bool samo_oznaceni) {
  const int f_tip = t.fields().find("tip"), f_printaj = t.fields().find("printaj");
  if (f_tip < 0 || f_printaj < 0)
    return status(platform::error_kind::damaged, "Tablica virman nema polja tip i printaj.",
                  t.path());
  // Both sides are trimmed and compared whole, so "12" finds "12  " but not "120". The callback
  // returns true even for rows it skips, because the scan has to go on.
  const std::string key(platform::trim(tip));
  std::vector<uint32_t> out;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    if (platform::trim(r.text(f_tip)) != key) return true;
    if (samo_oznaceni && !r.flag(f_printaj)) return true;
    out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// Starts with a blank, and an empty field still adds its separating blank, so gaps in the line
// mark empty fields. The amount is written with two decimals.
std::string za_dnevnik(const virman& v) {
  std::string out = " " + platform::trimmed(v.codevir);
  for (const std::string* t :
       {&v.nalnaz1, &v.nalnaz2, &v.nalnaz3, &v.primaoc1, &v.primaoc2, &v.primaoc3, &v.svrha1,
        &v.naliban, &v.par_iban, &v.pnbo1, &v.pnbo2, &v.pnbz1, &v.pnbz2})
    out += " " + platform::trimmed(*t);
  out += " " + v.datum.to_string() + " " + v.datum1.to_string() + " " + v.iznos.to_string(2);
  return out;
}

// `shown` is both input and output: it may receive the batch key, and after a successful save its
// row image is renewed.
status spremi(const app::workspace& ws, uint32_t recno, virman& shown, const serija_naloga& s,
              const obavijest& notice) {
  pokazi(notice, "Spremi");
  (void)zabiljezi(ws, "VIRMAN.SPREMI", shown);
  auto t = nalozi(ws);
  if (!t) return t.error();
  // Done before the update so that the stored order carries a key; an order with a blank `tip`
  // would not be found by `nalozi_serije` for this batch.
  if (platform::trim(shown.tip).empty()) shown.tip = s.tip;
  // The window itself writes the mark and the value date of the batch as
  // the user sets them; any other change since it read the order refuses
  // the save.
  std::string saved;
  // The deleted mark and the comparison are tested on the record that `update` hands over, and an
  // error returned from here refuses the save.
  auto st = (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted())
      return status(platform::error_kind::not_found, "Nalog je u međuvremenu pobrisan.",
                    "virman " + std::to_string(recno));
    if (auto s = data::still_as_read(r, shown.procitan, "virman", {"printaj", "karensi"}); !s.ok())
      return s;
    if (auto s = postavi_virman(r, shown); !s.ok()) return s;
    saved = r.bytes();
    return {};
  });
  // Without the new image a second save of the same order would take the first one for a foreign
  // change. It is taken only when the save succeeded and `shown` had an image before.
  if (st.ok() && !shown.procitan.bytes.empty()) shown.procitan = {recno, std::move(saved)};
  return st;
}

// The row is stored with the payer, the dates and the batch key, then read back so that `shown`
// matches it and has its image. The default purpose and the `s1` to `s3` values are put only into
// `shown`, so leaving the order unsaved leaves them out of the table.
result<uint32_t> novi(const app::workspace& ws, virman& shown, const serija_naloga& s) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "codevir", 10);
  if (!code) return code.error();
  (void)app::log_action(ws, "VIRMAN.NOVI " + *code);
  const settings::record& c = ws.settings;
  virman v;
  v.codevir = *code;
  v.nalnaz1 = c.korime1;
  v.nalnaz2 = c.korime2;
  v.nalnaz3 = c.kormjesto;
  v.naliban = c.koriban;
  // Taken from the order shown until now, so it must be read before `shown` is replaced below.
  v.datum = shown.datum;
  v.datum1 = s.datumv;
  v.tip = s.tip;
  dbf::record r = (*t)->blank();
  if (auto st = postavi_virman(r, v); !st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  auto stored = procitaj_virman(**t, *added);
  if (!stored) return stored.error();
  shown = std::move(*stored);
  shown.svrha1 = c.korsvrha1;
  shown.s1 = c.kors1;
  shown.s2 = c.kors2;
  shown.s3 = c.kors3;
  const date today = ws.env().now().day;
  if (!c.kordatumd) shown.datum = today.plus_days(1);
  // Comes second and wins when both conditions hold: on 10 March `datum` first becomes 11 March,
  // then 10 March again.
  if (!c.kordatum1d) shown.datum = today;
  shown.datum1 = s.datumv;
  return *added;
}

// Copies the stored row, not `shown`, so unsaved edits get only into the log. The appended row
// keeps the source's dates; the new ones are set in `shown` alone and need a `spremi` to be
// stored.
result<uint32_t> kopija(const app::workspace& ws, uint32_t recno, virman& shown,
                        const obavijest& notice) {
  pokazi(notice, "Kopija");
  (void)zabiljezi(ws, "VIRMAN.KOPIJA (copy)", shown);
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto stored = procitaj_virman(**t, recno);
  if (!stored) return stored.error();
  auto code = data::new_code(ws.env(), **t, "codevir", 10);
  if (!code) return code.error();
  // The copy needs its own code, otherwise two orders would share one `codevir`.
  stored->codevir = *code;
  (void)app::log_action(ws, "VIRMAN.KOPIJA (paste) " + *code);
  dbf::record r = (*t)->blank();
  if (auto st = postavi_virman(r, *stored); !st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  shown = std::move(*stored);
  const settings::record& c = ws.settings;
  const date today = ws.env().now().day;
  if (c.kordatumd) {
    shown.datum = today.plus_days(1);
    shown.datum1 = today;
  }
  // With both settings on, this line decides `datum`: on 10 March it ends as 10 March, and
  // `datum1` is 10 March as well.
  if (c.kordatum1d) shown.datum = today;
  return *added;
}

std::string pitanje_brisanja(const virman& shown) {
  return "Zaista želite poništiti " + platform::trimmed(shown.svrha1) + " ?";
}

// False means the user did not agree, true that the row was removed; a failure comes as an error.
// The row is chosen by `recno`, while `shown` only supplies the question and the log line, so the
// caller must pass a matching pair.
result<bool> brisi(const app::workspace& ws, app::confirmer& c, uint32_t recno, const virman& shown,
                   const obavijest& notice) {
  pokazi(notice, "Briši");
  // Any answer other than `pot_da` counts as a refusal, and then nothing is logged.
  if (c.stopu(pitanje_brisanja(shown)) != app::pot_da) return false;
  (void)zabiljezi(ws, "VIRMAN.BRIŠI", shown);
  auto t = nalozi(ws);
  if (!t) return t.error();
  if (auto st = (*t)->remove(recno); !st.ok()) return st;
  return true;
}

// The three tests are independent, so one IBAN can give up to three messages. Only trailing blanks
// are cut for the prefix: with a leading blank the first two characters are " H" and the country
// test fails.
std::vector<const char*> greske_ibana(std::string_view par_iban) {
  std::vector<const char*> out;
  const std::string_view iban = platform::trim_right(par_iban);
  // The length is counted in characters of the fully trimmed text. 20 is too short, 21 passes, and
  // a longer one passes this test too.
  if (platform::char_count(platform::trim(iban)) < 21) out.push_back(prekratak_iban);
  if (iban.substr(0, 2) != "HR") out.push_back(iban_ne_hr);
  // The size tests are needed because `substr` throws when the start lies past the end, as it
  // would for the one-character text "H". Characters 3 and 4 are the check digits; those from the
  // fifth on go to `zriban`, which computes the expected pair.
  const std::string_view digits = iban.size() > 2 ? iban.substr(2, 2) : std::string_view();
  const std::string_view rest = iban.size() > 4 ? iban.substr(4) : std::string_view();
  if (digits != platform::zriban(rest)) out.push_back(neispravan_iban);
  return out;
}

// Each finding adds a blank, the payee's name and the message, so an order with two findings has
// its name in the line twice. An empty line means no finding. An unreadable row gives an error,
// and the findings collected so far are dropped.
result<std::string> provjera(const app::workspace& ws, std::string_view tip, bool samo_oznaceni) {
  auto t = nalozi(ws);
  if (!t) return t.error();
  auto rows = nalozi_serije(**t, tip, samo_oznaceni);
  if (!rows) return rows.error();
  const int f_ime = (*t)->fields().find("primaoc1"), f_iban = (*t)->fields().find("par_iban"),
            f_model = (*t)->fields().find("pnbo1"), f_broj = (*t)->fields().find("pnbo2");
  // The name and the IBAN are required columns. The reference columns are not: if either is
  // absent, the reference test below is skipped.
  if (f_ime < 0 || f_iban < 0)
    return status(platform::error_kind::damaged, "Tablica virman nema polja primaoc1 i par_iban.",
                  (*t)->path());
  std::string line;
  for (uint32_t recno : *rows) {
    auto r = (*t)->peek(recno);
    if (!r) return r.error();
    const std::string name = platform::trimmed(r->text(f_ime));
    for (const char* message : greske_ibana(r->text(f_iban))) line += " " + name + " " + message;
    if (f_model >= 0 && f_broj >= 0 && !platform::poziv_ispravan(r->text(f_model), r->text(f_broj)))
      line += " " + name + " " + neispravan_poziv;
  }
  return line;
}

}  // namespace payments
