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

racun_po_vezi racun_veze(int korgodina, int64_t veza) {
  if (veza <= 0) return {godina_racuna::ova, veza};
  const int64_t b = static_cast<int64_t>(((korgodina % 100) + 100) % 100) * 10000;
  if (veza >= b - 20000 && veza <= b - 10000) return {godina_racuna::predlani, veza - (b - 20000)};
  if (veza > b - 10000) return {godina_racuna::lani, veza - (b - 10000)};
  return {godina_racuna::ova, veza};
}

}  // namespace data
