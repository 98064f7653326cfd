/*
 * Turns the field events of an incoming invoice into changes of the working copy `m_`, the name
 * labels and the sum warning. The public methods wrap their arguments in an event and pass it to
 * `korak`, which dispatches to one handler and returns either the focus answer or the failure.
 * Entering a field remembers the values that leaving it later compares against, so an entry has to
 * come before its leave. Supplier handling spans events: a pick sets `picked_supplier_`, and the
 * next leave of the supplier field acts on it and clears it.
 */
#include "invoices/entry/unos_kur.h"

#include <algorithm>

#include "app/pick_lists.h"
#include "invoices/entry/iznosi.h"
#include "invoices/books/knjiga.h"
#include "invoices/entry/predlosci.h"
#include "invoices/books/zapisi.h"
#include "registers/kom.h"
#include "registers/kpl.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

bool is_code(polje_kur v) {
  return v == polje_kur::soje || v == polje_kur::racund || v == polje_kur::racunp ||
         v == polje_kur::poz;
}

}  // namespace

unos_kur::unos_kur(app::workspace& ws, prozor p, kur m, okolina o)
    : unos_racuna(ws, p, std::move(m), std::move(o), "NOVIKUR", "EDITKUR"), skomold_(m_.skom) {}

// Decides, in `leave_amount`, whether the gross rule runs frozen.
int64_t unos_kur::knjiga_racuna() const {
  return prozor_ == prozor::novi ? prikazana_knjiga(ws_.settings.korvrstakur) : knjiga(m_.vrstakur);
}

result<odziv_unosa> unos_kur::korak(const dogadjaj_kur& d) {
  odziv_unosa o;
  status st;
  // The event types are qualified because methods of the same names hide them inside the class.
  if (std::holds_alternative<invoices::aktivacija>(d)) {
    activate();
  } else if (std::holds_alternative<invoices::deaktivacija>(d)) {
    step("Form1.Deactivate.", true);
  } else if (auto* e = std::get_if<invoices::ulaz>(&d)) {
    st = enter(e->p, o);
  } else if (auto* l = std::get_if<invoices::izlaz>(&d)) {
    st = leave(l->p, l->tekst, o);
  } else if (auto* u = std::get_if<invoices::upis>(&d)) {
    typed(u->p, u->tekst, o);
  } else if (auto* i = std::get_if<invoices::izbor>(&d)) {
    st = pick(*i, o);
  } else if (auto* k = std::get_if<invoices::kotacic>(&d)) {
    wheel(k->p, k->koraci);
  }
  if (!st.ok()) return st;
  return o;
}

status unos_kur::aktivacija() {
  auto out = korak(invoices::aktivacija{});
  return out ? status() : out.error();
}

// The result can be dropped: this event's branch in `korak` sets no failure status, and neither
// does the wheel's.
void unos_kur::deaktivacija() { (void)korak(invoices::deaktivacija{}); }

result<odziv_unosa> unos_kur::ulaz(const polje& p) { return korak(invoices::ulaz{p}); }

result<odziv_unosa> unos_kur::izlaz(const polje& p, const std::string& tekst) {
  return korak(invoices::izlaz{p, tekst});
}

result<odziv_unosa> unos_kur::upis(const polje& p, const std::string& tekst) {
  return korak(invoices::upis{p, tekst});
}

result<odziv_unosa> unos_kur::izbor(bool gumb) { return korak(invoices::izbor{gumb}); }

void unos_kur::kotacic(const polje& p, int koraci) { (void)korak(invoices::kotacic{p, koraci}); }

// The trace line carries the invoice amount as it stands at the call. A failure to write it is
// ignored, so tracing cannot stop an event.
void unos_kur::step(const char* what, bool trace) {
  step(std::string(what));
  if (trace) (void)zapisi(ws_, m_.svotaufa);
}

void unos_kur::step(const polje& p, const char* event, bool trace) {
  step((ime_polja(p) + "." + event).c_str(), trace);
}

void unos_kur::activate() {
  step("Form1.Activate.", true);
  labels(1);
  // The edit window opens on stored amounts, which it judges at once.
  if (prozor_ == prozor::izmjena) sum_check();
}

