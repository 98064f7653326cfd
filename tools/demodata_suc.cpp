/*
 * Writes two separate sets of import data for the demo school: a month of pupil employment
 * contracts as two text files, and the pupils with their January charges as DBF tables. The
 * contracts are built once as records and then printed in both layouts, so the two files tell the
 * same story. The tables are described by lists of small filling functions, which `make_table`
 * runs one by one against blank records; whatever those functions refer to must live until that
 * call returns. The tables hang together by their codes: sifratec for the kind of charge, sifracov
 * for the pupil and codedok for the bill run. Each of the two writers draws from its own
 * generator, derived from the seed.
 */
#include "demodata_suc.h"

#include <functional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "demodata_books.h"
#include "demodata_chart.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"

namespace demodata {

namespace {

namespace dbf = platform::dbf;
using dbf::character;
using dbf::date_field;
using dbf::logical;
using dbf::numeric;
using platform::date;
using platform::decimal;
using platform::status;

using fill_fn = std::function<status(dbf::record&)>;

// Creates the table at `path`, without an index file, and appends one record for each function in
// `records`. The first error ends the work and is returned. An empty list gives a table with its
// fields and no rows.
status make_table(platform::env& e, const std::string& path, std::vector<dbf::field_def> fields,
                  const std::vector<fill_fn>& records) {
  dbf::table_def def;
  def.name = platform::file_name(path);
  def.fields = std::move(fields);
  auto t = dbf::table::create(e, path, def, {.index_file = false});
  if (!t) return t.error();
  for (const fill_fn& fill : records) {
    // A new blank record each time: fields that the function does not set stay blank, and nothing
    // is left over from the row before.
    dbf::record r = (*t)->blank();
    if (auto st = fill(r); !st.ok()) return st;
    if (auto n = (*t)->append(r); !n) return n.error();
  }
  return (*t)->flush();
}

// The first failure in the list, or success. The calls in the braces have all run by the time this
// is entered, so a failed one does not stop those after it; `make_table` then leaves the record
// out.
status all(std::initializer_list<status> steps) {
  for (const status& st : steps)
    if (!st.ok()) return st;
  return {};
}

// The code of January's bill run of a kind of charge.
std::string run_code(int year, std::string_view sifratec) {
  // For 2024 and "PREH" this gives "S2401PREH", for 2007 "S0701PREH". The same code ties a run in
  // racun.dbf to its rows in obracun.dbf, and it has to fit their codedok field of 10 characters,
  // which leaves 5 for sifratec.
  const int yy = year % 100;
  return "S" + std::string(yy < 10 ? "0" : "") + std::to_string(yy) + "01" + std::string(sifratec);
}

// The first digit may be 0, so callers that need a number without a leading zero draw that digit
// themselves.
std::string digits(rng& r, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + r.below(10));
  return out;
}

// A contract of the employment service: a pupil's work for an employer,
// invoiced to the employer.
struct ugovor {
  std::string broj;
  date datum, datum_ugovora;
  std::string sifra, razred, ime, prezime;
  // The gross pay is the net and the two contributions together; the commission stands outside it.
  decimal bruto, mio, ozljede, neto, provizija;
  std::string opis;
  std::string sifra_poslodavca, poslodavac, oib, adresa, mjesto, tel, mail, kontakt;
};

// A whole number of cents as the service's program writes an amount: a
// decimal comma, no thousands.
std::string iznos(const decimal& v) {
  // 1234.5 becomes "1234,50".
  std::string t = v.to_string(2);
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

// `text` cut or filled with blanks to `n` bytes, on the left or the right.
std::string stupac(std::string text, size_t n, bool desno = false) {
  // The length is counted in bytes, so the text must already be in a single-byte encoding: in
  // UTF-8 a letter such as Č takes two, which would move the columns after it, and a cut could
  // split it. Too long a text loses its end, also when aligned right. "12,50" aligned right in 9
  // bytes gets four blanks before it.
  if (text.size() > n) text.resize(n);
  const std::string fill(n - text.size(), ' ');
  return desno ? fill + text : text + fill;
}

// 7 becomes "07" and 12 stays "12"; a longer number is not cut.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Layout 1: every field closed by ";", the first one a running number the
// import does not read.
std::string linija_polja(size_t n, const ugovor& u) {
  // The place in the list is what identifies a field, so the empty strings must stay: without them
  // the later fields would move up. Nothing is quoted, so no value may contain ";".
  const std::string fields[] = {
      std::to_string(n),
      u.broj,
      std::to_string(u.datum.year()),
      two(u.datum.month()),
      two(u.datum.day()),
      std::to_string(u.datum_ugovora.year()),
      two(u.datum_ugovora.month()),
      two(u.datum_ugovora.day()),
      u.sifra,
      u.razred,
      u.ime,
      u.prezime,
      "",
      iznos(u.bruto),
      iznos(u.mio),
      iznos(u.ozljede),
      iznos(u.neto),
      iznos(u.provizija),
      u.opis,
      "prosinac " + std::to_string(u.datum.year()),
      u.sifra_poslodavca,
      u.poslodavac,
      u.oib,
      "",
      "",
      u.adresa,
      u.mjesto,
      u.tel,
      "",
      u.mail,
      u.kontakt,
      "poslodavac učeničkog servisa",
  };
  std::string out;
  // The last field is closed by ";" as well, so a line has as many of them as fields, 32.
  for (const std::string& f : fields) out += f + ";";
  return out;
}

// Layout 2: fixed columns (the employer in 1-36, the OIB in 37-47, the
// contract in 49-57, the invoice date as dd.mm.yy in 67-74, the gross pay
// in 76-84, the net in 86-94, the two contributions in 106-114 and
// 116-124, the commission in 126-134).
// In windows-1250, as the file is written: a column counts its bytes.
std::string cp(std::string_view utf8) { return platform::codepage::cp1250().from_utf8_lossy(utf8); }

std::string linija_stupaca(const ugovor& u) {
  // The single blanks are columns 48, 75, 85, 95, 115 and 125; the pupil's code takes 58-66 and
  // the class 96-105. Just the employer's name goes through `cp`, as the other pieces are made of
  // ASCII characters, where a byte is a character in both encodings. Changing one width moves
  // everything to its right.
  std::string out = stupac(cp(u.poslodavac), 36) + stupac(u.oib, 11) + " " + stupac(u.broj, 9) +
                    stupac(u.sifra, 9) + two(u.datum.day()) + "." + two(u.datum.month()) + "." +
                    two(u.datum.year() % 100) + " " + stupac(iznos(u.bruto), 9, true) + " " +
                    stupac(iznos(u.neto), 9, true) + " " + stupac(u.razred, 10) +
                    stupac(iznos(u.mio), 9, true) + " " + stupac(iznos(u.ozljede), 9, true) + " " +
                    stupac(iznos(u.provizija), 9, true);
  return out;
}

}  // namespace

std::string student_service_file(int year, bool columns) {
  // The fixed columns go under .csv and the fields closed by ";" under .txt: for 2024 the names
  // are ugovori_12_2024.csv and ugovori_12_2024.txt.
  return "ugovori_12_" + std::to_string(year) + (columns ? ".csv" : ".txt");
}

status write_student_service(platform::env& e, const std::string& dir, int year, uint64_t seed,
                             const std::vector<partner>& partners) {
  if (auto st = e.make_dirs(dir); !st.ok()) return st;
  // Separate from the generator of `write_pupils`, so a draw added here leaves the pupils
  // unchanged, though it shifts the later draws in this function.
  rng r(seed * 53 + 11);
  // The employers: the school's customers that are firms, then two the
  // school's registers do not know.
  struct poslodavac {
    std::string naziv, oib, adresa, mjesto, tel, mail;
  };
  std::vector<poslodavac> poslodavci;
  // At most four. Partners from other member states are passed over because they have no OIB,
  // which both layouts print.
  for (const partner& p : partners)
    if (p.kupac && p.obveznik_pdv && p.drzava.empty() && poslodavci.size() < 4)
      poslodavci.push_back({std::string(p.komitent), p.oib,
                            std::string(p.adresa) + " " + std::string(p.kbr),
                            std::string(p.zip) + " " + std::string(p.mjesto), p.tel, p.mail});
  for (const auto& [naziv, adresa, mail] :
       {std::tuple{"Trgovina Bilogora d.o.o.", "Ulica Ljudevita Gaja 12",
                   "info@trgovina-bilogora.hr"},
        std::tuple{"Ugostiteljski obrt Kod Mate", "Trg kralja Tomislava 9", "kodmate@gmail.com"}}) {
    // An OIB: a first digit from 1 to 9, nine more digits, and the control digit worked out from
    // those ten.
    const std::string ten = std::to_string(1 + r.below(9)) + digits(r, 9);
    poslodavci.push_back({naziv, ten + mod11_10(ten), adresa, "33000 Virovitica",
                          "033/" + digits(r, 3) + "-" + digits(r, 3), mail});
  }
  static constexpr std::string_view first_names[] = {"Lea", "Matej", "Dora", "Roko", "Tena",
                                                     "Borna", "Klara", "Fran"};
  static constexpr std::string_view surnames[] = {"Perić", "Grgić", "Šimić", "Lovrić",
                                                  "Kolar", "Đurić", "Bošnjak", "Radić"};
  static constexpr std::string_view poslovi[] = {"pomoć u trgovini", "dostava letaka",
                                                 "pomoć pri inventuri", "rad u kuhinji",
                                                 "pomoć u skladištu"};
  std::vector<ugovor> ugovori;
  for (int n = 0; n < 10; ++n) {
    // The employers take turns. The list is never empty, as two are added above whatever the
    // partners are; with six of them, contracts 7 to 10 go to the first four again.
    const poslodavac& p = poslodavci[static_cast<size_t>(n) % poslodavci.size()];
    ugovor u;
    u.broj = "US-" + two(n + 1) + "/" + std::to_string(year % 100);
    // Invoiced on the last day of the year for contracts made from 1 to 10 December. These days
    // exist in every year, so the dates are taken without a check.
    u.datum = *date::from_ymd(year, 12, 31);
    u.datum_ugovora = *date::from_ymd(year, 12, static_cast<int>(r.between(1, 10)));
    u.sifra = "U" + std::to_string(2001 + n);
    u.razred = std::to_string(r.between(1, 4)) + "." + static_cast<char>('a' + r.below(3));
    u.ime = first_names[r.below(std::size(first_names))];
    u.prezime = surnames[r.below(std::size(surnames))];
    // The pupil's net pay; the contributions on it (5 % for pension
    // insurance, 0.5 % for injury at work) and the service's commission
    // (12 %) are the employer's to pay on top.
    u.neto = decimal::from_units(r.between(8000, 60000), 2);
    u.mio = (u.neto * decimal::from_units(5, 2)).rounded(2);
    u.ozljede = (u.neto * decimal::from_units(5, 3)).rounded(2);
    u.provizija = (u.neto * decimal::from_units(12, 2)).rounded(2);
    u.bruto = u.neto + u.mio + u.ozljede;
    u.opis = std::string(poslovi[r.below(std::size(poslovi))]);
    // The same remainder that picked the employer, so an employer keeps one code, from "P01" on,
    // in all its contracts.
    u.sifra_poslodavca = "P" + two(static_cast<int>(n % poslodavci.size()) + 1);
    u.poslodavac = p.naziv;
    u.oib = p.oib;
    u.adresa = p.adresa;
    u.mjesto = p.mjesto;
    u.tel = p.tel;
    u.mail = p.mail;
    u.kontakt = u.ime + " " + u.prezime;
    ugovori.push_back(std::move(u));
  }
  // The fields' file is made in UTF-8 and turned into windows-1250 whole;
  // the columns' file is made in windows-1250, so that its columns hold.
  std::string polja, stupci;
  // Each heading is as wide as its column and the blank after it, so the headings start where the
  // columns of `linija_stupaca` do. "UČENIK" is converted first, since its Č would otherwise count
  // as two bytes.
  stupci = stupac("POSLODAVAC", 36) + stupac("OIB", 12) + stupac("UGOVOR", 9) + stupac(cp("UČENIK"), 9) +
           "DATUM    " + stupac("BRUTO", 10) + stupac("NETO", 10) + stupac("RAZRED", 10) +
           stupac("MIO", 10) + stupac("OZLJEDE", 10) + "PROVIZIJA\r\n";
  for (size_t n = 0; n < ugovori.size(); ++n) {
    polja += linija_polja(n + 1, ugovori[n]) + "\r\n";
    stupci += linija_stupaca(ugovori[n]) + "\r\n";
  }
  // This conversion is strict where `cp` is lossy: a letter that windows-1250 does not have gives
  // an error. It comes before both writes, so in that case neither file is written.
  auto bytes = platform::codepage::cp1250().from_utf8(polja);
  if (!bytes) return bytes.error();
  if (auto st = e.write_file_atomic(platform::join_path(dir, student_service_file(year, false)),
                                    *bytes);
      !st.ok())
    return st;
  return e.write_file_atomic(platform::join_path(dir, student_service_file(year, true)), stupci);
}

// Writes the tables in turn and stops at the first that fails; those already made stay in the
// folder.
status write_pupils(platform::env& e, const std::string& dir, int year, uint64_t seed) {
  if (auto st = e.make_dirs(dir); !st.ok()) return st;
  rng r(seed * 31 + 5);
  static constexpr std::string_view first_names[] = {"Ana",  "Marko", "Lucija", "Ivan",  "Petra",
                                                     "Luka", "Sara",  "Filip",  "Ema",   "Jakov",
                                                     "Mia",  "David", "Lana",   "Karlo", "Nika"};
  static constexpr std::string_view surnames[] = {"Horvat", "Kovačević", "Babić",  "Marić",
                                                  "Jurić",  "Novak",     "Knežević", "Vuković",
                                                  "Matić",  "Tomić",     "Pavlović", "Božić"};
  static constexpr std::string_view classes[] = {"1.a", "1.b", "2.a", "2.b", "3.a", "3.b",
                                                 "4.a", "4.b", "5.a", "5.b", "6.a", "6.b",
                                                 "7.a", "7.b", "8.a", "8.b"};
  // Meals for every pupil, day care for the first four grades: each its
  // own kind of charge with the accounts its invoices post on.
  struct usluga {
    std::string_view sifratec, imetec, soje, pozicija;
    // The price of one day, in hundredths.
    int64_t cent;
  };
  const usluga usluge[] = {{"PREH", "Prehrana učenika", unit_code(kuhinja), "5", 2800},
                           {"BOR", "Produženi boravak", unit_code(boravak), "6", 4000}};
  std::vector<fill_fn> tecaj;
  // The functions keep references to the elements of `usluge`, which outlives the `make_table`
  // call that runs them.
  for (const usluga& u : usluge)
    tecaj.push_back([&u](dbf::record& x) {
      return all({x.set_text("sifratec", u.sifratec), x.set_text("imetec", u.imetec),
                  x.set_text("racun1", kupci), x.set_text("racun9", "96615"),
                  x.set_text("racun", "66151"), x.set_text("soje", u.soje),
                  x.set_text("pozicija", u.pozicija)});
    });
  if (auto st = make_table(e, dir + "/tecaj.dbf",
                           {character("sifratec", 10), character("imetec", 40),
                            character("racun1", 10), character("racun9", 10),
                            character("racun", 10), character("soje", 10),
                            character("pozicija", 10)},
                           tecaj);
      !st.ok())
    return st;

  struct ucenik {
    std::string sifracov, ime, prezime, razred, oibrod;
  };
  // Filled completely before the functions below take references to its elements, because a
  // growing vector moves them.
  std::vector<ucenik> ucenici;
  // Four pupils in each of 16 classes make 64, with the codes 1001 to 1064.
  for (size_t c = 0; c < std::size(classes); ++c)
    for (int n = 0; n < 4; ++n) {
      ucenik u;
      u.sifracov = std::to_string(1000 + ucenici.size() + 1);
      u.ime = first_names[r.below(std::size(first_names))];
      u.prezime = surnames[r.below(std::size(surnames))];
      u.razred = classes[c];
      const std::string ten = std::to_string(1 + r.below(9)) + digits(r, 9);
      u.oibrod = ten + mod11_10(ten);
      ucenici.push_back(std::move(u));
    }
  std::vector<fill_fn> ljudi;
  for (const ucenik& u : ucenici)
    ljudi.push_back([&u](dbf::record& x) {
      // The number drawn above goes into oibrod; the fields oib and skom are left blank.
      return all({x.set_text("sifracov", u.sifracov), x.set_text("ime", u.ime),
                  x.set_text("prezime", u.prezime), x.set_text("razred", u.razred),
                  x.set_text("adresa", "Ulica Matije Gupca 1"), x.set_text("zip", "33000"),
                  x.set_text("posta", "Virovitica"), x.set_text("oibrod", u.oibrod),
                  x.set_text("platitelj", "roditelj: " + u.prezime)});
    });
  if (auto st = make_table(e, dir + "/ljudi.dbf",
                           {character("sifracov", 10), character("ime", 30),
                            character("prezime", 30), character("razred", 10),
                            character("adresa", 40), character("zip", 5), character("posta", 30),
                            character("oib", 11), character("platitelj", 40),
                            character("oibrod", 11), character("skom", 10)},
                           ljudi);
      !st.ok())
    return st;

  // The bill runs of January, not yet invoiced: meals for everyone, day
  // care for the first four grades.
  const date datrac = *date::from_ymd(year, 1, 31);
  std::vector<fill_fn> racun;
  // `k` is captured by value, because the functions run after the loop has ended. The due date is
  // 15 days after 31 January, 15 February. prehiceno and codekir are not set, as the runs have no
  // invoice yet.
  for (size_t k = 0; k < std::size(usluge); ++k)
    racun.push_back([&, k](dbf::record& x) {
      return all({x.set_text("codedok", run_code(year, usluge[k].sifratec)),
                  x.set_number("brojrac", decimal(static_cast<int64_t>(k + 1))),
                  x.set_date("datrac", datrac), x.set_date("rokrac", datrac.plus_days(15)),
                  x.set_text("sifratec", usluge[k].sifratec), x.set_number("mjesec", decimal(1)),
                  x.set_number("godina", decimal(year)),
                  x.set_text("napomena", std::string(usluge[k].imetec) + " za 01/" +
                                             std::to_string(year))});
    });
  if (auto st = make_table(e, dir + "/racun.dbf",
                           {character("codedok", 10), numeric("brojrac", 10, 0),
                            date_field("datrac"), date_field("rokrac"), character("sifratec", 10),
                            numeric("mjesec", 2, 0), numeric("godina", 4, 0),
                            character("napomena", 100), logical("prehiceno"),
                            character("codekir", 10)},
                           racun);
      !st.ok())
    return st;

  std::vector<fill_fn> obracun;
  for (size_t k = 0; k < std::size(usluge); ++k)
    for (const ucenik& u : ucenici) {
      // The second service is day care. The first character of the class is its grade, so "4.b" is
      // charged and "5.a" passed over; this relies on grades of one digit. Meals give 64 rows and
      // day care 32.
      if (k == 1 && u.razred[0] > '4') continue;
      // Drawn here and not inside the function, then captured by value, so that the amount and the
      // number of days in a row agree: 20 days of meals at 2800 make 56000 hundredths, 560.00.
      const int64_t dana = r.between(15, 21);
      obracun.push_back([&, k, dana](dbf::record& x) {
        return all({x.set_text("codedok", run_code(year, usluge[k].sifratec)),
                    x.set_text("sifracov", u.sifracov), x.set_text("sifratec", usluge[k].sifratec),
                    x.set_number("iznosmje", decimal::from_units(usluge[k].cent * dana, 2)),
                    x.set_number("dana", decimal(dana))});
      });
    }
  if (auto st = make_table(e, dir + "/obracun.dbf",
                           {character("codedok", 10), character("sifracov", 10),
                            character("sifratec", 10), numeric("iznosmje", 12, 2),
                            numeric("dana", 3, 0), character("napomena", 100),
                            character("ssub", 5), numeric("iznossub", 12, 2),
                            character("brpr", 20), character("codekir", 10)},
                           obracun);
      !st.ok())
    return st;
  // Two tables with the same fields and no rows.
  for (const char* name : {"ugo", "subv"})
    if (auto st = make_table(e, dir + "/" + name + ".dbf",
                             {character("sifracov", 10), character("sifratec", 10),
                              character("imeugo", 20), character("ssub", 5),
                              character("imesub", 40)},
                             {});
        !st.ok())
      return st;
  return {};
}

}  // namespace demodata
