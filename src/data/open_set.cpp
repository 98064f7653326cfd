/*
 * Resolves a table alias, in any letter case, to an open table. Three aliases go to mirrored
 * tables held as members, the others to a map filled by put. Default orders sit in a second map
 * under the same lowercased keys, for both sorts of table. Closing empties both maps but keeps the
 * notice listener, which tables put later receive again.
 */
#include "data/open_set.h"

#include "platform/text.h"

namespace data {

platform::status not_open(std::string_view alias) {
  return platform::status(platform::error_kind::not_found,
                          "Tablica " + std::string(alias) + " nije otvorena.", std::string(alias));
}

open_set::open_set(platform::env& e)
    : env_(e),
      promet_(e, "promet", "codepro"),
      kur_(e, "kur", "codekur"),
      kir_(e, "kir", "codekir") {}

void open_set::close_all() {
  tables_.clear();
  orders_.clear();
  promet_.close();
  kur_.close();
  kir_.close();
}

void open_set::put(std::string alias, std::shared_ptr<platform::dbf::table> t,
                   std::string default_order) {
  std::string a = platform::ascii_lower(alias);
  if (t) t->set_notice_listener(notice_listener_);
  // An outgoing invoice made from an offer carries the offer's key as its
  // code: the two are drawn free in each other.
  if (a == "kpo") kir_.codes_free_in(t);
  tables_[a] = std::move(t);
  orders_[a] = std::move(default_order);
}

void open_set::set_notice_listener(std::function<void()> f) {
  notice_listener_ = std::move(f);
  for (auto& [alias, t] : tables_)
    if (t) t->set_notice_listener(notice_listener_);
}

// Needs no open table, but a later put of the same alias overwrites the order, with "" when none
// is passed.
void open_set::set_default_order(std::string_view alias, std::string order) {
  orders_[platform::ascii_lower(alias)] = std::move(order);
}

mirrored_table* open_set::mirrored(std::string_view alias) {
  std::string a = platform::ascii_lower(alias);
  if (a == "promet") return &promet_;
  if (a == "kur") return &kur_;
  if (a == "kir") return &kir_;
  return nullptr;
}

std::shared_ptr<platform::dbf::table> open_set::get(std::string_view alias) const {
  std::string a = platform::ascii_lower(alias);
  // While the mirrored table is closed, the lookup falls through to whatever put stored under that
  // alias.
  if (a == "promet" && promet_.is_open()) return promet_.table();
  if (a == "kur" && kur_.is_open()) return kur_.table();
  if (a == "kir" && kir_.is_open()) return kir_.table();
  auto it = tables_.find(a);
  return it == tables_.end() ? nullptr : it->second;
}

platform::result<std::shared_ptr<platform::dbf::table>> open_set::require(
    std::string_view alias) const {
  auto t = get(alias);
  if (!t) return not_open(alias);
  return t;
}

std::vector<std::string> open_set::take_notices() {
  std::vector<std::string> out;
  auto take = [&](const std::shared_ptr<platform::dbf::table>& t) {
    // shared_table() is null without network mode.
    if (!t) return;
    for (auto& n : t->take_notices()) out.push_back(std::move(n));
  };
  for (auto& [alias, t] : tables_) take(t);
  for (auto* m : {&promet_, &kur_, &kir_}) {
    take(m->table());
    take(m->shared_table());
  }
  return out;
}

const std::string& open_set::default_order(std::string_view alias) const {
  // Static, so the reference returned for an unknown alias stays valid after the call.
  static const std::string none;
  auto it = orders_.find(platform::ascii_lower(alias));
  return it == orders_.end() ? none : it->second;
}

}  // namespace data
