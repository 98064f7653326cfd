/*
 * Keeps the lines of a purchase order in `prometm`, tied to the order's record in `ugo` by
 * `codedok`. Opening an order makes sure it has a line to type into, and closing it removes the
 * lines left without a name. A typed cell is parsed, put into the line's amounts, carried through
 * `preracunaj_narudzbu` and stored in one update, so the amounts of a line change together. Lines
 * get their key `codepro` when they are created or later from `dopuni_liniju_narudzbe`, which
 * treats a missing key as the mark of an unfinished line.
 */
#include "invoices/contracts/stavke_narudzbe.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/activity_log.h"
#include "app/errors.h"
#include "data/codes.h"
#include "platform/codepage.h"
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

result<std::shared_ptr<dbf::table>> prometm(const app::workspace& ws) {
  return ws.tables.require("prometm");
}

std::string tekst(std::string_view s) { return platform::trimmed(s, platform::field_padding); }

// Three units at two decimals. The comparison is strict: a stored 10,00 stays when the new amount
// is 10,03 and gives way to 10,04.
const decimal tolerancija = decimal::from_units(3, 2);
const decimal sto(100);

decimal abs(const decimal& d) { return d.sign() < 0 ? -d : d; }

// The stored amount takes `novi` only when the two are more than 0,03 apart.
void kad_odstupa(decimal& stored, const decimal& novi) {
  if (abs(novi - stored) > tolerancija) stored = novi;
}

// The share rounded to two decimals: 27,00 at 25 gives 6,75. A division that fails counts as zero,
// so callers have no error to handle.
decimal postotak(const decimal& osnovica, const decimal& posto) {
  auto v = decimal::divide(osnovica * posto, sto, 2);
  return v ? *v : decimal();
}

decimal s_pdv(const decimal& d, const decimal& porez) { return d + postotak(d, porez); }

// Works on a view, so scans and updates share it. The two codes are trimmed on both sides because
// they are compared as keys; the other texts keep their leading blanks. A missing field gives an
// empty or zero value.
linija_narudzbe iz_zapisa(const dbf::record_view& r) {
  const dbf::layout& l = r.fields();
  auto t = [&](const char* f) {
    const int i = l.find(f);
    return i < 0 ? std::string() : platform::trimmed_right(r.text(i));
  };
  auto n = [&](const char* f) {
    const int i = l.find(f);
    return i < 0 ? decimal() : r.number(i);
  };
  linija_narudzbe x;
  x.recno = r.recno();
  x.codedok = tekst(t("codedok"));
  x.codepro = tekst(t("codepro"));
  x.imeosa = t("imeosa");
  x.jmj = t("jmj");
  x.napomena = t("napomena");
  // Filled by position: the order here must follow the members of `iznosi_narudzbe`, or amounts
  // would change places without a compile error.
  x.iznosi = {n("kol"),     n("iznos"), n("ukupno"), n("rabat"),
              n("rabatiz"), n("porez"), n("ukupnop")};
  const int d = l.find("datum");
  if (d >= 0) x.datum = r.day(d);
  return x;
}

status upisi_iznose(dbf::record& r, const iznosi_narudzbe& i) {
  // The first pair spells out its type because the braced pairs after it cannot be deduced by
  // themselves. The first field that fails ends the loop.
  for (auto [f, v] : {std::pair<const char*, const decimal*>{"kol", &i.kol},
                      {"iznos", &i.iznos},
                      {"ukupno", &i.ukupno},
                      {"rabat", &i.rabat},
                      {"rabatiz", &i.rabatiz},
                      {"porez", &i.porez},
                      {"ukupnop", &i.ukupnop}})
    if (auto st = r.set_number(f, *v); !st.ok()) return st;
  return {};
}

result<std::string> novi_kljuc(const app::workspace& ws, dbf::table& t) {
  return data::new_code(ws.env(), t, "codepro", 8);
}

// An amount as typed: "1.234,56", "1234,56" or "1234.56"; blank is zero.
result<decimal> broj_iz_teksta(std::string_view unos) {
  std::string t = platform::trimmed(unos);
  if (t.empty()) return decimal();
  // A comma decides how points are read: "1.234,56" drops the point and becomes 1234.56, while
  // "1.234" without a comma keeps it as the decimal point and means one and a fraction, not a
  // thousand.
  if (t.find(',') != std::string::npos) {
    std::string plain;
    for (char c : t)
      if (c != '.') plain += c == ',' ? '.' : c;
    t = plain;
  }
  auto d = decimal::parse(t);
  if (!d)
    return status(error_kind::invalid_input, "Neispravan broj: " + std::string(unos) + ".",
                  "prometm");
  return *d;
}

}  // namespace

