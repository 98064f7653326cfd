// What the e-invoice says of an invoice of the book, and its file.
#include <utility>

#include "app/currency.h"
#include "app/texts.h"
#include "invoices/books/adresa.h"
#include "invoices/books/fakture.h"
#include "invoices/books/poziv_na_broj.h"
#include "invoices/einvoice/ubl.h"
#include "invoices/books/ugovori.h"
#include "platform/codepage.h"
#include "platform/outside_file.h"
#include "platform/text.h"
#include "registers/kom.h"

namespace invoices {

using platform::error_kind;
using platform::result;

namespace {

// Whether `s` is well-formed UTF-8.
bool utf8(std::string_view s) {
  // Each round takes one character: the lead byte tells its length, and the bytes after it must
  // all be continuation bytes. An empty text passes.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Length 0 marks a byte that cannot start a character. The windows-1250 letter "š" is the byte
    // 0x9A, so a name holding it alone fails here and gets converted.
    const size_t n = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
    // The length is checked against the end first, so the loop below cannot read past a name cut
    // off inside a character.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// An attachment's name as the document carries it: without its folder, in
// UTF-8 (a name of windows-1250 bytes, as old shares hold them, converted).
std::string ime_priloga(std::string_view path) {
  // The test has to come before the conversion: a name already in UTF-8 would be garbled by a
  // second one.
  std::string ime = platform::file_name(path);
  return utf8(ime) ? ime : platform::codepage::cp1250().to_utf8(ime);
}

// The note: the window's message, the time of issue, the exemption note and
// the invoice's own note with its payment method and basis.
std::string napomena(const kir& k, std::string_view tekstmemo) {
  std::string svoja = platform::trimmed(k.napomena);
  if (!platform::trim(k.nacinpl).empty())
    svoja += "\rnačin plaćanja: " + platform::trimmed(k.nacinpl);
  if (!platform::trim(k.natemelju).empty())
    svoja += "\rna temelju: " + platform::trimmed(k.natemelju);
  // The time of issue is written even when every other part is blank. An empty message leaves the
  // first line of the note empty.
  std::string out =
      platform::trimmed(tekstmemo) + "\rvrijeme izdavanja " + platform::trimmed(k.vrifi);
  if (!platform::trim(k.napopdv).empty()) out += "\r" + platform::trimmed(k.napopdv);
  if (!svoja.empty()) out += "\r" + svoja;
  return out;
}

// A customer who is not found is no error: the party comes back empty with `u_registru` false. The
// flag lets the caller tell that case from a registered customer without an OIB.
result<strana_eracuna> kupac(const app::workspace& ws, std::string_view skom, bool& u_registru) {
  strana_eracuna s;
  auto recno = registers::zapis_komitenta(ws, skom);
  if (!recno) return recno.error();
  u_registru = *recno != 0;
  if (*recno == 0) return s;
  auto r = ws.tables.get("kom")->read(*recno);
  if (!r) return r.error();
  s.oib = platform::trimmed(r->text("oib"));
  // The outer trim removes the joining space when street or house number is blank.
  s.ulica = platform::trimmed(platform::trimmed(r->text("adresa")) + " " + platform::trimmed(r->text("kbr")));
  const mjesto_i_posta m = razdvoji_mjesto(r->text("mjesto"), r->text("zip"));
  s.mjesto = m.mjesto;
  s.zip = m.zip;
  s.naziv = platform::trimmed(r->text("komitent"));
  return s;
}

// The values are matched to the members of `strana_eracuna` by position, and all are strings, so a
// reordered struct would still compile and put texts into the wrong elements.
strana_eracuna prodavatelj(const settings::record& s) {
  const mjesto_i_posta m = razdvoji_mjesto(s.kormjesto, s.korzip);
  return {platform::trimmed(s.koroib),  platform::trimmed(s.korime2),       m.mjesto,          m.zip,
          platform::trimmed(s.korime1), platform::trimmed(s.korfakturirao), platform::trimmed(s.kormail)};
}

}  // namespace

result<eracun> podaci_eracuna(const app::workspace& ws, const kir& k, const poruka_eracuna& poruka,
                              const std::optional<std::string>& pdf) {
  eracun e;
  e.valuta =
      std::string(app::valuta_godine(app::godina_valute(ws.settings.korgodina, k.datumifa)));
  // The suffix follows without a separator: "17" and "-A" give "17-A".
  e.broj = platform::trimmed(k.brojifa) + platform::trimmed(ws.settings.korsufiksfak);
  e.datum = k.datumifa;
  e.dospijece = k.valuta;
  e.napomena = napomena(k, poruka.tekstmemo);
  e.razdod = k.razdod;
  e.razddo = k.razddo;

  const std::string_view veza = platform::trim(k.codeugo);
  // The last two letters of the code decide: "na" is an order, "ug" a contract. With any other
  // ending both names stay empty and the contracts are not read.
  if (veza.ends_with("na") || veza.ends_with("ug")) {
    auto ugo = ugovori::procitaj(ws);
    if (!ugo) return ugo.error();
    // A code that is not found leaves the reference out and does not stop the invoice.
    if (const ugovor* u = ugo->nadji(veza))
      (veza.ends_with("na") ? e.narudzba : e.ugovor) = platform::trimmed(u->imetem);
  }

  if (pdf) e.prilozi.push_back({ime_pdf_racuna(k.brojifa), "Document", "application/pdf", *pdf});
  for (size_t n = 0; n < poruka.attac.size(); ++n) {
    const std::string& path = poruka.attac[n];
    if (platform::trim(path).empty() || !ws.env().exists(path) || ws.env().is_dir(path)) continue;
    // The type is checked before reading, so a refused file is never loaded.
    auto mime = vrsta_priloga(path);
    if (!mime) return mime.error();
    // A file the user chose: read within the import's bound.
    auto bajtovi = platform::read_outside_file(ws.env(), path);
    if (!bajtovi) return bajtovi.error();
    // The number is that of the slot, not a running count: with the first slot empty, the second
    // slot's file is still "Prilog2".
    e.prilozi.push_back({ime_priloga(path), "Prilog" + std::to_string(n + 1), std::string(*mime),
                         std::move(*bajtovi)});
  }

  e.prodavatelj = prodavatelj(ws.settings);
  bool u_registru = false;
  auto kup = kupac(ws, k.skom, u_registru);
  if (!kup) return kup.error();
  e.kupac = std::move(*kup);
  e.iban = platform::trimmed(ws.settings.koriban);
  // This has to follow `kupac`, which supplies both the OIB and the flag.
  e.poziv = oznaka_placanja(poziv_racuna(k, ws.settings, e.kupac.oib, u_registru));

  // An invoice without lines passes through here with an empty list; `ubl_dokument` is what
  // refuses it.
  auto linije = linije_racuna(ws, k.codekir);
  if (!linije) return linije.error();
  for (const linija_fakture& l : *linije) {
    const iznosi_stavke& i = l.stavka.iznosi;
    // Matched by position like the parties. The amounts are passed on unrounded by this function;
    // `ubl_dokument` rounds them.
    e.stavke.push_back(
        {platform::trimmed(l.stavka.naziv), i.kol, i.cijenabp, i.zanaplatu, i.porez, platform::trimmed(l.stavka.jmj)});
  }
  return e;
}

result<std::string> napisi_eracun(const app::workspace& ws, const kir& k,
                                  const poruka_eracuna& poruka,
                                  const std::optional<std::string>& pdf) {
  auto e = podaci_eracuna(ws, k, poruka, pdf);
  if (!e) return e.error();
  auto bajtovi = ubl_dokument(*e);
  if (!bajtovi) return bajtovi.error();
  // The disk is not written to until the whole document is built, so a failure in either step
  // above leaves an earlier file of this invoice as it was.
  const std::string path = platform::join_path(ws.program_dir(), ime_eracuna(k.brojkir));
  if (auto st = ws.env().write_file_atomic(path, *bajtovi); !st.ok()) return st;
  return path;
}

}  // namespace invoices
