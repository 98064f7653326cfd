/*
 * Checks the settings store against real files in a temporary folder: which source supplies a
 * value at start, when the copy is read or written, and what a save leaves on disk. The usual path
 * is to seed files with save_mem, run restore_at_start, restore or save on a store, and compare
 * the record, the report and the files read back. The fixture's folder, environment and key are
 * shared by its store and helpers, so what a helper writes is what the next start reads. Tests
 * that need a second key or a failing environment build another store over the same folder.
 */
#include "settings_record/files.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

#include "platform/codepage.h"
#include "settings_record/catalogue.h"
#include "settings_record/korfina.h"
#include "support/faulty_env.h"
#include "support/temp_dir.h"

namespace {

using platform::decimal;
using platform::error_kind;
using platform::mem_kind;
using platform::mem_value;
using platform::mem_variables;

// Both dates go into each start, but the tests observe just this one, which must come back as
// korkomidatod.
const platform::date datod = *platform::date::from_ymd(2025, 1, 1);
const platform::date datdo = *platform::date::from_ymd(2025, 3, 14);

// The kind of a value matters as much as its content: number(2024) for korgodina is reported as a
// mismatch, while text("2024") is restored.
mem_value text(std::string s) { return mem_value::of_text(std::move(s)); }
mem_value number(int64_t n) { return mem_value::of_number(decimal(n)); }

class settings_files : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns from this helper alone, so after a failed write the test is marked as
  // failed but its body goes on.
  void write(const char* file, const mem_variables& vars) {
    auto st = platform::save_mem(e, dir.file(file), vars);
    ASSERT_TRUE(st.ok()) << st.describe();
  }
  // Uses EXPECT_TRUE because ASSERT_TRUE needs a function returning void. A failed load marks the
  // test as failed and gives an empty list.
  mem_variables read(const char* file) {
    auto v = platform::load_mem(e, dir.file(file));
    EXPECT_TRUE(v.ok()) << v.error().describe();
    return v.value_or({});
  }
  // Raw contents, for comparing files whole and for searching them for passwords. A file that
  // cannot be read counts as empty.
  std::string bytes(const char* file) { return e.read_file(dir.file(file)).value_or(""); }
  // Restores r in place and drops the colours; tests about colours call restore_at_start
  // themselves.
  settings::restore_report start(settings::record& r) {
    settings::boje b;
    return st.restore_at_start(r, b, datod, datdo);
  }

  testing_support::temp_dir dir;
  platform::env& e = platform::default_env();
  platform::secret_key key = *platform::secret_key::random();
  // Members are initialised in the order they are declared, so the store has to stay below the
  // environment, the folder and the key it is built from.
  settings::store st{e, dir.path(), key};
};