// `stupac` names the column just typed, whose new value must already be in `i`; the others are
// worked out from it. Quantity, price, discount and tax lead forward to `ukupnop`, while a typed
// `ukupnop` is worked back to the price.
void preracunaj_narudzbu(iznosi_narudzbe& i, stupac_narudzbe stupac) {
  switch (stupac) {
    case stupac_narudzbe::kol:
    case stupac_narudzbe::iznos: {
      // With quantity 3, price 10, discount 10 and tax 25, the product is 30,00, the discount
      // amount 3,00, and the total with tax 27,00 plus 6,75, so 33,75. The two totals are replaced
      // only beyond the tolerance, so a small rounding difference already stored survives.
      const decimal x = (i.kol * i.iznos).rounded(2);
      kad_odstupa(i.ukupno, x);
      // A zero percentage leaves `rabatiz` alone, so a discount typed as an amount still counts in
      // the totals.
      if (!i.rabat.is_zero()) i.rabatiz = postotak(i.ukupno, i.rabat);
      kad_odstupa(i.ukupnop, s_pdv(x - i.rabatiz, i.porez));
      return;
    }
    case stupac_narudzbe::rabat:
      if (!i.rabat.is_zero()) i.rabatiz = postotak(i.ukupno, i.rabat);
      kad_odstupa(i.ukupnop, s_pdv(i.ukupno - i.rabatiz, i.porez));
      return;
    case stupac_narudzbe::porez:
      kad_odstupa(i.ukupnop, s_pdv(i.ukupno - i.rabatiz, i.porez));
      return;
    case stupac_narudzbe::rabatiz:
      // Set without the tolerance, so even a cent of discount shows in the total. `rabat` is not
      // adjusted to the typed amount, and while it is not zero the next change of quantity or
      // price works `rabatiz` out from it again.
      i.ukupnop = s_pdv(i.ukupno - i.rabatiz, i.porez);
      return;
    case stupac_narudzbe::ukupnop: {
      // A whole discount leaves nothing to divide the amount back by.
      if (i.rabat == sto) return;
      // First the tax is taken off, with ten decimals so that rounding waits until the end: 33,75
      // at 25 gives 27. A tax of -100 would leave a zero divisor, and the line then stays as
      // typed.
      auto b = decimal::divide(i.ukupnop * sto, sto + i.porez, 10);
      if (!b) return;
      // Without a percentage the discount amount is simply added back: 25 net and `rabatiz` 5 give
      // 30. With one, the amount before discount is divided out instead: 27 at 10 gives 2700 / 90,
      // so 30, and `rabatiz` becomes 3,00.
      decimal l = *b + i.rabatiz;
      if (!i.rabat.is_zero()) {
        auto full = decimal::divide(*b * sto, sto - i.rabat, 10);
        if (!full) return;
        l = *full;
        i.rabatiz = postotak(l, i.rabat);
      }
      // Without a quantity no price can be worked out, so price and `ukupno` become zero while the
      // typed `ukupnop` stays.
      if (i.kol.is_zero()) {
        i.iznos = decimal();
        i.ukupno = decimal();
      } else {
        // `ukupno` comes from the undivided amount and not from the rounded price: 1000 over a
        // quantity of 3000 gives the price 0,33333, which multiplied back would be 999,99 instead
        // of 1000,00.
        auto c = decimal::divide(l, i.kol, 5);
        if (!c) return;
        i.iznos = *c;
        i.ukupno = l.rounded(2);
      }
      return;
    }
  }
}

result<std::vector<linija_narudzbe>> linije_narudzbe(const app::workspace& ws,
                                                     std::string_view codedok) {
  auto t = prometm(ws);
  if (!t) return t.error();
  const int f = (*t)->fields().find("codedok");
  const std::string want = tekst(codedok);
  std::vector<linija_narudzbe> out;
  // An empty key must not reach the scan, or it would match every line that has no order yet.
  if (f < 0 || want.empty()) return out;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && tekst(r.raw_text(f)) == want) out.push_back(iz_zapisa(r));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

