/*
 * Turns the service's listing page into dated archive entries and replaces the data set with the
 * contents of one archive. Markup becomes rows in redovi_popisa, and arhive_s_popisa keeps only
 * the rows whose names parse and sorts them, so the picker's index counts in that filtered list,
 * not in the page. ucitavanjesaservera does the talking to the user and the service, then hands a
 * local file to vrati_arhivu, which works in a staging folder until its checks have passed. Both
 * act on the shared workspace, whose settings and open tables must match the files on disk, so
 * each failure after the swap undoes all three.
 */
#include "settings/ucitavanje.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/texts.h"
#include "data/brought_in.h"
#include "data/dataset.h"
#include "platform/codepage.h"
#include "platform/https.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "platform/zip.h"
#include "settings/arfajl.h"

namespace settings {

namespace {

using platform::error_kind;
using platform::status;

std::string lower(std::string_view s) { return platform::ascii_lower(s); }

// The position of `what` (lower case) in `text` from `from`, any case.
size_t find_nocase(std::string_view text, std::string_view what, size_t from) {
  // An empty `what` would match at every position and keep the scanning loops from advancing, so
  // it counts as not found. A `from` beyond the text ends the loop at once and gives npos too.
  if (what.empty() || text.size() < what.size()) return std::string_view::npos;
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < what.size()) {
      char c = text[i + k];
      // Just the text is folded, which is why a capital letter in `what` could never match. Bytes
      // outside A to Z, including those of UTF-8 letters, are compared as they are.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != what[k]) break;
      ++k;
    }
    if (k == what.size()) return i;
  }
  return std::string_view::npos;
}

// The text of a piece of markup: tags dropped, entities decoded, blanks
// around it trimmed.
std::string plain_text(std::string_view html) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      // A tag that is never closed swallows the rest of the piece, and the text gathered so far is
      // the result.
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    if (c == '&') {
      size_t end = html.find(';', i);
      // The ";" must stand within ten bytes of the "&", so a bare ampersand in running text is not
      // paired with a distant semicolon. In "A & B; C" the distance is 4, but " B" is no known
      // entity and the "&" stays.
      if (end != std::string_view::npos && end - i <= 10) {
        std::string_view ent = html.substr(i + 1, end - i - 1);
        static constexpr std::pair<std::string_view, std::string_view> named[] = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
        bool done = false;
        for (const auto& [n, v] : named)
          if (ent == n) {
            out += v;
            done = true;
          }
        // The size test comes first because ent[1] is read next; "&#;" therefore stays as written.
        if (!done && ent.size() > 1 && ent[0] == '#') {
          bool hex = ent[1] == 'x' || ent[1] == 'X';
          // For "&#x41;" the digits are "41" read in base 16, and for "&#65;" they are "65" in
          // base 10; both give the letter A.
          std::string digits(ent.substr(hex ? 2 : 1));
          char* stop = nullptr;
          unsigned long cp = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
          // strtoul stops at the first character it cannot use, so `stop` must have reached the
          // end. "&#12z;" fails this and is copied literally.
          if (!digits.empty() && stop && *stop == '\0') {
            // A character number of nothing or beyond Unicode reads as the
            // replacement character.
            platform::append_utf8(
                out, cp == 0 || cp > 0x10FFFF ? char32_t{0xFFFD} : static_cast<char32_t>(cp));
            done = true;
          }
        }
        if (done) {
          i = end;
          continue;
        }
      }
    }
    out += c;
  }
  // Trimming follows decoding, so a blank written as "&#32;" at either end goes too.
  return std::string(platform::trim(out, platform::white_space));
}