// The rows layer the sources: collation file, defaults, settings file, then the copy when korime1
// is blank or bezimena. The copy is laid over the settings file and does not replace it: in the
// first bezimena row korgodina becomes the copy's 2023, while korsufnar keeps the N that the copy
// lacks.
TEST_F(settings_files, restore_order_a_later_source_wins) {
  struct row {
    const char* what;
    // A source without a value is not created at all, which is a different case from an empty
    // file.
    std::optional<mem_variables> nsl2mjv, korisnik, copy;
    const char* korime1;
    const char* korgodina;
    const char* korsufnar;
    // In these rows the copy is written exactly when the settings file brings a name of its own,
    // and read when it does not and a copy exists. So nameless settings never overwrite a copy
    // made under a name.
    bool copy_read, copy_written;
  } rows[] = {
      {"no files at all", {}, {}, {}, "", "2019", "", false, false},
      {"settings of the collation file give way to the defaults",
       mem_variables{
           {"yu", text("abc")}, {"korime2a", text("iz nsl")}, {"korgodina", text("1990")}},
       {},
       {},
       "",
       "2019",
       "",
       false,
       false},
      {"the settings file over the defaults",
       {},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2024")}},
       {},
       "Škola",
       "2024",
       "",
       false,
       true},
      {"bezimena falls back to the copy",
       {},
       mem_variables{
           {"korime1", text("bezimena")}, {"korgodina", text("2024")}, {"korsufnar", text("N")}},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2023")}},
       "Škola",
       "2023",
       "N",
       true,
       false},
      {"bezimena with trailing blanks falls back too",
       {},
       mem_variables{{"korime1", text("bezimena   ")}, {"korgodina", text("2024")}},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2023")}},
       "Škola",
       "2023",
       "",
       true,
       false},
      {"a leading blank makes it a name",
       {},
       mem_variables{{"korime1", text(" bezimena")}, {"korgodina", text("2024")}},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2023")}},
       " bezimena",
       "2024",
       "",
       false,
       true},
      {"an empty name falls back",
       {},
       mem_variables{{"korime1", text("   ")}, {"korgodina", text("2024")}},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2022")}},
       "Škola",
       "2022",
       "",
       true,
       false},
      {"no settings file but a copy",
       {},
       {},
       mem_variables{{"korime1", text("Škola")}, {"korgodina", text("2021")}},
       "Škola",
       "2021",
       "",
       true,
       false},
      {"bezimena without a copy",
       {},
       mem_variables{{"korime1", text("bezimena")}, {"korgodina", text("2024")}},
       {},
       "bezimena",
       "2024",
       "",
       false,
       false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // A folder and store for each row, so that a copy written by one row cannot serve as a source
    // for the next.
    testing_support::temp_dir folder;
    settings::store s(e, folder.path(), key);
    auto put = [&](const char* file, const std::optional<mem_variables>& vars) {
      if (vars) {
        ASSERT_TRUE(platform::save_mem(e, folder.file(file), *vars).ok());
      }
    };
    put(settings::nsl2mjv_mem, r.nsl2mjv);
    put(settings::korisnik_mem, r.korisnik);
    put(settings::korisnik_copy_mem, r.copy);
    // Taken before the start, because some rows bring a copy themselves. Afterwards the copy must
    // exist if it was there already or if the report says it was written.
    bool copy_existed = e.exists(folder.file(settings::korisnik_copy_mem));

    settings::record rec;
    // No row expects this value, so finding it later would mean that the start had left the
    // caller's old settings standing instead of beginning from the defaults.
    rec.korgodina = "stale";
    settings::boje b;
    auto rep = s.restore_at_start(rec, b, datod, datdo);
    EXPECT_EQ(rec.korime1, r.korime1);
    EXPECT_EQ(rec.korgodina, r.korgodina);
    EXPECT_EQ(rec.korsufnar, r.korsufnar);
    // The collation row puts a text into korime2a; it has to be gone, since the defaults are
    // applied after that file is read.
    EXPECT_EQ(rec.korime2a, "");
    EXPECT_EQ(rec.korkomidatod, datod);
    EXPECT_EQ(rep.korisnik_read, r.korisnik.has_value());
    EXPECT_EQ(rep.copy_read, r.copy_read);
    EXPECT_EQ(rep.copy_written, r.copy_written);
    EXPECT_EQ(e.exists(folder.file(settings::korisnik_copy_mem)), copy_existed || r.copy_written);
    if (r.nsl2mjv) {
      EXPECT_EQ(rep.yu, "abc");
    }
  }
}

TEST_F(settings_files, missing_collation_and_colour_files_are_warnings) {
  settings::record r;
  settings::boje b;
  // Not the default, so the 4928 expected below shows that a missing colour file resets the
  // colours and does not leave them as passed in.
  b.boja1 = 1;
  auto rep = st.restore_at_start(r, b, datod, datdo);
  // Exactly two: a missing settings file and a missing copy give no warning here. The report tells
  // of the settings file through korisnik_read instead.
  ASSERT_EQ(rep.warnings.size(), 2u);
  EXPECT_EQ(rep.warnings[0].kind(), error_kind::not_found);
  EXPECT_NE(rep.warnings[0].context().find("nsl2mjv.mem"), std::string::npos);
  EXPECT_NE(rep.warnings[1].context().find("boja.mem"), std::string::npos);
  EXPECT_EQ(b.boja1, 4928);
  EXPECT_EQ(rep.yu, "");
  EXPECT_FALSE(rep.korisnik_read);
}

TEST_F(settings_files, paths_and_invoice_range_come_only_from_the_file) {
  settings::record r;
  // The folder is still empty at this start, which shows that no default fills the paths or the
  // invoice range.
  start(r);
  EXPECT_EQ(r.korputbaze, "");
  EXPECT_EQ(r.korputtp, "");
  EXPECT_EQ(r.korbrojkirod, 0);

  write(settings::korisnik_mem, {{"korime1", text("Škola")},
                                 {"korputbaze", text("/srv/knj")},
                                 {"korputtp", text("/usr/bin/soffice")},
                                 {"korbrojkirod", number(17)},
                                 {"korbrojkirdo", number(40)}});
  start(r);
  EXPECT_EQ(r.korputbaze, "/srv/knj");
  EXPECT_EQ(r.korputtp, "/usr/bin/soffice");
  EXPECT_EQ(r.korbrojkirod, 17);
  EXPECT_EQ(r.korbrojkirdo, 40);
}

TEST_F(settings_files, colours_restore_over_their_defaults) {
  // One good value and one of the wrong kind. boja2 becomes 255, boja3 keeps its default 32768 and
  // is named in a warning, and the two colours missing from the file keep their defaults.
  write(settings::boja_mem, {{"boja2", number(255)}, {"boja3", text("zelena")}});
  settings::record r;
  settings::boje got;
  auto rep = st.restore_at_start(r, got, datod, datdo);
  EXPECT_EQ(got.boja1, 4928);
  EXPECT_EQ(got.boja2, 255);
  EXPECT_EQ(got.boja3, 32768);
  EXPECT_EQ(got.boja4, 16777136);
  bool warned = false;
  for (const auto& w : rep.warnings) warned |= w.context().find("boja3") != std::string::npos;
  EXPECT_TRUE(warned);

  // The four values differ from the defaults and from each other, so a colour that was not saved,
  // or was saved under another's name, would show at the ends checked below.
  settings::boje all{1, 2, 3, 4};
  ASSERT_TRUE(st.save_boje(all).ok());
  settings::boje back;
  st.restore_at_start(r, back, datod, datdo);
  EXPECT_EQ(back.boja1, 1);
  EXPECT_EQ(back.boja4, 4);
}

TEST_F(settings_files, the_copy_holds_what_was_restored_before_repairs) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")},
                                 {"korttv02", text("blagajna")},
                                 {"korpnbo", number(6)},
                                 {"korgmailpwd", text("Tajna-Mail-1")}});
  settings::record r;
  auto rep = start(r);
  ASSERT_TRUE(rep.copy_written);
  // The wrong kind is set aside for the repairs and kept in the copy as read.
  ASSERT_NE(platform::find_mem(rep.set_aside, "korttv02"), nullptr);
  // This 2 is the value that stood before the file was read, not a conversion of the text. Turning
  // names into positions is left to the repairs, which receive the text through set_aside.
  EXPECT_EQ(r.korttv02, 2);
  auto copy = read(settings::korisnik_copy_mem);
  const mem_value* v = platform::find_mem(copy, "korttv02");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(*v, text("blagajna"));
  // Repair 10 can turn scheme 6 into 2, so finding 6 here shows that the copy was taken before
  // that step.
  EXPECT_EQ(*platform::find_mem(copy, "korpnbo"), number(6));
  EXPECT_EQ(*platform::find_mem(copy, "korime1"), text("Škola"));
  // Passwords are the exception to keeping values as read: in the copy they are sealed, marked by
  // the enc1: prefix.
  EXPECT_TRUE(platform::find_mem(copy, "korgmailpwd")->text.starts_with("enc1:"));
  EXPECT_EQ(bytes(settings::korisnik_copy_mem).find("Tajna-Mail-1"), std::string::npos);
}

