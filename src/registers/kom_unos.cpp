/*
 * Proposes, stores, opens and changes partner records. A new partner goes from `novi` through the
 * dialog to `oknovikom`; an existing one is loaded by `otvori`, whose `procitan` must come back
 * unchanged to `okeditkom`, which uses it to notice a change made in between. Both saves share one
 * field table and one set of refusals, run before anything is written, while an OIB held by
 * another partner gives only a warning after the write. `uredi` is the short way for single values
 * and turns the OIB tests into warnings as well.
 */
#include "registers/kom_unos.h"

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/code_match.h"
#include "platform/checkdigits.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/dbf/view.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/kom.h"
#include "registers/records.h"

namespace registers::kom {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The text fields of the dialogs, by name, with their working copy.
struct text_field {
  const char* name;
  std::string komitent::*value;
};

// Drives both directions: `fill` writes these fields and `otvori` reads them, so a text field
// added here is loaded and saved. The code, `jn`, `ziro` and `sifracov` are handled by hand
// outside the table; the last two are loaded but not written by `fill`.
constexpr text_field dialog_fields[] = {
    {"komitent", &komitent::komitent},
    {"komitent1", &komitent::komitent1},
    {"komitent2", &komitent::komitent2},
    {"adresa", &komitent::adresa},
    {"mjesto", &komitent::mjesto},
    {"pdvbroj", &komitent::pdvbroj},
    {"tel", &komitent::tel},
    {"fax", &komitent::fax},
    {"mob", &komitent::mob},
    {"mail", &komitent::mail},
    {"www", &komitent::www},
    {"kontakt", &komitent::kontakt},
    {"zakonski", &komitent::zakonski},
    {"napomena", &komitent::napomena},
    {"oib", &komitent::oib},
    {"iban", &komitent::iban},
    {"napomenaku", &komitent::napomenaku},
    {"platitelj", &komitent::platitelj},
    {"platitelj1", &komitent::platitelj1},
    {"platitelj2", &komitent::platitelj2},
    {"pl_adresa", &komitent::pl_adresa},
    {"pl_mjesto", &komitent::pl_mjesto},
    {"pl_oib", &komitent::pl_oib},
    {"pl_tel", &komitent::pl_tel},
    {"pl_mob", &komitent::pl_mob},
    {"pl_mail", &komitent::pl_mail},
    {"pl_napo", &komitent::pl_napo},
};

// The OIB test of one number; `wrong` is the message after kboib's.
void test_oib(std::string_view oib, const char* wrong, std::vector<std::string>& out) {
  // An OIB is optional: a blank one passes without a message.
  if (platform::trim(oib, platform::field_padding).empty()) return;
  auto digit = platform::kboib(oib);
  if (!digit) out.push_back(digit.error().message());
  // The eleventh character must be the check digit that `kboib` computes: for 12345678903 the
  // first ten digits give 3, which matches. The order of the conditions matters, since `*digit`
  // and `oib[10]` may be read only after the two tests before them. When `kboib` itself fails, its
  // message and `wrong` are both added.
  if (!digit || oib.size() < 11 || oib[10] != static_cast<char>('0' + *digit))
    out.emplace_back(wrong);
}

// The messages that refuse a save: the OIB tests, then the IBAN's.
std::vector<std::string> refusals(const komitent& m, const std::string& iban) {
  // Expects `iban` already in its stored form and tests that one, but the message quotes `m.iban`
  // as the user typed it. An empty IBAN is accepted.
  std::vector<std::string> out = provjeri_oib(m);
  if (!iban.empty() && !platform::iban_valid(iban))
    out.push_back("IBAN " + std::string(platform::trim(m.iban, platform::field_padding)) +
                  " nije ispravan.");
  return out;
}

std::string lines(const std::vector<std::string>& messages) {
  std::string out;
  for (const auto& m : messages) out += (out.empty() ? "" : "\n") + m;
  return out;
}

// The warning when another live partner than `self` has the OIB.
status oib_warning(dbf::table& kom, std::string_view oib, uint32_t self,
                   std::vector<std::string>& out) {
  std::string_view number = platform::trim(oib, platform::field_padding);
  if (number.empty()) return {};
  // Without the field, or with a number the table's code page cannot hold, no record can match, so
  // there is nothing to warn about.
  int f = kom.fields().find("oib");
  auto key = data::in_page(kom.fields().page(), number);
  if (f < 0 || !key) return {};
  uint32_t other = 0;
  // `self` is skipped because both saves and `uredi` call this after the write, when the partner's
  // own record already carries the OIB. The scan stops at the first other holder, so at most one
  // warning is added.
  auto st = kom.scan([&](const dbf::record_view& r) {
    if (r.deleted() || r.recno() == self ||
        platform::trim(r.raw(f), platform::field_padding) != *key)
      return true;
    other = r.recno();
    return false;
  });
  // Returns the scan's error, or success when `other` is still 0 because nobody else has the
  // number.
  if (!st.ok() || other == 0) return st;
  auto r = kom.read(other);
  if (!r) return r.error();
  out.push_back("OIB " + std::string(number) + " već ima komitent " + r->text("skom") + " " +
                std::string(platform::trim(r->text("komitent"), platform::field_padding)) + ".");
  return {};
}

// The record's fields as the activity log lists them: texts trimmed except
// the code, tax number, OIB and IBAN, which are written as stored.
std::string log_values(dbf::table& kom, const dbf::record& r) {
  auto stored = [&](const char* name) {
    int f = r.fields().find(name);
    // Pads to the field's width, so these values take the same room in every entry, even when
    // empty.
    return f < 0 ? std::string() : platform::padded(r.text(name), r.fields()[f].width);
  };
  auto trimmed = [&](const char* name) {
    return std::string(platform::trim(r.text(name), platform::field_padding));
  };
  std::string note;
  // One entry a line: the note's line breaks become blanks.
  if (auto m = kom.text_memo(r.view(), "napomenaku"))
    note = platform::one_line(platform::trim(*m, platform::field_padding));
  // The position is the only thing that identifies a value in the entry, since no names are
  // written. Changing the order would make new entries incomparable with those already logged.
  std::vector<std::string> v = {stored("skom"),
                                trimmed("komitent"),
                                trimmed("komitent1"),
                                trimmed("komitent2"),
                                trimmed("adresa"),
                                trimmed("mjesto"),
                                stored("pdvbroj"),
                                trimmed("tel"),
                                trimmed("fax"),
                                trimmed("mob"),
                                trimmed("mail"),
                                trimmed("www"),
                                trimmed("kontakt"),
                                trimmed("zakonski"),
                                trimmed("napomena"),
                                stored("oib"),
                                stored("iban"),
                                r.flag("jn") ? ".T." : ".F.",
                                note};
  std::string out;
  // An empty value still adds its separating blank, so two blanks in a row mark a field without
  // text.
  for (const auto& x : v) out += (out.empty() ? "" : " ") + x;
  return out;
}

// Sets the dialog's fields of `r` from `m` (the IBAN in its stored form).
status fill(dbf::record& r, const komitent& m, const std::string& iban) {
  for (const auto& f : dialog_fields) {
    std::string value = m.*(f.value);
    if (std::string_view(f.name) == "iban") value = iban;
    // A field the table does not have is passed over, so a save also works on a table without it.
    if (!r.has(f.name)) continue;
    // Only trailing blanks are removed; leading ones are stored as typed. The first field that
    // fails ends the filling.
    if (auto st = r.set_text(f.name, platform::trim_right(value, platform::field_padding));
        !st.ok())
      return st;
  }
  if (r.has("jn"))
    if (auto st = r.set_flag("jn", m.jn); !st.ok()) return st;
  return {};
}

}  // namespace

