// The passes of the open-items engine over its rows in memory.
//
// The engine (otv.h) fills one row per partner posting of classes 1, 2 and
// 9 and then runs a fixed sequence of passes that pair invoices with their
// payments and settle what balances; the rows left open are the open items.
// Each pass is a function of its own over the `skup` below, named after
// what it settles, so that a test can run the sequence up to any pass.
//
// Rows keep their place: they are visited and searched in the order they
// were filled (rows merged in pass 8 come last), and a removed row stays in
// the vector, marked, and takes no further part. A list a pass works
// through is taken before the pass begins and not rebuilt while the pass
// changes the rows.
//
// Codes (account, partner, unit, position, description, outgoing-invoice
// code) are held as numbers of the distinct stored texts (text_pool), so
// the passes compare and group numbers. Amounts are exact decimals.
//
// The postings are read once, by the fill. The supplier sums of pass 8 are
// the sums of the invoice's rows: those rows are the very postings the sums
// would take (a posting with nothing on either side adds nothing), and
// before pass 8 only pass 7 changes a supplier row, zeroing every row of an
// invoice, which pass 8 then leaves zeroed whatever the sums. The searches
// of passes 14 and 16 read the postings as the fill took them. So rows,
// sums and searches always see one set of postings. A posting consumed by a
// search is marked used in memory only; the postings table is never
// written.
//
// Grouping and searching go through flat hash indexes over the rows, built
// once per pass, so no pass goes over the rows once per row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/brojevi_faktura.h"
#include "ledger/text_pool.h"
#include "platform/codepage.h"
#include "platform/decimal.h"

namespace ledger::otv_koraci {

// A row without an invoice link that opens an item gets the link
// -(zamjenska_osnova + n) for the run, n its place in the fill (from 1).
inline constexpr int64_t zamjenska_osnova = 10000;

// One row of the work table while the passes run.
struct redak {
  uint32_t izvor = 0;       // the posting's record in promet (a merged row: its first row's)
  std::string codepro;      // as stored, without trailing blanks
  bool nova_sifra = false;  // merged in pass 8: `codepro` is a new code
  char klasa = 0;           // the account's first character
  uint32_t racun = 0, skom = 0, soje = 0, pozicija = 0, napomena = 0, codekir = 0;
  bool bez_codekur = true;
  uint32_t datum = 0;  // YYYYMMDD; 0 for a posting without a date
  int64_t vrstakur = 0, ufaifa = 0, ifaufa = 0;
  bool zamjenska = false;  // the link is a placeholder of pass 4
  platform::decimal dugotv, pototv;
  bool obrisan = false;
  bool printaj1 = false;  // consumed as a payment in pass 15
  bool xxx = false;       // paired in pass 21
  // Pass 5: the invoice's own number; null for none.
  const std::string* brfakture = nullptr;
  // Pass 6: class 1 and 9 rows carry a purpose text after the name.
  bool ima_svrhu = false;
  bool ps = false;                     // "- PS - " before the purpose
  const std::string* svrha = nullptr;  // null: no purpose found
};

// A posting of classes 1 and 9 with a link, as the searches of passes 14
// and 16 see it: what it held when the fill took it as a row.
struct knjizenje {
  uint32_t recno = 0;
  platform::decimal duguje, potrazuje;
  uint32_t redak = 0;  // its row
  bool upotrijebljeno = false;
};

// An invoice's postings and rows: account, partner, link and book.
struct kljuc_obitelji {
  uint32_t racun = 0, skom = 0;
  int64_t veza = 0, knjiga = 0;
  bool operator==(const kljuc_obitelji&) const = default;
};
struct hash_obitelji {
  size_t operator()(const kljuc_obitelji& k) const;
};

// What the passes read of the invoice books and the partner register.
struct knjige_racuna {
  // Pass 5: the printed numbers of the working year's books and of the two
  // years before it (empty objects when those books are not there).
  app::brojevi_faktura ova, lani, predlani;
  bool ima_lani = false, ima_predlani = false;
  int korgodina = 0;
  // Passes 7 and 13: the working year's invoices ticked paid (`placeno1`),
  // by book (1 for 0) and number.
  std::unordered_set<int64_t> placeni_ulazni, placeni_izlazni;
  // Pass 6: `svrha2` of an outgoing invoice that begins with "za", by
  // `codekir`, and the first such purpose of each partner's invoices, by
  // `skom` (stored texts without trailing blanks, as UTF-8 values).
  std::unordered_map<std::string, std::string> svrha_racuna, svrha_komitenta;

  static int64_t kljuc(int64_t knjiga, int64_t broj);
};

struct skup {
  explicit skup(const platform::codepage& page)
      : racuni(page),
        komitenti(page),
        jedinice(page),
        pozicije(page),
        napomene(page),
        kodovi_racuna(page) {}

  std::vector<redak> retci;
  text_pool racuni, komitenti, jedinice, pozicije, napomene, kodovi_racuna;
  // The postings of classes 1 and 9 with a link, in the order of their rows.
  std::vector<knjizenje> knjizenja;
  const knjige_racuna* knjige = nullptr;
  // A new unique record code for a merged row.
  std::function<std::string()> nova_sifra;
  // The breadcrumb, which pass 18 sets for each invoice it nets; may be null.
  std::string* procedura = nullptr;
  // The first posting taken whose amount is not a number (counted as 0),
  // and how many were.
  uint32_t los_iznos = 0;
  size_t losih_iznosa = 0;

  // Built by the passes when first needed: the postings of each row's
  // invoice (account, partner, link and book), and the order of the
  // accounts' texts.
  std::vector<uint32_t> obitelj_od, obitelj_clanovi;
  std::vector<int32_t> obitelj_retka;
  std::vector<uint32_t> rang_racuna;
};

// The link by which a row's item is paired: `ufaifa` on class 2, `ifaufa`
// on classes 1 and 9.
int64_t veza(const redak& r);

// The passes, in the order the engine runs them, each with its breadcrumb.
void iznosi(skup& s);                        // 3
void iskljucenja_i_zamjenske_veze(skup& s);  // 4
void brojevi_racuna(skup& s);                // 5
void imena_i_svrhe(skup& s);                 // 6
void placeni_ulazni(skup& s);                // 7
void dobavljaci_prema_knjizenjima(skup& s);  // 8
void prijeboj_ulaznih(skup& s);              // 9
void nepovezani_po_opisu(skup& s);           // 10
void suprotni_dugovi_dobavljaca(skup& s);    // 11
void tekuci_saldo_dobavljaca(skup& s);       // 12
void placeni_izlazni(skup& s);               // 13
void jedna_uplata(skup& s);                  // 14
void vise_uplata(skup& s);                   // 15
void negativni_iznosi(skup& s);              // 16
void uravnotezeni_nepovezani(skup& s);       // 17
void prijeboj_izlaznog(skup& s);             // 18
void prijeboj_izlaznog_ponovo(skup& s);      // 20
void ponistavanje_suprotnih(skup& s);        // 19
void sparivanje_i_ciscenje(skup& s);         // 21

struct prolaz {
  const char* procedura;  // the breadcrumb; null: the one before stays
  void (*korak)(skup&);
};
// Passes 3 to 21 in their order.
const std::vector<prolaz>& prolazi();

}  // namespace ledger::otv_koraci
