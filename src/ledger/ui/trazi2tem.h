// The picker "izbor" among several hits of a search by number or date (of
// the vouchers, of an invoice book): one row per hit, the number
// right-aligned and the date. "OK" or a double click chooses the row and
// closes; "X" and Esc close without a choice.
#pragma once

#include <string>
#include <vector>

#include "app/ui/dialog.h"
#include "ledger/trazi.h"

class QListWidget;

namespace ledger::ui {

// The rows' texts of a search's hits (anything with a `tekst`).
template <class Hit>
std::vector<std::string> tekstovi(const std::vector<Hit>& hits) {
  std::vector<std::string> out;
  for (const Hit& h : hits) out.push_back(h.tekst);
  return out;
}

class trazi2tem : public app::ui::dialog {
  Q_OBJECT

 public:
  // `i` is the row chosen at the start, 1 the first.
  trazi2tem(const std::vector<pogodak>& artrazi, int i = 1, QWidget* parent = nullptr);
  // Over the rows' texts alone.
  trazi2tem(const std::vector<std::string>& retci, int i = 1, QWidget* parent = nullptr);

  // The row chosen (1 the first); meaningful once the dialog was accepted.
  int i() const;
  QListWidget* popis() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace ledger::ui
