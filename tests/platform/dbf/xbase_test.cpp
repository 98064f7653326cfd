// The engine against the second dBase engine of the family (xbase, built on
// another FoxPro-compatible implementation): what we write into a table's
// .cdx must read the same there, what it writes must show in our orders,
// and each program's locks must keep the other out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <set>

#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "support/dbf_orders.h"
#include "support/start_together.h"
#include "support/temp_dir.h"
#include "support/xbase.h"

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::default_env;
using platform::error_kind;
using testing_support::dumped_records;
using testing_support::exit_code;
using testing_support::records_in_order;
using testing_support::temp_dir;
using testing_support::xbase;
using testing_support::xbase_running;

namespace {

dbf::table_def book(bool with_tags = true) {
  dbf::table_def def;
  def.name = "knjiga";
  def.fields = {dbf::character("sifra", 10), dbf::character("naziv", 30),
                dbf::numeric("iznos", 12, 2), dbf::date_field("datum"), dbf::logical("zaklj")};
  if (with_tags)
    def.tags = {
        {"sifra", "sifra", "", false, true, ""},
        {"naziv", "UPPER(naziv)", "", false, false, "hr"},
        {"iznos", "iznos", "", false, false, ""},
        {"datumd", "datum", "", true, false, ""},
        {"pozitivni", "sifra", "iznos > 0", false, false, ""},
        {"zaklj", "zaklj", "", false, false, ""},
        {"spoj", "DTOS(datum)+sifra", "", false, false, ""},
    };
  return def;
}

// Names with the Croatian letters the second engine's own check compares
// the way its index does (Č Š Ž Đ, not Ć, whose place it sees otherwise).
const char* const names[] = {"Čakovec d.o.o.", "Šibenik", "Županja", "Đakovo", "dugo selo",
                             "Zagreb",         "Sisak",   "Cavtat",  "Drniš",  "zadar",
                             "Čazma",          "Split",   "Osijek",  "Ston",   "Žminj"};

void set_row(dbf::record& r, int i, std::mt19937& rng) {
  ASSERT_TRUE(r.set_text("naziv", names[rng() % std::size(names)]).ok());
  ASSERT_TRUE(
      r.set_number("iznos", decimal::from_units(static_cast<int64_t>(rng() % 200001) - 100000, 2))
          .ok());
  ASSERT_TRUE(r.set_date("datum",
                         rng() % 7 ? *date::from_ymd(2024, 1 + rng() % 12, 1 + rng() % 28) : date())
                  .ok());
  ASSERT_TRUE(r.set_flag("zaklj", rng() % 2).ok());
  (void)i;
}

void append_rows(dbf::table& t, int from, int n, std::mt19937& rng) {
  for (int i = from; i < from + n; ++i) {
    auto r = t.blank();
    ASSERT_TRUE(r.set_text("sifra", "S" + std::to_string(i)).ok());
    set_row(r, i, rng);
    auto st = t.append(r);
    ASSERT_TRUE(st.ok()) << st.error().describe();
  }
}

void expect_verified(const std::string& path) {
  auto v = xbase({"verify", path});
  EXPECT_EQ(v.code, 0) << v.out;
}

void expect_same_orders(const std::string& path, const std::shared_ptr<dbf::table>& t) {
  for (const auto& tag : t->tags()) {
    SCOPED_TRACE(tag.name);
    auto d = xbase({"dump", path, tag.name});
    ASSERT_EQ(d.code, 0);
    // A unique tag of the family keeps one record of each key; ours has no
    // two live records with one key, and those are the ones it keeps.
    EXPECT_EQ(dumped_records(d.out, tag.unique), records_in_order(t, tag.name, tag.unique));
  }
}

}  // namespace

