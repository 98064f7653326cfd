/*
 * Leaves the window registry as it is: declare_windows adds nothing to it.
 */
#include "app/ui/register.h"

#include "app/pick_lists.h"
#include "app/selections.h"
#include "app/workspace.h"

namespace app::ui {

void declare_windows(app::window_registry& windows) {
  (void)windows;
}

}  // namespace app::ui
