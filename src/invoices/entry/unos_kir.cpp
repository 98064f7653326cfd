/*
 * Runs the rules of the outgoing invoice's fields on the working copy `m_`. Entering a field sets
 * the picker kind and remembers the entry values; leaving it takes the typed text, then runs the
 * rule of that field's kind against those values. `skom_na_ulazu_` ties the customer steps
 * together: entry and picker set it, and a code that differs from it loads the customer's
 * template. A pick bypasses the leaving rules, so `izbor` itself refreshes the name, template and
 * label and chooses the next focus.
 */
#include "invoices/entry/unos_kir.h"

#include <algorithm>

#include "app/pick_lists.h"
#include "invoices/entry/predlosci_kir.h"
#include "invoices/entry/unos.h"
#include "registers/kom.h"
#include "registers/kpl.h"
#include "registers/oje.h"
#include "registers/poz.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

// `m` has been moved into the base by the time the members are initialised, so the customer code
// is read from `m_`.
unos_kir::unos_kir(app::workspace& ws, prozor p, kir m, okolina o)
    : unos_racuna(ws, p, std::move(m), std::move(o), "NOVIKIR", "EDITKIR"),
      skom_na_ulazu_(m_.skom) {
  // The edit window names a customer the invoice holds without a name.
  if (prozor_ == prozor::izmjena && m_.komitent.empty()) m_.komitent = display_name();
}

std::string unos_kir::display_name() const {
  // The edit window's name carries the invoice's payment purpose.
  return bez_praznina(registers::kojikomitent(
      ws_, m_.skom, prozor_ == prozor::izmjena ? std::string_view(m_.svrha2) : std::string_view()));
}

// A value other than these two leaves the note as it was.
void unos_kir::note(kir_napomena n) {
  if (n == kir_napomena::prikazi) napomena_ = true;
  if (n == kir_napomena::sakrij) napomena_ = false;
}

status unos_kir::aktivacija() {
  step("Form1.Activate.");
  note(kir_provjera_zbroja(m_));
  return {};
}

void unos_kir::deaktivacija() { step("Form1.Deactivate."); }

void unos_kir::label_of(const polje_kir& p) {
  const std::string* code = sifra_polja(m_, p);
  // A field without a code, or with an empty one, leaves the label on the name it last showed.
  if (!code || code->empty()) return;
  std::string name;
  if (p.vrsta == vrsta_kir::soje)
    name = registers::kojipoje(ws_, *code);
  else if (p.vrsta == vrsta_kir::poz)
    name = registers::kojipozicija(ws_, *code);
  else
    name = registers::kojiracun(ws_, *code);
  naziv_ = bez_praznina(name);
}

result<odziv_kir> unos_kir::ulaz(const polje_kir& p) {
  odziv_kir o;
  if (sifra_linije(p.vrsta)) {
    step(ime_polja(p) + ".GotFocus.");
    label_of(p);
  }
  picker_of(p);
  if (p.vrsta == vrsta_kir::skom) {
    // Set on entry so that leaving the field with the same code does not load the template over
    // lines edited meanwhile.
    skom_na_ulazu_ = m_.skom;
    if (prozor_ == prozor::novi && m_.komitent.empty()) m_.komitent = display_name();
  }
  remember(p);
  return o;
}

result<odziv_kir> unos_kir::upis(const polje_kir& p, const std::string& tekst) {
  odziv_kir o;
  typed(p, tekst, o);
  return o;
}

