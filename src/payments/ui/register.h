// The windows of the payment orders that the main menu and the invoice
// books open.
#pragma once

namespace payments::ui {

// Registers "vrk", the batch list behind the main menu's "obrasci HUB",
// and the batches the incoming book's "virmani" makes.
void register_windows();

}  // namespace payments::ui
