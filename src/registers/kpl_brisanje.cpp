/*
 * Marks chart accounts deleted, singly or in bulk, lists the deleted ones and takes the mark off
 * again. The bulk run gathers the account numbers of the live postings into one sorted set, walks
 * the chart to collect the record numbers to delete, and only then writes to them one by one.
 * Listing reads the same table with deleted records shown, and restoring names its record by the
 * record number from that list. In the bulk run and the restore the record is changed first and
 * its log line follows, so an error from the log leaves the record changed.
 */
#include "registers/kpl_brisanje.h"

#include <set>

#include "app/workspace.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/kpl.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers::kpl {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The account numbers of the non-deleted postings as stored, trailing
// blanks removed, in the tables' code page.
status posting_accounts(dbf::table& promet, std::set<std::string, std::less<>>& out) {
  int f = promet.fields().find("racun");
  if (f < 0)
    return status(error_kind::invalid_input, "Tablica promet nema polje racun.", promet.path());
  return promet.scan([&](const dbf::record_view& r) {
    // The bytes stay in the table's code page because `begins_some` compares them with the raw
    // number of the chart record. A posting marked deleted does not hold its account back.
    if (!r.deleted()) out.emplace(platform::trim_right(r.raw(f), platform::field_padding));
    return true;
  });
}

// Those of the local postings and, in network mode, of the shared ones.
status all_posting_accounts(app::workspace& ws, std::set<std::string, std::less<>>& out) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  if (auto st = posting_accounts(**promet, out); !st.ok()) return st;
  auto shared = detail::shared_postings(ws);
  if (!shared) return shared.error();
  // `shared_postings` can succeed with a null table, and then the local postings alone decide.
  // Both scans fill the same set, so a number found in both is held once.
  return *shared ? posting_accounts(**shared, out) : status();
}

bool begins_some(const std::set<std::string, std::less<>>& accounts, std::string_view prefix) {
  // Numbers sharing a prefix stand together in the sorted set, and the first of them is where
  // `lower_bound` lands, so one lookup is enough. With 1200 and 1300 in the set, "12" lands on
  // 1200 and matches, while "125" lands on 1300 and does not. An empty prefix matches as soon as
  // the set holds anything.
  auto it = accounts.lower_bound(prefix);
  return it != accounts.end() && std::string_view(*it).substr(0, prefix.size()) == prefix;
}

izbrisani_racun row_of(const dbf::record_view& r) {
  auto text = [&](const char* name) {
    int f = r.fields().find(name);
    // A field the table lacks reads as empty text, so a chart without the stamp fields can still
    // be listed.
    return f < 0 ? std::string() : r.text(f);
  };
  izbrisani_racun out;
  out.recno = r.recno();
  out.racun = text("racun");
  out.imerac = text("imerac");
  out.stodel = text("stodel");
  if (int f = r.fields().find("datdel"); f >= 0) out.datdel = r.day(f);
  return out;
}

}  // namespace

std::string pitanje_brisanja(std::string_view racun) {
  return "Zaista želite poništiti račun " +
         std::string(platform::trim(racun, platform::field_padding)) + " ?";
}

status brisi(app::workspace& ws, std::string_view racun) {
  app::breadcrumb mrvica(ws, "KPL.brisi.");
  return detail::delete_unposted(ws, detail::racuni, racun, ima_promet_poruka, "Račun",
                                 "KPL.BRIŠI");
}

