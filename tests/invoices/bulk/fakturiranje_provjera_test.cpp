// The invoicing file is looked over whole before anything of it is stored:
// a file of another kind, one cut short, a record whose fields moved and a
// field that does not read as the export writes it are each told with the
// line and the field, and a whole file passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoices/bulk/usdatoteka.h"

namespace {

using invoices::linije_datoteke;
using invoices::provjeri_fakturiranje;

// An invoice record of 33 fields and a line record of 11, as the export
// writes them; `polja` replaces fields (from 1) of the invoice record.
std::string racun(std::vector<std::pair<int, std::string>> polja = {}) {
  // Fields that belong together agree with each other: 85,20 without VAT plus 25 % is the total of
  // 106,50 in field 14, and the OIB in field 23 has a valid check digit. Fields 3 to 5 and 6 to 8
  // are year, month and day of the invoice date and the due date. The defaults have to pass the
  // check whole, since each faulty case below changes one thing and expects a message about that
  // thing.
  std::vector<std::string> f = {"S",        "43",        "2024",       "3",          "5",
                                "2024",     "3",         "20",         "-",          "-",
                                "AB000043", "-",         "43-1-1",     "    106,50", "0.00",
                                "0.00",     "     85,20", "0.00",      "",           "-",
                                "77",       "Kupac",     "12345678903", "01.03.2024", "31.03.2024",
                                "Ilica 1",  "Zagreb",    "",           "",           "",
                                "",         "napomena",  ""};
  // Numbers count from 1 as in the messages, so {14, "..."} replaces f[13]. A caller must keep
  // them within 1 to 33, because the index is not checked here.
  for (auto& [n, v] : polja) f[n - 1] = v;
  std::string l;
  // The last field gets its semicolon too, so a whole record ends in ";" and the number of
  // semicolons equals the number of fields.
  for (const auto& v : f) l += v + ";";
  return l;
}
// Two pieces at 53,25 make the 106,50 of the invoice, and 2 x 42,60 its 85,20 without VAT. Field 6
// carries the key that racun() puts in its field 11.
const std::string stavka =
    "F;usluga;kom;          2,000;       53,25000;AB000043;L1;1000;25;42,60000;106,50;";

std::string datoteka(const std::vector<std::string>& zapisi) {
  std::string s;
  for (const auto& z : zapisi) s += "\r\n" + z;
  return s;
}

// Gives an empty string for a file that passes and the message for one that does not, so a test
// compares both outcomes in the same way. The error kind is checked here once for all the cases.
std::string poruka(const std::string& bytes) {
  auto st = provjeri_fakturiranje(linije_datoteke(bytes), "KIR_43_43.txt");
  if (st.ok()) return "";
  EXPECT_EQ(st.kind(), platform::error_kind::invalid_input);
  return st.message();
}

TEST(provjera_fakturiranja, a_whole_file_passes) {
  // Both line records carry AB000043, also the one placed after invoice AB000044, and the file is
  // still expected to pass: the look-over does not tie a line to the invoice above it.
  EXPECT_EQ(poruka(datoteka({racun(), stavka, racun({{2, "44"}, {11, "AB000044"}}), stavka})), "");
  // No dates, a blank service period, a storno.
  EXPECT_EQ(poruka(datoteka({racun({{6, "0"}, {7, "0"}, {8, "0"}, {14, "   -106,50"},
                                    {24, "  .  .    "}, {25, "  .  .    "}}),
                             "F;povrat;kom;         -1,000;      106,50000;AB000043;L2;1000;25;"
                             "85,20000;-106,50;"})),
            "");
  // A record of an invoice without a number gives no row; another one does.
  EXPECT_EQ(poruka(datoteka({racun({{2, ""}}), racun({{11, "AB000045"}})})), "");
}

// In the last two cases the encoding is at fault. The Č of "Kupac Čakovec" stays in the UTF-8 of
// this source, and the file is told as UTF-8. In the other one \xE8 is a proper windows-1250
// letter but breaks UTF-8 before the semicolon, so the message is about \x81, byte 129, which has
// no character in windows-1250.
TEST(provjera_fakturiranja, what_is_no_whole_invoicing_file_is_told) {
  const std::string cijela = datoteka({racun(), stavka});
  std::string smece(2000, '\0');
  // The bytes are the same on each run. Neighbours differ by 7919 mod 251 = 138, so "S" (83) is
  // followed by 221 and not by ";" (59): the garbage cannot hold the start of an invoice record by
  // chance.
  for (size_t i = 0; i < smece.size(); ++i) smece[i] = static_cast<char>((i * 7919 + 13) % 251);
  const std::string pocetak = "Datoteka KIR_43_43.txt ", kraj = " Ništa nije upisano.";
  struct {
    const char* sto;
    // Holds just the middle of the message; `pocetak` and `kraj` are put around it in the loop.
    std::string bytes, poruka;
  } slucajevi[] = {
      {"garbage", smece,
       "nije datoteka fakturiranja: u njoj nema nijednog zapisa računa (redak \"S;\" s brojem "
       "računa)."},
      {"an empty file", "", "nije datoteka fakturiranja: u njoj nema nijednog zapisa računa "
                            "(redak \"S;\" s brojem računa)."},
      {"lines alone", datoteka({stavka}),
       "nije datoteka fakturiranja: u njoj nema nijednog zapisa računa (redak \"S;\" s brojem "
       "računa)."},
      {"a student-service file", "1;U-12;2024;3;5;2024;3;20;;;Ana;Anić;;100,00;;;;;\r\n",
       "nije datoteka fakturiranja: u njoj nema nijednog zapisa računa (redak \"S;\" s brojem "
       "računa)."},
      {"an e-invoice",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice><ID>43</ID></Invoice>\n",
       "nije datoteka fakturiranja nego XML dokument (na primjer e-račun)."},
      {"cut inside its last line", cijela.substr(0, cijela.size() - 30),
       "nije cijela: zadnji redak (3, zapis stavke) je prekinut, ima 5 od 11 polja. Zatražite "
       "datoteku ponovo."},
      {"cut inside its last invoice", datoteka({racun(), stavka, racun().substr(0, 120)}),
       "nije cijela: zadnji redak (4, zapis računa) je prekinut, ima 24 od 33 polja. Zatražite "
       "datoteku ponovo."},
      {"cut at a field's end", cijela.substr(0, cijela.size() - 1),
       "nije cijela: zadnji redak (3, zapis stavke) je prekinut, ima 10 od 11 polja. Zatražite "
       "datoteku ponovo."},
      {"a line end inside a note", datoteka({racun({{32, "prvi\r\ndrugi"}}), stavka}),
       "je oštećena: zapis računa u retku 2 ima 31 polja, a mora imati 33 (tekst s \";\" ili s "
       "prijelazom u novi redak pomiče polja iza sebe)."},
      {"a semicolon in a description",
       datoteka({racun(), "F;usluga; popravak;kom;2,000;53,25000;AB000043;L1;1000;25;42,60000;"
                          "106,50;"}),
       "je oštećena: zapis stavke u retku 3 ima 12 polja, a mora imati 11 (tekst s \";\" ili s "
       "prijelazom u novi redak pomiče polja iza sebe)."},
      {"a total with letters", datoteka({racun({{14, "  1O6,5X"}}), stavka}),
       "nije ispravna: u retku 2 polje 14 (iznos s PDV-om) „1O6,5X“ nije ispravan iznos."},
      {"a thousands point", datoteka({racun({{17, "  1.085,20"}}), stavka}),
       "nije ispravna: u retku 2 polje 17 (iznos bez PDV-a) „1.085,20“ nije ispravan iznos."},
      {"a blank total", datoteka({racun({{14, "          "}}), stavka}),
       "nije ispravna: u retku 2 polje 14 (iznos s PDV-om) je prazno, a mora imati iznos."},
      {"a book number with a letter", datoteka({racun({{2, "4S"}}), stavka}),
       "nije ispravna: u retku 2 polje 2 (broj računa u knjizi) „4S“ nije cijeli broj."},
      {"an invoice date that is none", datoteka({racun({{4, "13"}}), stavka}),
       "nije ispravna: u retku 2 polja 3 do 5 (datum računa) „5.13.2024“ nije ispravan datum "
       "(DD.MM.GGGG, dan koji postoji)."},
      {"a due date of letters", datoteka({racun({{8, "2O"}}), stavka}),
       "nije ispravna: u retku 2 polja 6 do 8 (datum valute) „2O.3.2024“ nije ispravan datum "
       "(DD.MM.GGGG, dan koji postoji)."},
      {"a service period that is no day", datoteka({racun({{25, "31.02.2024"}}), stavka}),
       "nije ispravna: u retku 2 polje 25 (datum kraja razdoblja) „31.02.2024“ nije ispravan "
       "datum (DD.MM.GGGG, dan koji postoji)."},
      {"a quantity with letters",
       datoteka({racun(), "F;usluga;kom;dva;53,25000;AB000043;L1;1000;25;42,60000;106,50;"}),
       "nije ispravna: u retku 3 polje 4 (količina) „dva“ nije ispravan iznos."},
      {"an amount to pay with a point",
       datoteka({racun(), "F;usluga;kom;2,000;53,25000;AB000043;L1;1000;25;42,60000;106.50;"}),
       "nije ispravna: u retku 3 polje 11 (iznos za naplatu) „106.50“ nije ispravan iznos."},
      {"a line number with decimals",
       datoteka({racun(), "F;usluga;kom;2,000;53,25000;AB000043;L1;10,5;25;42,60000;106,50;"}),
       "nije ispravna: u retku 3 polje 8 (redni broj) „10,5“ nije cijeli broj."},
      {"an OIB whose check digit fails", datoteka({racun({{23, "12345678901"}}), stavka}),
       "nije ispravna: u retku 2 polje 23 (OIB kupca) „12345678901“ nije ispravan OIB"},
      {"saved again in UTF-8", datoteka({racun({{22, "Kupac Čakovec"}}), stavka}),
       "je u kodu UTF-8, a datoteka fakturiranja piše se u kodu windows-1250 (kako je piše "
       "ispis \"datoteka\"). Spremite je ponovo u kodu windows-1250."},
      {"a byte windows-1250 lacks", datoteka({racun({{22, "Kupac \x81 \xE8"}}), stavka}),
       "nije u kodu windows-1250: u retku 2 bajt 129 nije znak toga koda."},
  };
  for (const auto& c : slucajevi) {
    SCOPED_TRACE(c.sto);
    const std::string p = poruka(c.bytes);
    // For this case just the beginning is compared, as the message goes on after "nije ispravan
    // OIB" with text the table does not fix.
    if (std::string_view(c.sto) == "an OIB whose check digit fails")
      EXPECT_TRUE(p.starts_with(pocetak + c.poruka)) << p;
    else
      EXPECT_EQ(p, pocetak + c.poruka + kraj);
  }
}

// An amount goes in only when the field it goes into holds it.
TEST(provjera_fakturiranja, an_amount_too_large_for_its_field_is_told) {
  invoices::polja_fakturiranja polja;
  // Narrows the total to 10 characters with 2 decimals. "123456789,00" reads well as an amount but
  // takes 12, so what fails is its size and not its form.
  polja.iznos = {10, 2, "svotaifa"};
  const std::string f = datoteka({racun({{14, "123456789,00"}}), stavka});
  // The ordinary file passes with the same narrowed field, which shows that the failure below
  // comes from the large total and not from the changed limits.
  EXPECT_TRUE(provjeri_fakturiranje(linije_datoteke(datoteka({racun(), stavka})), "f.txt", polja)
                  .ok());
  auto st = provjeri_fakturiranje(linije_datoteke(f), "f.txt", polja);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.message(),
            "Datoteka f.txt nije ispravna: u retku 2 polje 14 (iznos s PDV-om) iznos "
            "„123456789,00“ ne stane u polje svotaifa (10 znakova, 2 decimale). Ništa nije "
            "upisano.");
}

}  // namespace
