/*
 * Builds account cards from the table promet: the postings that pass the selection, grouped by
 * account, ordered by day, and summed per account and overall. izracunaj_kartice runs one
 * izrada_kartica, whose read() scans the table on several workers, each filling its own dio, and
 * then merges them into one spremiste. order() must come after that, since it ranks the accounts
 * by the merged pool numbers. It leaves the postings where they lie and writes their indices to
 * redoslijed_, of which each kartica in popis_ covers one run. Those indices are what stavka(),
 * promet() and kodovi() take.
 */
#include "ledger/kartice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/fork_join.h"
#include "ledger/text_pool.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

// Postings are kept small: codes are numbers into the pools, and the two long texts are slices of
// one shared string, still in the table's codepage. Conversion to UTF-8 waits until stavka() asks
// for a posting.
struct kartice::spremiste {
  struct zapis {
    // Breaks ties between postings of one account and day, and is the key into `neobicni`.
    uint32_t recno = 0;
    int32_t dan = 0;  // the julian day
    uint32_t racun = 0, soje = 0, skom = 0, komitent = 0, kod = 0, pozicija = 0;
    uint32_t naziv = 0, napomena = 0;  // offsets into `tekst`
    uint16_t naziv_len = 0, napomena_len = 0;
    uint8_t vrstakur = 0;
    bool neobican = false;  // amounts in `neobicni`
    // Whole units of the field's last decimal place: with two decimals, 12.50 is held as 1250.
    // Both stay 0 when `neobican` is set.
    int64_t duguje = 0, potrazuje = 0;
    int64_t ufaifa = 0, ifaufa = 0;
  };

  // Only the address of the codepage is kept, and stavka() still converts through it, so the page
  // has to outlive the cards.
  explicit spremiste(const platform::codepage& p)
      : page(&p), racuni(p), jedinice(p), komitenti(p), imena(p), kodovi(p), pozicije(p) {}

  const platform::codepage* page;
  // read() replaces both with the decimals of the table's own fields before the first amount is
  // taken; a stored unit means nothing without them.
  int decimals_d = 2, decimals_p = 2;
  std::vector<zapis> zapisi;
  std::string tekst;
  text_pool racuni, jedinice, komitenti, imena, kodovi, pozicije;
  std::unordered_map<uint32_t, std::pair<decimal, decimal>> neobicni;  // by record number

  // at() throws on a missing record number, so a posting marked `neobican` must have its pair in
  // `neobicni`.
  decimal duguje(const zapis& z) const {
    return z.neobican ? neobicni.at(z.recno).first : decimal::from_units(z.duguje, decimals_d);
  }
  decimal potrazuje(const zapis& z) const {
    return z.neobican ? neobicni.at(z.recno).second : decimal::from_units(z.potrazuje, decimals_p);
  }
};

// Defaulted here and not in the class, because destroying or moving the owned spremiste needs its
// full definition, which only exists above.
kartice::kartice() = default;
kartice::~kartice() = default;
kartice::kartice(kartice&&) noexcept = default;
kartice& kartice::operator=(kartice&&) noexcept = default;

// The index is the posting's place in `zapisi`, not its place on a card; redoslijed_ translates
// the one to the other. There is no range check, and a default-made or moved-from kartice has no
// store to read.
void kartice::stavka(uint32_t i, stavka_kartice& out) const {
  const spremiste& s = *s_;
  const spremiste::zapis& z = s.zapisi[i];
  // The result is dereferenced untested: read() stores only postings whose date was not empty, and
  // `dan` was made from that date.
  out.datum = *platform::date::from_julian(z.dan);
  out.soje = s.jedinice.text(z.soje);
  out.skom = s.komitenti.text(z.skom);
  out.komitent = s.imena.text(z.komitent);
  out.codedok = s.kodovi.text(z.kod);
  out.pozicija = s.pozicije.text(z.pozicija);
  to_utf8_into(*s.page, std::string_view(s.tekst).substr(z.naziv, z.naziv_len), out.naziv);
  to_utf8_into(*s.page, std::string_view(s.tekst).substr(z.napomena, z.napomena_len), out.napomena);
  out.duguje = s.duguje(z);
  out.potrazuje = s.potrazuje(z);
  out.ufaifa = z.ufaifa;
  out.ifaufa = z.ifaufa;
  out.vrstakur = z.vrstakur;
  out.soje_id = z.soje;
  out.skom_id = z.skom;
  out.codedok_id = z.kod;
  out.pozicija_id = z.pozicija;
}

