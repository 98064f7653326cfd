/*
 * Reads and changes the user records in `vod`, addressed by record number. Each change follows one
 * path: find the undeleted record, check the request, fill the fields in memory, write the record,
 * and only then add the activity line, so the log tells of changes that are in the table. Renaming
 * and editing share the check for a name already taken. Editing goes further and compares the
 * record under its lock with what the dialog read, so korisnik_za_promjenu has to supply the
 * starting data for promjeni_korisnika.
 */
#include "settings/users.h"

#include "app/activity_log.h"
#include "data/codes.h"
#include "platform/codepage.h"
#include "platform/dbf/view.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace settings {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

namespace {

constexpr const char* tag_novi = "URU.KORISNICI";
constexpr const char* tag_brisanje = "KORISNICI";

// The form in which two names are the same name: trimmed, upper-cased as
// the table's order `UPPER(imevod)` sees them.
std::string name_key(std::string_view name) {
  std::string t = platform::trimmed(name);
  const auto& page = platform::codepage::cp1250();
  auto bytes = page.from_utf8(t);
  // A name the code page cannot encode is compared as trimmed UTF-8, without upper-casing.
  if (!bytes) return t;
  // Upper-casing works on single code page bytes, so it has to follow the conversion; in UTF-8 a
  // letter such as "č" takes two bytes. "ana " and "Ana" both become "ANA".
  for (char& c : *bytes) c = page.upper(c);
  return *bytes;
}

// The undeleted user, or not_found.
platform::result<dbf::record> user_at(dbf::table& vod, uint32_t recno) {
  // Record numbers start at 1, so 0 and anything past the end are refused before the read.
  if (recno < 1 || recno > vod.count())
    return status(error_kind::not_found, "Korisnik ne postoji.", "vod: " + std::to_string(recno));
  auto r = vod.read(recno);
  if (!r) return r.error();
  if (r->deleted())
    return status(error_kind::not_found, "Korisnik je pobrisan.", "vod: " + std::to_string(recno));
  return r;
}

// duplicate_key when a user other than `recno` already bears `name`.
status check_unique(dbf::table& vod, uint32_t recno, std::string_view name) {
  const std::string key = name_key(name);
  // An empty name is never a duplicate, so several users just added can wait for their names side
  // by side.
  if (key.empty()) return status::success();
  int f = vod.fields().find("imevod");
  uint32_t other = 0;
  const auto& page = vod.fields().page();
  status st = vod.scan([&](const dbf::record_view& r) {
    // The user's own record is skipped; otherwise changing only the case of a name, "ana" to
    // "Ana", would be refused as a duplicate of itself.
    if (r.deleted() || r.recno() == recno) return true;
    // The stored bytes are folded the same way as the key, trimmed and then upper-cased, without
    // going through UTF-8.
    std::string stored(platform::trim(r.raw_text(f)));
    for (char& c : stored) c = page.upper(c);
    if (stored == key) other = r.recno();
    // Returning false ends the scan at the first match. 0 can mean "none found" because no record
    // has that number.
    return other == 0;
  });
  // A failed scan may have missed the duplicate, so its error is returned before `other` is
  // trusted.
  if (!st.ok()) return st;
  if (other) return {error_kind::duplicate_key, korisnik_postoji, "vod: " + std::to_string(other)};
  return status::success();
}

status stamp(const app::workspace& ws, dbf::record& r, const char* mac, const char* day,
             const char* time) {
  // The clock is read once for both fields, so a date and time taken around midnight still belong
  // together. Only the record in memory changes; the caller must append or write it.
  platform::date_time now = ws.env().now();
  if (auto st = r.set_text(mac, ws.lcthishex); !st.ok()) return st;
  if (auto st = r.set_date(day, now.day); !st.ok()) return st;
  return r.set_stamp(time, now);
}

std::string promjena(std::string_view old_name, std::string_view new_name) {
  return "promjena " + platform::trimmed(old_name) + " *-* " + platform::trimmed(new_name);
}

// A failed log line does not undo a change already in the table; it goes to
// the error log with the workspace's handler and the change stands.
void log_or_report(const app::workspace& ws, std::string_view text, const char* tag) {
  if (auto st = app::log_long(ws, text, tag); !st.ok()) (void)ws.report(st);
}

}  // namespace

platform::result<std::vector<uint32_t>> korisnici(const app::workspace& ws) {
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  // The order has to be set before the record numbers are taken, since the view hands them out in
  // that order.
  dbf::view v(*vod);
  if (auto st = v.set_order("imevod"); !st.ok()) return st;
  return v.recnos();
}

platform::result<uint32_t> novi_korisnik(const app::workspace& ws) {
  app::breadcrumb mrvica(ws, "DIFO.novi_korisnik.");
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  // The key is made before the blank record is filled and appended, so a failure here adds nothing
  // to the table.
  auto code = data::new_code(ws.env(), **vod, "svod", 10);
  if (!code) return code.error();
  dbf::record r = (*vod)->blank();
  if (auto st = r.set_text("svod", *code); !st.ok()) return st;
  if (auto st = stamp(ws, r, "macins", "datins", "timins"); !st.ok()) return st;
  auto recno = (*vod)->append(r);
  if (!recno) return recno.error();
  log_or_report(ws, "novi korisnik", tag_novi);
  // Returned even when the log line failed, because the user is in the table by then.
  return *recno;
}

