#include "settings/stick.h"

#include <algorithm>

#include "app/texts.h"
#include "data/brought_in.h"
#include "data/dataset.h"
#include "platform/machine.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "settings/ucitavanje.h"

namespace settings {

namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The program itself and the libraries it runs on, as this build names
// them (the Windows names too, for a copy made there).
bool program_file(std::string_view up) {
  return up == "RUZUVIVA" || up == "RUZUVIVA.EXE" || ends_with(up, ".DLL") ||
         ends_with(up, ".SO") || up.find(".SO.") != std::string_view::npos;
}

// A spare copy of a program file: its name without the last letter of the
// extension ("ruzuviva.ex" for "ruzuviva.exe"); the proper name, or empty.
std::string proper_name_of_spare(const std::string& name) {
  const std::string up = platform::ascii_upper(name);
  for (std::string_view ext : {std::string_view(".EX"), std::string_view(".DL")})
    if (ends_with(up, ext)) {
      const bool small = name.back() >= 'a' && name.back() <= 'z';
      const char last = ext == ".EX" ? 'E' : 'L';
      return name + static_cast<char>(small ? last - 'A' + 'a' : last);
    }
  return {};
}

bool holds_program(platform::env& e, const std::string& dir) {
  auto entries = e.list(dir);
  if (!entries) return false;
  return std::any_of(entries->begin(), entries->end(), [](const platform::dir_entry& d) {
    return !d.is_dir && platform::ascii_lower(d.name) == "korisnik.mem";
  });
}

struct copier {
  app::workspace& ws;
  const stick_veze& v;
  ishod_sticka& out;

  void tell(const std::string& name, bool as_status = false) const {
    if (v.napredak) v.napredak(name);
    if (as_status && v.status) v.status(name);
  }

  // Copies the files of `from` that the rule lets through into `to`
  // (created when missing). A file that cannot be copied is reported and
  // the copying goes on.
  void copy(const std::string& from, const std::string& to, pravilo_kopiranja rule,
            bool as_status = false) {
    platform::env& e = ws.env();
    if (auto st = e.make_dirs(to); !st.ok()) {
      out.greske.push_back(ws.report(st));
      return;
    }
    auto entries = e.list(from);
    if (!entries) {
      out.greske.push_back(ws.report(entries.error()));
      return;
    }
    std::vector<platform::dir_entry> files = *entries;
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& f : files) {
      if (f.is_dir || !kopira_se(f.name, rule)) continue;
      tell(f.name, as_status);
      auto st = e.copy_file(platform::join_path(from, f.name), platform::join_path(to, f.name));
      if (!st.ok()) failed(st, f.name);
    }
  }

  void failed(const platform::status& st, const std::string& name) const {
    out.greske.push_back(ws.report(st));
    out.nekopirane.push_back(name);
  }

  std::string safety_folder(const char* suffix) const {
    return platform::join_path(v.backup_dir, app::dejttajm(ws.env()) + suffix);
  }
};

// The stick as the setting names it: trimmed; a message when it is not a
// folder on this machine (a letter of another system, a stick taken out).
std::string stick_of(app::workspace& ws, ishod_sticka& out) {
  std::string stick(platform::trim(ws.settings.korstick, platform::spaces_and_tabs));
  ws.settings.korstick = stick;
  if (stick.empty()) {
    out.poruka = nema_usb;
    return {};
  }
  if (!ws.env().is_dir(stick)) {
    out.poruka = "Stick \"" + stick + "\" nije pronađen: ništa nije kopirano.";
    return {};
  }
  return stick;
}

void reopen(app::workspace& ws, const stick_veze& v) {
  app::silent_ui none;
  (void)app::reopen_tables(ws, v.ui ? *v.ui : none);
}