zbroj_narudzbe zbroji_narudzbu(const std::vector<linija_narudzbe>& linije) {
  zbroj_narudzbe z;
  for (const linija_narudzbe& l : linije) {
    z.ukupno += l.iznosi.ukupno;
    z.ukupnop += l.iznosi.ukupnop;
  }
  return z;
}

namespace {
// Declared ahead because `otvori_narudzbu` calls it before its definition below.
result<uint32_t> dodaj_liniju(const app::workspace& ws, std::string_view codedok, bool s_kljucem);
}  // namespace

result<otvorena_narudzba> otvori_narudzbu(const app::workspace& ws, uint32_t recno) {
  auto z = procitaj_ugovor(ws, recno);
  if (!z) return z.error();
  otvorena_narudzba o;
  o.z = std::move(*z);
  o.porezold = ws.settings.korpostopdv;
  auto lines = linije_narudzbe(ws, o.z.codedok);
  if (!lines) return lines.error();
  // An order without lines gets one, already with its key. An order whose own key is empty gets
  // none, since the line could not be found again. The lines are not part of the result, so the
  // caller reads them afterwards and then sees the added one.
  if (lines->empty() && !o.z.codedok.empty()) {
    if (auto added = dodaj_liniju(ws, o.z.codedok, true); !added) return added.error();
  }
  if (auto st = app::log_action(ws, "NAR.OTVORI"); !st.ok()) return st;
  return o;
}

namespace {

// A line of the order alone; with `s_kljucem` it has its line key already.
result<uint32_t> dodaj_liniju(const app::workspace& ws, std::string_view codedok, bool s_kljucem) {
  auto t = prometm(ws);
  if (!t) return t.error();
  dbf::record r = (*t)->blank();
  if (auto st = r.set_text("codedok", tekst(codedok)); !st.ok()) return st;
  if (s_kljucem) {
    auto kljuc = novi_kljuc(ws, **t);
    if (!kljuc) return kljuc.error();
    if (auto st = r.set_text("codepro", *kljuc); !st.ok()) return st;
  }
  return (*t)->append(r);
}

}  // namespace

// The line is left without `codepro`, and that is what later lets `dopuni_liniju_narudzbe` give it
// a key and the rates of the line before.
result<uint32_t> prazna_linija_narudzbe(const app::workspace& ws, std::string_view codedok) {
  return dodaj_liniju(ws, codedok, false);
}

result<bool> upisi_celiju_narudzbe(const app::workspace& ws, uint32_t recno, std::string_view polje,
                                   std::string_view unos) {
  auto t = prometm(ws);
  if (!t) return t.error();
  // The columns that take amounts and start a recalculation. `ukupno` is not among them: it is
  // only ever worked out, and typing into it returns false.
  static const std::pair<std::string_view, stupac_narudzbe> stupci[] = {
      {"kol", stupac_narudzbe::kol},         {"iznos", stupac_narudzbe::iznos},
      {"rabat", stupac_narudzbe::rabat},     {"porez", stupac_narudzbe::porez},
      {"rabatiz", stupac_narudzbe::rabatiz}, {"ukupnop", stupac_narudzbe::ukupnop}};
  const stupac_narudzbe* stupac = nullptr;
  for (const auto& [name, s] : stupci)
    if (name == polje) stupac = &s;
  decimal value;
  if (stupac) {
    auto v = broj_iz_teksta(unos);
    if (!v) return v.error();
    value = *v;
  } else if (polje != "imeosa" && polje != "jmj" && polje != "napomena") {
    return false;
  }
  // Tells whether amounts changed, not whether something was written: a text cell is stored and
  // still returns false.
  bool changed = false;
  status st = (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted() || !r.has(polje)) return {};
    if (!stupac) {
      const int f = r.fields().find(polje);
      return r.set_text(polje, app::cut(unos, static_cast<size_t>(r.fields()[f].width)));
    }
    // Taken from the record inside the update, so the recalculation starts from the amounts stored
    // now and not from those a window still shows.
    linija_narudzbe l = iz_zapisa(r.view());
    iznosi_narudzbe& i = l.iznosi;
    decimal* cell = *stupac == stupac_narudzbe::kol       ? &i.kol
                    : *stupac == stupac_narudzbe::iznos   ? &i.iznos
                    : *stupac == stupac_narudzbe::rabat   ? &i.rabat
                    : *stupac == stupac_narudzbe::porez   ? &i.porez
                    : *stupac == stupac_narudzbe::rabatiz ? &i.rabatiz
                                                          : &i.ukupnop;
    // A cell left as it was recalculates nothing.
    if (*cell == value) return {};
    *cell = value;
    preracunaj_narudzbu(i, *stupac);
    changed = true;
    return upisi_iznose(r, i);
  });
  if (!st.ok()) return st;
  return changed;
}

