/*
 * Keeps the keys of a table's records sorted in memory as entries of one width: the encoded key,
 * then the record number in four big-endian bytes, so that comparing raw bytes gives the order.
 * compile settles width, weights and direction from a tag, and the same encoding serves entries
 * and search probes. build sorts entries given in any order; start_load, add_from_cdx and
 * finish_load, called in that sequence, take keys that are sorted already. The entries lie in
 * chunks that must not stay empty, since the searches read the last entry of a chunk; insert,
 * split and erase keep to that.
 */
#include "platform/dbf/order.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/dbf/bytes.h"

namespace platform::dbf {

namespace {

constexpr size_t chunk_entries = 512;  // entries a chunk gets when built or split

// Packs up to eight bytes with the first one highest, so comparing the numbers compares the bytes.
// Shorter input is filled with zeros on the right: five bytes are shifted up by 24 bits. n must be
// at least 1, as a shift by 64 is undefined.
uint64_t prefix64(const char* p, size_t n) {
  uint64_t v = 0;
  size_t k = std::min<size_t>(n, 8);
  for (size_t i = 0; i < k; ++i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v << (8 * (8 - k));
}

// The sign of memcmp(a, b, n), eight bytes at a time: the entries of a
// load are compared one after another, a million of them.
int compare_bytes(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x == y) continue;
    // On a little-endian machine the first byte lands lowest in the number; swapping makes it the
    // highest, as a byte comparison needs.
    if constexpr (std::endian::native == std::endian::little) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    }
    return x < y ? -1 : 1;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]) ? -1 : 1;
  return 0;
}

// Compares only as many bytes as the probe has, so an entry that begins with the probe counts as
// equal. The probe must not be longer than an entry.
int cmp_prefix(std::string_view entry, std::string_view probe) {
  return std::memcmp(entry.data(), probe.data(), probe.size());
}

}  // namespace

namespace {

// Whether an expression is UPPER( ... ) as a whole, so its text holds no
// small letters the family's order would put after all capitals.
bool upper_key(std::string_view src) {
  size_t a = 0, b = src.size();
  while (a < b && src[a] == ' ') ++a;
  while (b > a && src[b - 1] == ' ') --b;
  src = src.substr(a, b - a);
  // The shortest form that can pass is "UPPER()", seven characters.
  if (src.size() < 7) return false;
  for (size_t i = 0; i < 5; ++i)
    if (std::toupper(static_cast<unsigned char>(src[i])) != "UPPER"[i]) return false;
  size_t i = 5;
  while (i < src.size() && src[i] == ' ') ++i;
  if (i == src.size() || src[i] != '(') return false;
  int depth = 0;
  char quote = 0;
  for (; i < src.size(); ++i) {
    char c = src[i];
    // Brackets inside a quoted text are not counted, so UPPER(")"+NAZIV) still closes at its last
    // character.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      // The bracket that closes the first one must end the expression: UPPER(A)+B gives false,
      // because B may bring small letters.
      return i + 1 == src.size();
    }
  }
  return false;
}