TEST(xbase, reads_the_tags_we_keep_in_the_order_we_keep_them) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("knjiga.dbf");
  std::mt19937 rng(7);
  auto t = dbf::table::create(default_env(), path, book());
  ASSERT_TRUE(t.ok()) << t.error().describe();
  std::shared_ptr<dbf::table> tab = std::move(*t);
  append_rows(*tab, 1, 400, rng);

  auto tags = xbase({"tags", path});
  ASSERT_EQ(tags.code, 0);
  EXPECT_EQ(testing_support::lines(tags.out),
            (std::vector<std::string>{"SIFRA|sifra||400|unique", "NAZIV|UPPER(naziv)||400",
                                      "IZNOS|iznos||400", "DATUMD|datum||400|descending",
                                      "POZITIVNI|sifra|iznos > 0|" +
                                          std::to_string(records_in_order(tab, "pozitivni").size()),
                                      "ZAKLJ|zaklj||400", "SPOJ|DTOS(datum)+sifra||400"}));
  expect_verified(path);
  expect_same_orders(path, tab);

  // Keys changed, records deleted and recalled, more appended.
  for (int i = 0; i < 120; ++i) {
    uint32_t recno = 1 + rng() % tab->count();
    ASSERT_TRUE(tab->update(recno,
                            [&](dbf::record& r) {
                              set_row(r, i, rng);
                              return platform::status();
                            })
                    .ok());
  }
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(tab->remove(1 + rng() % tab->count()).ok());
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(tab->recall(1 + rng() % tab->count()).ok());
  append_rows(*tab, 401, 100, rng);
  expect_verified(path);
  expect_same_orders(path, tab);

  // Pack and zap build the file anew.
  tab.reset();
  auto ex = dbf::table::open(default_env(), path, {.mode = dbf::share_mode::exclusive});
  ASSERT_TRUE(ex.ok()) << ex.error().describe();
  ASSERT_TRUE((*ex)->pack().ok());
  ex->reset();
  tab = *dbf::table::open(default_env(), path);
  EXPECT_LT(tab->count(), 500u);
  expect_verified(path);
  expect_same_orders(path, tab);
  tab.reset();
  ex = dbf::table::open(default_env(), path, {.mode = dbf::share_mode::exclusive});
  ASSERT_TRUE((*ex)->zap().ok());
  ex->reset();
  auto after = xbase({"tags", path});
  EXPECT_NE(after.out.find("NAZIV|UPPER(naziv)||0"), std::string::npos) << after.out;
  expect_verified(path);
}

// Long runs of appends into an exclusive open hold their keys back and put
// them in in key order, many into one leaf between descents: runs of equal
// keys that split their leaves half way, keys past the last one, keys
// changed and records deleted in between (which put the held keys in
// first), all stand in the file as the other program orders them, after
// the run and after more appends by a shared open.
TEST(xbase, long_runs_of_appends_in_an_exclusive_open_stand_in_the_file_in_order) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("knjiga.dbf");
  std::mt19937 rng(23);
  dbf::table_def def = book();
  // No unique tag: its check reads the tree at every append.
  def.tags.erase(def.tags.begin());
  {
    auto t = dbf::table::create(default_env(), path, def, {dbf::share_mode::exclusive});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    // The first run holds back more keys than wait at most; the codes
    // grow, so that their keys go past the last one into the last leaf,
    // whose page and those above it split.
    int from = 1;
    for (int n : {6000, 1500, 1500}) {
      for (int i = from; i < from + n; ++i) {
        auto r = (*t)->blank();
        char code[16];
        std::snprintf(code, sizeof code, "K%08d", i);
        ASSERT_TRUE(r.set_text("sifra", code).ok());
        set_row(r, i, rng);
        ASSERT_TRUE((*t)->append(r).ok());
      }
      from += n;
      for (int i = 0; i < 40; ++i)
        ASSERT_TRUE((*t)->update(1 + rng() % (*t)->count(),
                                 [&](dbf::record& r) {
                                   set_row(r, i, rng);
                                   return platform::status();
                                 })
                        .ok());
      ASSERT_TRUE((*t)->remove(1 + rng() % (*t)->count()).ok());
    }
    ASSERT_TRUE((*t)->flush().ok());
  }
  expect_verified(path);
  auto t = dbf::table::open(default_env(), path, {.tags = def.tags});
  ASSERT_TRUE(t.ok()) << t.error().describe();
  std::shared_ptr<dbf::table> tab = std::move(*t);
  expect_same_orders(path, tab);
  append_rows(*tab, 9001, 300, rng);
  expect_verified(path);
  expect_same_orders(path, tab);
}

