/*
 * Gathers everything an offer's print shows into the values the invoice prints use, and for the
 * print with the slip also stores a payload and picture with each line. Settings, header, buyer
 * and lines are filled in first, then VAT and the payment reference are worked out from them. The
 * plain print, and an offer without items, return at that point. The slip comes last because its
 * payload is built from the values already filled in.
 */
#include "invoices/offers/ispis_ponude.h"

#include <algorithm>
#include <charconv>

#include "app/currency.h"
#include "app/texts.h"
#include "data/codes.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/books/poziv_na_broj.h"
#include "platform/hub3.h"
#include "platform/barcode.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

std::string t(std::string_view s) {
  return std::string(platform::trim(s, platform::field_padding));
}

}  // namespace

std::string poruka_bez_stavki(bool predracun) {
  return predracun ? "Nije upisana niti jedna stavka u predračun."
                   : "Nije upisana niti jedna stavka u ponudu.";
}

std::string ime_pdf_ponude(platform::env& e, const std::string& folder, const ponuda& p,
                           ispis_ponude i) {
  const char* vrsta = i == ispis_ponude::uplatnica ? "racun" : p.predracun ? "predracun" : "ponuda";
  return platform::join_path(
      folder, std::string(vrsta) + app::folder(p.k.brojifa) + data::new_unique_name(e) + ".pdf");
}

