#include "app/obaze.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/errors.h"
#include "data/block_pass.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "data/dataset.h"
#include "platform/codepage.h"
#include "platform/dbf/journal.h"
#include "platform/dbf/view.h"
#include "platform/text.h"

namespace app {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

namespace {

// The breadcrumb of each table's opening, as the error log names it.
std::string breadcrumb_of(const data::table_entry& e) {
  static const std::map<std::string, std::string> odd = {
      {"ugo", "OBAZE.21."},  {"poz", "OBAZE.10."},  {"kir", "OBAZE-8."}, {"promet", "OBAZE-7."},
      {"tem", "OBAZE-6."},   {"kur", "OBAZE-5."},   {"oje", "OBAZE-4."}, {"vrk", "OBAZE-3.1."},
      {"kom", "OBAZE-3.1."}, {"kpl", "OBAZE-3.1."},
  };
  auto it = odd.find(e.alias);
  return it != odd.end() ? it->second : "OBAZE." + std::to_string(e.area) + ".";
}

std::string pick(int setting, std::initializer_list<const char*> orders) {
  if (setting < 1 || setting > static_cast<int>(orders.size())) return {};
  return *(orders.begin() + (setting - 1));
}

// The order the window of a table starts from, by the settings.
std::string default_order(const std::string& alias, const obaze_input& in) {
  static const std::map<std::string, std::string> fixed = {
      {"eracun", "dattd"}, {"opzstat1", "d1"},   {"opzstat", "d1"},    {"vod", "imevod"},
      {"pr42", "konto4"},  {"vpo", "vpozicija"}, {"pogodius", "skom"}, {"plati", "splat"},
      {"pr169", "konto1"}, {"ras", "datum"},     {"kpo", "datumifad"}, {"kir", "brojkird"},
      {"tem", "brojtemd"}, {"kur", "brojkurd"},  {"oje", "soje"},      {"vrk", "datumdesc"},
      {"kpl", "racun"},
  };
  if (alias == "temm") return pick(in.korredtem, {"brojtem", "brojtemd", "datumtem", "datumtemd"});
  if (alias == "ugo") return pick(in.korredtem, {"brojufa", "brojufad", "datumtem", "datumtemd"});
  if (alias == "poz") return pick(in.kororderpozicija, {"pozicija", "pozicijac"});
  if (alias == "kom") return pick(in.korporkom, {"skom", "komitent"});
  auto it = fixed.find(alias);
  return it == fixed.end() ? std::string() : it->second;
}

bool has_tag(const dbf::table& t, const std::string& tag) {
  return std::any_of(t.tags().begin(), t.tags().end(),
                     [&](const dbf::tag_def& d) { return d.name == tag; });
}

// Every record of `t` (deleted ones too) to `visit(worker, record)`, the
// blocks of a large table shared among the workers of `pass`; a worker's
// records come in ascending order.
template <class Visit>
status each_record(dbf::table& t, data::block_pass& pass, Visit&& visit) {
  const dbf::layout& l = t.fields();
  const size_t length = static_cast<size_t>(t.record_length());
  return pass.run(t, [&](size_t worker, const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
      visit(worker, dbf::record_view(&l, recs + static_cast<size_t>(i) * length, first + i));
    return true;
  });
}

// The record numbers the workers found, each worker's ascending, as one
// ascending list.
std::vector<uint32_t> merged(std::vector<std::vector<uint32_t>>& parts) {
  if (parts.size() == 1) return std::move(parts.front());
  std::vector<uint32_t> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  std::sort(all.begin(), all.end());
  return all;
}

// The workers of the opening's passes over its large tables, started for
// the first of them and kept for the next that wants as many (starting a
// few threads costs about as much as reading some megabytes); a small table
// between them runs on the caller alone.
class pass_workers {
 public:
  data::block_pass& get(size_t workers) {
    if (workers <= 1) return one_;
    if (!many_ || asked_ != workers) {
      many_.reset();
      many_.emplace(workers);
      asked_ = workers;
    }
    return *many_;
  }