// The copy back, all or nothing: the stick's files (rule C) into a folder
// of their own in the working folder, every table there opened with its
// index file read whole, and only then in place of the working folder's
// files; the tables are opened again and every table that came back must
// open. Anything that fails leaves the working folder as it was (its
// tables opened again) and is the error; the settings file that came back
// is read as the copy always read it.
platform::status copy_back(copier& c, const std::string& on_stick, const std::string& work) {
  app::workspace& ws = c.ws;
  platform::env& e = ws.env();
  auto made = mapa_za_prijenos(e, work, ".sa-sticka-");
  if (!made) return made.error();
  const platform::removed_folder drop(e, *made);
  const std::string& staging = drop.path();

  auto entries = e.list(on_stick);
  if (!entries) return entries.error();
  std::vector<platform::dir_entry> files = *entries;
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  std::vector<std::string> names;
  for (const auto& f : files) {
    if (f.is_dir || !kopira_se(f.name, pravilo_kopiranja::c)) continue;
    c.tell(f.name, true);
    if (auto st = e.copy_file(platform::join_path(on_stick, f.name),
                              platform::join_path(staging, f.name));
        !st.ok())
      return st;
    names.push_back(f.name);
  }
  auto checked = data::check_brought_in(e, staging, names);
  if (!checked) return checked.error();
  // Index files built there come along with their tables.
  auto staged = e.list(staging);
  if (!staged) return staged.error();
  std::vector<data::replacement> swaps;
  names.clear();
  for (const auto& f : *staged) {
    if (f.is_dir) continue;
    names.push_back(f.name);
    swaps.push_back({platform::join_path(staging, f.name), data::file_path(e, work, f.name)});
  }
  const settings::record before = ws.settings;
  data::file_swap swap(e);
  if (auto st = swap.put(swaps); !st.ok()) return st;
  if (auto st = procitaj_prenesene_postavke(ws); !st.ok()) c.out.greske.push_back(ws.report(st));
  app::silent_ui none;
  app::startup_ui& ui = c.v.ui ? *c.v.ui : none;
  if (!app::reopen_tables(ws, ui) || !data::all_open(ws.tables, names)) {
    swap.undo();
    ws.settings = before;
    return platform::status(platform::error_kind::damaged,
                            "Tablice sa sticka ne mogu se otvoriti; vraćeno je prijašnje stanje.",
                            on_stick);
  }
  swap.keep();
  for (const auto& n : *checked) ui.info(n, "");
  return {};
}

}  // namespace

bool kopira_se(std::string_view name, pravilo_kopiranja p) {
  const std::string up = platform::ascii_upper(name);
  switch (p) {
    case pravilo_kopiranja::a:
      return !ends_with(up, ".HTML") && !ends_with(up, ".ZIP") && up.rfind('_', 0) != 0 &&
             !program_file(up);
    case pravilo_kopiranja::b:
      return !program_file(up);
    case pravilo_kopiranja::c: {
      const std::string_view last4 = std::string_view(up).substr(up.size() < 4 ? 0 : up.size() - 4);
      for (std::string_view no : {".DLL", ".EXE", "HTML", ".007", ".ICO", ".BAK"})
        if (last4 == no) return false;
      return up.rfind('_', 0) != 0 && !program_file(up);
    }
  }
  return false;
}

std::string mapa_sticka(std::string_view korstick, std::string_view working_dir) {
  std::string stick(platform::trim_right(korstick, "/"));
  std::string work(working_dir);
  if (work.size() >= 2 && work[1] == ':') work = work.substr(2);  // a drive letter
  if (work.empty() || work.front() != '/') work = "/" + work;
  if (work.back() != '/') work += "/";
  return stick + work;
}

ishod_sticka snimi_na_stick(app::workspace& ws, const stick_veze& v) {
  ishod_sticka out;
  copier c{ws, v, out};
  platform::env& e = ws.env();
  const std::string work = ws.program_dir();
  app::breadcrumb mrvica(ws, "KSTICK.1.");
  const std::string stick = stick_of(ws, out);
  ws.tables.close_all();
  if (!stick.empty()) {
    if (auto st = ws.save_settings(); !st.ok()) out.greske.push_back(ws.report(st));
    const std::string on_stick = mapa_sticka(stick, work);
    const bool copy_there = holds_program(e, on_stick);
    out.sigurnosna_sticka = c.safety_folder("verudidiv_stick");
    if (auto st = e.make_dirs(out.sigurnosna_sticka); !st.ok()) out.greske.push_back(ws.report(st));
    if (copy_there) c.copy(on_stick, out.sigurnosna_sticka, pravilo_kopiranja::a);
    out.sigurnosna_racunala = c.safety_folder("verudidiv");
    c.copy(work, out.sigurnosna_racunala, pravilo_kopiranja::a);
    bool go = true;
    if (copy_there)
      go = v.confirmer && v.confirmer->stopu(pitanje_kopija_na_sticku, app::pot_ne) == app::pot_da;
    if (go) {
      mrvica("KSTICK.2.");
      c.copy(work, on_stick, pravilo_kopiranja::a);
      // The program and its libraries from their spare copies.
      if (auto entries = e.list(work)) {
        for (const auto& f : *entries) {
          std::string proper = f.is_dir ? std::string() : proper_name_of_spare(f.name);
          if (proper.empty()) continue;
          c.tell(proper);
          auto st =
              e.copy_file(platform::join_path(work, f.name), platform::join_path(on_stick, proper));
          if (!st.ok()) c.failed(st, proper);
        }
      }
      out.kopirano = true;
    }
  }
  c.tell(zavrsetak(out));
  reopen(ws, v);
  return out;
}

