/*
 * Builds the list of invoices a voucher can pay or receive, by one routine for both books. The
 * book's blocks are read by several workers into plain numbers, which are joined and sorted; in
 * ledger mode the open balances are then worked out from the postings, and a last loop picks the
 * rows to offer and reads their texts. The sort has to come before the balances, because that step
 * expects the invoices of one number side by side.
 */
#include "invoices/paying/za_placanje.h"

#include <algorithm>
#include <utility>

#include "app/workspace.h"
#include "data/block_pass.h"
#include "data/codes.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/books/placanja.h"
#include "invoices/books/stanje.h"
#include "invoices/books/stanjeifa.h"
#include "invoices/books/veza.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// What the offer reads of one book beside the book's fields (`opis`,
// knjiga.h): the date it shows (the booking date of an incoming invoice,
// the invoice date of an outgoing one).
struct opis_ponude {
  const opis_knjige& opis;
  const char* datum;
  // Invoices ticked paid are never offered.
  bool bez_placenih;
  // Points to the setting that chooses where this book's balance comes from; it is applied to the
  // workspace's settings when the list is built.
  decimal settings::record::*saldo_iz;
};

const opis_ponude& opis(knjiga_racuna k) {
  static const opis_ponude ulazna{knjiga_kur(), "datumkur", true, &settings::record::korsaldokur};
  static const opis_ponude izlazna{knjiga_kir(), "datumifa", false, &settings::record::korsaldokir};
  return k == knjiga_racuna::ulazna ? ulazna : izlazna;
}

// What the choice needs of an invoice; its texts are read for those
// offered only.
struct invoice {
  uint32_t recno = 0;
  bool placeno1 = false, predujam = false;
  int64_t broj = 0, knjiga = 0;
  // stored_saldo starts as the balance kept in the record; the ledger step overwrites it for the
  // first invoice of each number and book.
  decimal svota, placeno, stored_saldo;
};

}  // namespace