 private:
  data::block_pass one_{1};
  std::optional<data::block_pass> many_;
  size_t asked_ = 0;
};

// The workers of a repair pass over `t`. A repair looks at a field or two
// of each record, so what the workers share is mostly the reading: a table
// of few but long records (an invoice book holds some 2,800 bytes an
// invoice, ten thousand invoices over 25 MB) gets them by its bytes too.
size_t repair_workers(const dbf::table& t, int threads) {
  constexpr uint64_t bytes_for_workers = uint64_t{4} << 20;
  const uint64_t bytes = uint64_t{t.count()} * static_cast<uint64_t>(t.record_length());
  return data::pass_threads(
      bytes >= bytes_for_workers ? std::numeric_limits<uint32_t>::max() : t.count(), threads);
}

// Runs `change` on every undeleted record that `pick` names, writing each
// at once, in record order; a record that cannot be written goes to the
// failures. `pick` is called from several threads at once on a large table.
void repair(const std::shared_ptr<dbf::table>& t, const std::string& procedura,
            const std::string& alias, obaze_result& out, int threads, pass_workers& workers,
            const std::function<bool(const dbf::record_view&)>& pick,
            const std::function<status(dbf::record&)>& change) {
  data::block_pass& pass = workers.get(repair_workers(*t, threads));
  std::vector<std::vector<uint32_t>> found(pass.workers());
  status st = each_record(*t, pass, [&](size_t w, const dbf::record_view& r) {
    if (!r.deleted() && pick(r)) found[w].push_back(r.recno());
  });
  if (!st.ok()) {
    out.failures.push_back({procedura, alias, st});
    return;
  }
  for (uint32_t recno : merged(found))
    if (auto w = t->update(recno, change); !w.ok()) out.failures.push_back({procedura, alias, w});
}

status set_cut(dbf::record& r, const char* field, const std::string& utf8) {
  int i = r.fields().find(field);
  if (i < 0) return {};
  // The own payer's lines are copies of the settings; a long name is cut to
  // the field rather than leaving the record out.
  return r.set_text(field, cut(utf8, static_cast<size_t>(r.fields()[i].width)));
}

void repair_promet_and_warn(const std::shared_ptr<dbf::table>& t, const obaze_input& in,
                            pass_workers& workers, obaze_result& out) {
  const auto& l = t->fields();
  const int racun = l.find("racun"), vrstakur = l.find("vrstakur"), ufaifa = l.find("ufaifa"),
            ifaufa = l.find("ifaufa"), datum = l.find("datum"), codedok = l.find("codedok");
  const std::string year_text = platform::trimmed(in.korgodina);
  bool check_year = in.kork1 && !year_text.empty();
  const size_t min_len = static_cast<size_t>(in.korminnivo + 3);
  // Whole numbers as dBase stores them; anything else through the full reader.
  auto whole = [](const dbf::record_view& r, int f) {
    int64_t u;
    if (f < 0) return int64_t{0};
    if (r.units(f, u) && r.fields()[f].decimals == 0) return u;
    return r.whole(f);
  };
  // One pass finds what to repair and the first posting of each warning;
  // each worker keeps its own finds, the first of a warning being the
  // lowest record number any worker saw.
  struct finds {
    std::vector<uint32_t> book_fix, no_account;
    uint32_t wrong_year = 0, wrong_book = 0, low_level = 0;
  };
  data::block_pass& pass = workers.get(data::pass_threads(t->count(), in.pass_threads));
  std::vector<finds> by_worker(pass.workers());
  status st = each_record(*t, pass, [&](size_t w, const dbf::record_view& r) {
    if (r.deleted()) return;
    finds& f = by_worker[w];
    std::string_view acc = r.raw_text(racun);
    size_t lead = 0;
    while (lead < acc.size() && acc[lead] == ' ') ++lead;
    bool empty_account = lead == acc.size();
    int64_t book = whole(r, vrstakur);
    if (book == 0 && (whole(r, ufaifa) + whole(r, ifaufa)) != 0) f.book_fix.push_back(r.recno());
    if (empty_account) {
      f.no_account.push_back(r.recno());
      return;  // marked deleted below: hidden from every check
    }
    // The year is the first four characters of the stored date; a posting
    // without a date is outside the year too.
    if (check_year && !f.wrong_year && (datum < 0 || r.raw(datum).substr(0, 4) != year_text))
      f.wrong_year = r.recno();
    if (!f.wrong_book && (book < 0 || book > 4)) f.wrong_book = r.recno();
    if (!f.low_level && acc.size() - lead < min_len) f.low_level = r.recno();
  });
  if (!st.ok()) {
    out.failures.push_back({"OBAZE-7.", "promet", st});
    return;
  }
  std::vector<std::vector<uint32_t>> book_parts, empty_parts;
  uint32_t wrong_year = 0, wrong_book = 0, low_level = 0;
  auto first_of = [](uint32_t& first, uint32_t recno) {
    if (recno && (!first || recno < first)) first = recno;
  };
  for (finds& f : by_worker) {
    book_parts.push_back(std::move(f.book_fix));
    empty_parts.push_back(std::move(f.no_account));
    first_of(wrong_year, f.wrong_year);
    first_of(wrong_book, f.wrong_book);
    first_of(low_level, f.low_level);
  }
  const std::vector<uint32_t> book_fix = merged(book_parts), no_account = merged(empty_parts);
  for (uint32_t recno : book_fix)
    if (auto w = t->update(
            recno, [&](dbf::record& r) { return r.set_number("vrstakur", platform::decimal(1)); });
        !w.ok())
      out.failures.push_back({"OBAZE-7.", "promet", w});
  for (uint32_t recno : no_account) {
    auto w = t->update(recno, [&](dbf::record& r) { return mark_without_account(r, in.today); });
    if (!w.ok()) out.failures.push_back({"OBAZE-7.", "promet", w});
  }
  auto three_lines = [&](const char* text, uint32_t recno) {
    auto r = t->read(recno);
    if (!r) return std::string(text);
    std::string code(r->view().raw_text(codedok));
    std::string label = in.voucher_label ? in.voucher_label(code) : std::string();
    return std::string(text) + "\rdatum: " + r->day("datum").to_string() + "\r" + label;
  };
  if (wrong_year) out.warnings.push_back("imate knjiženja van aktivne godine.");
  if (wrong_book)
    out.warnings.push_back(three_lines("imate upisan pogrešan broj knjige ura/ira", wrong_book));
  if (low_level)
    out.warnings.push_back(three_lines("imate knjiženja ispod minimalne razine", low_level));
}

void prepare_users(platform::env& e, const std::shared_ptr<dbf::table>& t, const obaze_input& in,
                   obaze_result& out) {
  const std::string contact = platform::trimmed_right(in.korkontakt);
  const int name = t->fields().find("imevod");
  const auto& hr = platform::collation::croatian();
  // The login list is read in the same pass that looks for the contact
  // user; rows of equal key keep the order of the records.
  struct listed {
    login_row row;
    uint32_t recno;
  };
  std::vector<listed> rows;
  auto list = [&](const dbf::record_view& r, uint32_t recno) {
    rows.push_back({{r.text(name), hr.key(r.raw_text(name))}, recno});
  };
  bool found = contact.empty();
  std::vector<uint32_t> nameless;
  status st = t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string n = r.text(name);
    if (platform::trimmed(n).empty()) {
      nameless.push_back(r.recno());
      return true;
    }
    if (!found && n == contact) found = true;
    list(r, r.recno());
    return true;
  });
  if (!st.ok()) {
    out.failures.push_back({"OBAZE.29.", "vod", st});
    return;
  }
  if (!found) {
    auto code = data::new_code(e, *t, "svod", 10);
    auto r = t->blank();
    status w = code.ok() ? r.set_text("svod", *code) : code.error();
    if (w.ok()) w = r.set_text("imevod", contact);
    std::string pwd = platform::trimmed(in.korpwd1);
    if (w.ok() && !pwd.empty() && in.password_hash && r.has("pwdhash"))
      w = r.set_text("pwdhash", in.password_hash(pwd));
    if (w.ok()) {
      auto n = t->append(r);
      if (n)
        list(r.view(), *n);
      else
        w = n.error();
    }
    if (!w.ok()) out.failures.push_back({"OBAZE.29.", "vod", w});
  }
  for (uint32_t recno : nameless) {
    auto w = t->remove(recno);
    if (w.ok()) continue;
    out.failures.push_back({"OBAZE.29.", "vod", w});
    // Still a user of the table: the list shows it as the table holds it.
    if (auto r = t->read(recno)) list(r->view(), recno);
  }