TEST_F(settings_files, the_copy_is_written_again_only_when_it_would_change) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")}, {"korgodina", text("2025")}});
  // Equal bytes cannot tell a file left alone from one replaced with the same content, so the
  // inode number is compared as well. A failed stat gives 0, which the check on the first copy
  // rules out.
  auto inode = [&] {
    struct stat s {};
    return ::stat(dir.file(settings::korisnik_copy_mem).c_str(), &s) == 0 ? s.st_ino : 0;
  };
  settings::record r;
  ASSERT_TRUE(start(r).copy_written);
  const std::string first = bytes(settings::korisnik_copy_mem);
  const auto written = inode();
  ASSERT_NE(written, 0u);

  // The same settings again: the copy already holds them and stays the file it was.
  ASSERT_TRUE(start(r).copy_written);
  // copy_written was true for this start too: it says that the copy holds the current settings,
  // not that this start wrote it.
  EXPECT_EQ(bytes(settings::korisnik_copy_mem), first);
  EXPECT_EQ(inode(), written);

  // A changed setting, and a copy damaged since, are written again.
  write(settings::korisnik_mem, {{"korime1", text("Škola")}, {"korgodina", text("2026")}});
  ASSERT_TRUE(start(r).copy_written);
  EXPECT_EQ(platform::find_mem(read(settings::korisnik_copy_mem), "korgodina")->text, "2026");
  const std::string second = bytes(settings::korisnik_copy_mem);
  // Cuts the copy to its first 40 bytes. The settings file has not changed, so the next start must
  // notice the damage from the copy itself and bring back the same bytes.
  ASSERT_TRUE(e.write_file_atomic(dir.file(settings::korisnik_copy_mem), second.substr(0, 40)).ok());
  ASSERT_TRUE(start(r).copy_written);
  EXPECT_EQ(bytes(settings::korisnik_copy_mem), second);
}