ishod_sticka ucitaj_sa_sticka(app::workspace& ws, const stick_veze& v) {
  ishod_sticka out;
  copier c{ws, v, out};
  platform::env& e = ws.env();
  app::breadcrumb mrvica(ws, "KSTICK1.1.");
  if (!v.confirmer || v.confirmer->stopu(pitanje_vracanja, app::pot_ne) != app::pot_da) {
    c.tell("gotovo");
    return out;
  }
  const std::string work = ws.program_dir();
  const std::string stick = stick_of(ws, out);
  ws.tables.close_all();
  if (!stick.empty()) {
    if (auto st = ws.save_settings(); !st.ok()) out.greske.push_back(ws.report(st));
    const std::string on_stick = mapa_sticka(stick, work);
    if (v.status) v.status("1/3");
    out.sigurnosna_racunala = c.safety_folder("verudidiv");
    c.copy(work, out.sigurnosna_racunala, pravilo_kopiranja::b);
    if (v.status) v.status("2/3");
    out.sigurnosna_sticka = c.safety_folder("verudidiv_stick");
    if (auto st = e.make_dirs(out.sigurnosna_sticka); !st.ok()) out.greske.push_back(ws.report(st));
    const bool copy_there = holds_program(e, on_stick);
    if (copy_there) c.copy(on_stick, out.sigurnosna_sticka, pravilo_kopiranja::b);
    if (v.status) v.status("3/3");
    bool refused = false;
    if (copy_there) {
      mrvica("KSTICK1.2.");
      if (auto st = copy_back(c, on_stick, work); st.ok()) {
        out.kopirano = true;
      } else {
        refused = true;
        (void)ws.report(st);
        out.poruka = "Podaci sa sticka nisu učitani: " + st.message() +
                     " Podaci u računalu ostali su kakvi su bili.";
      }
    }
    if (v.poruka && !refused && out.greske.empty()) v.poruka("GOTOVO", ws.settings.korime1);
  }
  c.tell(zavrsetak(out));
  // A copy that came back has opened the tables over it already.
  if (!out.kopirano) reopen(ws, v);
  return out;
}

std::string zavrsetak(const ishod_sticka& i) {
  if (!i.poruka.empty()) return i.poruka;
  if (i.greske.empty()) return "gotovo";
  const size_t n = i.greske.size();
  const size_t last = n % 10, tens = n % 100;
  std::string out = std::to_string(n);
  if (last == 1 && tens != 11)
    out += " datoteka nije kopirana";
  else if (last >= 2 && last <= 4 && (tens < 12 || tens > 14))
    out += " datoteke nisu kopirane";
  else
    out += " datoteka nije kopirano";
  for (size_t k = 0; k < i.nekopirane.size(); ++k) out += (k == 0 ? ": " : ", ") + i.nekopirane[k];
  return out + ".";
}

std::vector<std::string> kolikojediski(const std::string& korstick) {
  std::vector<std::string> out = platform::removable_volumes();
  std::string stick(platform::trim(korstick, platform::spaces_and_tabs));
  if (!stick.empty() && std::find(out.begin(), out.end(), stick) == out.end() &&
      platform::default_env().is_dir(stick))
    out.push_back(stick);
  if (out.empty()) out.push_back("");
  return out;
}

}  // namespace settings
