/*
 * Proposes, creates, lists, edits, opens and deletes batches of payment orders. A new batch goes
 * from `pripremi_seriju`, which writes nothing, to `oknovivrk`, which appends the row and may fill
 * it, and then to `otvori`. Rows of `vrk` and `virman` meet through the trimmed `tip`, and
 * `s_kljucem` does that search in both tables for deletion. Opening is more than a read: it
 * rewrites the codes of the batch's orders, resets settings in the workspace and may append an
 * order.
 */
#include "payments/vrk.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/currency.h"
#include "app/errors.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "invoices/paying/ubacivir.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace payments {

namespace dbf = platform::dbf;
using platform::date;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> tablica(const app::workspace& ws, std::string_view alias) {
  return ws.tables.require(alias);
}

status gone(uint32_t recno) {
  return status(error_kind::not_found, "Serija virmana je u međuvremenu pobrisana.",
                "vrk " + std::to_string(recno));
}

// The live records of `t` whose `field` holds `key` (blanks around it aside).
result<std::vector<uint32_t>> s_kljucem(dbf::table& t, std::string_view key) {
  // Takes either table, `vrk` or `virman`, as both carry `tip`. The stored value is trimmed here
  // but `key` is compared as given, so callers trim it first.
  const int f = t.fields().find("tip");
  if (f < 0) return status(error_kind::damaged, "Tablica nema polje tip.", t.path());
  // Collected before anything is changed, so `brisi_seriju` deletes after the scan has ended
  // rather than during it.
  std::vector<uint32_t> out;
  auto st = t.scan([&](const dbf::record_view& r) {
    if (!r.deleted() && platform::trim(r.text(f)) == key) out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

// The working values the orders window starts from, then the saved ones
// of the same settings over them. The rest of the settings record is left
// alone: reading the whole file here would throw away every setting changed
// since the last save. The form layout starts from the settings' default
// (v.2), so that a data folder without a saved settings file prints with
// the layout "postavke" shows it.
void postavke_naloga(app::workspace& ws) {
  settings::record& s = ws.settings;
  s.korvrsta = settings::record().korvrsta;
  s.korsvrha1.clear();
  s.kors1.clear();
  s.kors2.clear();
  s.kors3.clear();
  s.kordatumd = true;
  s.kordatum1d = true;
  // The file is read into a copy, so a failed restore leaves the defaults just set in force, and
  // after a good one the seven fields below are all that reaches the workspace.
  settings::record saved = s;
  std::vector<status> warnings;
  if (!ws.settings_files().restore(saved, warnings).ok()) return;
  s.korvrsta = saved.korvrsta;
  s.korsvrha1 = saved.korsvrha1;
  s.kors1 = saved.kors1;
  s.kors2 = saved.kors2;
  s.kors3 = saved.kors3;
  s.kordatumd = saved.kordatumd;
  s.kordatum1d = saved.kordatum1d;
}

}  // namespace

result<uint32_t> zapis_serije(const app::workspace& ws, std::string_view tip) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  auto rows = s_kljucem(**t, platform::trim(tip));
  if (!rows) return rows.error();
  // Zero can mean "none" because record numbers start at 1; with several rows of one key the first
  // in the table wins.
  return rows->empty() ? 0u : rows->front();
}

result<nova_serija> pripremi_seriju(const app::workspace& ws, std::string_view suffix) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  auto code = data::new_code(ws.env(), **t, "tip", 8);
  if (!code) return code.error();
  // One reading of the clock serves both dates, so they agree even around midnight.
  const date today = ws.env().now().day;
  return nova_serija{today, today, "", *code + std::string(suffix)};
}

