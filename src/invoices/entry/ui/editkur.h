// The edit window of an incoming invoice `editkur`, captioned "izmjena
// ulaznog računa": the shared entry form (obrazac_kur.h) on an invoice of
// the book, opened on the page "faktura" or on the page "privici". The book
// number is shown and takes no input; the first focus is the supplier, or
// the list of attachments when the window opens on them. The
// option "knjiga:" with the buttons "1" to "4" (the chosen one orange)
// moves the invoice to another book at the save. Each time the page
// "faktura" becomes active every line's gross is its net plus its VAT.
//
// "OK" and F10 store the edit (okeditkur in invoices/entry/spremi_kur.h): a
// refusal keeps the window open with every value as typed. Esc and the
// close box close it storing nothing. Whichever way it closes, the open
// balance and last payment date of the book's current invoice are worked
// out again from what is stored (preracunaj_zatvaranje in
// invoices/books/preracun.h): the edited invoice after OK, none when the edit
// moved it out of the book shown, the invoice opened otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "invoices/entry/ui/obrazac_kur.h"

namespace invoices::ui {

class editkur : public obrazac_kur {
  Q_OBJECT

 public:
  enum class stranica { faktura, privici };

  // `m` is the stored invoice `recno` of the book shown `knjiga` (its book
  // 0 already read as 1). The workspace must outlive the window.
  // `komizboroibiban`: the partner picker's option the entry windows share.
  editkur(app::workspace& ws, invoices::kur m, uint32_t recno, int64_t knjiga, stranica s,
          int& komizboroibiban, QWidget* parent = nullptr);

  // The book's current row after the window closed: the invoice edited or
  // opened, 0 when the edit moved it out of the book shown.
  uint32_t trenutni() const { return recno_; }
  QPushButton* book_button(int64_t vrstakur) const;
  // A book button chosen.
  void izaberi_knjigu(int64_t vrstakur);
  // Every way of closing: the balance worked out again, then closed.
  void done(int r) override;

 protected:
  void ok() override;
  QWidget* first_field() const override;

 private:
  void colour_books();
  void faktura_activated();

  uint32_t recno_;
  int64_t knjiga_;
  bool closed_ = false;
  std::array<QPushButton*, 4> books_{};
};

}  // namespace invoices::ui