// The line number is stored even when `osvjezi` returns nothing; the names then stay those of the
// previous line.
void unos_kur::labels(int line) {
  kojired_n_ = line;
  if (auto names = osvjezi(ws_, m_, line)) oznake_ = std::move(*names);
}

void unos_kur::sum_check() { upozorenje_ = provjerikontiranje(m_, upozorenje_); }

status unos_kur::enter(const polje& p, odziv_unosa& o) {
  const polje_kur v = p.vrsta;
  const bool traced = v == polje_kur::model || v == polje_kur::pnb || v == polje_kur::soje ||
                      v == polje_kur::racund || v == polje_kur::racunp || v == polje_kur::svotaufa;
  step(p, "gotfocus.", traced);
  picker_of(p);
  if (v == polje_kur::skom || v == polje_kur::model || v == polje_kur::pnb) {
    if (m_.komitent.empty()) m_.komitent = bez_praznina(registers::kojikomitent(ws_, m_.skom));
  }
  if (v == polje_kur::iznos && p.linija > 0) {
    auto proposed = prijedlog_neta(m_, static_cast<size_t>(p.linija));
    if (!proposed) return proposed.error();
    if (*proposed) sum_check();
  }
  if (is_code(v) || v == polje_kur::iznos || (v == polje_kur::sapdv && p.linija == 0))
    labels(p.linija + 1);
  // Last, because the supplier name and the proposed net are written above and belong to the
  // values the field is entered with.
  remember(p);
  (void)o;
  return {};
}

status unos_kur::leave(const polje& p, const std::string& tekst, odziv_unosa& o) {
  const polje_kur v = p.vrsta;
  // Copied before `take` changes `m_`, so that `before` below is the old amount.
  const kur entered = on_entry(p);
  const bool traced = v == polje_kur::skom || v == polje_kur::datumufa || v == polje_kur::valuta ||
                      v == polje_kur::model || v == polje_kur::pnb || v == polje_kur::soje ||
                      v == polje_kur::racund || v == polje_kur::racunp || v == polje_kur::svotaufa;
  step(p, "valid.", false);
  if (!take(p, tekst, o)) return {};
  status st;
  switch (v) {
    case polje_kur::skom:
      st = leave_supplier();
      break;
    case polje_kur::model:
    case polje_kur::pnb:
      st = check_supplier(false);
      break;
    case polje_kur::datumufa:
      year_of(m_.datumufa, o);
      break;
    case polje_kur::datumkur:
      year_of(m_.datumkur, o);
      break;
    case polje_kur::racund:
    case polje_kur::racunp:
      st = leave_account(p);
      break;
    case polje_kur::soje:
    case polje_kur::poz:
      st = listed(p, v == polje_kur::soje);
      break;
    default:
      // `broj_polja` gives null for a field that holds no number, and such a field has no rule
      // here.
      if (const decimal* before = broj_polja(entered, p)) st = leave_amount(p, *before);
      break;
  }
  // Traced after the rules, so the line shows the invoice amount they left behind. It is written
  // even when a rule failed, but not when `take` refused the text.
  if (traced) (void)zapisi(ws_, m_.svotaufa);
  return st;
}

// The supplier field passes true, so its name follows the code each time. `model` and `pnb` pass
// false and keep a name already there, unless the code was missing and the check emptied it.
status unos_kur::check_supplier(bool name_always) {
  if (m_.skom.empty()) return {};
  if (auto st = provjeri_komitenta(ws_, m_.skom, m_.komitent, env_.novikom); !st.ok()) return st;
  if (name_always || m_.komitent.empty())
    m_.komitent = bez_praznina(registers::kojikomitent(ws_, m_.skom));
  return {};
}

status unos_kur::leave_supplier() {
  if (auto st = check_supplier(true); !st.ok()) return st;
  // The flag matters when the picker returns the code already loaded: the codes are equal, yet the
  // templates load again. Typing the same code does not reload them.
  if (m_.skom == skomold_ && !picked_supplier_) return {};
  skomold_ = m_.skom;
  picked_supplier_ = false;
  auto templates = predlosci_komitenta(ws_, m_.skom);
  if (!templates) return templates.error();
  if (*templates) primijeni(**templates, m_);
  return {};
}

