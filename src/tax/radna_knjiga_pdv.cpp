/*
 * Fills the VAT return workbook from the record and settings, and also produces the template that
 * the filling starts from. The two halves are tied by cell addresses alone: the rows computed from
 * line numbers in the first must match the captions and formulas laid out in the second, so moving
 * a row means changing both. Amounts go into the input cells, while the totals are left to the
 * template's formulas. Each cell write can fail, and the first failure ends the work before
 * anything is saved under the final name.
 */
#include "tax/radna_knjiga_pdv.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/xlsx.h"
#include "tax/retci_pdv.h"

namespace tax {

namespace xlsx = platform::xlsx;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The cells of the line amounts: a field of the record and where it goes.
struct celija {
  // Address in the "O11" style, column letter and row.
  std::string adresa;
  polje_pdv polje;
};

// Within a section the line numbers and the sheet rows both rise by one, so a fixed offset per
// section gives the row: 101 - 90 = 11, 203 - 179 = 24, 314 - 263 = 51. The results of
// redak_pdv_broj are used without a null check, so each number in these loops has to exist in the
// line table, and lines of II and III need both a base and a tax there.
std::vector<celija> celije_redaka() {
  std::vector<celija> out;
  auto dodaj = [&](char stupac, int redak, polje_pdv p) {
    out.push_back({stupac + std::to_string(redak), p});
  };
  for (int broj = 101; broj <= 110; ++broj) dodaj('O', broj - 90, redak_pdv_broj(broj)->v);
  for (int broj = 201; broj <= 215; ++broj) dodaj('O', broj - 179, redak_pdv_broj(broj)->v);
  for (int broj = 201; broj <= 215; ++broj) dodaj('P', broj - 179, redak_pdv_broj(broj)->p);
  for (int broj = 301; broj <= 314; ++broj) dodaj('O', broj - 263, redak_pdv_broj(broj)->v);
  for (int broj = 301; broj <= 314; ++broj) dodaj('P', broj - 263, redak_pdv_broj(broj)->p);
  dodaj('P', 52, &obrazac_pdv::podatak315);
  return out;
}

std::vector<celija> celije_viii() {
  using o = obrazac_pdv;
  return {{"O56", &o::podatak700},  {"O61", &o::podatak811},  {"O62", &o::podatak812},
          {"O63", &o::podatak813},  {"O64", &o::podatak814},  {"O65", &o::podatak815},
          {"O66", &o::podatak820},  {"O67", &o::podatak830},  {"O68", &o::podatak831v},
          {"O69", &o::podatak832v}, {"O70", &o::podatak833v}, {"P68", &o::podatak831b},
          {"P69", &o::podatak832b}, {"P70", &o::podatak833b}, {"O71", &o::podatak840},
          {"O72", &o::podatak850},  {"O73", &o::podatak860}};
}

std::string trimmed(std::string_view s) { return std::string(platform::trim(s)); }

// Trims each part and puts one space before every part but the first. An empty part still brings
// its space, so "A", "" and "B" are joined with two spaces between the letters.
std::string spojeno(std::initializer_list<std::string_view> dijelovi) {
  std::string out;
  bool prvi = true;
  for (std::string_view d : dijelovi) {
    if (!prvi) out += ' ';
    out += trimmed(d);
    prvi = false;
  }
  return out;
}

}  // namespace

std::string ime_radne_knjige(platform::date kordatdo) {
  return "PDV_" + std::to_string(kordatdo.year()) + "_" + std::to_string(kordatdo.month()) +
         ".xlsx";
}

