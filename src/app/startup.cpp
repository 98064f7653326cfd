/*
 * Carries the program from its start arguments to an open set of tables and a decision on what to
 * show. The work builds up in the workspace: the settings are restored and repaired first, then
 * the data folder is settled, and only then are the tables opened, since the opening reads its
 * input from those settings. Opening is a step of its own, so the same path serves a later
 * reopening after the data files were replaced. Messages and questions go through the startup_ui,
 * and an early return leaves the outcome at quit.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "data/dataset.h"
#include "platform/codepage.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"
#include "settings_record/repairs.h"

namespace app {

namespace dbf = platform::dbf;

namespace {

// Drops the decimals, so 2.9 gives 2; a value with no int64 form gives 0.
int whole(const platform::decimal& d) {
  auto v = d.truncated(0).to_int64();
  return v ? static_cast<int>(*v) : 0;
}

// An empty folder name is answered with no before any path is built from it.
bool holds_postings(platform::env& e, const std::string& dir) {
  return !dir.empty() && e.exists(data::table_path(e, dir, "promet"));
}

// Network mode works on copies private to this program: several copies of
// the program on one machine, or two users of it, must not share them.
std::string local_folder(platform::env& e) {
  // An empty answer is handed on as empty, so "temp_" is never joined to a missing base.
  std::string own = platform::own_temp_dir(e);
  return own.empty() ? own : platform::join_path(own, "temp_");
}

void show_all(const workspace& ws, startup_ui& ui, const std::vector<platform::status>& failures,
              const std::string& procedura) {
  for (const auto& st : failures) {
    app::breadcrumb::postavi(ws, procedura);
    ui.error(ws.report(st));
  }
}

}  // namespace

// Copies the settings as they stand now, so korputbaze and local_dir must have their final values
// before this is called.
obaze_input obaze_input_of(const workspace& ws) {
  const settings::record& s = ws.settings;
  obaze_input in;
  in.program_dir = ws.program_dir();
  in.korputbaze = s.korputbaze;
  in.korkontakt = s.korkontakt;
  in.korpwd1 = s.korpwd1;
  in.korime_ = s.korime_;
  in.korime1 = s.korime1;
  in.korime2 = s.korime2;
  in.kormjesto = s.kormjesto;
  in.korziro = s.korziro;
  in.korredtem = whole(s.korredtem);
  in.kororderpozicija = whole(s.kororderpozicija);
  in.korporkom = whole(s.korporkom);
  in.kork1 = s.kork1;
  in.korgodina = s.korgodina;
  in.korminnivo = whole(s.korminnivo);
  in.korbuffering = s.korbuffering;
  in.local_dir = ws.local_dir;
  in.pass_threads = ws.pass_threads;
  in.today = ws.env().now().day;
  in.voucher_label = ws.voucher_label;
  in.password_hash = [](const std::string& plain) {
    auto h = platform::hash_password(plain);
    return h ? *h : std::string();
  };
  return in;
}

bool open_tables(workspace& ws, startup_ui& ui) {
  app::breadcrumb mrvica(ws);
  obaze_input in = obaze_input_of(ws);
  // The callback holds `ui` by reference; `in` is local to this call, and so is its use.
  in.progress = [&ui](int area) { ui.progress(std::to_string(area)); };
  obaze_result out = obaze(ws.env(), in, ws.tables);
  // Single failures are shown before the fatal test, so the user sees them even when the program
  // then has to end.
  for (const auto& f : out.failures) {
    mrvica(f.procedura);
    ui.error(ws.report(f.error, {f.alias}));
  }
  if (out.fatal) {
    ui.stop(out.fatal_message, "");
    return false;
  }
  if (!out.opened) return false;
  // The setting takes the folder that obaze reports only after a successful opening; on the
  // failing returns above it keeps its earlier value.
  ws.settings.korputbaze = out.data_dir;
  ws.arvod = std::move(out.arvod);
  ws.inn = out.inn;
  mrvica("OBAZE.1.3.");
  for (const auto& w : out.warnings) ui.info(w, "");
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
    for (const auto& text : m->take_messages()) ui.stop(text, "");
  mrvica.ostavi(out.procedura);
  return true;
}

// The program folder is preferred here, while the start tries the setting first. On false the
// tables stay closed and korputbaze may already have changed.
bool reopen_tables(workspace& ws, startup_ui& ui) {
  ws.tables.close_all();
  if (holds_postings(ws.env(), ws.program_dir()))
    ws.settings.korputbaze = ws.program_dir();
  else
    ws.settings.korputbaze = data_folder(ws.settings.korputbaze);
  if (!holds_postings(ws.env(), ws.settings.korputbaze)) return false;
  return open_tables(ws, ui);
}

start_result start(workspace& ws, const std::vector<std::string>& args, startup_ui& ui) {
  start_result result;
  platform::env& e = ws.env();
  const std::string& here = ws.program_dir();

  // 1. Arguments.
  ws.parametara = static_cast<int>(std::min<size_t>(args.size(), 2));
  // Stays empty with fewer than two arguments.
  ws.para2 = args.size() > 1 ? args[1] : std::string();

  // 2, 3, 7. Folders: stray folders named like the selection tables would
  // stop those tables from being written; attachments; network copies.
  for (const char* name : {"IIS.DBF", "IIS1.DBF", "IIS2.DBF"}) {
    std::string p = platform::join_path(here, name);
    // Only a folder is removed; a plain file of that name is left alone.
    if (e.is_dir(p)) (void)e.remove_tree(p);
  }
  (void)e.make_dirs(platform::join_path(here, "att"));
  // Has to be set before open_tables, which passes it on through obaze_input_of.
  ws.local_dir = local_folder(e);

  // 4. The single-instance guard; acted on at step 19.
  auto guard = platform::instance_guard::take(e, std::string(program_name) + ".EVENT");

  // 9. The machine's address for the activity log.
  auto mac = platform::machine_address(e);
  if (mac) {
    ws.lcthishex = *mac;
  } else {
    // The width of 10 turns 232 into seven blanks and three digits, which fits the 16 bytes with
    // the closing zero. A missing address does not stop the start.
    char code[16];
    std::snprintf(code, sizeof code, "%10d", 232);  // the adapter list has no entry
    ws.lcthishex = std::string("WinAPI problem - GetAdaptersInfo ") + code;
  }

  // 12 to 16. The settings and the first group of repairs.
  app::breadcrumb mrvica(ws, "VERUDIDIV.1.");
  settings::restore_report restored =
      ws.settings_files().restore_at_start(ws.settings, ws.boje, ws.period.datod, ws.period.datdo);
  // Without a text variable "ha" the workspace keeps the value it had; text that cannot be written
  // in windows-1250 becomes empty.
  if (const auto* ha = platform::find_mem(restored.nsl2mjv, "ha");
      ha && ha->kind == platform::mem_kind::text)
    ws.ha = platform::codepage::cp1250().from_utf8(ha->text).value_or("");
  mrvica("VERUDIDIV.2.");
  show_all(ws, ui, restored.warnings, ws.procedura);
  // getenv gives null when PATH is not set, and a std::string must not be built from null, hence
  // the test below.
  const char* path = std::getenv("PATH");
  settings::repair_before_instance_test(ws.settings, restored.set_aside,
                                        {e, path ? std::string(path) : std::string()});

  // 19. One copy at a time, unless network mode lets several run.
  if (!ws.settings.korbuffering) {
    // Reads korbuffering after the first repairs. A guard that could not be taken is treated like
    // a copy already running, so the start ends; in network mode neither case matters.
    if (!guard || (*guard)->already()) {
      ui.info("program je već otvoren.", program_name);
      return result;
    }
  }
  // Moved into the result so that the guard outlives this function; left in the local variable it
  // would be released on return.
  if (guard) result.guard = std::move(*guard);

  // 20. The second group of repairs.
  settings::repair_after_instance_test(ws.settings, here);

  // 22. The data folder: the setting, else the program folder, else asked.
  ws.settings.korputbaze = data_folder(ws.settings.korputbaze);
  if (!holds_postings(e, ws.settings.korputbaze)) {
    if (holds_postings(e, here)) {
      ws.settings.korputbaze = here;
    } else {
      // Asked only when neither the setting nor the program folder holds the postings. The typed
      // folder is not tested here; open_tables decides whether it will do, and a cancelled box
      // counts as empty text.
      auto typed = ui.ask("nema baze", "upišite gdje se nalazi baza podataka");
      ws.settings.korputbaze = data_folder(typed ? *typed : std::string());
    }
  }

  // 23, 24. The tables; without postings anywhere the program ends.
  if (!open_tables(ws, ui)) return result;
  mrvica("VERUDIDIV.3.");

  // 26. The start arguments.
  if (args.size() == 2) {
    // Exactly two arguments ask for one voucher, and a first word other than "otpri" ends the
    // program. Any other number of arguments leads to the main menu.
    if (args[0] != "otpri") return result;
    if (platform::trimmed(ws.para2, platform::spaces_and_tabs).empty()) {
      ui.info("prazna šifra temeljnice", "knjiženje");
      return result;
    }
    auto tem = ws.tables.get("tem");
    bool found = false;
    if (tem) {
      dbf::view v(tem);
      int f = tem->fields().find("codedok");
      std::string wanted = platform::trimmed(ws.para2, platform::spaces_and_tabs);
      // A table without "codedok" gives a negative `f`; the filter then rejects each record, and
      // the user is told that the voucher does not exist.
      v.set_filter([&](const dbf::record_view& r) { return f >= 0 && r.text(f) == wanted; });
      // With the filter set, first() looks for the first matching record, and reaching the end
      // means there is none.
      found = v.first().ok() && !v.eof();
    }
    if (!found) {
      ui.info("temeljnica ne postoji", "knjiženje");
      return result;
    }
    result.outcome = start_outcome::single_voucher;
    result.codedok = platform::trimmed(ws.para2, platform::spaces_and_tabs);
    return result;
  }
  result.outcome = start_outcome::main_menu;
  return result;
}

}  // namespace app
