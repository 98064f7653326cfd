/*
 * Turns the year's postings into closing rows and returns them as a list. The postings are first
 * summed by account, and by unit for kind 12, and each unit keeps its account balances and class
 * totals in a stanje. For each worked unit a knjizenje appends rows to one shared list and adds
 * them to the same balances, so later steps see earlier ones. The class totals stay as the
 * postings gave them.
 */
#include "ledger/rezultat.h"

#include <array>
#include <map>
#include <string_view>

#include "ledger/grupe_prometa.h"

namespace ledger {

using platform::decimal;

namespace {

// The rows of one build with the balances of the accounts they touch,
// which the later steps read.
class knjizenje {
 public:
  // Keeps references only, so the row list, the balances and both unit texts must outlive the
  // object.
  knjizenje(std::vector<redak_izrade>& out, std::map<std::string, decimal>& salda,
            const std::string& soje, const std::string& poje)
      : out_(out), salda_(salda), soje_(soje), poje_(poje) {}

  void duguje(const std::string& racun, const decimal& iznos) { add(racun, iznos, decimal()); }
  void potrazuje(const std::string& racun, const decimal& iznos) { add(racun, decimal(), iznos); }
  decimal saldo(const std::string& racun) const {
    auto it = salda_.find(racun);
    return it == salda_.end() ? decimal() : it->second;
  }

 private:
  void add(const std::string& racun, const decimal& d, const decimal& p) {
    redak_izrade row;
    row.racun = racun;
    row.duguje = d;
    row.potrazuje = p;
    row.soje = soje_;
    row.poje = poje_;
    out_.push_back(std::move(row));
    // Debits raise a balance and credits lower it, so saldo sees each row as soon as it is made.
    salda_[racun] += d - p;
  }

  std::vector<redak_izrade>& out_;
  std::map<std::string, decimal>& salda_;
  const std::string& soje_;
  const std::string& poje_;
};

// Account balances of one unit (or of all postings) and the class totals
// as debit minus credit.
struct stanje {
  std::map<std::string, decimal> salda;
  std::array<decimal, 10> klase;
};

void proracun(knjizenje& k, const stanje& s) {
  struct korak {
    int klasa;
    const char* zakljucni;
    const char* rezultat;
  };
  static constexpr korak koraci[] = {{3, "39111", "92111"}, {4, "49111", "92121"},
                                     {5, "59111", "92131"}, {6, "69111", "92111"},
                                     {7, "79111", "92121"}, {8, "89111", "92131"}};
  // Starting from zero balances, a class 3 debit total of 100 and a class 6 credit total of 150
  // first credit 39111 and debit 92111 by 100, then debit 69111 and credit 92111 by 150, which
  // leaves 92111 at -50.
  for (const korak& c : koraci) {
    // Expenses (3 to 5) as debit minus credit, revenues (6 to 8) the other way.
    const decimal t = c.klasa <= 5 ? s.klase[c.klasa] : -s.klase[c.klasa];
    if (t.is_zero()) continue;
    if (c.klasa <= 5) {
      k.potrazuje(c.zakljucni, t);
      k.duguje(c.rezultat, t);
    } else {
      k.duguje(c.zakljucni, t);
      k.potrazuje(c.rezultat, t);
    }
  }
  struct prijenos {
    const char* racun;
    const char* visak;
    const char* manjak;
  };
  static constexpr prijenos prijenosi[] = {
      {"92111", "92221", "92211"}, {"92121", "92222", "92212"}, {"92131", "92223", "92213"}};
  // Has to follow the class loop, as it empties the balances those rows leave, plus whatever the
  // postings already had on these accounts. The -50 above becomes a debit of 92111 and a credit of
  // 92211 by 50.
  for (const prijenos& p : prijenosi) {
    const decimal b = k.saldo(p.racun);
    if (b.sign() > 0) {
      k.potrazuje(p.racun, b);
      k.duguje(p.visak, b);
    } else if (b.sign() < 0) {
      k.duguje(p.racun, -b);
      k.potrazuje(p.manjak, -b);
    }
  }
}

void neprofitni(knjizenje& k, const stanje& s) {
  const decimal t3 = -s.klase[3], t4 = s.klase[4];
  if (!t3.is_zero()) {
    k.duguje("3911", t3);
    k.potrazuje("5221", t3);
  }
  if (!t4.is_zero()) {
    k.potrazuje("4911", t4);
    k.duguje("5222", t4);
  }
  // These four rows and the pair after them are made even for zero totals, so postings without
  // classes 3 and 4 still give six rows of zero amounts.
  k.duguje("5221", t3);
  k.potrazuje("5211", t3);
  k.potrazuje("5222", t4);
  k.duguje("5211", t4);
  if (t3 > t4) {
    k.duguje("5211", t3 - t4);
    k.potrazuje("5111", t3 - t4);
  } else {
    k.potrazuje("5211", t4 - t3);
    k.duguje("5111", t4 - t3);
  }
  // The rows above cancel out on 5211: totals of 100 and 60 credit it by 100, then debit it by 60
  // and 40. What is left here is the balance the postings themselves had on 5211.
  const decimal b = k.saldo("5211");
  if (b.sign() > 0) {
    k.potrazuje("5211", b);
    k.duguje("5221", b);
  } else if (b.sign() < 0) {
    k.duguje("5211", -b);
    k.potrazuje("5221", -b);
  }
}

bool klasa_3_do_8(std::string_view racun) {
  return !racun.empty() && racun.front() >= '3' && racun.front() <= '8';
}

}  // namespace

platform::result<std::vector<redak_izrade>> rezultat(platform::dbf::table& promet, int pstip,
                                                     imena_registara& imena) {
  const bool po_jedinicama = pstip == 12;
  auto groups = zbroji_po_grupama(promet, [&](const stavka_grupe& s, kljuc_grupe& k) {
    k.racun = s.racun();
    // Refusing empty accounts here is what lets the loop below take the first character unchecked.
    if (k.racun.empty()) return false;
    if (po_jedinicama) k.soje = s.soje();
    return true;
  });
  if (!groups) return groups.error();
  // The units in ascending order; only those with postings of classes 3 to
  // 8 are worked, and without any, the empty unit alone.
  std::map<std::string, stanje> units;
  std::map<std::string, bool> worked;
  for (const grupa& g : *groups) {
    stanje& s = units[g.soje];
    const decimal b = g.saldo();
    s.salda[g.racun] += b;
    if (g.racun.front() >= '0' && g.racun.front() <= '9') s.klase[g.racun.front() - '0'] += b;
    if (klasa_3_do_8(g.racun)) worked[g.soje] = true;
  }
  if (worked.empty()) worked[""] = true;
  std::vector<redak_izrade> out;
  for (const auto& [soje, _] : worked) {
    stanje& s = units[soje];
    const std::string poje = po_jedinicama ? imena.jedinica(soje) : std::string();
    knjizenje k(out, s.salda, soje, poje);
    if (pstip == 15)
      neprofitni(k, s);
    else
      proracun(k, s);
  }
  return out;
}

}  // namespace ledger