TEST(xbase, names_stand_in_the_same_croatian_order_in_both_programs) {
  REQUIRE_XBASE();
  // Every Croatian letter, small and capital, in a tag of the text itself
  // and one of its capitals. (The second engine's own check compares texts
  // in another order than its index keeps, so only the order is compared.)
  temp_dir dir;
  const std::string path = dir.file("imena.dbf");
  dbf::table_def def;
  def.name = "imena";
  def.fields = {dbf::character("ime", 20)};
  def.tags = {{"ime", "ime", "", false, false, ""},
              {"gornja", "UPPER(ime)", "", false, false, "hr"},
              {"padajuca", "UPPER(ime)", "", true, false, "hr"}};
  auto t = dbf::table::create(default_env(), path, def);
  ASSERT_TRUE(t.ok());
  for (const char* n :
       {"Zagreb", "ana",  "Ana",   "Čakovec", "Ćuk",     "cvijet", "Dubrovnik", "Đakovo",
        "džem",   "Džep", "šuma",  "Sisak",   "Žabac",   "zebra",  "ljubav",    "Lika",
        "Njiva",  "nada", "ćevap", "čaj",     "Šibenik", "Cres",   "Ćiro",      "Čiovo"}) {
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("ime", n).ok());
    ASSERT_TRUE((*t)->append(r).ok());
  }
  expect_same_orders(path, *t);
  // Capitals by the Croatian alphabet: C Č Ć D Đ ... S Š ... Z Ž.
  dbf::view v(*t);
  ASSERT_TRUE(v.set_order("gornja").ok());
  std::vector<std::string> firsts;
  ASSERT_TRUE(v.for_each([&](const dbf::record_view& r) {
                 std::string s = r.text(0);
                 firsts.push_back(s);
                 return true;
               }).ok());
  auto pos = [&](const std::string& n) {
    return std::find(firsts.begin(), firsts.end(), n) - firsts.begin();
  };
  EXPECT_LT(pos("Cres"), pos("Čakovec"));
  EXPECT_LT(pos("Čiovo"), pos("Ćiro"));
  EXPECT_LT(pos("Ćuk"), pos("Dubrovnik"));
  EXPECT_LT(pos("Džep"), pos("Đakovo"));
  EXPECT_LT(pos("Sisak"), pos("Šibenik"));
  EXPECT_LT(pos("zebra"), pos("Žabac"));
}

TEST(xbase, a_tag_the_other_program_made_is_kept_in_step) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("knjiga.dbf");
  std::mt19937 rng(11);
  {
    auto t = dbf::table::create(default_env(), path, book());
    ASSERT_TRUE(t.ok());
    append_rows(**t, 1, 200, rng);
  }
  auto made = xbase({"index", path, "VELIKI", "UPPER(naziv)+sifra", "iznos > 500"});
  ASSERT_EQ(made.code, 0);
  auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
  ASSERT_TRUE(t.ok()) << t.error().describe();
  append_rows(**t, 201, 150, rng);
  for (int i = 0; i < 80; ++i)
    ASSERT_TRUE((*t)->update(1 + rng() % (*t)->count(),
                             [&](dbf::record& r) {
                               set_row(r, i, rng);
                               return platform::status();
                             })
                    .ok());
  expect_verified(path);
  auto d = xbase({"dump", path, "VELIKI"});
  ASSERT_EQ(d.code, 0);
  auto ours = records_in_order(*t, "veliki");
  EXPECT_EQ(dumped_records(d.out), ours);
  EXPECT_FALSE(ours.empty());
  // And after a pack, which builds the file anew, the tag is still there.
  t->reset();
  auto ex = dbf::table::open(default_env(), path,
                             {.mode = dbf::share_mode::exclusive, .tags = book().tags});
  ASSERT_TRUE((*ex)->remove(3).ok());
  ASSERT_TRUE((*ex)->pack().ok());
  ex->reset();
  auto tags = xbase({"tags", path});
  EXPECT_NE(tags.out.find("VELIKI|UPPER(naziv)+sifra|iznos > 500|"), std::string::npos) << tags.out;
  expect_verified(path);
}