status dopuni_liniju_narudzbe(const app::workspace& ws, uint32_t recno, std::string_view codedok,
                              const linija_narudzbe* prethodna) {
  auto t = prometm(ws);
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  const bool bez_naloga = tekst(r->text("codedok")).empty();
  const bool bez_kljuca = tekst(r->text("codepro")).empty();
  // A line that has both its order and its key is finished and is not written again.
  if (!bez_naloga && !bez_kljuca) return {};
  std::string kljuc;
  if (bez_kljuca) {
    auto k = novi_kljuc(ws, **t);
    if (!k) return k.error();
    kljuc = *k;
  }
  return (*t)->update(recno, [&](dbf::record& w) -> status {
    // Tested again because the first look at the line took place before this update.
    if (w.deleted()) return {};
    if (bez_naloga)
      if (auto st = w.set_text("codedok", tekst(codedok)); !st.ok()) return st;
    // A line that already had its key only receives the missing order; rates go to newly keyed
    // lines alone. `prethodna` may be null, and then none are copied.
    if (!bez_kljuca) return {};
    if (auto st = w.set_text("codepro", kljuc); !st.ok()) return st;
    if (!prethodna) return {};
    // Only a zero gives way to the rate of the line before, so one typed earlier stays.
    if (w.number("porez").is_zero())
      if (auto st = w.set_number("porez", prethodna->iznosi.porez); !st.ok()) return st;
    if (w.number("rabat").is_zero())
      if (auto st = w.set_number("rabat", prethodna->iznosi.rabat); !st.ok()) return st;
    return {};
  });
}

result<uint32_t> novi_red_narudzbe(const app::workspace& ws, std::string_view codedok,
                                   const decimal& porez, const date& datum) {
  auto t = prometm(ws);
  if (!t) return t.error();
  if (auto st = app::log_action(ws, "PROMETPRIMKA.novi red"); !st.ok()) return st;
  auto kljuc = novi_kljuc(ws, **t);
  if (!kljuc) return kljuc.error();
  dbf::record r = (*t)->blank();
  // All four values are set before the first result is tested; any failure still ends the call
  // before the line is appended.
  for (status st : {r.set_text("codedok", tekst(codedok)), r.set_text("codepro", *kljuc),
                    r.set_number("porez", porez), r.set_date("datum", datum)})
    if (!st.ok()) return st;
  return (*t)->append(r);
}

// Both codes go in as they are because `iz_zapisa` has trimmed them already; the names and notes
// still carry leading blanks and are trimmed here.
std::string opis_linije_narudzbe(const linija_narudzbe& l) {
  return l.codedok + " " + l.codepro + " " + tekst(l.imeosa) + " " + l.iznosi.kol.to_string(3) +
         " " + tekst(l.jmj) + " " + l.iznosi.iznos.to_string(5) + " " +
         l.iznosi.ukupno.to_string(2) + " " + tekst(l.napomena);
}

std::string pitanje_brisanja_linije(const linija_narudzbe& l) {
  return "Zaista želite poništiti " + tekst(l.imeosa) + "?";
}

status brisi_liniju_narudzbe(const app::workspace& ws, uint32_t recno) {
  auto t = prometm(ws);
  if (!t) return t.error();
  // The line is read first because the log needs its values. One that is already deleted ends the
  // call with success and no second log line.
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  if (r->deleted()) return {};
  if (auto st =
          app::log_action(ws, "PROMETPRIMKA.BRIŠI " + opis_linije_narudzbe(iz_zapisa(r->view())));
      !st.ok())
    return st;
  return (*t)->remove(recno);
}

status zatvori_narudzbu(const app::workspace& ws, std::string_view codedok) {
  auto lines = linije_narudzbe(ws, codedok);
  if (!lines) return lines.error();
  auto t = prometm(ws);
  if (!t) return t.error();
  // Runs over the list collected before, so no line is removed while the table is being scanned.
  // The name alone decides: a line with amounts but a blank name goes too.
  for (const linija_narudzbe& l : *lines)
    if (tekst(l.imeosa).empty())
      if (auto st = (*t)->remove(l.recno); !st.ok()) return st;
  return {};
}

