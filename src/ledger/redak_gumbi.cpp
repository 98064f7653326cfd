// The events of the entry machine that the window's buttons, the picker and
// the new-record panel send.
#include "ledger/redak.h"

#include <functional>

#include "ledger/brisipromet.h"
#include "ledger/erbe.h"
#include "ledger/promet.h"
#include "ledger/protu.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

using platform::decimal;
using platform::error_kind;
using platform::status;

namespace {

// The deletion asks through a confirmer; the machine has only the one
// question of it.
class stopu_only : public app::confirmer {
 public:
  // Keeps a reference to the function, not a copy, so the function must outlive this object. The
  // deletion passes the machine's own member, which does.
  explicit stopu_only(const std::function<std::string(const std::string&)>& f) : f_(f) {}
  std::string stopu(const std::string& stop, const std::string& pot) override {
    // Without a window function the caller's pot comes back, as it does from the questions below,
    // which are answered without asking anyone.
    return f_ ? f_(stop) : pot;
  }
  app::stopustorno_odgovor stopustorno(const std::string&, const std::string& pot) override {
    return {pot, ""};
  }
  app::stopu2_odgovor stopu2(const std::string& pot) override { return {pot, 0, 0}; }
  std::string stopu1(const std::string&, const std::string& pot) override { return pot; }
  app::stoputrazi_odgovor stoputrazi(const std::string& t, const std::string& pot) override {
    return {pot, t};
  }
  app::stopukop_odgovor stopukop(int kop, int virpoz) override { return {kop, virpoz}; }
  int kontrola1(std::vector<app::kontrola_row>&) override { return 0; }

 private:
  const std::function<std::string(const std::string&)>& f_;
};

}  // namespace

// Runs the picker for the column last entered and then reuses the return from an opened window:
// the picker's result names the line by codepro, the current order number is the fallback, and the
// activation event rereads the lines and places the cursor.
status unos_stavki::run(const izbor&, odziv& o) {
  if (faza_ == faza::zatvoreno) return {};
  if (t_.lokot) return locked_refusal();
  mjesto_izbora m;
  m.kod = john_;
  m.promet = recno_;
  auto picked = trazi2(ws_, m, env_.izbornik);
  if (!picked) return picked.error();
  old_codepro_ = picked->old_codepro;
  if (const promet* p = stavka()) old_erbe_ = p->erbe;
  return run(aktivacija{}, o);
}

status unos_stavki::run(const panel_upisi& e, odziv& o) {
  if (!panel_) return {};
  // A copy, because the reset below destroys the panel while its kind and line are still needed.
  const panel_upisa p = *panel_;
  auto added = upisi_novi(ws_, p.vrsta, e.sifra, e.naziv);
  // On failure the panel is still open, so the entry can be tried again.
  if (!added) return added.error();
  panel_.reset();
  faza_ = faza::u_celiji;
  if (!added->poruka.empty()) o.poruke.push_back({poruka::vrsta::obavijest, added->poruka, " "});
  if (auto st = reload(); !st.ok()) return st;
  const stupac next = tekstovi(p.vrsta).sljedeci;
  // The grid works behind the panel, so the line may have left the voucher meanwhile; the cursor
  // moves only to a line found in the fresh list.
  bool present = false;
  for (const auto& r : retci_) present = present || r.stavka.recno == p.recno;
  // With the cursor already on that line and column a refresh is enough. Otherwise the move runs
  // the leaving rules, now that the code has been added, but no counter-postings.
  if (present && (p.recno != recno_ || next != kolona_))
    return move(p.recno, next, {.napusti = true, .pravila = false, .dnevnik = true}, o);
  return refresh(o);
}

status unos_stavki::run(const panel_odustani&, odziv& o) {
  if (!panel_) return {};
  const panel_upisa p = *panel_;
  const uint32_t recno = p.recno;
  panel_.reset();
  faza_ = faza::u_celiji;
  // The line loses its unit; a partner, unit or position code stays as
  // typed, but an account the chart lacks goes back to what it was, so
  // that no posting is kept on an account outside the chart.
  auto t = ws_.tables.require("promet");
  if (!t) return t.error();
  auto r = (*t)->read(recno);
  if (!r) return r.error();
  // A line deleted while the panel was open is left untouched.
  if (!r->deleted()) {
    // The old account returns only while the cell still holds the refused code. If 1200 was
    // replaced by 9999 and the cell has since become 1300, then 1300 stays.
    if (p.vrsta == noviupis::kpl &&
        platform::trimmed(r->text("racun"), platform::spaces_and_tabs) == p.sifra)
      if (auto st = r->set_text("racun", p.prije); !st.ok()) return st;
    if (auto st = r->set_text("soje", ""); !st.ok()) return st;
    if (auto st = write_posting(ws_, *r, data::mirror_typed_cell); !st.ok()) return st;
  }
  if (auto st = reload(); !st.ok()) return st;
  return refresh(o);
}