TEST(xbase, appends_of_both_programs_at_once_lose_nothing) {
  REQUIRE_XBASE();
  temp_dir dir;
  const std::string path = dir.file("knjiga.dbf");
  std::mt19937 rng(5);
  auto t = dbf::table::create(default_env(), path, book());
  ASSERT_TRUE(t.ok());
  append_rows(**t, 1, 50, rng);
  auto sum = [&](dbf::table& tab) {
    decimal s;
    EXPECT_TRUE(tab.scan([&](const dbf::record_view& r) {
                     s += r.number(2);
                     return true;
                   })
                    .ok());
    return s;
  };
  const decimal before = sum(**t);
  constexpr int theirs = 300, ours = 300;
  {
    // Their records carry the running number as amount: 1 + ... + 300.
    xbase_running other(
        {"append", path, std::to_string(theirs), "sifra=X#", "naziv=Tuđi #", "iznos=#"});
    for (int i = 0; i < ours; ++i) {
      auto r = (*t)->blank();
      ASSERT_TRUE(r.set_text("sifra", "N" + std::to_string(i)).ok());
      ASSERT_TRUE(r.set_text("naziv", "Naš").ok());
      ASSERT_TRUE(r.set_number("iznos", decimal(1)).ok());
      auto st = (*t)->append(r);
      ASSERT_TRUE(st.ok()) << st.error().describe();
    }
    ASSERT_EQ(other.finish().code, 0);
  }
  ASSERT_TRUE((*t)->refresh().ok());
  EXPECT_EQ((*t)->count(), 50u + theirs + ours);
  EXPECT_EQ(sum(**t), before + decimal(theirs * (theirs + 1) / 2 + ours));
  // Their records are in our orders at their next use, ours in theirs.
  dbf::view v(*t);
  ASSERT_TRUE(v.set_order("sifra").ok());
  EXPECT_TRUE(*v.seek("X300"));
  EXPECT_TRUE(*v.seek("N299"));
  EXPECT_EQ(records_in_order(*t, "naziv").size(), 50u + theirs + ours);
  expect_verified(path);
  expect_same_orders(path, *t);
}

namespace {

// A child process that appends `n` records in batches of one to seven
// (sifra = prefix + number, iznos = the number) and exits 0; `together`,
// batches of one to eighty, the records of each appended at once.
int batched_appender(const std::string& path, const std::string& prefix, int n,
                     bool together = false) {
  auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
  if (!t) return 2;
  std::mt19937 rng(static_cast<unsigned>(prefix[0]));
  for (int i = 0; i < n;) {
    dbf::append_batch batch(t->get());
    std::vector<dbf::record> rs;
    for (int k = 1 + static_cast<int>(rng() % (together ? 80 : 7)); k > 0 && i < n; --k, ++i) {
      auto r = (*t)->blank();
      if (!r.set_text("sifra", prefix + std::to_string(i)).ok()) return 3;
      if (!r.set_text("naziv", names[rng() % std::size(names)]).ok()) return 3;
      if (!r.set_number("iznos", decimal(i)).ok()) return 3;
      if (together)
        rs.push_back(std::move(r));
      else if (!(*t)->append(r).ok())
        return 4;
    }
    if (!rs.empty() && !(*t)->append_many(rs).ok()) return 4;
    if (!batch.finish().ok()) return 5;
  }
  return 0;
}

pid_t fork_child(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

}  // namespace

TEST(xbase, batched_appends_of_two_processes_and_the_other_program_at_once_lose_nothing) {
  REQUIRE_XBASE();
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "the records of a batch at once" : "one by one");
    temp_dir dir;
    const std::string path = dir.file("knjiga.dbf");
    std::mt19937 rng(6);
    {
      auto t = dbf::table::create(default_env(), path, book());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 1, 50, rng);
    }
    constexpr int ours = 1500, theirs = 300;
    {
      xbase_running other({"append", path, std::to_string(theirs), "sifra=X#", "iznos=#"});
      pid_t a = fork_child([&] { return batched_appender(path, "A", ours, together); });
      pid_t b = fork_child([&] { return batched_appender(path, "B", ours, together); });
      EXPECT_EQ(exit_code(a), 0);
      EXPECT_EQ(exit_code(b), 0);
      ASSERT_EQ(other.finish().code, 0);
    }
    auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
    ASSERT_TRUE(t.ok());
    EXPECT_EQ((*t)->count(), 50u + 2 * ours + theirs);
    // Every record once, with its amount.
    std::set<std::string> codes;
    ASSERT_TRUE((*t)->scan([&](const dbf::record_view& r) {
                      const std::string code = r.text(0);
                      EXPECT_TRUE(codes.insert(code).second) << code;
                      if (code[0] == 'A' || code[0] == 'B') {
                        EXPECT_EQ(r.number(2), decimal(std::stoi(code.substr(1)))) << code;
                      }
                      return true;
                    })
                    .ok());
    EXPECT_EQ(codes.size(), 50u + 2 * ours + theirs);
    expect_verified(path);
    expect_same_orders(path, *t);
    EXPECT_TRUE((*t)->take_notices().empty());
  }
}

