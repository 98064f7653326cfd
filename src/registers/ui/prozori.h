// The postings windows the register windows hand their postings to, which
// another part of the program supplies (the ledger's card grids) and the
// registers declare by name: the postings of an account (`promet1`) and of
// a partner, a unit or a budget position (`promet11`, `prometoj`,
// `promet2`). Until one is declared its register's "promet" says that it
// comes later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/windows.h"
#include "app/workspace.h"

class QWidget;

namespace registers::ui {

// The postings of one account, as the chart hands them to `promet1`.
struct prikaz_prometa {
  std::string racun;   // the account number, trimmed (`m.racunot`)
  std::string imedok;  // the heading: the number padded to 10 characters, then the name
  // The non-deleted postings of the account in record order; their
  // positions 1, 2, 3 ... are the running numbers `rb1` of the window's
  // running balance.
  std::vector<uint32_t> stavke;
  // `stavke` may also hold deleted postings and others not on the account
  // (registers::kandidati_racuna): the window keeps the live ones on it.
  bool samo_na_racunu = false;
};

using promet1_prozor = void(QWidget* parent, app::workspace& ws, const prikaz_prometa& p);
inline constexpr app::window_name<promet1_prozor> promet1_name{"promet1"};

// The postings of one partner, unit or position, as its register hands
// them to its postings window.
struct prikaz_stavki {
  std::string sifra;   // the code, trimmed
  std::string imedok;  // the heading
  // The postings in the order of the window; their positions 1, 2, 3 ...
  // are the running numbers `rb1` of its running balance.
  std::vector<uint32_t> stavke;
};

using promet_prozor = void(QWidget* parent, app::workspace& ws, const prikaz_stavki& p);
// The postings window `name` ("promet11", "prometoj", "promet2").
inline app::window_name<promet_prozor> promet_prozor_name(std::string_view name) { return {name}; }

}  // namespace registers::ui
