// The payment-order batches the incoming book starts with "virmani" and
// the outgoing book with "HUB obrasci" (F2): the book hands over to the
// payment-order part of the program, which registers itself here (the
// books know nothing of batches).
#pragma once

#include <functional>
#include <string>

#include "app/startup.h"
#include "app/workspace.h"

class QWidget;

namespace invoices::ui {

// `messages` are where the book's own messages go (a test's), nullptr for
// message boxes.
using virmani_ulaznih = std::function<void(QWidget* parent, app::workspace& ws,
                                           const std::string& codekur, app::startup_ui* messages)>;

// An empty `run` takes it out again; without one the button is disabled.
void register_virmani_ulaznih(virmani_ulaznih run);
const virmani_ulaznih* find_virmani_ulaznih();

// The outgoing book's: makes the batch of the marked invoices of the book
// shown and opens it.
using virmani_izlaznih =
    std::function<void(QWidget* parent, app::workspace& ws, app::startup_ui* messages)>;

void register_virmani_izlaznih(virmani_izlaznih run);
const virmani_izlaznih* find_virmani_izlaznih();

}  // namespace invoices::ui