TEST_F(settings_files, a_later_source_of_the_right_kind_ends_a_set_aside_value) {
  // The name bezimena makes the start go on to the copy, so both sources get to supply korttv02
  // and korttv03.
  write(settings::korisnik_mem, {{"korime1", text("bezimena")},
                                 {"korttv02", text("blagajna")},
                                 {"korttv03", text("ostalo")}});
  write(settings::korisnik_copy_mem,
        {{"korime1", text("Škola")}, {"korttv02", number(4)}, {"korttv03", text("ulazni računi")}});
  settings::record r;
  auto rep = start(r);
  EXPECT_EQ(r.korttv02, 4);
  // The copy's 4 is of the right kind, so the text from the settings file must leave set_aside;
  // otherwise the repairs would convert it and overwrite the 4.
  EXPECT_EQ(platform::find_mem(rep.set_aside, "korttv02"), nullptr);
  const mem_value* v = platform::find_mem(rep.set_aside, "korttv03");
  ASSERT_NE(v, nullptr);
  // Both sources hold a text here, so the value stays set aside, but it is the later source's text
  // that remains.
  EXPECT_EQ(*v, text("ulazni računi"));
}

TEST_F(settings_files, a_value_of_another_kind_keeps_the_setting_and_is_reported) {
  // Both kinds are wrong: korgodina is a text setting given a number, and kork1 is a flag given a
  // text. Each keeps its default, 2019 and true.
  write(settings::korisnik_mem,
        {{"korime1", text("Škola")}, {"korgodina", number(2024)}, {"kork1", text("da")}});
  settings::record r;
  auto rep = start(r);
  EXPECT_EQ(r.korgodina, "2019");
  EXPECT_TRUE(r.kork1);
  int about = 0;
  for (const auto& w : rep.warnings) {
    // The context is the file name and the setting's name, compared whole, so a warning about
    // another file or setting is not counted.
    if (w.context() == "KORISNIK.MEM: korgodina") {
      ++about;
      EXPECT_EQ(w.message(),
                "Postavka korgodina u datoteci KORISNIK.MEM je broj, a treba biti tekst; ostaje "
                "prijašnja vrijednost.");
    }
    if (w.context() == "KORISNIK.MEM: kork1") ++about;
  }
  EXPECT_EQ(about, 2);
}

