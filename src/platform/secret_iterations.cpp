// The iterations of a new password hash, alone in this file: a test program
// that checks what is done with passwords rather than how costly they are to
// guess links a definition of its own instead (tests/support/
// password_hashes.cpp), and the linker then leaves this file out of it. The
// program has no other definition, so its hashes always take the full count.
#include "platform/secret.h"

namespace platform {

int new_password_hash_iterations() { return password_hash_iterations; }

}  // namespace platform
