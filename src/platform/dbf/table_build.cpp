// Building several orders from the table at once, for an index file
// written anew: the records are shared out among threads by ranges, each
// thread reading its own and taking every order's entries from them
// through copies of the orders of its own; each order is then sorted on a
// thread of its own.
#include <algorithm>
#include <thread>

#include "platform/dbf/side_by_side.h"
#include "platform/dbf/table_state.h"

namespace platform::dbf {

status table_state::build_orders(const std::vector<size_t>& which) {
  if (which.empty()) return {};
  const size_t n = which.size();
  const size_t length = h.record_length;
  const uint32_t count = h.count;
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  // Small tables are not worth the threads.
  const size_t parts = count < 20000 ? 1 : threads;

  struct part {
    uint32_t first = 1, last = 0;
    std::vector<order> orders;  // copies: each keeps its own scratch value
    std::vector<std::string> entries;
    std::vector<size_t> counts;
    status failed;
  };
  std::vector<part> work(parts);
  for (size_t p = 0; p < parts; ++p) {
    part& w = work[p];
    w.first = static_cast<uint32_t>(1 + uint64_t{count} * p / parts);
    w.last = static_cast<uint32_t>(uint64_t{count} * (p + 1) / parts);
    for (size_t k = 0; k < n; ++k) {
      auto o = order::compile(orders[which[k]]->tag(), *lay);
      if (!o) return o.error();
      w.orders.push_back(std::move(*o));
    }
    w.entries.resize(n);
    w.counts.assign(n, 0);
    const size_t records = w.last >= w.first ? w.last - w.first + 1 : 0;
    for (size_t k = 0; k < n; ++k) w.entries[k].reserve(records * orders[which[k]]->entry_width());
  }
  auto scan_part = [&](part& w) {
    const uint32_t per = std::max<uint32_t>(1, static_cast<uint32_t>(scan_bytes / length / 4));
    std::string block, entry;
    for (uint32_t at = w.first; at <= w.last && at != 0; at += per) {
      const uint32_t m = std::min<uint32_t>(per, w.last - at + 1);
      block.resize(static_cast<size_t>(m) * length);
      auto r = f->read_at(record_offset(at), block.data(), block.size());
      if (!r) {
        w.failed = r.error();
        return;
      }
      if (*r != block.size()) {
        w.failed = damaged("datoteka je kraća nego što zaglavlje kaže");
        return;
      }
      for (uint32_t i = 0; i < m; ++i) {
        const record_view v(lay.get(), block.data() + static_cast<size_t>(i) * length, at + i);
        for (size_t k = 0; k < n; ++k)
          if (w.orders[k].entry_of(v, entry)) {
            w.entries[k].append(entry);
            ++w.counts[k];
          }
      }
    }
  };
  side_by_side(parts, [&](size_t p) { scan_part(work[p]); });
  for (const auto& w : work)
    if (!w.failed.ok()) return w.failed;

  // Each order's entries from every part, sorted on a thread of its own
  // (the order sorts whatever order its entries come in).
  auto finish = [&](size_t k) {
    std::string all;
    size_t total = 0, bytes = 0;
    for (const auto& w : work) {
      total += w.counts[k];
      bytes += w.entries[k].size();
    }
    all.reserve(bytes);
    for (auto& w : work) {
      all.append(w.entries[k]);
      std::string().swap(w.entries[k]);
    }
    orders[which[k]]->build(std::move(all), total);
  };
  side_by_side(n, finish);
  return {};
}

}  // namespace platform::dbf
