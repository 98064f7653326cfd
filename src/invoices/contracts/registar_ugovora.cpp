/*
 * Reads, lists, numbers, stores, deletes and searches the records of `ugo`, keeping no state
 * between calls: what a dialog works on travels in a `zapis_ugovora`. A read fills that value
 * together with a snapshot of the record, and the save of an edit needs the same value back to
 * tell whether the record changed in between. A new record starts in `novi_ugovor`, which only
 * proposes values, and reaches the table through `upisi_novi_zapis`. Inserting, saving and
 * deleting a record write the activity log first, so a failed log line stops the change; a cell
 * typed over is not logged.
 */
#include "invoices/contracts/registar_ugovora.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/errors.h"
#include "data/codes.h"
#include "invoices/offers/ponude.h"
#include "ledger/grid.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

result<std::shared_ptr<dbf::table>> ugo(const app::workspace& ws) {
  return ws.tables.require("ugo");
}

std::string tekst(std::string_view s) { return platform::trimmed(s, platform::field_padding); }

// Takes the field's position so that a scan looks it up once and not per record. A table without
// `codedok` (position -1) has no record of either kind, which leaves lists and searches empty
// instead of failing. The padding goes first, or the two letters would not stand at the end.
bool te_vrste(const dbf::record_view& r, int codedok, vrsta_ugovora v) {
  return codedok >= 0 &&
         platform::trim(r.raw_text(codedok), platform::field_padding).ends_with(nastavak(v));
}

// A field the table lacks gives an empty or zero value, so a table with fewer fields can still be
// read. `brojufa` and `komitent` lose only their trailing blanks; blanks in front stay and count
// when two numbers are compared as text.
zapis_ugovora iz_zapisa(const dbf::record& r) {
  zapis_ugovora z;
  z.recno = r.recno();
  auto text = [&](const char* f) { return r.has(f) ? tekst(r.text(f)) : std::string(); };
  z.codeugo = text("codeugo");
  z.codedok = text("codedok");
  z.brojufa = r.has("brojufa") ? platform::trimmed_right(r.text("brojufa")) : std::string();
  z.brojtem = r.has("brojtem") ? r.whole("brojtem") : 0;
  z.datumtem = r.has("datumtem") ? r.day("datumtem") : date();
  z.imetem = text("imetem");
  z.skom = text("skom");
  z.komitent = r.has("komitent") ? platform::trimmed_right(r.text("komitent")) : std::string();
  z.istek = text("istek");
  z.napomena = text("napomena");
  z.iznos = r.has("iznos") ? r.number("iznos") : decimal();
  z.inicirao = text("inicirao");
  z.odobrio = text("odobrio");
  z.codeugo1 = text("codeugo1");
  z.brojnar = text("brojnar");
  z.naponar = text("naponar");
  z.datumnar = r.has("datumnar") ? r.day("datumnar") : date();
  // The snapshot that `upisi_izmjenu_zapisa` compares with the stored record; a value built any
  // other way has none to compare.
  z.procitan = data::read_of(r);
  return z;
}

// Sets each field the table has; the text cut to the field's width.
status postavi(dbf::record& r, const zapis_ugovora& z,
               std::initializer_list<std::string_view> polja) {
  for (std::string_view p : polja) {
    if (!r.has(p)) continue;
    status st;
    if (p == "datumtem")
      st = r.set_date(p, z.datumtem);
    else if (p == "iznos")
      st = r.set_number(p, z.iznos);
    else {
      // The last branch takes every name not listed before it as `odobrio`. A field added to one
      // of the callers' lists needs its own branch here, or it would be stored with the approver's
      // text.
      const std::string* v = p == "brojufa"    ? &z.brojufa
                             : p == "imetem"   ? &z.imetem
                             : p == "codedok"  ? &z.codedok
                             : p == "codeugo"  ? &z.codeugo
                             : p == "skom"     ? &z.skom
                             : p == "komitent" ? &z.komitent
                             : p == "istek"    ? &z.istek
                             : p == "napomena" ? &z.napomena
                             : p == "inicirao" ? &z.inicirao
                                               : &z.odobrio;
      const int f = r.fields().find(p);
      const std::string value = p == "skom" ? tekst(*v) : *v;
      st = r.set_text(p, app::cut(value, static_cast<size_t>(r.fields()[f].width)));
    }
    if (!st.ok()) return st;
  }
  return {};
}

