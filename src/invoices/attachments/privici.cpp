/*
 * Keeps an invoice's attachments as records of one table and decides what opening one of them
 * leads to. privici_racuna reads the list, and the duplicate tests and both removals by invoice
 * code build on it; provjeri_zadnji works on a row its caller hands in. Records are written
 * through add_record and remove_record alone. Where a change is logged, the line is written before
 * the record, so a log that cannot be written stops the change to the table.
 */
#include "invoices/attachments/privici.h"

#include "app/activity_log.h"
#include "app/errors.h"
#include "app/texts.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "platform/dbf/live.h"
#include "platform/documents.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

namespace {

constexpr const char* tag_gdpr = "GDPR.kurATTAC";
constexpr const char* tag_precac = "KNJ.KURATTAC";
constexpr const char* tag_provjera = "KUR.privici";

// A line of the day's second log file: the short form of the activity log
// under the attachments' own tag.
status log(const app::workspace& ws, const char* tag, std::string_view action,
           std::string_view codekur, std::string_view alink, std::string_view belink = {}) {
  platform::env& e = ws.env();
  // One reading of the clock gives both the time in the line and the day of the log file, so a
  // line written around midnight lands in the file of the day it shows.
  const platform::date_time now = e.now();
  std::string line = std::string(tag) + " " + now.day.to_string() + " " + now.time.to_string() +
                     " " + ws.lcthishex + " " + platform::trimmed(ws.ime_) + " " +
                     std::string(action) + " " + std::string(platform::trim(codekur)) + " *-* " +
                     std::string(alink);
  if (!belink.empty()) line += " *-* " + std::string(belink);
  return app::append_log_line(e, app::activity_log_path(ws, now.day, true), line);
}

// Compares the whole text exactly: "a.pdf" and "A.pdf" are two different sources.
bool attached(const std::vector<privitak>& have, std::string_view alink) {
  for (const privitak& p : have)
    if (p.alink == alink) return true;
  return false;
}

// With stamped false the date, time and address fields stay as blank() made them. Any field that
// refuses its value ends the call before the append, so no half-filled record is added.
status add_record(const app::workspace& ws, std::string_view codekur, const std::string& alink,
                  const std::string& belink, bool stamped = true) {
  auto t = ws.tables.require("kurattac");
  if (!t) return t.error();
  const platform::date_time now = ws.env().now();
  dbf::record r = (*t)->blank();
  for (status s : {r.set_text("codekur", platform::trim(codekur)), r.set_text("alink", alink),
                   r.set_text("belink", belink)})
    if (!s.ok()) return s;
  if (stamped)
    for (status s : {r.set_date("datins", now.day), r.set_stamp("timins", now),
                     r.set_text("macins", ws.lcthishex)})
      if (!s.ok()) return s;
  auto n = (*t)->append(r);
  if (!n) return n.error();
  return {};
}

status remove_record(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("kurattac");
  if (!t) return t.error();
  const platform::date_time now = ws.env().now();
  // The stamps and the deletion mark go in through one update; a stamp that fails returns before
  // the mark is set.
  return (*t)->update(recno, [&](dbf::record& r) -> status {
    for (status s : {r.set_text("macdel", ws.lcthishex), r.set_date("datdel", now.day),
                     r.set_stamp("timdel", now)})
      if (!s.ok()) return s;
    r.set_deleted(true);
    return {};
  });
}

// Works on the text of the path and resolves nothing. The added slash keeps "/d/priv2/a" out of
// the folder "/d/priv", and the search keeps out "/d/priv/../a". An empty folder has to be refused
// first, since it would become "/" and match every absolute path.
bool inside(const std::string& folder, const std::string& path) {
  if (folder.empty()) return false;
  std::string f = folder;
  if (!f.ends_with('/')) f += '/';
  return path.starts_with(f) && path.find("/../") == std::string::npos;
}

}  // namespace

