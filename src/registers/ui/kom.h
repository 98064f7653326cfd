// The partners window, captioned "komitenti": every live partner in the
// order of `korporkom` with its count of postings, balance and contract and
// order totals, edited in place (a new code is the code change that
// rewrites every reference), and the partners' actions: new, delete, edit,
// print, search, the postings of a partner and the balances of marked
// partners. The order and the class choice of the sums are settings.
//
// The sums and the balance of all partners beside "SALDO" come from one
// pass over the postings and incoming invoices each time the window
// becomes active, so they follow what the windows it opened changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "registers/kom.h"
#include "registers/ui/register_list.h"
#include "registers/ui/support.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace registers::ui {

class kom : public register_list {
  Q_OBJECT

 public:
  // The grid's columns, in order.
  enum column {
    c_skom,
    c_naziv,
    c_oib,
    c_stavki,
    c_saldo,
    c_ugovori,
    c_narudzbenice,
    c_ukupno,
    c_jn
  };

  // The partners must be open. `zadnji` holds the last search terms of the
  // registers for the whole run (nullptr: the window keeps its own); it
  // must outlive the window.
  explicit kom(app::workspace& ws, pojmovi* zadnji = nullptr, QWidget* parent = nullptr);
  ~kom() override;

  // The actions of the buttons and keys. The print button logs first, its
  // key does not.
  void novi();                  // "novi", F5
  void brisi();                 // "briši", F7
  void promjeni();              // "promjeni", F9
  void pisi(bool gumb);         // "piši", F11
  void trazi();                 // "traži", F3
  void promet();                // "promet"
  void oznaceni();              // "stanje / promet označenih", Esc
  void poredak(int korporkom);  // the order option: 1 "šifra", 2 "naziv"
  void klase(int kork3);        // the class option

  QString saldo() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  platform::result<std::vector<uint32_t>> rows() override;
  void sums() override;
  std::string message_title() const override { return "komitenti"; }
  platform::status edit(uint32_t recno, int column, const QString& text) override;
  platform::status tick(uint32_t recno, bool on);

  salda_komitenata salda_;
  bool have_salda_ = false;

  QLabel* saldo_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QButtonGroup* classes_ = nullptr;
};

}  // namespace registers::ui
