// The new-outgoing-invoice window `novikir`, captioned "novi izlazni
// račun": the shared entry form (obrazac_kir.h) on a new invoice of the
// book shown, in the colour `boja4`. The book number takes the mouse wheel.
// "OK" and F10 store the invoice (oknovikir in invoices/entry/spremi_kir.h): a
// refusal keeps the window open with every value as typed, a save closes
// it. Esc and the close box close it storing nothing.
#pragma once

#include <cstdint>

#include "invoices/entry/ui/obrazac_kir.h"

namespace invoices::ui {

class novikir : public obrazac_kir {
  Q_OBJECT

 public:
  // `m` is the working copy `pripremi_novi_kir` prepared for book `knjiga`.
  // `komizboroibiban`: the partner picker's option the entry windows share.
  novikir(app::workspace& ws, invoices::kir m, int64_t knjiga, int& komizboroibiban,
          QWidget* parent = nullptr);

  // The record stored; 0 while none is.
  uint32_t spremljen() const { return spremljen_; }

 protected:
  void ok() override;

 private:
  int64_t knjiga_;
  uint32_t spremljen_ = 0;
};

}  // namespace invoices::ui