result<std::string> pisi_radnu_knjigu(const app::workspace& ws, const obrazac_pdv& o) {
  app::breadcrumb mrvica(ws, "PDV.start.");
  platform::env& e = ws.env();
  const settings::record& k = ws.settings;
  const std::string predlozak = platform::join_path(ws.program_dir(), predlozak_pdv);
  if (!e.exists(predlozak))
    return status(error_kind::not_found, std::string("Nema obrasca ") + predlozak_pdv + ".",
                  predlozak);
  // The period end is needed for the file name, so it is checked before the name is built.
  if (k.kordatdo.empty())
    return status(error_kind::invalid_input, "Upišite kraj razdoblja prijave (do:).", "kordatdo");
  const std::string kopija = platform::join_path(ws.program_dir(), ime_radne_knjige(k.kordatdo));
  // Asked before the template is opened, so the user learns of a locked copy before any filling is
  // done.
  if (xlsx::is_open_elsewhere(e, kopija))
    return status(error_kind::refused,
                  "Datoteka " + ime_radne_knjige(k.kordatdo) +
                      " otvorena je u drugom programu. Zatvorite je pa ponovite.",
                  kopija);
  // The template is opened and the result saved under another path, which keeps the template
  // itself blank for the next period.
  auto wb = xlsx::workbook::open(predlozak);
  if (!wb) return wb.error();
  // The values are owned strings because several are temporaries built here, which a view or
  // pointer would outlive.
  std::vector<std::pair<const char*, std::string>> tekstovi = {
      {"A3", trimmed(k.korime1)},
      {"A4", spojeno({k.korime2, k.korime2b, k.kormjesto})},
      {"A7", k.koroib},
      {"H3", trimmed(k.korzastime1)},
      {"H4", spojeno({k.korzastime2a, k.korzastime2b, k.korzastmjesto})},
      {"H7", k.korzastoib},
      {"M3", trimmed(k.korispostava)},
      {"M4", trimmed(k.korbrojispostave)},
      {"M7", k.kordatod.to_string() + " - " + k.kordatdo.to_string()},
  };
  for (const auto& [adresa, t] : tekstovi)
    if (auto st = wb->set_text(1, adresa, t); !st.ok()) return st;
  for (const celija& c : celije_redaka())
    if (!(o.*c.polje).is_zero())
      if (auto st = wb->set_number(1, c.adresa, o.*c.polje); !st.ok()) return st;
  // The record's line V decides whether the cell is written, while the amount written comes from
  // the setting.
  if (!o.podatak500.is_zero())
    if (auto st = wb->set_number(1, "P54", k.korporkr); !st.ok()) return st;
  for (const celija& c : celije_viii())
    if (!(o.*c.polje).is_zero())
      if (auto st = wb->set_number(1, c.adresa, o.*c.polje); !st.ok()) return st;
  if (auto st = wb->set_text(1, "P74", k.korobveznikpdvponaplati ? "da" : "ne"); !st.ok())
    return st;
  if (auto st = wb->set_text(1, "B79", trimmed(k.korsastaviola1) + " " + trimmed(k.korsastaviola2));
      !st.ok())
    return st;
  // The refund is shown as a positive amount: a line VI of -120.50 puts 120.50 in H76. Zero or an
  // amount to pay leaves both cells alone.
  if (o.podatak600.sign() < 0) {
    if (auto st = wb->set_text(1, "F76", "x"); !st.ok()) return st;
    if (auto st = wb->set_number(1, "H76", -o.podatak600); !st.ok()) return st;
  }
  if (auto st = wb->save(e, kopija); !st.ok()) return st;
  mrvica.ostavi("PDV.end.");
  return kopija;
}

}  // namespace tax

