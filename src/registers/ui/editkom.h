// The edit dialog `editkom` of a partner, captioned "promjeni": the form of
// `novikom` with the code read-only. An IBAN box left empty takes the IBAN
// derived from the partner's stored account in the older national form.
#pragma once

#include "registers/ui/novikom.h"

namespace registers::ui {

class editkom : public kom_obrazac {
  Q_OBJECT

 public:
  // `m` is the partner as `registers::kom::otvori` read it.
  editkom(app::workspace& ws, const registers::kom::komitent& m, app::startup_ui& messages,
          QWidget* parent = nullptr);

  // "OK" (`okeditkom`): a refused OIB or IBAN keeps the dialog open.
  void ok() override;
  // Leaving the IBAN box empty.
  void iban_left();
};

}  // namespace registers::ui