result<std::string> sljedeca_sifra(const app::workspace& ws) {
  return detail::next_code(ws, detail::komitenti);
}

result<komitent> novi(const app::workspace& ws) {
  komitent m;
  auto code = sljedeca_sifra(ws);
  if (!code) return code.error();
  m.skom = *code;
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  int f = (*kom)->fields().find("skom");
  // Stays -1 when no live partner gives a number, and then the new partner starts with an empty
  // remark.
  int64_t highest = -1;
  auto st = (*kom)->scan([&](const dbf::record_view& r) {
    if (!r.deleted()) highest = std::max(highest, platform::code_number(r.raw(f)));
    return true;
  });
  if (!st.ok()) return st;
  if (highest < 0) return m;
  // A second pass fetches the remark (`napomena`) of the partner with the highest code as the
  // proposal for the new one. If several codes share that number, the first in the order of the
  // settings decides.
  dbf::view v(*kom);
  (void)v.set_order(ws.settings.korporkom == platform::decimal(2) ? "komitent" : "skom");
  st = v.for_each([&](const dbf::record_view& r) {
    if (platform::code_number(r.raw(f)) != highest) return true;
    m.napomena = r.text(r.fields().find("napomena"));
    return false;
  });
  if (!st.ok()) return st;
  return m;
}

// The partner's own number is tested before the payer's, and each adds its own message, so both
// can appear at once.
std::vector<std::string> provjeri_oib(const komitent& m) {
  std::vector<std::string> out;
  test_oib(m.oib, "Neispravan OIB.", out);
  test_oib(m.pl_oib, "Neispravan OIB platitelja.", out);
  return out;
}

