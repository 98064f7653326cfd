/*
 * Loads the e-invoice log into a map from invoice key to display text, so that later lookups need
 * no table access. `procitaj` visits the rows in log order and keeps the first text met for a key;
 * `kojistaterac` then answers from the map alone. The result is a snapshot: rows added to the log
 * later appear only after another `procitaj`.
 */
#include "invoices/books/eracun.h"

#include <vector>

#include "platform/dbf/order.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::result;
using platform::status;

result<statusi_eracuna> statusi_eracuna::procitaj(const app::workspace& ws) {
  statusi_eracuna out;
  auto t = ws.tables.get("eracun");
  if (!t) return out;
  out.open_ = true;
  const dbf::layout& l = t->fields();
  const int kir = l.find("codekir"), kur = l.find("codekur"), text = l.find("ackstattxt"),
            ack = l.find("ackstatus");
  // The rows newest first: the log's own order when it has it.
  std::vector<uint32_t> rows;
  bool by_tag = false;
  for (const auto& tag : t->tags()) by_tag = by_tag || tag.name == "dattd";
  if (by_tag) {
    auto ord = t->order_of("dattd");
    if (!ord) return ord.error();
    const dbf::order& by = **ord;
    for (auto p = by.begin(); p != by.end(); p = by.next(p)) rows.push_back(by.recno_at(p));
  } else {
    for (uint32_t n = 1; n <= t->count(); ++n) rows.push_back(n);
  }
  for (uint32_t recno : rows) {
    auto r = t->read(recno);
    if (!r) return r.error();
    if (r->deleted()) continue;
    std::vector<std::string> keys;
    // A row may serve two keys. A key already in the map is left out, so an older row cannot
    // replace a newer one, yet it can still supply its other key.
    for (int f : {kir, kur})
      if (f >= 0)
        if (std::string k(platform::trim_right(r->view().text(f)));
            !k.empty() && !out.by_key_.contains(k))
          keys.push_back(std::move(k));
    if (keys.empty()) continue;
    std::string shown;
    if (text >= 0 && dbf::is_memo_type(l[text].type)) {
      auto memo = t->text_memo(r->view(), "ackstattxt");
      if (!memo) return memo.error();
      shown = std::string(platform::trim(*memo));
    } else if (text >= 0) {
      shown = std::string(platform::trim(r->view().text(text)));
    }
    shown += " ";
    if (ack >= 0) shown += r->view().text(ack);
    shown = std::string(platform::first_chars(shown, 250));
    for (auto& k : keys) out.by_key_.emplace(std::move(k), shown);
  }
  return out;
}

std::string statusi_eracuna::kojistaterac(std::string_view kod) const {
  const std::string_view key = platform::trim_right(kod);
  // This test comes before the one for an open log, so a blank key gives the 40 blanks even when
  // there is no log.
  if (platform::trim(key).empty()) return std::string(40, ' ');
  if (!open_) return {};
  auto it = by_key_.find(key);
  return it == by_key_.end() ? std::string() : it->second;
}

}  // namespace invoices