bool digits(std::string_view s) {
  // all_of is true for an empty range, hence the separate test for an empty text.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Called on pieces that `digits` has already accepted, four characters at the longest, so atoi
// neither overflows nor returns 0 for an unreadable text.
int number(std::string_view s) { return std::atoi(std::string(s).c_str()); }

std::string right_aligned(const std::string& s, size_t width) {
  // The width counts characters, not bytes, to keep columns straight with UTF-8 text. "1234" at
  // width 10 gets six blanks in front; a longer text is returned whole, never cut.
  size_t n = platform::char_count(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

bool plan_member(const std::string& ime, const std::vector<std::string>& codes) {
  // The whole name is compared, not its beginning. A code "01" admits pr01.cdx, pr01.dbf, ra01.cdx
  // and ra01.dbf in any case of the ASCII letters, but not pr01.bak.
  const std::string n = lower(ime);
  for (const auto& code : codes)
    for (const char* prefix : {"pr", "ra"})
      for (const char* ext : {".cdx", ".dbf"})
        if (n == lower(std::string(prefix) + code + ext)) return true;
  return false;
}

// A member of an archive that is not a file of a data set refuses it whole.
status tudi_clan(const std::string& ime, const std::string& arhiva) {
  return status(
      error_kind::invalid_input,
      "Arhiva sadrži datoteku koja ne pripada skupu podataka: " + ime + ". Ništa nije učitano.",
      arhiva);
}

}  // namespace

std::vector<redak_popisa> redovi_popisa(std::string_view html) {
  std::vector<redak_popisa> out;
  size_t at = 0;
  while ((at = find_nocase(html, "<tr", at)) != std::string_view::npos) {
    size_t end = find_nocase(html, "</tr", at + 3);
    size_t next = find_nocase(html, "<tr", at + 3);
    // HTML lets the closing tag of a row be left out, so a row ends at its own "</tr", at the next
    // "<tr" or at the end of the page, whichever comes first. Both searches start three characters
    // on, past the tag just found.
    if (end == std::string_view::npos || (next != std::string_view::npos && next < end))
      end = next == std::string_view::npos ? html.size() : next;
    std::string_view row = html.substr(at, end - at);
    // `end` lies beyond the old `at`, which guarantees progress; moving on here, before the
    // `continue` lines below, keeps a skipped row from being read again.
    at = end;
    std::vector<std::string_view> cells;
    size_t c = 0;
    while ((c = find_nocase(row, "<td", c)) != std::string_view::npos) {
      size_t open_end = row.find('>', c);
      if (open_end == std::string_view::npos) break;
      size_t close = find_nocase(row, "</td", open_end);
      size_t following = find_nocase(row, "<td", open_end);
      // Cells follow the same rule as rows: without a "</td" before the next "<td", the cell runs
      // up to that next cell or to the end of the row.
      if (close == std::string_view::npos ||
          (following != std::string_view::npos && following < close))
        close = following == std::string_view::npos ? row.size() : following;
      cells.push_back(row.substr(open_end + 1, close - open_end - 1));
      c = close;
    }
    if (cells.empty()) continue;
    size_t a = find_nocase(cells[0], "<a", 0);
    if (a == std::string_view::npos) continue;
    size_t a_end = cells[0].find('>', a);
    size_t a_close = find_nocase(cells[0], "</a", a);
    // A closing "</a" before the end of the opening tag would make the length below wrap around,
    // as it is unsigned.
    if (a_end == std::string_view::npos || a_close == std::string_view::npos || a_close < a_end)
      continue;
    redak_popisa r;
    r.ime = plain_text(cells[0].substr(a_end + 1, a_close - a_end - 1));
    // A row with fewer than three cells still counts and keeps an empty size, which
    // arhiva_iz_imena turns into 0.
    if (cells.size() >= 3) r.velicina = plain_text(cells[2]);
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<arhiva_na_serveru> arhiva_iz_imena(const std::string& ime,
                                                 const std::string& velicina) {
  // "_", eight digits of the date, "_", six of the time, ".zip": the last
  // twenty characters of every archive the backup writes.
  if (ime.size() < 20 || !platform::safe_member_name(ime)) return std::nullopt;
  // In "Skoladoo_knj19_Ana_20191221_143005.zip" the tail is "_20191221_143005.zip": the
  // underscores stand at 0 and 9, the date at 1 to 8, the time at 10 to 15 and the extension from
  // 16. The length test above keeps the substr from throwing.
  std::string_view tail = std::string_view(ime).substr(ime.size() - 20);
  if (tail[0] != '_' || tail[9] != '_' || lower(tail.substr(16)) != ".zip") return std::nullopt;
  std::string_view d = tail.substr(1, 8), t = tail.substr(10, 6);
  if (!digits(d) || !digits(t)) return std::nullopt;
  auto day = platform::date::from_ymd(number(d.substr(0, 4)), number(d.substr(4, 2)),
                                      number(d.substr(6, 2)));
  int hh = number(t.substr(0, 2)), mm = number(t.substr(2, 2)), ss = number(t.substr(4, 2));
  // Digits alone are not enough: a name with month 13 or hour 24 is dropped from the list like any
  // foreign file.
  if (!day || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
  arhiva_na_serveru a;
  a.ime = ime;
  a.datum = *day;
  a.vrijeme = {*day, {hh, mm, ss, 0}};
  // The first run of digits is taken, so "1234 B" gives 1234 and "-" gives 0. The displayed line
  // keeps the page's own wording of the size.
  std::string size_digits;
  for (char c : velicina) {
    if (c >= '0' && c <= '9')
      size_digits += c;
    else if (!size_digits.empty())
      break;
  }
  a.velicina = size_digits.empty() ? 0 : std::strtoull(size_digits.c_str(), nullptr, 10);
  // Date and time take exactly 19 characters and a blank follows. ucitavanjesaservera cuts the
  // first 20 characters of `prikaz` for its question, so a change of this layout must be made
  // there as well.
  char when[64];
  std::snprintf(when, sizeof when, "%02d/%02d/%04d %02d:%02d:%02d", day->day(), day->month(),
                day->year(), hh, mm, ss);
  a.prikaz =
      std::string(when) + " " + right_aligned(velicina, 10) + " " + ime.substr(0, ime.size() - 20);
  return a;
}

std::vector<arhiva_na_serveru> arhive_s_popisa(std::string_view html) {
  std::vector<arhiva_na_serveru> out;
  for (const auto& r : redovi_popisa(html))
    if (auto a = arhiva_iz_imena(r.ime, r.velicina)) out.push_back(std::move(*a));
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // Both comparisons are strict, as a sort predicate must be: two equal moments are "not before"
    // each other, and the stable sort then leaves them in page order.
    if (a.vrijeme.day != b.vrijeme.day) return a.vrijeme.day > b.vrijeme.day;
    const auto& x = a.vrijeme.time;
    const auto& y = b.vrijeme.time;
    return std::tie(x.hour, x.minute, x.second) > std::tie(y.hour, y.minute, y.second);
  });
  return out;
}

bool dopusten_clan(const std::string& ime, const std::vector<std::string>& plan_codes) {
  // Tested first, so that the rules below decide over bare names and a name with a path in it
  // cannot reach the target folder.
  if (!platform::safe_member_name(ime)) return false;
  if (u_radnoj_mapi(ime)) return true;
  if (plan_member(ime, plan_codes)) return true;
  return u_skupu(ime);
}

status procitaj_prenesene_postavke(app::workspace& ws) {
  // restore writes straight into the live settings, so a read that breaks off could leave them
  // half changed; this copy puts them back.
  const settings::record before = ws.settings;
  std::vector<status> warnings;
  auto read = ws.settings_files().restore(ws.settings, warnings);
  if (!read.ok() && read.kind() != error_kind::not_found) {
    ws.settings = before;
    return read;
  }
  // These paths describe the computer the file was saved on. korputbaze above all must stay,
  // because the data files have just been put in the folder it names here.
  ws.settings.korputbaze = before.korputbaze;
  ws.settings.korputtp = before.korputtp;
  ws.settings.korputtk = before.korputtk;
  ws.settings.korputchrome = before.korputchrome;
  ws.settings.korputfirefox = before.korputfirefox;
  ws.settings.korputkmeleon = before.korputkmeleon;
  for (const auto& w : warnings) (void)ws.report(w);
  return {};
}

platform::result<std::string> mapa_za_prijenos(platform::env& e, const std::string& gdje,
                                               const std::string& pocetak) {
  const std::string stem = platform::join_path(gdje, pocetak + app::dejttajm(e));
  // The first try has no counter, then come "-1" to "-999". A taken name leads to the next one,
  // but a folder that cannot be made ends the search at once.
  for (int n = 0; n < 1000; ++n) {
    std::string dir = n ? stem + "-" + std::to_string(n) : stem;
    if (e.exists(dir)) continue;
    if (auto st = e.make_dirs(dir); !st.ok()) return st;
    return dir;
  }
  return status(error_kind::io, "Nova mapa za prijenos ne može se napraviti.", stem);
}

status vrati_arhivu(app::workspace& ws, const std::string& arhiva, const std::string& lozinka,
                    app::startup_ui& ui) {
  platform::env& e = ws.env();
  const std::string data_dir = ws.settings.korputbaze;
  const std::string program_dir = ws.program_dir();

  // 1. A new folder for the unpacked files, beside the data.
  auto made = mapa_za_prijenos(e, data_dir, ".ucitavanje-");
  if (!made) return made.error();
  const platform::removed_folder drop(e, *made);
  const std::string& staging = drop.path();

  if (auto st = platform::zip_extract(arhiva, lozinka, staging); !st.ok()) return st;

  // 2. Only files of a data set come back.
  auto members = e.list(staging);
  if (!members) return members.error();
  auto codes = plan_codes(e, staging);
  if (!codes) return codes.error();
  std::vector<std::string> names;
  for (const auto& m : *members) {
    // A folder inside the archive is refused even when its name would be allowed, since only plain
    // files are swapped in below.
    if (m.is_dir || !dopusten_clan(m.name, *codes)) return tudi_clan(m.name, arhiva);
    names.push_back(m.name);
  }

  // 3. Every table of the archive opens where it was unpacked, its index
  // file read whole (a damaged one is built anew there), before anything
  // of the data set is touched.
  auto checked = data::check_brought_in(e, staging, names);
  if (!checked)
    return status(checked.error().kind(), checked.error().message() + " Ništa nije učitano.",
                  arhiva + ": " + checked.error().context());
  // Index files built there come along with their tables.
  members = e.list(staging);
  if (!members) return members.error();
  std::vector<data::replacement> files;
  // The list is built again from the second listing, so it holds the new index files too, and each
  // name passes the same test once more.
  names.clear();
  for (const auto& m : *members) {
    if (m.is_dir || !dopusten_clan(m.name, *codes)) return tudi_clan(m.name, arhiva);
    names.push_back(m.name);
    // The data folder is the default. A plan's line file goes to the program folder only when it
    // exists there and not in the data folder, so it replaces the file in place instead of leaving
    // two. Present in both or in neither, it goes to the data folder.
    std::string dir = data_dir;
    if (u_radnoj_mapi(m.name)) {
      dir = program_dir;
    } else if (plan_member(m.name, *codes) && !e.exists(data::file_path(e, data_dir, m.name)) &&
               e.exists(data::file_path(e, program_dir, m.name))) {
      dir = program_dir;
    }
    files.push_back({platform::join_path(staging, m.name), data::file_path(e, dir, m.name)});
  }

  // 4. The new files in place of the old, all or none.
  const settings::record before = ws.settings;
  // Files held open cannot be relied on to be replaceable, so every table is closed before the
  // swap. From here each way out has to reopen them.
  ws.tables.close_all();
  data::file_swap swap(e);
  if (auto st = swap.put(files); !st.ok()) {
    (void)app::reopen_tables(ws, ui);
    return st;
  }

  // 5. The settings of the restored file, with this machine's folders and
  // programs, and the tables: every table the archive brought must be open.
  auto fail = [&](status st) {
    // The old files and the old settings must both be back before reopen_tables runs, as it works
    // from the workspace and what lies on disk.
    swap.undo();
    ws.settings = before;
    (void)app::reopen_tables(ws, ui);
    return st;
  };
  // The settings come before the tables, so the tables are opened under the settings that belong
  // to them.
  if (auto read = procitaj_prenesene_postavke(ws); !read.ok()) return fail(std::move(read));
  if (!app::reopen_tables(ws, ui) || !data::all_open(ws.tables, names))
    return fail(status(error_kind::damaged,
                       "Tablice učitanog stanja ne mogu se otvoriti; vraćeno je prijašnje stanje.",
                       arhiva));
  // Until this call `fail` can still bring the old files back, so it stands after the last check
  // that may fail. The notes about rebuilt index files follow it and are not shown for a restore
  // that was undone.
  swap.keep();
  for (const auto& n : *checked) ui.info(n, "");
  return {};
}

std::optional<poruka_servisa> ucitavanjesaservera(app::workspace& ws, const ucitavanje_veze& v) {
  using ikona = poruka_servisa::ikona;
  auto stop = [](std::string text) {
    return std::optional<poruka_servisa>(poruka_servisa{ikona::stop, std::move(text), false});
  };
  platform::env& e = ws.env();
  // A reference to the live settings, not a copy: their values change under it once vrati_arhivu
  // has read the restored file.
  const record& s = ws.settings;
  auto natpis = [&](const char* t) {
    if (v.natpis) v.natpis(t);
  };

  // 1. The way back: the data set as it is now.
  natpis("pripremam...");
  app::breadcrumb mrvica(ws, "UCITAVANJE.1.");
  // The password and both service addresses are checked before anything is written or fetched, so
  // incomplete settings stop the run without a trace on disk.
  if (auto st = lozinka_arhive(s); !st.ok()) return stop(st.message());
  auto domain = servis(s, true);
  if (!domain) return stop(domain.error().message());
  auto host = servis(s, false);
  if (!host) return stop(host.error().message());
  const std::string safety =
      platform::join_path(ws.program_dir(), ime_sigurnosne_arhive(s.korime1, s.korime_, e.now()));
  if (auto st =
          zapisi_arhivu(e, safety, arfajl(e, s.korputbaze, ws.program_dir()), s.korziplozinka, {});
      !st.ok()) {
    (void)ws.report(st);
    auto p = stop(st.message());
    // rfind with position 0 tests just the beginning of the text. This hangs on the wording of the
    // message from zapisi_arhivu; a change there changes how this message closes.
    p->nestaje = st.message().rfind("Ne mogu dodati ", 0) == 0;
    return p;
  }

  // 2, 3. The listing.
  natpis("spajanje na server...");
  mrvica("UCITAVANJE.2.");
  auto page = platform::https_get(*domain, "/");
  // No answer at all and an answer with a failure status are told apart: the first goes to the
  // error log, the second shows the status the service gave.
  if (!page) {
    (void)ws.report(page.error());
    return stop(page.error().message());
  }
  if (!page->success())
    return stop("Ne mogu se logirati.\nPoslužitelj je odgovorio: " + page->status_text());
  (void)e.write_file_atomic(platform::join_path(ws.program_dir(), "popis.html"), page->body);

  // 4 to 7. The archives, newest first, and the choice.
  auto entries = arhive_s_popisa(page->body);
  // Also the outcome for a page that lists files, none of which is named like an archive.
  if (entries.empty()) return poruka_servisa{ikona::informacija, "Prazan server.", true};
  auto chosen = v.izbor ? v.izbor(entries) : std::nullopt;
  // A missing picker, a cancelled choice and an index past the end all finish quietly, without a
  // message.
  if (!chosen || *chosen >= entries.size()) return std::nullopt;
  const arhiva_na_serveru& a = entries[*chosen];

  // 8, 9. The download, checked as an archive.
  natpis("preuzimanje..");
  mrvica("UCITAVANJE.3.");
  const std::string local = platform::join_path(ws.program_dir(), a.ime);
  // The name is encoded for the address only; the local file keeps the plain name, blanks and
  // letters included.
  auto got = platform::https_download(e, *host, "/" + platform::percent_encoded(a.ime), local);
  if (!got || !got->success()) {
    if (!got) (void)ws.report(got.error());
    return stop("Ne mogu preuzeti datoteku.\n" +
                (got ? "Poslužitelj je odgovorio: " + got->status_text() : got.error().message()));
  }
  // A successful answer may still carry something other than an archive, such as an HTML page, so
  // the file is opened as a zip before the user is asked to confirm.
  if (auto list = platform::zip_list(local); !list) {
    (void)ws.report(list.error());
    return stop("Ne mogu otvoriti datoteku");
  }

  // 10, 11.
  std::string question =
      "Želite li učitati stanje " + std::string(platform::first_chars(a.prikaz, 20)) + "?";
  // Without a da_ne callback the answer counts as No, so the data set is never replaced unasked.
  if (!v.da_ne || !v.da_ne(question)) return std::nullopt;
  mrvica("UCITAVANJE.4.");
  app::startup_ui* ui = v.ui;
  app::silent_ui none;
  // The password is passed as a copy because `s` refers to the settings that vrati_arhivu
  // overwrites while it runs.
  if (auto st = vrati_arhivu(ws, local, std::string(s.korziplozinka), ui ? *ui : none); !st.ok()) {
    (void)ws.report(st);
    return stop("Podaci nisu učitani: " + st.message());
  }
  return poruka_servisa{ikona::informacija, "učitano.", true};
}

}  // namespace settings