namespace {

// A child process that gives the first `n` records other names, `passes`
// times over, and exits 0.
int renamer(const std::string& path, int n, int passes) {
  auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
  if (!t) return 2;
  for (int p = 0; p < passes; ++p)
    for (int i = 1; i <= n; ++i) {
      auto r = (*t)->read(static_cast<uint32_t>(i));
      if (!r) return 3;
      if (!r->set_text("naziv", names[(i + p) % std::size(names)]).ok()) return 3;
      if (!(*t)->write(*r).ok()) return 4;
    }
  return 0;
}

bool running(pid_t pid, int& code) {
  int st = 0;
  if (::waitpid(pid, &st, WNOHANG) != pid) return true;
  code = WIFEXITED(st) ? WEXITSTATUS(st) : 100;
  return false;
}

}  // namespace

TEST(xbase, orders_loaded_while_other_processes_append_and_change_keys_find_no_damage) {
  REQUIRE_XBASE();
  // An order loaded from the index file while others write: a record whose
  // keys another process is putting in, or has just put in, is no damage,
  // and the file is neither given up nor marked unfinished for it.
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "the records of a batch at once" : "one by one");
    temp_dir dir;
    const std::string path = dir.file("knjiga.dbf");
    std::mt19937 rng(8);
    {
      auto t = dbf::table::create(default_env(), path, book());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 1, 100, rng);
    }
    constexpr int ours = 1500;
    auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
    ASSERT_TRUE(t.ok());
    pid_t writers[] = {fork_child([&] { return batched_appender(path, "A", ours, together); }),
                       fork_child([&] { return batched_appender(path, "B", ours, together); }),
                       fork_child([&] { return renamer(path, 100, 10); })};
    int codes[] = {-1, -1, -1};
    int loads = 0;
    for (bool any = true; any;) {
      any = false;
      for (int w = 0; w < 3; ++w)
        if (codes[w] < 0 && running(writers[w], codes[w])) any = true;
      ASSERT_TRUE((*t)->refresh().ok());
      for (const char* tag : {"naziv", "iznos", "spoj"}) {
        auto o = (*t)->order_of(tag);
        ASSERT_TRUE(o.ok()) << tag << ": " << o.error().describe();
      }
      ++loads;
      auto notices = (*t)->take_notices();
      ASSERT_TRUE(notices.empty()) << "load " << loads << ": " << notices[0];
    }
    for (int w = 0; w < 3; ++w) EXPECT_EQ(codes[w], 0) << w;
    ASSERT_TRUE((*t)->refresh().ok());
    EXPECT_EQ((*t)->count(), 100u + 2 * ours);
    EXPECT_EQ(records_in_order(*t, "naziv").size(), 100u + 2 * ours);
    EXPECT_TRUE((*t)->take_notices().empty());
    expect_verified(path);
    expect_same_orders(path, *t);
  }
}

