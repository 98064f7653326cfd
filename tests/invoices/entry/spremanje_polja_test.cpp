// The saves of the entry windows of both books against the flags of the
// record descriptions (data/records/kir.def, kur.def): every field a
// description says a save stores is stored by it, and every other field is
// left as it was (blank in a new invoice), so a field can neither be
// described as typed and lost on the way to the table, nor written by a
// save that should keep it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "fixture.h"
#include "invoices/entry/polja_kir.h"
#include "invoices/entry/polja_kur.h"
#include "invoices/books/polja_zapisa.h"
#include "invoices/entry/spremi_kir.h"
#include "invoices/entry/spremi_kur.h"

using invoices_testing::day;
using invoices_testing::knjige;
namespace sp = invoices::spremanje_polja;

namespace {

// Calls `f(name, flags, a's member, b's member)` for every field of `o`, a
// line's field once per line (its name then says the line).
template <class Z, class L, class F>
void svako_polje(const invoices::opis_zapisa<Z, L>& o, Z& a, Z& b, F&& f) {
  auto each = [&](const auto& list, auto& ra, auto& rb, const std::string& line) {
    for (const auto& e : list) f(e.ime + line, e.zastavice, ra.*(e.clan), rb.*(e.clan));
  };
  each(o.texts, a, b, "");
  each(o.memos, a, b, "");
  each(o.numbers, a, b, "");
  each(o.wholes, a, b, "");
  each(o.dates, a, b, "");
  each(o.flags, a, b, "");
  for (size_t i = 0; i < a.linije.size(); ++i) {
    const std::string line = " (line " + std::to_string(i + 1) + ")";
    each(o.line_texts, a.linije[i], b.linije[i], line);
    each(o.line_numbers, a.linije[i], b.linije[i], line);
    each(o.line_flags, a.linije[i], b.linije[i], line);
  }
}

// Sets every field of `z` but those in `osim` to a value of its own for
// `seed` (1 or 2): no two fields of a record alike where their kind allows,
// no field alike under the two seeds nor blank, each short enough for the
// narrowest field of its kind (two characters, one digit).
template <class Z, class L>
void popuni(const invoices::opis_zapisa<Z, L>& o, Z& z, int seed,
            const std::set<std::string>& osim) {
  int n = seed * 100;
  svako_polje(o, z, z, [&](const std::string& name, unsigned, auto& v, auto&) {
    const int i = n++;
    if (osim.count(name)) return;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, std::string>) {
      const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      v = std::string{digits[i / 36 % 36], digits[i % 36]};
    } else if constexpr (std::is_same_v<T, platform::decimal>) {
      v = *platform::decimal::parse(std::to_string(i) + ".25");
    } else if constexpr (std::is_same_v<T, int64_t>) {
      v = i % 9 + 1;
    } else if constexpr (std::is_same_v<T, platform::date>) {
      v = day(2020, 1, 1).plus_days(i);
    } else {
      v = seed == 1;
    }
  });
}

// Checks that every field of `stored` whose flags meet `koje` holds what
// `typed` holds and every other one, but those in `osim`, what `before`
// holds.
template <class Z, class L>
void provjeri(const invoices::opis_zapisa<Z, L>& o, Z stored, Z typed, const Z& before,
              unsigned koje, const std::set<std::string>& osim) {
  Z previous = before;
  std::set<std::string> seen;
  svako_polje(o, stored, typed, [&](const std::string& name, unsigned flags, auto& s, auto& t) {
    seen.insert(name);
    if (osim.count(name)) return;
    if (flags & koje) {
      EXPECT_TRUE(s == t) << name << " was typed but not stored";
    }
  });
  svako_polje(o, stored, previous, [&](const std::string& name, unsigned flags, auto& s, auto& p) {
    if (osim.count(name) || (flags & koje)) return;
    EXPECT_TRUE(s == p) << name << " is not the save's to write, but it changed";
  });
  for (const std::string& name : osim) EXPECT_TRUE(seen.count(name)) << name << " is no field";
}

// Every box of a book's entry windows is a field some save stores: a box
// whose field no save took would lose what the user typed.
template <class V, class Z, class L>
void okviri_se_spremaju(const invoices::opis_zapisa<Z, L>& o, const std::set<std::string>& osim) {
  Z z;
  std::map<std::string, unsigned> flags;
  svako_polje(o, z, z,
              [&](const std::string& name, unsigned f, auto&, auto&) { flags.emplace(name, f); });
  const auto& k = polja_knjige_od(V{});
  ASSERT_FALSE(k.polja.empty());
  for (size_t i = 0; i < k.polja.size(); ++i) {
    const V v = static_cast<V>(i);
    const std::string name =
        std::string(k.polja[i].ime) + (invoices::polje_linije(v) ? " (line 1)" : "");
    SCOPED_TRACE(name);
    ASSERT_TRUE(flags.count(name)) << "a box of no field";
    if (osim.count(name)) continue;
    EXPECT_TRUE(flags[name] & (sp::unos | sp::novi | sp::izmjena)) << "typed but never stored";
  }
}

