/*
 * Runs the line-entry grid of one voucher: `korak` takes one event, hands it to the `run` of its
 * type and returns what the user has to see. Cursor events end in `move`, which checks the cell
 * being left, remembers the old line, completes the new one, lets the counter-posting rules run
 * and rereads the lines. The values in `t_.prethodna` tie these steps together: `before_move`
 * fills them, and completion, new lines and the rules read them. The current line is kept by
 * record number, because its row can change with each reload.
 */
#include "ledger/redak.h"

#include <algorithm>

#include "app/activity_log.h"
#include "app/workspace.h"
#include "data/codes.h"
#include "ledger/account_level.h"
#include "ledger/brisipromet.h"
#include "ledger/erbe.h"
#include "ledger/promet.h"
#include "ledger/protu.h"
#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

bool blank(std::string_view s) { return platform::trimmed(s, platform::spaces_and_tabs).empty(); }

// New keys are planned with the decimals the open table's column really has; the constant serves
// only when the table is not open or has no such column.
int decimals_of_erbe(const app::workspace& ws) {
  auto t = ws.tables.get("promet");
  if (!t) return erbe_decimals;
  int f = t->fields().find("erbe");
  return f < 0 ? erbe_decimals : t->fields()[f].decimals;
}

void take_previous(prethodna_stavka& p, const promet& l) {
  p.rbold = l.rb;
  p.erbeold = l.erbe;
  p.racun_old = l.racun;
  p.soje_old = l.soje;
  p.skom_old = l.skom;
  p.naziv_old = l.naziv;
  p.datum_old = l.datum;
  p.napomena_old = l.napomena;
  p.pozicija_old = l.pozicija;
  p.dugujeold = l.duguje;
  p.potrazujeold = l.potrazuje;
  p.codeproold = l.codepro;
  p.vezaold = l.veza;
  // A line without a date leaves this value alone, so the last date met goes on being repeated
  // across undated lines, while `datum_old` becomes empty.
  if (!l.datum.empty()) p.datum_ponavljanja = l.datum;
}

}  // namespace

unos_stavki::unos_stavki(app::workspace& ws, otvorena_temeljnica t, okolina o, bool jedna)
    : ws_(ws), t_(std::move(t)), env_(std::move(o)), jedna_(jedna) {
  // The opening event places the cursor on the line with this code; `zapamti_redak` replaces it
  // later.
  old_codepro_ = t_.old_codepro;
}

// Searched anew on each call, as a reload can shift the rows; -1 when there is no current line or
// the list does not hold it.
int unos_stavki::red() const {
  for (size_t i = 0; i < retci_.size(); ++i)
    if (retci_[i].stavka.recno == recno_) return static_cast<int>(i);
  return -1;
}

// Points into `retci_`, so the pointer is good only until the next `reload`.
const promet* unos_stavki::stavka() const {
  int r = red();
  return r < 0 ? nullptr : &retci_[static_cast<size_t>(r)].stavka;
}

result<decimal> unos_stavki::sljedeci_erbe() {
  auto keys = kljucevi(ws_, t_.old_codedok);
  if (!keys) return keys.error();
  return erbe_sljedeci(*keys);
}

result<odziv> unos_stavki::korak(const dogadjaj& d) {
  odziv o;
  status st = std::visit([&](const auto& e) { return run(e, o); }, d);
  // Collected whether or not the step succeeded. A refusal is put in front of them below; with any
  // other failure the whole answer gives way to the status.
  for (auto& m : platform::unique_texts(mirror_messages(ws_)))
    o.poruke.push_back({poruka::vrsta::zaustavi, std::move(m), ""});
  if (st.ok()) return o;
  // A refusal is for the user to read; anything else is a failure.
  if (st.kind() == error_kind::locked || st.kind() == error_kind::invalid_input) {
    o.poruke.insert(o.poruke.begin(), {poruka::vrsta::obavijest, st.message(), ""});
    o.odbijeno = true;
    return o;
  }
  return st;
}

// --- Steps -------------------------------------------------------------------

