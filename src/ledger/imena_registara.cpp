/*
 * Answers name look-ups from maps that are filled from a register on the first question about it.
 * The public look-ups pass their map and the register's alias to ime or ima, which call load while
 * the optional is still unset and then search the map. The partner look-ups share one reading that
 * fills three maps. The returned references point into those maps, so they hold until zaboravi
 * drops them.
 */
#include "ledger/imena_registara.h"

#include "platform/dbf/table.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;

namespace {

struct polja {
  const char* sifra;
  const char* naziv;
};

// Any alias other than the three tested falls through to the position register's fields, so a new
// register needs its own line before the last return.
polja polja_of(std::string_view alias) {
  if (alias == "kpl") return {"racun", "imerac"};
  if (alias == "oje") return {"soje", "poje"};
  if (alias == "kom") return {"skom", "komitent"};
  return {"pozicija", "imepoz"};
}

// A static string lets ime return a reference for an unknown code without adding that code to the
// map.
const std::string& none() {
  static const std::string empty;
  return empty;
}

}  // namespace

void imena_registara::load(imena& cache, const char* alias) {
  const bool kom = std::string_view(alias) == "kom";
  if (kom) {
    kom_.emplace();
    kom_naziv_.emplace();
    kom_oib_.emplace();
  }
  // The map is set before the table is looked up. A register that is not open, or lacks the code
  // or name field, therefore leaves an empty map, and it is not tried again until zaboravi.
  cache.emplace();
  auto t = ws_.tables.get(alias);
  if (!t) return;
  const auto& l = t->fields();
  const polja p = polja_of(alias);
  const int code = l.find(p.sifra), name = l.find(p.naziv);
  const int second = kom ? l.find("komitent1") : -1;
  const int oib = kom ? l.find("oib") : -1, payer = kom ? l.find("pl_oib") : -1;
  if (code < 0 || name < 0) return;
  auto field = [](const dbf::record_view& r, int f) {
    return f < 0 ? std::string() : platform::trimmed(r.text(f), platform::spaces_and_tabs);
  };
  (void)t->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    std::string key = platform::trimmed_right(r.text(code), platform::spaces_and_tabs);
    // The key keeps its leading blanks, but a code of nothing but blanks is skipped.
    if (platform::trimmed(key, platform::spaces_and_tabs).empty()) return true;
    std::string shown = platform::trimmed(r.text(name), platform::spaces_and_tabs);
    if (kom) {
      // The first record of a code answers, as a seek in the register would.
      kom_naziv_->emplace(key, shown);
      std::string tax = field(r, payer);
      kom_oib_->emplace(key, tax.empty() ? field(r, oib) : tax);
      const std::string more = field(r, second);
      if (!more.empty()) shown += " /" + more + "/";
    }
    cache->emplace(std::move(key), std::move(shown));
    return true;
  });
}

const std::string& imena_registara::ime(imena& cache, const char* alias, std::string_view code) {
  // For partners load is handed kom_ whichever partner map was asked for, because it puts the
  // display names into the map it is given. Handed kom_naziv_, it would leave kom_ set but empty,
  // and komitent would then find no one.
  if (!cache) load(std::string_view(alias) == "kom" ? kom_ : cache, alias);
  auto it = cache->find(platform::trimmed_right(code, platform::spaces_and_tabs));
  return it == cache->end() ? none() : it->second;
}

bool imena_registara::ima(imena& cache, const char* alias, std::string_view code) {
  if (!cache) load(cache, alias);
  return cache->count(platform::trimmed_right(code, platform::spaces_and_tabs)) > 0;
}

const std::string& imena_registara::racun(std::string_view racun) {
  return ime(kpl_, "kpl", racun);
}
const std::string& imena_registara::jedinica(std::string_view soje) {
  return ime(oje_, "oje", soje);
}
const std::string& imena_registara::pozicija(std::string_view pozicija) {
  return ime(poz_, "poz", pozicija);
}
const std::string& imena_registara::komitent(std::string_view skom) {
  return ime(kom_, "kom", skom);
}
const std::string& imena_registara::naziv_komitenta(std::string_view skom) {
  return ime(kom_naziv_, "kom", skom);
}
const std::string& imena_registara::oib(std::string_view skom) {
  return ime(kom_oib_, "kom", skom);
}

}  // namespace ledger
