/*
 * Drives the entry of an outgoing invoice for the new and the edit window, on a working copy `m_`
 * that the window shows. A field is entered with `ulaz`, takes text with `upis` and is left with
 * `izlaz`, which compares with the state saved on entry and runs that field's follow-ups. `izbor`
 * opens the picker for the field `ulaz` last noted in `john_`. Answers carry messages and the next
 * focus back to the window, while errors come back as the result's status.
 */
#include "invoices/unos_kir.h"

#include <algorithm>
#include <map>

#include "app/menu.h"
#include "app/working_year.h"
#include "invoices/predlosci_kir.h"
#include "invoices/unos.h"
#include "ledger/novi.h"
#include "registers/detail.h"
#include "registers/kom.h"
#include "registers/kpl.h"
#include "registers/oje.h"
#include "registers/poz.h"

namespace invoices {

using platform::decimal;
using platform::result;
using platform::status;

namespace {

std::string trimmed_right(std::string_view s) {
  return std::string(registers::detail::trim_right(s));
}



// The working copy's code fields by the names the picker driver writes.
std::map<std::string, std::string*> code_fields(kir& m) {
  std::map<std::string, std::string*> out{{"skom", &m.skom}, {"komitent", &m.komitent}};
  for (int i = 0; i < 8; ++i)
    for (vrsta_kir v : {vrsta_kir::soje, vrsta_kir::racund, vrsta_kir::racunp, vrsta_kir::prihod,
                        vrsta_kir::poz})
      out[ime_polja(polje_kir{v, i})] = sifra_polja(m, {v, i});
  return out;
}

}  // namespace

unos_kir::unos_kir(app::workspace& ws, prozor p, kir m, okolina o)
    : ws_(ws), prozor_(p), m_(std::move(m)), env_(std::move(o)), skom_na_ulazu_(m_.skom) {
  // The edit window names a customer the invoice holds without a name.
  if (prozor_ == prozor::izmjena && m_.komitent.empty()) m_.komitent = display_name();
}

void unos_kir::step(const std::string& what) {
  ws_.procedura = std::string(prozor_ == prozor::novi ? "NOVIKIR." : "EDITKIR.") + what;
}

std::string unos_kir::display_name() const {
  // The edit window's name carries the invoice's payment purpose.
  return trimmed_right(registers::kojikomitent(
      ws_, m_.skom, prozor_ == prozor::izmjena ? std::string_view(m_.svrha2) : std::string_view()));
}

// A value other than these two leaves the note as it stands.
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
  if (!code || code->empty()) return;
  std::string name;
  if (p.vrsta == vrsta_kir::soje)
    name = registers::kojipoje(ws_, *code);
  else if (p.vrsta == vrsta_kir::poz)
    name = registers::kojipozicija(ws_, *code);
  else
    name = registers::kojiracun(ws_, *code);
  naziv_ = trimmed_right(name);
}

result<odziv_kir> unos_kir::ulaz(const polje_kir& p) {
  odziv_kir o;
  if (sifra_linije(p.vrsta)) {
    step(ime_polja(p) + ".GotFocus.");
    label_of(p);
  }
  // A field without a picker leaves `john_` alone, so `izbor` still serves the last field that had
  // one.
  if (int kind = kod_izbora(p)) john_ = kind;
  if (p.vrsta == vrsta_kir::skom) {
    skom_na_ulazu_ = m_.skom;
    if (prozor_ == prozor::novi && m_.komitent.empty()) m_.komitent = display_name();
  }
  // The whole invoice is saved, not just the field, so that `izlaz` can hand any old value to the
  // follow-ups.
  na_ulazu_ = std::make_pair(p, m_);
  return o;
}

result<odziv_kir> unos_kir::upis(const polje_kir& p, const std::string& tekst) {
  odziv_kir o;
  if (auto typed = upisi(m_, p, tekst); !typed.ok()) o.poruke.push_back({true, typed.message(), ""});
  return o;
}