result<promet> unos_stavki::line(uint32_t recno) {
  // Read from the table and not from `retci_`, which does not show a step's writes until `reload`.
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->peek(recno);
  if (!r) return r.error();
  return promet_fields((*t)->fields()).read(*r);
}

status unos_stavki::locked_refusal() const {
  return status(error_kind::locked, poruka_zakljucana(ws_.settings), t_.old_codedok);
}

// Has to follow every step that writes or adds lines, before rows are counted or shown. A cursor
// whose line is gone goes to the last line, or to 0 in an empty voucher.
status unos_stavki::reload() {
  auto rows = poredak_temeljnice(ws_, t_.old_codedok, t_.lokot);
  if (!rows) return rows.error();
  retci_ = std::move(*rows);
  if (red() < 0) recno_ = retci_.empty() ? 0 : retci_.back().stavka.recno;
  return {};
}

status unos_stavki::refresh(odziv&) {
  auto p = osvjezi_prikaz(ws_, t_.old_codedok, retci_, recno_, t_.upisizvoda, prikaz_);
  if (!p) return p.error();
  prikaz_ = std::move(*p);
  return {};
}

// Looks for the remembered line by its code, then for a neighbour of its key, and otherwise stays
// on the first line. If the line with key 5 has been deleted, the cursor goes to the line with key
// 4, failing that to key 6. A zero key means that no neighbour is looked for.
status unos_stavki::place(const std::string& codepro, const decimal& erbe) {
  if (retci_.empty()) {
    recno_ = 0;
    return {};
  }
  recno_ = retci_.front().stavka.recno;
  if (jedna_) return {};
  auto find = [&](auto&& match) {
    for (const auto& r : retci_)
      if (match(r.stavka)) {
        recno_ = r.stavka.recno;
        return true;
      }
    return false;
  };
  const std::string code = platform::trimmed_right(codepro, platform::spaces_and_tabs);
  if (!blank(code) && find([&](const promet& p) { return p.codepro == code; })) return {};
  if (erbe.is_zero()) return {};
  if (find([&](const promet& p) { return p.erbe == erbe - decimal(1); })) return {};
  find([&](const promet& p) { return p.erbe == erbe + decimal(1); });
  return {};
}

// Keeps the line as it was when the cell was entered: `upis` compares a typed account with it and
// can put the old one back, and `open_panel` takes the earlier account from it. Call it only after
// `recno_` and `kolona_` are final.
status unos_stavki::enter() {
  ulaz_.reset();
  if (recno_) {
    auto l = line(recno_);
    if (!l) return l.error();
    ulaz_ = std::move(*l);
  }
  const int john = opis(kolona_).john;
  // A column with a negative `john` leaves the value of the column before it in force.
  if (john >= 0) john_ = john;
  return {};
}

// Must run before `recno_` changes. It is true only when the line left has an account; otherwise
// the previous-line values stay those of an earlier line, and numbering and repetition continue
// from there.
result<bool> unos_stavki::before_move() {
  oldrow_ = red();
  if (!recno_) return false;
  auto l = line(recno_);
  if (!l) return l.error();
  if (blank(l->racun)) return false;
  take_previous(t_.prethodna, *l);
  return true;
}