status preimenuj_korisnika(const app::workspace& ws, uint32_t recno, std::string_view ime) {
  app::breadcrumb mrvica(ws, "DIFO.preimenuj_korisnika.");
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  auto user = user_at(**vod, recno);
  if (!user) return user.error();
  // Taken before set_text replaces it, since the log line needs both names.
  const std::string old_name = user->text("imevod");
  const std::string new_name = platform::trimmed(ime);
  // This comparison minds the case, unlike the duplicate check: "ana" typed over "Ana" is a change
  // and is written, while "Ana " is not.
  if (platform::trimmed(old_name) == new_name) return status::success();
  if (auto st = check_unique(**vod, recno, new_name); !st.ok()) return st;
  if (auto st = user->set_text("imevod", new_name); !st.ok()) return st;
  if (auto st = (*vod)->write(*user); !st.ok()) return st;
  log_or_report(ws, promjena(old_name, new_name), tag_novi);
  return status::success();
}

platform::result<izmjena_korisnika> korisnik_za_promjenu(const app::workspace& ws, uint32_t recno) {
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  // What another workstation changed since this one last looked.
  if (auto st = (*vod)->refresh(); !st.ok()) return st;
  auto user = user_at(**vod, recno);
  if (!user) return user.error();
  izmjena_korisnika m;
  m.imevod = platform::trimmed(user->text("imevod"));
  // Taken from the same read as the name, so the later check covers exactly the state the dialog
  // was filled from.
  m.procitan = data::read_of(*user);
  return m;
}

status promjeni_korisnika(const app::workspace& ws, uint32_t recno, const izmjena_korisnika& m) {
  app::breadcrumb mrvica(ws, "DIFO.editvod.");
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  // An early refusal only. The record may still change before the lock is taken, so the update
  // below looks at the deletion mark again.
  if (auto user = user_at(**vod, recno); !user) return user.error();
  const std::string new_name = platform::trimmed(m.imevod);
  if (auto st = check_unique(**vod, recno, new_name); !st.ok()) return st;
  // Taking the password away wins over a password typed as well.
  const std::string typed = m.bez_lozinke ? std::string() : platform::trimmed(m.pwd);
  std::string hash;
  // A password of blanks alone is empty after trimming and so keeps the old one. The hash is made
  // before the update, so a failure here leaves the record untouched and the hashing does not
  // prolong the lock.
  if (!typed.empty()) {
    auto h = platform::hash_password(typed);
    if (!h) return h.error();
    hash = std::move(*h);
  }
  std::string old_name;
  // Under the record's lock, over the record as the file holds it: a user
  // another workstation changed since the dialog opened is not written.
  auto st = (*vod)->update(recno, [&](dbf::record& user) -> status {
    if (user.deleted())
      return status(error_kind::not_found, "Korisnik je pobrisan.",
                    "vod: " + std::to_string(recno));
    if (auto s = data::still_as_read(user, m.procitan, "vod"); !s.ok()) return s;
    // Read under the lock, so the log names what this write really replaced.
    old_name = user.text("imevod");
    if (auto s = user.set_text("imevod", new_name); !s.ok()) return s;
    // Three cases: a typed password stores its hash; `bez_lozinke` gets here with an empty hash,
    // which clears the field; with neither, both password fields stay as they are.
    if (!hash.empty() || m.bez_lozinke) {
      if (auto s = user.set_text("pwdhash", hash); !s.ok()) return s;
      // The scrambled form of an older version goes with the old password.
      if (auto s = user.set_text("pwd", ""); !s.ok()) return s;
    }
    return stamp(ws, user, "macupd", "datupd", "timupd");
  });
  if (!st.ok()) return st;
  log_or_report(ws, promjena(old_name, new_name), tag_novi);
  return status::success();
}

platform::result<brisanje> brisi_korisnika(const app::workspace& ws, uint32_t recno,
                                           const std::function<bool(const std::string&)>& pitaj) {
  app::breadcrumb mrvica(ws, "DIFO.brisi_korisnika.");
  auto vod = ws.tables.require("vod");
  if (!vod) return vod.error();
  auto user = user_at(**vod, recno);
  if (!user) return user.error();
  const std::string key = user->text("svod");
  // Tests the beginning of the key only: "xxx1" is protected, "1xxx" is not. It comes before the
  // question, so the user is not asked about a deletion that cannot happen.
  if (key.rfind("xxx", 0) == 0 || key.rfind("yyy", 0) == 0) return brisanje::ne_moze;
  const std::string name = platform::trimmed(user->text("imevod"));
  // A missing `pitaj` counts as a no, so nothing is deleted without a confirmed answer.
  if (!pitaj || !pitaj("Da li želite pobrisati korisnika " + name + "?")) return brisanje::odustao;
  if (auto st = stamp(ws, *user, "macdel", "datdel", "timdel"); !st.ok()) return st;
  // The stamps and the deletion mark go out in the same write, so a deleted user is not left
  // without its stamps.
  user->set_deleted(true);
  if (auto st = (*vod)->write(*user); !st.ok()) return st;
  log_or_report(ws, "pobrisan korisnik " + name, tag_brisanje);
  return brisanje::pobrisan;
}

}  // namespace settings