result<bool> upisi_zaglavlje_narudzbe(const app::workspace& ws, std::string_view codedok,
                                      std::string_view polje, std::string_view unos) {
  // Only these three fields of the order can be written from here; any other name returns false
  // before a table is touched.
  if (polje != "imetem" && polje != "odobrio" && polje != "inicirao") return false;
  auto t = ws.tables.require("ugo");
  if (!t) return t.error();
  const int f = (*t)->fields().find("codedok");
  const std::string want = tekst(codedok);
  // Record numbers start at 1, so 0 stands for not found. The first live record with the key is
  // taken.
  uint32_t found = 0;
  if (f < 0 || want.empty()) return false;
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && tekst(r.raw_text(f)) == want) found = r.recno();
    return found == 0;
  });
  if (!st.ok()) return st;
  if (!found) return false;
  // Stays false when the record was deleted after the scan or the table lacks the field, so true
  // means that the text was set.
  bool written = false;
  st = (*t)->update(found, [&](dbf::record& r) -> status {
    if (r.deleted() || !r.has(polje)) return {};
    written = true;
    const int i = r.fields().find(polje);
    return r.set_text(polje, app::cut(unos, static_cast<size_t>(r.fields()[i].width)));
  });
  if (!st.ok()) return st;
  return written;
}

result<std::vector<std::string>> arstvari(const app::workspace& ws, std::string_view prenos3) {
  auto t = prometm(ws);
  if (!t) return t.error();
  const int f = (*t)->fields().find("imeosa");
  // An empty beginning matches every name. The comparison is exact, so upper and lower case
  // differ.
  const std::string pocetak = platform::trimmed(prenos3);
  const auto& hr = platform::collation::croatian();
  std::set<std::string> seen;
  std::vector<std::pair<std::string, std::string>> rows;  // key, name
  auto st = (*t)->scan([&](const dbf::record_view& r) {
    if (r.deleted() || f < 0) return true;
    const std::string name = platform::trimmed_right(r.text(f));
    if (tekst(name).empty() || !name.starts_with(pocetak)) return true;
    // Each name is listed once, however many lines use it; names that differ only in case count as
    // different.
    if (seen.insert(name).second)
      rows.emplace_back(hr.key(platform::trimmed_right(r.raw(f))), name);
    return true;
  });
  if (!st.ok()) return st;
  // Orders by the Croatian sorting key and, where two keys are equal, by the name itself.
  std::stable_sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (auto& r : rows) out.push_back(std::move(r.second));
  // The list is never returned empty: its single entry is then the text `nema_stavki`, which a
  // caller must not take for an item.
  if (out.empty()) out.emplace_back(nema_stavki);
  return out;
}

status preuzmi_stavku(const app::workspace& ws, uint32_t recno, std::string_view naziv) {
  auto t = prometm(ws);
  if (!t) return t.error();
  const int f = (*t)->fields().find("imeosa");
  const std::string want = platform::trimmed_right(naziv);
  std::optional<linija_narudzbe> best;
  if (f >= 0 && !tekst(want).empty()) {
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      // The line being filled is passed over, or it could be chosen as its own source.
      if (r.deleted() || r.recno() == recno) return true;
      if (platform::trimmed_right(r.text(f)) != want) return true;
      linija_narudzbe l = iz_zapisa(r);
      // The latest date wins; among lines of the same date the one scanned first stays, because
      // only a later date replaces it.
      if (!best || best->datum < l.datum) best = std::move(l);
      return true;
    });
    if (!st.ok()) return st;
  }
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    if (r.deleted()) return {};
    linija_narudzbe l = iz_zapisa(r.view());
    iznosi_narudzbe i = l.iznosi;
    // When no other line has the name, the copied amounts become zero and the name and unit are
    // emptied. Key, order, date and note of the line stay untouched either way.
    const iznosi_narudzbe from = best ? best->iznosi : iznosi_narudzbe{};
    i.kol = from.kol;
    i.porez = from.porez;
    i.iznos = from.iznos;
    i.ukupno = from.ukupno;
    i.ukupnop = from.ukupnop;
    if (auto st = r.set_text("imeosa", best ? best->imeosa : std::string()); !st.ok()) return st;
    if (auto st = r.set_text("jmj", best ? best->jmj : std::string()); !st.ok()) return st;
    return upisi_iznose(r, i);
  });
}

}  // namespace invoices
