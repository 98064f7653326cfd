// The search of the posting windows, captioned "upišite što želite
// pronaći": "račun:" and "naziv:" (each up to 40 characters, selected whole
// on entry), "OK" and "X" (also Esc). It only gathers the two texts; the
// calling window searches its postings with them (trazipromet.h of the
// ledger) and keeps them for the next search.
#pragma once

#include <functional>

#include "app/ui/dialog.h"
#include "ledger/trazipromet.h"

class QLineEdit;

namespace ledger::ui {

class trazipromet : public app::ui::dialog {
  Q_OBJECT

 public:
  explicit trazipromet(const trazenje_prometa& zadnje, QWidget* parent = nullptr);

  // The texts as typed (read after "OK").
  trazenje_prometa trazenje() const;

  QLineEdit* racun() const { return racun_; }
  QLineEdit* naziv() const { return naziv_; }

 private:
  QLineEdit* racun_ = nullptr;
  QLineEdit* naziv_ = nullptr;
};

// The search of a posting window asked: by `zamjena` where it is set (tests
// answer instead), else by the window over `parent`. True and the texts in
// `t`, which holds the last search on the way in, when it was asked.
bool pitaj_trazenje(QWidget* parent, const std::function<bool(trazenje_prometa&)>& zamjena,
                    trazenje_prometa& t);

}  // namespace ledger::ui