  std::sort(rows.begin(), rows.end(), [](const listed& a, const listed& b) {
    return a.row.key != b.row.key ? a.row.key < b.row.key : a.recno < b.recno;
  });
  for (auto& l : rows) out.arvod.push_back(std::move(l.row));
  out.inn = out.arvod.size();
  const std::string last = platform::trimmed_right(in.korime_);
  if (!last.empty())
    for (size_t i = 0; i < out.arvod.size(); ++i)
      if (out.arvod[i].name == last) out.inn = i + 1;
}

void own_payer(const std::shared_ptr<dbf::table>& t, const obaze_input& in, obaze_result& out) {
  const int splat = t->fields().find("splat");
  bool present = false;
  status st = t->scan([&](const dbf::record_view& r) {
    std::string_view code = r.raw_text(splat);
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    present = !r.deleted() && code == "1";
    return !present;
  });
  if (!st.ok()) {
    out.failures.push_back({"OBAZE.25.", "plati", st});
    return;
  }
  if (present) return;
  auto r = t->blank();
  status w = r.set_text("splat", "1");
  if (w.ok()) w = set_cut(r, "nalnaz1", in.korime1);
  if (w.ok()) w = set_cut(r, "nalnaz2", in.korime2);
  if (w.ok()) w = set_cut(r, "nalnaz3", in.kormjesto);
  if (w.ok()) w = set_cut(r, "nalrac", in.korziro);
  if (w.ok()) {
    auto n = t->append(r);
    if (!n) w = n.error();
  }
  if (!w.ok()) out.failures.push_back({"OBAZE.25.", "plati", w});
}

}  // namespace