// Drops blanks and tabs anywhere in the text and raises the letters a to z: "hr12 1001 005"
// becomes "HR121001005". Other characters are kept for the validity test to judge.
std::string iban_oblik(std::string_view iban) {
  std::string out;
  for (char c : iban)
    if (c != ' ' && c != '\t') out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

std::string iban_iz_ziro(std::string_view ziro) {
  if (platform::trim(ziro, platform::field_padding).empty()) return {};
  std::string iban = platform::hr_iban(ziro);
  // An account that yields no valid IBAN gives the same empty text as a missing account.
  // `okeditkom` therefore looks at the account itself to decide whether to warn.
  return platform::iban_valid(iban) ? iban : std::string();
}

result<spremljeno> oknovikom(const app::workspace& ws, const komitent& m) {
  app::breadcrumb mrvica(ws, "KOM.oknovikom.start.");
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const std::string code(platform::trim(m.skom, platform::field_padding));
  if (code.empty()) return status(error_kind::invalid_input, "", "kom: prazna šifra");

  const auto& page = (*kom)->fields().page();
  auto wanted = data::in_page(page, code);
  int f = (*kom)->fields().find("skom");
  // A code the table's code page cannot hold equals no stored code, so the search for duplicates
  // is skipped.
  if (wanted && f >= 0) {
    const std::string key = page.upper(*wanted);
    uint32_t deleted = 0;
    bool live = false;
    // A deleted match does not end the scan, because a live partner with the same code may follow
    // and its message takes precedence. Only a live match stops it; of several deleted ones the
    // first is remembered.
    auto st = (*kom)->scan([&](const dbf::record_view& r) {
      if (data::loose_code(page, r.raw(f)) != key) return true;
      if (!r.deleted()) live = true;
      if (r.deleted() && deleted == 0) deleted = r.recno();
      return !live;
    });
    if (!st.ok()) return st;
    if (live) return status(error_kind::duplicate_key, sifra_postoji, "kom: " + code);
    if (deleted != 0) {
      auto old = (*kom)->read(deleted);
      // The free code is only a hint: if it cannot be found, the refusal is returned without that
      // last sentence. The same holds for the deleted partner's name, which is left blank when its
      // record cannot be read.
      auto next = sljedeca_sifra(ws);
      std::string name =
          old ? std::string(platform::trim(old->text("komitent"), platform::field_padding))
              : std::string();
      return status(error_kind::duplicate_key,
                    "Šifru " + code + " ima izbrisani komitent " + name +
                        ", a njegovi računi i ugovori još je nose, pa je novi komitent ne može "
                        "dobiti." +
                        (next ? " Prva slobodna šifra je " + *next + "." : std::string()),
                    "kom: " + code + " (izbrisani zapis " + std::to_string(deleted) + ")");
    }
  }

  mrvica("KOM.oknovikom.1.");
  const std::string iban = iban_oblik(m.iban);
  // All the messages are gathered into one error, so the user sees every problem at once, and no
  // record has been built yet.
  if (auto refused = refusals(m, iban); !refused.empty())
    return status(error_kind::invalid_input, lines(refused), "kom: " + code);

  dbf::record r = (*kom)->blank();
  komitent typed = m;
  typed.skom = code;
  // Set apart from the rest because the code is not in `dialog_fields`. This is also why an edit
  // through `fill` can never change it.
  if (auto st = r.set_text("skom", code); !st.ok()) return st;
  if (auto st = fill(r, typed, iban); !st.ok()) return st;
  if (auto st = r.set_stamp("dzp", ws.env().now()); !st.ok()) return st;
  mrvica("KOM.oknovikom.2.");
  auto recno = (*kom)->append(r);
  if (!recno) {
    // Another workstation stored the code in the meantime.
    if (recno.error().kind() == error_kind::duplicate_key)
      return status(error_kind::duplicate_key, sifra_postoji, "kom: " + code);
    return recno.error();
  }
  spremljeno out;
  out.recno = *recno;
  // Needs the new record number to leave the partner itself out. The record is already stored
  // here, so an error returned from this point on does not undo it.
  if (auto st = oib_warning(**kom, m.oib, *recno, out.upozorenja); !st.ok()) return st;
  mrvica.ostavi("KOM.oknovikom.end.");
  if (auto st = app::log_action(ws, "KOM.NOVI " + log_values(**kom, r)); !st.ok()) return st;
  return out;
}

result<komitent> otvori(const app::workspace& ws, std::string_view skom) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto recno = detail::required_record(ws, detail::komitenti, skom, "Komitent");
  if (!recno) return recno.error();
  auto r = (*kom)->read(*recno);
  if (!r) return r.error();
  komitent m;
  m.skom = r->text("skom");
  for (const auto& f : dialog_fields) {
    // The note is a memo, read below through the table; if it cannot be read, `napomenaku` stays
    // empty.
    if (std::string_view(f.name) == "napomenaku") continue;
    m.*(f.value) = r->text(f.name);
  }
  auto note = (*kom)->text_memo(r->view(), "napomenaku");
  if (note) m.napomenaku = *note;
  m.jn = r->flag("jn");
  m.ziro = r->text("ziro");
  m.sifracov = r->text("sifracov");
  // Keeps the record's state as it was read, against which `okeditkom` compares the stored record
  // before it overwrites anything.
  auto as_read = data::read_of(**kom, *r);
  if (!as_read) return as_read.error();
  m.procitan = std::move(*as_read);
  return m;
}

