// The code change of a register: a register's new code carried into every
// table that holds the old one.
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
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/workspace.h"
#include "data/mirror.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/status.h"

namespace registers::detail {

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
platform::status write_rewrites(const app::workspace& ws, std::vector<rewrite_target>& targets,
                                const std::string& old_code, const std::string& new_code,
                                const rewrite_words& w);

// The mirror's messages of the postings and invoice books since the last
// call (network mode), appended to `out`.
void take_mirror_messages(app::workspace& ws, std::vector<std::string>& out);

// The names of the text settings among `names` whose trimmed value is `code`.
std::vector<std::string> settings_holding(const app::workspace& ws,
                                          const std::function<bool(std::string_view)>& names,
                                          std::string_view code);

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