TEST(xbase, a_batch_cut_short_by_kill_is_found_and_rebuilt_at_the_next_use) {
  REQUIRE_XBASE();
  // Killed with the keys of k appends of its batch not yet in the index
  // file (40 crosses the part that goes in on its own): every record the
  // table holds is kept, and the next open that loads an order finds the
  // missing keys and builds the file anew.
  for (int k : {1, 5, 40}) {
    SCOPED_TRACE(std::to_string(k) + " appends of the batch");
    temp_dir dir;
    const std::string path = dir.file("knjiga.dbf");
    std::mt19937 rng(7);
    {
      auto t = dbf::table::create(default_env(), path, book());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 1, 300, rng);
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
      if (!t) ::_exit(2);
      (*t)->begin_batch();
      for (int i = 0; i < k; ++i) {
        auto r = (*t)->blank();
        if (!r.set_text("sifra", "K" + std::to_string(i)).ok()) ::_exit(3);
        if (!r.set_text("naziv", "Prekinuti").ok()) ::_exit(3);
        if (!r.set_number("iznos", decimal(i + 1)).ok()) ::_exit(3);
        if (!(*t)->append(r).ok()) ::_exit(4);
      }
      char c = 'k';
      if (::write(ready[1], &c, 1) != 1) ::_exit(5);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    EXPECT_EQ(exit_code(child), 100);
    EXPECT_NE(xbase({"verify", path}).code, 0) << "the kill left nothing to find";

    auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    EXPECT_EQ((*t)->count(), 300u + k);
    for (const auto& tag : book().tags) ASSERT_TRUE((*t)->order_of(tag.name).ok()) << tag.name;
    auto notices = (*t)->take_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("izgrađena ponovo"), std::string::npos) << notices[0];
    dbf::view v(*t);
    ASSERT_TRUE(v.set_order("sifra").ok());
    for (int i = 0; i < k; ++i) EXPECT_TRUE(*v.seek("K" + std::to_string(i))) << i;
    EXPECT_EQ(records_in_order(*t, "naziv").size(), 300u + k);
    expect_verified(path);
    expect_same_orders(path, *t);
  }
}