result<std::vector<uint32_t>> serije(const app::workspace& ws) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  dbf::view v(*t);
  if (auto st = v.set_order("datumdesc"); !st.ok()) return st;
  std::vector<uint32_t> out;
  auto st = v.for_each([&](const dbf::record_view& r) {
    out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

status uredi_seriju(const app::workspace& ws, uint32_t recno, stupac_serije stupac,
                    std::string_view text) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  // Parsed before the record is touched, so a text that is no date changes nothing; `d` stays
  // unset for the description, whose branch does not read it.
  std::optional<date> d;
  if (stupac != stupac_serije::opis) {
    d = date::parse(text);
    if (!d) return status(error_kind::invalid_input, "Neispravan datum.", std::string(text));
  }
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    // Checked inside the update, on the record about to be changed, because the list on screen may
    // be older than the table.
    if (r.deleted()) return gone(recno);
    switch (stupac) {
      case stupac_serije::datum:
        return r.set_date("datum", *d);
      case stupac_serije::datumv:
        return r.set_date("datumv", *d);
      case stupac_serije::opis: {
        const int f = r.fields().find("opis");
        return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
      }
    }
    return {};
  });
}

result<napravljena_serija> oknovivrk(const app::workspace& ws, nova_serija& m) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  // Trimmed before the suffix test below: a key padded with blanks at its end would not end in
  // "ur" and the batch would stay unfilled.
  m.tip = std::string(platform::trim(m.tip));
  dbf::record r = (*t)->blank();
  const int f_opis = r.fields().find("opis");
  // The braces run all four setters before the loop looks at the first result; a failure in any of
  // them returns before the append, so no row is made.
  for (auto st :
       {r.set_date("datum", m.datum), r.set_date("datumv", m.datumv),
        r.set_text(f_opis, app::cut(m.opis, static_cast<size_t>(r.fields()[f_opis].width))),
        r.set_text("tip", m.tip)})
    if (!st.ok()) return st;
  auto added = (*t)->append(r);
  if (!added) return added.error();
  napravljena_serija out{*added, 0};
  if (m.tip.ends_with(iz_ulaznih)) {
    auto n = invoices::virmani_oznacenih(ws, {m.datum, m.datumv, m.opis, m.tip});
    if (!n) return n.error();
    out.nalozi = *n;
  }
  return out;
}

std::string pitanje_brisanja_serije(date datum) {
  return "Zaista želite poništiti virmane za " + datum.to_string() + " ?";
}

result<bool> brisi_seriju(const app::workspace& ws, app::confirmer& c, uint32_t recno) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return false;
  if (c.stopu(pitanje_brisanja_serije(r->day("datum"))) != app::pot_da) return false;
  const std::string key(platform::trim(r->text("tip")));
  auto rows = s_kljucem(**t, key);
  if (!rows) return rows.error();
  // Batch rows are deleted first, then the orders. An error ends the work at once, and records
  // deleted up to then stay deleted.
  for (uint32_t n : *rows)
    if (auto st = (*t)->remove(n); !st.ok()) return st;
  auto v = tablica(ws, "virman");
  if (!v) return v.error();
  auto orders = s_kljucem(**v, key);
  if (!orders) return orders.error();
  for (uint32_t n : *orders)
    if (auto st = (*v)->remove(n); !st.ok()) return st;
  return true;
}

// Whole-number arithmetic rounds up by adding one less than the divisor. At 10:00:01.500 `ms` is
// 36001500: the minutes come to 601, the rest of three seconds is 1500 ms and gives 2, so the
// number is 1202. At an exact multiple of three seconds the second factor, and with it the result,
// is 0.
int sepa_broj(const platform::time_of_day& t) {
  const int64_t ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.millisecond;
  const int64_t minutes = (ms + 59999) / 60000;
  const int64_t ostatak = (ms % 3000 + 999) / 1000;
  return static_cast<int>(minutes * ostatak);
}

