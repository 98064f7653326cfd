/*
 * Turns the charges of one bill run in the pupils' ledger into partners and invoices of the book
 * shown. The work has two phases: first the run, the pupils and the lookups are read and every
 * charge is worked out into a plan, then the plan is written charge by charge. Wrongly written
 * values and too long partner codes are refused between the two, while nothing has been changed.
 * In the second phase an error ends the transfer, and charges done before it stay written. The
 * option `dvoklik` runs through both phases and selects a simpler invoice, the header alone, with
 * its own rules for partners, accounts and dates.
 */
#include "invoices/pupils/novikirsuc.h"

#include <cstdio>
#include <map>
#include <optional>
#include <unordered_set>

#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/kir.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/pupils/upisikir.h"
#include "platform/dbf/live.h"
#include "platform/dbf/named_fields.h"
#include "platform/decimal.h"
#include "platform/strict.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// For keys: drops the padding of fixed-width fields but keeps leading blanks, whereas `txt` trims
// both sides for texts.
std::string kod(std::string_view s) { return platform::trimmed_right(s); }
std::string txt(const dbf::named_fields& f, std::string_view name) {
  return platform::trimmed(f.text(name));
}

// One pupil as read from the people table. `sifracov` and `sifratec` are lookup keys and keep
// leading blanks; the other texts are trimmed on both sides. An empty `platitelj` means that the
// invoice is made out in the pupil's own name.
struct ucenik {
  uint32_t recno = 0;
  std::string sifracov, ime, prezime, razred, roditelj, adresa, zip, posta, telefon, oib, platitelj,
      oibrod, pl_email, napomena, sifratec, skom;
};

// The lookups of one transfer, read once so that no charge has to search the tables. The two flags
// tell whether the people table has the field at all, which decides where a charge's note and
// service come from. The plan points into `ucenici`, so this must outlive it.
struct podaci {
  std::map<std::string, ucenik, std::less<>> ucenici;
  std::map<std::string, std::string, std::less<>> ugovori;  // pupil + '\x1f' + service
  std::map<std::string, std::string, std::less<>> subvencije;
  usluge_suc usluge;
  bool napomena_ucenika = false, usluga_ucenika = false;
};

// The people table is required. The tables of contracts and subsidies are optional: without them
// their maps stay empty and the invoices go without those texts.
result<podaci> procitaj(suc& s) {
  podaci out;
  auto us = usluge(s);
  if (!us) return us.error();
  out.usluge = std::move(*us);
  auto ljudi = s.tablice.require(suc_ljudi);
  if (!ljudi) return ljudi.error();
  out.napomena_ucenika = (*ljudi)->has("napomena");
  out.usluga_ucenika = (*ljudi)->has("sifratec");
  auto st = (*ljudi)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    ucenik u;
    u.recno = r.recno();
    u.sifracov = kod(f.text("sifracov"));
    // Of several records with the same code the first one counts; `try_emplace` below keeps the
    // same rule for contracts and subsidies.
    if (out.ucenici.contains(u.sifracov)) return;
    u.ime = txt(f, "ime");
    u.prezime = txt(f, "prezime");
    u.razred = txt(f, "razred");
    u.roditelj = txt(f, "roditelj");
    u.adresa = txt(f, "adresa");
    u.zip = txt(f, "zip");
    u.posta = txt(f, "posta");
    u.telefon = txt(f, "telefon");
    u.oib = txt(f, "oib");
    u.platitelj = txt(f, "platitelj");
    u.oibrod = txt(f, "oibrod");
    u.pl_email = txt(f, "pl_email");
    u.napomena = txt(f, "napomena");
    u.sifratec = kod(f.text("sifratec"));
    u.skom = platform::trimmed(f.text("skom"));
    out.ucenici.emplace(u.sifracov, std::move(u));
  });
  if (!st.ok()) return st;
  if (auto ugo = s.tablice.get(suc_ugo)) {
    st = ugo->each([&](const dbf::record_view& r) {
      dbf::named_fields f(r);
      // The separator keeps the two codes apart: without it pupil "12" with service "3" and pupil
      // "1" with service "23" would share the key "123".
      out.ugovori.try_emplace(kod(f.text("sifracov")) + '\x1f' + kod(f.text("sifratec")),
                              txt(f, "imeugo"));
    });
    if (!st.ok()) return st;
  }
  if (auto subv = s.tablice.get(suc_subv)) {
    st = subv->each([&](const dbf::record_view& r) {
      dbf::named_fields f(r);
      out.subvencije.try_emplace(kod(f.text("ssub")), txt(f, "imesub"));
    });
    if (!st.ok()) return st;
  }
  return out;
}

