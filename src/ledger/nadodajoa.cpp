#include "ledger/nadodajoa.h"

#include <algorithm>
#include <map>

#include "app/activity_log.h"
#include "app/errors.h"
#include "data/dataset.h"
#include "data/whole_write.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/strict.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

constexpr data::mirror_texts mirror_osa{5, 0, true};

std::string desno(std::string_view s) {
  return platform::trimmed_right(s, platform::spaces_and_tabs);
}

struct opis {
  const char *promet, *tem, *kraj, *naziv, *isob, *akcija, *akcija2;
  bool amortizacija;
};
const opis& opis_of(preuzimanje_osa v) {
  static const opis oa{"OSAPROMET",
                       "OSATEM",
                       "am",
                       "amortizacija",
                       "ao",
                       "UMETNI AMORTIZACIJU OSA",
                       "UMETNI AMORTIZACIJU OSA",
                       true};
  static const opis orr{"OSAPROMET",         "OSATEM", "ra",
                        "rashod OSA",        "ro",     "UMETNI RASHOD OSA",
                        "UMETNI RASHOD OSA", false};
  static const opis sr{"SITPROMET",         "SITTEM", "ra", "rashod SI", "rs", "UMETNI RASHOD SI",
                       "UMETNI RASHOD SIT", false};
  switch (v) {
    case preuzimanje_osa::amortizacija:
      return oa;
    case preuzimanje_osa::rashod_osa:
      return orr;
    case preuzimanje_osa::rashod_si:
      break;
  }
  return sr;
}

status set_cut(dbf::record& r, const char* field, std::string_view text) {
  const int f = r.fields().find(field);
  if (f < 0) return {};
  return r.set_text(f, app::cut(text, static_cast<size_t>(r.fields()[f].width)));
}

}  // namespace

result<priprema_osa> pripremi_osa(app::workspace& ws, preuzimanje_osa vrsta,
                                  platform::date datumtem) {
  const opis& o = opis_of(vrsta);
  std::string& postavka =
      vrsta == preuzimanje_osa::rashod_si ? ws.settings.korputsitni : ws.settings.korputosa;
  auto promet = promet_drugog_programa(ws, postavka);
  if (!promet) return promet.error();
  auto tem = tem_drugog_programa(ws, postavka);
  if (!tem) return tem.error();
  priprema_osa out;
  out.vrsta = vrsta;
  platform::env& e = ws.env();
  if (auto st = out.tablice.open(o.promet, e, *promet); !st.ok()) return st;
  if (auto st = out.tablice.open(o.tem, e, *tem); !st.ok()) return st;
  auto popis = popis_iz_tem(e, *tem, o.kraj, datumtem);
  if (!popis) return popis.error();
  out.dokumenti = std::move(*popis);
  return out;
}

