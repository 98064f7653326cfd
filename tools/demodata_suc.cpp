#include "demodata_suc.h"

#include <functional>
#include <string>
#include <vector>

#include "demodata_books.h"
#include "demodata_chart.h"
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

status make_table(platform::env& e, const std::string& path, std::vector<dbf::field_def> fields,
                  const std::vector<fill_fn>& records) {
  dbf::table_def def;
  def.name = platform::file_name(path);
  def.fields = std::move(fields);
  auto t = dbf::table::create(e, path, def, {.index_file = false});
  if (!t) return t.error();
  for (const fill_fn& fill : records) {
    dbf::record r = (*t)->blank();
    if (auto st = fill(r); !st.ok()) return st;
    if (auto n = (*t)->append(r); !n) return n.error();
  }
  return (*t)->flush();
}

status all(std::initializer_list<status> steps) {
  for (const status& st : steps)
    if (!st.ok()) return st;
  return {};
}

// The code of January's bill run of a kind of charge.
std::string run_code(int year, std::string_view sifratec) {
  const int yy = year % 100;
  return "S" + std::string(yy < 10 ? "0" : "") + std::to_string(yy) + "01" + std::string(sifratec);
}

std::string digits(rng& r, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + r.below(10));
  return out;
}

}  // namespace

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
    int64_t cent;
  };
  const usluga usluge[] = {{"PREH", "Prehrana učenika", unit_code(kuhinja), "5", 2800},
                           {"BOR", "Produženi boravak", unit_code(boravak), "6", 4000}};
  std::vector<fill_fn> tecaj;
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
  std::vector<ucenik> ucenici;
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
      if (k == 1 && u.razred[0] > '4') continue;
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
