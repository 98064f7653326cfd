// A restore never trades a good table for a bad one: archives crafted with
// Python's zipfile, each with one bad member among the good ones, are
// refused as a whole, naming the member, and the data folder stays byte for
// byte as it was; the same holds for the copy back from a USB stick.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/zip.h"
#include "settings/stick.h"
#include "settings/ucitavanje.h"
#include "support/dataset_fixture.h"
#include "support/run.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::default_env;
using testing_support::run;
using testing_support::temp_dir;

namespace {

// The names of files that differ between two snapshots, for the message.
std::string differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [k, v] : a)
    if (!b.count(k) || b.at(k) != v) out += " " + k;
  for (const auto& [k, v] : b)
    if (!a.count(k)) out += " +" + k;
  return out;
}

// Every file under a folder with its bytes: what "byte for byte" compares.
std::map<std::string, std::string> snapshot(const std::string& dir, const std::string& under = "") {
  std::map<std::string, std::string> out;
  for (const auto& d : default_env().list(dir).value_or({})) {
    const std::string path = dir + "/" + d.name;
    if (d.is_dir) {
      for (auto& [k, v] : snapshot(path, under + d.name + "/")) out[k] = std::move(v);
    } else {
      out[under + d.name] = default_env().read_file(path).value_or("<unreadable>");
    }
  }
  return out;
}

void add_partner(app::workspace& ws, const std::string& code, const std::string& name) {
  auto t = ws.tables.get("kom");
  ASSERT_TRUE(t);
  auto r = t->blank();
  ASSERT_TRUE(r.set_text("skom", code).ok());
  ASSERT_TRUE(r.set_text("komitent", name).ok());
  ASSERT_TRUE(t->append(r).ok());
}

uint32_t live_partners(app::workspace& ws) {
  auto t = ws.tables.get("kom");
  uint32_t n = 0;
  if (t)
    (void)t->scan([&](const dbf::record_view& r) {
      n += r.deleted() ? 0 : 1;
      return true;
    });
  return n;
}

// One member of a crafted archive: its name and its bytes, or the target
// of a symbolic link stored under that name.
struct member {
  std::string name;
  std::string bytes;
  bool link = false;
};

// Writes the archive with Python's zipfile (stored, so that a member's
// bytes can be spoiled after its checksum was taken: `spoil` names it).
std::string crafted_zip(const temp_dir& dir, const std::vector<member>& members,
                        const std::string& spoil = "") {
  std::string script =
      "import sys, zipfile\n"
      "path, spoil = sys.argv[1], sys.argv[2]\n"
      "z = zipfile.ZipFile(path, 'w', zipfile.ZIP_STORED)\n"
      "args = sys.argv[3:]\n"
      "for i in range(0, len(args), 3):\n"
      "    name, source, link = args[i], args[i + 1], args[i + 2] == '1'\n"
      "    data = open(source, 'rb').read()\n"
      "    if link:\n"
      "        info = zipfile.ZipInfo(name)\n"
      "        info.create_system = 3\n"
      "        info.external_attr = 0o120777 << 16\n"
      "        z.writestr(info, data)\n"
      "    else:\n"
      "        z.write(source, name)\n"
      "z.close()\n"
      "if spoil:\n"
      "    z = zipfile.ZipFile(path)\n"
      "    info = z.getinfo(spoil)\n"
      "    z.close()\n"
      "    with open(path, 'r+b') as f:\n"
      "        f.seek(info.header_offset + 26)\n"
      "        head = f.read(4)\n"
      "        at = info.header_offset + 30 + head[0] + 256 * head[1] + head[2] + 256 * head[3]\n"
      "        f.seek(at + info.compress_size // 2)\n"
      "        b = f.read(1)\n"
      "        f.seek(at + info.compress_size // 2)\n"
      "        f.write(bytes([b[0] ^ 0xFF]))\n";
  std::vector<std::string> args = {testing_support::debian_python(), "-c", script,
                                   dir.file("crafted.zip"), spoil};
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string source = dir.file("member" + std::to_string(i));
    EXPECT_TRUE(default_env().write_file_atomic(source, members[i].bytes).ok());
    args.push_back(members[i].name);
    args.push_back(source);
    args.push_back(members[i].link ? "1" : "0");
  }
  auto r = run(args);
  EXPECT_EQ(r.code, 0) << r.out;
  return dir.file("crafted.zip");
}