// The saves set the code, the number and the book themselves.
const std::set<std::string> vlastita_kir = {"codekir", "brojkir", "vrstakir"};
const std::set<std::string> vlastita_kur = {"codekur", "brojkur", "vrstakur"};

}  // namespace

TEST(spremanje_polja, the_outgoing_saves_store_every_field_described_as_theirs) {
  knjige b;
  const auto& o = invoices::opis_kir();
  okviri_se_spremaju<invoices::vrsta_kir>(o, vlastita_kir);

  // A new invoice: the fields for both saves and for the new one's; the
  // others stay blank whatever the working copy holds.
  auto m = invoices::pripremi_novi_kir(b.ws(), 1, 1, {});
  ASSERT_TRUE(m.ok()) << m.error().message();
  popuni(o, *m, 1, vlastita_kir);
  auto s = invoices::oknovikir(b.ws(), *m, 1);
  ASSERT_TRUE(s.ok()) << s.error().message();
  ASSERT_TRUE(s->zatvori);
  const invoices::kir novi = b.read_kir(s->recno);
  EXPECT_EQ(novi.codekir, m->codekir);
  EXPECT_EQ(novi.brojkir, m->brojkir);
  provjeri(o, novi, *m, invoices::kir{}, sp::unos | sp::novi, vlastita_kir);

  // An edit of a record whose every field is set: the fields for both saves
  // and for the edit's; the others keep what the record holds.
  invoices::kir puni = novi;
  popuni(o, puni, 1, vlastita_kir);
  {
    auto r = b.ws().tables.kir().table()->read(s->recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(invoices::upisi_kir(puni, *r).ok());
    ASSERT_TRUE(b.ws().tables.kir().write(*r).ok());
  }
  const invoices::kir prije = b.read_kir(s->recno);
  invoices::kir izmjena = prije;
  popuni(o, izmjena, 2, vlastita_kir);
  auto e = invoices::okeditkir(b.ws(), izmjena, 1);
  ASSERT_TRUE(e.ok()) << e.error().message();
  ASSERT_TRUE(e->zatvori);
  provjeri(o, b.read_kir(s->recno), izmjena, prije, sp::unos | sp::izmjena, vlastita_kir);

  // A new invoice after another starts with the fields carried over.
  auto sljedeci = invoices::pripremi_novi_kir(b.ws(), 1, 1, izmjena);
  ASSERT_TRUE(sljedeci.ok());
  int prenesenih = 0;
  svako_polje(o, *sljedeci, izmjena,
              [&](const std::string& name, unsigned flags, auto& v, auto& t) {
                if (!(flags & sp::prethodni)) return;
                ++prenesenih;
                EXPECT_TRUE(v == t) << name << " is not carried from the invoice before";
              });
  EXPECT_GT(prenesenih, 0);
}

TEST(spremanje_polja, the_incoming_saves_store_every_field_described_as_theirs) {
  knjige b;
  const auto& o = invoices::opis_kur();
  okviri_se_spremaju<invoices::polje_kur>(o, vlastita_kur);
  invoices::zapamcene_napomene n;

  auto m = invoices::pripremi_novi_kur(b.ws(), 1, n);
  ASSERT_TRUE(m.ok()) << m.error().message();
  popuni(o, *m, 1, vlastita_kur);
  auto s = invoices::spremi_novi_kur(b.ws(), *m, 1, n);
  ASSERT_TRUE(s.ok()) << s.error().message();
  ASSERT_TRUE(s->zatvori);
  const invoices::kur novi = b.read(s->recno);
  EXPECT_EQ(novi.codekur, m->codekur);
  // A new invoice's balance is its gross, paid on its payment date.
  EXPECT_EQ(novi.aldo, m->svotaufa);
  EXPECT_EQ(novi.plado, m->placdat);
  std::set<std::string> osim = vlastita_kur;
  osim.insert({"aldo", "plado"});
  provjeri(o, novi, *m, invoices::kur{}, sp::unos | sp::novi, osim);

  invoices::kur puni = novi;
  popuni(o, puni, 1, vlastita_kur);
  {
    auto r = b.ws().tables.kur().table()->read(s->recno);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(invoices::upisi_kur(puni, *r).ok());
    ASSERT_TRUE(b.ws().tables.kur().write(*r).ok());
  }
  const invoices::kur prije = b.read(s->recno);
  invoices::kur izmjena = prije;
  popuni(o, izmjena, 2, vlastita_kur);
  auto e = invoices::okeditkur(b.ws(), izmjena, 1);
  ASSERT_TRUE(e.ok()) << e.error().message();
  ASSERT_TRUE(e->zatvori);
  provjeri(o, b.read(s->recno), izmjena, prije, sp::unos | sp::izmjena, vlastita_kur);
}