status unos_stavki::complete_and_repeat() {
  if (t_.lokot || !recno_) return {};
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno_);
  if (!r) return r.error();
  const prethodna_stavka& p = t_.prethodna;

  // Completion: no line of the grid stays without its codes and numbers.
  std::unique_ptr<data::code_guard> guard;
  // The bytes are compared before writing, so a line that was already complete is not written
  // again.
  const std::string before = r->bytes();
  if (blank(r->text("codedok")))
    if (auto st = r->set_text("codedok",
                              platform::trimmed_right(t_.old_codedok, platform::spaces_and_tabs));
        !st.ok())
      return st;
  if (r->number("rb").is_zero())
    if (auto st = r->set_number("rb", decimal(p.rbold + 1)); !st.ok()) return st;
  if (r->number("erbe").is_zero()) {
    auto keys = kljucevi(ws_, t_.old_codedok);
    if (!keys) return keys.error();
    // The line's own zero key is taken out, so that the plan is made among the keys of the other
    // lines only.
    std::erase_if(*keys, [&](const kljuc& k) { return k.recno == recno_; });
    // Asks for the place one after the previous line, so 8 after a previous key of 7. The plan may
    // move other lines, and their keys are written before this line takes its own.
    plan_kljuca plan = erbe_nakon(*keys, p.erbeold + decimal(1), decimals_of_erbe(ws_));
    if (auto st = upisi_kljuceve(ws_, plan.promjene); !st.ok()) return st;
    if (auto st = r->set_number("erbe", plan.erbe); !st.ok()) return st;
  }
  if (blank(r->text("codepro"))) {
    auto g = new_line_code(ws_, **t, *r);
    if (!g) return g.error();
    guard = std::move(*g);
  }
  if (r->bytes() != before)
    if (auto st = write_posting(ws_, *r, data::mirror_ensure); !st.ok()) return st;
  // The guard that came with the new code is held across the write and let go only when the line
  // carrying the code is in the table.
  guard.reset();
  const std::string completed = r->bytes();

  // Repetition of the chosen fields from the previous line.
  settings::record& s = ws_.settings;
  // A switch that is off skips the repetition just this once: it is turned on again here for the
  // next line.
  if (!s.korponavljaj) {
    s.korponavljaj = true;
    return {};
  }
  const bool account = !blank(r->text("racun"));
  // Only an empty field is filled. With `unless_account` a line that has an account is taken as
  // already filled in, and its empty fields stay empty.
  auto repeat_text = [&](bool on, const char* field, const std::string& value,
                         bool unless_account) -> status {
    if (!on || !blank(r->text(field)) || (unless_account && account)) return {};
    return r->set_text(field, value);
  };
  for (auto st : {repeat_text(s.korponsoje, "soje", p.soje_old, true),
                  repeat_text(s.korponskom, "skom", p.skom_old, true),
                  repeat_text(s.korponnaziv, "naziv", p.naziv_old, true)})
    if (!st.ok()) return st;
  // The date does not depend on the account: an undated line gets it even when its account is
  // already there.
  if (s.korpondatum && r->day("datum").empty() && !p.datum_ponavljanja.empty())
    if (auto st = r->set_date("datum", p.datum_ponavljanja); !st.ok()) return st;
  for (auto st : {repeat_text(s.korponnapomena, "napomena", p.napomena_old, true),
                  repeat_text(s.korponpozicija, "pozicija", p.pozicija_old, true),
                  repeat_text(s.korponracun, "racun", p.racun_old, false)})
    if (!st.ok()) return st;
  if (r->bytes() == completed) return {};
  return write_posting(ws_, *r, data::mirror_quiet_change);
}

// The new line follows the previous-line values, not necessarily the last row: after a line with
// `rb` 3 and key 3 it gets `rb` 4 and asks for key 4. Keys that have to make room are written
// before the insert. The caller must reload, as `retci_` does not hold the line yet.
result<uint32_t> unos_stavki::new_line() {
  const prethodna_stavka& p = t_.prethodna;
  auto keys = kljucevi(ws_, t_.old_codedok);
  if (!keys) return keys.error();
  plan_kljuca plan = erbe_nakon(*keys, p.erbeold + decimal(1), decimals_of_erbe(ws_));
  if (auto st = upisi_kljuceve(ws_, plan.promjene); !st.ok()) return st;
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->blank();
  for (auto st :
       {r.set_text("codedok", platform::trimmed_right(t_.old_codedok, platform::spaces_and_tabs)),
        r.set_number("rb", decimal(p.rbold + 1)), r.set_number("erbe", plan.erbe)})
    if (!st.ok()) return st;
  return insert_posting(ws_, r, data::mirror_insert);
}

// Closes only a panel of the same register opened for this same line, so leaving a different cell
// does not take it away.
void unos_stavki::close_panel_of(noviupis vrsta) {
  if (!panel_ || panel_->vrsta != vrsta || panel_->recno != recno_) return;
  panel_.reset();
  faza_ = faza::u_celiji;
}