// The data set's tables as they are now, each as an archive member.
std::vector<member> data_set_members(const std::string& dir) {
  std::vector<member> out;
  for (const char* t : {"kom", "promet", "vod", "oje"})
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
      const std::string name = std::string(t) + ext;
      auto bytes = default_env().read_file(dir + "/" + name);
      if (bytes) out.push_back({name, *bytes});
    }
  return out;
}

void replace_member(std::vector<member>& m, const std::string& name, std::string bytes,
                    bool link = false) {
  for (auto& x : m)
    if (x.name == name) {
      x.bytes = std::move(bytes);
      x.link = link;
      return;
    }
  m.push_back({name, std::move(bytes), link});
}

// A table of the partners' name with another layout: "skom" a number.
std::string partners_of_another_layout(const temp_dir& dir) {
  dbf::table_def def = data::find_table("kom")->def;
  for (auto& f : def.fields)
    if (f.name == "skom") f = dbf::numeric("skom", 10);
  def.tags.clear();
  const std::string path = dir.file("drugi/kom.dbf");
  EXPECT_TRUE(default_env().make_dirs(dir.file("drugi")).ok());
  auto t = dbf::table::create(default_env(), path, def);
  EXPECT_TRUE(t.ok()) << t.error().describe();
  t->reset();
  return default_env().read_file(path).value_or("");
}

// The data set's tables as archive members, with a third partner in
// "kom": what a good restore brings.
std::vector<member> good_members(testing_support::dataset_fixture& set) {
  std::vector<member> good;
  temp_dir other;
  for (const char* f : {"kom.dbf", "kom.cdx", "kom.fpt"})
    EXPECT_TRUE(default_env().copy_file(set.dir.file(f), other.file(f)).ok()) << f;
  auto t = dbf::table::open(default_env(), other.file("kom.dbf"),
                            {.tags = data::find_table("kom")->def.tags});
  EXPECT_TRUE(t.ok()) << t.error().describe();
  if (!t) return good;
  auto r = (*t)->blank();
  EXPECT_TRUE(r.set_text("skom", "3").ok());
  EXPECT_TRUE((*t)->append(r).ok());
  t->reset();
  good = data_set_members(set.dir.path());
  replace_member(good, "kom.dbf", *default_env().read_file(other.file("kom.dbf")));
  replace_member(good, "kom.cdx", *default_env().read_file(other.file("kom.cdx")));
  return good;
}

// The bytes of member `name`.
std::string& bytes_of(std::vector<member>& m, const std::string& name) {
  for (auto& x : m)
    if (x.name == name) return x.bytes;
  m.push_back({name, ""});
  return m.back().bytes;
}

size_t header_length(const std::string& dbf) {
  return static_cast<size_t>(dbf[8] & 0xFF) + 256 * static_cast<size_t>(dbf[9] & 0xFF);
}

size_t record_length(const std::string& dbf) {
  return static_cast<size_t>(dbf[10] & 0xFF) + 256 * static_cast<size_t>(dbf[11] & 0xFF);
}