status unos_stavki::run(const umetni_redak& e, odziv& o) {
  if (faza_ == faza::zatvoreno || !recno_) return {};
  if (t_.lokot) return locked_refusal();
  ws_.settings.kortagpromet = decimal(1);
  const prethodna_stavka& p = t_.prethodna;
  // Returns the new line's record number. The reload must precede the move so that the list
  // already holds that line.
  auto n = umetni(ws_, t_.old_codedok, false, recno_, e.ispod,
                  {p.datum_ponavljanja, p.naziv_old, p.napomena_old});
  if (!n) return n.error();
  if (auto st = reload(); !st.ok()) return st;
  return move(*n, stupac::racun, {.napusti = false, .pravila = false, .dnevnik = true}, o);
}

status unos_stavki::run(const pomakni_redak& e, odziv& o) {
  if (faza_ == faza::zatvoreno || !recno_) return {};
  if (t_.lokot) return locked_refusal();
  ws_.settings.kortagpromet = decimal(1);
  // Any negative direction counts as -1 and everything else, zero included, as 1.
  if (auto st = pomakni(ws_, t_.old_codedok, false, recno_, e.smjer < 0 ? -1 : 1); !st.ok())
    return st;
  if (auto st = reload(); !st.ok()) return st;
  return refresh(o);
}

status unos_stavki::run(const protustavka&, odziv& o) {
  if (faza_ == faza::zatvoreno || !recno_) return {};
  // The lock is passed on as an argument here, not answered with a refusal first as in the other
  // buttons.
  auto r = protustavka_banke(ws_, t_.old_codedok, t_.lokot, recno_);
  if (!r) return r.error();
  for (auto& m : r->obavijesti) o.poruke.push_back({poruka::vrsta::obavijest, m, ""});
  if (auto st = reload(); !st.ok()) return st;
  return refresh(o);
}

status unos_stavki::run(const odabir_poretka& e, odziv& o) {
  if (faza_ == faza::zatvoreno) return {};
  ws_.settings.kortagpromet = decimal(e.kortagpromet);
  // The cursor follows the record, not the row: a line that goes from row 4 to row 0 stays
  // current. The first line is taken only when the record is no longer listed.
  const uint32_t was = recno_;
  if (auto st = reload(); !st.ok()) return st;
  bool present = false;
  for (const auto& r : retci_) present = present || r.stavka.recno == was;
  if (!present) recno_ = retci_.empty() ? 0 : retci_.front().stavka.recno;
  if (auto st = enter(); !st.ok()) return st;
  return refresh(o);
}

status unos_stavki::run(const brisi_redak&, odziv& o) {
  if (faza_ == faza::zatvoreno || !recno_) return {};
  if (t_.lokot) return locked_refusal();
  const promet* current = stavka();
  if (!current) return {};
  const promet p = *current;
  // The line to come back to: the one above, or this one when it is the
  // first (then the deletion's own choice, the line after it, stands).
  const int r = red();
  // From row 3 this is the codepro of row 2; from row 0 it is the line's own.
  old_codepro_ = r > 0 ? retci_[static_cast<size_t>(r - 1)].stavka.codepro : p.codepro;
  old_erbe_ = p.erbe;
  pogled_brisanja v;
  for (const auto& row : retci_) v.redovi.push_back(row.stavka.recno);
  v.old_codepro = old_codepro_;
  v.brojtem = t_.brojtem;
  v.imetem = t_.imetem;
  stopu_only potvrda(env_.stopu);
  auto done = brisipromet(ws_, p.recno, v, potvrda);
  if (!done) return done.error();
  for (auto& m : done->poruke) o.poruke.push_back({poruka::vrsta::zaustavi, std::move(m), ""});
  // The messages are already in the answer, so a deletion that did not happen can still explain
  // itself.
  if (!done->obrisano) return {};
  if (auto st = reload(); !st.ok()) return st;
  recno_ = done->tekuci;
  // Deleting the last line leaves the voucher with one blank line that carries only its codedok,
  // so the cursor has somewhere to stand.
  if (retci_.empty()) {
    auto t = ws_.tables.require("promet");
    if (!t) return t.error();
    auto fresh = (*t)->blank();
    if (auto st = fresh.set_text(
            "codedok", platform::trimmed_right(t_.old_codedok, platform::spaces_and_tabs));
        !st.ok())
      return st;
    auto n = insert_posting(ws_, fresh, data::mirror_insert);
    if (!n) return n.error();
    // Entering the new line repeats nothing.
    ws_.settings.korponavljaj = false;
    recno_ = *n;
    if (auto st = reload(); !st.ok()) return st;
  }
  // The record chosen by the deletion may not be in the reread list; the first line then replaces
  // it.
  if (red() < 0 && !retci_.empty()) recno_ = retci_.front().stavka.recno;
  // Completion can write to the line, so the list is read again before the cell is entered; the
  // value on entry is then the completed one.
  if (auto st = complete_and_repeat(); !st.ok()) return st;
  if (auto st = reload(); !st.ok()) return st;
  if (auto st = enter(); !st.ok()) return st;
  return refresh(o);
}

}  // namespace ledger
