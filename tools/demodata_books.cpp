#include "demodata_books.h"

#include <algorithm>
#include <utility>

#include "data/catalogue.h"
#include "data/dataset.h"
#include "platform/dbf/record.h"

namespace demodata {

namespace dbf = platform::dbf;
using platform::date;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Sets fields one after the other and keeps the first refusal, so that a
// record of forty fields reads as forty lines and still fails loudly.
class filler {
 public:
  explicit filler(dbf::record& r) : r_(r) {}
  template <class F>
  filler& text(F field, std::string_view v) {
    if (st_.ok()) st_ = r_.set_text(field, v);
    return *this;
  }
  template <class F>
  filler& number(F field, const decimal& v) {
    if (st_.ok()) st_ = r_.set_number(field, v);
    return *this;
  }
  template <class F>
  filler& day(F field, date d) {
    if (st_.ok()) st_ = r_.set_date(field, d);
    return *this;
  }
  template <class F>
  filler& flag(F field, bool v) {
    if (st_.ok()) st_ = r_.set_flag(field, v);
    return *this;
  }
  filler& stamp(std::string_view field, const platform::date_time& t) {
    if (st_.ok()) st_ = r_.set_stamp(field, t);
    return *this;
  }
  status done() { return std::move(st_); }

 private:
  dbf::record& r_;
  status st_;
};

decimal percent(int p) { return decimal(p); }


status append(dbf::table& t, dbf::record& r, const std::string& what) {
  auto n = t.append(r);
  if (!n) return std::move(n.error()).with_context(what);
  return {};
}

}  // namespace

std::string_view unit_code(int j) { return j < 0 ? std::string_view() : jedinice()[j].soje; }
std::string_view unit_name(int j) { return j < 0 ? std::string_view() : jedinice()[j].poje; }
int unit_index(std::string_view soje) {
  if (soje.empty()) return -1;
  const auto units = jedinice();
  for (size_t j = 0; j < units.size(); ++j)
    if (units[j].soje == soje) return static_cast<int>(j);
  return -1;
}

// The promet fields by index, looked up once: a posting is written many
// million times.
struct promet_fields {
  int codepro, codedok, rb, erbe, datum, racun, imerac, soje, poje, skom, komitent, pozicija, naziv,
      napomena, duguje, potrazuje, vrstakur, ufaifa, ifaufa, codekur, codekir, brfakture;
};

struct books::tables {
  std::shared_ptr<dbf::table> promet, tem, kur, kir, fakture, kpl, oje, poz, kom, vod, pr42, pr169;
  promet_fields f{};
  dbf::record blank_posting;
};

books::~books() = default;

status books::close() {
  auto& t = *t_;
  for (auto* slot : {&t.promet, &t.tem, &t.kur, &t.kir, &t.fakture, &t.kpl, &t.oje, &t.poz, &t.kom,
                     &t.vod, &t.pr42, &t.pr169}) {
    if (!*slot) continue;
    if (auto st = (*slot)->flush(); !st.ok()) return st;
    slot->reset();
  }
  return {};
}

status check_balance(const temeljnica& t) {
  decimal d, p;
  for (const auto& s : t.stavke) {
    d += s.duguje;
    p += s.potrazuje;
  }
  if (d == p) return {};
  return status(error_kind::invalid_input,
                "Temeljnica „" + t.imetem + "“ nije u ravnoteži: duguje " + d.to_string(2) +
                    ", potražuje " + p.to_string(2) + ", razlika " + (d - p).to_string(2) + ".",
                "codedok " + t.codedok);
}