TEST(restore, an_archive_with_one_bad_table_is_refused_whole_and_the_data_stays_as_it_was) {
  testing_support::dataset_fixture set;
  app::workspace& ws = *set.ws;
  add_partner(ws, "1", "Stari partner");
  add_partner(ws, "2", "Drugi partner");
  temp_dir z;
  // The archive's good state: a third partner that a good restore brings.
  std::vector<member> good = good_members(set);
  if (HasFatalFailure()) return;
  const std::string kom = *default_env().read_file(set.dir.file("kom.dbf"));
  const std::string header_only =
      kom.substr(0, static_cast<size_t>(kom[8] & 0xFF) + 256 * static_cast<size_t>(kom[9] & 0xFF));

  struct row {
    const char* what;
    std::function<std::vector<member>()> members;
    std::string spoil;  // a member whose bytes fail their checksum
    std::string names;  // a file the message names besides kom.dbf
  } rows[] = {
      {"one byte and 200 zeros",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", std::string(1, '\x03') + std::string(200, '\0'));
         return m;
       }},
      {"a link to another file",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", set.dir.file("promet.dbf"), true);
         return m;
       }},
      {"a table cut short",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", kom.substr(0, kom.size() - 40));
         return m;
       }},
      {"a header that counts records it lacks",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", header_only);
         return m;
       }},
      {"a member that fails its checksum", [&] { return good; }, "kom.dbf"},
      {"the postings under the partners' name",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", *default_env().read_file(set.dir.file("promet.dbf")));
         return m;
       }},
      {"a field of another kind",
       [&] {
         auto m = good;
         replace_member(m, "kom.dbf", partners_of_another_layout(z));
         return m;
       }},
      {"records of random bytes under a sound header",
       [&] {
         auto m = good;
         std::string& kom3 = bytes_of(m, "kom.dbf");
         std::mt19937 rng(4);
         for (size_t i = header_length(kom3); i + 1 < kom3.size(); ++i)
           kom3[i] = static_cast<char>(rng());
         return m;
       }},
      {"a record whose key is not the one its index holds",
       [&] {
         auto m = good;
         // The second partner's code "2" becomes "9": a sound record of
         // sound fields that its own index does not know.
         std::string& kom3 = bytes_of(m, "kom.dbf");
         const size_t at = header_length(kom3) + record_length(kom3) + 1;
         EXPECT_EQ(kom3[at], '2');
         kom3[at] = '9';
         return m;
       }},
      {"a table without its memo file",
       [&] {
         auto m = good;
         std::erase_if(m, [](const member& x) { return x.name == "kom.fpt"; });
         return m;
       },
       "", "kom.fpt"},
  };
  app::silent_ui ui;
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    const auto before = snapshot(set.dir.path());
    const std::string archive = crafted_zip(z, c.members(), c.spoil);
    auto st = settings::vrati_arhivu(ws, archive, "", ui);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find("kom.dbf"), std::string::npos) << st.message();
    if (!c.names.empty())
      EXPECT_NE(st.message().find(c.names), std::string::npos) << st.message();
    const auto after = snapshot(set.dir.path());
    EXPECT_TRUE(after == before) << "the data folder changed:" << differences(before, after);
    // The tables the program had open are still open and unchanged.
    EXPECT_EQ(live_partners(ws), 2u);
  }

  // The good archive comes back, and a damaged index file of it is built
  // anew on the way, with the user told.
  std::vector<member> damaged_index = good;
  for (auto& m : damaged_index)
    if (m.name == "kom.cdx") m.bytes.replace(1024, 512, std::string(512, '\x5A'));
  struct recording_ui : app::silent_ui {
    std::vector<std::string> told;
    void info(const std::string& text, const std::string&) override { told.push_back(text); }
  } told;
  auto st = settings::vrati_arhivu(ws, crafted_zip(z, damaged_index), "", told);
  ASSERT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(live_partners(ws), 3u);
  ASSERT_FALSE(told.told.empty());
  EXPECT_NE(told.told.back().find("kom.cdx"), std::string::npos) << told.told.back();
  for (const auto& d : default_env().list(set.dir.path()).value_or({})) {
    EXPECT_EQ(d.name.find(".prije"), std::string::npos) << d.name;
    EXPECT_EQ(d.name.find(".ucitan"), std::string::npos) << d.name;
  }
  if (!testing_support::xbase_program().empty()) {
    ws.tables.close_all();
    auto verify = testing_support::xbase({"verify", set.dir.file("kom.dbf")});
    EXPECT_EQ(verify.code, 0) << verify.out;
  }
}

TEST(restore, a_copy_back_from_a_stick_with_a_damaged_table_changes_nothing) {
  testing_support::dataset_fixture set;
  app::workspace& ws = *set.ws;
  add_partner(ws, "1", "Stari partner");
  temp_dir stick, backups;
  ws.settings.korstick = stick.path();
  const std::string on_stick = settings::mapa_sticka(stick.path(), set.dir.path());
  ASSERT_TRUE(default_env().make_dirs(on_stick).ok());
  // The stick's copy: the program's settings, its postings and a partners'
  // table that is one byte and zeros.
  ASSERT_TRUE(ws.save_settings().ok());
  for (const char* n : {"korisnik.mem", "promet.dbf", "promet.cdx"}) {
    auto st =
        default_env().copy_file(data::file_path(default_env(), set.dir.path(), n), on_stick + n);
    ASSERT_TRUE(st.ok()) << n << ": " << st.describe();
  }
  ASSERT_TRUE(
      default_env()
          .write_file_atomic(on_stick + "kom.dbf", std::string(1, '\x03') + std::string(200, '\0'))
          .ok());
  app::scripted_confirmer confirmer;
  confirmer.on_stopu = [](const std::string&) { return std::string(app::pot_da); };
  std::vector<std::string> messages;
  settings::stick_veze v;
  v.confirmer = &confirmer;
  v.poruka = [&](const std::string& t, const std::string&) { messages.push_back(t); };
  v.backup_dir = backups.path();
  // The start-up's own repairs of a new data set, which every reopening of
  // the tables runs, are done before the snapshot.
  app::silent_ui ui;
  ASSERT_TRUE(app::reopen_tables(ws, ui));
  const auto before = snapshot(set.dir.path());

  auto out = settings::ucitaj_sa_sticka(ws, v);
  EXPECT_FALSE(out.kopirano);
  EXPECT_NE(out.poruka.find("kom.dbf"), std::string::npos) << out.poruka;
  EXPECT_TRUE(messages.empty()) << messages[0];
  // The settings saved before the copy and the error log are all it wrote.
  auto data_only = [](std::map<std::string, std::string> m) {
    for (auto it = m.begin(); it != m.end();)
      it = it->first == "korisnik.mem" || it->first.ends_with(".007") ? m.erase(it) : std::next(it);
    return m;
  };
  const auto after = data_only(snapshot(set.dir.path()));
  EXPECT_TRUE(after == data_only(before))
      << "the working folder changed:" << differences(data_only(before), after);
  EXPECT_EQ(live_partners(ws), 1u);
}