result<ishod_osa> nadodajoa(app::workspace& ws, priprema_osa& p, const umetanje_osa& u) {
  const opis& o = opis_of(p.vrsta);
  app::breadcrumb mrvica(ws, std::string("NADODAJOA.") + o.isob + ".start.");
  if (u.lokot) return status(error_kind::locked, poruka_zakljucana(ws.settings), u.codedok);
  ishod_osa out;
  const std::string codedok = desno(u.codedok);
  auto t = ws.tables.require("promet");
  if (!t) return t.error();
  auto lines = read_voucher(ws, codedok);
  if (!lines) return lines.error();
  decimal najvisi;
  for (const auto& l : *lines) najvisi = std::max(najvisi, l.erbe);
  for (const auto& l : *lines)
    if (l.erbe == najvisi) out.tekuci = l.recno;

  const std::string doc = platform::trimmed(u.red.code);
  if (!doc.empty()) {
    auto promet = p.tablice.require(o.promet);
    if (!promet) return promet.error();
    const auto& l = (*promet)->table().fields();
    const int f_code = l.find("codedok"), f_racun = l.find("racun"), f_racun1 = l.find("racun1"),
              f_kol = l.find("kol"), f_dug = l.find("duguje"), f_a1r = l.find("a1r");
    if (f_code < 0 || f_racun < 0 || f_racun1 < 0)
      return status(error_kind::invalid_input,
                    "Tablica promet nema polje codedok, racun ili racun1.", (*promet)->path());
    // Each line's amount in cents, by account and by counter account.
    std::map<std::string, decimal> prvi, drugi;
    // An amount field whose bytes are no number refuses the document: read
    // as 0 it would post less than the document says.
    status neispravno;
    const std::string ime = platform::file_name((*promet)->path());
    auto broj = [&](const dbf::record_view& r, int f) {
      auto v = platform::strict::table_number(r, f, ime);
      if (!v && neispravno.ok()) neispravno = v.error();
      return v.value_or(decimal());
    };
    auto st = (*promet)->each([&](const dbf::record_view& r) {
      if (platform::trimmed(r.text(f_code)) != doc) return;
      decimal iznos;
      if (o.amortizacija) {
        if (f_kol >= 0 && f_dug >= 0)
          iznos = (broj(r, f_kol) * broj(r, f_dug)).rounded(5).rounded(2);
      } else if (f_a1r >= 0) {
        iznos = broj(r, f_a1r).rounded(2);
      }
      prvi[platform::trimmed(r.text(f_racun))] += iznos;
      drugi[platform::trimmed(r.text(f_racun1))] += iznos;
    });
    if (!st.ok()) return st;
    if (!neispravno.ok())
      return status(error_kind::invalid_input,
                    "Dokument " + doc + " nije ispravno zapisan: " + neispravno.message() +
                        " Ništa nije upisano.",
                    (*promet)->path());

    // A posting without an account would be deleted at the next start and
    // leave the voucher out of balance: nothing is written then.
    for (const auto* g : {&prvi, &drugi})
      for (const auto& [racun, iznos] : *g)
        if (racun.empty() && !iznos.is_zero())
          return status(error_kind::invalid_input,
                        "Dokument " + doc + " ima stavku bez " +
                            (g == &prvi ? "konta" : "protukonta") + ". Ništa nije upisano.",
                        doc);
    decimal brojac = najvisi + decimal(1);
    auto upisi = [&](const std::map<std::string, decimal>& grupa, bool dug) -> status {
      for (const auto& [racun, iznos] : grupa) {
        if (iznos.is_zero()) continue;
        dbf::record r = (*t)->blank();
        for (auto s :
             {r.set_text("codedok", codedok), r.set_text("racun", racun),
              r.set_number("duguje", dug ? iznos : decimal()),
              r.set_number("potrazuje", dug ? decimal() : iznos), r.set_date("datum", u.red.datum),
              set_cut(r, "napomena", u.red.naziv), r.set_text("naziv", o.naziv),
              r.set_number("erbe", brojac), r.set_text("sobr", doc), r.set_text("isob", o.isob)})
          if (!s.ok()) return s;
        auto n = insert_posting(ws, r, mirror_osa);
        if (!n) return n.error();
        ++out.stavki;
        brojac = brojac + decimal(1);
        const char* akcija = &grupa == &prvi ? o.akcija : o.akcija2;
        (void)app::log_action(ws, std::string(akcija) + " " + r.text("codepro") + " " + codedok +
                                      " " + racun + " " + u.red.datum.to_string() + " " +
                                      platform::trimmed(u.red.naziv) + " " + iznos.to_string(2) +
                                      " " + brojac.to_string(0) + " " + doc);
      }
      return {};
    };
    const bool amort = o.amortizacija;
    // The document's postings go in whole or not at all.
    auto whole = data::whole_write::begin(
        ws.tables, std::string("preuzimanje (") + o.naziv + ") dokumenta " + doc +
                       " u temeljnicu " + platform::trimmed(codedok));
    if (!whole) return whole.error();
    auto stop = [&](const status& s) {
      out.stavki = 0;
      return (*whole)->failed(s);
    };
    if (auto s = (*whole)->attach(ws.tables.promet()); !s.ok()) return stop(s);
    if (auto s = upisi(prvi, amort); !s.ok()) return stop(s);
    brojac = brojac + decimal(1);
    if (auto s = upisi(drugi, !amort); !s.ok()) return stop(s);
    if (auto s = (*whole)->finish(); !s.ok()) return s;
  }
  auto ostale = voucher_lines(ws, codedok);
  if (!ostale) return ostale.error();
  if (ostale->empty()) {
    dbf::record r = (*t)->blank();
    if (auto s = r.set_text("codedok", codedok); !s.ok()) return s;
    auto n = insert_posting(ws, r, mirror_osa);
    if (!n) return n.error();
  }
  out.poruke = platform::unique_texts(mirror_messages(ws));
  mrvica.ostavi(std::string("NADODAJOA.") + o.isob + ".end.");
  return out;
}

}  // namespace ledger