void unos_stavki::open_panel(noviupis vrsta, const std::string& sifra, uint32_t recno) {
  panel_ = panel_upisa{vrsta, platform::trimmed(sifra, platform::spaces_and_tabs), recno, {}};
  // The cell being left was entered with the line as it was.
  if (vrsta == noviupis::kpl && ulaz_ && ulaz_->recno == recno) panel_->prije = ulaz_->racun;
  faza_ = faza::panel;
}

// False means only that the account is too short and the cursor must go back. An unknown code does
// not hold the cursor: it opens the panel for that code and the move goes on.
result<bool> unos_stavki::leave(odziv& o) {
  if (t_.lokot || !recno_) return true;
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno_);
  if (!r) return r.error();
  const std::string racun = platform::trimmed(r->text("racun"), platform::spaces_and_tabs);
  switch (kolona_) {
    case stupac::racun: {
      // The panel follows the cell: a code typed over the missing one, or
      // none at all, takes the panel of the missing one away.
      if (racun.empty()) {
        close_panel_of(noviupis::kpl);
        return true;
      }
      // A minimum of 0 switches the check off; with a minimum of 4, the account "123" is refused.
      const size_t minimum = ledger::minimum_account_length(ws_.settings);
      if (minimum && platform::char_count(racun) < minimum) {
        o.poruke.push_back(
            {poruka::vrsta::obavijest, ledger::minimum_account_message(minimum), ""});
        return false;
      }
      if (auto k = nadji_racun(ws_, racun)) {
        close_panel_of(noviupis::kpl);
        // The account's own unit and position replace what the line held; where the account has
        // none, the line keeps its value.
        if (!k->soje.empty())
          if (auto st = r->set_text("soje", k->soje); !st.ok()) return st;
        if (!k->pozicija.empty())
          if (auto st = r->set_text("pozicija", k->pozicija); !st.ok()) return st;
        if (auto st = write_posting(ws_, *r, data::mirror_change); !st.ok()) return st;
      } else {
        open_panel(noviupis::kpl, racun, recno_);
      }
      return true;
    }
    case stupac::skom: {
      // When `dalikomi` says no for the account, the partner's code and name are cleared first, so
      // the register is then asked about the emptied code.
      if (!dalikomi(ws_, racun) && (!blank(r->text("skom")) || !blank(r->text("komitent")))) {
        for (auto st : {r->set_text("skom", ""), r->set_text("komitent", "")})
          if (!st.ok()) return st;
        if (auto st = write_posting(ws_, *r, data::mirror_change); !st.ok()) return st;
      }
      const std::string skom = platform::trimmed(r->text("skom"), platform::spaces_and_tabs);
      auto known = u_registru(ws_, noviupis::kom, skom);
      if (!known) return known.error();
      if (*known)
        close_panel_of(noviupis::kom);
      else
        open_panel(noviupis::kom, skom, recno_);
      return true;
    }
    case stupac::soje:
    case stupac::pozicija: {
      const bool unit = kolona_ == stupac::soje;
      const std::string code =
          platform::trimmed(r->text(unit ? "soje" : "pozicija"), platform::spaces_and_tabs);
      const noviupis v = unit ? noviupis::oje : noviupis::poz;
      auto known = u_registru(ws_, v, code);
      if (!known) return known.error();
      if (*known)
        close_panel_of(v);
      else
        open_panel(v, code, recno_);
      return true;
    }
    default:
      return true;
  }
}

// Takes the line from `retci_`, so it must come after `reload`. A failed log entry is ignored and
// does not stop the cursor.
status unos_stavki::log_line() {
  const promet* p = stavka();
  if (!p) return {};
  (void)app::log_action(ws_, "TEMELJNICA.Grid " + zapis_stavke(ws_, *p, t_.brojtem, t_.imetem));
  return {};
}