namespace tax {

namespace {

// One caption and the sheet row whose column A it goes into.
struct redak_predloska {
  int redak;
  const char* opis;
};

// The captions of the form's lines in column A, by their row.
const std::vector<redak_predloska>& opisi() {
  static const std::vector<redak_predloska> r = {
      {9, "OBRAČUN PDV-A U OBAVLJENIM TRANSAKCIJAMA DOBARA I USLUGA - UKUPNO (I. + II.)"},
      {10, "I. TRANSAKCIJE KOJE NE PODLIJEŽU OPOREZIVANJU I OSLOBOĐENE - UKUPNO (I.1. do I.10.)"},
      {11, "I.1. ISPORUKE U RH ZA KOJE PDV OBRAČUNAVA PRIMATELJ (tuzemni prijenos porezne obveze)"},
      {12, "I.2. ISPORUKE DOBARA OBAVLJENE U DRUGIM DRŽAVAMA ČLANICAMA (isporuke na daljinu)"},
      {13, "I.3. ISPORUKE DOBARA UNUTAR EU"},
      {14, "I.4. OBAVLJENE USLUGE UNUTAR EU"},
      {15, "I.5. OBAVLJENE ISPORUKE OSOBAMA BEZ SJEDIŠTA U RH"},
      {16, "I.6. SASTAVLJANJE I POSTAVLJANJE DOBARA U DRUGOJ DRŽAVI ČLANICI EU"},
      {17, "I.7. ISPORUKE NOVIH PRIJEVOZNIH SREDSTAVA U EU"},
      {18, "I.8. TUZEMNE ISPORUKE"},
      {19, "I.9. IZVOZNE ISPORUKE"},
      {20, "I.10. OSTALA OSLOBOĐENJA"},
      {21, "II. OPOREZIVE TRANSAKCIJE - UKUPNO (II.1. do II.15.)"},
      {22, "II.1. ISPORUKE DOBARA I USLUGA U RH po stopi 5%"},
      {23, "II.2. ISPORUKE DOBARA I USLUGA U RH po stopi 13%"},
      {24, "II.3. ISPORUKE DOBARA I USLUGA U RH po stopi 25%"},
      {25, "II.4. PRIMLJENE ISPORUKE U RH ZA KOJE PDV OBRAČUNAVA PRIMATELJ"},
      {26, "II.5. STJECANJE DOBARA UNUTAR EU po stopi 5%"},
      {27, "II.6. STJECANJE DOBARA UNUTAR EU po stopi 13%"},
      {28, "II.7. STJECANJE DOBARA UNUTAR EU po stopi 25%"},
      {29, "II.8. PRIMLJENE USLUGE IZ EU po stopi 5%"},
      {30, "II.9. PRIMLJENE USLUGE IZ EU po stopi 13%"},
      {31, "II.10. PRIMLJENE USLUGE IZ EU po stopi 25%"},
      {32, "II.11. PRIMLJENE ISPORUKE OD POREZNIH OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 5%"},
      {33, "II.12. PRIMLJENE ISPORUKE OD POREZNIH OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 13%"},
      {34, "II.13. PRIMLJENE ISPORUKE OD POREZNIH OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 25%"},
      {35, "II.14. NAKNADNO OSLOBOĐENJE IZVOZA U OKVIRU OSOBNOG PUTNIČKOG PROMETA"},
      {36, "II.15. OBRAČUNANI PDV PRI UVOZU"},
      {37, "III. OBRAČUNANI PRETPOREZ - UKUPNO (III.1. do III.15.)"},
      {38, "III.1. PRETPOREZ OD PRIMLJENIH ISPORUKA U TUZEMSTVU po stopi 5%"},
      {39, "III.2. PRETPOREZ OD PRIMLJENIH ISPORUKA U TUZEMSTVU po stopi 13%"},
      {40, "III.3. PRETPOREZ OD PRIMLJENIH ISPORUKA U TUZEMSTVU po stopi 25%"},
      {41, "III.4. PRETPOREZ OD PRIMLJENIH ISPORUKA U RH ZA KOJE PDV OBRAČUNAVA PRIMATELJ"},
      {42, "III.5. PRETPOREZ OD STJECANJA DOBARA UNUTAR EU po stopi 5%"},
      {43, "III.6. PRETPOREZ OD STJECANJA DOBARA UNUTAR EU po stopi 13%"},
      {44, "III.7. PRETPOREZ OD STJECANJA DOBARA UNUTAR EU po stopi 25%"},
      {45, "III.8. PRETPOREZ OD PRIMLJENIH USLUGA IZ EU po stopi 5%"},
      {46, "III.9. PRETPOREZ OD PRIMLJENIH USLUGA IZ EU po stopi 13%"},
      {47, "III.10. PRETPOREZ OD PRIMLJENIH USLUGA IZ EU po stopi 25%"},
      {48, "III.11. PRETPOREZ OD PRIMLJENIH ISPORUKA OD OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 5%"},
      {49, "III.12. PRETPOREZ OD PRIMLJENIH ISPORUKA OD OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 13%"},
      {50, "III.13. PRETPOREZ OD PRIMLJENIH ISPORUKA OD OBVEZNIKA BEZ SJEDIŠTA U RH po stopi 25%"},
      {51, "III.14. PRETPOREZ PRI UVOZU"},
      {52, "III.15. ISPRAVCI PRETPOREZA"},
      {53, "IV. OBVEZA PDV-a U OBRAČUNSKOM RAZDOBLJU: ZA UPLATU (II. - III.) ILI ZA POVRAT"},
      {54, "V. PO PRETHODNOM OBRAČUNU: NEUPLAĆENI PDV - VIŠE UPLAĆENO - POREZNI KREDIT"},
      {55, "VI. UKUPNO RAZLIKA: ZA UPLATU / ZA POVRAT (IV. + V.)"},
      {56, "VII. IZNOS GODIŠNJEG RAZMJERNOG ODBITKA PRETPOREZA"},
      {58, "VIII. OSTALI PODACI"},
      {60, "VIII.1. ZA ISPRAVAK PRETPOREZA (UKUPNO VIII.1.1. do VIII.1.5.)"},
      {61, "VIII.1.1. NABAVA NEKRETNINA"},
      {62, "VIII.1.2. NABAVA OSOBNIH AUTOMOBILA I DRUGIH SREDSTAVA ZA OSOBNI PRIJEVOZ"},
      {63, "VIII.1.3. PRODAJA OSOBNIH AUTOMOBILA I DRUGIH SREDSTAVA ZA OSOBNI PRIJEVOZ"},
      {64, "VIII.1.4. NABAVA OSTALE DUGOTRAJNE IMOVINE"},
      {65, "VIII.1.5. PRODAJA OSTALE DUGOTRAJNE IMOVINE"},
      {66, "VIII.2. OTUĐENJE / STJECANJE GOSPODARSKE CJELINE ILI POGONA"},
      {67, "VIII.3. ISPORUKA NEKRETNINA"},
      {68, "VIII.3.1. ISPORUKA IZ ČLANKA 40. STAVKA 1. TOČAKA J) I K) ZAKONA"},
      {69, "VIII.3.2. ISPORUKA IZ ČLANKA 40. STAVKA 4. ZAKONA"},
      {70, "VIII.3.3. ISPORUKA NEKRETNINA KOJE SU OPOREZIVE PDV-om"},
      {71, "VIII.4. UKUPNO PRIMLJENE USLUGE OD POREZNIH OBVEZNIKA BEZ SJEDIŠTA U RH"},
      {72, "VIII.5. UKUPNO OBAVLJENE USLUGE POREZNIM OBVEZNICIMA BEZ SJEDIŠTA U RH"},
      {73, "VIII.6. PRIMLJENA DOBRA IZ EU U OKVIRU TROSTRANOG POSLA"},
      {74, "Postupak oporezivanja prema naplaćenim naknadama (da/ne):"},
      {76, "Povrat:"},
      {78, "Sastavio-la:"},
  };
  return r;
}

}  // namespace

status pisi_predlozak_pdv(platform::env& e, const std::string& path) {
  // The blank workbook lies beside the target under a longer name, so the target path is not
  // touched until the final save.
  const std::string prazan = path + ".prazan.xlsx";
  if (auto st = xlsx::write_blank(e, prazan); !st.ok()) return st;
  auto wb = xlsx::workbook::open(prazan);
  if (!wb) return wb.error();
  // The workbook reads its sheets from the file when they are written.
  struct pospremi {
    // Removes the blank file when the function is left. The return value, and with it the save, is
    // evaluated before destructors run, so the file is still there while the workbook reads from
    // it. The path is held by reference, which is valid because the string was declared earlier
    // and so outlives this object.
    platform::env& e;
    const std::string& put;
    ~pospremi() { (void)e.remove(put); }
  } pospremi{e, prazan};
  std::vector<std::pair<const char*, const char*>> tekstovi = {
      {"A1", "PRIJAVA POREZA NA DODANU VRIJEDNOST - obrazac PDV"},
      {"A2", "Porezni obveznik (naziv, adresa):"},
      {"H2", "Porezni zastupnik (naziv, adresa):"},
      {"M2", "Porezna ispostava (naziv, broj):"},
      {"A6", "OIB:"},
      {"H6", "OIB:"},
      {"M6", "Razdoblje:"},
      {"A8", "Opis"},
      {"O8", "Vrijednost / osnovica"},
      {"P8", "PDV"},
      {"P67", "broj nekretnina"},
      {"G76", "iznos:"},
  };
  for (const auto& [a, t] : tekstovi)
    if (auto st = wb->set_text(1, a, t); !st.ok()) return st;
  for (const redak_predloska& r : opisi())
    if (auto st = wb->set_text(1, "A" + std::to_string(r.redak), r.opis); !st.ok()) return st;
  // The sums cover exactly the input rows of each section. O37 stops at row 51 but P37 runs to 52,
  // since III.15 has a tax and no base. With 500 of tax in II, 700 in III and 50 in P54, P53 shows
  // -200 and P55 shows -150. A new line inside a section needs its range widened here as well as a
  // caption and a cell address.
  const std::vector<std::pair<const char*, const char*>> formule = {
      {"O9", "O10+O21"},       {"O10", "SUM(O11:O20)"}, {"O21", "SUM(O22:O36)"},
      {"P21", "SUM(P22:P36)"}, {"O37", "SUM(O38:O51)"}, {"P37", "SUM(P38:P52)"},
      {"P53", "P21-P37"},      {"P55", "P53+P54"},      {"O60", "SUM(O61:O65)"},
  };
  for (const auto& [a, f] : formule)
    if (auto st = wb->set_formula(1, a, f); !st.ok()) return st;
  return wb->save(e, path);
}

}  // namespace tax