// The number's value, then its text: "7 " before "12 ".
bool prije_po_broju(const std::string& a, const std::string& b) {
  // "12 A" and "12 B" both count as 12, so the text decides between them; "7" and "12" are settled
  // by value, where plain text order would put "12" first.
  const int64_t x = brojcana_vrijednost(a), y = brojcana_vrijednost(b);
  if (x != y) return x < y;
  return a < b;
}

}  // namespace

std::string_view nastavak(vrsta_ugovora v) { return v == vrsta_ugovora::ugovor ? "ug" : "na"; }

result<zapis_ugovora> procitaj_ugovor(const app::workspace& ws, uint32_t recno) {
  auto t = ugo(ws);
  if (!t) return t.error();
  // Records count from 1, so 0 is what a value not yet stored carries. Checking the range first
  // gives a stale number the same answer as a deleted record.
  if (recno == 0 || recno > (*t)->count())
    return status(error_kind::not_found, "Zapis više ne postoji.", "ugo");
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return status(error_kind::not_found, "Zapis više ne postoji.", "ugo");
  return iz_zapisa(*r);
}

result<std::vector<uint32_t>> redovi_registra(const app::workspace& ws, vrsta_ugovora v,
                                              int64_t korredtem) {
  auto t = ugo(ws);
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int codedok = l.find("codedok"), broj = l.find("brojufa"), datum = l.find("datumtem");
  // What sorting needs is gathered during the scan, so that no record is read again while the rows
  // are put in order.
  struct red {
    std::string broj;
    int64_t dan = 0;
    uint32_t recno = 0;
  };
  std::vector<red> rows;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || !te_vrste(r, codedok, v)) return true;
    red x;
    x.recno = r.recno();
    if (broj >= 0) x.broj = platform::trimmed_right(r.text(broj));
    // A record without a date keeps 0 and so comes before the dated ones in order 3 and after them
    // in order 4.
    if (datum >= 0 && !r.day(datum).empty()) x.dan = r.day(datum).julian();
    rows.push_back(std::move(x));
    return true;
  });
  if (!st.ok()) return st;
  auto by_number = [](const red& a, const red& b) { return prije_po_broju(a.broj, b.broj); };
  // The backward orders turn the comparison round instead of reversing the finished list;
  // reversing would also turn round the records that sort alike, which must stay in stored order.
  // Any other `korredtem` leaves the rows as the scan found them.
  if (korredtem == 1)
    std::stable_sort(rows.begin(), rows.end(), by_number);
  else if (korredtem == 2)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const red& a, const red& b) { return by_number(b, a); });
  else if (korredtem == 3)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const red& a, const red& b) { return a.dan < b.dan; });
  else if (korredtem == 4)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const red& a, const red& b) { return a.dan > b.dan; });
  std::vector<uint32_t> out;
  out.reserve(rows.size());
  for (const red& r : rows) out.push_back(r.recno);
  return out;
}

result<std::string> sljedeci_broj_zapisa(const app::workspace& ws, vrsta_ugovora v) {
  auto t = ugo(ws);
  if (!t) return t.error();
  const int codedok = (*t)->fields().find("codedok"), broj = (*t)->fields().find("brojufa");
  // Starting from 0 gives the first record of a kind the number 1. With live orders numbered 7 and
  // 12 the highest is 12 and the proposal is 13, followed by the blank and the suffix. A deleted
  // record does not count, so deleting the highest one frees its number.
  int64_t najveci = 0;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && broj >= 0 && te_vrste(r, codedok, v))
      najveci = std::max(najveci, brojcana_vrijednost(r.text(broj)));
    return true;
  });
  if (!st.ok()) return st;
  std::string out = std::to_string(najveci + 1);
  if (v == vrsta_ugovora::narudzbenica) out += " " + std::string(ws.settings.korsufnar);
  return out;
}

