// A complete empty data set with helpers that add chart accounts and plans
// and read plan line files by account.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "plan/planovi.h"
#include "plan/stavke.h"
#include "support/dataset_fixture.h"

namespace plan_testing {

struct knjiga : testing_support::dataset_fixture {
  platform::env& env() { return ws->env(); }
  const std::string& data() { return dir.path(); }

  void konto(const std::string& racun, const std::string& ime, const std::string& poz = {}) {
    auto t = ws->tables.get("kpl");
    auto r = t->blank();
    ASSERT_TRUE(r.set_text("racun", racun).ok());
    ASSERT_TRUE(r.set_text("imerac", ime).ok());
    ASSERT_TRUE(r.set_text("pozicija", poz).ok());
    ASSERT_TRUE(t->append(r).ok());
  }

  uint32_t plan(const std::string& naziv, int razina = 3) {
    auto n = plan::novi_plan(*ws, {*platform::date::from_ymd(2019, 1, 15), naziv, razina});
    EXPECT_TRUE(n.ok()) << (n.ok() ? "" : n.error().describe());
    return n.ok() && *n ? **n : 0;
  }

  void set(uint32_t recno, const char* field, const std::string& value) {
    auto st = ws->tables.get("fpl")->update(
        recno, [&](platform::dbf::record& r) { return r.set_text(field, value); });
    ASSERT_TRUE(st.ok());
  }

  plan::plan_zapis zapis(uint32_t recno) {
    auto p = plan::procitaj(*ws, recno);
    EXPECT_TRUE(p.ok());
    return p.ok() ? *p : plan::plan_zapis{};
  }

  bool ima(plan::vrsta v, const std::string& code) {
    auto p = plan::putanja(*ws, v, code);
    return p.ok() && env().exists(*p);
  }
};

// The live rows of a line file: account → the sum of its twelve amounts
// as text, deleted and removed (`pobrisan`) rows left out.
inline std::map<std::string, std::string> redovi(platform::dbf::table& t) {
  std::map<std::string, std::string> out;
  EXPECT_TRUE(t.refresh().ok());
  for (uint32_t n = 1; n <= t.count(); ++n) {
    auto r = t.read(n);
    EXPECT_TRUE(r.ok());
    if (!r.ok() || r->deleted() || r->flag("pobrisan")) continue;
    out[r->text("racun")] = plan::ukupno(*r).normalized().to_string();
  }
  return out;
}

}  // namespace plan_testing