result<odziv_kir> unos_kir::izlaz(const polje_kir& p, const std::string& tekst) {
  odziv_kir o;
  // If another field was entered last, or none, the present state stands in for the old one. It
  // must be copied before `upisi` changes `m_`.
  const kir before = na_ulazu_ && na_ulazu_->first == p ? na_ulazu_->second : m_;
  na_ulazu_.reset();
  const bool code = sifra_linije(p.vrsta) || p.vrsta == vrsta_kir::skom;
  if (code) step(ime_polja(p) + ".valid.");
  // Text that cannot be taken ends the leaving here with a message, and no follow-up runs. Codes
  // lose their trailing blanks first.
  if (auto typed = upisi(m_, p, code ? trimmed_right(tekst) : tekst); !typed.ok()) {
    o.poruke.push_back({true, typed.message(), ""});
    return o;
  }
  status st;
  switch (p.vrsta) {
    case vrsta_kir::skom:
      st = leave_customer();
      break;
    case vrsta_kir::brojifa:
      // The note follows the invoice number only when that number has changed, so a note edited by
      // hand survives merely passing through the field.
      if (m_.brojifa != before.brojifa && ws_.settings.korupnapbrojifa) m_.napomena1 = m_.brojifa;
      break;
    case vrsta_kir::datumifa:
      if (std::string w = app::upozorenje_godine(ws_.settings, m_.datumifa); !w.empty())
        o.poruke.push_back({false, w, "knjiženje"});
      break;
    case vrsta_kir::svotaifa:
      note(kir_napusten_iznos(m_, before.svotaifa));
      break;
    case vrsta_kir::postotak:
      kir_promijenjen_postotak(m_, before.postotak);
      break;
    case vrsta_kir::iznos:
      // `p.linija` counts from 0 and the helper from 1: the first line passes 1 but reads its old
      // amount at index 0.
      note(kir_napustena_linija(m_, p.linija + 1,
                                before.linije[static_cast<size_t>(p.linija)].iznos));
      break;
    case vrsta_kir::soje:
    case vrsta_kir::poz:
      st = leave_listed(p);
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
  // The label comes after the checks because `leave_account` may have cleared the code; `label_of`
  // then keeps the previous name.
  if (sifra_linije(p.vrsta)) label_of(p);
  return o;
}

// An empty customer code is neither checked nor given a template. The name is read again after the
// check, before a template is applied.
status unos_kir::leave_customer() {
  if (m_.skom.empty()) return {};
  if (auto st = provjeri_komitenta(ws_, m_.skom, m_.komitent, env_.novikom); !st.ok()) return st;
  m_.komitent = display_name();
  return template_if_changed();
}

status unos_kir::template_if_changed() {
  if (m_.skom == skom_na_ulazu_) return {};
  // Noted before the lookup, so leaving the field again with the same customer does not apply the
  // template a second time over what was typed since.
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

status unos_kir::leave_listed(const polje_kir& p) {
  const bool unit = p.vrsta == vrsta_kir::soje;
  return provjeri_na_popisu(ws_, *sifra_polja(m_, p), unit, unit ? env_.novioje : env_.novipoz);
}

result<odziv_kir> unos_kir::izbor(bool gumb) {
  odziv_kir o;
  if (john_ == 0) return o;
  ws_.procedura = prozor_ == prozor::novi ? "KIR.trazi2." : "KIR.trazi2a.";
  const std::optional<polje_kir> served = polje_izbora_kir(john_);
  const bool customer = served && served->vrsta == vrsta_kir::skom;
  // Must precede the picker, which overwrites `m_.skom`; otherwise `template_if_changed` would see
  // no change.
  if (customer) skom_na_ulazu_ = m_.skom;
  ws_.john = john_;
  auto chosen = trazi2_u_polja(ws_, code_fields(m_), env_.izbornik);
  if (!chosen) return chosen.error();
  // Without a choice the names, template and focus stay untouched.
  if (!*chosen || !served) return o;
  if (customer) {
    m_.komitent = display_name();
    if (auto st = template_if_changed(); !st.ok()) return st;
    return o;
  }
  label_of(*served);
  // After a choice the focus goes on along the line.
  const int n = served->linija;
  // On line `n` the focus runs `racund`, `racunp`, `prihod`, `iznos`. Other fields get the focus
  // back only when `gumb` is set.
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
    default:
      if (gumb) o.fokus = *served;
      break;
  }
  return o;
}

// Wheel steps change the book number or one of three dates by `koraci`; other fields ignore them.
void unos_kir::kotacic(const polje_kir& p, int koraci) {
  platform::date* d = nullptr;
  switch (p.vrsta) {
    case vrsta_kir::brojkir:
      // The edit window shows the book number without taking it.
      if (prozor_ == prozor::novi) m_.brojkir = std::max<int64_t>(0, m_.brojkir + koraci);
      return;
    case vrsta_kir::datumifa:
      d = &m_.datumifa;
      break;
    case vrsta_kir::valuta:
      d = &m_.valuta;
      break;
    case vrsta_kir::placdat:
      d = &m_.placdat;
      break;
    default:
      return;
  }
  // An empty date stays empty, since there is no day to count from.
  if (!d->empty()) *d = d->plus_days(koraci);
}

void unos_kir::kategorija(int64_t nova) { kir_odabrana_kategorija(m_, m_.pdv, nova); }

}  // namespace invoices
