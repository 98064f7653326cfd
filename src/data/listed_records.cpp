#include "data/listed_records.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "data/fork_join.h"

namespace data {

namespace dbf = platform::dbf;
using platform::status;

namespace {

// Records read in one run with those between them while the gap costs no
// more than another read: a few kilobytes.
constexpr size_t gap_bytes = 4096;
// Records of the list a worker reads at a time.
constexpr size_t piece_records = 1024;
// Shorter lists are read on the calling thread.
constexpr size_t list_for_threads = 2048;
// Pieces read ahead of the visits, per worker.
constexpr size_t pieces_per_worker = 4;

// Runs of listed records this close together are asked ahead as one
// range: the disk reads them in one go, the bytes between with them.
constexpr size_t ahead_gap_bytes = 64 << 10;
// A piece whose records fall into more ranges than this is not asked
// ahead: its records are few and far apart, and a hint for each would cost
// about as much as its read.
constexpr size_t ahead_ranges = 64;

struct piece {
  std::string bytes;
  std::vector<size_t> at;  // offset of each listed record in `bytes`
  status st;
};

// Where the run that begins at recnos[i] ends: each record of a run lies
// at most `gap` records past the one before it.
size_t run_end(const uint32_t* recnos, size_t n, size_t i, uint32_t gap) {
  size_t j = i + 1;
  while (j < n && recnos[j] - recnos[j - 1] <= gap) ++j;
  return j;
}

// `on_disk`: runs are read from memory, without waiting for the disk,
// until one is not there; then it is set and the reads go to the file.
status read_piece(const dbf::table& t, const uint32_t* recnos, size_t n, uint32_t gap, piece& out,
                  std::atomic<bool>* on_disk = nullptr) {
  const size_t length = static_cast<size_t>(t.record_length());
  out.at.resize(n);
  size_t total = 0;
  for (size_t i = 0; i < n;) {
    const size_t j = run_end(recnos, n, i, gap);
    total += static_cast<size_t>(recnos[j - 1] - recnos[i] + 1) * length;
    i = j;
  }
  out.bytes.resize(total);
  size_t put = 0;
  for (size_t i = 0; i < n;) {
    const size_t j = run_end(recnos, n, i, gap);
    const uint32_t first = recnos[i], span = recnos[j - 1] - recnos[i] + 1;
    char* to = out.bytes.data() + put;
    const bool in_memory = on_disk && !on_disk->load(std::memory_order_relaxed) &&
                           t.read_records_in_memory(first, span, to);
    if (!in_memory) {
      if (on_disk) on_disk->store(true, std::memory_order_relaxed);
      if (auto st = t.read_records(first, span, to); !st.ok()) return st;
    }
    for (size_t q = i; q < j; ++q) out.at[q] = put + static_cast<size_t>(recnos[q] - first) * length;
    put += static_cast<size_t>(span) * length;
    i = j;
  }
  return {};
}

// Asks the disk for the records of a piece ahead of their reads, in a few
// long ranges: read from the disk the records come in the short runs
// read_piece reads them in, one at a time each, and asked ahead they come
// while the runs before them are visited.
void ask_ahead(const dbf::table& t, const uint32_t* recnos, size_t n) {
  if (n == 0) return;
  const uint32_t gap = static_cast<uint32_t>(
      std::max<size_t>(1, ahead_gap_bytes / static_cast<size_t>(t.record_length())));
  std::pair<uint32_t, uint32_t> ranges[ahead_ranges];
  size_t k = 0;
  for (size_t i = 0; i < n;) {
    const size_t j = run_end(recnos, n, i, gap);
    if (k == ahead_ranges) return;
    ranges[k++] = {recnos[i], recnos[j - 1] - recnos[i] + 1};
    i = j;
  }
  for (size_t i = 0; i < k; ++i) t.read_ahead(ranges[i].first, ranges[i].second);
}

status check_list(const dbf::table& t, const std::vector<uint32_t>& recnos) {
  if (recnos.empty() || (std::is_sorted(recnos.begin(), recnos.end()) && recnos.front() >= 1 &&
                         recnos.back() <= t.count()))
    return {};
  return status(platform::error_kind::invalid_input,
                "Popis zapisa tablice " + platform::file_name(t.path()) + " nije ispravan.",
                t.path());
}

size_t workers_for(size_t records, int threads) {
  const size_t pieces = (records + piece_records - 1) / piece_records;
  const size_t w = threads > 0 ? static_cast<size_t>(std::min(threads, 64))
                   : records < list_for_threads
                       ? 1
                       : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return std::max<size_t>(1, std::min(w, pieces));
}

uint32_t gap_of(const dbf::table& t) {
  return static_cast<uint32_t>(
      std::max<size_t>(1, gap_bytes / static_cast<size_t>(t.record_length())));
}

}  // namespace

size_t listed_workers(size_t records, int threads) { return workers_for(records, threads); }

status each_listed_shared(dbf::table& t, const std::vector<uint32_t>& recnos,
                          const std::function<void(size_t, const dbf::record_view&)>& visit,
                          int threads) {
  return each_listed_at(
      t, recnos, [&](size_t worker, size_t, const dbf::record_view& r) { visit(worker, r); },
      threads);
}

status each_listed_at(dbf::table& t, const std::vector<uint32_t>& recnos,
                      const std::function<void(size_t, size_t, const dbf::record_view&)>& visit,
                      int threads) {
  if (auto st = check_list(t, recnos); !st.ok() || recnos.empty()) return st;
  const uint32_t gap = gap_of(t);
  const dbf::layout* lay = t.layout_ptr().get();
  const size_t pieces = (recnos.size() + piece_records - 1) / piece_records;
  fork_join pool(workers_for(recnos.size(), threads));
  std::vector<piece> mine(pool.shares());
  // The first failure in list order is the one told.
  std::vector<status> failed(pieces);
  const size_t shares = pool.shares();
  // Whether a run was not in memory. Until one is, the pieces ahead are not
  // asked for: a hint over pages already in memory still costs a look at
  // each of them, about as much as their read.
  std::atomic<bool> on_disk{false};
  auto ahead = [&](size_t k) {
    if (k >= pieces) return;
    const size_t from = k * piece_records;
    ask_ahead(t, recnos.data() + from, std::min(piece_records, recnos.size() - from));
  };
  pool.run(pieces, [&](size_t share, size_t k) {
    piece& p = mine[share];
    const size_t from = k * piece_records;
    const size_t n = std::min(piece_records, recnos.size() - from);
    // The pieces are taken in order: the first few are asked for as they
    // start, and each piece asks for the one taken about when it ends.
    if (k < shares) ahead(k);
    if (k < shares || on_disk.load(std::memory_order_relaxed)) ahead(k + shares);
    failed[k] = read_piece(t, recnos.data() + from, n, gap, p, &on_disk);
    if (!failed[k].ok()) return;
    for (size_t q = 0; q < n; ++q)
      visit(share, from + q, dbf::record_view(lay, p.bytes.data() + p.at[q], recnos[from + q]));
  });
  for (const status& st : failed)
    if (!st.ok()) return st;
  return {};
}

status each_listed(dbf::table& t, const std::vector<uint32_t>& recnos,
                   const std::function<bool(const dbf::record_view&)>& visit, int threads) {
  if (auto st = check_list(t, recnos); !st.ok() || recnos.empty()) return st;
  const uint32_t gap = gap_of(t);
  const dbf::layout* lay = t.layout_ptr().get();
  const size_t pieces = (recnos.size() + piece_records - 1) / piece_records;
  const size_t workers = workers_for(recnos.size(), threads);
  auto piece_of = [&](size_t k, piece& p) {
    const size_t from = k * piece_records;
    const size_t n = std::min(piece_records, recnos.size() - from);
    p.st = read_piece(t, recnos.data() + from, n, gap, p);
  };
  auto visit_piece = [&](size_t k, const piece& p) -> int {
    if (!p.st.ok()) return -1;
    const size_t from = k * piece_records;
    for (size_t q = 0; q < p.at.size(); ++q)
      if (!visit(dbf::record_view(lay, p.bytes.data() + p.at[q], recnos[from + q]))) return 0;
    return 1;
  };
  if (workers <= 1) {
    piece p;
    for (size_t k = 0; k < pieces; ++k) {
      piece_of(k, p);
      const int went = visit_piece(k, p);
      if (went < 0) return p.st;
      if (went == 0) return {};
    }
    return {};
  }
  fork_join pool(workers);
  const size_t wave = pool.shares() * pieces_per_worker;
  std::vector<piece> read(wave);
  // The wave after the one read is asked for while this one is read and
  // visited.
  auto ahead = [&](size_t from, size_t to) {
    for (size_t k = from; k < std::min(to, pieces); ++k) {
      const size_t first = k * piece_records;
      ask_ahead(t, recnos.data() + first, std::min(piece_records, recnos.size() - first));
    }
  };
  ahead(0, wave);
  for (size_t start = 0; start < pieces; start += wave) {
    const size_t k = std::min(wave, pieces - start);
    ahead(start + wave, start + 2 * wave);
    pool.run(k, [&](size_t, size_t q) { piece_of(start + q, read[q]); });
    for (size_t q = 0; q < k; ++q) {
      const int went = visit_piece(start + q, read[q]);
      if (went < 0) return read[q].st;
      if (went == 0) return {};
    }
  }
  return {};
}

}  // namespace data
