// The windows of the payment orders.
#pragma once

#include "app/windows.h"

namespace payments::ui {

// Declares "vrk", the batch list behind the main menu's "obrasci HUB", and
// the batches the incoming book's "virmani" and the outgoing book's "HUB
// obrasci" make.
void declare_windows(app::window_registry& windows);

}  // namespace payments::ui