stavka_kartice kartice::stavka(uint32_t i) const {
  stavka_kartice out;
  stavka(i, out);
  return out;
}

// Gives the bytes as the pool holds them, by reference into the cards, so it must not be kept
// longer than they are.
const std::string& kartice::pozicija_kako_je(uint32_t i) const {
  return s_->pozicije.raw(s_->zapisi[i].pozicija);
}

// In the order soje, skom, kod, pozicija. The numbers come from the merge in read(), so they can
// be compared within one kartice but not between two.
std::array<uint32_t, 4> kartice::kodovi(uint32_t i) const {
  const spremiste::zapis& z = s_->zapisi[i];
  return {z.soje, z.skom, z.kod, z.pozicija};
}

// Negative when potrazuje is the larger: 100.00 against 130.00 gives -30.00.
decimal kartice::promet(uint32_t i) const {
  const spremiste::zapis& z = s_->zapisi[i];
  return s_->duguje(z) - s_->potrazuje(z);
}

namespace {

// Codes compare as text, the shorter padded with blanks.
int padded_compare(std::string_view a, std::string_view b) {
  // "12" and "12 " come out equal, while "12" sorts before "120" because the blank that pads it
  // (32) is below '0' (48).
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, so that letters above 127 in the codepage sort after the ASCII ones on platforms
    // where char is signed.
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The ticked codes of a selection as the postings store them, trailing
// blanks removed; "***" stands for the empty code.
class ticked_codes {
 public:
  // A null selection means no restriction, while one with nothing ticked takes nothing: active_
  // keeps the two apart.
  ticked_codes(const app::selection* s, const platform::codepage& page) : active_(s != nullptr) {
    if (!s) return;
    for (const auto& r : s->rows) {
      if (!r.dali) continue;
      if (r.code == "***") {
        empty_ = true;
        continue;
      }
      // A code the page cannot hold is on no posting.
      if (auto raw = page.from_utf8(r.code))
        codes_.insert(std::string(platform::trim_right(*raw, platform::field_padding)));
    }
  }
  // The code must arrive with its trailing blanks removed, as the set holds them that way; "120  "
  // would not find "120".
  bool takes(std::string_view code) const {
    if (!active_) return true;
    if (code.empty()) return empty_;
    return codes_.find(std::string(code)) != codes_.end();
  }

 private:
  bool active_;
  bool empty_ = false;
  std::unordered_set<std::string> codes_;
};

result<std::optional<std::string>> bound_of(const std::string& typed,
                                            const platform::codepage& page) {
  // A blank entry is no bound at all and gives an empty optional, not an error. A character
  // outside the codepage is an error here, though ticked_codes just drops such a code: a missing
  // tick matches nothing, but a dropped bound would widen the range.
  std::string t = platform::trimmed(typed, platform::spaces_and_tabs);
  if (t.empty()) return std::optional<std::string>();
  auto raw = page.from_utf8(t);
  if (!raw)
    return status(error_kind::invalid_input,
                  "Šifra jedinice \"" + t + "\" sadrži znak koji se ne može tražiti u knjiženjima.",
                  "kartice");
  return std::optional<std::string>(std::move(*raw));
}

}  // namespace

// Good for one run: run() moves the finished cards out of k_. The workspace and the selection are
// held by reference and must live until it returns.
class izrada_kartica {
 public:
  izrada_kartica(app::workspace& ws, const odabir_kartica& o) : ws_(ws), o_(o) {}
  result<kartice> run();

 private:
  status read(dbf::table& t);
  void order();

