// Small helpers the register procedures share: trimming as the tables
// compare codes, the tables' code page, the open tables by alias, the
// passes over the postings that sum them, and the code change that carries
// a register's new code into every table that holds the old one.
//
// Codes are compared exactly with trailing blanks ignored ("121" equals
// "121       " but not " 121" or "1211"), on the bytes the tables hold, so
// the comparisons of a scan need no conversion per record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/workspace.h"
#include "data/mirror.h"
#include "data/posting_sums.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/html.h"
#include "platform/status.h"

namespace registers::detail {

std::string_view trim_right(std::string_view s);
std::string_view trim(std::string_view s);

// A UTF-8 text in a table's code page (windows-1250 for ours); nothing when
// a character has no form there (then no stored code can equal it).
std::optional<std::string> in_page(const platform::codepage& page, std::string_view utf8);

// Hashing for maps keyed by std::string that are searched with string_view.
struct string_hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Debit and credit of the postings of one account, summed in whole units of
// the fields' declared decimals until the end; a field in another form
// (more decimals than declared) is summed as a decimal beside them.
using sums = data::posting_total;

struct account_sums {
  sums all;     // every date
  sums period;  // the dates of the period asked for
};

struct posting_sums {
  // By the account number as stored, trailing blanks removed, in the table's
  // code page.
  std::unordered_map<std::string, account_sums, string_hash, std::equal_to<>> by_account;
  int debit_scale = 2, credit_scale = 2;

  platform::decimal debit(const sums& s) const { return s.debit(debit_scale); }
  platform::decimal credit(const sums& s) const { return s.credit(credit_scale); }
  platform::decimal balance(const sums& s) const { return s.balance(debit_scale, credit_scale); }
};

// An inclusive range of posting dates; an empty end leaves that side open.
struct date_range {
  platform::date from, to;
};

// Visits the non-deleted records of a table in stored order, a block at a
// time.
using platform::dbf::for_each_live;

// The entry of a code in a map of sums keyed by std::string (made when
// missing) during a pass. The postings of one voucher often follow each
// other on one code, so the last entry is kept and a repeated code costs
// no lookup. The map must outlive this and lose no entry meanwhile.
template <class Map>
class entry_cache {
 public:
  explicit entry_cache(Map& m) : map_(m) {}
  typename Map::mapped_type& operator()(std::string_view key) {
    if (!last_ || key != last_key_) {
      auto it = map_.find(key);
      if (it == map_.end()) it = map_.try_emplace(std::string(key)).first;
      last_ = &it->second;
      last_key_ = it->first;
    }
    return *last_;
  }