result<zapis_ugovora> novi_ugovor(const app::workspace& ws, vrsta_ugovora v) {
  auto t = ugo(ws);
  if (!t) return t.error();
  // The number is only a proposal: nothing is stored here, so a second call before the record is
  // inserted proposes the same one.
  auto broj = sljedeci_broj_zapisa(ws, v);
  if (!broj) return broj.error();
  // Eight characters of a new name and the kind: no record, deleted ones
  // included, holds the key.
  std::string kod;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = data::new_unique_name(ws.env());
    // Takes the tail of the name, which must have at least eight characters: with fewer the
    // subtraction wraps round and `substr` throws. The kind's letters must come last, because
    // `te_vrste` looks for them there.
    kod = name.substr(name.size() - 8) + std::string(nastavak(v));
    bool used = false;
    const int f = (*t)->fields().find("codeugo");
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (f >= 0 && platform::trim(r.raw_text(f), platform::field_padding) == kod) used = true;
      return !used;
    });
    if (!st.ok()) return st;
    if (!used) break;
  }
  zapis_ugovora z;
  z.brojufa = *broj;
  z.codeugo = z.codedok = kod;
  z.datumtem = ws.env().now().day;
  z.inicirao = tekst(ws.settings.korkontakt);
  z.odobrio = tekst(ws.settings.kordisa);
  return z;
}

std::string dnevnik_zapisa(const zapis_ugovora& z) {
  return tekst(z.codedok) + " " + tekst(z.brojufa) + " " + z.datumtem.to_string() + " " +
         tekst(z.imetem) + "  " + tekst(z.komitent) + " " + z.iznos.to_string(2);
}

result<uint32_t> upisi_novi_zapis(const app::workspace& ws, vrsta_ugovora v,
                                  const zapis_ugovora& z) {
  auto t = ugo(ws);
  if (!t) return t.error();
  const bool ugovor = v == vrsta_ugovora::ugovor;
  if (auto st =
          app::log_action(ws, std::string(ugovor ? "UGO.NOVI " : "NAR.Novi ") + dnevnik_zapisa(z));
      !st.ok())
    return st;
  // Tested after the log line, so a confirmed dialog leaves its trace even when nothing is stored.
  // The 0 cannot be mistaken for a record, and a number made of blanks counts as empty.
  if (tekst(z.brojufa).empty()) return uint32_t{0};
  dbf::record r = (*t)->blank();
  status st = ugovor ? postavi(r, z,
                               {"brojufa", "datumtem", "imetem", "codedok", "skom", "komitent",
                                "codeugo", "istek", "napomena", "iznos", "inicirao", "odobrio"})
                     : postavi(r, z,
                               {"brojufa", "datumtem", "imetem", "codedok", "komitent", "codeugo",
                                "napomena", "iznos", "skom", "inicirao", "odobrio"});
  if (!st.ok()) return st;
  return (*t)->append(r);
}

result<bool> upisi_izmjenu_zapisa(const app::workspace& ws, vrsta_ugovora v,
                                  const zapis_ugovora& z) {
  if (tekst(z.brojufa).empty()) return false;
  auto t = ugo(ws);
  if (!t) return t.error();
  const bool ugovor = v == vrsta_ugovora::ugovor;
  // One answer for three cases: a record number out of range, a record deleted meanwhile, and a
  // position that now holds a record with another key.
  const status gone(error_kind::not_found,
                    ugovor ? "Ugovor je u međuvremenu obrisan; promjene nisu spremljene."
                           : "Narudžbenica je u međuvremenu obrisana; promjene nisu spremljene.",
                    "ugo");
  if (z.recno == 0 || z.recno > (*t)->count()) return gone;
  status st = (*t)->update(z.recno, [&](dbf::record& r) -> status {
    if (r.deleted() || tekst(r.text("codedok")) != tekst(z.codedok)) return gone;
    // Both checks and the log line run inside the update, on the record about to be written. The
    // order matters: a refused save leaves no line in the log, and a failed log line returns
    // before any field is set.
    if (auto s = data::still_as_read(r, z.procitan, "ugo"); !s.ok()) return s;
    if (auto s = app::log_action(
            ws, std::string(ugovor ? "UGO.SPREMI " : "NAR.Spremi ") + dnevnik_zapisa(z));
        !s.ok())
      return s;
    // `codedok` and `codeugo` are left out on purpose of the rule that a saved edit never changes
    // a record's key, and with it its kind.
    return ugovor ? postavi(r, z,
                            {"brojufa", "datumtem", "imetem", "skom", "komitent", "istek",
                             "napomena", "iznos", "inicirao", "odobrio"})
                  : postavi(r, z,
                            {"brojufa", "datumtem", "imetem", "skom", "komitent", "napomena",
                             "iznos", "inicirao", "odobrio"});
  });
  if (!st.ok()) return st;
  return true;
}

