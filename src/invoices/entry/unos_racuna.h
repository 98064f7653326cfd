// What the entry machines of both invoice books share (unos_kur.h,
// unos_kir.h): each holds the working copy of one invoice for the book's
// new window or its edit window, and runs the rules of the field events
// the window turns into calls.
//
// Shared by both: the breadcrumb named after the window ("NOVIKUR." ...),
// the picker kind of the field last entered (`john`; none before a field
// has set one, so the picker does nothing), the working copy as it stood
// when the field in focus was entered (a rule that depends on a change
// compares with it), what a field left takes of its text (codes and the
// partner code without trailing blanks; a value the field cannot take is
// told and the field keeps its previous value), the year warning of a
// date, the check of a unit or position against its pick list, the mouse
// wheel over the book number (the new window only) and the dates. What a
// book's fields do beyond that, its machine says.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/working_year.h"
#include "app/workspace.h"
#include "invoices/entry/polja_unosa.h"
#include "invoices/entry/unos.h"
#include "ledger/lookup.h"
#include "platform/status.h"
#include "platform/text.h"

namespace invoices {

struct poruka_unosa {
  bool stop = false;  // the stop icon; else the information icon
  std::string tekst, naslov;
};

// What a step of either book's entry machine answers, `Polje` naming a
// field of its book.
template <class Polje>
struct odziv {
  std::vector<poruka_unosa> poruke;
  // Where the window puts the focus next; nothing leaves it where it is.
  std::optional<Polje> fokus;
};

// The new-record dialogs of the registers, opened with the code `sifra`
// proposed and an empty name: whether they stored a record; `sifra` then
// holds what their code box held. None: nothing stored. And the universal
// picker (ledger/lookup.h); none: nothing is picked.
struct okolina_unosa {
  std::function<bool(std::string&sifra)> novikom, novikpl, novioje, novipoz;
  ledger::birac izbornik;
  // The window's option "naziv+oib" / "naziv+iban" (1 the OIB, 2 the
  // IBAN), read when the picker opens; none: the OIB.
  const int* komizboroibiban = nullptr;
  int oib_ili_iban() const { return komizboroibiban ? *komizboroibiban : 1; }
};

template <class Z>
class unos_racuna {
 public:
  enum class prozor { novi, izmjena };
  using okolina = okolina_unosa;
  using zapis = Z;
  using polje_racuna = polje_zapisa<Z>;

  prozor vrsta() const { return prozor_; }
  const Z& radna() const { return m_; }
  int john() const { return john_; }

 protected:
  // `novi` and `izmjena` name the two windows in the breadcrumbs.
  unos_racuna(app::workspace& ws, prozor p, Z m, okolina o, const char* novi, const char* izmjena)
      : ws_(ws), prozor_(p), m_(std::move(m)), env_(std::move(o)), novi_(novi), izmjena_(izmjena) {}

  // The breadcrumb: the window's name, a point, `what`.
  void step(const std::string& what) {
    app::breadcrumb::postavi(ws_,
                             std::string(prozor_ == prozor::novi ? novi_ : izmjena_) + "." + what);
  }

  // A field that sets a picker kind, entered.
  void picker_of(const polje_racuna& p) {
    if (int kind = kod_izbora(p)) john_ = kind;
  }
  // The working copy as the field `p` is entered, for the field's leaving.
  void remember(const polje_racuna& p) { na_ulazu_ = std::make_pair(p, m_); }
  // The working copy as the field `p` was entered: the copy as it stands
  // when another field was entered since.
  Z on_entry(const polje_racuna& p) {
    Z out = na_ulazu_ && na_ulazu_->first == p ? std::move(na_ulazu_->second) : m_;
    na_ulazu_.reset();
    return out;
  }

  // The text of the field in focus, without its leaving rules.
  template <class O>
  void typed(const polje_racuna& p, std::string_view tekst, O& o) {
    if (auto st = upisi(m_, p, tekst); !st.ok()) o.poruke.push_back({true, st.message(), ""});
  }
  // The text of a field left: codes and the partner code without trailing
  // blanks. False, with the message, when the field does not take it.
  template <class O>
  bool take(const polje_racuna& p, const std::string& tekst, O& o) {
    const bool code = sifra_linije(p.vrsta) || opis_vrste(p.vrsta).tekst == &Z::skom;
    if (auto st = upisi(m_, p, code ? bez_praznina(tekst) : tekst); !st.ok()) {
      o.poruke.push_back({true, st.message(), ""});
      return false;
    }
    return true;
  }

  // "godina nije " and the working year, for a date left outside it (the
  // date stays).
  template <class O>
  void year_of(const platform::date& d, O& o) {
    if (std::string w = app::upozorenje_godine(ws_.settings, d); !w.empty())
      o.poruke.push_back({false, w, "knjiženje"});
  }

  // A unit (`jedinica`) or a position of a line left: looked up in its pick
  // list (provjeri_na_popisu).
  platform::status listed(const polje_racuna& p, bool jedinica) {
    return provjeri_na_popisu(ws_, *sifra_polja(m_, p), jedinica,
                              jedinica ? env_.novioje : env_.novipoz);
  }

  // The mouse wheel over a field that takes it: the book number of the new
  // window (the edit window shows it without taking it), never below 0; a
  // date that is set, a day a notch.
  void wheel(const polje_racuna& p, int koraci) {
    const auto& d = opis_vrste(p.vrsta);
    if (!d.kotacic) return;
    if (d.cijeli) {
      if (prozor_ == prozor::novi) m_.*d.cijeli = std::max<int64_t>(0, m_.*d.cijeli + koraci);
      return;
    }
    platform::date& day = m_.*d.datum;
    if (!day.empty()) day = day.plus_days(koraci);
  }

  static std::string bez_praznina(std::string_view s) {
    return std::string(platform::trim_right(s, platform::field_padding));
  }

  app::workspace& ws_;
  prozor prozor_;
  Z m_;
  okolina env_;
  int john_ = 0;

 private:
  const char* novi_;
  const char* izmjena_;
  std::optional<std::pair<polje_racuna, Z>> na_ulazu_;
};

}  // namespace invoices
