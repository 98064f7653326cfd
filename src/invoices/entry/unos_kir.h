// The entry of an outgoing invoice, as a state machine over the entry
// windows' field events, as the incoming invoice's (unos_kur.h; what both
// share is unos_racuna.h): a field
// gets the focus, a field is left with the text typed in it, the picker
// (F8, "izbor"), the mouse wheel, the window becomes active; and the VAT
// category, a line's taxable tick and the edit window's book chosen. The
// new window `novikir` and the edit window `editkir` drive the same
// machine; where they differ follows its `prozor`.
//
// Leaving a field runs its rules:
//   customer     the code looked up ("novi komitent" for one the register
//                lacks, the code emptied when it stores nothing), the
//                display name, and the customer's template (the five codes
//                of every line and the rerad percentage, empty values
//                included) when the code differs from the one on entering;
//   printed no.  copied into the short note when changed and
//                `korupnapbrojifa` is on;
//   invoice date "godina nije " and the working year (the date stays);
//   line codes   an account found in the chart is accepted in every line of
//                both windows. One the chart lacks opens "novi račun": in
//                lines 1 and 2 of the new window and in every line of the
//                edit window the field keeps what was typed whatever the
//                dialog did; in lines 3 to 8 of the new window it is
//                emptied unless the dialog stored an account, and the
//                account pick list then takes every account. A unit or a
//                position missing from its pick list opens its dialog; the
//                field is emptied unless it stored one, a unit takes the
//                code it was stored under, and the list is rebuilt;
//   amounts      the total, a line amount and the percentage by their
//                rules (iznosi_kir.h), and the line-sum check.
// The name label shows the name of the code field last entered or left.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/entry/iznosi_kir.h"
#include "invoices/books/kir.h"
#include "invoices/entry/polja_kir.h"
#include "invoices/entry/unos_racuna.h"
#include "platform/status.h"

namespace invoices {

inline constexpr const char* naziv_jedinice_racuna = "naziv jedinice / računa";

using odziv_kir = odziv<polje_kir>;

class unos_kir : public unos_racuna<kir> {
 public:
  // `m` is the working copy of the opening step (spremi_kir.h); its
  // customer counts as the one on entry. The edit window gives an invoice
  // without a customer name the display name of its code.
  unos_kir(app::workspace& ws, prozor p, kir m, okolina o);

  platform::status aktivacija();
  void deaktivacija();
  platform::result<odziv_kir> ulaz(const polje_kir& p);
  platform::result<odziv_kir> izlaz(const polje_kir& p, const std::string& tekst);
  // The text of the field in focus, taken without its leaving rules.
  platform::result<odziv_kir> upis(const polje_kir& p, const std::string& tekst);
  // F8 (`gumb` false) or "izbor": the picker of the field that last set a
  // kind.
  platform::result<odziv_kir> izbor(bool gumb);
  // The mouse wheel: `koraci` notches, away from the user positive.
  void kotacic(const polje_kir& p, int koraci);
  // A VAT category button (1 "nema PDV", 2 "PDV 13%", 3 "PDV 25%").
  void kategorija(int64_t nova);
  void pdv_linije(int linija, bool on) { m_.linije[static_cast<size_t>(linija)].pdv = on; }
  void podatak103(bool on) { m_.podatak103 = on; }
  // The edit window's book buttons.
  void postavi_knjigu(int64_t vrstakir) { m_.vrstakir = vrstakir; }

  const std::string& naziv() const { return naziv_; }
  // The line-sum note: shown or hidden with `kir_poruka_zbroja`.
  bool napomena_zbroja() const { return napomena_; }

 private:
  platform::status leave_customer();
  platform::status template_if_changed();
  platform::status leave_account(const polje_kir& p);
  void label_of(const polje_kir& p);
  void note(kir_napomena n);
  std::string display_name() const;

  std::string skom_na_ulazu_;
  std::string naziv_ = naziv_jedinice_racuna;
  bool napomena_ = false;
};

}  // namespace invoices
