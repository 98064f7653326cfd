#include "platform/dbf/cdx.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "platform/dbf/bytes.h"
#include "platform/dbf/side_by_side.h"

namespace platform::dbf {

namespace {

constexpr uint32_t none = 0xFFFFFFFFu;
constexpr uint16_t attr_root = 1;
constexpr uint16_t attr_leaf = 2;
constexpr size_t leaf_head = 24;
constexpr size_t interior_head = 12;
constexpr size_t leaf_room = cdx_page - leaf_head;
constexpr size_t interior_room = cdx_page - interior_head;
constexpr uint32_t header_bytes = 1024;  // a header page and its expression pool
constexpr uint16_t longest_key = 240;
constexpr size_t walk_run = 64;         // pages read at once when walking a tag
// A walk's pages asked for ahead: those this close together in one range,
// and the leaves under at most this many interior pages at a time.
constexpr uint32_t ask_gap = 16 * cdx_page;
constexpr size_t ask_parents = 32;
constexpr size_t cached_pages = 32768;  // pages kept decoded (some tens of MiB)
constexpr size_t waiting_keys = 32768;  // inserts held back at most
// A byte of the directory header that the format leaves unused (zero):
// 1 while an exclusive open holds changes back (see set_unfinished).
constexpr uint64_t unfinished_at = 24;
// The bytes of the directory header from the change field on that the
// engine reads and writes in one go, and where the coverage lies in them
// (the header's bytes 28, 32 and 36).
constexpr uint64_t head_at = 8;
constexpr size_t head_length = 36;
constexpr size_t indexed_in_head = 20, stamp_in_head = 24, writers_in_head = 28;
// The file's length in bytes when the coverage was stamped (the header's
// bytes 40 to 43): a file shorter than that while the stamp holds was cut.
constexpr size_t length_in_head = 32;

int bits_for(uint64_t v) { return static_cast<int>(std::bit_width(v)); }

void put_be32_at(char* p, uint32_t v) { put_be32(p, v); }

uint64_t load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Eight bytes little-endian, as one store where the machine allows.
void store64(char* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(p, &v, 8);
  else
    put_le64(p, v);
}

// The first place where a and b differ within n bytes, n when nowhere;
// eight bytes at a time.
size_t first_difference(const char* a, const char* b, size_t n) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      const uint64_t x = load64(a + i) ^ load64(b + i);
      if (x) return i + static_cast<size_t>(std::countr_zero(x)) / 8;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

int compare_keys(const char* a, const char* b, const cdx_key_form& f) {
  if (!f.order) return std::memcmp(a, b, f.length);
  // Equal bytes weigh the same: only where the bytes differ do the weights
  // decide (and a collation may weigh two bytes alike).
  const auto& w = f.order->weights();
  for (size_t i = first_difference(a, b, f.length); i < f.length;
       i += 1 + first_difference(a + i + 1, b + i + 1, f.length - i - 1)) {
    const uint8_t x = w[static_cast<uint8_t>(a[i])], y = w[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int compare_entries(const char* ka, uint32_t ra, const char* kb, uint32_t rb,
                    const cdx_key_form& f) {
  if (int c = compare_keys(ka, kb, f)) return c;
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// The bits of a leaf's packed entries: record number, then the count of
// bytes shared with the key before, then the count of trailing pad bytes.
struct leaf_shape {
  int rec_bits, count_bits, bytes;
};

leaf_shape shape_for(uint32_t max_recno, uint16_t key_length) {
  int cb = bits_for(key_length);
  int bytes = std::max(3, (bits_for(max_recno) + 2 * cb + 7) / 8);
  return {bytes * 8 - 2 * cb, cb, bytes};
}

size_t trailing(const char* k, size_t len, char pad) {
  size_t t = 0;
  const uint64_t pads = 0x0101010101010101ull * static_cast<uint8_t>(pad);
  if constexpr (std::endian::native == std::endian::little) {
    while (t + 8 <= len) {
      const uint64_t x = load64(k + len - t - 8) ^ pads;
      if (x) return t + static_cast<size_t>(std::countl_zero(x)) / 8;
      t += 8;
    }
  }
  while (t < len && k[len - 1 - t] == pad) ++t;
  return t;
}

size_t shared_prefix(const char* a, const char* b, size_t limit) {
  return first_difference(a, b, limit);
}

std::string c_string(const char* p, size_t room) {
  size_t n = 0;
  while (n < room && p[n]) ++n;
  return std::string(p, n);
}

// Whether `x` reads as the text of an xBase expression: printable, only
// ASCII outside quoted literals, quotes closed and brackets balanced.
bool expression_text(std::string_view x) {
  if (x.empty()) return false;
  char quote = 0;
  int depth = 0;
  for (char ch : x) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    if (quote) {
      if (ch == quote) quote = 0;
      continue;
    }
    if (c >= 0x80) return false;
    if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '[') {
      quote = ']';
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (--depth < 0) return false;
    }
  }
  return quote == 0 && depth == 0;
}

// What is wrong with a tag's header (see cdx_tag::malformed): the header
// page `h` (1,024 bytes, the pool from 512) and its expressions' places.
std::string header_fault(const char* h, size_t key_pos, size_t key_len, size_t for_pos,
                         size_t for_len) {
  const auto options = static_cast<uint8_t>(h[14]);
  if ((options & cdx_structural) || !(options & cdx_compact)) return "neispravne oznake vrste";
  if (le16(h + 502) > 1) return "neispravan smjer";
  const char* pool = h + 512;
  if (key_len < 2 || key_pos + key_len > 512) return "izraz ključa izvan zaglavlja";
  const std::string key = c_string(pool + key_pos, key_len);
  if (key.size() >= key_len) return "izraz ključa bez završetka";
  if (!expression_text(key)) return "izraz ključa nije izraz";
  const bool condition = (options & cdx_for) != 0 || for_len > 1;
  if (condition) {
    if (for_pos == 0) for_pos = key_len;
    if (for_len < 2 || for_pos + for_len > 512) return "uvjet izvan zaglavlja";
    const std::string cond = c_string(pool + for_pos, for_len);
    if (cond.size() >= for_len) return "uvjet bez završetka";
    if (!expression_text(cond)) return "uvjet nije izraz";
  }
  return {};
}

}  // namespace

struct cdx_file::node {
  uint32_t at = 0;
  uint16_t attr = 0;
  uint32_t left = none, right = none;
  std::string keys;  // size() keys of the tag's length, one after the other
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;  // interior pages only
  // The decoded children, as far as a descent found them: one for each of
  // `children` or none, so that a descent through a page it used before
  // looks nothing up. A child added or taken away adds or takes its place;
  // emptied when pages leave the cache.
  std::vector<node*> kids;
  // A leaf's compression, kept as it changes: per key the bytes it shares
  // with the key before and its trailing pad bytes (counts_of), so that
  // writing the page out is a copy.
  std::vector<uint16_t> counts;
  // A leaf's room, kept as it changes: the key bytes it stores and a record
  // number at least as high as its highest.
  size_t key_bytes = 0;
  uint32_t max_recno = 0;
  cdx_key_form form;  // of the tag it belongs to, for writing it out
  // Whether the page is among those to write at the next commit. It belongs
  // to the place in the cache, not to the contents: a node moved or copied
  // over another (a split, a new root) leaves the mark of the place alone,
  // and a node put into the cache anew starts unmarked.
  struct mark {
    bool on = false;
    mark() = default;
    mark(const mark&) {}
    mark& operator=(const mark&) { return *this; }
  } dirty;
  bool leaf() const { return (attr & attr_leaf) != 0; }
  size_t size() const { return recnos.size(); }
};

namespace {

// How a leaf stores `k` after `prev` (nullptr for its first): the bytes it
// shares with prev (high byte) and its trailing pad bytes (low byte).
uint16_t counts_of(const char* prev, const char* k, const cdx_key_form& f) {
  const size_t len = f.length, t = trailing(k, len, f.pad());
  const size_t d = prev ? shared_prefix(prev, k, len - t) : 0;
  return static_cast<uint16_t>(d << 8 | t);
}

size_t stored_of(uint16_t counts, const cdx_key_form& f) {
  return f.length - (counts >> 8) - (counts & 0xFF);
}

// The bytes a leaf's entries need; entries must be in order.
size_t leaf_bytes(const std::string& keys, const std::vector<uint32_t>& recnos,
                  const cdx_key_form& f) {
  uint32_t maxr = 0;
  for (uint32_t r : recnos) maxr = std::max(maxr, r);
  size_t len = f.length,
         total = recnos.size() * static_cast<size_t>(shape_for(maxr, f.length).bytes);
  for (size_t i = 0; i < recnos.size(); ++i) {
    const char* k = keys.data() + i * len;
    size_t t = trailing(k, len, f.pad());
    size_t d = i ? shared_prefix(k - len, k, len - t) : 0;
    total += len - d - t;
  }
  return total;
}

// Writes a leaf page; `counts` (counts_of of each key) when known, else
// worked out here.
void encode_leaf(const std::string& keys, const std::vector<uint32_t>& recnos, uint16_t attr,
                 uint32_t left, uint32_t right, const cdx_key_form& f, char* p,
                 const uint16_t* counts = nullptr, uint32_t max_recno = 0) {
  std::memset(p, 0, cdx_page);
  uint32_t maxr = max_recno;
  if (!counts)
    for (uint32_t r : recnos) maxr = std::max(maxr, r);
  leaf_shape s = shape_for(maxr, f.length);
  size_t len = f.length;
  put_le16(p, attr);
  put_le16(p + 2, static_cast<uint16_t>(recnos.size()));
  put_le32(p + 4, left);
  put_le32(p + 8, right);
  put_le32(p + 14, s.rec_bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << s.rec_bits) - 1);
  p[18] = static_cast<char>((1 << s.count_bits) - 1);
  p[19] = static_cast<char>((1 << s.count_bits) - 1);
  p[20] = static_cast<char>(s.rec_bits);
  p[21] = static_cast<char>(s.count_bits);
  p[22] = static_cast<char>(s.count_bits);
  p[23] = static_cast<char>(s.bytes);
  // The packed entries go through a buffer with room for whole words.
  char info[cdx_page + 8];
  size_t at = 0, end = cdx_page;
  for (size_t i = 0; i < recnos.size(); ++i) {
    const char* k = keys.data() + i * len;
    const uint16_t c = counts ? counts[i] : counts_of(i ? k - len : nullptr, k, f);
    const size_t d = c >> 8, t = c & 0xFF;
    const uint64_t v = recnos[i] | (static_cast<uint64_t>(d) << s.rec_bits) |
                       (static_cast<uint64_t>(t) << (s.rec_bits + s.count_bits));
    store64(info + at, v);
    at += static_cast<size_t>(s.bytes);
    const size_t stored = len - d - t;
    end -= stored;
    std::memcpy(p + end, k + d, stored);
  }
  std::memcpy(p + leaf_head, info, at);
  put_le16(p + 12, static_cast<uint16_t>(end - leaf_head - at));
}

void encode_interior(const std::string& keys, const std::vector<uint32_t>& recnos,
                     const std::vector<uint32_t>& children, uint16_t attr, uint32_t left,
                     uint32_t right, const cdx_key_form& f, char* p) {
  std::memset(p, 0, cdx_page);
  size_t len = f.length;
  put_le16(p, attr);
  put_le16(p + 2, static_cast<uint16_t>(recnos.size()));
  put_le32(p + 4, left);
  put_le32(p + 8, right);
  char* q = p + interior_head;
  for (size_t i = 0; i < recnos.size(); ++i) {
    std::memcpy(q, keys.data() + i * len, len);
    put_be32_at(q + len, recnos[i]);
    put_be32_at(q + len + 4, children[i]);
    q += len + 8;
  }
}

// Reads the entries of a leaf page into keys/recnos; an empty string when
// good, else what is wrong.
std::string decode_leaf(const char* p, const cdx_key_form& f, std::string& keys,
                        std::vector<uint32_t>& recnos) {
  size_t n = le16(p + 2);
  int rb = static_cast<uint8_t>(p[20]), db = static_cast<uint8_t>(p[21]),
      tb = static_cast<uint8_t>(p[22]), nb = static_cast<uint8_t>(p[23]);
  size_t len = f.length;
  if (nb < 1 || nb > 8 || rb + db + tb > nb * 8 || rb > 32 || db > 16 || tb > 16)
    return "neispravan list stabla";
  if (n * static_cast<size_t>(nb) > leaf_room) return "previše ključeva u listu";
  keys.resize(n * len);
  recnos.resize(n);
  size_t end = cdx_page, info = leaf_head;
  uint64_t rmask = rb >= 32 ? 0xFFFFFFFFull : (uint64_t{1} << rb) - 1;
  for (size_t i = 0; i < n; ++i) {
    uint64_t v = 0;
    if (std::endian::native == std::endian::little && info + 8 <= cdx_page) {
      v = load64(p + info);
      if (nb < 8) v &= (uint64_t{1} << (8 * nb)) - 1;
    } else {
      for (int b = nb - 1; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(p[info + b]);
    }
    info += nb;
    uint32_t r = static_cast<uint32_t>(v & rmask);
    size_t d = (v >> rb) & ((uint64_t{1} << db) - 1);
    size_t t = (v >> (rb + db)) & ((uint64_t{1} << tb) - 1);
    if (d + t > len || (i == 0 && d > 0)) return "neispravan ključ u listu";
    size_t stored = len - d - t;
    if (end < info + stored) return "ključevi lista se preklapaju";
    end -= stored;
    char* k = keys.data() + i * len;
    if (d) std::memcpy(k, k - len, d);
    std::memcpy(k + d, p + end, stored);
    std::memset(k + d + stored, f.pad(), t);
    recnos[i] = r;
  }
  return {};
}

std::string decode_interior(const char* p, const cdx_key_form& f, std::string& keys,
                            std::vector<uint32_t>& recnos, std::vector<uint32_t>& children) {
  size_t n = le16(p + 2), len = f.length;
  if (n * (len + 8) > interior_room) return "previše ključeva u čvoru";
  keys.resize(n * len);
  recnos.resize(n);
  children.resize(n);
  const char* q = p + interior_head;
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(keys.data() + i * len, q, len);
    recnos[i] = be32(q + len);
    children[i] = be32(q + len + 4);
    q += len + 8;
  }
  return {};
}

// First index whose entry is not less than (key, recno).
size_t lower_bound_in(const std::string& keys, const std::vector<uint32_t>& recnos, const char* key,
                      uint32_t recno, const cdx_key_form& f) {
  size_t lo = 0, hi = recnos.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (compare_entries(keys.data() + mid * f.length, recnos[mid], key, recno, f) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

cdx_file::cdx_file(std::unique_ptr<file> f, std::string name)
    : f_(std::move(f)), name_(std::move(name)) {}

cdx_file::~cdx_file() = default;

status cdx_file::damaged(const std::string& why) const {
  return status(error_kind::damaged, "Indeksna datoteka " + name_ + " je oštećena (" + why + ").",
                f_->path() + ": " + why);
}

int cdx_file::find(std::string_view tag) const {
  for (size_t i = 0; i < tags_.size(); ++i) {
    const std::string& n = tags_[i].name;
    if (n.size() == tag.size() && std::equal(n.begin(), n.end(), tag.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

result<cdx_file::node*> cdx_file::get(uint32_t at, const cdx_key_form& form) {
  auto it = nodes_.find(at);
  if (it != nodes_.end()) return &it->second;
  if (at % cdx_page != 0 || at < header_bytes) return damaged("stranica na pogrešnom mjestu");
  char p[cdx_page];
  auto n = f_->read_at(at, p, cdx_page);
  if (!n) return n.error();
  if (*n != cdx_page) return damaged("stranica iza kraja datoteke");
  node d;
  d.at = at;
  d.form = form;
  d.attr = le16(p);
  d.left = le32(p + 4);
  d.right = le32(p + 8);
  if (d.attr > 3) return damaged("neispravna stranica stabla");
  std::string why = d.leaf() ? decode_leaf(p, form, d.keys, d.recnos)
                             : decode_interior(p, form, d.keys, d.recnos, d.children);
  if (!why.empty()) return damaged(why);
  if (d.leaf()) measure(d, form);
  return &nodes_.emplace(at, std::move(d)).first->second;
}

void cdx_file::measure(node& n, const cdx_key_form& f) {
  n.key_bytes = 0;
  n.max_recno = 0;
  n.counts.resize(n.size());
  const size_t len = f.length;
  for (size_t i = 0; i < n.size(); ++i) {
    const char* k = n.keys.data() + i * len;
    n.counts[i] = counts_of(i ? k - len : nullptr, k, f);
    n.key_bytes += stored_of(n.counts[i], f);
    n.max_recno = std::max(n.max_recno, n.recnos[i]);
  }
}

bool cdx_file::fits(const node& n, const cdx_key_form& f) {
  if (!n.leaf()) return n.size() * (static_cast<size_t>(f.length) + 8) <= interior_room;
  return n.size() * static_cast<size_t>(shape_for(n.max_recno, f.length).bytes) + n.key_bytes <=
         leaf_room;
}

void cdx_file::put_entry(node& n, size_t i, const char* key, uint32_t recno, uint32_t child,
                         const cdx_key_form& f) {
  const size_t len = f.length;
  if (n.leaf()) {
    // The key after the new one is now stored against the new one.
    const char* prev = i ? n.keys.data() + (i - 1) * len : nullptr;
    const uint16_t c = counts_of(prev, key, f);
    n.key_bytes += stored_of(c, f);
    if (i < n.size()) {
      n.key_bytes -= stored_of(n.counts[i], f);
      n.counts[i] = counts_of(key, n.keys.data() + i * len, f);
      n.key_bytes += stored_of(n.counts[i], f);
    }
    n.counts.insert(n.counts.begin() + static_cast<long>(i), c);
    n.max_recno = std::max(n.max_recno, recno);
  } else {
    n.children.insert(n.children.begin() + static_cast<long>(i), child);
    // The children found before stay found; the new one is looked up when
    // a descent first passes it.
    if (n.kids.size() + 1 == n.children.size())
      n.kids.insert(n.kids.begin() + static_cast<long>(i), nullptr);
    else
      n.kids.clear();
  }
  n.keys.insert(i * len, key, len);
  n.recnos.insert(n.recnos.begin() + static_cast<long>(i), recno);
  touch(n);
}

void cdx_file::take_entry(node& n, size_t i, const cdx_key_form& f) {
  const size_t len = f.length;
  if (n.leaf()) {
    const char* prev = i ? n.keys.data() + (i - 1) * len : nullptr;
    const char* k = n.keys.data() + i * len;
    n.key_bytes -= stored_of(n.counts[i], f);
    if (i + 1 < n.size()) {
      n.key_bytes -= stored_of(n.counts[i + 1], f);
      n.counts[i + 1] = counts_of(prev, k + len, f);
      n.key_bytes += stored_of(n.counts[i + 1], f);
    }
    n.counts.erase(n.counts.begin() + static_cast<long>(i));
  } else {
    n.children.erase(n.children.begin() + static_cast<long>(i));
    if (n.kids.size() == n.children.size() + 1)
      n.kids.erase(n.kids.begin() + static_cast<long>(i));
    else
      n.kids.clear();
  }
  n.keys.erase(i * len, len);
  n.recnos.erase(n.recnos.begin() + static_cast<long>(i));
  touch(n);
}

void cdx_file::touch(node& n) {
  if (n.dirty.on) return;
  n.dirty.on = true;
  dirty_.push_back(&n);
}

result<cdx_file::node*> cdx_file::on_path(const path_step& s, const cdx_key_form& form) {
  if (s.n) return s.n;
  return get(s.at, form);
}

result<cdx_file::node*> cdx_file::fresh_node(uint16_t attr, const cdx_key_form& form) {
  auto at = allocate();
  if (!at) return at.error();
  node n;
  n.at = *at;
  n.attr = attr;
  n.form = form;
  node* made = &nodes_.insert_or_assign(*at, std::move(n)).first->second;
  touch(*made);
  return made;
}

result<uint32_t> cdx_file::allocate() {
  if (end_ == 0) {
    auto sz = f_->size();
    if (!sz) return sz.error();
    end_ = (*sz + cdx_page - 1) / cdx_page * cdx_page;
  }
  uint64_t at = end_;
  if (at + cdx_page > 0xFFFFFFFEull)
    return status(error_kind::io, "Indeksna datoteka " + name_ + " je puna.", f_->path());
  end_ += cdx_page;
  return static_cast<uint32_t>(at);
}

status cdx_file::relink(uint32_t at, bool right, uint32_t to, const cdx_key_form& form) {
  auto n = get(at, form);
  if (!n) return n.error();
  (right ? (*n)->right : (*n)->left) = to;
  touch(**n);
  return {};
}

status cdx_file::load() {
  waiting_.clear();
  waiting_bytes_.clear();
  nodes_.clear();
  trim_at_ = 0;
  roots_.clear();
  dirty_.clear();
  end_ = 0;
  auto sz = f_->size();
  if (!sz) return sz.error();
  std::string h(header_bytes, '\0');
  auto n = f_->read_at(0, h.data(), h.size());
  if (!n) return n.error();
  if (*n != header_bytes) return damaged("zaglavlje je odrezano");
  uint32_t root = le32(h.data());
  uint16_t dir_len = le16(h.data() + 12);
  if (root % cdx_page || root < header_bytes || root >= *sz || dir_len == 0 ||
      dir_len > longest_key)
    return damaged("neispravno zaglavlje");
  change_ = be32(h.data() + 8);
  unfinished_ = h[unfinished_at] == 1;
  head_.assign(h.data() + head_at, head_length);
  std::vector<std::pair<std::string, uint32_t>> entries;
  cdx_key_form dir{'C', dir_len, nullptr};
  std::vector<cdx_tag> found;
  status st = [&]() -> status {
    tags_.clear();
    cdx_tag directory;
    directory.root = root;
    directory.key_length = dir_len;
    tags_.push_back(directory);
    return walk(0, dir, [&](const char* key, uint32_t recno) {
      std::string name(key, dir_len);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
      entries.emplace_back(std::move(name), recno);
    });
  }();
  tags_.clear();
  if (!st.ok()) return st;
  for (auto& [name, at] : entries) {
    if (name.empty() || at % cdx_page || at < header_bytes || at + header_bytes > *sz)
      return damaged("neispravan popis oznaka");
    std::string t(header_bytes, '\0');
    auto got = f_->read_at(at, t.data(), t.size());
    if (!got) return got.error();
    if (*got != header_bytes) return damaged("zaglavlje oznake je odrezano");
    cdx_tag tag;
    tag.name = name;
    tag.header = at;
    tag.root = le32(t.data());
    tag.key_length = le16(t.data() + 12);
    tag.options = static_cast<uint8_t>(t[14]);
    tag.descending = le16(t.data() + 502) != 0;
    if (tag.root % cdx_page || tag.root < header_bytes || tag.root >= *sz || tag.key_length == 0 ||
        tag.key_length > longest_key)
      return damaged("neispravno zaglavlje oznake " + name);
    const char* pool = t.data() + 512;
    size_t key_pos = le16(t.data() + 508), key_len = le16(t.data() + 510);
    size_t for_pos = le16(t.data() + 504), for_len = le16(t.data() + 506);
    tag.malformed = header_fault(t.data(), key_pos, key_len, for_pos, for_len);
    if (key_pos >= 512) key_pos = 0;
    tag.key = c_string(pool + key_pos, 512 - key_pos);
    if (for_pos == 0) for_pos = key_len;
    if (for_len > 1 && for_pos < 512) tag.condition = c_string(pool + for_pos, 512 - for_pos);
    if (tag.key.empty()) return damaged("oznaka " + name + " nema izraz ključa");
    found.push_back(std::move(tag));
  }
  tags_ = std::move(found);
  return {};
}

result<bool> cdx_file::refresh() {
  char b[head_length];
  auto n = f_->read_at(head_at, b, head_length);
  if (!n) return n.error();
  if (*n != head_length) return damaged("zaglavlje je odrezano");
  if (be32(b) == change_) {
    // Other writers of ours move the coverage without changing a page.
    head_.assign(b, head_length);
    return false;
  }
  if (auto st = load(); !st.ok()) return st;
  return true;
}

cdx_file::coverage cdx_file::covered() const {
  return {le32(head_.data() + indexed_in_head), le32(head_.data() + stamp_in_head),
          le32(head_.data() + writers_in_head)};
}

bool cdx_file::coverage_current() const {
  const uint32_t stamp = covered().stamp;
  return stamp != 0 && stamp == change_;
}

status cdx_file::cover(uint32_t indexed) {
  auto sz = f_->size();
  if (!sz) return sz.error();
  char b[8];
  put_le32(b, indexed);
  put_le32(b + 4, change_);
  char len[4];
  put_le32(len, static_cast<uint32_t>(std::min<uint64_t>(*sz, 0xFFFFFFFFu)));
  // The length first: with the stamp that makes it hold.
  if (auto st = f_->write_at(head_at + length_in_head, len, 4); !st.ok()) return st;
  if (auto st = f_->write_at(head_at + indexed_in_head, b, 8); !st.ok()) return st;
  std::memcpy(head_.data() + indexed_in_head, b, 8);
  std::memcpy(head_.data() + length_in_head, len, 4);
  return {};
}

std::string cdx_file::cut_short() {
  auto sz = f_->size();
  if (!sz) return sz.error().message();
  if (*sz % cdx_page != 0) return "datoteka je odrezana usred stranice";
  const uint32_t recorded = le32(head_.data() + length_in_head);
  if (coverage_current() && recorded != 0 && *sz < recorded)
    return "datoteka je kraća nego kad je zadnji put pisana";
  for (const auto& t : tags_)
    if (t.root + uint64_t{cdx_page} > *sz) return "korijen oznake " + t.name + " je iza kraja";
  return {};
}

status cdx_file::announce(int delta) {
  const int64_t w = std::max<int64_t>(0, int64_t{covered().writers} + delta);
  char b[4];
  put_le32(b, static_cast<uint32_t>(w));
  if (auto st = f_->write_at(head_at + writers_in_head, b, 4); !st.ok()) return st;
  std::memcpy(head_.data() + writers_in_head, b, 4);
  return {};
}

status cdx_file::walk(int tag, const cdx_key_form& form,
                      const std::function<void(const char* key, uint32_t recno)>& visit) {
  if (auto st = put_waiting(); !st.ok()) return st;
  const size_t len = form.length;
  std::string prev;
  uint32_t prev_recno = 0;
  bool first = true;
  status bad;
  status st = walk_leaves(tag, form, [&](const char* keys, const uint32_t* recnos, size_t n) {
    for (size_t e = 0; e < n; ++e) {
      const char* key = keys + e * len;
      if (!first && compare_entries(prev.data(), prev_recno, key, recnos[e], form) >= 0) {
        bad = damaged("ključevi nisu po redu");
        return false;
      }
      visit(key, recnos[e]);
      prev.assign(key, len);
      prev_recno = recnos[e];
      first = false;
    }
    return true;
  });
  return st.ok() ? bad : st;
}

status cdx_file::walk_leaves(
    int tag, const cdx_key_form& form,
    const std::function<bool(const char* keys, const uint32_t* recnos, size_t n)>& visit) {
  if (auto st = put_waiting(); !st.ok()) return st;
  auto sz = f_->size();
  if (!sz) return sz.error();
  std::vector<uint32_t> level;
  if (auto st = leaves_of(tags_[static_cast<size_t>(tag)].root, form, *sz, level); !st.ok())
    return st;
  auto check = [&](uint32_t at) {
    return at % cdx_page == 0 && at >= header_bytes && at + cdx_page <= *sz;
  };
  std::string run, keys;
  std::vector<uint32_t> recnos;
  for (size_t i = 0; i < level.size();) {
    // The leaves that follow this one in the file as in the tree come in
    // one read.
    size_t k = 1;
    while (i + k < level.size() && k < walk_run && level[i + k] == level[i] + k * cdx_page) ++k;
    for (size_t q = 0; q < k; ++q)
      if (!check(level[i + q])) return damaged("stranica na pogrešnom mjestu");
    run.resize(k * cdx_page);
    auto n = f_->read_at(level[i], run.data(), run.size());
    if (!n) return n.error();
    if (*n != run.size()) return damaged("stranica iza kraja datoteke");
    for (size_t q = 0; q < k; ++q) {
      const char* leaf = run.data() + q * cdx_page;
      if (!(le16(leaf) & attr_leaf)) return damaged("stablo nije jednake dubine");
      std::string why = decode_leaf(leaf, form, keys, recnos);
      if (!why.empty()) return damaged(why);
      for (uint32_t r : recnos)
        if (r == 0) return damaged("ključ bez zapisa");
      if (!recnos.empty() && !visit(keys.data(), recnos.data(), recnos.size())) return {};
    }
    i += k;
  }
  return {};
}

status cdx_file::leaves_of(uint32_t root, const cdx_key_form& form, uint64_t size,
                           std::vector<uint32_t>& level) {
  const uint64_t pages = size / cdx_page;
  auto check = [&](uint32_t at) {
    return at % cdx_page == 0 && at >= header_bytes && at + cdx_page <= size;
  };
  const size_t len = form.length;
  // The leaves in order, from the interior pages level by level: a tag
  // built in one go has them one after the other, one grown key by key
  // among other tags has them spread over the file, and either way each is
  // read once, neighbours together.
  level.assign(1, root);
  char p[cdx_page];
  for (int depth = 0;; ++depth) {
    if (depth > 64) return damaged("stablo nema kraja");
    if (!check(level.front())) return damaged("stranica na pogrešnom mjestu");
    auto n = f_->read_at(level.front(), p, cdx_page);
    if (!n) return n.error();
    if (*n != cdx_page) return damaged("stranica iza kraja datoteke");
    if (le16(p) > 3) return damaged("neispravna stranica stabla");
    if (le16(p) & attr_leaf) return {};
    std::vector<uint32_t> below;
    for (uint32_t at : level) {
      if (!check(at)) return damaged("stranica na pogrešnom mjestu");
      if (at != level.front()) {
        auto m = f_->read_at(at, p, cdx_page);
        if (!m) return m.error();
        if (*m != cdx_page) return damaged("stranica iza kraja datoteke");
      }
      const uint16_t attr = le16(p);
      if (attr > 3 || (attr & attr_leaf)) return damaged("stablo nije jednake dubine");
      size_t count = le16(p + 2);
      if (count == 0) return damaged("prazan čvor stabla");
      if (count * (len + 8) > interior_room) return damaged("previše ključeva u čvoru");
      for (size_t i = 0; i < count; ++i)
        below.push_back(be32(p + interior_head + i * (len + 8) + len + 4));
      if (below.size() > pages) return damaged("stablo ima više stranica nego datoteka");
    }
    level.swap(below);
  }
}

status cdx_file::descend(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno,
                         std::vector<path_step>& path, node*& leaf) {
  path.clear();
  uint32_t at = tags_[static_cast<size_t>(tag)].root;
  // The root keeps its page, and its decoded node stays where it is while
  // it is cached.
  if (roots_.size() != tags_.size()) roots_.assign(tags_.size(), nullptr);
  node*& root = roots_[static_cast<size_t>(tag)];
  if (!root) {
    auto got = get(at, form);
    if (!got) return got.error();
    root = *got;
  }
  node* n = root;
  for (int depth = 0;; ++depth) {
    if (depth > 64) return damaged("stablo nema kraja");
    if (n->leaf()) {
      path.push_back({at, 0, n});
      leaf = n;
      return {};
    }
    if (n->size() == 0) return damaged("prazan čvor stabla");
    size_t i = lower_bound_in(n->keys, n->recnos, key.data(), recno, form);
    if (i == n->size()) i = n->size() - 1;
    path.push_back({at, i, n});
    at = n->children[i];
    // A page this one led to before is still decoded where it was.
    if (n->kids.size() != n->children.size()) n->kids.assign(n->children.size(), nullptr);
    if (!n->kids[i]) {
      auto child = get(at, form);
      if (!child) return child.error();
      n->kids[i] = *child;
    }
    n = n->kids[i];
  }
}

status cdx_file::raise_last(const std::vector<path_step>& path, size_t level,
                            const cdx_key_form& form) {
  for (; level > 0; --level) {
    auto c = on_path(path[level], form);
    if (!c) return c.error();
    const node& child = **c;
    if (child.size() == 0) return {};
    auto p = on_path(path[level - 1], form);
    if (!p) return p.error();
    node& parent = **p;
    const size_t len = form.length, i = path[level - 1].index;
    if (i >= parent.size()) return damaged("neispravan put kroz stablo");
    const char* last = child.keys.data() + (child.size() - 1) * len;
    if (parent.recnos[i] == child.recnos.back() &&
        std::memcmp(parent.keys.data() + i * len, last, len) == 0)
      return {};
    std::memcpy(parent.keys.data() + i * len, last, len);
    parent.recnos[i] = child.recnos.back();
    touch(parent);
    if (i + 1 != parent.size()) return {};
  }
  return {};
}

status cdx_file::store(std::vector<path_step>& path, const cdx_key_form& form) {
  const size_t level = path.size() - 1;
  const size_t len = form.length;
  auto got = on_path(path[level], form);
  if (!got) return got.error();
  node& n = **got;
  if (fits(n, form)) return raise_last(path, level, form);
  ++splits_;
  // Split: the first part stays in this page, the rest goes to a new one. A
  // node that grew at its end (appends in key order) gives up only its last
  // entry, so pages filled in order stay full.
  const size_t count = n.size();
  const bool leaf = n.leaf();
  node a, b;
  a.attr = b.attr = static_cast<uint16_t>(n.attr & attr_leaf);
  a.form = b.form = form;
  auto part = [&](node& into, size_t from, size_t to) {
    into.keys.assign(n.keys, from * len, (to - from) * len);
    into.recnos.assign(n.recnos.begin() + static_cast<long>(from),
                       n.recnos.begin() + static_cast<long>(to));
    into.children.clear();
    if (!leaf)
      into.children.assign(n.children.begin() + static_cast<long>(from),
                           n.children.begin() + static_cast<long>(to));
    if (leaf) measure(into, form);
  };
  size_t m = count / 2;
  if (path[level].index == count - 1) {
    part(a, 0, count - 1);
    if (fits(a, form)) m = count - 1;
  }
  for (;;) {
    part(a, 0, m);
    part(b, m, count);
    bool fa = fits(a, form), fb = fits(b, form);
    if (fa && fb) break;
    if (!fa && m > 1)
      --m;
    else if (!fb && m + 1 < count)
      ++m;
    else
      return damaged("ključ ne stane na stranicu");
  }
  auto last_of = [&](const node& x) { return x.keys.data() + (x.size() - 1) * len; };
  if (level == 0) {
    // The root keeps its page, which the tag's header and other programs
    // point to; both halves move to new pages below it.
    auto pa = fresh_node(a.attr, form);
    if (!pa) return pa.error();
    auto pb = fresh_node(b.attr, form);
    if (!pb) return pb.error();
    a.at = (*pa)->at;
    b.at = (*pb)->at;
    a.left = none;
    a.right = b.at;
    b.left = a.at;
    b.right = none;
    node root;
    root.at = n.at;
    root.attr = attr_root;
    root.form = form;
    root.keys.assign(last_of(a), len);
    root.keys.append(last_of(b), len);
    root.recnos = {a.recnos.back(), b.recnos.back()};
    root.children = {a.at, b.at};
    **pa = std::move(a);
    **pb = std::move(b);
    n = std::move(root);
    touch(n);
    return {};
  }
  auto pb = fresh_node(b.attr, form);
  if (!pb) return pb.error();
  b.at = (*pb)->at;
  a.at = n.at;
  a.attr = n.attr;
  b.attr = static_cast<uint16_t>(n.attr & attr_leaf);
  a.left = n.left;
  b.right = n.right;
  a.right = b.at;
  b.left = a.at;
  if (n.right != none)
    if (auto st = relink(n.right, false, b.at, form); !st.ok()) return st;
  const std::string a_last(last_of(a), len), b_last(last_of(b), len);
  const uint32_t a_recno = a.recnos.back(), b_recno = b.recnos.back(), b_at = b.at;
  **pb = std::move(b);
  n = std::move(a);
  touch(n);
  auto pp = on_path(path[level - 1], form);
  if (!pp) return pp.error();
  node& p = **pp;
  size_t i = path[level - 1].index;
  // The parent's entry for this page takes the first part's last key; the
  // new page's follows it.
  std::memcpy(p.keys.data() + i * len, a_last.data(), len);
  p.recnos[i] = a_recno;
  put_entry(p, i + 1, b_last.data(), b_recno, b_at, form);
  path.pop_back();
  path.back().index = i + 1;
  return store(path, form);
}

status cdx_file::locate_into(int tag, const cdx_key_form& form, std::string_view key,
                             uint32_t recno, spot& s) {
  if (auto st = descend(tag, form, key, recno, s.path, s.leaf); !st.ok()) return st;
  const node& n = *s.leaf;
  s.index = lower_bound_in(n.keys, n.recnos, key.data(), recno, form);
  s.found = s.index < n.size() && n.recnos[s.index] == recno &&
            compare_keys(n.keys.data() + s.index * form.length, key.data(), form) == 0;
  s.path.back().index = s.index;
  return {};
}

result<cdx_file::spot> cdx_file::locate(int tag, const cdx_key_form& form, std::string_view key,
                                        uint32_t recno) {
  spot s{{}, nullptr, 0, false};
  if (auto st = locate_into(tag, form, key, recno, s); !st.ok()) return st;
  return s;
}

status cdx_file::insert(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno) {
  if (tag < 0 || static_cast<size_t>(tag) >= tags_.size()) return damaged("nepoznata oznaka");
  if (waiting_form_.size() < tags_.size()) waiting_form_.resize(tags_.size());
  waiting_form_[static_cast<size_t>(tag)] = form;
  // The keys wait one after the other in one buffer.
  waiting_.push_back({tag, recno, waiting_bytes_.size()});
  const std::string_view k = key.substr(0, form.length);
  waiting_bytes_.append(k);
  waiting_bytes_.append(form.length - k.size(), form.pad());
  // Bounded: a long run of appends puts its keys in now and then.
  if (waiting_.size() >= waiting_keys) return put_waiting();
  return {};
}

status cdx_file::put_waiting() {
  if (waiting_.empty()) return {};
  std::vector<waiting_key> w;
  w.swap(waiting_);
  std::string bytes;
  bytes.swap(waiting_bytes_);
  const char* const b = bytes.data();
  std::sort(w.begin(), w.end(), [&](const waiting_key& x, const waiting_key& y) {
    if (x.tag != y.tag) return x.tag < y.tag;
    return compare_entries(b + x.at, x.recno, b + y.at, y.recno,
                           waiting_form_[static_cast<size_t>(x.tag)]) < 0;
  });
  // In key order, a key goes into the leaf the key before went into while
  // it is not past that leaf's last key (or the leaf is the tag's last):
  // the descent would lead there, and the path found for the key before
  // serves as long as no page split since (a split also leaves the path
  // cut short, so the next key descends anew).
  int tag = -1;
  spot s{{}, nullptr, 0, false};
  node*& leaf = s.leaf;
  std::vector<path_step>& path = s.path;
  uint64_t splits = 0;
  for (const waiting_key& k : w) {
    const cdx_key_form& form = waiting_form_[static_cast<size_t>(k.tag)];
    const char* key = b + k.at;
    if (k.tag != tag) {
      tag = k.tag;
      leaf = nullptr;
    }
    const bool same_leaf =
        leaf && splits == splits_ &&
        (leaf->right == none ||
         (leaf->size() > 0 && compare_entries(key, k.recno,
                                              leaf->keys.data() + (leaf->size() - 1) * form.length,
                                              leaf->recnos.back(), form) <= 0));
    size_t i;
    if (same_leaf) {
      i = lower_bound_in(leaf->keys, leaf->recnos, key, k.recno, form);
      if (i < leaf->size() && leaf->recnos[i] == k.recno &&
          compare_keys(leaf->keys.data() + i * form.length, key, form) == 0)
        continue;
    } else {
      if (auto st = locate_into(k.tag, form, std::string_view(key, form.length), k.recno, s);
          !st.ok())
        return st;
      splits = splits_;
      if (s.found) continue;
      i = s.index;
    }
    put_entry(*leaf, i, key, k.recno, 0, form);
    path.back().index = i;
    // A key before the leaf's last that leaves it room changes nothing
    // above it.
    if (i + 1 < leaf->size() && fits(*leaf, form)) continue;
    if (auto st = store(path, form); !st.ok()) return st;
  }
  // The next keys wait in the room these took.
  w.clear();
  bytes.clear();
  waiting_.swap(w);
  waiting_bytes_.swap(bytes);
  return {};
}

status cdx_file::unlink_child(std::vector<path_step>& path, size_t level,
                              const cdx_key_form& form) {
  auto got = on_path(path[level], form);
  if (!got) return got.error();
  const uint32_t left = (*got)->left, right = (*got)->right;
  if (left != none)
    if (auto st = relink(left, true, right, form); !st.ok()) return st;
  if (right != none)
    if (auto st = relink(right, false, left, form); !st.ok()) return st;
  auto pp = on_path(path[level - 1], form);
  if (!pp) return pp.error();
  node& p = **pp;
  size_t i = path[level - 1].index;
  if (i >= p.size()) return damaged("neispravan put kroz stablo");
  take_entry(p, i, form);
  if (p.size() == 0) {
    if (level - 1 == 0) {
      p.attr = attr_root | attr_leaf;
      p.children.clear();
      measure(p, form);
      return {};
    }
    return unlink_child(path, level - 1, form);
  }
  if (i == p.size()) {
    std::vector<path_step> up(path.begin(), path.begin() + static_cast<long>(level));
    return raise_last(up, level - 1, form);
  }
  return {};
}

status cdx_file::erase(int tag, const cdx_key_form& form, std::string_view key, uint32_t recno) {
  if (auto st = put_waiting(); !st.ok()) return st;
  auto s = locate(tag, form, key, recno);
  if (!s) return s.error();
  if (!s->found) return status(error_kind::not_found, "Ključ nije u indeksu.", f_->path());
  node& n = *s->leaf;
  take_entry(n, s->index, form);
  const size_t level = s->path.size() - 1;
  if (n.size() == 0 && level > 0) return unlink_child(s->path, level, form);
  if (s->index == n.size()) return raise_last(s->path, level, form);
  return {};
}

result<uint32_t> cdx_file::holds(int tag, const cdx_key_form& form, std::string_view key,
                                 uint32_t recno) {
  if (auto st = put_waiting(); !st.ok()) return st;
  auto s = locate(tag, form, key, recno);
  if (!s) return s.error();
  return s->found ? recno : uint32_t{0};
}

result<uint32_t> cdx_file::first_of(int tag, const cdx_key_form& form, std::string_view key) {
  if (auto st = put_waiting(); !st.ok()) return st;
  auto s = locate(tag, form, key, 0);
  if (!s) return s.error();
  const node* n = s->leaf;
  size_t i = s->index;
  if (i == n->size()) {
    if (n->right == none) return uint32_t{0};
    auto next = get(n->right, form);
    if (!next) return next.error();
    n = *next;
    i = 0;
    if (n->size() == 0) return uint32_t{0};
  }
  if (compare_keys(n->keys.data() + i * form.length, key.data(), form) != 0) return uint32_t{0};
  return n->recnos[i];
}

status cdx_file::walk_from(
    int tag, const cdx_key_form& form, std::string_view key,
    const std::function<bool(const char* keys, const uint32_t* recnos, size_t n)>& visit) {
  if (tag < 0 || static_cast<size_t>(tag) >= tags_.size()) return damaged("nepoznata oznaka");
  if (key.size() != form.length) return damaged("ključ pogrešne duljine");
  if (auto st = put_waiting(); !st.ok()) return st;
  auto sz = f_->size();
  if (!sz) return sz.error();
  auto s = locate(tag, form, key, 0);
  if (!s) return s.error();
  const size_t len = form.length;
  // The last key handed out, so that the keys of the next leaf are checked
  // against it.
  std::string prev(len, '\0');
  uint32_t prev_recno = 0;
  bool any = false;
  enum class went { on, stopped, bad_order, no_record };
  auto hand_out = [&](const char* keys, const uint32_t* recnos, size_t n) {
    for (size_t e = 0; e < n; ++e) {
      const char* k = keys + e * len;
      if (recnos[e] == 0) return went::no_record;
      const char* before = e ? k - len : (any ? prev.data() : nullptr);
      const uint32_t before_recno = e ? recnos[e - 1] : prev_recno;
      if (before && compare_entries(before, before_recno, k, recnos[e], form) >= 0)
        return went::bad_order;
    }
    if (n == 0) return went::on;
    prev.assign(keys + (n - 1) * len, len);
    prev_recno = recnos[n - 1];
    any = true;
    return visit(keys, recnos, n) ? went::on : went::stopped;
  };
  auto verdict = [&](went w) -> status {
    if (w == went::bad_order) return damaged("ključevi nisu po redu");
    if (w == went::no_record) return damaged("ključ bez zapisa");
    return {};
  };
  const node* first = s->leaf;
  went w = hand_out(first->keys.data() + s->index * len, first->recnos.data() + s->index,
                    first->size() - s->index);
  if (w != went::on) return verdict(w);
  // The leaves to the right, as they stand decoded or else from the file:
  // leaves that follow one another in the file come in one read, more of
  // them the longer they keep doing so.
  const uint64_t pages = *sz / cdx_page;
  uint32_t at = first->right;
  std::string run, keys;
  std::vector<uint32_t> recnos;
  uint64_t run_at = 0;
  size_t run_pages = 0, ahead = 1;
  // Leaves scattered over the file and read from the disk one by one would
  // each wait for the one before. Once one is not in memory, the leaves
  // ahead are asked for together, as the interior pages above them list
  // them: those under a few interior pages, then under twice as many, each
  // time the walk enters the last of them, up to a bound; and with each list
  // of interior pages their own pages. Only hints: the walk follows the
  // leaves' own links and checks them as ever.
  bool on_disk = false, start_asking = false;
  std::vector<uint32_t> parents;  // interior pages over the leaves ahead, in key order
  size_t next_parent = 0;
  size_t leaves_from = 0;    // in the next parent: the first leaf not yet walked
  uint32_t listing = none;   // the interior page that lists the parents after these
  uint32_t enter_at = none;  // entering this leaf asks for the next ones
  size_t parents_ahead = 1;
  std::vector<uint32_t> asked;
  // Pages asked for in a few long ranges: those a few pages apart in one.
  auto ask = [&](std::vector<uint32_t>& pages_at) {
    std::sort(pages_at.begin(), pages_at.end());
    for (size_t i = 0; i < pages_at.size();) {
      size_t j = i + 1;
      while (j < pages_at.size() && pages_at[j] - pages_at[j - 1] <= ask_gap) ++j;
      f_->read_ahead(pages_at[i], uint64_t{pages_at[j - 1] - pages_at[i]} + cdx_page);
      i = j;
    }
  };
  auto list_parents = [&](uint32_t page, size_t from) {
    parents.clear();
    next_parent = 0;
    listing = none;
    auto g = get(page, form);
    if (!g || (*g)->leaf()) return;
    const std::vector<uint32_t>& kids = (*g)->children;
    if (from < kids.size()) parents.assign(kids.begin() + static_cast<ptrdiff_t>(from), kids.end());
    listing = (*g)->right;
    std::vector<uint32_t> pages_at = parents;
    if (listing != none) pages_at.push_back(listing);
    ask(pages_at);
  };
  auto ask_next = [&] {
    enter_at = none;
    asked.clear();
    for (size_t k = 0; k < parents_ahead; ++k) {
      if (next_parent == parents.size()) {
        if (listing == none) break;
        list_parents(listing, 0);
        if (parents.empty()) break;
      }
      auto p = get(parents[next_parent++], form);
      if (!p || (*p)->leaf()) break;
      const std::vector<uint32_t>& kids = (*p)->children;
      if (leaves_from < kids.size()) {
        enter_at = kids[leaves_from];
        asked.insert(asked.end(), kids.begin() + static_cast<ptrdiff_t>(leaves_from), kids.end());
      }
      leaves_from = 0;
    }
    parents_ahead = std::min(parents_ahead * 2, ask_parents);
    ask(asked);
  };
  for (uint64_t visited = 0; at != none; ++visited) {
    if (visited > pages) return damaged("stablo nema kraja");
    if (at == enter_at) ask_next();
    if (at % cdx_page != 0 || at < header_bytes || uint64_t{at} + cdx_page > *sz)
      return damaged("stranica na pogrešnom mjestu");
    if (auto it = nodes_.find(at); it != nodes_.end()) {
      const node& n = it->second;
      if (!n.leaf()) return damaged("stablo nije jednake dubine");
      w = hand_out(n.keys.data(), n.recnos.data(), n.size());
      if (w != went::on) return verdict(w);
      at = n.right;
      continue;
    }
    if (at < run_at || at >= run_at + run_pages * cdx_page) {
      const size_t k = static_cast<size_t>(
          std::min<uint64_t>(ahead, (*sz - at) / cdx_page));
      run.resize(k * cdx_page);
      if (on_disk || f_->read_in_memory_at(at, run.data(), run.size()) != run.size()) {
        start_asking = !on_disk;
        on_disk = true;
        auto got = f_->read_at(at, run.data(), run.size());
        if (!got) return got.error();
        if (*got != run.size()) return damaged("stranica iza kraja datoteke");
      }
      run_at = at;
      run_pages = k;
    }
    const char* p = run.data() + (at - run_at);
    if (!(le16(p) & attr_leaf) || le16(p) > 3) return damaged("stablo nije jednake dubine");
    std::string why = decode_leaf(p, form, keys, recnos);
    if (!why.empty()) return damaged(why);
    if (start_asking && !recnos.empty()) {
      // The interior pages above this leaf, found by its first entry.
      start_asking = false;
      spot here{{}, nullptr, 0, false};
      const std::string first_key(keys.data(), len);
      if (locate_into(tag, form, first_key, recnos[0], here).ok() && here.path.size() >= 2 &&
          here.path.back().at == at) {
        const size_t d = here.path.size();
        if (d >= 3) {
          list_parents(here.path[d - 3].at, here.path[d - 3].index);
        } else {
          parents.assign(1, here.path[d - 2].at);
          next_parent = 0;
          listing = none;
        }
        leaves_from = here.path[d - 2].index + 1;
        ask_next();
      }
    }
    w = hand_out(keys.data(), recnos.data(), recnos.size());
    if (w != went::on) return verdict(w);
    const uint32_t right = le32(p + 8);
    if (right == at + cdx_page)
      ahead = std::min(walk_run, ahead * 2);
    else
      ahead = 1;
    at = right;
  }
  return {};
}

status cdx_file::write_pages() {
  // The list is put in the file's order where it stands: committed() or
  // discard() clears it next.
  std::sort(dirty_.begin(), dirty_.end(), [](const node* a, const node* b) { return a->at < b->at; });
  const std::vector<node*>& at = dirty_;
  // Neighbouring pages go out in one write.
  std::string run;
  for (size_t i = 0; i < at.size();) {
    size_t j = i;
    run.clear();
    while (j < at.size() && at[j]->at == at[i]->at + (j - i) * cdx_page) {
      const node& n = *at[j];
      const cdx_key_form& form = n.form;
      size_t o = run.size();
      run.resize(o + cdx_page);
      if (n.leaf())
        encode_leaf(n.keys, n.recnos, n.attr, n.left, n.right, form, run.data() + o,
                    n.counts.size() == n.size() ? n.counts.data() : nullptr, n.max_recno);
      else
        encode_interior(n.keys, n.recnos, n.children, n.attr, n.left, n.right, form,
                        run.data() + o);
      ++j;
    }
    if (auto st = f_->write_at(at[i]->at, run.data(), run.size()); !st.ok()) {
      discard();
      return st;
    }
    i = j;
  }
  return {};
}

void cdx_file::committed() {
  for (node* n : dirty_) n->dirty.on = false;
  dirty_.clear();
  end_ = 0;
  // Pages kept decoded are bounded: beyond the bound about half the leaves
  // go. Interior pages stay: every change descends through them.
  if (nodes_.size() > std::max(cached_pages, trim_at_)) {
    for (auto it = nodes_.begin(); it != nodes_.end() && nodes_.size() > cached_pages / 2;)
      it = it->second.leaf() ? nodes_.erase(it) : std::next(it);
    for (auto& [at, n] : nodes_) n.kids.clear();
    roots_.clear();
    trim_at_ = 2 * nodes_.size();
  }
}

status cdx_file::commit() {
  if (auto st = put_waiting(); !st.ok()) return st;
  if (dirty_.empty()) return {};
  if (auto st = write_pages(); !st.ok()) return st;
  char b[4];
  put_be32(b, change_ + 1);
  if (auto st = f_->write_at(8, b, 4); !st.ok()) {
    discard();
    return st;
  }
  ++change_;
  std::memcpy(head_.data(), b, 4);
  committed();
  return {};
}

status cdx_file::commit_covered(std::optional<uint32_t> indexed, int writers) {
  if (auto st = put_waiting(); !st.ok()) return st;
  const bool pages = !dirty_.empty();
  if (pages)
    if (auto st = write_pages(); !st.ok()) return st;
  const uint32_t change = pages ? change_ + 1 : change_;
  const int64_t w = std::max<int64_t>(0, int64_t{covered().writers} + writers);
  std::string head = head_;
  put_be32(head.data(), change);
  if (indexed) {
    put_le32(head.data() + indexed_in_head, *indexed);
    put_le32(head.data() + stamp_in_head, change);
    auto sz = f_->size();
    if (!sz) {
      discard();
      return sz.error();
    }
    put_le32(head.data() + length_in_head,
             static_cast<uint32_t>(std::min<uint64_t>(*sz, 0xFFFFFFFFu)));
  }
  put_le32(head.data() + writers_in_head, static_cast<uint32_t>(w));
  if (auto st = f_->write_at(head_at, head.data(), head.size()); !st.ok()) {
    discard();
    return st;
  }
  head_ = std::move(head);
  change_ = change;
  committed();
  return {};
}

status cdx_file::set_unfinished(bool on) {
  char b = on ? 1 : 0;
  if (auto st = f_->write_at(unfinished_at, &b, 1); !st.ok()) return st;
  unfinished_ = on;
  head_[unfinished_at - head_at] = b;
  return {};
}

void cdx_file::discard() {
  waiting_.clear();
  waiting_bytes_.clear();
  nodes_.clear();
  trim_at_ = 0;
  roots_.clear();
  dirty_.clear();
  end_ = 0;
}

namespace {

bool fits(const std::string& keys, const std::vector<uint32_t>& recnos, bool leaf,
          const cdx_key_form& f) {
  if (leaf) return leaf_bytes(keys, recnos, f) <= leaf_room;
  return recnos.size() * (static_cast<size_t>(f.length) + 8) <= interior_room;
}

// Pages of a new file, written in order through one buffer; without a file
// they are only counted, to find where what follows them starts. Writers
// of several tags at once share the file through `writes`.
class page_sink {
 public:
  page_sink(file* out, uint64_t at, std::mutex* writes = nullptr)
      : out_(out), at_(at), writes_(writes) {}
  bool counting() const { return out_ == nullptr; }
  uint64_t next() const { return at_ + buf_.size(); }
  status add(const char* p) {
    if (counting()) {
      at_ += cdx_page;
      return {};
    }
    buf_.append(p, cdx_page);
    return buf_.size() >= 256 * 1024 ? flush() : status();
  }
  status flush() {
    if (buf_.empty()) return {};
    auto st = write(at_, buf_.data(), buf_.size());
    at_ += buf_.size();
    buf_.clear();
    return st;
  }
  // Bytes of a page kept back before (a tag's header and root).
  status write(uint64_t at, const char* p, size_t n) {
    if (counting()) return {};
    std::unique_lock<std::mutex> lock;
    if (writes_) lock = std::unique_lock<std::mutex>(*writes_);
    return out_->write_at(at, p, n);
  }

 private:
  file* out_;
  uint64_t at_;
  std::mutex* writes_;
  std::string buf_;
};

// One level of a tree being built from the bottom: entries are added in
// order and go out as full pages, each linked to the one before.
class level_builder {
 public:
  level_builder(page_sink& sink, const cdx_key_form& form, bool leaf)
      : sink_(sink), form_(form), leaf_(leaf) {}

  status add(const char* key, uint32_t recno, uint32_t child) {
    const size_t len = form_.length;
    // What the page needs with this entry, counted as it grows.
    size_t stored = 0;
    uint32_t maxr = std::max(max_recno_, recno);
    bool fit;
    if (leaf_) {
      size_t t = trailing(key, len, form_.pad());
      size_t d =
          recnos_.empty() ? 0 : shared_prefix(keys_.data() + keys_.size() - len, key, len - t);
      stored = len - d - t;
      fit = (recnos_.size() + 1) * static_cast<size_t>(shape_for(maxr, form_.length).bytes) +
                key_bytes_ + stored <=
            leaf_room;
    } else {
      fit = (recnos_.size() + 1) * (len + 8) <= interior_room;
    }
    if (!fit) {
      if (recnos_.empty())
        return status(error_kind::invalid_input, "Ključ je predug za indeks.", "");
      if (auto st = emit(false); !st.ok()) return st;
      return add(key, recno, child);
    }
    keys_.append(key, len);
    recnos_.push_back(recno);
    if (!leaf_) children_.push_back(child);
    key_bytes_ += stored;
    max_recno_ = maxr;
    return {};
  }

  // Pages written so far and whatever is pending; one page in all means the
  // level is the root, written by the caller.
  size_t pages() const { return written_ + (recnos_.empty() && written_ ? 0 : 1); }
  status finish() { return recnos_.empty() ? status() : emit(true); }
  void root_page(char* p) {
    if (leaf_)
      encode_leaf(keys_, recnos_, attr_root | attr_leaf, none, none, form_, p);
    else
      encode_interior(keys_, recnos_, children_, attr_root, none, none, form_, p);
  }
  // Last key, record and page of each page written.
  const std::string& tops() const { return tops_; }
  const std::vector<uint32_t>& top_recnos() const { return top_recnos_; }
  const std::vector<uint32_t>& top_pages() const { return top_pages_; }

 private:
  status emit(bool last) {
    uint32_t at = static_cast<uint32_t>(sink_.next());
    uint32_t right = last ? none : at + cdx_page;
    char p[cdx_page];
    uint16_t attr = leaf_ ? attr_leaf : 0;
    // Counting, only the pages' number matters.
    if (!sink_.counting()) {
      if (leaf_)
        encode_leaf(keys_, recnos_, attr, prev_, right, form_, p);
      else
        encode_interior(keys_, recnos_, children_, attr, prev_, right, form_, p);
    }
    tops_.append(keys_, keys_.size() - form_.length, form_.length);
    top_recnos_.push_back(recnos_.back());
    top_pages_.push_back(at);
    prev_ = at;
    ++written_;
    key_bytes_ = 0;
    max_recno_ = 0;
    keys_.clear();
    recnos_.clear();
    children_.clear();
    return sink_.add(p);
  }

  page_sink& sink_;
  const cdx_key_form& form_;
  bool leaf_;
  std::string keys_;
  std::vector<uint32_t> recnos_, children_;
  uint32_t prev_ = none;
  size_t written_ = 0;
  size_t key_bytes_ = 0;
  uint32_t max_recno_ = 0;
  std::string tops_;
  std::vector<uint32_t> top_recnos_, top_pages_;
};

void header_page(char* h, uint32_t root, uint32_t change, uint16_t key_length, uint8_t options,
                 bool descending, const std::string& key, const std::string& condition) {
  std::memset(h, 0, header_bytes);
  put_le32(h, root);
  put_be32(h + 8, change);
  put_le16(h + 12, key_length);
  h[14] = static_cast<char>(options);
  h[15] = 1;
  put_le16(h + 16, header_bytes);
  put_le16(h + 18, cdx_page);
  put_le16(h + 502, descending ? 1 : 0);
  uint16_t key_pool = static_cast<uint16_t>(key.size() + 1);
  uint16_t for_pool = static_cast<uint16_t>(condition.size() + 1);
  put_le16(h + 504, key_pool);
  put_le16(h + 506, for_pool);
  put_le16(h + 508, 0);
  put_le16(h + 510, key_pool);
  std::memcpy(h + 512, key.data(), key.size());
  std::memcpy(h + 512 + key_pool, condition.data(), condition.size());
}

// One tag from where `sink` stands: its header and root, which are written
// last into the three pages kept for them here, then the pages below the
// root. Returns where the tag ends. Counting, nothing is written.
result<uint64_t> write_tag(page_sink& sink, const cdx_tag_def& t, cdx_key_source& keys,
                           const std::string& path) {
  const uint64_t header_at = sink.next();
  const uint32_t root_at = static_cast<uint32_t>(header_at + header_bytes);
  char blank[cdx_page] = {};
  for (int k = 0; k < 3; ++k)
    if (auto st = sink.add(blank); !st.ok()) return st;
  level_builder leaves(sink, t.form, true);
  std::string key;
  uint32_t recno = 0;
  while (keys.next(key, recno)) {
    if (key.size() != t.form.length)
      return status(error_kind::invalid_input, "Ključ oznake " + t.name + " nije dobre duljine.",
                    path);
    if (auto st = leaves.add(key.data(), recno, 0); !st.ok()) return st;
  }
  if (auto st = keys.failed(); !st.ok()) return st;
  char root[cdx_page];
  if (leaves.pages() <= 1) {
    leaves.root_page(root);
  } else {
    if (auto st = leaves.finish(); !st.ok()) return st;
    std::string tops = leaves.tops();
    std::vector<uint32_t> recnos = leaves.top_recnos(), pages = leaves.top_pages();
    for (;;) {
      level_builder up(sink, t.form, false);
      for (size_t k = 0; k < recnos.size(); ++k) {
        if (auto st = up.add(tops.data() + k * t.form.length, recnos[k], pages[k]); !st.ok())
          return st;
      }
      if (up.pages() <= 1) {
        up.root_page(root);
        break;
      }
      if (auto st = up.finish(); !st.ok()) return st;
      tops = up.tops();
      recnos = up.top_recnos();
      pages = up.top_pages();
    }
  }
  if (auto st = sink.flush(); !st.ok()) return st;
  const uint64_t end = sink.next();
  if (sink.counting()) return end;
  char h[header_bytes];
  uint8_t options = cdx_compact | cdx_compound | (t.unique ? cdx_unique : 0) |
                    (t.condition.empty() ? 0 : cdx_for);
  header_page(h, root_at, 0, t.form.length, options, t.descending, t.key, t.condition);
  if (auto st = sink.write(header_at, h, header_bytes); !st.ok()) return st;
  if (auto st = sink.write(root_at, root, cdx_page); !st.ok()) return st;
  return end;
}

// Past this a page's place does not fit the file's 32-bit pointers.
constexpr uint64_t farthest_tag = 0xFFFF0000ull;

}  // namespace

status write_cdx(file& out, const std::vector<cdx_tag_def>& tags,
                 const std::function<bool(size_t tag, std::string& key, uint32_t& recno)>& next,
                 uint32_t change, std::optional<uint32_t> indexed) {
  // One tag a run, read once.
  class one_tag final : public cdx_key_source {
   public:
    one_tag(const std::function<bool(size_t, std::string&, uint32_t&)>& next, size_t tag)
        : next_(next), tag_(tag) {}
    bool next(std::string& key, uint32_t& recno) override { return next_(tag_, key, recno); }
    void rewind() override {}

   private:
    const std::function<bool(size_t, std::string&, uint32_t&)>& next_;
    size_t tag_;
  };
  cdx_tag_runs runs;
  runs.ready = [](size_t first) -> result<size_t> { return first + 1; };
  runs.source = [&](size_t tag) -> std::unique_ptr<cdx_key_source> {
    return std::make_unique<one_tag>(next, tag);
  };
  runs.done = [](size_t, size_t) {};
  return write_cdx(out, tags, runs, change, indexed);
}

status write_cdx(file& out, const std::vector<cdx_tag_def>& tags, const cdx_tag_runs& runs,
                 uint32_t change, std::optional<uint32_t> indexed) {
  constexpr uint16_t name_length = 10;
  for (const auto& t : tags)
    if (t.name.empty() || t.name.size() > name_length || t.key.size() + t.condition.size() > 500 ||
        t.form.length == 0 || t.form.length > longest_key)
      return status(error_kind::invalid_input,
                    "Oznaka indeksa „" + t.name + "“ ne stane u datoteku.", out.path());
  // The directory: one leaf of the tag names in order, pointing to the
  // tags' headers, which follow one after the other.
  std::vector<size_t> by_name(tags.size());
  for (size_t i = 0; i < tags.size(); ++i) by_name[i] = i;
  std::sort(by_name.begin(), by_name.end(),
            [&](size_t a, size_t b) { return tags[a].name < tags[b].name; });
  const cdx_key_form dir{'C', name_length, nullptr};
  std::vector<uint32_t> header_at(tags.size());
  uint64_t at = header_bytes + cdx_page;
  const status too_big(error_kind::io, "Indeksna datoteka je prevelika.", out.path());
  std::mutex writes;
  for (size_t first = 0; first < tags.size();) {
    auto ready = runs.ready(first);
    if (!ready) return ready.error();
    const size_t end = std::clamp(*ready, first + 1, tags.size()), n = end - first;
    std::vector<std::unique_ptr<cdx_key_source>> keys(n);
    for (size_t k = 0; k < n; ++k) keys[k] = runs.source(first + k);
    // The tags of a run are written side by side, each where the pages of
    // those before it end: those are counted first, side by side too.
    std::vector<uint64_t> begin(n + 1, at);
    std::vector<status> failed(n);
    // The first failure of the run; the run's keys go when it fails, and
    // when `finished`.
    auto stop = [&](bool finished) -> status {
      for (const status& st : failed)
        if (!st.ok()) {
          runs.done(first, end);
          return st;
        }
      if (finished) runs.done(first, end);
      return {};
    };
    if (n > 1) {
      side_by_side(n - 1, [&](size_t k) {
        page_sink counter(nullptr, 0);
        auto length = write_tag(counter, tags[first + k], *keys[k], out.path());
        if (length)
          begin[k + 1] = *length;
        else
          failed[k] = length.error();
        keys[k]->rewind();
      });
      if (auto st = stop(false); !st.ok()) return st;
      for (size_t k = 1; k < n; ++k) begin[k] += begin[k - 1];
    }
    for (size_t k = 0; k < n; ++k) {
      if (begin[k] > farthest_tag) {
        runs.done(first, end);
        return too_big;
      }
      header_at[first + k] = static_cast<uint32_t>(begin[k]);
    }
    side_by_side(n, [&](size_t k) {
      page_sink sink(&out, begin[k], &writes);
      auto ended = write_tag(sink, tags[first + k], *keys[k], out.path());
      if (!ended)
        failed[k] = ended.error();
      else if (k + 1 == n)
        begin[n] = *ended;
      else if (*ended != begin[k + 1])
        // The keys read again were not those counted: the tags after it
        // would lie over its pages.
        failed[k] = status(error_kind::io, "Ključevi oznake " + tags[first + k].name +
                                               " promijenili su se tijekom pisanja indeksa.",
                           out.path());
    });
    if (auto st = stop(true); !st.ok()) return st;
    at = begin[n];
    first = end;
  }

  std::string names;
  std::vector<uint32_t> offsets;
  for (size_t i : by_name) {
    std::string n = tags[i].name;
    n.resize(name_length, ' ');
    names += n;
    offsets.push_back(header_at[i]);
  }
  if (!fits(names, offsets, true, dir))
    return status(error_kind::invalid_input, "Indeks ima previše oznaka.", out.path());
  char h[header_bytes];
  header_page(h, header_bytes, change, name_length, cdx_compact | cdx_compound | cdx_structural,
              false, "", "");
  // Every record's keys are in, as of this change.
  if (indexed) {
    put_le32(h + head_at + indexed_in_head, *indexed);
    put_le32(h + head_at + stamp_in_head, change);
    put_le32(h + head_at + length_in_head, static_cast<uint32_t>(std::min<uint64_t>(at, 0xFFFFFFFFu)));
  }
  char d[cdx_page];
  encode_leaf(names, offsets, attr_root | attr_leaf, none, none, dir, d);
  if (auto st = out.write_at(0, h, header_bytes); !st.ok()) return st;
  return out.write_at(header_bytes, d, cdx_page);
}

}  // namespace platform::dbf