result<std::vector<racun_za_placanje>> racuni_za_placanje(const app::workspace& ws,
                                                          knjiga_racuna k) {
  const opis_ponude& o = opis(k);
  auto book = ws.tables.require(o.opis.alias);
  if (!book) return book.error();
  dbf::table& t = **book;
  const dbf::layout& l = t.fields();
  const int f_code = l.find(o.opis.kod), f_broj = l.find(o.opis.broj),
            f_knjiga = l.find(o.opis.knjiga), f_datum = l.find(o.datum),
            f_svota = l.find(o.opis.svota), f_brojr = l.find(o.opis.broj_racuna),
            f_valuta = l.find("valuta"), f_komitent = l.find("komitent"), f_skom = l.find("skom"),
            f_placeno = l.find("placeno"), f_saldo = l.find("saldo"),
            f_placeno1 = l.find("placeno1"), f_predujam = l.find("predujam"),
            f_napomena = l.find("napomena");
  // Only these three fields are required. Any other may be absent (index -1) and then reads as
  // empty text, zero, an unset tick or a default date.
  for (int f : {f_broj, f_knjiga, f_svota})
    if (f < 0)
      return status(error_kind::invalid_input,
                    std::string("Knjizi računa nedostaje polje ") + o.opis.broj + ", " +
                        o.opis.knjiga + " ili " + o.opis.svota + ".",
                    o.opis.alias);
  auto text = [](const dbf::record_view& r, int f) {
    return f < 0 ? std::string() : platform::trimmed_right(r.text(f), platform::spaces_and_tabs);
  };
  auto number = [](const dbf::record_view& r, int f) { return f < 0 ? decimal() : r.number(f); };
  const bool from_ledger = platform::whole_part(ws.settings.*o.saldo_iz) == 1;
  const bool every = ws.settings.korsvefak;
  // The numbers of every invoice first, the book's blocks shared among a
  // few workers; the texts of those offered only.
  data::block_pass pass(data::pass_threads(t.count()));
  // One vector for each worker, so the callback appends without a lock.
  std::vector<std::vector<invoice>> parts(pass.workers());
  const size_t length = static_cast<size_t>(t.record_length());
  auto st = pass.run(t, [&](size_t w, const char* recs, uint32_t first, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = recs + i * length;
      // In a dBASE table the first byte of a record is its deletion mark, and an asterisk means
      // deleted.
      if (rec[0] == '*') continue;
      const dbf::record_view r(&l, rec, first + i);
      invoice v;
      v.recno = first + i;
      v.broj = r.whole(f_broj);
      v.knjiga = r.whole(f_knjiga);
      v.placeno1 = f_placeno1 >= 0 && r.flag(f_placeno1);
      v.predujam = f_predujam >= 0 && r.flag(f_predujam);
      v.svota = r.number(f_svota);
      v.placeno = number(r, f_placeno);
      v.stored_saldo = number(r, f_saldo);
      parts[w].push_back(v);
    }
    return true;
  });
  if (!st.ok()) return st;
  std::vector<invoice> all;
  size_t count = 0;
  for (const auto& p : parts) count += p.size();
  all.reserve(count);
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  // Highest number first; the record order among equal numbers.
  std::sort(all.begin(), all.end(), [](const invoice& a, const invoice& b) {
    return a.broj != b.broj ? a.broj > b.broj : a.recno < b.recno;
  });

  // With korsvefak the gross is offered whatever has been paid, so the postings are not read at
  // all.
  if (from_ledger && !every) {
    auto paid = zbroji_placanja(ws, k == knjiga_racuna::ulazna
                                        ? placanja_ulaznih()
                                        : placanja_izlaznih(ws.settings.korracpretporez));
    if (!paid) return paid.error();
    // Sorted by number, so the invoices of one number stand together.
    std::vector<int64_t> books_of_number;
    int64_t number = 0;
    for (auto& v : all) {
      // The local variable hides the function of the same name, hence the qualified call. Its
      // result, not the stored value, is what tells books apart below.
      const int64_t knjiga = invoices::knjiga(v.knjiga);
      if (v.broj != number || &v == &all.front()) {
        number = v.broj;
        books_of_number.clear();
      }
      // A repeated number and book is skipped here, so the payments, which are found by that key
      // alone, are not taken off a second invoice too.
      if (std::find(books_of_number.begin(), books_of_number.end(), knjiga) !=
          books_of_number.end())
        continue;
      books_of_number.push_back(knjiga);
      // What the book's own open amount says: nothing is open on a number
      // 0, a paid tick or an advance.
      if (v.broj == 0 || v.placeno1 || v.predujam) {
        v.stored_saldo = decimal();
        continue;
      }
      // Payments may be stored under more than one book value for the same book, so all that
      // knjige_veze gives are added up. A gross of 1000 with 300 under one and 200 under another
      // leaves 500. No entry means nothing was paid, and only the first kind of payment, vrste[0],
      // counts.
      decimal received;
      for (int64_t stored : knjige_veze(knjiga))
        if (const placanja_racuna* p = paid->nadji(stored, v.broj)) received += p->vrste[0].iznos;
      v.stored_saldo = v.svota - received;
    }
  }

  std::vector<racun_za_placanje> out;
  for (const auto& v : all) {
    if (o.bez_placenih && v.placeno1) continue;
    decimal offered;
    // For a gross of 1000 with 400 typed as paid: korsvefak offers 1000, ledger mode the balance
    // worked out above, and the remaining mode 600.
    if (every)
      offered = v.svota;
    else if (from_ledger)
      offered = v.stored_saldo;
    else
      offered = v.svota - v.placeno;
    // Only an exact zero drops out, so an overpaid invoice is offered with a negative amount: 100
    // less 120 gives -20. With korsvefak even a zero gross stays in.
    if (!every && offered.is_zero()) continue;
    racun_za_placanje row;
    row.broj = v.broj;
    row.knjiga = v.knjiga;
    row.saldo = offered;
    row.codeg = data::new_unique_name(ws.env());
    // The record is read again by its number, since the first pass kept no texts. A failure here
    // gives up the whole list.
    auto r = t.peek(v.recno);
    if (!r) return r.error();
    row.code = text(*r, f_code);
    row.datum = f_datum < 0 ? platform::date() : r->day(f_datum);
    row.valuta = f_valuta < 0 ? platform::date() : r->day(f_valuta);
    row.komitent = text(*r, f_komitent);
    row.skom = platform::trimmed(text(*r, f_skom), platform::spaces_and_tabs);
    row.brojracuna = text(*r, f_brojr);
    // Block 0 means the record has no memo. A memo that cannot be read leaves the note empty and
    // the invoice is still offered.
    if (f_napomena >= 0 && r->memo_block(f_napomena) != 0) {
      auto memo = t.text_memo(*r, "napomena");
      if (memo) row.napomena = platform::trimmed_right(*memo, platform::spaces_and_tabs);
    }
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace invoices
