// The pages of the settings window and every control on them, as a table.
//
// The settings window has twenty pages and a few hundred controls, nearly
// all of which edit one setting of the record each. Instead of a hand-made
// widget and handler per control, each control is one row here: its page,
// its kind, its caption and the name of what it edits. The window builds
// its widgets from the rows and moves values through the functions below,
// so a value typed into any box takes the same road into the record, with
// the same checks, and the tests can walk the same table.
//
// Rows of the kinds text to list edit a setting of the record by name
// (catalogue.h). The other kinds name what the window itself looks after:
// a memo of a table ("opotxt.hr"), a colour of "boja.mem" ("boja1"), a
// table shown as a grid ("vod"), or a button's action.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "settings_record/catalogue.h"
#include "settings_record/record.h"

namespace settings {

enum class control_kind {
  text,            // text box over a text setting
  secret,          // masked box over a password the program hands on
  typed_password,  // masked box of the settings-password change; never saved
  number,          // box over a number setting: a whole number, not negative
  flag,            // checkbox
  options,         // option group: the number of the chosen option, from 1
  list,            // drop-down list: the position of the chosen entry, from 1
  folder,          // box with "nađi" beside it opening the folder chooser
  file,            // box with "nađi" beside it opening the file chooser
  memo,            // several lines of text in a memo field ("opotxt.hr")
  colour,          // a colour swatch of "boja.mem" ("boja1" to "boja4")
  button,          // a button that runs the action `name`
  label,           // a line of text the window's work writes, blank at rest
  grid,            // a grid over the table `name`
  working,         // a box over a working value of the window (`name`), not a setting
};

struct difo_control {
  int page = 0;  // 1 to 20, the position of the page's tab
  control_kind kind = control_kind::text;
  std::string caption;
  std::string name;
  // The entries of an option group or a list, in the order of their values.
  std::vector<std::string> choices;
  // Longest text the box takes, in characters (digits for a number); 0: no
  // limit of the control's own.
  size_t max_length = 0;
  // Stands on the line of the control before it instead of a line of its
  // own.
  bool beside = false;
  // A tab inside the page ("hrvatski"), or the heading of a group of
  // buttons ("PRORAČUN"); rows with the same one stand together.
  std::string group;
  // Shown only while the option setting `shown_when` holds `shown_value`.
  std::string shown_when;
  int shown_value = 0;
  // The caption while the voucher word is "nalog" (`kortemnal` 2), when it
  // differs.
  std::string caption_nalog;
};

inline constexpr int difo_page_count = 20;
// Pages that the window's code looks for by position.
inline constexpr int page_ustanova = 1;
inline constexpr int page_vrste_temeljnica = 12;
inline constexpr int page_4_2 = 13;
inline constexpr int page_alati = 17;

// The label of the page "početno stanje" that shows the build's progress.
inline constexpr const char* pocetno_stanje_napredak = "pocetno_stanje.napredak";

// The kind of construction of an opening-balance or closing button's
// action ("novitemps:9" gives 9); 0 for any other action.
int novitemps_kind(std::string_view action);

// Every control of the window, page by page, in the order they stand.
const std::vector<difo_control>& difo_controls();

// The tab caption of page `page` (1 to 20); the voucher-kinds page follows
// the voucher word.
std::string page_caption(int page, const record& r);
// The caption of `c` under the voucher word of `r`.
const std::string& caption_of(const difo_control& c, const record& r);

// True for the kinds that edit a setting of the record.
bool edits_setting(control_kind kind);
// The setting a control edits; nullptr for the other kinds.
const setting_info* setting_of(const difo_control& c);

// Whether `c` is shown under the values of `r` (the fixed payment
// reference only while its option is chosen).
bool control_shown(const record& r, const difo_control& c);

// The text a box shows for its setting: the text itself, a number as
// plain digits.
std::string control_text(const record& r, const difo_control& c);
// Takes the text typed into a box. invalid_input, and `r` unchanged, when
// the text is longer than the box allows, holds a character the settings
// file cannot keep (outside windows-1250), or is not a whole number of at
// most `max_length` digits for a number box. A secret left empty also
// forgets the sealed form a settings file from elsewhere brought for it.
platform::status set_control_text(record& r, const difo_control& c, std::string_view text);

bool control_flag(const record& r, const difo_control& c);
void set_control_flag(record& r, const difo_control& c, bool on);

// The chosen option or list entry, from 1; 0 when the setting holds a value
// no entry has.
int control_choice(const record& r, const difo_control& c);
// invalid_input, and `r` unchanged, for a choice outside 1 to the number of
// entries.
platform::status set_control_choice(record& r, const difo_control& c, int choice);

// The message for a button whose work this version does not do yet.
inline constexpr const char* later_version =
    "Ova mogućnost dolazi u jednoj od sljedećih verzija programa.";

}  // namespace settings