// What the partner register gets for a charge.
struct partner {
  std::string skom, komitent, adresa, mjesto, tel, zakonski, napomena, oib, platitelj, pl_oib, mail;
};

// One charge worked out.
struct naplata {
  uint32_t recno = 0;
  // The link the charge had before the transfer, put back when its invoice cannot be written.
  std::string stari_kod;
  bool racun = false;  // an invoice is written for it
  upis_kir u;
  partner p;
  // Null when the charge names a pupil who is not in the people table; otherwise it points into
  // `podaci`, whose map nodes do not move.
  const ucenik* uc = nullptr;
  bool vrati_skom = false;  // the pupil's partner code is written back
};

// `text` cut to the width of the record's field; nothing for a field the
// table lacks.
status set_cut(dbf::record& r, std::string_view field, std::string_view text) {
  const int i = r.fields().find(field);
  if (i < 0) return {};
  const size_t width = static_cast<size_t>(r.fields()[i].width);
  return r.set_text(i, platform::first_chars(text, width));
}

// The partner register: the partner found by code or made with the code
// alone, then the values given written (the double click: a new partner
// gets them all, an existing one none).
status upisi_partnera(const app::workspace& ws, const partner& p, bool dvoklik) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  // 0 stands for a partner not yet in the register.
  auto recno = registers::zapis_komitenta(ws, p.skom);
  if (!recno) return recno.error();
  if (*recno != 0 && dvoklik) return {};
  auto values = [&](dbf::record& r) -> status {
    auto put = [&](std::string_view field, const std::string& v) -> status {
      // In the normal transfer an empty value leaves what the register holds, so missing data in
      // the pupils' ledger does not wipe an existing partner. The double click reaches this only
      // for a new partner, where there is nothing to keep.
      if (!dvoklik && v.empty()) return {};
      return set_cut(r, field, v);
    };
    for (auto [field, v] : {std::pair{"komitent", &p.komitent}, std::pair{"adresa", &p.adresa}})
      if (auto st = put(field, *v); !st.ok()) return st;
    // The payer's address is filled only while it is blank, so one entered in the register
    // survives; the main address above is overwritten by any value that is not empty. The same
    // holds for `pl_mjesto` below.
    if (!dvoklik && !p.adresa.empty() && platform::trimmed(r.text("pl_adresa")).empty())
      if (auto st = set_cut(r, "pl_adresa", p.adresa); !st.ok()) return st;
    if (auto st = put("mjesto", p.mjesto); !st.ok()) return st;
    if (!dvoklik && !p.mjesto.empty() && platform::trimmed(r.text("pl_mjesto")).empty())
      if (auto st = set_cut(r, "pl_mjesto", p.mjesto); !st.ok()) return st;
    for (auto [field, v] : {std::pair{"tel", &p.tel}, std::pair{"zakonski", &p.zakonski},
                            std::pair{"napomena", &p.napomena}, std::pair{"oib", &p.oib},
                            std::pair{"platitelj", &p.platitelj}, std::pair{"pl_oib", &p.pl_oib}})
      if (auto st = put(field, *v); !st.ok()) return st;
    if (!dvoklik)
      if (auto st = put("mail", p.mail); !st.ok()) return st;
    return {};
  };
  // The double click puts a new partner in with all values in one append. The normal transfer
  // appends the code alone and then goes through the same update as an existing partner, so the
  // rules for empty values apply to both.
  if (*recno == 0) {
    dbf::record r = (*kom)->blank();
    if (auto st = set_cut(r, "skom", p.skom); !st.ok()) return st;
    if (dvoklik)
      if (auto st = values(r); !st.ok()) return st;
    auto added = (*kom)->append(r);
    if (!added) return added.error();
    if (dvoklik) return {};
    *recno = *added;
  }
  return (*kom)->update(*recno, values);
}

// Partners whose code is empty leave the register.
status bez_praznih_partnera(const app::workspace& ws) {
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const int f = (*kom)->fields().find("skom");
  if (f < 0) return {};
  // Record numbers are gathered first, and the records removed after the walk has ended.
  std::vector<uint32_t> empty;
  auto st = dbf::for_each_live(**kom, [&](const dbf::record_view& r) {
    if (platform::trimmed(r.text(f)).empty()) empty.push_back(r.recno());
  });
  if (!st.ok()) return st;
  for (uint32_t n : empty)
    if (auto s = (*kom)->remove(n); !s.ok()) return s;
  return {};
}

