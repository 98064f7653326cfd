/*
 * Loads the printed numbers of both invoice books into memory in one scan each, then answers
 * lookups without touching the tables. ucitaj feeds strana::add, and ufa and ifa read through
 * strana::find. Both sides choose the book with knjiga_fakture and split the numbers at in_place,
 * and the two must stay alike or stored invoices are no longer found. The references handed out
 * point into the object's own texts, so they must not outlive it.
 */
#include "app/brojevi_faktura.h"

#include "app/workspace.h"
#include "platform/dbf/table.h"

namespace app {

namespace dbf = platform::dbf;

// Checked before the value is narrowed to int: 999 stays 999, while 0, -3 and 1000 all give 1. The
// limit also bounds the vector of books that add grows.
int knjiga_fakture(int64_t vrstakur) {
  // A book beyond a few hundred is a damaged field, not a book.
  const int64_t k = knjiga_racuna(vrstakur);
  return k < 1 || k > 999 ? 1 : static_cast<int>(k);
}

namespace {

// Numbers up to this are kept in place; a book rarely has more invoices,
// and a number beyond (a link carried over from an earlier year) is sought.
constexpr int64_t in_place = 1 << 20;

const std::string& none() {
  // A static, so that a failed search can return a reference.
  static const std::string empty;
  return empty;
}

}  // namespace

void brojevi_faktura::strana::add(int64_t vrstakur, int64_t broj, std::string text) {
  const size_t k = static_cast<size_t>(knjiga_fakture(vrstakur));
  if (k >= knjige.size()) knjige.resize(k + 1);
  knjiga& b = knjige[k];
  // The place the text will take in `texts`, plus one: the first text gets 1 and lies at texts[0],
  // which leaves 0 to mean none. It holds only because the text is pushed last, after the returns
  // for duplicates.
  const uint32_t index = static_cast<uint32_t>(texts.size()) + 1;
  // The first invoice of a number and book is the one a search finds.
  if (broj > 0 && broj < in_place) {
    const size_t n = static_cast<size_t>(broj);
    if (n >= b.at.size()) b.at.resize(n + 1, 0);
    if (b.at[n] != 0) return;
    b.at[n] = index;
  } else if (!b.others.try_emplace(broj, index).second) {
    return;
  }
  texts.push_back(std::move(text));
}

const std::string& brojevi_faktura::strana::find(int64_t vrstakur, int64_t broj) const {
  if (broj == 0) return none();
  const size_t k = static_cast<size_t>(knjiga_fakture(vrstakur));
  if (k >= knjige.size()) return none();
  const knjiga& b = knjige[k];
  uint32_t index = 0;
  if (broj > 0 && broj < in_place) {
    // A number past the end of `at` was never stored and leaves the index at 0.
    if (static_cast<size_t>(broj) < b.at.size()) index = b.at[static_cast<size_t>(broj)];
  } else if (auto it = b.others.find(broj); it != b.others.end()) {
    index = it->second;
  }
  return index == 0 ? none() : texts[index - 1];
}

const std::string& brojevi_faktura::ufa(int64_t vrstakur, int64_t brojkur) const {
  return ufa_.find(vrstakur, brojkur);
}

const std::string& brojevi_faktura::ifa(int64_t vrstakur, int64_t brojkir) const {
  return ifa_.find(vrstakur, brojkir);
}

platform::result<brojevi_faktura> brojevi_faktura::ucitaj(const workspace& ws,
                                                          const uz_put& usput) {
  return ucitaj(ws.tables.get("kur"), ws.tables.get("kir"), usput);
}

platform::result<brojevi_faktura> brojevi_faktura::ucitaj(
    const std::shared_ptr<platform::dbf::table>& kur,
    const std::shared_ptr<platform::dbf::table>& kir, const uz_put& usput) {
  brojevi_faktura out;
  struct book {
    const char *alias, *number, *kind, *printed;
    strana* into;
    const std::shared_ptr<platform::dbf::table>& t;
    bool izlazna;
  } books[] = {{"kur", "brojkur", "vrstakur", "brojufa", &out.ufa_, kur, false},
               {"kir", "brojkir", "vrstakir", "brojifa", &out.ifa_, kir, true}};
  for (const book& b : books) {
    const auto& t = b.t;
    if (!t) continue;
    const auto& l = t->fields();
    const int number = l.find(b.number), kind = l.find(b.kind), printed = l.find(b.printed);
    const bool numbers = number >= 0 && kind >= 0 && printed >= 0;
    // Without the three fields the scan is still worth making when a caller wants the records.
    if (!numbers && !usput) continue;
    auto st = t->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      if (numbers) {
        const int64_t n = r.whole(number);
        if (n != 0) b.into->add(r.whole(kind), n, r.text(printed));
      }
      if (usput) usput(b.izlazna, r);
      return true;
    });
    if (!st.ok()) return std::move(st).with_context(b.alias);
  }
  return out;
}

}  // namespace app