result<std::unique_ptr<books>> books::open(platform::env& e, const std::string& dir,
                                           code_source& codes) {
  std::unique_ptr<books> b(new books());
  b->t_ = std::make_unique<tables>();
  b->codes_ = &codes;
  auto& t = *b->t_;
  std::pair<std::shared_ptr<dbf::table>*, const char*> wanted[] = {
      {&t.promet, "promet"},   {&t.tem, "tem"}, {&t.kur, "kur"},   {&t.kir, "kir"},
      {&t.fakture, "fakture"}, {&t.kpl, "kpl"}, {&t.oje, "oje"},   {&t.poz, "poz"},
      {&t.kom, "kom"},         {&t.vod, "vod"}, {&t.pr42, "pr42"}, {&t.pr169, "pr169"},
  };
  for (auto& [slot, name] : wanted) {
    const data::table_entry* entry = data::find_table(name);
    if (!entry)
      return status(error_kind::not_found,
                    std::string("Katalog tablica nema tablicu ") + name + ".");
    dbf::open_options opt;
    opt.mode = dbf::share_mode::exclusive;
    auto opened = data::open_table(e, dir, *entry, opt);
    if (!opened) return opened.error();
    *slot = std::move(*opened);
  }
  const dbf::layout& l = t.promet->fields();
  std::pair<int*, const char*> fields[] = {
      {&t.f.codepro, "codepro"},     {&t.f.codedok, "codedok"},   {&t.f.rb, "rb"},
      {&t.f.erbe, "erbe"},           {&t.f.datum, "datum"},       {&t.f.racun, "racun"},
      {&t.f.imerac, "imerac"},       {&t.f.soje, "soje"},         {&t.f.poje, "poje"},
      {&t.f.skom, "skom"},           {&t.f.komitent, "komitent"}, {&t.f.pozicija, "pozicija"},
      {&t.f.naziv, "naziv"},         {&t.f.napomena, "napomena"}, {&t.f.duguje, "duguje"},
      {&t.f.potrazuje, "potrazuje"}, {&t.f.vrstakur, "vrstakur"}, {&t.f.ufaifa, "ufaifa"},
      {&t.f.ifaufa, "ifaufa"},       {&t.f.codekur, "codekur"},   {&t.f.codekir, "codekir"},
      {&t.f.brfakture, "brfakture"},
  };
  for (auto& [slot, name] : fields) {
    *slot = l.find(name);
    if (*slot < 0)
      return status(error_kind::damaged, std::string("Tablica promet nema polje ") + name + ".",
                    t.promet->path());
  }
  t.blank_posting = t.promet->blank();
  return b;
}

status books::write_registers(const std::vector<partner>& partners, int64_t plan_scale,
                              date created) {
  auto& t = *t_;
  for (const konto& k : chart()) {
    dbf::record r = t.kpl->blank();
    filler f(r);
    f.text("racun", k.racun).text("imerac", k.imerac).text("pozicija", k.pozicija);
    f.flag("zbraja", k.zbraja).flag("komi", k.komi);
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.kpl, r, "kpl " + std::string(k.racun)); !st.ok()) return st;
  }
  for (const jedinica& j : jedinice()) {
    dbf::record r = t.oje->blank();
    filler f(r);
    f.text("soje", j.soje).text("poje", j.poje);
    f.number("izvor", decimal(j.izvor)).number("kons", decimal(j.kons));
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.oje, r, "oje"); !st.ok()) return st;
  }
  for (const pozicija_plana& p : pozicije()) {
    // Salaries do not grow with the number of invoices.
    const int64_t scale = p.pozicija == "1" ? 1 : plan_scale;
    dbf::record r = t.poz->blank();
    filler f(r);
    f.text("pozicija", p.pozicija).text("imepoz", p.imepoz);
    f.number("planirano", decimal(p.planirano * scale))
        .number("planiranop", decimal(p.planiranop * scale));
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.poz, r, "poz"); !st.ok()) return st;
  }
  const platform::date_time changed{created, {8, 0, 0, 0}};
  for (const partner& p : partners) {
    dbf::record r = t.kom->blank();
    filler f(r);
    f.text("skom", p.skom).text("komitent", p.komitent).text("adresa", p.adresa);
    f.text("kbr", p.kbr).text("mjesto", std::string(p.zip) + " " + std::string(p.mjesto));
    f.text("zip", p.zip).text("oib", p.oib).text("mbkom", p.mbkom).text("iban", p.iban);
    f.text("ziro", p.ziro).text("tel", p.tel).text("mail", p.mail).text("www", p.www);
    f.text("kontakt", p.kontakt).flag("jn", false).stamp("dzp", changed);
    if (!p.pdvbroj.empty())
      f.text("pdvbroj", p.pdvbroj);
    else if (p.obveznik_pdv)
      f.text("pdvbroj", "HR" + p.oib);
    if (p.kupac) {
      const vrsta_prodaje& v = vrste_prodaje()[p.vrsta];
      f.text("sojekir", unit_code(v.jedinica)).text("racund1kir", v.potrazivanje);
      f.text("racunp1kir", v.obracunati).text("prihod1", v.prihod).text("poz1kir", v.pozicija);
    } else {
      const vrsta_nabave& v = vrste_nabave()[p.vrsta];
      f.text("sojekur", unit_code(v.jedinica < 0 ? maticna : v.jedinica));
      f.text("racund1kur", v.konta[0]).text("racunp1kur", v.obveza);
      f.text("poz1kur", v.pozicija).number("pdv1kur", percent(v.stopa));
    }
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.kom, r, "kom " + p.skom); !st.ok()) return st;
  }
  for (std::string_view name : korisnici()) {
    dbf::record r = t.vod->blank();
    filler f(r);
    f.text("svod", codes_->record_code()).text("imevod", name).text("pwd", "");
    f.text("macins", "00-1a-2b-3c-4d-5e").day("datins", created).stamp("timins", changed);
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.vod, r, "vod"); !st.ok()) return st;
  }
  // The class-4 purchases of equipment and books and the liabilities they
  // raise; the receivables of the school's own revenues with their accrued
  // and realised revenue accounts.
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"42211", "24221"}, {"42212", "24221"}, {"42261", "24226"},
      {"42262", "24226"}, {"42411", "24241"},
  };
  for (auto [k4, k2] : pairs) {
    dbf::record r = t.pr42->blank();
    filler f(r);
    f.text("konto4", k4).text("konto2", k2);
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.pr42, r, "pr42"); !st.ok()) return st;
  }
  std::vector<std::string_view> written;
  for (const vrsta_prodaje& v : vrste_prodaje()) {
    if (std::find(written.begin(), written.end(), v.obracunati) != written.end()) continue;
    written.push_back(v.obracunati);
    dbf::record r = t.pr169->blank();
    filler f(r);
    f.text("konto1", v.potrazivanje).text("konto9", v.obracunati).text("konto6", v.prihod);
    if (auto st = f.done(); !st.ok()) return st;
    if (auto st = append(*t.pr169, r, "pr169"); !st.ok()) return st;
  }
  return {};
}