// The invoices of the book shown numbered 1 with nothing to pay and no
// item lines (an empty first invoice left in the book) are deleted.
status bez_prazne_prve(app::workspace& ws, int64_t book) {
  auto book_table = ws.tables.require("kir");
  if (!book_table) return book_table.error();
  auto lines = ws.tables.require("fakture");
  if (!lines) return lines.error();
  const kir_polja f((*book_table)->fields());
  std::vector<std::pair<uint32_t, std::string>> empty;
  auto st = dbf::for_each_live(**book_table, [&](const dbf::record_view& r) {
    kir k = f.redak(r);
    // These three tests only nominate an invoice; the item lines decide below. Number 1 with a
    // total of 0 but two item lines stays in the book.
    if (pripada_knjizi(k.vrstakir, book) && k.brojkir == 1 && k.svotaifa.is_zero())
      empty.emplace_back(r.recno(), k.codekir);
  });
  // Without a nominee the item lines, possibly a large table, are not read at all.
  if (!st.ok() || empty.empty()) return st;
  const int code = (*lines)->fields().find("codekir");
  std::unordered_set<std::string> with_lines;
  if (code >= 0) {
    st = dbf::for_each_live(
        **lines, [&](const dbf::record_view& r) { with_lines.insert(kod(r.text(code))); });
    if (!st.ok()) return st;
  }
  for (const auto& [recno, c] : empty)
    if (!with_lines.contains(kod(c)))
      if (auto s = ws.tables.kir().remove(recno, data::mirror_texts{5, 0}); !s.ok()) return s;
  return {};
}

// The double click's invoice: the header alone, numbered under the book's
// lock.
result<std::string> upisi_zaglavlje(app::workspace& ws, const upis_kir& u, int64_t book) {
  data::mirrored_table& books = ws.tables.kir();
  // Asks for the code already put on the charge, but may get another one, so the caller has to use
  // the code returned. The hold lives until this function returns and so covers the insert.
  auto held = books.held_new_code(8, u.codekir);
  if (!held) return held.error();
  status st = uz_bravu_knjige(ws, knjiga_kir(), [&](const brojevi_pod_bravom& brojevi) -> status {
    // The number is drawn and the record inserted under the same lock, so that two workstations
    // cannot give out the same number.
    auto broj = brojevi.sljedeci(book);
    if (!broj) return broj.error();
    kir k = kir_iz_upisa(u, book);
    k.codekir = held->code;
    k.brojkir = *broj;
    // A `brojifa` that contains the book number can be made only here, once that number is known.
    if (u.brojifa_od_broja) k.brojifa = u.brojifa_od_broja(*broj);
    dbf::record rec = books.table()->blank();
    if (auto st = upisi_kir(k, rec); !st.ok()) return st;
    auto added = books.insert(rec, novi_u_dijeljenu);
    return added ? status() : added.error();
  });
  if (!st.ok()) return st;
  return held->code;
}

}  // namespace

// Takes from the settings what the transfer needs and leaves `dvoklik` at its default, for the
// caller to set.
opcije_novikirsuc opcije_novikirsuc_iz(const settings::record& s) {
  opcije_novikirsuc o;
  o.brojifa_je_brpr = s.korbrojifajebrpr;
  o.prebaci_nulte = s.korprebifa100postopop;
  // Decimals are cut off, so 2.7 counts as 2, and a value that does not fit an integer becomes 1.
  // Only 2 has a meaning of its own later; all others behave alike.
  o.kompldi = static_cast<int>(s.korkompldi.truncated(0).to_int64().value_or(1));
  return o;
}

// Number 17 for month 9 of 2024 gives "17-0924": month and year take two digits each, the number
// as many as it needs.
std::string brojifa_iz_broja(int64_t broj, int64_t mjesec, int64_t godina) {
  char b[48];
  std::snprintf(b, sizeof b, "%lld-%02lld%02lld", static_cast<long long>(broj),
                static_cast<long long>(mjesec % 100), static_cast<long long>(godina % 100));
  return b;
}

