// A data folder for the tests of the invoice books: the ledger's (a complete
// empty data set opened as the start-up opens it, in network mode with a
// local folder when asked), with helpers that add incoming invoices,
// postings that name them and partners.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/obaze.h"
#include "app/workspace.h"
#include "data/dataset.h"
#include "invoices/books/kir.h"
#include "invoices/books/kur.h"
#include "invoices/entry/unos_kur.h"
#include "ledger/fixture.h"
#include "platform/dbf/table.h"
#include "support/run.h"
#include "support/values.h"

namespace invoices_testing {

using testing_support::amount;
using testing_support::day;

// An invoice to add: what the tests vary, the rest blank.
struct racun {
  int64_t knjiga = 1;
  int64_t broj = 0;
  const char* svota = "0";
  std::string skom, komitent, brojufa;
  platform::date datumufa, datumkur, valuta;
  bool placeno1 = false, predujam = false, selekt = false;
  const char* placeno = "0";
  platform::date placdat;
};

// An outgoing invoice to add: what the tests vary, the rest blank.
struct racun_kir {
  int64_t knjiga = 1;
  int64_t broj = 0;
  const char* svota = "0";
  std::string skom, svrha2, brojifa;
  platform::date datumifa, valuta;
  bool placeno1 = false, predujam = false;
  const char* placeno = "0";
  platform::date placdat, plado;
  std::string codeugo;
  bool selekt = false;
};

// A posting to add: account, debit, credit, the incoming invoice it names
// and its book, the date; the outgoing invoice it names and the partner.
struct stavka {
  std::string racun;
  const char* duguje = "0";
  const char* potrazuje = "0";
  int64_t ufaifa = 0;
  int64_t vrstakur = 1;
  platform::date datum;
  int64_t ifaufa = 0;
  std::string skom;
};

class knjige : public ledger_testing::book {
 public:
  explicit knjige(bool network = false) : ledger_testing::book(network) {
    ws().lcthishex = "00-11-22-33-44-55";
  }

  // Adds an invoice through the book's mirror; returns its record number.
  uint32_t invoice(const racun& r, const std::string& codekur = "") {
    auto rec = ws().tables.kur().table()->blank();
    static int counter = 0;
    EXPECT_TRUE(
        rec.set_text("codekur", codekur.empty() ? "K" + std::to_string(++counter) : codekur).ok());
    EXPECT_TRUE(rec.set_number("vrstakur", platform::decimal(r.knjiga)).ok());
    EXPECT_TRUE(rec.set_number("brojkur", platform::decimal(r.broj)).ok());
    EXPECT_TRUE(rec.set_number("svotaufa", amount(r.svota)).ok());
    EXPECT_TRUE(rec.set_number("placeno", amount(r.placeno)).ok());
    EXPECT_TRUE(rec.set_date("placdat", r.placdat).ok());
    EXPECT_TRUE(rec.set_text("skom", r.skom).ok());
    EXPECT_TRUE(rec.set_text("komitent", r.komitent).ok());
    EXPECT_TRUE(rec.set_text("brojufa", r.brojufa).ok());
    EXPECT_TRUE(rec.set_date("datumufa", r.datumufa).ok());
    EXPECT_TRUE(rec.set_date("datumkur", r.datumkur).ok());
    EXPECT_TRUE(rec.set_date("valuta", r.valuta).ok());
    EXPECT_TRUE(rec.set_flag("placeno1", r.placeno1).ok());
    EXPECT_TRUE(rec.set_flag("predujam", r.predujam).ok());
    EXPECT_TRUE(rec.set_flag("selekt", r.selekt).ok());
    auto n = ws().tables.kur().insert(rec);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    return n.ok() ? *n : 0;
  }