std::string pitanje_brisanja_zapisa(const zapis_ugovora& z) {
  return "Zaista želite poništiti " + tekst(z.brojufa) + " ?";
}

status brisi_ugovor(const app::workspace& ws, vrsta_ugovora v, uint32_t recno) {
  auto z = procitaj_ugovor(ws, recno);
  // A record that is already gone counts as deleted: the call succeeds without a log line. Other
  // read errors are passed on.
  if (!z) return z.error().kind() == error_kind::not_found ? status() : z.error();
  auto t = ugo(ws);
  if (!t) return t.error();
  const char* action = v == vrsta_ugovora::ugovor ? "UGO.BRIŠI " : "UGO.NAR ";
  // The line is written from the values read above, before the record is marked, so a deletion
  // that cannot be logged does not happen.
  if (auto st = app::log_action(ws, action + dnevnik_zapisa(*z)); !st.ok()) return st;
  return (*t)->remove(recno);
}

status upisi_celiju_zapisa(const app::workspace& ws, uint32_t recno, std::string_view polje,
                           std::string_view unos) {
  auto t = ugo(ws);
  if (!t) return t.error();
  decimal iznos;
  // The amount is parsed before the update begins, so a text that is no amount returns its error
  // with the record untouched. A column other than the three editable ones is ignored without an
  // error.
  if (polje == "iznos") {
    auto v = ledger::iznos_iz_teksta(unos);
    if (!v) return v.error();
    iznos = *v;
  } else if (polje != "brojufa" && polje != "imetem") {
    return {};
  }
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted() || !r.has(polje)) return {};
    if (polje == "iznos") return r.set_number(polje, iznos);
    const int f = r.fields().find(polje);
    return r.set_text(polje, app::cut(std::string(unos), static_cast<size_t>(r.fields()[f].width)));
  });
}

status zabiljezi_redak(const app::workspace& ws, vrsta_ugovora v, const zapis_ugovora& z) {
  return app::log_action(ws, std::string(v == vrsta_ugovora::ugovor ? "UGO.Grid " : "NAR.Spremi ") +
                                 dnevnik_zapisa(z));
}

result<std::vector<pogodak_zapisa>> trazi_zapise(const app::workspace& ws, vrsta_ugovora v,
                                                 int64_t broj, const date& datum) {
  auto t = ugo(ws);
  if (!t) return t.error();
  const dbf::layout& l = (*t)->fields();
  const int codedok = l.find("codedok"), f_broj = l.find("brojufa"), f_dan = l.find("datumtem");
  const std::string znamenke = broj != 0 ? std::to_string(broj) : std::string();
  struct hit {
    std::string broj;
    date dan;
    uint32_t recno;
  };
  std::vector<hit> hits;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || !te_vrste(r, codedok, v)) return true;
    const std::string b = f_broj >= 0 ? platform::trimmed_right(r.text(f_broj)) : std::string();
    const date d = f_dan >= 0 ? r.day(f_dan) : date();
    bool match;
    // The number wins over the date when both are given. It is looked for anywhere in the text: 12
    // finds "12", "112" and "3/12". With neither given, every order matches, but only those
    // contracts whose number counts as 0.
    if (!znamenke.empty())
      match = b.find(znamenke) != std::string::npos;
    else if (!datum.empty())
      match = d == datum;
    else
      match = v == vrsta_ugovora::narudzbenica || brojcana_vrijednost(b) == 0;
    if (match) hits.push_back({b, d, r.recno()});
    return true;
  });
  if (!st.ok()) return st;
  // Sorted on the number as stored, before the hits become display texts; as text alone "12" would
  // come before "7".
  std::stable_sort(hits.begin(), hits.end(),
                   [](const hit& a, const hit& b) { return prije_po_broju(a.broj, b.broj); });
  std::vector<pogodak_zapisa> out;
  for (const hit& h : hits) out.push_back({tekst(h.broj) + " " + h.dan.to_string(), h.recno});
  return out;
}

}  // namespace invoices