result<ponuda_za_ispis> pripremi_ponudu(const app::workspace& ws, const otvorena_ponuda& o,
                                        const zigovi_racuna& z, ispis_ponude i) {
  const settings::record& k = ws.settings;
  const kir& h = o.p.k;
  auto linije = linije_racuna(ws, h.codekir, tablica_ponuda);
  if (!linije) return linije.error();

  ponuda_za_ispis r;
  podaci_fakture& v = r.v;
  v.firma = firma_iz_postavki(k, ws.env());
  // The offer's own signatures, reference tick and foot notes.
  v.firma.potpis_fakturirao = k.korpotpissastavio;
  v.firma.naslov_fakturirao = "sastavio-la:";
  v.firma.potpis_zaprimio = false;
  v.firma.potpis_oo = k.korpotpisoo_pon;
  // The setting has the opposite sense: korfakpisipnb_pon set to true turns the reference off.
  v.firma.ispis_pnb = !k.korfakpisipnb_pon;
  v.firma.napomenanadnu = k.kornapomenanadnu_pon;
  v.firma.napomenanadnu1 = k.kornapomenanadnu_pon1;
  v.firma.napomenanadnu2 = k.kornapomenanadnu_pon2;
  v.ponuda = true;
  v.vrsta = o.p.predracun ? "PREDRAČUN" : "PONUDA";
  v.codekir = t(h.codekir);
  v.brojifa = t(h.brojifa);
  v.datumifa = h.datumifa;
  v.valuta = h.valuta;
  // A datispo that does not parse leaves the print's date at its initial value and is not an
  // error.
  if (auto d = platform::date::parse(h.datispo)) v.datispo = *d;
  v.natemelju = h.natemelju;
  v.nacinpl = h.nacinpl;
  v.napomena = h.napomena;
  v.vrifi = z.vrifi;
  v.soper = z.soper;
  v.svrha2 = h.svrha2;
  v.skom = t(h.skom);

  // The buyer looked up again by the code.
  auto kupac = kupac_za_racun(ws, h.skom);
  if (!kupac) return kupac.error();
  // The register's present name wins over the one kept in the offer, which is used only when the
  // buyer is not in the register.
  v.komitent = kupac->u_registru ? kupac->komitent : t(h.komitent);
  v.komitent1 = kupac->komitent1;
  v.komitent2 = kupac->komitent2;
  v.adresa = kupac->adresa;
  v.mjesto = kupac->mjesto;
  v.oib = kupac->oib;
  v.napomenakom = k.kordodajnapomenukom && kupac->u_registru ? kupac->napomena : "";
  r.mail = t(registers::kojikommail(ws, h.skom));

  for (const linija_fakture& l : *linije) v.stavke.push_back(l.stavka);
  // Works on v.stavke, so it must stay after the loop that fills it.
  pdv_vrijednosti(v.stavke, v);
  // The empty line the lines window starts an offer with is no item.
  r.bez_stavki = std::none_of(linije->begin(), linije->end(), [](const linija_fakture& l) {
    return !platform::trimmed(l.stavka.naziv).empty() || !l.stavka.iznosi.zanaplatu.is_zero();
  });
  r.ispiszbroja_l = linije->size() > 1;

  ulaz_poziva u = ulaz_iz_postavki(k);
  u.sifra = h.skom;
  u.datum = h.datumifa;
  // Only the digits at the start count, so an offer numbered "12/3" enters the reference as 12.
  u.broj = brojcana_vrijednost(h.brojifa);
  u.brojifa = h.brojifa;
  u.konto = h.linije[0].racund;
  u.oib = kupac->oib;
  u.u_registru = kupac->u_registru;
  const poziv_na_broj p =
      poziv(u, u.korpnbo >= 6 && u.korpnbo <= 8 ? varijanta::ispis_fakture : varijanta::ponuda);
  v.pnbo1 = platform::hub3_polje(p.model, 2);
  v.pnbo2 = platform::hub3_polje(p.broj, 22);
  int godina = 0;
  const std::string g = t(k.korgodina);
  // When korgodina does not start with a digit, godina stays 0 and the year of the offer's date
  // chooses the currency instead.
  std::from_chars(g.data(), g.data() + g.size(), godina);
  v.valuta_iznosa = std::string(app::valuta_godine(godina > 0 ? godina : h.datumifa.year()));

  // An offer with no lines at all also counts as bez_stavki, so below this point linije->back()
  // has a line to refer to.
  if (i == ispis_ponude::pisi || r.bez_stavki) return r;

  // The slip: the offer's total, each line's payload and barcode.
  if (!k.korbarcode_pon) {
    // An earlier print's payload of the last line, as the lines keep it.
    auto tab = ws.tables.require(tablica_ponuda);
    if (!tab) return tab.error();
    auto last = (*tab)->read(linije->back().recno);
    if (!last) return last.error();
    const int f = last->fields().find("datafield");
    if (f >= 0) {
      auto bytes = (*tab)->text_memo(last->view(), "datafield");
      // When the column is missing or its memo cannot be read, v.hub3 is left as it was and the
      // print goes on.
      if (bytes) v.hub3 = *bytes;
    }
    return r;
  }
  auto tab = ws.tables.require(tablica_ponuda);
  if (!tab) return tab.error();
  // One file serves all the lines: each pass writes it anew and reads its bytes back before the
  // next pass replaces them. After the loop it holds the last line's barcode, which is the one
  // r.slika_barkoda points to.
  const std::string slika = platform::join_path(ws.program_dir(), "bar417.png");
  for (const linija_fakture& l : *linije) {
    const std::string opis = platform::hub3_polje(t(l.stavka.naziv) + " " + h.svrha2, 35);
    const std::string payload = platform::hub3_datafield(hub3_racuna(v, k, opis));
    if (auto st = platform::barcode::write_png(payload, slika, platform::hub3_simbol); !st.ok())
      return st;
    auto png = ws.env().read_file(slika);
    if (!png) return png.error();
    auto st = (*tab)->update(l.recno, [&](dbf::record& rec) -> status {
      if (auto s = rec.set_text("datafield", payload); !s.ok()) return s;
      // The picture column is optional; without it the line still gets its payload.
      if (rec.has("barcode"))
        if (auto s = rec.set_memo_bytes("barcode", *png); !s.ok()) return s;
      return {};
    });
    if (!st.ok()) return st;
    // Set again on each pass, so the layout ends up with the last line's payload and description,
    // in step with the picture left on disk.
    v.hub3 = payload;
    v.opis_placanja = opis;
  }
  r.slika_barkoda = slika;
  return r;
}

}  // namespace invoices