  // Adds an outgoing invoice through the book's mirror; returns its record
  // number.
  uint32_t invoice_kir(const racun_kir& r, const std::string& codekir = "") {
    auto rec = ws().tables.kir().table()->blank();
    static int counter = 0;
    EXPECT_TRUE(
        rec.set_text("codekir", codekir.empty() ? "I" + std::to_string(++counter) : codekir).ok());
    EXPECT_TRUE(rec.set_number("vrstakir", platform::decimal(r.knjiga)).ok());
    EXPECT_TRUE(rec.set_number("brojkir", platform::decimal(r.broj)).ok());
    EXPECT_TRUE(rec.set_number("svotaifa", amount(r.svota)).ok());
    EXPECT_TRUE(rec.set_number("placeno", amount(r.placeno)).ok());
    EXPECT_TRUE(rec.set_date("placdat", r.placdat).ok());
    EXPECT_TRUE(rec.set_date("plado", r.plado).ok());
    EXPECT_TRUE(rec.set_text("skom", r.skom).ok());
    EXPECT_TRUE(rec.set_text("svrha2", r.svrha2).ok());
    EXPECT_TRUE(rec.set_text("brojifa", r.brojifa).ok());
    EXPECT_TRUE(rec.set_text("codeugo", r.codeugo).ok());
    EXPECT_TRUE(rec.set_date("datumifa", r.datumifa).ok());
    EXPECT_TRUE(rec.set_date("valuta", r.valuta).ok());
    EXPECT_TRUE(rec.set_flag("placeno1", r.placeno1).ok());
    EXPECT_TRUE(rec.set_flag("predujam", r.predujam).ok());
    EXPECT_TRUE(rec.set_flag("selekt", r.selekt).ok());
    auto n = ws().tables.kir().insert(rec);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    return n.ok() ? *n : 0;
  }

  // Adds a posting that names an invoice through the postings' mirror.
  uint32_t posting(const stavka& s) {
    static int counter = 0;
    auto r = ws().tables.promet().table()->blank();
    EXPECT_TRUE(r.set_text("codepro", "P" + std::to_string(++counter)).ok());
    EXPECT_TRUE(r.set_text("codedok", "DOK1").ok());
    EXPECT_TRUE(r.set_text("racun", s.racun).ok());
    EXPECT_TRUE(r.set_number("duguje", amount(s.duguje)).ok());
    EXPECT_TRUE(r.set_number("potrazuje", amount(s.potrazuje)).ok());
    EXPECT_TRUE(r.set_number("ufaifa", platform::decimal(s.ufaifa)).ok());
    EXPECT_TRUE(r.set_number("vrstakur", platform::decimal(s.vrstakur)).ok());
    EXPECT_TRUE(r.set_number("ifaufa", platform::decimal(s.ifaufa)).ok());
    EXPECT_TRUE(r.set_date("datum", s.datum.empty() ? day(2019, 3, 1) : s.datum).ok());
    EXPECT_TRUE(r.set_text("skom", s.skom).ok());
    auto n = ws().tables.promet().insert(r);
    EXPECT_TRUE(n.ok()) << n.error().describe();
    return n.ok() ? *n : 0;
  }

  // An answered e-invoice exchange in the log: the invoice's key in
  // `field` (codekir or codekur), when the reply was processed (`messid`),
  // the reply's status and its text.
  void exchange(const char* field, const std::string& key, const std::string& messid,
                const std::string& status, const std::string& text) {
    auto t = ws().tables.get("eracun");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text(field, key).ok());
    EXPECT_TRUE(r.set_text("messid", messid).ok());
    EXPECT_TRUE(r.set_text("ackstatus", status).ok());
    EXPECT_TRUE(r.set_text("ackstattxt", text).ok());
    EXPECT_TRUE(t->append(r).ok());
  }

  void partner(const std::string& skom, const std::string& name,
               const std::vector<std::pair<const char*, std::string>>& more = {}) {
    auto t = ws().tables.get("kom");
    auto r = t->blank();
    EXPECT_TRUE(r.set_text("skom", skom).ok());
    EXPECT_TRUE(r.set_text("komitent", name).ok());
    for (const auto& [f, v] : more) EXPECT_TRUE(r.set_text(f, v).ok()) << f;
    EXPECT_TRUE(t->append(r).ok());
  }

  invoices::kir read_kir(uint32_t recno) {
    auto k = invoices::procitaj_kir(*ws().tables.get("kir"), recno);
    EXPECT_TRUE(k.ok());
    return k.ok() ? *k : invoices::kir{};
  }

