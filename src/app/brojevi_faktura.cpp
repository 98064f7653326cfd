#include "app/brojevi_faktura.h"

#include "app/workspace.h"
#include "platform/dbf/table.h"

namespace app {

namespace dbf = platform::dbf;

int knjiga_fakture(int64_t vrstakur) {
  return vrstakur < 2 || vrstakur > 1000000 ? 1 : static_cast<int>(vrstakur);
}

uint64_t brojevi_faktura::key(int64_t vrstakur, int64_t broj) {
  return (static_cast<uint64_t>(knjiga_fakture(vrstakur)) << 44) ^
         (static_cast<uint64_t>(broj) & ((uint64_t{1} << 44) - 1));
}

const std::string& brojevi_faktura::find(const numbers& n, int64_t vrstakur, int64_t broj) {
  static const std::string none;
  if (broj == 0) return none;
  auto it = n.find(key(vrstakur, broj));
  return it == n.end() ? none : it->second;
}

const std::string& brojevi_faktura::ufa(int64_t vrstakur, int64_t brojkur) const {
  return find(ufa_, vrstakur, brojkur);
}

const std::string& brojevi_faktura::ifa(int64_t vrstakur, int64_t brojkir) const {
  return find(ifa_, vrstakur, brojkir);
}

platform::result<brojevi_faktura> brojevi_faktura::ucitaj(workspace& ws) {
  brojevi_faktura out;
  struct book {
    const char *alias, *number, *kind, *printed;
    numbers* into;
  } books[] = {{"kur", "brojkur", "vrstakur", "brojufa", &out.ufa_},
               {"kir", "brojkir", "vrstakir", "brojifa", &out.ifa_}};
  for (const book& b : books) {
    auto t = ws.tables.get(b.alias);
    if (!t) continue;
    const auto& l = t->fields();
    const int number = l.find(b.number), kind = l.find(b.kind), printed = l.find(b.printed);
    if (number < 0 || kind < 0 || printed < 0) continue;
    auto st = t->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      const int64_t n = r.whole(number);
      // The first invoice of a number and book is the one a search finds.
      if (n != 0) b.into->try_emplace(key(r.whole(kind), n), r.text(printed));
      return true;
    });
    if (!st.ok()) return std::move(st).with_context(b.alias);
  }
  return out;
}

}  // namespace app