result<spremljeno> okeditkom(const app::workspace& ws, const komitent& m) {
  app::breadcrumb mrvica(ws, "OKEDITKOM.start.");
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto recno = detail::required_record(ws, detail::komitenti, m.skom, "Komitent");
  if (!recno) return recno.error();
  mrvica("OKEDITKOM.1.");
  spremljeno out;
  auto before = (*kom)->read(*recno);
  if (!before) return before.error();
  std::string iban = iban_oblik(m.iban);
  // An IBAN left empty is derived from the account stored in the record, not from `m.ziro`. If
  // that fails, the partner is still saved, with an empty IBAN and a warning.
  if (iban.empty()) {
    const std::string ziro = before->text("ziro");
    iban = iban_iz_ziro(ziro);
    if (iban.empty() && !platform::trim(ziro, platform::field_padding).empty())
      out.upozorenja.push_back("IBAN se ne može izvesti iz računa " +
                               std::string(platform::trim(ziro, platform::field_padding)) +
                               ", pa je ostao prazan.");
  }
  if (auto refused = refusals(m, iban); !refused.empty())
    return status(error_kind::invalid_input, lines(refused), "kom: " + m.skom);
  mrvica("OKEDITKOM.2.");
  // Taken before the update, while the old values are still at hand, but logged only after the
  // update succeeds, so a refused save leaves no entry.
  const std::string logged_before = log_values(**kom, *before);
  auto st = (*kom)->update(*recno, [&](dbf::record& r) -> status {
    // The comparison runs inside the update, on the record about to be changed, and comes before
    // `fill`. If someone else changed the partner since `otvori`, the save ends here without
    // touching a field.
    if (auto s = data::still_as_read(**kom, r, m.procitan, "kom"); !s.ok()) return s;
    if (auto s = fill(r, m, iban); !s.ok()) return s;
    return r.set_stamp("dzp", ws.env().now());
  });
  if (!st.ok()) return st;
  mrvica("OKEDITKOM.3.");
  if (auto s = app::log_action(ws, "KOM.PROMJENI(prije) " + logged_before); !s.ok()) return s;
  // Read again so that the second entry shows what the table now holds and not what was typed.
  auto now = (*kom)->read(*recno);
  if (!now) return now.error();
  if (auto s = app::log_action(ws, "KOM.PROMJENI(poslije) " + log_values(**kom, *now)); !s.ok())
    return s;
  if (auto s = oib_warning(**kom, m.oib, *recno, out.upozorenja); !s.ok()) return s;
  mrvica.ostavi("OKEDITKOM.end.");
  out.recno = *recno;
  return out;
}

result<std::vector<std::string>> uredi(const app::workspace& ws, std::string_view skom,
                                       const izmjena& m) {
  app::breadcrumb mrvica(ws, "KOM.uredi.");
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  auto recno = detail::required_record(ws, detail::komitenti, skom, "Komitent");
  if (!recno) return recno.error();
  std::vector<std::string> warnings;
  auto st = (*kom)->update(*recno, [&](dbf::record& r) -> status {
    bool changed = false;
    // A value that is not given leaves its field alone, while a given empty text clears it. Text
    // equal to the stored one, apart from trailing blanks, is not written and does not count as a
    // change, so it does not move `dzp`.
    auto put = [&](const char* field, const std::optional<std::string>& value) -> status {
      if (!value) return {};
      std::string typed(platform::trim_right(*value, platform::field_padding));
      if (typed == r.text(field)) return {};
      changed = true;
      return r.set_text(field, typed);
    };
    if (auto s = put("komitent", m.komitent); !s.ok()) return s;
    if (auto s = put("oib", m.oib); !s.ok()) return s;
    if (m.jn)
      if (auto s = r.set_flag("jn", *m.jn); !s.ok()) return s;
    if (changed)
      if (auto s = r.set_stamp("dzp", ws.env().now()); !s.ok()) return s;
    return {};
  });
  if (!st.ok()) return st;
  // These checks follow the update and so cannot refuse it: the OIB is stored and the messages are
  // returned as warnings. The probe's payer OIB is empty, which leaves only the partner's own
  // number to test.
  if (m.oib) {
    komitent probe;
    probe.oib = *m.oib;
    warnings = provjeri_oib(probe);
    if (auto s = oib_warning(**kom, *m.oib, *recno, warnings); !s.ok()) return s;
  }
  return warnings;
}

}  // namespace registers::kom