// Every setting of the catalogue, given a value other than its default,
// comes back from the file as it was.
TEST_F(settings_files, every_setting_survives_a_save_and_a_restore) {
  settings::record r = settings::defaults(datod, datdo);
  int i = 0;
  for (const auto& s : settings::catalogue()) {
    ++i;
    mem_value v;
    // file_kind reduces a setting's kind to one of the four kinds a file can hold, and the value
    // is built to fit that.
    switch (settings::file_kind(s.kind)) {
      case mem_kind::text:
        // The name makes each text different, so a value restored into the wrong setting shows; č
        // takes a character outside ASCII through the file's code page.
        v = text("vrijednost č " + std::string(s.name));
        break;
      case mem_kind::number:
        // The step of 37 gives each numeric setting its own value: the first setting of the
        // catalogue would get 100037 units, the second 100074.
        v = mem_value::of_number(decimal::from_units(100000 + 37 * i, 2));
        break;
      case mem_kind::flag:
        // The opposite of the default, so a flag lost on the way comes back different.
        v = mem_value::of_flag(s.default_text != "yes");
        break;
      case mem_kind::day:
        // The month stays within 1 to 12 and the day within 1 to 28, so the date exists in any
        // month and the result can be dereferenced. For i = 13 it is 2013-02-14.
        v = mem_value::of_day(*platform::date::from_ymd(2000 + i % 30, 1 + i % 12, 1 + i % 28));
        break;
    }
    // A setting of this kind is not given a plain value through assign; korfina gets its hash from
    // set_korfina below.
    if (s.kind == settings::setting_kind::password) continue;
    ASSERT_TRUE(settings::assign(r, s, v)) << s.name;
  }
  ASSERT_TRUE(settings::set_korfina(r, "Tajna").ok());
  auto st_save = st.save(r);
  ASSERT_TRUE(st_save.ok()) << st_save.describe();

  settings::record back = settings::defaults(datod, datdo);
  std::vector<platform::status> warnings;
  auto st_restore = st.restore(back, warnings);
  ASSERT_TRUE(st_restore.ok()) << st_restore.describe();
  // The streamed text is evaluated only when the check fails, and then the list does have a front
  // element.
  EXPECT_TRUE(warnings.empty()) << warnings.front().describe();
  for (const auto& s : settings::catalogue()) {
    SCOPED_TRACE(std::string(s.name));
    // Transient settings were assigned above like the others, but the file must not carry them, so
    // they come back empty.
    if (s.kind == settings::setting_kind::transient)
      EXPECT_EQ(settings::value_of(back, s), text(""));
    else
      EXPECT_EQ(settings::value_of(back, s), settings::value_of(r, s));
  }
  EXPECT_TRUE(settings::korfina_matches(back, "tajna"));
}