result<std::vector<privitak>> privici_racuna(const app::workspace& ws, std::string_view codekur) {
  auto t = ws.tables.require("kurattac");
  if (!t) return t.error();
  const std::string want(platform::trim(codekur));
  std::vector<privitak> out;
  // A blank code would otherwise match the records that have no code.
  if (want.empty()) return out;
  const int f_code = (*t)->fields().find("codekur"), f_belink = (*t)->fields().find("belink");
  // The callback returns nothing, so an error in reading a source is carried out through this
  // variable. Once it is set the remaining rows are skipped, and the partly filled list is not
  // returned.
  status failed;
  auto st = dbf::for_each_live(**t, [&](const dbf::record_view& r) {
    if (!failed.ok() || platform::trim(r.text(f_code)) != want) return;
    auto alink = (*t)->text_memo(r, "alink");
    if (!alink) {
      failed = alink.error();
      return;
    }
    out.push_back({r.recno(), *alink, std::string(platform::trim(r.text(f_belink)))});
  });
  if (!st.ok()) return st;
  if (!failed.ok()) return failed;
  return out;
}

// The length is tested first, so a text shorter than four characters is never an address.
bool web_adresa(std::string_view text) {
  return text.size() >= 4 && platform::ascii_upper(text.substr(0, 4)) == "HTTP";
}

std::string mapa_privitaka(app::workspace& ws) {
  std::string folder(platform::trim(ws.settings.korputposta));
  // "priv/" and "priv\" both become "priv", while a lone "/" is kept because it is the root.
  if (folder.ends_with('\\') || (folder.size() > 1 && folder.ends_with('/'))) folder.pop_back();
  ws.settings.korputposta = folder;
  // An empty setting is returned empty and not as the program folder, which lets inside() refuse
  // every path when no folder is set.
  if (folder.empty() || folder.front() == '/') return folder;
  return platform::join_path(ws.program_dir(), folder);
}

std::string put_kopije(app::workspace& ws, std::string_view izvor) {
  const std::string name = platform::file_name(izvor);
  // "scan.v2.pdf" gives ".pdf", and a name such as ".profile" is taken whole as the extension.
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  return platform::join_path(mapa_privitaka(ws), data::new_unique_name(ws.env()) + ext);
}

result<int> dodaj_datoteke(app::workspace& ws, std::string_view codekur,
                           const std::vector<std::string>& datoteke, nacin_dodavanja n) {
  const char* action = n == nacin_dodavanja::drop ? "novi drop shortcut" : "novi paste shortcut";
  int added = 0;
  status copy_failed;
  for (const std::string& file : datoteke) {
    if (file.empty()) continue;
    // The list is read again for each file, so a path that occurs twice in one drop is found
    // attached the second time and skipped.
    auto have = privici_racuna(ws, codekur);
    if (!have) return have.error();
    if (attached(*have, file)) continue;
    const std::string copy = put_kopije(ws, file);
    // Only the first copy error is kept, and the loop goes on with the files after it.
    if (auto s = ws.env().copy_file(file, copy); !s.ok() && copy_failed.ok()) copy_failed = s;
    if (auto s = log(ws, tag_gdpr, action, codekur, file, copy); !s.ok()) return s;
    if (auto s = add_record(ws, codekur, file, copy); !s.ok()) return s;
    ++added;
  }
  // A copy error takes the place of the count, although the records of this call have been added.
  if (!copy_failed.ok()) return copy_failed;
  return added;
}

status dodaj_privitak_eracuna(const app::workspace& ws, std::string_view codekur,
                              const std::string& put) {
  return add_record(ws, codekur, put, {}, false);
}

result<bool> dodaj_precac(const app::workspace& ws, std::string_view codekur,
                          const std::string& datoteka) {
  if (datoteka.empty()) return false;
  auto have = privici_racuna(ws, codekur);
  if (!have) return have.error();
  if (attached(*have, datoteka)) return false;
  if (auto s = log(ws, tag_precac, "novi shortcut", codekur, datoteka); !s.ok()) return s;
  if (auto s = add_record(ws, codekur, datoteka, ""); !s.ok()) return s;
  return true;
}

result<bool> dodaj_adresu(const app::workspace& ws, std::string_view codekur,
                          const std::string& tekst) {
  if (!web_adresa(tekst)) return false;
  auto have = privici_racuna(ws, codekur);
  if (!have) return have.error();
  if (attached(*have, tekst)) return false;
  if (auto s = log(ws, tag_gdpr, "novi web adresa", codekur, tekst); !s.ok()) return s;
  if (auto s = add_record(ws, codekur, tekst, ""); !s.ok()) return s;
  return true;
}

