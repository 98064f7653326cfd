// A small data set for the register tests: a complete empty data set in a
// temporary folder, every table open in a workspace as the start-up opens
// them, and helpers that add records by field texts and read fields back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "support/run.h"
#include "support/temp_dir.h"

namespace registers_test {

namespace dbf = platform::dbf;

using fields = std::vector<std::pair<std::string, std::string>>;

// Sets a field from its text: numbers parsed, dates as dd.mm.yyyy, ticks
// "T"/"F".
inline void put(dbf::record& r, const std::string& name, const std::string& value) {
  int i = r.fields().find(name);
  ASSERT_GE(i, 0) << name;
  platform::status st;
  switch (r.fields()[i].type) {
    case dbf::field_type::numeric:
    case dbf::field_type::floating:
      st = r.set_number(name, *platform::decimal::parse(value));
      break;
    case dbf::field_type::date:
      st = r.set_date(name, *platform::date::parse(value));
      break;
    case dbf::field_type::logical:
      st = r.set_flag(name, value == "T");
      break;
    default:
      st = r.set_text(name, value);
  }
  ASSERT_TRUE(st.ok()) << name << ": " << st.describe();
}

struct knjiga {
  testing_support::temp_dir dir;
  platform::env& env;
  std::string data, program;
  app::workspace ws;
  int codes = 0;

  explicit knjiga(platform::env& e = platform::default_env(), bool open = true)
      : env(e),
        data(dir.file("baza")),
        program(dir.file("program")),
        ws(e, dir.file("program"), *platform::secret_key::random()) {
    EXPECT_TRUE(data::create_dataset(e, data, program).ok());
    ws.settings.korputbaze = data;
    if (open) open_all();
  }

  void open_all() {
    for (const auto& entry : data::catalogue()) {
      if (entry.area == 0 || entry.def.fields.empty() || entry.where != data::location::data_folder)
        continue;
      if (auto* m = ws.tables.mirrored(entry.alias)) {
        EXPECT_TRUE(m->open(data, "", {.tags = entry.def.tags}).ok());
      } else {
        auto t =
            data::open_table(env, data, entry, {.tags = entry.def.tags, .lock_timeout_ms = 100});
        if (t) ws.tables.put(entry.alias, *t);
      }
    }
  }

  std::shared_ptr<dbf::table> table(const std::string& alias) { return ws.tables.get(alias); }

  // Adds a record; postings and invoices go through their mirrored table
  // and get a fresh record code when none is given.
  uint32_t add(const std::string& alias, const fields& f, bool deleted = false) {
    auto t = table(alias);
    EXPECT_TRUE(t) << alias;
    if (!t) return 0;
    dbf::record r = t->blank();
    auto* m = ws.tables.mirrored(alias);
    if (m) {
      std::string code_field = alias == "promet" ? "codepro" : "code" + alias;
      char code[16];
      std::snprintf(code, sizeof code, "_T%08d", ++codes);
      put(r, code_field, code);
    }
    for (const auto& [name, value] : f) put(r, name, value);
    uint32_t recno = 0;
    if (m) {
      auto n = m->insert(r);
      EXPECT_TRUE(n.ok()) << n.error().describe();
      recno = n.ok() ? *n : 0;
      if (deleted) {
        EXPECT_TRUE(m->remove(recno).ok());
      }
    } else {
      auto n = t->append(r);
      EXPECT_TRUE(n.ok()) << n.error().describe();
      recno = n.ok() ? *n : 0;
      if (deleted) {
        EXPECT_TRUE(t->remove(recno).ok());
      }
    }
    return recno;
  }

  uint32_t account(const std::string& racun, const std::string& imerac = "račun") {
    return add("kpl", {{"racun", racun}, {"imerac", imerac}});
  }
  uint32_t posting(const std::string& racun, const std::string& duguje,
                   const std::string& potrazuje, const std::string& datum = "15.03.2026",
                   bool deleted = false) {
    return add("promet",
               {{"racun", racun}, {"duguje", duguje}, {"potrazuje", potrazuje}, {"datum", datum}},
               deleted);
  }

  std::string text(const std::string& alias, uint32_t recno, const std::string& field) {
    auto r = table(alias)->read(recno);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r->text(field) : std::string();
  }
  bool deleted(const std::string& alias, uint32_t recno) {
    auto r = table(alias)->read(recno);
    return r.ok() && r->deleted();
  }
};

// Every field of every record of the tables named, as text, to compare the
// state of the data set before and after an operation.
using place = std::tuple<std::string, uint32_t, std::string>;  // alias, recno, field
using snapshot = std::map<place, std::string>;

inline snapshot take(knjiga& k, const std::vector<std::string>& aliases) {
  snapshot out;
  for (const auto& alias : aliases) {
    auto t = k.table(alias);
    if (!t) continue;
    EXPECT_TRUE(t->refresh().ok());
    for (uint32_t i = 1; i <= t->count(); ++i) {
      auto r = t->read(i);
      EXPECT_TRUE(r.ok());
      if (!r.ok()) continue;
      out[{alias, i, "*"}] = r->deleted() ? "*" : " ";
      for (const auto& f : r->fields().fields()) {
        if (f.type == dbf::field_type::memo || f.type == dbf::field_type::general ||
            f.type == dbf::field_type::nullflags)
          continue;
        out[{alias, i, f.name}] = std::string(r->view().raw(r->fields().find(f.name)));
      }
    }
  }
  return out;
}

// The places whose value differs between two snapshots.
inline std::map<place, std::pair<std::string, std::string>> diff(const snapshot& a,
                                                                 const snapshot& b) {
  std::map<place, std::pair<std::string, std::string>> out;
  for (const auto& [p, v] : a) {
    auto it = b.find(p);
    std::string w = it == b.end() ? "<none>" : it->second;
    if (w != v) out[p] = {v, w};
  }
  for (const auto& [p, v] : b)
    if (!a.count(p)) out[p] = {"<none>", v};
  return out;
}

inline std::string describe(const std::map<place, std::pair<std::string, std::string>>& d) {
  std::string out;
  for (const auto& [p, v] : d)
    out += std::get<0>(p) + "#" + std::to_string(std::get<1>(p)) + "." + std::get<2>(p) + ": '" +
           platform::trimmed_right(v.first) + "' -> '" + platform::trimmed_right(v.second) + "'\n";
  return out;
}

// What a browser shows of a printed page, as the reader of Debian's
// Python (html_rows.py) finds it: "T title", "H heading", "R cell|cell".
inline std::vector<std::string> shown(const std::string& path) {
  const std::string reader = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/registers/html_rows.py";
  auto r = testing_support::run({testing_support::debian_python(), reader, path});
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> out;
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) {
    for (char& c : l)
      if (c == '\t') c = '|';
    out.push_back(l);
  }
  return out;
}

// The data set's tables that hold account numbers, and the chart.
inline const std::vector<std::string>& account_tables() {
  static const std::vector<std::string> t = {"kpl",  "promet", "kur",     "kir",
                                             "kom",  "kpo",    "fakture", "prometm",
                                             "pr42", "pr169",  "fpl",     "proracun"};
  return t;
}

}  // namespace registers_test