 private:
  Map& map_;
  std::string_view last_key_;
  typename Map::mapped_type* last_ = nullptr;
};

// The message of a balance that a damaged amount leaves unknown.
inline constexpr const char* damaged_balance =
    "Iznos knjiženja nije ispravan broj; salda se ne mogu izračunati.";

// One pass over the postings table: the non-deleted postings by account,
// and within `period` when one is given. invalid_input when the table lacks
// racun, duguje or potrazuje; damaged naming the first posting whose amount
// is not a number. `threads` as data::pass_threads takes them.
platform::status sum_postings(platform::dbf::table& promet, const std::optional<date_range>& period,
                              posting_sums& out, int threads = 0);

// A whole-number setting as the prints read it: its integer part;
// `otherwise` when that is not between -1000 and 1000.
int whole_setting(const platform::decimal& d, int otherwise);

// --- Codes ---

// The message of a search without hits (the windows show it with an empty
// title, or the organisation's name, and keep the search dialog open).
inline constexpr const char* nema_pronadjenih = "Nema pronađenih.";

// The numeric value of a register code: the number its leading digits spell
// (leading blanks skipped), 0 when it does not begin with a digit. Codes
// are at most ten characters; digits past the eighteenth are not counted.
int64_t numeric_value(std::string_view code);

// A UTF-8 text padded with blanks to `width` characters, as a table stores
// it in a field of that width; a longer text is left whole.
std::string padded(std::string_view utf8, size_t width);

// Two field texts as the user reads them together ("7 Papirnica d.o.o."):
// each without the blanks that pad it, one blank between them when both
// have something.
std::string joined(std::string_view a, std::string_view b);

// A UTF-8 text in capitals, letter by letter as the tables' code page pairs
// them (č to Č); characters the page lacks stay as they are.
std::string upper_utf8(std::string_view utf8);

// The form in which the new-record dialogs compare codes: blanks around it
// removed and in capitals, in the table's code page (`raw` as stored).
std::string loose_code(const platform::codepage& page, std::string_view raw);

// Visits the non-deleted records of `t` whose `field` holds exactly `code`
// (trailing blanks ignored). invalid_input when the table lacks the field;
// a code the table's code page cannot hold names no record.
platform::status each_holding(platform::dbf::table& t, std::string_view field,
                              std::string_view code,
                              const std::function<void(const platform::dbf::record_view&)>& visit);

// The record numbers of the postings `each_holding` visits for `code` in
// `field`, in date order, those of one day in record order, for a
// register's postings window; `keep`, when given, leaves out the postings
// it refuses. A table without "datum" keeps record order.
platform::result<std::vector<uint32_t>> postings_by_date(
    platform::dbf::table& promet, std::string_view field, std::string_view code,
    const std::function<bool(const platform::dbf::record_view&)>& keep = {});

// Whether a non-deleted posting holds exactly `code` in `field` ("racun",
// "skom", "soje", "pozicija"). In network mode the shared postings of the
// data folder are asked as well as the local copy, so that a posting another
// workstation made since the last refresh counts too.
platform::result<bool> posting_holds(app::workspace& ws, std::string_view field,
                                     std::string_view code);

// The shared postings of the data folder, opened read-only, in network
// mode when they exist there; nullptr otherwise.
platform::result<std::shared_ptr<platform::dbf::table>> shared_postings(app::workspace& ws);

// The record number of the first record, in stored order, whose `field`
// holds exactly `code`; deleted records only when `deleted_too`. 0 when
// there is none.
platform::result<uint32_t> record_holding(platform::dbf::table& t, std::string_view field,
                                          std::string_view code, bool deleted_too = false);

// The suffixes of an incoming invoice's twelve lines and an outgoing
// invoice's eight, in line order: the field families of the invoice books
// and the partners' templates (`racund1` ... `racundb`).
inline constexpr std::string_view kur_lines[] = {"1", "2", "3", "4", "5", "6",
                                                 "7", "8", "9", "0", "a", "b"};
inline constexpr std::string_view kir_lines[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

// Appends head + suffix + tail for each line. With `first_bare` the first
// line has no suffix (`soje`, `soje2` ...; `sojekur`, `soje2kur` ...).
template <size_t n>
void add_family(std::vector<std::string>& out, std::string_view head,
                const std::string_view (&lines)[n], std::string_view tail = "",
                bool first_bare = false) {
  for (auto s : lines)
    out.push_back(std::string(head) + (first_bare && s == lines[0] ? "" : std::string(s)) +
                  std::string(tail));
}

// --- The code change of a register ---
//
// A register code is copied, not referenced: every posting, invoice line,
// template and plan that names a record holds the code itself. A new code
// therefore rewrites, in every non-deleted record, each field that holds
// exactly the old code; records marked deleted keep theirs.
//
// All or nothing. Before the first write every table is checked: open,
// writable, every record to change locked by this program, the new code
// storable in every field that will take it. Only then is anything written,
// the register's own record first. When a write fails half way, what was
// already changed is set back; when even that fails, the error lists for
// every table what holds the new code and what the old, so that nothing is
// left changed in silence. Postings and invoices are written through their
// mirrored tables, so that in network mode the shared tables follow.

// A table and the fields of it that hold codes of one register.
struct mjesto {
  std::string tablica;  // alias
  std::vector<std::string> polja;
};

// The words of a register's messages, in the forms Croatian needs
// (accounts have a "broj", the other registers a "šifra").
struct rewrite_words {
  std::string subject;         // "Broj računa", "Šifra komitenta"
  std::string changed;         // "promijenjen", "promijenjena"
  std::string code;            // "Broj", "Šifra": a sentence's first word
  std::string change_of;       // "Promjena broja računa", "Promjena šifre komitenta"
  std::string old_code;        // "stari broj", "staru šifru" (accusative)
  std::string with;            // "s brojem", "sa šifrom"
  std::string with_that;       // "s tim brojem", "s tom šifrom"
  std::string give_back;       // "vratite računu", "vratite komitentu"
  std::string code_acc;        // "broj", "šifru"
  std::string change_of_code;  // "promjenu broja", "promjenu šifre"
  std::string register_label;  // the register's own table ("kpl"): no record count
  std::string failed_step;     // the breadcrumb of a failed write ("KPL.zamjena.5.")
  std::string in_settings;     // the old code as the note on settings names it:
                               // "stari broj računa", "staru šifru" (accusative)
};

// The account words; the other registers define theirs beside their code
// change.
const rewrite_words& account_words();

// One table a code change writes and what it did there.
struct rewrite_target {
  std::string label;  // alias, or a file's name
  std::shared_ptr<platform::dbf::table> table;
  data::mirrored_table* mirror = nullptr;
  std::vector<int> fields;
  std::string old_key, new_key;  // the codes in the table's code page
  // The records to change: found (and then locked) by the check; only
  // these are written.
  std::vector<uint32_t> hits;
  // Records written, and which of `fields` (bits) got the new code there; a
  // record leaves it again when the rollback sets it back.
  std::map<uint32_t, uint64_t> changed;
  size_t written = 0;  // records changed by the forward pass
  // No record can hold the old code (a character the table's code page
  // lacks): nothing to do.
  bool nothing = false;
  bool attempted = false;
  bool complete = false;
  // A date-and-time field set to `stamp` in every record changed (the time
  // of the last change of another program's table); its stored bytes before
  // the change are kept so that a rollback puts them back.
  int stamp_field = -1;
  platform::date_time stamp;
  std::map<uint32_t, std::string> stamp_before;
};

// Makes the target for the fields of `names` that `t` has (a table of
// another installation may lack some); nothing to do when it has none.
rewrite_target make_rewrite_target(std::string label, std::shared_ptr<platform::dbf::table> t,
                                   data::mirrored_table* m, const std::vector<std::string>& names);

// `text` followed by the note that the code did not change.
std::string rewrite_refusal(const rewrite_words& w, std::string text);

// The checks before the first write: writable, the records to change found
// (`hits`), and the new code storable in every field that will take it.
// locked for a table opened read-only; invalid_input for a code a field
// cannot hold; the engine's error when the table cannot be read.
platform::status check_rewrite(rewrite_target& t, std::string_view old_code,
                               std::string_view new_code, const rewrite_words& w);

// The targets of `places` in the order given. A table the data set lacks
// holds nothing to change; one that is there but not open is refused
// (not_found), for it might.
platform::status rewrite_targets_of(app::workspace& ws, const std::vector<mjesto>& places,
                                    const rewrite_words& w, std::vector<rewrite_target>& out);

// In network mode the local copies of the postings and invoice books are
// brought up to date first, so that the rewrite also meets what other
// workstations wrote since.
platform::status refresh_network_copies(app::workspace& ws, const rewrite_words& w);

// Record locks a code change took, given back when it ends however it ends.
class rewrite_locks {
 public:
  rewrite_locks() = default;
  rewrite_locks(const rewrite_locks&) = delete;
  rewrite_locks& operator=(const rewrite_locks&) = delete;
  ~rewrite_locks();
  // Locks the `hits` of every target; locked (with the refusal note) when
  // another workstation holds one.
  platform::status take_all(const std::vector<rewrite_target>& targets, const rewrite_words& w);

 private:
  platform::status take(const std::shared_ptr<platform::dbf::table>& t, uint32_t recno);
  std::vector<std::pair<std::shared_ptr<platform::dbf::table>, uint32_t>> held_;
};

// Writes every target in turn. When one fails, what is written is set back,
// the register's record first, so that a repeated change can finish the
// rest should the undo stop too; the error then says what holds which code.
platform::status write_rewrites(app::workspace& ws, std::vector<rewrite_target>& targets,
                                const std::string& old_code, const std::string& new_code,
                                const rewrite_words& w);

// The mirror's messages of the postings and invoice books since the last
// call (network mode), appended to `out`.
void take_mirror_messages(app::workspace& ws, std::vector<std::string>& out);

// The names of the text settings among `names` whose trimmed value is `code`.
std::vector<std::string> settings_holding(const app::workspace& ws,
                                          const std::function<bool(std::string_view)>& names,
                                          std::string_view code);

// --- Prints and searches ---

// A heading element of `level` (2: <H2>, 3: <H3>) around an escaped text.
void heading_element(platform::html_page& page, int level, std::string_view text);

// The page of a register's list, `name` in the program folder, begun in
// the frame titled `title` with the table rules `korcrte` picks; the folder's
// errors come back before anything is computed.
platform::result<platform::html_page> begin_list(app::workspace& ws, std::string_view name,
                                                 std::string_view title, int korcrte);

// Closes the list's table and puts the page in place; the list then is the
// one the spreadsheet button opens (`korexcel` = `name`). Returns the path.
platform::result<std::string> finish_list(app::workspace& ws, platform::html_page& page,
                                          std::string_view name);

// A hit of a register search: the code padded to its 10 characters directly
// followed by the name, and the code to move the register to.
struct search_hit {
  std::string tekst;
  std::string sifra;
};

// The search of the registers (`trazi1`): trims both terms and puts them in
// capitals (they stay so for the next search of any register), then
// returns the non-deleted records of `alias` in the order `order` whose
// `code_field` contains `trazi01` and whose `name_field` contains `trazi02`,
// both compared trimmed and in capitals, an empty term asking nothing; with
// both terms empty, none.
platform::result<std::vector<search_hit>> search_register(
    app::workspace& ws, std::string_view alias, std::string_view code_field,
    std::string_view name_field, std::string_view order, std::string& trazi01,
    std::string& trazi02);

// The question before a code change: "Zaista želite zamijeniti " + the old
// code + " sa " + the new one + "?", both trimmed.
std::string pitanje_zamjene(std::string_view stari, std::string_view novi);

// What a code typed over a register's code cell asks for.
enum class korak_zamjene {
  nista,        // emptied, or the same code again: the old code stays shown
  uz_pitanje,   // the code change, once `pitanje_zamjene` is answered yes
  bez_pitanja,  // the record had no code: nothing can refer to it
};

// The step for `novi`, as typed (blanks around it ignored), over `stari`,
// as stored. Trailing blanks never make another code; leading ones do
// only with `exact_codes` (the positions).
korak_zamjene zamjena_unosa(std::string_view stari, std::string_view novi, bool exact_codes);

// How many records of one table got the new code.
struct promjena_tablice {
  std::string tablica;  // alias, or a file's name
  size_t zapisa = 0;
};

// What a code change of a partner, unit or position did.
struct zamjena_sifre {
  // False when nothing was to change: the new code is empty or, trailing
  // blanks aside, the old one. The window then shows the old code again.
  bool promijenjeno = false;
  // Each table written, in the order written (the register first), with
  // the number of records changed.
  std::vector<promjena_tablice> tablice;
  // Settings that still hold the old code; they are the user's to change
  // in the settings window.
  std::vector<std::string> postavke;
  // Messages for the user: the mirror's (network mode), the notes of the
  // tables of other programs and the settings above.
  std::vector<std::string> poruke;
};

// How one register changes a code.
struct code_change {
  std::string alias;  // the register: "kpl", "kom", "oje", "poz"
  std::string field;  // its code field
  // The references, in the order they are written (the register's own
  // record is written before them).
  std::vector<mjesto> places;
  const rewrite_words* words = nullptr;
  // The breadcrumb's head: "KOM.zamjena." gets "start.", "1." ... "end.".
  std::string step;
  // The refusal when another record of the register holds the new code
  // (`recno` is the record being changed); success when the code is free.
  std::function<platform::status(uint32_t recno, const std::string& new_code)> taken;
  // Targets in tables of other programs, added after `places` and checked
  // by the callback; notes for the user go to the second argument.
  std::function<platform::status(uint32_t recno, const std::string& old_code,
                                 const std::string& new_code, std::vector<rewrite_target>&,
                                 std::vector<std::string>&)>
      more;
  // The names of the settings that may hold a code of the register.
  std::function<bool(std::string_view)> settings;
};

// Gives the non-deleted record `recno` of the register, which holds `stari`
// (trailing blanks aside), the code `novi` (blanks around it removed) and
// rewrites every reference as the header above says. A record whose code
// was empty changes alone. The caller has asked `pitanje_zamjene`.
// Refusals, after which nothing has changed: what `taken` answers;
// not_found when the record no longer holds the old code or is deleted;
// invalid_input when a field cannot hold the new code; locked when a
// record to change is locked by another workstation or a table is opened
// read-only; not_found when a table of the data set that exists is not
// open. A write that fails half way comes back with its kind and a message
// that says whether everything was set back or, table by table, what was
// done. No activity-log line is written.
platform::result<zamjena_sifre> change_code(app::workspace& ws, const code_change& c,
                                            uint32_t recno, std::string_view stari,
                                            std::string_view novi);

// "1 zapis", "2 zapisa", "11 zapisa", "21 zapis".
std::string records(size_t n);

// Items joined by ", ".
std::string joined(const std::vector<std::string>& items);

}  // namespace registers::detail