// A `recno` of 0 asks for a new line, which a locked voucher silently declines. The order is
// binding: `leave` works on the old cell, `before_move` on the old line, and only then do `recno_`
// and `kolona_` change.
status unos_stavki::move(uint32_t recno, stupac kolona, const kretanje& k, odziv& o) {
  if (faza_ == faza::zatvoreno) return {};
  if (recno == 0 && t_.lokot) return {};
  if (k.napusti && recno_) {
    auto ok = leave(o);
    if (!ok) return ok.error();
    if (!*ok) {
      // The account is too short: the cursor goes back into its cell.
      o.odbijeno = true;
      kolona_ = stupac::racun;
      if (auto st = enter(); !st.ok()) return st;
      return refresh(o);
    }
  }
  // The rules look at the line left only when it is the previous line now,
  // i.e. when it had an account.
  auto left_source = before_move();
  if (!left_source) return left_source.error();
  int newrow;
  if (recno == 0) {
    auto n = new_line();
    if (!n) return n.error();
    recno = *n;
    // The new line is not in `retci_` yet, so its row is one past the last: with rows 0 to 4 it
    // gets 5, which always counts as a move down.
    newrow = static_cast<int>(retci_.size());
  } else {
    newrow = -1;
    for (size_t i = 0; i < retci_.size(); ++i)
      if (retci_[i].stavka.recno == recno) newrow = static_cast<int>(i);
  }
  const bool row_change = recno != recno_;
  const bool down = newrow > oldrow_;
  recno_ = recno;
  kolona_ = kolona;
  // Comes before the rules, because they may turn this line into an automatic one and it needs its
  // codes and numbers by then.
  if (auto st = complete_and_repeat(); !st.ok()) return st;
  if (k.pravila && down && *left_source && !t_.lokot) {
    auto rules = protuknjizenja(ws_, t_.old_codedok, t_.lokot, t_.prethodna, recno_);
    if (!rules) return rules.error();
    for (auto& m : rules->obavijesti) o.poruke.push_back({poruka::vrsta::obavijest, m, ""});
    if (rules->kursor) recno_ = rules->kursor;
  }
  if (auto st = reload(); !st.ok()) return st;
  if (row_change && k.dnevnik)
    if (auto st = log_line(); !st.ok()) return st;
  if (auto st = enter(); !st.ok()) return st;
  return refresh(o);
}

// --- Events ------------------------------------------------------------------

status unos_stavki::run(const otvaranje&, odziv& o) {
  faza_ = faza::u_celiji;
  kolona_ = stupac::racun;
  if (auto st = reload(); !st.ok()) return st;
  // With a zero key only the code is looked for; if it is not found, the cursor stays on the first
  // line.
  if (auto st = place(old_codepro_, decimal()); !st.ok()) return st;
  if (auto st = complete_and_repeat(); !st.ok()) return st;
  // The completion may have written to the line, so the list is read a second time before it is
  // shown.
  if (auto st = reload(); !st.ok()) return st;
  if (auto st = enter(); !st.ok()) return st;
  return refresh(o);
}

// Both code and key are kept, so that `aktivacija` can find a neighbour if the line has been
// deleted in the meantime. Without a current line the earlier values stay.
status unos_stavki::run(const zapamti_redak&, odziv&) {
  if (const promet* p = stavka()) {
    old_codepro_ = p->codepro;
    old_erbe_ = p->erbe;
  }
  return {};
}

// Rereads the lines and returns to the remembered one, but unlike an opening it neither completes
// the line nor repeats fields into it.
status unos_stavki::run(const aktivacija&, odziv& o) {
  if (faza_ == faza::zatvoreno) return run(otvaranje{}, o);
  if (auto st = reload(); !st.ok()) return st;
  if (auto st = place(old_codepro_, old_erbe_); !st.ok()) return st;
  if (auto st = enter(); !st.ok()) return st;
  return refresh(o);
}

status unos_stavki::run(const na_celiju& e, odziv& o) {
  if (e.red < 0 || e.red >= static_cast<int>(retci_.size())) return {};
  const uint32_t target = retci_[static_cast<size_t>(e.red)].stavka.recno;
  // Staying in the same cell is no move, so the checks on leaving do not run.
  if (target == recno_ && e.kolona == kolona_) return {};
  return move(target, e.kolona, {}, o);
}