status unos_kur::leave_account(const polje& p) {
  std::string& code = p.vrsta == polje_kur::racund
                          ? m_.linije[static_cast<size_t>(p.linija)].racund
                          : m_.linije[static_cast<size_t>(p.linija)].racunp;
  if (code.empty()) return {};
  auto known = provjeri_konto(ws_, code, env_.novikpl);
  if (!known) return known.error();
  // Line 1's debit account is the invoice's cost account: it may not stay
  // unknown. The other account fields keep what was typed.
  if (*known == konto_na_popisu::nema && p.vrsta == polje_kur::racund && p.linija == 0)
    code.clear();
  return {};
}

status unos_kur::leave_amount(const polje& p, const decimal& before) {
  const decimal& now = *broj_polja(m_, p);
  // Leaving an amount unchanged derives nothing, so figures adjusted by hand elsewhere in the line
  // survive a pass through the field.
  if (now == before) return {};
  kur_linija& l = m_.linije[static_cast<size_t>(p.linija)];
  switch (p.vrsta) {
    case polje_kur::iznos:
    case polje_kur::postopdv:
      if (auto st = iz_neta(l); !st.ok()) return st;
      sum_check();
      return {};
    case polje_kur::iznospdv:
      if (auto st = razdvoji_pdv(l); !st.ok()) return st;
      sum_check();
      return {};
    case polje_kur::postoodbi:
      return razdvoji_pdv(l);
    case polje_kur::odbi:
      // With VAT of 25 and 10 deductible, 15 is left as not deductible. Net and VAT stay the same,
      // and the sum check reads just those two, so it is not run.
      l.neodbi = l.iznospdv - l.odbi;
      return {};
    case polje_kur::sapdv: {
      const bool frozen = knjiga_racuna() == 2 && ws_.settings.korura2stjecanje;
      auto derived = pravilo_bruta(l, before, frozen);
      if (!derived) return derived.error();
      // The warning is judged again only if the gross rule reports that it derived something.
      if (*derived) sum_check();
      return {};
    }
    case polje_kur::svotaufa:
      if (auto st = iznos_u_liniju_1(m_); !st.ok()) return st;
      sum_check();
      return {};
    case polje_kur::svotaeur:
      return tecaj_iz_iznosa(m_).error();
    case polje_kur::tecaj:
      return iznos_iz_tecaja(m_).error();
    default:
      return {};
  }
}

status unos_kur::pick(const invoices::izbor& i, odziv_unosa& o) {
  if (john_ == 0) return {};
  const std::optional<polje> served = polje_izbora(john_);
  auto chosen = prozor_ == prozor::novi
                    ? trazi2_novog(ws_, john_, m_, env_.izbornik, env_.oib_ili_iban())
                    : trazi2_izmjene(ws_, john_, m_, env_.izbornik, env_.oib_ili_iban());
  if (!chosen) return chosen.error();
  const bool supplier = served && served->vrsta == polje_kur::skom;
  // The templates are not loaded here. The flag waits for the supplier field to be left, where
  // `leave_supplier` loads them.
  if (supplier && chosen->izabrano) picked_supplier_ = true;
  // In the new window a supplier pick takes this branch whether or not a row was chosen. The
  // supplier case below is therefore reached from the edit window only, and needs the button; F8
  // there leaves the focus unset.
  if (chosen->na_dobavljaca) {
    o.fokus = polje{polje_kur::skom, 0};
  } else if (i.gumb && served) {
    // The edit window goes on from the supplier to the invoice number.
    o.fokus = supplier ? polje{polje_kur::brojufa, 0} : *served;
  }
  return {};
}

// A net of 100 with VAT of 25 gives 125, replacing whatever gross the line held. The sum check
// does not read the gross, so the warning stays valid.
void unos_kur::bruto_iz_neta() {
  for (kur_linija& l : m_.linije) l.sapdv = l.iznos + l.iznospdv;
}

}  // namespace invoices