// Reads and plans first, writes afterwards. A run that is not found, or has no charges, returns an
// outcome of zeros and writes nothing.
result<ishod_novikirsuc> novikirsuc(app::workspace& ws, suc& s, const std::string& codedok,
                                    const opcije_novikirsuc& o, const napredak_suc& napredak) {
  app::breadcrumb mrvica(ws, "NOVIKIRSUC.start.");
  const int64_t book = prikazana_knjiga(ws.settings.korvrstakir);
  auto racun = s.tablice.require(suc_racun);
  if (!racun) return racun.error();
  auto obracun = s.tablice.require(suc_obracun);
  if (!obracun) return obracun.error();
  auto p = procitaj(s);
  if (!p) return p.error();

  // A date or amount the pupils' program wrote wrongly stops the transfer
  // before anything is written: read as empty or 0 it would make invoices
  // the ledger does not hold.
  status neispravno;
  // A missing field gives an empty date and is no error; a value that cannot be read is one. The
  // walk goes on with a default, since the callback has no way to stop it, and the check after the
  // walk refuses the transfer.
  auto dan = [&](const dbf::record_view& r, const char* field, const std::string& ime) {
    const int i = r.fields().find(field);
    if (i < 0) return platform::date();
    auto v = platform::strict::table_day(r, i, ime, true);
    // Only the first bad value is kept, so the message names the one met first.
    if (!v && neispravno.ok()) neispravno = v.error();
    return v.value_or(platform::date());
  };
  auto broj = [&](const dbf::record_view& r, const char* field, const std::string& ime) {
    const int i = r.fields().find(field);
    if (i < 0) return decimal();
    auto v = platform::strict::table_number(r, i, ime);
    if (!v && neispravno.ok()) neispravno = v.error();
    return v.value_or(decimal());
  };
  const std::string ime_racuna = platform::file_name((*racun)->path());
  const std::string ime_obracuna = platform::file_name((*obracun)->path());

  // The run.
  const std::string run_code = kod(codedok);
  bool found = false;
  platform::date datrac, rokrac;
  std::string sifratec, napomena_runa;
  int64_t mjesec = 0, godina = 0, brojrac = 0;
  auto st = (*racun)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    // If several records carry the run's code, the first one is used.
    if (found || kod(f.text("codedok")) != run_code) return;
    found = true;
    datrac = dan(r, "datrac", ime_racuna);
    rokrac = dan(r, "rokrac", ime_racuna);
    sifratec = kod(f.text("sifratec"));
    mjesec = broj(r, "mjesec", ime_racuna).truncated(0).to_int64().value_or(0);
    godina = broj(r, "godina", ime_racuna).truncated(0).to_int64().value_or(0);
    brojrac = broj(r, "brojrac", ime_racuna).truncated(0).to_int64().value_or(0);
    napomena_runa = txt(f, "napomena");
  });
  if (!st.ok()) return st;
  ishod_novikirsuc out;
  if (!found) return out;
  // Becomes the same note on every invoice of the run: bill number 12, service "Prehrana" and note
  // "rujan" give "12 Prehrana rujan".
  std::string napomena1 = std::to_string(brojrac);
  if (auto u = p->usluge.find(sifratec); u != p->usluge.end())
    napomena1 = platform::joined_by_blank(napomena1, u->second.imetec);
  napomena1 = platform::joined_by_blank(napomena1, napomena_runa);

  // Every charge worked out before anything is written.
  const std::string prefiks = platform::trimmed(ws.settings.korsuckomprefiks);
  const platform::date today = ws.env().now().day;
  std::vector<naplata> plan;
  std::string predug;
  st = (*obracun)->each([&](const dbf::record_view& r) {
    dbf::named_fields f(r);
    if (kod(f.text("codedok")) != run_code) return;
    naplata n;
    n.recno = r.recno();
    n.stari_kod = platform::trimmed(f.text("codekir"));
    const std::string sifracov = kod(f.text("sifracov"));
    auto ui = p->ucenici.find(sifracov);
    const ucenik* uc = ui == p->ucenici.end() ? nullptr : &ui->second;
    n.uc = uc;
    upis_kir& u = n.u;
    u.kol = broj(r, "dana", ime_obracuna);
    // A charge without days still needs a quantity, so 0 becomes 1.
    if (u.kol.is_zero()) u.kol = decimal(1);
    u.skom = uc ? uc->skom : std::string();
    std::string usluga_naplate = kod(f.text("sifratec"));
    // The contract is looked up with the service of the charge itself. This has to come before the
    // pupil's own service may replace `usluga_naplate` further down, which then only steers the
    // accounts.
    if (auto c = p->ugovori.find(sifracov + '\x1f' + usluga_naplate); c != p->ugovori.end())
      if (!c->second.empty()) u.ugovor = "fakturirano prema ugovoru broj " + c->second;
    u.iznosmje = broj(r, "iznosmje", ime_obracuna);
    if (!o.dvoklik) {
      u.iznossub = broj(r, "iznossub", ime_obracuna);
      const std::string ssub = kod(f.text("ssub"));
      // The subsidy's name goes on the invoice only when there is an amount to go with it.
      if (!platform::trimmed(ssub).empty() && !u.iznossub.is_zero())
        if (auto k = p->subvencije.find(ssub); k != p->subvencije.end()) u.imesub = k->second;
    }
    if (o.brojifa_je_brpr && !o.dvoklik)
      u.brojifa = txt(f, "brpr");
    else
      u.brojifa_od_broja = [mjesec, godina](int64_t b) {
        return brojifa_iz_broja(b, mjesec, godina);
      };
    // A pupil without a partner code gets one made of the prefix and the pupil's code: "U" and
    // "0042" give "U0042". It is written back only to a pupil who is on file, so that later
    // transfers find the same partner.
    if (u.skom.empty()) {
      u.skom = prefiks + platform::trimmed(sifracov);
      n.vrati_skom = uc != nullptr;
      // Counted in characters, not bytes. Prefix "UC" with the code "123456789" makes 11 and
      // refuses the whole run, with the first such code in the message.
      if (platform::char_count(u.skom) > 10 && predug.empty())
        predug = "Šifra komitenta " + u.skom + " za učenika " + platform::trimmed(sifracov) +
                 (uc ? " (" + platform::joined_by_blank(uc->ime, uc->prezime) + ")" : "") +
                 " ima više od 10 znakova. Ništa nije prebačeno.";
    }
    // Name, OIB and payer by the payer and the option.
    const std::string ime = uc ? platform::joined_by_blank(uc->ime, uc->prezime) : std::string();
    const std::string s_razredom = ime + " (" + (uc ? uc->razred : std::string()) + ")";
    partner& pr = n.p;
    pr.skom = u.skom;
    const bool platitelj = uc && !uc->platitelj.empty();
    if (!platitelj) {
      pr.komitent = s_razredom;
      pr.oib = uc ? uc->oib : std::string();
    } else {
      // With a payer the invoice may be in the payer's name, so the pupil and class are put here
      // to show whom the charge is for.
      u.svrha2 = " " + s_razredom;
      // With 2 the pupil stays the partner and the payer goes into separate fields; with any other
      // value the payer becomes the partner.
      if (o.kompldi == 2) {
        pr.komitent = o.dvoklik ? s_razredom : ime;
        pr.oib = uc->oib;
        pr.platitelj = uc->platitelj;
        pr.pl_oib = uc->oibrod;
      } else {
        pr.komitent = uc->platitelj;
        pr.oib = o.dvoklik ? uc->oib : uc->oibrod;
      }
    }
    u.komitent = pr.komitent;
    if (uc) {
      pr.adresa = uc->adresa;
      if (!uc->zip.empty() || !uc->posta.empty())
        pr.mjesto = platform::joined_by_blank(uc->zip, uc->posta);
      pr.tel = uc->telefon;
      pr.zakonski = uc->roditelj;
      pr.mail = uc->pl_email;
      u.sifracov = uc->sifracov;
      u.razred = uc->razred;
      // The pupil's own service, where the table has one, takes precedence over that of the charge
      // in choosing the accounts.
      if (p->usluga_ucenika && !uc->sifratec.empty()) usluga_naplate = uc->sifratec;
    } else {
      u.sifracov = sifracov;
    }
    // If the people table has a note field, it alone counts, even when empty; the charge's note is
    // read only for tables without it.
    u.napomena = p->napomena_ucenika ? (uc ? uc->napomena : std::string()) : txt(f, "napomena");
    pr.napomena = u.napomena;
    // An unknown service is no error; the accounts stay empty here.
    if (auto us = p->usluge.find(usluga_naplate); us != p->usluge.end()) {
      u.racund1 = us->second.racun1;
      u.racunp1 = us->second.racun9;
      u.racun = us->second.racun;
      u.pozicija = us->second.pozicija;
      u.soje = us->second.soje;
    }
    // The settings fill only what the service left empty, so an account set on the service wins.
    if (o.dvoklik) {
      const settings::record& k = ws.settings;
      auto fill = [](std::string& v, const std::string& setting) {
        if (v.empty()) v = platform::trimmed(setting);
      };
      fill(u.racund1, k.korsucracund1);
      fill(u.racunp1, k.korsucracunp1);
      fill(u.racun, k.korsucprihod1);
      fill(u.pozicija, k.korsucpoz1);
      fill(u.soje, k.korsucsoje);
    }
    u.datumifa = datrac;
    u.datumkir = o.dvoklik ? today : datrac;
    u.valuta = rokrac;
    u.napomena1 = napomena1;
    u.codesuc = run_code;
    u.mjesec = mjesec;
    u.godina = godina;
    // With the amount 0 the double click makes no invoice, and the normal transfer makes one only
    // under `prebaci_nulte`. Such a charge stays in the plan, because its partner is still
    // written.
    n.racun = o.dvoklik ? !u.iznosmje.is_zero() : (o.prebaci_nulte || !u.iznosmje.is_zero());
    plan.push_back(std::move(n));
  });
  if (!st.ok()) return st;
  // Checked before the first write: one unreadable date or amount in any charge refuses the entire
  // run.
  if (!neispravno.ok())
    return status(error_kind::invalid_input,
                  "Obračun " + run_code + " nije ispravno zapisan: " + neispravno.message() +
                      " Ništa nije prebačeno.",
                  neispravno.context());
  if (!predug.empty()) return status(error_kind::invalid_input, predug, "korsuckomprefiks");
  out.obracuna = plan.size();
  if (plan.empty()) return out;

  // Written charge by charge.
  if (auto s1 = bez_praznih_partnera(ws); !s1.ok()) return s1;
  // The empty first invoice has to go before any number is drawn, so that it is no longer in the
  // book when the new invoices get theirs.
  if (!o.dvoklik)
    if (auto s1 = bez_prazne_prve(ws, book); !s1.ok()) return s1;
  auto ljudi = s.tablice.require(suc_ljudi);
  if (!ljudi) return ljudi.error();
  data::mirrored_table& books = ws.tables.kir();
  // A pupil may have several charges in one run; the partner code is written to the people table
  // once.
  std::unordered_set<uint32_t> skom_written;
  size_t done = 0;
  for (naplata& n : plan) {
    // Drawn for the charge; the invoice's write checks it again under the
    // code lock.
    auto code = books.held_new_code(8);
    if (!code) return code.error();
    n.u.codekir = code->code;
    // The hold is let go at once, because the invoice's own write deals with the code again.
    code->guard.reset();
    // The charge gets its link before the invoice exists; if the invoice then fails, the old link
    // is restored below.
    if (auto s1 = (*obracun)->mark(
            n.recno, [&](dbf::record& r) { return r.set_text("codekir", n.u.codekir); });
        !s1.ok())
      return s1;
    if (n.vrati_skom && (*ljudi)->has("skom") && !skom_written.contains(n.uc->recno)) {
      if (auto s1 = (*ljudi)->mark(n.uc->recno,
                                   [&](dbf::record& r) { return r.set_text("skom", n.u.skom); });
          !s1.ok())
        return s1;
      skom_written.insert(n.uc->recno);
    }
    if (auto s1 = upisi_partnera(ws, n.p, o.dvoklik); !s1.ok()) return s1;
    if (n.racun) {
      mrvica("NOVIKIRSUC.3.");
      // The write may end up with a different code than the one drawn, so the code actually stored
      // is tracked separately.
      std::string code_written = n.u.codekir;
      status written;
      if (o.dvoklik) {
        auto w = upisi_zaglavlje(ws, n.u, book);
        if (w) code_written = *w;
        written = w.error();
      } else {
        auto w = upisikir(ws, n.u);
        if (w) code_written = w->codekir;
        written = w.error();
      }
      if (!written.ok()) {
        // The charge keeps the invoice it named before.
        (void)(*obracun)->mark(n.recno,
                               [&](dbf::record& r) { return r.set_text("codekir", n.stari_kod); });
        for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
        return written;
      }
      // Another workstation took the code meanwhile: the charge names the
      // code the invoice got.
      if (code_written != n.u.codekir)
        if (auto s1 = (*obracun)->mark(
                n.recno, [&](dbf::record& r) { return r.set_text("codekir", code_written); });
            !s1.ok())
          return s1;
      ++out.racuna;
    }
    // Progress counts charges, not invoices: of 30 charges, 2 of them without an invoice, it runs
    // to 30 while `racuna` ends at 28.
    if (napredak) napredak(++done, plan.size());
  }
  for (std::string& m : books.take_messages()) out.poruke.push_back(std::move(m));
  mrvica.ostavi("NOVIKIRSUC.end.");
  return out;
}

}  // namespace invoices