status unos_stavki::run(const dolje&, odziv& o) {
  const int r = red();
  if (r + 1 < static_cast<int>(retci_.size()))
    return move(retci_[static_cast<size_t>(r + 1)].stavka.recno, kolona_, {}, o);
  // Going down from the last row, or in an empty voucher, asks for a new line.
  return move(0, kolona_, {}, o);
}

status unos_stavki::run(const gore&, odziv& o) {
  const int r = red();
  if (r <= 0) return {};
  return move(retci_[static_cast<size_t>(r - 1)].stavka.recno, kolona_, {}, o);
}

status unos_stavki::run(const vrh&, odziv& o) {
  if (retci_.empty() || retci_.front().stavka.recno == recno_) return {};
  return move(retci_.front().stavka.recno, kolona_, {}, o);
}

status unos_stavki::run(const dno&, odziv& o) {
  if (retci_.empty() || retci_.back().stavka.recno == recno_) return {};
  return move(retci_.back().stavka.recno, kolona_, {}, o);
}

status unos_stavki::run(const upis& e, odziv& o) {
  if (faza_ == faza::zatvoreno || !recno_) return {};
  if (t_.lokot) return locked_refusal();
  const opis_stupca& c = opis(kolona_);
  if (!c.uredljiv || (kolona_ == stupac::pozicija && ws_.settings.korbezpoz)) return {};
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno_);
  if (!r) return r.error();
  // Changes only the record in memory; a return before `write_posting` leaves the table as it was.
  if (auto st = postavi_celiju(*r, kolona_, e.tekst); !st.ok()) return st;

  if (kolona_ == stupac::racun) {
    // Too short for the minimum level: refused as typed, the cell keeps
    // what it had and the cursor stays in it.
    const std::string now = platform::trimmed(r->text("racun"), platform::spaces_and_tabs);
    const size_t minimum = ledger::minimum_account_length(ws_.settings);
    if (!now.empty() && minimum && platform::char_count(now) < minimum) {
      o.poruke.push_back({poruka::vrsta::obavijest, ledger::minimum_account_message(minimum), ""});
      o.odbijeno = true;
      return refresh(o);
    }
  }
  if (kolona_ == stupac::racun && ws_.settings.korprovjeripretipkavanjekonta && ulaz_) {
    const std::string old = platform::trimmed(ulaz_->racun, platform::spaces_and_tabs);
    const std::string now = platform::trimmed(r->text("racun"), platform::spaces_and_tabs);
    if (!old.empty() && now != old) {
      const std::string q = "Želite li zamijeniti račun " + old + " sa " + now;
      // Without a callback to ask, the answer counts as no. The account from the entry into the
      // cell is then put back, and the line is still written.
      if (!env_.da_ne || !env_.da_ne(q)) {
        if (auto st = r->set_text("racun", ulaz_->racun); !st.ok()) return st;
      }
    }
  }
  const std::string year = platform::trimmed(ws_.settings.korgodina, platform::spaces_and_tabs);
  if (kolona_ == stupac::datum && ws_.settings.kork1 && !year.empty()) {
    const platform::date d = r->day("datum");
    // A date outside the set year is not refused: the user is told and the line is written with an
    // empty date. An empty year setting turns the check off.
    if (d.empty() || std::to_string(d.year()) != year) {
      o.poruke.push_back({poruka::vrsta::obavijest, "godina nije " + year, "knjiženje"});
      if (auto st = r->set_date("datum", platform::date()); !st.ok()) return st;
    }
  }
  // `ulaz_` is not renewed here, so an account typed again without leaving the cell is still
  // compared with the one it had on entry.
  if (auto st = write_posting(ws_, *r, data::mirror_typed_cell); !st.ok()) return st;
  if (auto st = reload(); !st.ok()) return st;
  return refresh(o);
}

}  // namespace ledger