result<otvorena_serija> otvori(app::workspace& ws, uint32_t recno) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  auto batch = (*t)->read(recno);
  if (!batch) return batch.error();
  if (batch->deleted()) return gone(recno);
  otvorena_serija out;
  out.serija = {std::string(platform::trim(batch->text("tip"))), batch->day("datum"),
                batch->day("datumv")};
  const std::string& key = out.serija.tip;

  auto v = tablica(ws, "virman");
  if (!v) return v.error();
  auto orders = nalozi_serije(**v, key);
  if (!orders) return orders.error();
  std::set<std::string> razredi;
  for (uint32_t n : *orders) {
    // One update does two jobs: it notes the class and writes the record number as code, so the
    // order in record 17 gets "17".
    auto st = (*v)->update(n, [&](dbf::record& r) -> status {
      const std::string razred(platform::trim(r.text("razred")));
      if (!razred.empty()) razredi.insert(razred);
      return r.set_text("codevir", std::to_string(n));
    });
    if (!st.ok()) return st;
  }

  postavke_naloga(ws);
  out.kontrola = {{" Nema takvih", ""}};

  if (razredi.empty()) {
    out.arrazred = {""};
  } else {
    out.arrazred = {"izaberite razred"};
    out.arrazred.insert(out.arrazred.end(), razredi.begin(), razredi.end());
  }

  // The blank order takes a generated code because its record number is unknown until `append`;
  // the next opening finds it as an ordinary order and replaces the code with that number.
  if (orders->empty()) {
    auto code = data::new_code(ws.env(), **v, "codevir", 10);
    if (!code) return code.error();
    const settings::record& c = ws.settings;
    virman blank;
    blank.nalnaz1 = c.korime1;
    blank.nalnaz2 = c.korime2;
    blank.nalnaz3 = c.kormjesto;
    blank.naliban = c.koriban;
    blank.codevir = *code;
    blank.datum = out.serija.datum;
    blank.datum1 = out.serija.datumv;
    blank.tip = key;
    blank.karensi = std::string(
        app::valuta_godine(app::godina_valute(ws.settings.korgodina, ws.env().now().day)));
    dbf::record r = (*v)->blank();
    if (auto st = postavi_virman(r, blank); !st.ok()) return st;
    auto added = (*v)->append(r);
    if (!added) return added.error();
    out.prvi = *added;
  } else {
    out.prvi = orders->front();
  }
  // Read after the renumbering or append: the read also fills `procitan`, and `spremi` refuses an
  // order that differs from it, so values read earlier would carry an outdated code.
  auto shown = procitaj_virman(**v, out.prvi);
  if (!shown) return shown.error();
  out.prikaz = std::move(*shown);

  ws.settings.korsepadatotekabroj = platform::decimal(sepa_broj(ws.env().now().time));
  return out;
}

status pokreni_program_virmana(const app::workspace& ws, platform::programs& p,
                               std::string_view tip) {
  const std::string program(platform::trim(ws.settings.korputvirmani));
  if (program.empty())
    return status(error_kind::invalid_input, "U postavkama nije upisan vanjski program za virmane.",
                  "korputvirmani");
  return p.start(program, {std::string(platform::trim(tip))});
}

result<app::pick_list> trazi2vrk_redovi(const app::workspace& ws) {
  auto t = tablica(ws, "vrk");
  if (!t) return t.error();
  // The date travels beside the finished row as the sort key, since the row itself holds it just
  // as text.
  struct red {
    date datum;
    app::pick_row row;
  };
  std::vector<red> rows;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    const auto& l = r.fields();
    const date d = r.day(l.find("datum"));
    if (d.empty()) return true;
    rows.push_back({d,
                    {d.to_string() + " " + std::string(platform::trim(r.text(l.find("opis")))),
                     std::string(platform::trim(r.text(l.find("tip"))))}});
    return true;
  });
  if (!st.ok()) return st;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const red& a, const red& b) { return a.datum > b.datum; });
  app::pick_list out;
  for (auto& r : rows) out.push_back(std::move(r.row));
  if (out.empty()) out.push_back({"nema upisanih", ""});
  return out;
}

}  // namespace payments