TEST_F(settings_files, unknown_names_survive_a_save) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")},
                                 {"korneznano", text("iz druge verzije")},
                                 {"yu", text("nije postavka")},
                                 {"korispisvx", mem_value::of_number(decimal::from_units(35, 1))},
                                 {"kordatumx", mem_value::of_day(datod)}});
  settings::record r;
  start(r);
  // Four names in the file are not settings, but yu is not kept, which leaves three.
  ASSERT_EQ(r.unknown.size(), 3u);
  // Restoring again replaces them in place, never twice.
  std::vector<platform::status> warnings;
  ASSERT_TRUE(st.restore(r, warnings).ok());
  ASSERT_EQ(r.unknown.size(), 3u);
  ASSERT_TRUE(st.save(r).ok());

  auto saved = read(settings::korisnik_mem);
  ASSERT_EQ(saved.size(), settings::catalogue().size() + 3);
  // Unknown names follow the catalogue's settings in the order the file had them, so they are the
  // last three entries, each with its kind and value unchanged.
  size_t n = saved.size();
  EXPECT_EQ(saved[n - 3].first, "korneznano");
  EXPECT_EQ(saved[n - 3].second, text("iz druge verzije"));
  EXPECT_EQ(saved[n - 2].first, "korispisvx");
  EXPECT_EQ(saved[n - 2].second, mem_value::of_number(decimal::from_units(35, 1)));
  EXPECT_EQ(saved[n - 1].first, "kordatumx");
  EXPECT_EQ(saved[n - 1].second, mem_value::of_day(datod));
  EXPECT_EQ(platform::find_mem(saved, "yu"), nullptr);
  // The catalogue's settings come first, in its order.
  for (size_t i = 0; i < settings::catalogue().size(); ++i)
    ASSERT_EQ(saved[i].first, settings::catalogue()[i].name);
}

TEST_F(settings_files, passwords_never_reach_the_file_in_the_clear) {
  settings::record r;
  r.korime1 = "Škola";
  r.korgmailpwd = "Mail-Lozinka-č1";
  r.korsmtppwd = "Smtp-Lozinka-2";
  r.korfinacertlozinka = "Cert-Lozinka-3";
  r.korziplozinka = "arhivalozinka";
  r.korpwd1 = "StaraLozinka";
  r.korpwd2 = "NovaLozinka";
  r.korpwd3 = "NovaLozinka";
  ASSERT_TRUE(settings::set_korfina(r, "Postavke-Lozinka").ok());
  ASSERT_TRUE(st.save(r).ok());

  std::string raw = bytes(settings::korisnik_mem);
  // The file stores text in this code page, where č has other bytes than in UTF-8. Both forms are
  // searched, since a search for the UTF-8 bytes alone would miss a password written in the file's
  // own encoding.
  const auto& page = platform::codepage::cp1250();
  for (const char* clear :
       {"Mail-Lozinka-č1", "Smtp-Lozinka-2", "Cert-Lozinka-3", "arhivalozinka", "StaraLozinka",
        "NovaLozinka", "Postavke-Lozinka", "POSTAVKE-LOZINKA"}) {
    SCOPED_TRACE(clear);
    EXPECT_EQ(raw.find(*page.from_utf8(clear)), std::string::npos);
    EXPECT_EQ(raw.find(clear), std::string::npos);
  }
  auto saved = read(settings::korisnik_mem);
  EXPECT_TRUE(platform::find_mem(saved, "korgmailpwd")->text.starts_with("enc1:"));
  // korfina is hashed and can just be compared, while the mail password above is sealed and can be
  // opened again. The korpwd fields are written empty.
  EXPECT_TRUE(platform::find_mem(saved, "korfina")->text.starts_with("pbkdf2$sha256$"));
  EXPECT_EQ(platform::find_mem(saved, "korpwd1")->text, "");

  settings::record back;
  std::vector<platform::status> warnings;
  ASSERT_TRUE(st.restore(back, warnings).ok());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(back.korgmailpwd, "Mail-Lozinka-č1");
  EXPECT_EQ(back.korsmtppwd, "Smtp-Lozinka-2");
  EXPECT_EQ(back.korfinacertlozinka, "Cert-Lozinka-3");
  EXPECT_EQ(back.korziplozinka, "arhivalozinka");
  EXPECT_EQ(back.korpwd1, "");
  EXPECT_TRUE(settings::korfina_matches(back, "postavke-lozinka"));
}

