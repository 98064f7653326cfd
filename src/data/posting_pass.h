// One pass over the live postings that sums them by a code: the balances of
// accounts, partners and positions and the voucher counts.
//
// The records are shared among workers block by block (block_pass.h), each
// worker summing into a code_sums of its own; the visit decides for each
// live posting which code and which of the code's sums it goes into, and
// the workers' sums are merged when the pass is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/block_pass.h"
#include "data/posting_sums.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/status.h"

namespace data {

template <size_t K>
class posting_pass {
 public:
  using merged = typename code_sums<K>::merged;

  // What a visit works with: the sums of its worker.
  class worker {
   public:
    worker(const posting_amounts& amounts, int key_width) : amounts_(&amounts), sums_(key_width) {}

    uint32_t entry(const char* key) { return sums_.entry(key); }
    // The amounts of the record; nothing when one of them is damaged, and
    // the pass then fails naming the table's first such record.
    const posting_amount* amount(const char* record, uint32_t recno) {
      if (amounts_->read(record, recno, a_)) return &a_;
      if (damaged_ == 0 || recno < damaged_) damaged_ = recno;
      return nullptr;
    }
    // The same where a damaged amount counts as zero; the pass keeps the
    // first such record and their count (zeroed()).
    const posting_amount& amount_or_zero(const char* record, uint32_t recno) {
      if (!amounts_->read(record, recno, a_)) {
        a_ = posting_amount{};
        if (zeroed_n_++ == 0 || recno < zeroed_) zeroed_ = recno;
      }
      return a_;
    }
    void add(uint32_t e, size_t k, const posting_amount& a) { sums_.add(e, k, a); }

   private:
    friend class posting_pass;
    const posting_amounts* amounts_;
    code_sums<K> sums_;
    posting_amount a_;
    uint32_t damaged_ = 0;
    uint32_t zeroed_ = 0;
    size_t zeroed_n_ = 0;
  };

  // After run(): the first record whose amount amount_or_zero counted as
  // zero (0: none) and how many there were.
  struct zeroed_records {
    uint32_t first = 0;
    size_t count = 0;
  };
  zeroed_records zeroed() const { return zeroed_; }

  // Sums by codes of `key_width` bytes.
  posting_pass(const posting_amounts& amounts, int key_width)
      : amounts_(amounts), width_(key_width) {}

  // Calls visit(worker&, const char* record, uint32_t recno) for every live
  // record of `t`; a visit returns false after a damaged amount. Returns the
  // merged sums; damaged with `message` naming the first damaged record;
  // a read error of the table. `threads` as for pass_threads().
  template <class Visit>
  platform::result<std::vector<merged>> run(platform::dbf::table& t, const std::string& message,
                                            Visit&& visit, int threads = 0) {
    block_pass pass(pass_threads(t.count(), threads));
    std::vector<worker> workers(pass.workers(), worker(amounts_, width_));
    const size_t length = static_cast<size_t>(t.record_length());
    platform::status st = pass.run(t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
      worker& mine = workers[w];
      for (uint32_t i = 0; i < n; ++i) {
        const char* rec = recs + i * length;
        if (rec[0] != '*' && !visit(mine, rec, first + i)) return false;
      }
      return true;
    });
    uint32_t damaged = 0;
    zeroed_ = {};
    for (const worker& w : workers) {
      if (w.damaged_ != 0 && (damaged == 0 || w.damaged_ < damaged)) damaged = w.damaged_;
      if (w.zeroed_n_ > 0 && (zeroed_.count == 0 || w.zeroed_ < zeroed_.first))
        zeroed_.first = w.zeroed_;
      zeroed_.count += w.zeroed_n_;
    }
    if (damaged != 0)
      return platform::status(platform::error_kind::damaged, message,
                              platform::file_name(t.path()) + ", zapis " + std::to_string(damaged));
    if (!st.ok()) return st;
    std::vector<code_sums<K>> sums;
    sums.reserve(workers.size());
    for (worker& w : workers) sums.push_back(std::move(w.sums_));
    return code_sums<K>::merge(sums);
  }

 private:
  const posting_amounts& amounts_;
  int width_;
  zeroed_records zeroed_;
};

}  // namespace data