  app::workspace& ws_;
  const odabir_kartica& o_;
  kartice k_;
  // Points into the store that k_ owns; set in run() before read() and order() use it.
  kartice::spremiste* s_ = nullptr;
  std::vector<bool> closing_;  // by posting: on a closing voucher
};

result<kartice> izracunaj_kartice(app::workspace& ws, const odabir_kartica& o) {
  return izrada_kartica(ws, o).run();
}

result<kartice> izrada_kartica::run() {
  auto promet = ws_.tables.require("promet");
  if (!promet) return promet.error();
  k_.s_ = std::make_unique<kartice::spremiste>((*promet)->fields().page());
  s_ = k_.s_.get();
  if (auto st = read(**promet); !st.ok()) return st;
  order();
  // k_ is a member, so without the move the return would ask for a copy, which the owned store
  // does not allow.
  return std::move(k_);
}

status izrada_kartica::read(dbf::table& t) {
  const auto& l = t.fields();
  const int codedok = l.find("codedok"), datum = l.find("datum"), racun = l.find("racun"),
            soje = l.find("soje"), skom = l.find("skom"), komitent = l.find("komitent"),
            naziv = l.find("naziv"), napomena = l.find("napomena"), pozicija = l.find("pozicija"),
            duguje = l.find("duguje"), potrazuje = l.find("potrazuje"), ufaifa = l.find("ufaifa"),
            ifaufa = l.find("ifaufa"), vrstakur = l.find("vrstakur");
  // Checked before the scan, because the negative index of a missing field would otherwise be used
  // to look up its layout.
  for (int f : {codedok, datum, racun, soje, skom, komitent, naziv, napomena, pozicija, duguje,
                potrazuje, ufaifa, ifaufa, vrstakur})
    if (f < 0)
      return status(error_kind::damaged, "Tablica promet nema sva polja kartica.", t.path());
  // The scan compares this field as eight raw bytes, which orders correctly only for a date field.
  if (l[datum].type != dbf::field_type::date)
    return status(error_kind::damaged, "Polje datum tablice promet nije datum.", t.path());
  s_->decimals_d = l[duguje].decimals;
  s_->decimals_p = l[potrazuje].decimals;
  const platform::codepage& page = l.page();
  auto od = bound_of(o_.sojeod, page);
  if (!od) return od.error();
  auto do_ = bound_of(o_.sojedo, page);
  if (!do_) return do_.error();
  const ticked_codes racuni(o_.racuni, page), jedinice(o_.jedinice, page),
      pozicije(o_.pozicije, page);
  const std::string closing_a = page.from_utf8("klase 3-8").value_or("");
  const std::string closing_b = page.from_utf8("zaključak").value_or("");
  // Dates compare as their stored "YYYYMMDD" bytes. A posting without a
  // date (blanks) is in no period: it is summed apart, so that the print
  // can say what it left out.
  const std::string from = o_.od.empty() ? std::string("00000000") : o_.od.dtos();
  const std::string to = o_.do_.empty() ? std::string("99999999") : o_.do_.dtos();
  const int o_datum = l[datum].offset;
  const int length = t.record_length();
  // What one worker of the pass takes, merged into the cards after it.
  struct dio {
    explicit dio(const platform::codepage& p)
        : racuni(p), jedinice(p), komitenti(p), imena(p), kodovi(p), pozicije(p) {}
    std::vector<kartice::spremiste::zapis> zapisi;
    // Runs parallel to `zapisi`, entry for entry, as closing_ does after the merge.
    std::vector<bool> closing;
    std::string tekst;
    text_pool racuni, jedinice, komitenti, imena, kodovi, pozicije;
    std::unordered_map<uint32_t, std::pair<decimal, decimal>> neobicni;
    zbroj bez_datuma;
    // The answer for the last voucher code: one voucher's postings lie together.
    std::string last_code = "\x01";
    bool last_closing = false;
    status failure;
    uint32_t failure_at = 0;
  };
  data::block_pass pass(data::pass_threads(t.count(), ws_.pass_threads));
  std::vector<std::unique_ptr<dio>> dijelovi;
  // One part per worker lets the scan write without locks; what the workers share, such as the
  // ticked codes and the bounds, they only read.
  for (size_t w = 0; w < pass.workers(); ++w) dijelovi.push_back(std::make_unique<dio>(page));
  auto st = pass.run(t, [&](size_t worker, const char* recs, uint32_t first, uint32_t n) {
    dio& w = *dijelovi[worker];
    for (uint32_t i = 0; i < n; ++i) {
      // Widened before multiplying, since the byte offset within a block would otherwise be worked
      // out in 32 bits.
      const char* rec = recs + static_cast<size_t>(i) * length;
      // The dBASE mark of a deleted record.
      if (rec[0] == '*') continue;
      const bool no_date = rec[o_datum] == ' ' || rec[o_datum] == '\0';
      if (!no_date && (std::memcmp(rec + o_datum, from.data(), 8) < 0 ||
                       std::memcmp(rec + o_datum, to.data(), 8) > 0))
        continue;
      dbf::record_view r(&l, rec, first + i);
      const std::string_view acc = trimmed_field(r.raw(racun));
      if (platform::trim(acc, platform::field_padding).empty()) continue;
      const std::string_view unit = trimmed_field(r.raw(soje));
      // `od` holds an optional inside a result: one star tests whether a bound was typed, two
      // stars give its text. Both bounds are inclusive.
      if (*od && padded_compare(unit, **od) < 0) continue;
      if (*do_ && padded_compare(unit, **do_) > 0) continue;
      if (!racuni.takes(acc) || !jedinice.takes(unit)) continue;
      const std::string_view poz = trimmed_field(r.raw(pozicija));
      if (!pozicije.takes(poz)) continue;
      const std::string_view code = trimmed_field(r.raw(codedok));
      if (code != w.last_code) {
        w.last_code.assign(code);
        const std::string_view both = platform::trim(code, platform::field_padding);
        w.last_closing = both == closing_a || both == closing_b;
      }
      // Only undated closing postings are dropped here, which keeps them out of bez_datuma. Dated
      // ones are stored and left out later by order(), so that their account is still known and
      // can show as an empty card.
      if (o_.nezakljucene && w.last_closing && no_date) continue;
      kartice::spremiste::zapis z;
      z.recno = r.recno();
      int64_t du = 0, pu = 0;
      // If either amount cannot be had in whole units, both are read again as decimals, so a
      // posting is wholly in one form or the other.
      const bool whole = r.units(duguje, du) && r.units(potrazuje, pu);
      decimal dd, pd;
      if (!whole) {
        bool ok_d = true, ok_p = true;
        dd = r.number(duguje, &ok_d);
        pd = r.number(potrazuje, &ok_p);
        if (!ok_d || !ok_p) {
          w.failure = status(error_kind::damaged,
                             "Iznos knjiženja nije ispravan broj; kartice se ne mogu ispisati.",
                             "promet.dbf, zapis " + std::to_string(r.recno()));
          // Kept so that the faults of several workers can be compared and the lowest record
          // reported.
          w.failure_at = r.recno();
          return false;
        }
      }
      const platform::date d = no_date ? platform::date() : r.day(datum);
      // Also catches a field whose first byte is filled but which yields no date; it joins the
      // undated sums and gets no place on a card.
      if (d.empty()) {
        ++w.bez_datuma.stavki;
        w.bez_datuma.duguje += whole ? decimal::from_units(du, s_->decimals_d) : dd;
        w.bez_datuma.potrazuje += whole ? decimal::from_units(pu, s_->decimals_p) : pd;
        continue;
      }
      z.dan = static_cast<int32_t>(d.julian());
      if (whole) {
        z.duguje = du;
        z.potrazuje = pu;
      } else {
        z.neobican = true;
        w.neobicni[z.recno] = {dd, pd};
      }
      z.racun = w.racuni.id(acc);
      z.soje = w.jedinice.id(unit);
      z.skom = w.komitenti.id(trimmed_field(r.raw(skom)));
      z.komitent = w.imena.id(trimmed_field(r.raw(komitent)));
      z.kod = w.kodovi.id(code);
      z.pozicija = w.pozicije.id(poz);
      const std::string_view a = trimmed_field(r.raw(naziv)), b = trimmed_field(r.raw(napomena));
      // Offsets are taken before each append and count from this worker's own text; the merge
      // shifts them.
      z.naziv = static_cast<uint32_t>(w.tekst.size());
      z.naziv_len = static_cast<uint16_t>(a.size());
      w.tekst.append(a);
      z.napomena = static_cast<uint32_t>(w.tekst.size());
      z.napomena_len = static_cast<uint16_t>(b.size());
      w.tekst.append(b);
      z.ufaifa = r.whole(ufaifa);
      z.ifaufa = r.whole(ifaufa);
      const int64_t book = r.whole(vrstakur);
      // Out of range becomes 0 instead of wrapping: a plain cast would turn 300 into 44.
      z.vrstakur = static_cast<uint8_t>(book < 0 || book > 255 ? 0 : book);
      w.zapisi.push_back(z);
      w.closing.push_back(w.last_closing);
    }
    return true;
  });
  // The table's first fault, however the blocks fell among the workers.
  const dio* failed = nullptr;
  for (const auto& w : dijelovi)
    if (!w->failure.ok() && (!failed || w->failure_at < failed->failure_at)) failed = w.get();
  // Looked at before the status of the pass, because this one names the record and what is wrong
  // with it.
  if (failed) return failed->failure;
  if (!st.ok()) return std::move(st).with_context("promet");

  // The workers' postings one after another, their codes numbered anew in
  // the pools of the cards; each worker's room is given back as soon as it
  // is taken, so the postings are never held twice.
  size_t total = 0, text = 0;
  for (const auto& w : dijelovi) {
    total += w->zapisi.size();
    text += w->tekst.size();
  }
  // Reserved in full, as growing step by step would hold the old and the new copy at once.
  s_->zapisi.reserve(total);
  s_->tekst.reserve(text);
  closing_.reserve(total);
  for (auto& w : dijelovi) {
    // Maps a worker's numbers to those of the cards. If the worker has "1000" as 2 and the cards
    // already have it as 0, then m[2] is 0. order() relies on one account having one number.
    auto ids = [](text_pool& from, text_pool& into) {
      std::vector<uint32_t> m(from.size());
      for (uint32_t i = 0; i < m.size(); ++i) m[i] = into.id(from.raw(i));
      return m;
    };
    const auto racuni_m = ids(w->racuni, s_->racuni), jedinice_m = ids(w->jedinice, s_->jedinice),
               komitenti_m = ids(w->komitenti, s_->komitenti), imena_m = ids(w->imena, s_->imena),
               kodovi_m = ids(w->kodovi, s_->kodovi), pozicije_m = ids(w->pozicije, s_->pozicije);
    // Taken before the append: with 500 bytes already there, a name at offset 20 of the worker's
    // text moves to 520.
    const uint32_t base = static_cast<uint32_t>(s_->tekst.size());
    s_->tekst.append(w->tekst);
    std::string().swap(w->tekst);
    for (kartice::spremiste::zapis z : w->zapisi) {
      z.racun = racuni_m[z.racun];
      z.soje = jedinice_m[z.soje];
      z.skom = komitenti_m[z.skom];
      z.komitent = imena_m[z.komitent];
      z.kod = kodovi_m[z.kod];
      z.pozicija = pozicije_m[z.pozicija];
      z.naziv += base;
      z.napomena += base;
      s_->zapisi.push_back(z);
    }
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<kartice::spremiste::zapis>().swap(w->zapisi);
    closing_.insert(closing_.end(), w->closing.begin(), w->closing.end());
    std::vector<bool>().swap(w->closing);
    // A record is read by one worker only, so the record numbers do not collide and no entry is
    // left behind.
    s_->neobicni.merge(w->neobicni);
    k_.bez_datuma_.stavki += w->bez_datuma.stavki;
    k_.bez_datuma_.duguje += w->bez_datuma.duguje;
    k_.bez_datuma_.potrazuje += w->bez_datuma.potrazuje;
  }
  return {};
}

void izrada_kartica::order() {
  const auto& zapisi = s_->zapisi;
  // The accounts by their number as text.
  std::vector<uint32_t> accounts(s_->racuni.size());
  for (uint32_t i = 0; i < accounts.size(); ++i) accounts[i] = i;
  std::sort(accounts.begin(), accounts.end(), [&](uint32_t a, uint32_t b) {
    return padded_compare(s_->racuni.raw(a), s_->racuni.raw(b)) < 0;
  });
  // The inverse of `accounts`, from pool number to place in the order. With "2200" as 0 and "1000"
  // as 1, accounts is {1, 0} and the rank of "2200" is 1.
  std::vector<uint32_t> rank(accounts.size());
  for (uint32_t r = 0; r < accounts.size(); ++r) rank[accounts[r]] = r;

  // Account, day and place in the table (the record number: the workers'
  // postings follow one another, each worker's in record order).
  struct key {
    uint64_t account_day;
    uint32_t recno;
    uint32_t index;
  };
  // The keys go to their accounts first (a counting sort by the account's
  // rank), then each account's keys are sorted on one of a few threads,
  // the largest accounts first: the order of one sort of all the keys.
  std::vector<size_t> start(accounts.size() + 1, 0);
  for (uint32_t i = 0; i < zapisi.size(); ++i)
    if (!(o_.nezakljucene && closing_[i])) ++start[rank[zapisi[i].racun] + 1];
  for (size_t r = 0; r < accounts.size(); ++r) start[r + 1] += start[r];
  std::vector<key> keys(start.back());
  {
    // A moving copy of the starts, since `start` itself is needed unchanged for the sorts and the
    // cards. The skip below must match the one in the count, or the keys would spill into the next
    // account.
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (uint32_t i = 0; i < zapisi.size(); ++i) {
      if (o_.nezakljucene && closing_[i]) continue;
      const auto& z = zapisi[i];
      const uint32_t r = rank[z.racun];
      // Rank in the high half, day in the low. The day goes through uint32_t so that no sign bits
      // could reach the rank.
      keys[at[r]++] = {(uint64_t{r} << 32) | static_cast<uint32_t>(z.dan), z.recno, i};
    }
  }
  std::vector<uint32_t> largest(accounts.size());
  for (uint32_t r = 0; r < largest.size(); ++r) largest[r] = r;
  // Affects only when an account is worked on, not the result: each piece writes just its own
  // range and its own sums.
  std::stable_sort(largest.begin(), largest.end(), [&](uint32_t a, uint32_t b) {
    return start[a + 1] - start[a] > start[b + 1] - start[b];
  });
  const size_t niti = data::pass_threads(static_cast<uint32_t>(keys.size()), ws_.pass_threads);
  // No more threads than accounts, as an account is not split, but at least one when there are
  // none.
  data::fork_join threads(std::min(niti, std::max<size_t>(accounts.size(), 1)));
  // Each account's postings in their order, with its sums in whole units
  // of the fields and exact decimals for the others.
  struct zbroj_racuna {
    // Wide enough that adding 64-bit amounts over 32-bit posting counts cannot overflow.
    __int128 d = 0, p = 0;
    decimal xd, xp;
  };
  std::vector<zbroj_racuna> zbrojevi(accounts.size());
  auto& out = k_.redoslijed_;
  // Sized before the threads start; they then fill separate elements and nothing may reallocate
  // under them.
  out.resize(keys.size());
  threads.run(largest.size(), [&](size_t, size_t piece) {
    const uint32_t r = largest[piece];
    const auto first = keys.begin() + static_cast<std::ptrdiff_t>(start[r]);
    const auto last = keys.begin() + static_cast<std::ptrdiff_t>(start[r + 1]);
    std::sort(first, last, [](const key& a, const key& b) {
      return a.account_day != b.account_day ? a.account_day < b.account_day : a.recno < b.recno;
    });
    zbroj_racuna& zr = zbrojevi[r];
    for (size_t n = start[r]; n < start[r + 1]; ++n) {
      const uint32_t i = keys[n].index;
      const auto& z = zapisi[i];
      out[n] = i;
      if (z.neobican) {
        zr.xd += s_->duguje(z);
        zr.xp += s_->potrazuje(z);
      } else {
        zr.d += z.duguje;
        zr.p += z.potrazuje;
      }
    }
  });

  __int128 all_d = 0, all_p = 0;
  decimal odd_d, odd_p;
  // Goes by rank, so popis_ comes out in account order whatever order the threads finished in.
  for (uint32_t r = 0; r < accounts.size(); ++r) {
    kartica c;
    c.racun = s_->racuni.text(accounts[r]);
    // A position in redoslijed_, not in `zapisi`: the card's postings are the `broj` entries from
    // here on.
    c.prva = static_cast<uint32_t>(start[r]);
    c.broj = static_cast<uint32_t>(start[r + 1] - start[r]);
    // Every account here has a posting the selection took; none is left
    // only when all were on the closing vouchers.
    if (c.broj == 0 && !o_.prazne_ostaju) continue;
    const zbroj_racuna& zr = zbrojevi[r];
    c.duguje = decimal::from_units(zr.d, s_->decimals_d) + zr.xd;
    c.potrazuje = decimal::from_units(zr.p, s_->decimals_p) + zr.xp;
    // Units can be added across accounts because they share the decimals of one field; they become
    // a decimal once, at the end. The empty cards skipped above would have added zero.
    all_d += zr.d;
    all_p += zr.p;
    odd_d += zr.xd;
    odd_p += zr.xp;
    k_.popis_.push_back(std::move(c));
  }
  k_.duguje_ = decimal::from_units(all_d, s_->decimals_d) + odd_d;
  k_.potrazuje_ = decimal::from_units(all_p, s_->decimals_p) + odd_p;
}

}  // namespace ledger