result<brisanje_svih> brisisve(app::workspace& ws) {
  app::breadcrumb mrvica(ws, "KPL.brisisve.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  std::set<std::string, std::less<>> accounts;
  if (auto st = all_posting_accounts(ws, accounts); !st.ok()) return st;
  int f = (*kpl)->fields().find("racun");
  if (f < 0) return status(error_kind::invalid_input, "Tablica kpl nema polje racun.", "kpl");

  // The walk only collects. Writing waits until it has ended, so that marking records deleted
  // cannot disturb the order being walked.
  std::vector<uint32_t> doomed;
  dbf::view v(*kpl);
  (void)v.set_order("racun");  // without the order: record order
  auto st = v.for_each([&](const dbf::record_view& r) {
    if (!begins_some(accounts, platform::trim(r.raw(f), platform::field_padding)))
      doomed.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;

  brisanje_svih out;
  const platform::date today = ws.env().now().day;
  for (uint32_t recno : doomed) {
    std::string number, name;
    // Set inside the update when the record turns out to be deleted already; such an account is
    // left as it is, neither counted nor logged.
    bool gone = false;
    st = (*kpl)->update(recno, [&](dbf::record& r) -> status {
      // Another workstation may have deleted it meanwhile.
      if ((gone = r.deleted())) return {};
      number = r.text("racun");
      name = r.text("imerac");
      if (auto s = r.set_text("stodel", "briši sve."); !s.ok()) return s;
      if (auto s = r.set_date("datdel", today); !s.ok()) return s;
      r.set_deleted(true);
      return {};
    });
    if (!st.ok()) {
      // `out` is lost on this return, so the count in the message is all the caller learns about
      // the accounts already deleted.
      return status(st.kind(),
                    "Brisanje računa bez prometa je prekinuto kod računa " + number +
                        " (izbrisano ih je " + std::to_string(out.izbrisani.size()) +
                        "): " + st.message(),
                    st.context());
    }
    if (gone) continue;
    out.izbrisani.push_back(number);
    // A failed log line ends the run too: this account is already deleted, and those after it are
    // not touched.
    if (auto s = log_kpl(ws, "KPL.BRIŠI", number, name); !s.ok()) return s;
  }
  return out;
}

result<std::vector<izbrisani_racun>> izbrisani(const app::workspace& ws) {
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  dbf::view v(*kpl);
  v.show_deleted(true);
  if (auto st = v.set_order("otpisani"); !st.ok()) {
    // A chart without the order of the deleted accounts: by number, deleted only.
    if (auto s = v.set_order("racun"); !s.ok()) return s;
  }
  std::vector<izbrisani_racun> out;
  auto st = v.for_each([&](const dbf::record_view& r) {
    // The fallback order `racun` holds live accounts as well, so the deleted mark is tested here
    // whichever order was set.
    if (r.deleted()) out.push_back(row_of(r));
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

result<std::vector<izbrisani_racun>> povratak_izbrisanih(const app::workspace& ws,
                                                         std::string_view racun,
                                                         std::string_view imerac) {
  if (auto st = log_kpl(ws, "KPL.Povratak izbrisanih", racun, imerac); !st.ok()) return st;
  return izbrisani(ws);
}

status vrati(const app::workspace& ws, uint32_t recno) {
  app::breadcrumb mrvica(ws, "KPL.povratak.");
  auto kpl = ws.tables.require("kpl");
  if (!kpl) return kpl.error();
  auto r = (*kpl)->read(recno);
  // A record that cannot be read and one that is live get the same answer, since neither can be
  // restored.
  if (!r || !r->deleted())
    return status(error_kind::not_found, "Izbrisani račun nije pronađen.",
                  "kpl: " + std::to_string(recno));
  const std::string number = r->text("racun");
  auto refused = [&] {
    return status(error_kind::duplicate_key,
                  "Račun " + number +
                      " već postoji među računima, pa izbrisani račun s istim brojem nije "
                      "vraćen.",
                  "kpl: " + std::to_string(recno));
  };
  // The record itself is still deleted at this point, so a hit here is another account with the
  // same number.
  auto live = zapis_racuna(ws, number);
  if (!live) return live.error();
  if (*live != 0) return refused();
  // The number can be taken between the check above and this call; a duplicate found by the table
  // then gets the same message as one found by the check.
  if (auto st = (*kpl)->recall(recno); !st.ok())
    return st.kind() == error_kind::duplicate_key ? refused() : st;
  return log_kpl(ws, "KPL.Vraćen iz izbrisanih", number, r->text("imerac"));
}

}  // namespace registers::kpl