TEST(xbase, locks_of_either_program_keep_the_other_out) {
  REQUIRE_XBASE();
  for (bool with_index : {true, false}) {
    SCOPED_TRACE(with_index ? "with a .cdx" : "without a .cdx");
    temp_dir dir;
    const std::string path = dir.file("knjiga.dbf");
    std::mt19937 rng(3);
    {
      auto t = dbf::table::create(default_env(), path, book(with_index));
      ASSERT_TRUE(t.ok());
      append_rows(**t, 1, 10, rng);
    }
    EXPECT_EQ(default_env().exists(dir.file("knjiga.cdx")), with_index);
    auto t = dbf::table::open(default_env(), path, {.lock_timeout_ms = 300});
    ASSERT_TRUE(t.ok());
    {
      // Their record lock: our write of that record waits, fails with the
      // lock message and writes nothing.
      xbase_running hold({"hold", path, "3", "1.5"});
      ASSERT_EQ(hold.first_line(), "held");
      auto st = (*t)->update(3, [](dbf::record& r) { return r.set_text("naziv", "moje"); });
      EXPECT_EQ(st.kind(), error_kind::locked);
      EXPECT_NE(st.message().find("koristi drugi korisnik"), std::string::npos) << st.message();
      EXPECT_NE((*t)->read(3)->text("naziv"), "moje");
      EXPECT_TRUE((*t)->update(4, [](dbf::record& r) { return r.set_text("naziv", "moje"); }).ok());
    }
    {
      // Their lock of the whole file keeps our writes and appends out.
      xbase_running hold({"hold", path, "0", "1.5"});
      ASSERT_EQ(hold.first_line(), "held");
      EXPECT_EQ((*t)->update(5, [](dbf::record& r) { return r.set_text("naziv", "x"); }).kind(),
                error_kind::locked);
      auto r = (*t)->blank();
      EXPECT_EQ((*t)->append(r).error().kind(), error_kind::locked);
      EXPECT_EQ((*t)->count(), 10u);
    }
    // Our record lock: their change of it is refused.
    ASSERT_TRUE((*t)->lock_record(6).ok());
    auto refused = xbase({"replace", path, "6", "naziv=tuđe"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "locked\n");
    EXPECT_EQ(xbase({"replace", path, "7", "naziv=tuđe"}).code, 0);
    ASSERT_TRUE((*t)->unlock_record(6).ok());
    EXPECT_EQ(xbase({"replace", path, "6", "naziv=tuđe"}).code, 0);
    // Our lock of the whole file: none of theirs.
    ASSERT_TRUE((*t)->lock_file().ok());
    EXPECT_EQ(xbase({"replace", path, "8", "naziv=tuđe"}).out, "locked\n");
    ASSERT_TRUE((*t)->unlock_file().ok());
    EXPECT_EQ(xbase({"replace", path, "8", "naziv=tuđe"}).code, 0);
    // Exclusive use, either way round.
    {
      auto shared_theirs = xbase({"own", path, "1"});
      EXPECT_EQ(shared_theirs.out, "in use\n");  // our shared open keeps their exclusive one out
    }
    t->reset();
    {
      xbase_running own({"own", path, "1.5"});
      ASSERT_EQ(own.first_line(), "held");
      // Our open waits a little, less than they hold it.
      auto mine = dbf::table::open(default_env(), path, {.lock_timeout_ms = 300});
      ASSERT_FALSE(mine.ok());
      EXPECT_EQ(mine.error().kind(), error_kind::locked);
      EXPECT_NE(mine.error().message().find("knjiga.dbf"), std::string::npos);
      // With the usual wait it gets in once they let the table go.
      auto waited = dbf::table::open(default_env(), path);
      EXPECT_TRUE(waited.ok()) << waited.error().describe();
    }
    auto ex = dbf::table::open(default_env(), path, {.mode = dbf::share_mode::exclusive});
    ASSERT_TRUE(ex.ok());
    EXPECT_EQ(xbase({"own", path, "1"}).out, "in use\n");
    EXPECT_NE(xbase({"hold", path, "1", "1"}).code, 0);
  }
}

TEST(xbase, a_damaged_index_file_is_rebuilt_at_the_first_use_of_its_orders_and_named) {
  REQUIRE_XBASE();
  struct row {
    const char* what;
    std::function<void(platform::file&, uint64_t size)> damage;
  } rows[] = {
      {"a page overwritten",
       [](platform::file& f, uint64_t size) {
         std::string junk(512, '\x5A');
         ASSERT_TRUE(f.write_at(size - 2048, junk.data(), junk.size()).ok());
       }},
      {"a key count wrong",
       [](platform::file& f, uint64_t size) {
         // The count of keys of the last page of the file, which is a leaf.
         char n[2] = {1, 0};
         ASSERT_TRUE(f.write_at(size - 512 + 2, n, 2).ok());
       }},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string path = dir.file("knjiga.dbf");
    std::mt19937 rng(9);
    {
      auto t = dbf::table::create(default_env(), path, book());
      ASSERT_TRUE(t.ok());
      append_rows(**t, 1, 600, rng);
    }
    {
      auto f = default_env().open(dir.file("knjiga.cdx"), platform::open_mode::read_write);
      ASSERT_TRUE(f.ok());
      c.damage(**f, *(*f)->size());
    }
    auto t = dbf::table::open(default_env(), path, {.tags = book().tags});
    ASSERT_TRUE(t.ok()) << t.error().describe();
    // Opening reads no tag; the orders load at their first use.
    EXPECT_TRUE((*t)->take_notices().empty());
    for (const auto& tag : book().tags) ASSERT_TRUE((*t)->order_of(tag.name).ok()) << tag.name;
    auto notices = (*t)->take_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("knjiga.cdx"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("izgrađena ponovo"), std::string::npos) << notices[0];
    expect_verified(path);
    expect_same_orders(path, *t);
  }
}