status dodaj_novi_privitak(const app::workspace& ws, std::string_view codekur,
                           const std::string& put, std::string_view akcija) {
  if (auto s = log(ws, tag_gdpr, akcija, codekur, put); !s.ok()) return s;
  return add_record(ws, codekur, put, "");
}

// The order of the tests is the order of preference: address, folder, source, copy. A folder
// opened without a double click falls through to the copy, and to nothing when there is none.
sto_otvoriti otvaranje_privitka(platform::env& e, const privitak& p, bool dvoklik) {
  const std::string source(platform::trim(p.alink));
  if (source.empty() && p.belink.empty()) return {};
  if (web_adresa(source)) return {otvaranje::adresa, source};
  if (!source.empty() && e.is_dir(source)) {
    if (dvoklik) return {otvaranje::mapa, source};
  } else if (!source.empty() && e.exists(source)) {
    // A source that exists but is no document ends the search here; the copy is not tried in its
    // place.
    if (!platform::is_document(source)) return {otvaranje::nije_dokument, source};
    return {otvaranje::izvor, source};
  }
  if (!p.belink.empty() && e.exists(p.belink) && !e.is_dir(p.belink)) {
    if (!platform::is_document(p.belink)) return {otvaranje::nije_dokument, p.belink};
    return {otvaranje::kopija, p.belink};
  }
  return {};
}

status obrisi_privitke(const app::workspace& ws, std::string_view codekur,
                       const std::vector<std::string>& izvori) {
  for (const std::string& source : izvori) {
    // Read anew for each source so that a record removed in the step before is no longer found.
    auto have = privici_racuna(ws, codekur);
    if (!have) return have.error();
    for (const privitak& p : *have) {
      if (p.alink != source) continue;
      if (auto s = log(ws, tag_gdpr, "briši", codekur, source); !s.ok()) return s;
      if (auto s = remove_record(ws, p.recno); !s.ok()) return s;
      // One record goes for each mention of a source. dodaj_novi_privitak does not test for
      // duplicates, so two records can share a path; naming it twice removes both.
      break;
    }
  }
  return {};
}

result<int> obrisi_privitke_racuna(const app::workspace& ws, std::string_view codekur) {
  auto have = privici_racuna(ws, codekur);
  if (!have) return have.error();
  // A failure halfway leaves the records before it marked, and the error is returned without their
  // number.
  for (const privitak& p : *have)
    if (auto s = remove_record(ws, p.recno); !s.ok()) return s;
  return static_cast<int>(have->size());
}

result<bool> provjeri_zadnji(app::workspace& ws, std::string_view codekur, const privitak& zadnji) {
  const std::string source(platform::trim(zadnji.alink));
  if (source.empty() || web_adresa(source)) return false;
  platform::env& e = ws.env();
  if (e.is_dir(source)) return false;
  if (e.exists(source)) {
    auto f = e.open(source, platform::open_mode::read);
    // A file that cannot be opened or measured is not known to be empty, so it and its record
    // stay.
    if (!f) return false;
    auto size = (*f)->size();
    if (!size || *size != 0) return false;
    // Only a file of our own folder is ever erased.
    if (!inside(mapa_privitaka(ws), source)) return false;
    // The file goes first: if it cannot be erased, the record still points to it and no line
    // claims a removal.
    if (auto s = e.remove(source); !s.ok()) return s;
    if (auto s = log(ws, tag_provjera, "briši - filesize=0", codekur, source); !s.ok()) return s;
  } else if (zadnji.belink.empty() || !e.exists(zadnji.belink)) {
    if (auto s = log(ws, tag_provjera, "briši - ne postoji datoteka", codekur, source); !s.ok())
      return s;
  } else {
    // The source is gone but the copy is there and can still be opened, so the record stays.
    return false;
  }
  if (auto s = remove_record(ws, zadnji.recno); !s.ok()) return s;
  return true;
}

}  // namespace invoices
