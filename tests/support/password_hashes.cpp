// The count of a new password hash in the test programs: the program's own
// unless a quick_password_hashes object lives.
#include "support/password_hashes.h"

#include <atomic>

#include "platform/secret.h"

namespace {

std::atomic<int> count{platform::password_hash_iterations};

}  // namespace

namespace platform {

int new_password_hash_iterations() { return count.load(); }

}  // namespace platform

namespace testing_support {

quick_password_hashes::quick_password_hashes() : before_(count.exchange(iterations)) {}

quick_password_hashes::~quick_password_hashes() { count.store(before_); }

}  // namespace testing_support