std::string data_folder(std::string_view korputbaze) {
  std::string s(platform::trim(korputbaze, platform::spaces_and_tabs));
  if (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

obaze_result obaze(platform::env& e, const obaze_input& in, data::open_set& set) {
  obaze_result out;
  set.close_all();
  out.data_dir = data_folder(in.korputbaze);
  if (e.exists(data::table_path(e, in.program_dir, "promet"))) out.data_dir = in.program_dir;
  if (out.data_dir.empty() || !e.exists(data::table_path(e, out.data_dir, "promet"))) {
    // Nothing is opened; in network mode the copies cannot be made either.
    if (in.korbuffering) {
      out.fatal = true;
      out.fatal_message = "Baza PROMET ne postoji";
    }
    return out;
  }

  pass_workers workers;
  for (const auto& entry : data::catalogue()) {
    if (entry.area == 0) continue;
    const std::string procedura = breadcrumb_of(entry);
    const std::string dir =
        entry.where == data::location::program_folder ? in.program_dir : out.data_dir;
    if (in.progress) in.progress(entry.area);
    if (entry.alias == "vod" && !e.exists(data::table_path(e, dir, "vod"))) {
      out.fatal = true;
      out.fatal_message = "Baza VOD ne postoji";
      set.close_all();
      return out;
    }
    if (entry.def.fields.empty()) {
      // A file of the set that nothing reads: opened as it is when present.
      auto t = dbf::table::open(e, data::table_path(e, dir, entry.def.name));
      if (t)
        set.put(entry.alias, *t);
      else
        out.failures.push_back({procedura, entry.alias, t.error()});
      continue;
    }
    // The offers, the contracts and orders with their lines and the goods
    // receipts are kept by this program alone (the receipts read only): a
    // data folder from before them gets them empty.
    if ((entry.alias == "kpo" || entry.alias == "ponude" || entry.alias == "ugo" ||
         entry.alias == "prometm" || entry.alias == "temm") &&
        !e.exists(data::table_path(e, dir, entry.def.name))) {
      auto made = dbf::table::create(e, data::table_path(e, dir, entry.def.name), entry.def);
      if (!made) {
        out.failures.push_back({procedura, entry.alias, made.error()});
        continue;
      }
    }
    std::shared_ptr<dbf::table> t;
    if (data::mirrored_table* m = set.mirrored(entry.alias)) {
      if (auto st = m->open(dir, "", {.tags = entry.def.tags}); !st.ok()) {
        out.failures.push_back({procedura, entry.alias, st});
        continue;
      }
      t = m->table();
    } else {
      auto opened = data::open_table(e, dir, entry);
      if (!opened) {
        out.failures.push_back({procedura, entry.alias, opened.error()});
        continue;
      }
      t = *opened;
      set.put(entry.alias, t);
    }
    std::string order = default_order(entry.alias, in);
    if (!order.empty() && has_tag(*t, order)) set.set_default_order(entry.alias, order);

    // The table's own repairs, written at once.
    if (entry.alias == "prometm") {
      const int racun = t->fields().find("racun");
      repair(
          t, procedura, entry.alias, out, in.pass_threads, workers,
          [&](const dbf::record_view& r) {
            return r.raw(racun).substr(0, 1) == " " && !r.raw_text(racun).empty();
          },
          [&](dbf::record& r) { return r.set_text("racun", platform::trimmed(r.text("racun"))); });
    } else if (entry.alias == "kir" || entry.alias == "kur") {
      const char* field = entry.alias == "kir" ? "vrstakir" : "vrstakur";
      const int book = t->fields().find(field);
      repair(
          t, procedura, entry.alias, out, in.pass_threads, workers,
          [&](const dbf::record_view& r) { return r.whole(book) == 0; },
          [&](dbf::record& r) { return r.set_number(field, platform::decimal(1)); });
    } else if (entry.alias == "oje") {
      const int soje = t->fields().find("soje");
      repair(
          t, procedura, entry.alias, out, in.pass_threads, workers,
          [&](const dbf::record_view& r) {
            return r.raw(soje).substr(0, 1) == " " && !r.raw_text(soje).empty();
          },
          [&](dbf::record& r) { return r.set_text("soje", platform::trimmed(r.text("soje"))); });
    } else if (entry.alias == "promet") {
      repair_promet_and_warn(t, in, workers, out);
    } else if (entry.alias == "vod") {
      prepare_users(e, t, in, out);
    } else if (entry.alias == "plati") {
      own_payer(t, in, out);
    }
  }
  out.opened = true;
  // Writes of many records that a process left unfinished are taken back
  // before anything reads the tables, and the user told which.
  for (auto& t : dbf::take_back_unfinished(e, out.data_dir)) out.warnings.push_back(std::move(t));
  // Index files the opening rebuilt, or could not, are told with the warnings.
  for (auto& n : set.take_notices()) out.warnings.push_back(std::move(n));

  // Network mode: the postings and the invoice books go to local copies.
  if (in.korbuffering) {
    for (const char* name : {"promet", "kur", "kir"}) {
      if (!e.exists(data::table_path(e, out.data_dir, name))) {
        std::string n = name;
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.fatal = true;
        out.fatal_message = "Baza " + n + " ne postoji";
        return out;
      }
    }
    for (const char* name : {"promet", "kur", "kir"}) {
      const auto* entry = data::find_table(name);
      data::mirrored_table* m = set.mirrored(name);
      if (auto st = m->open(out.data_dir, in.local_dir, {.tags = entry->def.tags}); !st.ok()) {
        out.fatal = true;
        out.fatal_message = st.message();
        return out;
      }
    }
  }
  return out;
}

status mark_without_account(dbf::record& r, const platform::date& today) {
  if (auto s = r.set_date("datdel", today); !s.ok()) return s;
  if (auto s = r.set_text("stodel", "empty(racun)"); !s.ok()) return s;
  r.set_deleted(true);
  return {};
}

}  // namespace app