status books::write(const temeljnica& v) {
  if (auto st = check_balance(v); !st.ok()) return st;
  auto& t = *t_;
  const promet_fields& pf = t.f;
  int64_t line = 0;
  for (const stavka& s : v.stavke) {
    ++line;
    if (!s.racun)
      return status(error_kind::invalid_input,
                    "Knjiženje bez računa u temeljnici „" + v.imetem + "“.",
                    "codedok " + v.codedok);
    dbf::record r = t.blank_posting;
    filler f(r);
    f.text(pf.codepro, codes_->record_code()).text(pf.codedok, v.codedok);
    f.number(pf.rb, decimal(line)).number(pf.erbe, decimal(line)).day(pf.datum, s.datum);
    f.text(pf.racun, s.racun->racun).text(pf.imerac, s.racun->imerac);
    if (s.jedinica >= 0)
      f.text(pf.soje, unit_code(s.jedinica)).text(pf.poje, unit_name(s.jedinica));
    if (s.komitent) f.text(pf.skom, s.komitent->skom).text(pf.komitent, s.komitent->komitent);
    f.text(pf.pozicija, s.pozicija).text(pf.naziv, s.naziv).text(pf.napomena, s.napomena);
    f.number(pf.duguje, s.duguje).number(pf.potrazuje, s.potrazuje);
    f.number(pf.vrstakur, decimal(s.vrstakur)).number(pf.ufaifa, decimal(s.ufaifa));
    f.number(pf.ifaufa, decimal(s.ifaufa));
    f.text(pf.codekur, s.codekur).text(pf.codekir, s.codekir).text(pf.brfakture, s.brfakture);
    if (auto st = f.done(); !st.ok()) return std::move(st).with_context("promet, " + v.imetem);
    auto n = t.promet->append(r);
    if (!n) return std::move(n.error()).with_context("promet");
    ++postings_;
  }
  dbf::record r = t.tem->blank();
  filler f(r);
  f.text("codedok", v.codedok).number("brojtem", decimal(v.brojtem)).day("datumtem", v.datumtem);
  f.text("imetem", v.imetem).number("vrstatem", decimal(v.vrstatem));
  f.number("tduguje", v.tduguje).number("tpotrazuje", v.tpotrazuje);
  f.flag("lokot", v.lokot).flag("ps", v.ps);
  if (auto st = f.done(); !st.ok()) return std::move(st).with_context("tem, " + v.imetem);
  if (auto st = append(*t.tem, r, "tem"); !st.ok()) return st;
  ++vouchers_;
  return {};
}

