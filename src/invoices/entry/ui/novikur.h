// The new-incoming-invoice window `novikur`, captioned "novi ulazni račun":
// the shared entry form (obrazac_kur.h) on a new invoice of the book shown,
// placed against the right edge of the screen. "OK" and F10 store the
// invoice (invoices/entry/spremi_kur.h): a refusal keeps the window open with
// every value as typed, a save closes it. The window has no cancel button;
// Esc and its close box close it storing nothing.
#pragma once

#include <cstdint>

#include "app/workspace.h"
#include "invoices/books/kur.h"
#include "invoices/entry/ui/obrazac_kur.h"
#include "invoices/entry/unos.h"

namespace invoices::ui {

class novikur : public obrazac_kur {
  Q_OBJECT

 public:
  // `m` is the working copy the opening step prepared for book `knjiga`;
  // `napomene` the book window's remembered notes, which a save sets. Both
  // the workspace and the notes must outlive the window.
  // `komizboroibiban`: the partner picker's option the entry windows share.
  novikur(app::workspace& ws, invoices::kur m, int64_t knjiga,
          invoices::zapamcene_napomene& napomene, int& komizboroibiban, QWidget* parent = nullptr);

  // The record stored; 0 while none is.
  uint32_t spremljen() const { return spremljen_; }

 protected:
  void ok() override;

 private:
  int64_t knjiga_;
  invoices::zapamcene_napomene& napomene_;
  uint32_t spremljen_ = 0;
};

}  // namespace invoices::ui
