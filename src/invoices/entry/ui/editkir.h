// The edit window of an outgoing invoice `editkir`, captioned "izmjena
// izlaznog računa": the shared entry form (obrazac_kir.h) on an invoice of
// the book, in the colour `boja3`. The book number is shown and takes no
// input; the first focus is the customer, whose name carries the payment
// purpose typed in "svrha plaćanja:". The option "knjiga:" with the
// buttons "1" to "4" (the invoice's book orange, the others light grey,
// again at every activation) moves the invoice to another book at the
// save. "OK" and F10 store the edit (okeditkir in invoices/entry/spremi_kir.h): a
// refusal keeps the window open with every value as typed; Esc and the
// close box close it storing nothing.
#pragma once

#include <array>
#include <cstdint>

#include "invoices/entry/ui/obrazac_kir.h"

namespace invoices::ui {

class editkir : public obrazac_kir {
  Q_OBJECT

 public:
  // `m` is the stored invoice `recno` of the book shown `knjiga` (its book
  // 0 already read as 1).
  // `komizboroibiban`: the partner picker's option the entry windows share.
  editkir(app::workspace& ws, invoices::kir m, uint32_t recno, int64_t knjiga, int& komizboroibiban,
          QWidget* parent = nullptr);

  // The book's current row after the window closed: the invoice edited or
  // opened, 0 when the edit moved it out of the book shown.
  uint32_t trenutni() const { return recno_; }
  QPushButton* book_button(int64_t vrstakir) const;
  void izaberi_knjigu(int64_t vrstakir);

 protected:
  void ok() override;
  void colour() override;

 private:
  uint32_t recno_;
  int64_t knjiga_;
  std::array<QPushButton*, 4> books_{};
};

}  // namespace invoices::ui
