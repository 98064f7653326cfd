// The floor of a pass over a file as the trial balance makes it: the file
// read from the page cache by a few threads side by side, each taking the
// next 1 MiB block with pread and touching every cache line of it, as many
// threads as the pass uses (8 unless told). Prints the bytes read and a
// checksum, so that nothing is optimised away.
//
//   pread_read FILE [THREADS]
//
// Exits 1 when the file cannot be opened or read.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pread_read FILE [THREADS]\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const off_t end = ::lseek(fd, 0, SEEK_END);
  const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  constexpr size_t block = 1 << 20;
  std::atomic<uint64_t> next{0}, total{0}, sum{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      std::vector<char> buf(block);
      uint64_t mine = 0, bytes = 0;
      for (;;) {
        const uint64_t off = next.fetch_add(block);
        if (off >= static_cast<uint64_t>(end)) break;
        const ssize_t got = ::pread(fd, buf.data(), block, static_cast<off_t>(off));
        if (got < 0) {
          failed = true;
          break;
        }
        for (ssize_t i = 0; i < got; i += 64) mine += static_cast<uint8_t>(buf[static_cast<size_t>(i)]);
        bytes += static_cast<uint64_t>(got);
      }
      sum += mine;
      total += bytes;
    });
  for (auto& t : pool) t.join();
  ::close(fd);
  if (failed) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("%llu bytes, checksum %llu\n", static_cast<unsigned long long>(total.load()),
              static_cast<unsigned long long>(sum.load()));
  return 0;
}