status books::write(const ulazni_racun& u) {
  static constexpr std::string_view suffix = "1234567890ab";
  auto& t = *t_;
  dbf::record r = t.kur->blank();
  filler f(r);
  f.text("codekur", u.codekur).number("brojkur", decimal(u.brojkur));
  f.number("vrstakur", decimal(u.knjiga));
  f.text("skom", u.dobavljac->skom).text("komitent", u.dobavljac->komitent);
  f.text("brojufa", u.brojufa).day("datumufa", u.datumufa).day("datumkur", u.datumkur);
  f.day("valuta", u.valuta).number("svotaufa", u.svotaufa);
  f.number("placeno", u.placeno).text("placdok", u.placdok).day("placdat", u.placdat);
  f.number("aldo", u.svotaufa - u.placeno).day("plado", u.placdat);
  f.text("model", "00").text("pnb", u.pnb).text("napomena", u.napomena);
  f.text("codedok", u.codedok);
  f.text("valuta_", u.valuta_strana).number("svotaeur", u.svotaeur).number("tecaj", u.tecaj);
  f.text("napotec", u.napotec);
  for (size_t i = 0; i < u.linije.size() && i < suffix.size(); ++i) {
    const linija_ulaza& l = u.linije[i];
    const std::string s(1, suffix[i]);
    f.text(i == 0 ? std::string("soje") : "soje" + s, unit_code(l.jedinica));
    f.text("racund" + s, l.racund->racun).text("racunp" + s, l.racunp->racun);
    f.number("iznos" + s, l.iznos).text("poz" + s, l.pozicija);
    f.number("postopdv" + s, percent(l.stopa)).number("iznospdv" + s, l.iznospdv);
    f.number("postoodbi" + s, percent(l.postoodbi)).number("odbi" + s, l.odbi);
    f.number("neodbi" + s, l.neodbi).number("sapdv" + s, l.sapdv);
  }
  if (auto st = f.done(); !st.ok()) return std::move(st).with_context("kur " + u.brojufa);
  return append(*t.kur, r, "kur");
}

status books::write(const izlazni_racun& i) {
  auto& t = *t_;
  const vrsta_prodaje& v = *i.vrsta;
  dbf::record r = t.kir->blank();
  filler f(r);
  f.text("codekir", i.codekir).number("vrstakir", decimal(i.knjiga)).number("brojkir", decimal(i.brojkir));
  f.text("brojifa", i.brojifa).day("datumkir", i.datumkir).day("datumifa", i.datumifa);
  f.day("valuta", i.valuta).text("skom", i.kupac->skom).text("komitent", i.kupac->komitent);
  f.text("napomena", i.napomena).text("napomena1", i.napomena1).text("datispo", i.datispo);
  f.day("razdod", i.razdod).day("razddo", i.razddo).text("pnbmodel", "00").text("pnb", i.pnb);
  f.text("natemelju", i.natemelju).text("nacinpl", "transakcijski račun");
  f.number("svotaifa", i.svotaifa).number("pdv", decimal(v.pdv)).number("porez23", i.porez23);
  f.flag("podatak103", false).number("postotak", 0).text("soje", unit_code(v.jedinica));
  f.text("racund1", v.potrazivanje).text("racunp1", v.obracunati).text("prihod1", v.prihod);
  f.number("iznos1", i.svotaifa).flag("pdv1", true).text("poz1", v.pozicija);
  f.number("placeno", i.placeno).text("placdok", i.placdok).day("placdat", i.placdat);
  f.number("aldo", i.svotaifa - i.placeno).day("plado", i.placdat);
  f.flag("placeno1", i.placeno1).text("codedok", i.codedok);
  if (auto st = f.done(); !st.ok()) return std::move(st).with_context("kir " + i.brojifa);
  if (auto st = append(*t.kir, r, "kir"); !st.ok()) return st;

  // One item line that sums to the book's amounts, so that every invoice
  // prints as the book holds it: its net as the price without VAT, its
  // gross as the price and the amount to pay. The line's code is the
  // invoice's own with a letter before it, unique as the invoice's is.
  dbf::record l = t.fakture->blank();
  filler g(l);
  g.text("codekir", i.codekir).text("codefak", "F" + i.codekir);
  g.number("rb", decimal(static_cast<int64_t>(t.fakture->count() + 1) * 1000));
  // A storno's line keeps the prices and negates the quantity, so that it
  // still reads quantity times price.
  const decimal kol(i.storno ? -1 : 1);
  g.text("naziv", v.opis).text("jmj", "kom").number("kol", kol);
  g.number("cijenabp", i.osnovica * kol).number("porez", decimal(stopa_prodaje(v)));
  g.number("cijena", i.svotaifa * kol).number("zanaplatu", i.svotaifa);
  g.text("racund", v.potrazivanje).text("racunp", v.obracunati).text("prihod", v.prihod);
  g.text("soje", unit_code(v.jedinica)).text("pozicija", v.pozicija);
  if (auto st = g.done(); !st.ok()) return std::move(st).with_context("fakture " + i.brojifa);
  return append(*t.fakture, l, "fakture");
}

}  // namespace demodata