// n must lie between 0 and 22; key_double tests the scale against 22 before it calls this. These
// powers are exact as doubles.
double power_of_ten(int n) {
  static const double p[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return p[n];
}

// The double a number key holds: the nearest one to the exact value, as
// reading the field's text would give it.
double key_double(const decimal& v) {
  __int128 u = v.units();
  constexpr __int128 exact = __int128{1} << 53;
  // Below 2^53 the units are exact as a double, and so is the power of ten, so the single division
  // rounds once and gives the nearest double: 1234.56 is 123456 / 100. Other values go through
  // to_double, where a NaN becomes 0.
  if (!v.overflowed() && u > -exact && u < exact && v.scale() <= 22)
    return static_cast<double>(static_cast<int64_t>(u)) / power_of_ten(v.scale());
  double d = v.to_double();
  return d != d ? 0.0 : d;
}

// Turns a double into eight bytes that sort as the numbers do: a negative has all its bits
// inverted, any other only its sign bit set. So -1 begins with 40 0F, 0 with 80 00 and 1 with BF
// F0.
void put_key_double(double d, std::string& out) {
  // A negative zero would be inverted like a negative number and get another key than zero.
  if (d == 0) d = 0;  // no negative zero
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  bits = (bits >> 63) ? ~bits : (bits | (uint64_t{1} << 63));
  for (int i = 7; i >= 0; --i) out += static_cast<char>(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

result<order> order::compile(const tag_def& tag, const layout& fields) {
  auto key = expression::compile(tag.key, fields);
  if (!key) return key.error();
  order o;
  o.tag_ = tag;
  o.key_ = std::move(*key);
  // The page is kept by address for encode_text, so it has to outlive the order.
  o.page_ = &fields.page();
  if (!tag.condition.empty()) {
    auto cond = expression::compile(tag.condition, fields);
    if (!cond) return cond.error();
    // entry_of asks the condition for yes or no, so an expression of another kind is refused here.
    if (cond->kind() != value_kind::logical)
      return status(error_kind::invalid_input,
                    "Uvjet redoslijeda „" + tag.name + "“ nije logički izraz.", tag.condition);
    o.condition_ = std::move(*cond);
    o.has_condition_ = true;
  }
  const bool cp1250 = fields.page().number() == 1250;
  o.held_ = true;
  switch (o.key_.kind()) {
    case value_kind::text:
      // At least one byte, so that an expression of width 0 still yields an entry with a key part,
      // filled with a blank.
      o.key_width_ = static_cast<size_t>(std::max(1, o.key_.width()));
      o.form_.type = 'C';
      if (tag.collation == "hr") {
        // Capitals alone sort in Croatian order in the family's order too;
        // small letters would come after every capital there.
        if (cp1250 && upper_key(tag.key)) {
          o.collation_ = &collation::dbase_cp1250();
        } else {
          o.collation_ = &collation::croatian();
          // With held_ off, form_.order stays null below, and the conversions to and from tag keys
          // then leave out the weights.
          o.held_ = false;
        }
      } else if (tag.collation.empty()) {
        // Without a named collation, a table in another code page than 1250 sorts by its plain
        // byte values.
        o.collation_ = cp1250 ? &collation::dbase_cp1250() : nullptr;
      } else {
        return status(error_kind::invalid_input, "Nepoznati poredak slova „" + tag.collation + "“.",
                      tag.name);
      }
      break;
    case value_kind::number:
      o.key_width_ = 8;
      o.form_.type = 'N';
      break;
    case value_kind::date:
      o.key_width_ = 8;
      o.form_.type = 'D';
      break;
    case value_kind::logical:
      o.key_width_ = 1;
      o.form_.type = 'L';
      break;
  }
  // Checked before the width is narrowed to 16 bits below.
  if (o.key_width_ > 240)
    return status(error_kind::invalid_input, "Ključ redoslijeda „" + tag.name + "“ je predug.",
                  tag.key);
  o.form_.length = static_cast<uint16_t>(o.key_width_);
  o.form_.order = o.held_ && o.form_.type == 'C' ? o.collation_ : nullptr;
  return o;
}

// Appends to out and leaves what was there alone; start marks where this key begins, so that a
// descending order inverts only the new bytes.
void order::encode_value(const value& v, std::string& out) const {
  size_t start = out.size();
  switch (key_.kind()) {
    case value_kind::text: {
      std::string_view t = v.text;
      if (t.size() > key_width_) t = t.substr(0, key_width_);
      if (collation_) {
        for (char c : t) out += static_cast<char>(collation_->weight(c));
        // The filling must carry the weight of a blank, not the blank itself, or short texts would
        // sort differently from the same text stored with blanks behind it.
        out.append(key_width_ - t.size(), static_cast<char>(collation_->weight(' ')));
      } else {
        out.append(t);
        out.append(key_width_ - t.size(), ' ');
      }
      break;
    }
    case value_kind::number:
      put_key_double(key_double(v.number), out);
      break;
    case value_kind::date:
      // An empty day is keyed as 0.
      put_key_double(v.day.empty() ? 0.0 : static_cast<double>(v.day.julian()), out);
      break;
    case value_kind::logical:
      out += v.flag ? 'T' : 'F';
      break;
  }
  if (tag_.descending)
    for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
}

bool order::entry_of(const record_view& r, std::string& out) const {
  out.clear();
  if (has_condition_ && !condition_.test(r)) return false;
  // scratch_ is reused from record to record although the method is const, so calls on one order
  // must not overlap.
  key_.eval(r, scratch_);
  encode_value(scratch_, out);
  out.resize(key_width_ + 4);
  // The record number makes entries with equal keys differ. In a descending order it is inverted
  // like the key, so record 6 comes before record 5 and the order is the exact mirror of the
  // ascending one, which finish_load relies on.
  put_be32(out.data() + key_width_, tag_.descending ? ~r.recno() : r.recno());
  return true;
}

bool order::cdx_key_of(const record_view& r, std::string& out) const {
  std::string entry;
  if (!entry_of(r, entry)) return false;
  cdx_key_of_entry(entry, out);
  return true;
}

// Undoes entry_from_cdx step by step in reverse: first the inversion for a descending order, then
// the weights back to bytes. The other way round, byte_of would be given inverted weights.
void order::cdx_key_of_entry(std::string_view entry, std::string& out) const {
  out.assign(entry.data(), key_width_);
  if (tag_.descending)
    for (char& c : out) c = static_cast<char>(~c);
  if (form_.order)
    for (char& c : out) c = form_.order->byte_of(static_cast<uint8_t>(c));
}

void order::entry_from_cdx(const char* key, uint32_t recno, std::string& out) const {
  out.resize(key_width_ + 4);
  if (form_.order) {
    for (size_t i = 0; i < key_width_; ++i) out[i] = static_cast<char>(form_.order->weight(key[i]));
  } else {
    std::memcpy(out.data(), key, key_width_);
  }
  if (tag_.descending)
    for (size_t i = 0; i < key_width_; ++i) out[i] = static_cast<char>(~out[i]);
  put_be32(out.data() + key_width_, tag_.descending ? ~recno : recno);
}

result<std::string> order::encode_text(std::string_view utf8, bool full) const {
  if (key_.kind() != value_kind::text)
    return status(error_kind::invalid_input,
                  "Redoslijed „" + tag_.name + "“ nema tekstualni ključ.", tag_.name);
  auto bytes = page_->from_utf8(utf8);
  if (!bytes) return bytes.error();
  // Counted after the conversion, in bytes of the code page, and before the text is moved away.
  // For a key of width 10, "AB" gives a probe of 2 bytes as a prefix and of 10 when full.
  size_t given = std::min(bytes->size(), key_width_);
  std::string out = encoded({.kind = value_kind::text, .text = std::move(*bytes)});
  // A prefix stops where the text given does: the padding would demand blanks.
  if (!full) out.resize(given);
  return out;
}

// Encodes bytes as they are, without cutting or filling them to the key width, so the result can
// serve as a probe for the start of a key.
std::string order::encode_bytes(std::string_view bytes) const {
  std::string out(bytes);
  if (key_.kind() == value_kind::text && collation_)
    for (char& c : out) c = static_cast<char>(collation_->weight(c));
  if (tag_.descending)
    for (char& c : out) c = static_cast<char>(~c);
  return out;
}

std::string order::encode_number(const decimal& v) const {
  return encoded({.kind = value_kind::number, .number = v});
}

std::string order::encode_date(platform::date d) const {
  return encoded({.kind = value_kind::date, .day = d});
}

std::string order::encode_flag(bool v) const {
  return encoded({.kind = value_kind::logical, .flag = v});
}

std::string order::encoded(const value& v) const {
  std::string out;
  encode_value(v, out);
  return out;
}

void order::invalidate() {
  built_ = false;
  size_ = 0;
  chunks_.clear();
}

void order::build(std::string entries, size_t count) {
  const size_t ew = entry_width();
  // Each entry's first sixteen bytes sit beside its number, so that most
  // comparisons (a code or a date and the record number) never reach the
  // entries themselves, which lie all over a block of many megabytes; the
  // rest is compared only where those agree. The entries differ in their
  // record numbers, so this is the order of their bytes.
  struct kljuc {
    // a holds bytes 0 to 7 of the entry and b bytes 8 to 15.
    uint64_t a, b;
    uint32_t i;
  };
  std::vector<kljuc> idx(count);
  for (size_t i = 0; i < count; ++i) {
    const char* p = entries.data() + i * ew;
    // Entries are at least 5 bytes wide, a logical key and the record number; up to 8 bytes, b has
    // nothing to hold and is 0.
    idx[i] = {prefix64(p, ew), ew > 8 ? prefix64(p + 8, ew - 8) : 0, static_cast<uint32_t>(i)};
  }
  const char* base = entries.data();
  const size_t rest = ew > 16 ? ew - 16 : 0;
  std::sort(idx.begin(), idx.end(), [&](const kljuc& x, const kljuc& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return rest != 0 && std::memcmp(base + x.i * ew + 16, base + y.i * ew + 16, rest) < 0;
  });
  std::vector<uint32_t> index(count);
  for (size_t i = 0; i < count; ++i) index[i] = idx[i].i;
  take_sorted(entries, index.data(), count);
}

// Folds the weight and the inversion of a descending order into one table, so add_from_cdx needs a
// single lookup per byte. It does to a byte what entry_from_cdx does.
std::array<uint8_t, 256> order::from_cdx_bytes() const {
  std::array<uint8_t, 256> m{};
  for (int b = 0; b < 256; ++b) {
    const uint8_t w =
        form_.order ? form_.order->weight(static_cast<char>(b)) : static_cast<uint8_t>(b);
    m[static_cast<size_t>(b)] = tag_.descending ? static_cast<uint8_t>(~w) : w;
  }
  return m;
}

// Empties the order and prepares the byte table; it must run before the first add_from_cdx.
void order::start_load() {
  invalidate();
  load_map_ = from_cdx_bytes();
}

// May be called many times, each run going on where the last one ended. When a key is out of order
// it returns false with the order emptied, so the entries must then come from elsewhere, such as
// build.
bool order::add_from_cdx(const char* keys, const uint32_t* recnos, size_t n) {
  const size_t kw = key_width_, ew = kw + 4;
  const bool desc = tag_.descending;
  const bool plain = !form_.order && !desc;
  const uint8_t* map = load_map_.data();
  // The entry before the first of this run, to check that the keys follow
  // it: ascending in the tag, so ascending entries, or descending ones for
  // a descending order (turned round when the load finishes).
  const char* prev = nullptr;
  if (!chunks_.empty()) prev = chunks_.back().data() + chunks_.back().size() - ew;
  size_t done = 0;
  while (done < n) {
    if (chunks_.empty() || chunks_.back().size() >= chunk_entries * ew) {
      chunks_.emplace_back();
      chunks_.back().reserve(chunk_entries * ew);
      // The vector may have moved its strings; their bytes stay where they were.
      if (chunks_.size() > 1) {
        const std::string& before = chunks_[chunks_.size() - 2];
        prev = before.data() + before.size() - ew;
      }
    }
    std::string& c = chunks_.back();
    // Takes what the chunk still has room for: with 500 entries in it and 100 to come, 12 go here
    // and 88 into the next.
    const size_t m = std::min(n - done, chunk_entries - c.size() / ew);
    const size_t at = c.size();
    c.resize(at + m * ew);
    char* out = c.data() + at;
    for (size_t q = 0; q < m; ++q, out += ew) {
      const char* k = keys + (done + q) * kw;
      if (plain) {
        std::memcpy(out, k, kw);
      } else {
        for (size_t b = 0; b < kw; ++b) out[b] = static_cast<char>(map[static_cast<uint8_t>(k[b])]);
      }
      const uint32_t r = recnos[done + q];
      put_be32(out + kw, desc ? ~r : r);
      if (prev) {
        const int cmp = compare_bytes(prev, out, ew);
        // Equal entries fail too. As the record number is part of the entry, equal keys must come
        // with rising record numbers: key A with record 5 and then with record 3 is refused.
        if (desc ? cmp <= 0 : cmp >= 0) {
          invalidate();
          return false;
        }
      }
      prev = out;
    }
    done += m;
    size_ += m;
  }
  return true;
}

void order::finish_load(std::string extra, size_t extra_count) {
  if (tag_.descending) {
    // The tag's ascending keys are the order read backwards.
    const size_t ew = entry_width();
    // Turning round the list of chunks and then the entries inside each one reverses the whole
    // sequence without a second copy of it.
    std::reverse(chunks_.begin(), chunks_.end());
    std::string tmp(ew, '\0');
    for (std::string& c : chunks_) {
      const size_t k = c.size() / ew;
      for (size_t a = 0, b = k ? k - 1 : 0; a < b; ++a, --b) {
        std::memcpy(tmp.data(), c.data() + a * ew, ew);
        std::memcpy(c.data() + a * ew, c.data() + b * ew, ew);
        std::memcpy(c.data() + b * ew, tmp.data(), ew);
      }
    }
  }
  built_ = true;
  // The extra entries are encoded ones laid end to end and may come in any order. They go in after
  // the reversal because insert searches by ascending bytes.
  for (size_t i = 0; i < extra_count; ++i)
    insert(std::string_view(extra).substr(i * entry_width(), entry_width()));
}

// With an index the entries are picked in its order; with null they must be sorted already and are
// copied as they lie. 1300 entries make chunks of 512, 512 and 276.
void order::take_sorted(const std::string& entries, const uint32_t* index, size_t count) {
  const size_t ew = entry_width();
  const char* base = entries.data();
  chunks_.clear();
  for (size_t i = 0; i < count; i += chunk_entries) {
    size_t n = std::min(chunk_entries, count - i);
    std::string c;
    // Room for twice the entries lets later inserts fill the chunk up to the point where it splits
    // without moving its bytes to a larger block.
    c.reserve(2 * chunk_entries * ew);
    if (index)
      for (size_t k = 0; k < n; ++k) c.append(base + index[i + k] * ew, ew);
    else
      c.append(base + i * ew, n * ew);
    chunks_.push_back(std::move(c));
  }
  size_ = count;
  built_ = true;
}

order::pos order::bound(std::string_view probe, bool after_equal) const {
  const size_t ew = entry_width();
  // An entry is before the place when it sorts below the probe (and, for
  // the upper bound, also when it begins with it).
  auto before = [&](std::string_view entry) {
    int c = cmp_prefix(entry, probe);
    return c < 0 || (after_equal && c == 0);
  };
  size_t lo = 0, hi = chunks_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    const std::string& c = chunks_[mid];
    // The last entry decides for the whole chunk: if even that one lies before the place, the
    // search goes on to the right.
    if (before(std::string_view(c).substr(c.size() - ew)))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == chunks_.size()) return end();
  const std::string& c = chunks_[lo];
  size_t a = 0, b = c.size() / ew;
  while (a < b) {
    size_t m = (a + b) / 2;
    if (before(std::string_view(c).substr(m * ew, ew)))
      a = m + 1;
    else
      b = m;
  }
  return {lo, a};
}

order::pos order::lower_bound(std::string_view probe) const { return bound(probe, false); }

order::pos order::upper_bound(std::string_view probe) const { return bound(probe, true); }

// From the last entry of the last chunk this steps to the chunk number one past the end, with
// index 0.
order::pos order::next(pos p) const {
  if (p.chunk >= chunks_.size()) return end();
  if (++p.index >= chunks_[p.chunk].size() / entry_width()) return {p.chunk + 1, 0};
  return p;
}

// Also steps back from the end position onto the last entry. At the first entry it returns false
// and leaves p as it was.
bool order::prev(pos& p) const {
  if (p.index > 0) {
    --p.index;
    return true;
  }
  if (p.chunk == 0) return false;
  --p.chunk;
  p.index = chunks_[p.chunk].size() / entry_width() - 1;
  return true;
}

std::string_view order::at(pos p) const {
  const size_t ew = entry_width();
  return std::string_view(chunks_[p.chunk]).substr(p.index * ew, ew);
}

uint32_t order::recno_at(pos p) const {
  uint32_t r = be32(at(p).data() + key_width_);
  return tag_.descending ? ~r : r;
}

void order::insert(std::string_view entry) {
  const size_t ew = entry_width();
  if (chunks_.empty()) {
    chunks_.emplace_back(entry);
    size_ = 1;
    return;
  }
  pos p = lower_bound(entry);
  // An entry above all others has no chunk of its own, so it goes at the end of the last one.
  if (p.chunk == chunks_.size()) p = {chunks_.size() - 1, chunks_.back().size() / ew};
  chunks_[p.chunk].insert(p.index * ew, entry);
  ++size_;
  // Splits at 1024 entries, which leaves two chunks of 512 and bounds how many bytes an insert has
  // to shift.
  if (chunks_[p.chunk].size() / ew >= 2 * chunk_entries) split(p.chunk);
}

void order::split(size_t chunk) {
  const size_t ew = entry_width();
  std::string& c = chunks_[chunk];
  size_t half = (c.size() / ew / 2) * ew;
  // The tail is copied and the chunk cut before the list grows, because inserting into the vector
  // may move its strings and c would no longer be valid.
  std::string tail = c.substr(half);
  c.resize(half);
  chunks_.insert(chunks_.begin() + static_cast<long>(chunk) + 1, std::move(tail));
}

bool order::erase(std::string_view entry) {
  pos p = lower_bound(entry);
  // lower_bound gives the first entry not below the one asked for, so it must still be compared;
  // key and record number both have to match.
  if (p.chunk == chunks_.size() || at(p) != entry) return false;
  const size_t ew = entry_width();
  chunks_[p.chunk].erase(p.index * ew, ew);
  // An emptied chunk is removed at once, as bound and prev would otherwise look for a last entry
  // it does not have.
  if (chunks_[p.chunk].empty()) chunks_.erase(chunks_.begin() + static_cast<long>(p.chunk));
  --size_;
  return true;
}

}  // namespace platform::dbf
