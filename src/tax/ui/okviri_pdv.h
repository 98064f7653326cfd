// The boxes of the VAT return window: amounts, counts and percentages bound
// to a value of the record or of the settings, each of which remembers the
// value it held when it was entered and tells when it is left with another
// one; and the marking of a page's line captions as its boxes take the
// focus.
#pragma once

#include <functional>
#include <vector>

#include "app/ui/bound_controls.h"
#include "platform/date.h"
#include "platform/decimal.h"

class QLabel;

namespace tax::ui {

// What a number box takes: an amount "9,999,999.99", a count "9999" or a
// percentage "999.999".
enum class maska { iznos, broj, postotak };

// A box bound to `target`. What is typed reaches `target` when the box is
// left; a text that is no number of the mask puts the old value back. When
// the value then differs from the one the box held when it was entered,
// `promjena` runs. A box that was not typed into changes nothing, so a
// value wider than the mask survives entering and leaving it.
class okvir_broja : public app::ui::entry_box {
 public:
  okvir_broja(platform::decimal& target, maska m, QWidget* parent);

  // Shows the bound value.
  void prikazi();
  std::function<void()> promjena;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void uzmi();

  platform::decimal& target_;
  maska maska_;
  platform::decimal old_;
  bool upisano_ = false;
};

// A date box of the period: as app::ui::date_box, and `promjena` runs when
// it is left with another date than it held when entered. A text that is
// no date puts that date back and says so.
class okvir_datuma : public app::ui::date_box {
 public:
  okvir_datuma(platform::date& target, QWidget* parent);
  std::function<void()> promjena;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  platform::date& target_;
  platform::date old_;
};

// The captions of one page that take part in the marking: when a box gets
// the focus its own captions are marked and every other one of the page
// loses its mark.
class oznake {
 public:
  void dodaj(QLabel* natpis);
  // Marks `natpisi` when `okvir` gets the focus.
  void vezi(QWidget* okvir, std::vector<QLabel*> natpisi);
  void oznaci(const std::vector<QLabel*>& natpisi);
  static bool oznacen(const QLabel* natpis);

 private:
  std::vector<QLabel*> svi_;
};

}  // namespace tax::ui