TEST_F(settings_files, passwords_in_the_clear_are_read_and_protected_at_the_next_save) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")},
                                 {"korgmailpwd", text("StaraMail")},
                                 {"korfina", text("Stara")},
                                 {"korpwd2", text("Upisana")}});
  settings::record r;
  start(r);
  EXPECT_EQ(r.korgmailpwd, "StaraMail");
  EXPECT_EQ(r.korpwd2, "");
  // Reading is enough to turn a clear korfina into a hash; no save is needed for that.
  EXPECT_TRUE(platform::is_password_hash(r.korfina));
  EXPECT_TRUE(settings::korfina_matches(r, " stara "));
  // The safety copy written at that start is already protected.
  std::string copy = bytes(settings::korisnik_copy_mem);
  EXPECT_EQ(copy.find("StaraMail"), std::string::npos);
  EXPECT_EQ(copy.find("Stara"), std::string::npos);
  EXPECT_EQ(copy.find("Upisana"), std::string::npos);

  ASSERT_TRUE(st.save(r).ok());
  std::string raw = bytes(settings::korisnik_mem);
  // StaraMail begins with Stara, so this one search covers both the mail password and korfina.
  EXPECT_EQ(raw.find("Stara"), std::string::npos);
  EXPECT_EQ(raw.find("Upisana"), std::string::npos);
}

TEST_F(settings_files, a_password_another_key_sealed_is_kept_as_it_was) {
  settings::record r;
  r.korime1 = "Škola";
  r.korgmailpwd = "S-drugog-racunala";
  ASSERT_TRUE(st.save(r).ok());
  std::string sealed = platform::find_mem(read(settings::korisnik_mem), "korgmailpwd")->text;

  // The same folder with another key stands for the settings file being carried to a different
  // machine.
  settings::store elsewhere(e, dir.path(), *platform::secret_key::random());
  settings::record there;
  std::vector<platform::status> warnings;
  // A password that cannot be opened does not fail the restore: the field stays empty and one
  // refused warning names it.
  ASSERT_TRUE(elsewhere.restore(there, warnings).ok());
  EXPECT_EQ(there.korgmailpwd, "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind(), error_kind::refused);
  EXPECT_NE(warnings[0].context().find("korgmailpwd"), std::string::npos);
  ASSERT_TRUE(elsewhere.save(there).ok());
  // The field was empty when saved, yet the sealed text is back unchanged. Writing the empty field
  // instead would destroy a password that the first key can still open.
  EXPECT_EQ(platform::find_mem(read(settings::korisnik_mem), "korgmailpwd")->text, sealed);

  // Back on the first machine it still opens.
  settings::record home;
  ASSERT_TRUE(st.restore(home, warnings).ok());
  EXPECT_EQ(home.korgmailpwd, "S-drugog-racunala");

  // A new password typed on the other machine replaces the old one.
  there.korgmailpwd = "Nova";
  ASSERT_TRUE(elsewhere.save(there).ok());
  settings::record again;
  // The list still holds the refused warning from the first restore, so it is emptied to let the
  // next check speak for this restore alone.
  warnings.clear();
  ASSERT_TRUE(elsewhere.restore(again, warnings).ok());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(again.korgmailpwd, "Nova");
}

TEST_F(settings_files, a_damaged_settings_file_leaves_the_defaults) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")}, {"korgodina", text("2024")}});
  std::string raw = bytes(settings::korisnik_mem);
  // Losing the last five bytes is enough to make the file count as damaged as a whole; korime1 and
  // korgodina are not taken from the part that remains.
  ASSERT_TRUE(
      e.write_file_atomic(dir.file(settings::korisnik_mem), raw.substr(0, raw.size() - 5)).ok());
  settings::record r;
  auto rep = start(r);
  EXPECT_FALSE(rep.korisnik_read);
  EXPECT_EQ(r.korime1, "");
  EXPECT_EQ(r.korgodina, "2019");
  // A damaged settings file must not be turned into a copy, since that could replace the last good
  // one.
  EXPECT_FALSE(rep.copy_written);
  bool reported = false;
  for (const auto& w : rep.warnings)
    if (w.kind() == error_kind::damaged) {
      reported = true;
      EXPECT_EQ(w.message(), "Datoteka KORISNIK.MEM je oštećena i ne može se pročitati.");
    }
  EXPECT_TRUE(reported);

  // With a safety copy the start takes the copy's values.
  write(settings::korisnik_copy_mem, {{"korime1", text("Škola")}, {"korgodina", text("2023")}});
  rep = start(r);
  EXPECT_TRUE(rep.copy_read);
  EXPECT_EQ(r.korime1, "Škola");
  EXPECT_EQ(r.korgodina, "2023");
}