TEST(restore, a_table_another_program_holds_open_or_locked_is_never_replaced) {
  REQUIRE_XBASE();
  testing_support::dataset_fixture set;
  app::workspace& ws = *set.ws;
  add_partner(ws, "1", "Stari partner");
  add_partner(ws, "2", "Drugi partner");
  temp_dir z;
  const std::vector<member> good = good_members(set);
  if (HasFatalFailure()) return;
  const std::string archive = crafted_zip(z, good);
  const std::string kom = set.dir.file("kom.dbf");
  app::silent_ui ui;
  auto refused = [&](const std::string& why) {
    auto st = settings::vrati_arhivu(ws, archive, "", ui);
    ASSERT_FALSE(st.ok()) << why;
    EXPECT_EQ(st.kind(), platform::error_kind::locked) << st.describe();
    EXPECT_NE(st.message().find("Tablicu kom "), std::string::npos) << st.message();
    EXPECT_NE(st.message().find("Ništa nije učitano"), std::string::npos) << st.message();
  };

  // Held open exclusively, a record locked, the whole file locked.
  const std::vector<std::vector<std::string>> holds = {
      {"own", kom, "120"}, {"hold", kom, "1", "120"}, {"hold", kom, "0", "120"}};
  for (const auto& args : holds) {
    SCOPED_TRACE(args[0] + " " + args[args.size() - 2]);
    // This program has the tables open as the start-up left them; an
    // exclusive open of the other program needs them closed first.
    ws.tables.close_all();
    {
      testing_support::xbase_running other(args);
      ASSERT_EQ(other.first_line(), "held");
      ASSERT_TRUE(app::reopen_tables(ws, ui) || args[0] == "own");
      refused(args[0]);
      other.stop();
    }
    ASSERT_TRUE(app::reopen_tables(ws, ui));
    EXPECT_EQ(live_partners(ws), 2u);
  }

  // The other program appends under record locks meanwhile: every record it
  // confirmed is there afterwards, and nothing of the archive.
  {
    testing_support::xbase_running other(
        {"append", kom, "3000", "skom=A#", "komitent=Drugi program #"});
    for (int i = 0; i < 3000; ++i) {
      auto t = dbf::table::open(default_env(), kom, {.read_only = true});
      ASSERT_TRUE(t.ok());
      if ((*t)->count() > 2) break;
      default_env().pause(5);
    }
    refused("append");
    auto done = other.finish();
    EXPECT_EQ(done.code, 0) << done.out;
    EXPECT_NE(done.out.find("3002"), std::string::npos) << done.out;
  }
  ASSERT_TRUE(app::reopen_tables(ws, ui));
  EXPECT_EQ(live_partners(ws), 3002u);
  ws.tables.close_all();
  auto verify = testing_support::xbase({"verify", kom});
  EXPECT_EQ(verify.code, 0) << verify.out;
  auto dumped = testing_support::xbase({"dump", kom});
  EXPECT_EQ(testing_support::dumped_records(dumped.out, true).size(), 3002u);
  // Once let go, the archive comes back.
  ASSERT_TRUE(app::reopen_tables(ws, ui));
  auto st = settings::vrati_arhivu(ws, archive, "", ui);
  ASSERT_TRUE(st.ok()) << st.describe();
  EXPECT_EQ(live_partners(ws), 3u);
}

}  // namespace
