// The payment-order batches the incoming book starts with "virmani" and
// the outgoing book with "HUB obrasci" (F2): the book hands over to the
// payment-order part of the program, which declares these two windows by
// name (the books know nothing of batches). Without them the books' buttons
// say that they come later.
#pragma once

#include <string>

#include "app/startup.h"
#include "app/windows.h"
#include "app/workspace.h"

class QWidget;

namespace invoices::ui {

// The incoming book's: makes the batch of the marked invoices of the book
// shown (`codekur` the current invoice) and opens it. `messages` are where
// the book's own messages go (a test's), nullptr for message boxes.
using virmani_ulaznih = void(QWidget* parent, app::workspace& ws, const std::string& codekur,
                             app::startup_ui* messages);
inline constexpr app::window_name<virmani_ulaznih> virmani_iz_ulaznih_name{"virmani_ulaznih"};

// The outgoing book's: makes the batch of the marked invoices of the book
// shown and opens it.
using virmani_izlaznih = void(QWidget* parent, app::workspace& ws, app::startup_ui* messages);
inline constexpr app::window_name<virmani_izlaznih> virmani_iz_izlaznih_name{"virmani_izlaznih"};

// Opens the batch of key `tip` just made (the payment orders of a pupils'
// bill run) in the payment-order window, or hands it to the separate
// payment-order program (`korwvirmani`).
using otvori_seriju = void(QWidget* parent, app::workspace& ws, const std::string& tip,
                           app::startup_ui* messages);
inline constexpr app::window_name<otvori_seriju> otvori_seriju_name{"otvori_seriju"};

}  // namespace invoices::ui
