// The data folders of the VAT tests: the working year's (a complete empty
// data set opened as the start-up opens it, working year 2019, period
// March 2019) and, when asked, last year's and the year before last's,
// with helpers that add invoices, their lines and postings by field name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "ledger/fixture.h"
#include "platform/dbf/table.h"
#include "tax/obrazac_pdv.h"
#include "tax/retci_pdv.h"

namespace tax_testing {

using ledger_testing::amount;
using ledger_testing::day;

// A field's value as a test writes it: text, a number ("12.50"), a date
// ("2019-03-15") or a flag ("T"), by the field's type.
using polja = std::vector<std::pair<const char*, std::string>>;

inline void postavi(platform::dbf::record& r, const polja& p) {
  for (const auto& [ime, v] : p) {
    const int f = r.fields().find(ime);
    ASSERT_GE(f, 0) << ime;
    platform::status st;
    switch (r.fields()[f].type) {
      case platform::dbf::field_type::numeric:
      case platform::dbf::field_type::floating:
        st = r.set_number(f, amount(v.c_str()));
        break;
      case platform::dbf::field_type::date:
        st = r.set_date(
            f, *platform::date::from_ymd(std::stoi(v.substr(0, 4)), std::stoi(v.substr(5, 2)),
                                         std::stoi(v.substr(8, 2))));
        break;
      case platform::dbf::field_type::logical:
        st = r.set_flag(f, v == "T");
        break;
      default:
        st = r.set_text(f, v);
    }
    ASSERT_TRUE(st.ok()) << ime << ": " << st.describe();
  }
}

// Which year's books a record goes into.
enum class godina { ova, lani, predlani };

class knjige : public ledger_testing::book {
 public:
  knjige() {
    ws().settings.korgodina = "2019";
    ws().settings.kordatod = day(2019, 3, 1);
    ws().settings.kordatdo = day(2019, 3, 31);
    ws().settings.korputlane = "";
    ws().settings.korputpredlane = "";
    ws().pass_threads = 3;
  }

  // The record a VAT return window holds.
  tax::obrazac_pdv zapis;

  // The folder of an earlier year's data set, made at its first use and
  // named in its setting.
  std::string ranija(godina g) {
    const std::string f = file(g == godina::lani ? "lani" : "predlani");
    if (!platform::default_env().exists(data::table_path(platform::default_env(), f, "kur"))) {
      EXPECT_TRUE(data::create_dataset(platform::default_env(), f, f).ok());
      (g == godina::lani ? ws().settings.korputlane : ws().settings.korputpredlane) = f;
    }
    return f;
  }

  // Appends to table `alias` of year `g`: the working year's through its
  // mirror (promet, kur, kir) or open table, an earlier year's by its file.
  void dodaj(const char* alias, const polja& p, godina g = godina::ova) {
    platform::env& e = platform::default_env();
    if (g != godina::ova) {
      auto t = platform::dbf::table::open(e, data::table_path(e, ranija(g), alias));
      ASSERT_TRUE(t.ok()) << t.error().describe();
      auto r = (*t)->blank();
      postavi(r, p);
      ASSERT_TRUE((*t)->append(r).ok());
      return;
    }
    if (auto* m = ws().tables.mirrored(alias)) {
      auto r = m->table()->blank();
      postavi(r, p);
      auto n = m->insert(r);
      ASSERT_TRUE(n.ok()) << n.error().describe();
      return;
    }
    auto t = ws().tables.get(alias);
    ASSERT_TRUE(t) << alias;
    auto r = t->blank();
    postavi(r, p);
    ASSERT_TRUE(t->append(r).ok());
  }

  // An outgoing invoice and its item lines (porez, kol, cijenabp,
  // zanaplatu each).
  void izlazni(const polja& racun, const std::vector<polja>& stavke = {}, godina g = godina::ova) {
    static int n = 0;
    const std::string kod = "F" + std::to_string(++n);
    polja p = {{"codekir", kod}};
    p.insert(p.end(), racun.begin(), racun.end());
    dodaj("kir", p, g);
    for (const polja& s : stavke) {
      polja l = {{"codekir", kod}, {"codefak", kod + "_" + std::to_string(++n)}};
      l.insert(l.end(), s.begin(), s.end());
      dodaj("fakture", l, g);
    }
  }

  void ulazni(const polja& racun, godina g = godina::ova) {
    static int n = 0;
    polja p = {{"codekur", "U" + std::to_string(++n)}};
    p.insert(p.end(), racun.begin(), racun.end());
    dodaj("kur", p, g);
  }

  void knjizenje(const polja& p) {
    static int n = 0;
    polja q = {{"codepro", "P" + std::to_string(++n)}, {"codedok", "DOK1"}};
    q.insert(q.end(), p.begin(), p.end());
    dodaj("promet", q);
  }
};

// A record's field by its name ("podatak203v"); nullptr for no field.
inline const platform::decimal* polje(const tax::obrazac_pdv& o, const std::string& ime) {
  for (const tax::redak_pdv& r : tax::retci_pdv())
    for (tax::polje_pdv p : {r.v, r.p, r.b})
      if (p && tax::ime_polja(r, p) == ime) return &(o.*p);
  return nullptr;
}

}  // namespace tax_testing
