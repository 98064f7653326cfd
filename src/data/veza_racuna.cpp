#include "data/veza_racuna.h"

namespace data {

namespace {

// Numbers from here on are links carried before and stay as they are.
constexpr int64_t vec_preneseno = 100000;

int64_t pomak(int korgodina) { return (static_cast<int64_t>(korgodina) - 2001) * 10000; }

}  // namespace

int64_t prenesena_veza(int korgodina, int64_t broj) {
  if (broj <= 0 || broj >= vec_preneseno) return broj;
  return pomak(korgodina) + broj;
}

std::optional<int64_t> lanjski_broj(int korgodina, int64_t veza) {
  const int64_t broj = veza - pomak(korgodina);
  if (veza < vec_preneseno || broj <= 0 || broj >= vec_preneseno) return std::nullopt;
  return broj;
}

}  // namespace data