  invoices::kur read(uint32_t recno) {
    auto k = invoices::procitaj_kur(*ws().tables.get("kur"), recno);
    EXPECT_TRUE(k.ok());
    return k.ok() ? *k : invoices::kur{};
  }

  // The data folder's own book (the shared table in network mode), by code.
  std::map<std::string, platform::dbf::record> shared_book(const char* alias = "kur",
                                                           const char* code = "codekur") const {
    std::map<std::string, platform::dbf::record> out;
    auto t = platform::dbf::table::open(platform::default_env(),
                                        data::table_path(platform::default_env(), data(), alias));
    EXPECT_TRUE(t.ok());
    for (uint32_t i = 1; t.ok() && i <= (*t)->count(); ++i) {
      auto r = (*t)->read(i);
      if (r.ok() && !r->deleted()) out[r->text(code)] = *r;
    }
    return out;
  }
};

// The registers' new-record dialogs and the picker of an entry window, as
// a test answers them.
struct dialogs {
  std::vector<std::string> asked;  // "novikom 77", "novikpl 4999" ...
  bool store = false;
  std::string code_in_box;  // empty: the proposed code stays in the box
  std::string picked;       // the picker's answer

  invoices::unos_kur::okolina env(app::workspace& ws) {
    auto dialog = [this, &ws](const char* name, const char* alias, const char* field) {
      return [this, &ws, name, alias, field](std::string& code) {
        asked.push_back(std::string(name) + " " + code);
        if (!code_in_box.empty()) code = code_in_box;
        if (store) ledger_testing::add_row(ws, alias, {{field, code}});
        return store;
      };
    };
    invoices::unos_kur::okolina o;
    o.novikom = dialog("novikom", "kom", "skom");
    o.novikpl = dialog("novikpl", "kpl", "racun");
    o.novioje = dialog("novioje", "oje", "soje");
    o.novipoz = dialog("novipoz", "poz", "pozicija");
    o.izbornik = [this](app::workspace&, const app::pick_request& r) {
      asked.push_back("izbor " + std::to_string(r.kind));
      return std::optional<app::pick_answer>({picked, ""});
    };
    return o;
  }
};

// A second workstation on the data folder of `first` (network mode), with a
// local folder of its own, opened as the start-up opens it.
inline std::unique_ptr<app::workspace> druga_radna_stanica(knjige& first) {
  auto ws = std::make_unique<app::workspace>(platform::default_env(), first.program(),
                                             *platform::secret_key::random());
  ws->settings.korputbaze = first.data();
  ws->settings.korbuffering = true;
  ws->local_dir = first.file("lokalno2");
  ws->ime_ = "Iva";
  auto opened = app::obaze(platform::default_env(), app::obaze_input_of(*ws), ws->tables);
  EXPECT_TRUE(opened.opened);
  ws->settings.korputbaze = opened.data_dir;
  return ws;
}

// The records a reader script of tests/invoices prints for the table at
// `path` (a line "RECORD", then one line "field<TAB>value" per field), read
// by Debian's own Python where python3-dbf loads.
using zapis_citaca = std::map<std::string, std::string>;
inline std::vector<zapis_citaca> procitaj_skriptom(const char* skripta, const std::string& path) {
  const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/" + skripta;
  auto r = testing_support::run({testing_support::debian_python(), script, path});
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<zapis_citaca> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    if (line == "RECORD") {
      out.emplace_back();
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && !out.empty())
      out.back()[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

// The last record not deleted of the incoming book at `path` as Debian's
// python3-dbf reads it (kur_read.py): field -> value.
inline zapis_citaca zadnji_zapis_kur(const std::string& path) {
  const std::string script = std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/kur_read.py";
  auto r = testing_support::run({testing_support::debian_python(), script, path});
  EXPECT_EQ(r.code, 0) << r.out;
  zapis_citaca out;
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);)
    if (auto tab = l.find('\t'); tab != std::string::npos) out[l.substr(0, tab)] = l.substr(tab + 1);
  return out;
}

}  // namespace invoices_testing