result<odziv_kir> unos_kir::izlaz(const polje_kir& p, const std::string& tekst) {
  odziv_kir o;
  // A copy made before `take` writes the typed text into `m_`; the cases below compare old and new
  // values through it.
  const kir before = on_entry(p);
  if (sifra_linije(p.vrsta) || p.vrsta == vrsta_kir::skom) step(ime_polja(p) + ".valid.");
  // Text the field does not take ends the event here, so no rule runs on it.
  if (!take(p, tekst, o)) return o;
  status st;
  switch (p.vrsta) {
    case vrsta_kir::skom:
      st = leave_customer();
      break;
    case vrsta_kir::brojifa:
      if (m_.brojifa != before.brojifa && ws_.settings.korupnapbrojifa) m_.napomena1 = m_.brojifa;
      break;
    case vrsta_kir::datumifa:
      year_of(m_.datumifa, o);
      break;
    case vrsta_kir::svotaifa:
      note(kir_napusten_iznos(m_, before.svotaifa));
      break;
    case vrsta_kir::postotak:
      kir_promijenjen_postotak(m_, before.postotak);
      break;
    case vrsta_kir::iznos:
      note(kir_napustena_linija(m_, p.linija + 1,
                                before.linije[static_cast<size_t>(p.linija)].iznos));
      break;
    case vrsta_kir::soje:
    case vrsta_kir::poz:
      st = listed(p, p.vrsta == vrsta_kir::soje);
      break;
    case vrsta_kir::racund:
    case vrsta_kir::racunp:
    case vrsta_kir::prihod:
      st = leave_account(p);
      break;
    default:
      break;
  }
  if (!st.ok()) return st;
  // Comes after the rules because they may replace the code, for example with the one a new unit
  // was stored under.
  if (sifra_linije(p.vrsta)) label_of(p);
  return o;
}

// The name is read again after the check, since the check empties it when the register lacks the
// code and the dialog may have stored a different one.
status unos_kir::leave_customer() {
  if (m_.skom.empty()) return {};
  if (auto st = provjeri_komitenta(ws_, m_.skom, m_.komitent, env_.novikom); !st.ok()) return st;
  m_.komitent = display_name();
  return template_if_changed();
}

status unos_kir::template_if_changed() {
  if (m_.skom == skom_na_ulazu_) return {};
  // Recorded before the load, so a second call with the same code returns at the test above and
  // lines typed since stay.
  skom_na_ulazu_ = m_.skom;
  auto t = predlozak_kupca(ws_, m_.skom);
  if (!t) return t.error();
  if (*t) primijeni(**t, m_);
  return {};
}

status unos_kir::leave_account(const polje_kir& p) {
  std::string& code = *sifra_polja(m_, p);
  if (code.empty()) return {};
  auto known = provjeri_konto(ws_, code, env_.novikpl);
  if (!known) return known.error();
  // Lines 3 to 8 of the new window keep only an account that exists.
  const bool listed = prozor_ == prozor::novi && p.linija >= 2;
  if (*known == konto_na_popisu::postoji || !listed) return {};
  if (*known == konto_na_popisu::nema) {
    code.clear();
    return {};
  }
  return app::build_arkpl(ws_, true);
}

result<odziv_kir> unos_kir::izbor(bool gumb) {
  odziv_kir o;
  if (john_ == 0) return o;
  app::breadcrumb mrvica(ws_, prozor_ == prozor::novi ? "KIR.trazi2." : "KIR.trazi2a.");
  const std::optional<polje_kir> served = polje_izbora_kir(john_);
  const bool customer = served && served->vrsta == vrsta_kir::skom;
  // The picker overwrites `m_.skom`, so the old code is saved first. Picking the same customer
  // again then loads no template.
  if (customer) skom_na_ulazu_ = m_.skom;
  auto chosen =
      trazi2_u_polja(ws_, john_, polja_izbora(m_), env_.izbornik, env_.oib_ili_iban());
  if (!chosen) return chosen.error();
  if (!*chosen || !served) return o;
  if (customer) {
    m_.komitent = display_name();
    if (auto st = template_if_changed(); !st.ok()) return st;
    return o;
  }
  label_of(*served);
  // After a choice the focus goes on along the line.
  const int n = served->linija;
  switch (served->vrsta) {
    case vrsta_kir::racund:
      o.fokus = polje_kir{vrsta_kir::racunp, n};
      break;
    case vrsta_kir::racunp:
      o.fokus = polje_kir{vrsta_kir::prihod, n};
      break;
    case vrsta_kir::prihod:
      o.fokus = polje_kir{vrsta_kir::iznos, n};
      break;
    // Units and positions get the focus back only after the button; the account kinds above move
    // it on after F8 too.
    default:
      if (gumb) o.fokus = *served;
      break;
  }
  return o;
}

void unos_kir::kotacic(const polje_kir& p, int koraci) { wheel(p, koraci); }

// `m_.pdv` still holds the category in force before the change, and both it and the new one are
// handed over.
void unos_kir::kategorija(int64_t nova) { kir_odabrana_kategorija(m_, m_.pdv, nova); }

}  // namespace invoices