TEST_F(settings_files, a_failed_save_leaves_the_old_file) {
  settings::record r;
  r.korime1 = "Škola";
  r.korgodina = "2024";
  ASSERT_TRUE(st.save(r).ok());
  std::string before = bytes(settings::korisnik_mem);

  testing_support::faulty_env faulty;
  settings::store failing(faulty, dir.path(), key);
  r.korgodina = "2025";
  faulty.arm_write(1);
  // The armed write fails through the other store, and the file must still hold the korgodina of
  // 2024 byte for byte.
  EXPECT_FALSE(failing.save(r).ok());
  EXPECT_EQ(bytes(settings::korisnik_mem), before);

  // The three bytes at the end are one UTF-8 character that the file's code page cannot hold. The
  // save is refused as invalid input, with no change to the file.
  r.korime1 = "znak izvan kodne stranice \xE2\x82\xB9";
  auto refused = st.save(r);
  EXPECT_EQ(refused.kind(), error_kind::invalid_input);
  EXPECT_EQ(bytes(settings::korisnik_mem), before);
}

TEST_F(settings_files, a_copy_that_cannot_be_written_is_a_warning) {
  write(settings::korisnik_mem, {{"korime1", text("Škola")}, {"korgodina", text("2024")}});
  testing_support::faulty_env faulty;
  settings::store failing(faulty, dir.path(), key);
  faulty.arm_write(1);
  settings::record r;
  settings::boje b;
  auto rep = failing.restore_at_start(r, b, datod, datdo);
  EXPECT_TRUE(rep.korisnik_read);
  EXPECT_FALSE(rep.copy_written);
  EXPECT_EQ(r.korgodina, "2024");
  // Looked up through the working environment, so the armed fault has no part in the answer.
  EXPECT_FALSE(e.exists(dir.file(settings::korisnik_copy_mem)));
  bool warned = false;
  for (const auto& w : rep.warnings) warned |= w.kind() == error_kind::io;
  EXPECT_TRUE(warned);
}

TEST_F(settings_files, restore_replaces_current_values_and_tells_a_missing_file) {
  settings::record r;
  r.korgodina = "2030";
  std::vector<platform::status> warnings;
  EXPECT_EQ(st.restore(r, warnings).kind(), error_kind::not_found);
  // Unlike restore_at_start, restore does not begin from the defaults: without a file the record
  // stays as it was.
  EXPECT_EQ(r.korgodina, "2030");

  write(settings::korisnik_mem, {{"korgodina", text("2024")}, {"korvrstakur", number(3)}});
  // The file has no korsufnar, so this value must survive. It has no korime1 either, which plain
  // restore accepts, while a start would turn to the copy.
  r.korsufnar = "ostaje";
  ASSERT_TRUE(st.restore(r, warnings).ok());
  EXPECT_EQ(r.korgodina, "2024");
  EXPECT_EQ(r.korvrstakur, 3);
  EXPECT_EQ(r.korsufnar, "ostaje");
}

}  // namespace
