// How the program's memory goes back to the system.
#pragma once

namespace platform {

// Memory the program frees stays with it for its next allocations, up to
// about a hundred megabytes, instead of going back to the system at once.
// A report over a large ledger takes and frees blocks of megabytes on
// several threads in a few milliseconds: each block handed back is
// unmapped, which stops every thread of the process for a moment, and each
// new one faults its pages in afresh. Called once, first thing in main.
void keep_freed_memory();

}  // namespace platform
