// The windows of the invoice books that the main menu opens.
#pragma once

namespace invoices::ui {

// Registers "kur" and "kir", the books of incoming and outgoing invoices,
// and adds the recompute of every invoice's balance to the preparations of
// both book buttons.
void register_windows();

}  // namespace invoices::ui
