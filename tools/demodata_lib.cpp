#include "demodata_lib.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "app/obaze.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/dataset.h"
#include "demodata_books.h"
#include "demodata_chart.h"
#include "demodata_plan.h"
#include "demodata_random.h"
#include "demodata_registers.h"
#include "demodata_suc.h"
#include "demodata_year.h"
#include "ledger/novitemps.h"
#include "plan/popuni.h"
#include "plan/proracun.h"
#include "plan/stavke.h"
#include "platform/codepage.h"
#include "platform/dbf/table.h"
#include "platform/docx.h"
#include "platform/memfile.h"
#include "platform/process.h"
#include "platform/secret.h"
#include "platform/xlsx.h"
#include "settings_record/catalogue.h"
#include "tax/radna_knjiga_pdv.h"

namespace demodata {

using platform::date;
using platform::decimal;
using platform::error_kind;
using platform::mem_value;
using platform::result;
using platform::status;
namespace dbf = platform::dbf;

namespace {

constexpr std::string_view settings_name = "KORISNIK.MEM";

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The data set's own files already in `dir`, by the name to show.
result<std::string> existing_data(platform::env& e, const std::string& dir) {
  if (!e.exists(dir)) return std::string();
  if (!e.is_dir(dir)) return status(error_kind::invalid_input, "„" + dir + "“ nije mapa.", dir);
  if (e.exists(data::table_path(e, dir, "promet"))) return std::string("promet.dbf");
  auto entries = e.list(dir);
  if (!entries) return entries.error();
  std::set<std::string> names;
  for (const auto& d : *entries)
    if (!d.is_dir) names.insert(lower(d.name));
  if (names.count(lower(settings_name))) return std::string(settings_name);
  for (const auto& t : data::catalogue()) {
    if (t.where == data::location::named) continue;
    const std::string file = t.def.name + ".dbf";
    if (names.count(file)) return file;
  }
  return std::string();
}

// Faults of the generator's own tables, found before anything is written.
status check_registers() {
  auto fault = [](const std::string& what) {
    return status(error_kind::invalid_input, "Demo podaci nisu ispravno složeni: " + what + ".");
  };
  auto accounts = chart();
  for (size_t i = 1; i < accounts.size(); ++i)
    if (!(accounts[i - 1].racun < accounts[i].racun))
      return fault("računski plan nije poredan (" + std::string(accounts[i].racun) + ")");
  std::vector<int> suppliers(vrste_nabave().size()), customers(vrste_prodaje().size());
  rng probe(0);
  for (const partner& p : make_partners(probe))
    ++(p.kupac ? customers : suppliers)[static_cast<size_t>(p.vrsta)];
  for (size_t i = 0; i < vrste_nabave().size(); ++i) {
    const vrsta_nabave& v = vrste_nabave()[i];
    if (!suppliers[i]) return fault("nabava „" + std::string(v.opis) + "“ nema dobavljača");
    for (std::string_view k : {v.konta[0], v.konta[1], v.konta[2], v.obveza, v.imovina})
      if (!k.empty() && !find_konto(k)) return fault("nema računa " + std::string(k));
    if (!find_konto(v.obveza)->komi) return fault("račun " + std::string(v.obveza) + " bez komi");
  }
  for (size_t i = 0; i < vrste_prodaje().size(); ++i) {
    const vrsta_prodaje& v = vrste_prodaje()[i];
    if (!customers[i]) return fault("prodaja „" + std::string(v.opis) + "“ nema kupca");
    for (std::string_view k : {v.potrazivanje, v.obracunati, v.prihod})
      if (!find_konto(k)) return fault("nema računa " + std::string(k));
  }
  for (std::string_view k :
       {"11121", "12421", "23921",  "19311",  "91111",  "23111", "23112", "23113", "23132", "23121",
        "31111", "31321", "31213",  "31216",  "23211",  "32111", "32113", "32115", "63612", "67111",
        "34312", "64132", "652641", "652642", "652643", "01112", "02122", "02211", "02212", "02261",
        "02411", "02912", "02921",  "02926",  "02941",  "92211", "32999"})
    if (!find_konto(k)) return fault("nema računa " + std::string(k));
  return {};
}

platform::mem_variables settings(const ustanova& u, const std::string& dir, int year) {
  auto text = [](std::string_view v) { return mem_value::of_text(std::string(v)); };
  return {
      {"korime1", text(u.naziv)},
      // The street and the house number apart, as the tax e-forms read
      // them (`Ulica`, `Broj`); the prints join `korime2a` (the street,
      // copied from `korime2` at start) and `korime2b`.
      {"korime2", text(u.adresa)},
      {"korime2a", text(u.adresa)},
      {"korime2b", text(u.kbr)},
      {"korzip", text(u.zip)},
      {"kormjesto", text(u.mjesto)},
      {"kornazivzupanije", text(u.zupanija)},
      {"koroib", text(u.oib)},
      {"koriban", text(u.iban)},
      {"korziro", text(u.ziro)},
      {"kormabr", text(u.mabr)},
      {"kortel", text(u.tel)},
      {"korfax", text(u.mob)},
      {"kormail", text(u.mail)},
      {"korwww", text(u.www)},
      {"korkontakt", text(u.racunovodja)},
      // Who compiles the tax e-forms, the tax office and the school's
      // activity (primary education), as the authority's forms want them.
      {"korsastaviola1", text(u.racunovodja.substr(0, u.racunovodja.find(' ')))},
      {"korsastaviola2", text(u.racunovodja.substr(u.racunovodja.find(' ') + 1))},
      {"korbrojispostave", text("3405")},
      {"korsifradjelatnosti", text("P")},
      {"korpodrucjedjelatnosti", text("8520")},
      {"kordisa", text(u.ravnatelj)},
      {"korucstob", mem_value::of_number(decimal(1))},
      {"korgodina", text(std::to_string(year))},
      {"korputbaze", text(dir)},
      {"korracziro", text("11121")},
      {"korracblagajna", text("11311")},
      {"korracblagajna1", text("11312")},
      {"korobveznikpdv", mem_value::of_flag(true)},
      // A VAT payer's invoices carry no note that VAT was not charged.
      {"kornapomenanadnu", text("")},
      {"korracpretporez", text("12421")},
      {"korracobavezapdv", text("23921")},
      // The school cannot deduct all input VAT on some purchases; the share
      // it cannot deduct is a cost of the year.
      {"korracneodbid", text("32999")},
      // The one account of the customers and the one of the suppliers.
      {"korkontokupci", text(kupci)},
      {"korkontodobavljaci", text(dobavljaci)},
      // The statement windows' chooser opens in the program's own
      // workbooks.
      {"kordirproracxls", text(platform::join_path(dir, templates_folder) + "/")},
      {"korkons01", text("matična škola")},
      {"korkons02", text("područne škole")},
      {"korkons03", text("školska kuhinja")},
      {"korkons04", text("produženi boravak")},
  };
}

// The settings record the program reads from the settings above: the
// defaults with the values set over them.
settings::record settings_record(const platform::mem_variables& vars, int year) {
  const date first = *date::from_ymd(year, 1, 1), last = *date::from_ymd(year, 12, 31);
  settings::record r = settings::defaults(first, last);
  for (const auto& [name, value] : vars)
    if (const settings::setting_info* s = settings::find_setting(name))
      (void)settings::assign(r, *s, value);
  return r;
}

// The files that come with the program into its folder: the collation
// table ("nsl2mjv.mem", the letters of windows-1250 in Croatian order) and
// the window colours at their defaults ("boja.mem").
status write_program_files(platform::env& e, const std::string& dir) {
  const auto& hr = platform::collation::croatian();
  std::vector<char> letters;
  for (int c = 32; c < 256; ++c) {
    char32_t cp = platform::codepage::cp1250().code_point(static_cast<char>(c));
    if (cp >= 32 && cp != 127 && !(cp >= 0x80 && cp < 0xA0))
      letters.push_back(static_cast<char>(c));
  }
  std::stable_sort(letters.begin(), letters.end(),
                   [&](char a, char b) { return hr.weight(a) < hr.weight(b); });
  std::string yu =
      platform::codepage::cp1250().to_utf8(std::string(letters.begin(), letters.end()));
  if (auto st = platform::save_mem(e, platform::join_path(dir, "nsl2mjv.mem"),
                                   {{"yu", mem_value::of_text(yu)}});
      !st.ok())
    return st;
  return platform::save_mem(e, platform::join_path(dir, "boja.mem"),
                            {{"boja1", mem_value::of_number(decimal(4928))},
                             {"boja2", mem_value::of_number(decimal(16744448))},
                             {"boja3", mem_value::of_number(decimal(32768))},
                             {"boja4", mem_value::of_number(decimal(16777136))}});
}

// The statement workbooks in the program's template folder, shaped as
// the official blank forms are on the sheets the fills write: the file,
// its sheets and the row tables whose cells the sheets carry.
struct radna_knjiga {
  std::string_view ime;
  int listova;
  std::vector<std::string_view> tablice;
};
const std::vector<radna_knjiga>& radne_knjige() {
  static const std::vector<radna_knjiga> knjige = {
      // PR-RAS "sve" (sheet 4) and S-PR-RAS "ispisi" (sheet 10).
      {"Prorac.xlsx", 10, {"aopprras899", "aopsprras126"}},
      // "Proračun": PR-RAS on sheet 4, the balance sheet on sheet 5.
      {"Proracun.xlsx", 10, {"aopprras992", "aopbilanca316"}},
      // "Proračun, raniji obrasci".
      {"Raniji.xlsx", 10, {"aopizrprras", "aopbil310"}},
      // "Neprofitne": PR-RAS-NPF on sheet 8, the balance sheet on sheet 9.
      {"Neprofitne.xlsx", 10, {"aopprrasnpf169", "aopbilnpf201"}},
      // The county's monthly table.
      {"Lika.xlsx", 3, {"likaprihodi41", "likarashodi"}},
      // The consolidated PR-RAS of groups of units.
      {"prras_sdz.xlsx", 2, {"aopprras995"}},
      {"prras_7_grupa.xlsx", 2, {"aopprras995pgz"}},
      {"prras_3_grupe.xlsx", 2, {"aopprras995gradri"}},
      {"prras_4_grupe_stari.xlsx", 2, {"aopprras899sdz"}},
  };
  return knjige;
}

status write_workbook(platform::env& e, const std::string& path, const radna_knjiga& k) {
  const std::string tools = DEMODATA_TOOLS_DIR;
  std::vector<std::string> args = {platform::join_path(tools, "make_template.py"), path,
                                   "--sheets", std::to_string(k.listova)};
  for (std::string_view t : k.tablice) {
    args.push_back("--layout");
    args.push_back(platform::join_path(platform::join_path(tools, "rowtables"),
                                       std::string(t) + ".txt"));
  }
  auto ran = platform::default_programs().run("python3", args);
  if (!ran) return ran.error();
  if (auto st = platform::exit_status(*ran, "make_template.py"); !st.ok()) return st;
  if (!e.exists(path))
    return status(error_kind::io, "Radna knjiga " + std::string(k.ime) + " nije napravljena.",
                  path);
  return {};
}

// The blank templates of the new documents attached to invoices, the
// workbook of the VAT return, the county table of activities and the
// statement workbooks; a template of the user's own already there stays.
status write_templates(platform::env& e, const std::string& dir) {
  const std::string obrasci = platform::join_path(dir, templates_folder);
  if (auto st = e.make_dirs(obrasci); !st.ok()) return st;
  const std::string docx = platform::join_path(obrasci, "prazno.docx");
  if (!e.exists(docx))
    if (auto st = platform::docx::write_blank(e, docx); !st.ok()) return st;
  const std::string xlsx = platform::join_path(obrasci, "prazno.xlsx");
  if (!e.exists(xlsx))
    if (auto st = platform::xlsx::write_blank(e, xlsx); !st.ok()) return st;
  const std::string pdv = platform::join_path(dir, tax::predlozak_pdv);
  if (!e.exists(pdv))
    if (auto st = tax::pisi_predlozak_pdv(e, pdv); !st.ok()) return st;
  // "tablica za SDŽ" fills a blank sheet from row 13 on.
  const std::string aktivnost = platform::join_path(obrasci, "aktivnost.xlsx");
  if (!e.exists(aktivnost))
    if (auto st = platform::xlsx::write_blank(e, aktivnost); !st.ok()) return st;
  for (const radna_knjiga& k : radne_knjige()) {
    const std::string put = platform::join_path(obrasci, std::string(k.ime));
    if (!e.exists(put))
      if (auto st = write_workbook(e, put, k); !st.ok()) return st;
  }
  return {};
}

// This year's opening balance as its accountant builds it in the program:
// the button "početno stanje" over last year's folder (`korputlane`),
// balance-sheet accounts carried per account, unit and position, the
// customers' and suppliers' accounts invoice by invoice. The codes the
// builder draws from the clock are drawn again from the seed, so that the
// same seed gives the same folder. The rows written.
result<uint64_t> open_year(platform::env& e, const std::string& dir, settings::record kor,
                           code_source& codes) {
  app::workspace ws(e, dir, platform::secret_key::from_bytes({}));
  ws.settings = std::move(kor);
  ws.ime_ = "demo";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) return status(error_kind::io, opened.fatal_message, dir);
  auto m = ledger::prijedlog_novitemps(ws, 9);
  if (!m) return m.error();
  m->codedok = codes.short_code();
  auto done = ledger::oknovitemps(ws, *m);
  if (!done) return done.error();
  if (!done->neravnoteza.empty()) return status(error_kind::invalid_input, done->neravnoteza, dir);
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  dbf::table& t = **promet;
  const uint32_t last = t.count();
  for (uint32_t n = last - static_cast<uint32_t>(done->stavki) + 1; n <= last; ++n)
    if (auto st = t.update(n, [&](dbf::record& r) { return r.set_text("codepro", codes.record_code()); });
        !st.ok())
      return st;
  ws.tables.close_all();
  return static_cast<uint64_t>(done->stavki);
}

// One year's books in `dir`: the registers of the school that `seed`
// makes, and the postings of `year` drawn from `play_seed`. With `lani`,
// last year's end, the year opens with the opening balance the program
// builds from last year's folder and goes on with last year's open
// invoices; `kraj` takes this year's end.
result<summary> write_year(platform::env& e, const options& o, const std::string& dir, int year,
                           uint64_t play_seed, ustanova& school, const prijenos* lani,
                           prijenos* kraj) {
  if (auto st = data::create_dataset(e, dir, dir); !st.ok()) return st;
  rng r(o.seed);
  code_source codes(play_seed);
  school = make_ustanova(r);
  std::vector<partner> partners = make_partners(r);
  rng play(play_seed);
  summary s;
  auto b = books::open(e, dir, codes);
  if (!b) return b.error();
  const date created = *date::from_ymd(year, 1, 1);
  const int64_t plan_scale = std::max<int64_t>(1, static_cast<int64_t>(o.postings / 3000));
  if (auto st = (*b)->write_registers(partners, plan_scale, created); !st.ok()) return st;
  year_options y;
  y.year = year;
  y.postings = o.postings;
  y.kor = settings_record(settings(school, dir, year), year);
  y.progress = o.progress;
  y.lani = lani;
  uint64_t opening = 0;
  if (lani) {
    if (auto st = (*b)->close(); !st.ok()) return st;
    settings::record kor = y.kor;
    kor.korputlane = platform::join_path(dir, last_year_folder) + "/";
    auto rows = open_year(e, dir, std::move(kor), codes);
    if (!rows) return rows.error();
    opening = *rows;
    b = books::open(e, dir, codes);
    if (!b) return b.error();
  }
  auto played = play_year(**b, partners, play_seed == o.seed ? r : play, codes, y);
  if (!played) return played.error();
  if (auto st = (*b)->close(); !st.ok()) return st;
  s.postings = (*b)->postings() + opening;
  s.vouchers = (*b)->vouchers() + (lani ? 1 : 0);
  s.incoming = played->incoming;
  s.outgoing = played->outgoing;
  s.incoming_open = played->incoming_open;
  s.outgoing_open = played->outgoing_open;
  s.accounts = chart().size();
  s.partners = partners.size();
  if (kraj) *kraj = std::move(played->kraj);
  return s;
}

// The year-end closing of a year's books as its accountant makes it in
// the program: the accounts of classes 3 to 8 closed (kind 6) and the
// result carried to class 9 (kind 5), so that an opening balance built from
// the folder is the year's closing trial balance.
result<uint64_t> close_year(platform::env& e, const std::string& dir, settings::record kor) {
  app::workspace ws(e, dir, platform::secret_key::from_bytes({}));
  ws.settings = std::move(kor);
  ws.ime_ = "demo";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) return status(error_kind::io, opened.fatal_message, dir);
  uint64_t rows = 0;
  for (int pstip : {6, 5}) {
    auto m = ledger::prijedlog_novitemps(ws, pstip);
    if (!m) return m.error();
    auto done = ledger::oknovitemps(ws, *m);
    if (!done) return done.error();
    if (!done->neravnoteza.empty())
      return status(error_kind::invalid_input, done->neravnoteza, dir);
    rows += done->stavki;
  }
  ws.tables.close_all();
  return rows;
}

// The year's budget as its accountant makes it in the program: a new
// budget of the working year, its revenue and expense lines filled from
// last year's postings. The budget's code, which names its line files, is
// drawn from the seed (the files built again under it), so that the same
// seed gives the same folder.
status budget_year(platform::env& e, const std::string& dir, settings::record kor, int year,
                   code_source& codes) {
  app::workspace ws(e, dir, platform::secret_key::from_bytes({}));
  ws.settings = std::move(kor);
  ws.ime_ = "demo";
  auto opened = app::obaze(e, app::obaze_input_of(ws), ws.tables);
  if (!opened.opened) return status(error_kind::io, opened.fatal_message, dir);
  plan::novi_proracun n;
  n.datum = *date::from_ymd(year, 1, 1);
  n.naziv = "Proračun " + std::to_string(year);
  n.godina = year;
  auto recno = plan::dodaj_proracun(ws, n);
  if (!recno) return recno.error();
  if (!*recno) return status(error_kind::invalid_input, "Proračun nije upisan.", dir);
  auto zapis = plan::procitaj_proracun(ws, **recno);
  if (!zapis) return zapis.error();
  for (plan::vrsta v : {plan::vrsta::prihodi, plan::vrsta::rashodi}) {
    auto path = plan::putanja(ws, v, zapis->codefpl);
    if (!path) return path.error();
    (void)e.remove(*path);
    (void)e.remove(path->substr(0, path->size() - 4) + ".cdx");
  }
  std::string code = codes.record_code().substr(1);
  auto t = ws.tables.require("proracun");
  if (!t) return t.error();
  if (auto st = (*t)->update(**recno, [&](dbf::record& r) { return r.set_text("codefpl", code); });
      !st.ok())
    return st;
  zapis->codefpl = code;
  auto o = plan::fajli_proracuna(ws, *zapis);
  if (!o) return o.error();
  for (plan::vrsta v : {plan::vrsta::prihodi, plan::vrsta::rashodi})
    if (auto rows = plan::popuni_proracun(ws, *o, v, 1); !rows) return rows.error();
  // The rows' keys drawn from the seed as well.
  for (auto* f : {&o->prihodi, &o->rashodi})
    for (uint32_t r = 1; r <= (*f)->count(); ++r)
      if (auto st = (*f)->update(r, [&](dbf::record& x) { return x.set_text("codepro", codes.record_code()); });
          !st.ok())
        return st;
  o->prihodi.reset();
  o->rashodi.reset();
  ws.tables.close_all();
  return {};
}

result<summary> fill(platform::env& e, const options& o, const std::string& dir) {
  // Last year's books of the same school first, closed at its end as its
  // accountant closes them (the statements compare with them, the setting
  // `korputlane`); this year opens from them.
  const std::string lani = platform::join_path(dir, last_year_folder);
  if (auto st = e.make_dirs(lani); !st.ok()) return st;
  ustanova same;
  prijenos kraj;
  auto prior = write_year(e, o, lani, o.year - 1, o.seed * 7919 + 17, same, nullptr, &kraj);
  if (!prior) return prior.error();
  auto closing = close_year(e, lani, settings_record(settings(same, lani, o.year - 1), o.year - 1));
  if (!closing) return closing.error();
  ustanova school;
  auto s = write_year(e, o, dir, o.year, o.seed, school, &kraj, nullptr);
  if (!s) return s;
  s->last_year_postings = prior->postings + *closing;
  const std::string ucenici = platform::join_path(dir, pupils_folder);
  const std::string servis = platform::join_path(dir, student_service_folder);
  auto vars = settings(school, dir, o.year);
  vars.emplace_back("korputlane", mem_value::of_text(lani + "/"));
  vars.emplace_back("korputsuc", mem_value::of_text(ucenici + "/"));
  // The bulk invoicing's file dialog opens in the employment service's
  // folder; its contracts are invoiced on the customers' account, the
  // pupils' pay and its contributions owed on the accounts below, the
  // commission the school's own revenue.
  const std::pair<const char*, std::string_view> servis_postavke[] = {
      {"korkonto1us", kupci},        {"korkontonetous", "23991"}, {"korkontodoprus", "23113"},
      {"korkontodoprozljus", "23132"}, {"korkonto9us", "96615"},  {"korkonto6us", "66151"},
      {"korsojeus", unit_code(maticna)}, {"korpozicijaus", "12"},
  };
  vars.emplace_back("korpathusdatoteka", mem_value::of_text(servis + "/"));
  for (const auto& [name, value] : servis_postavke)
    vars.emplace_back(name, mem_value::of_text(std::string(value)));
  // The VAT return, the journal and the cards open on the demo year: the
  // period they remember is kept in the settings, and the return's button
  // sets none of its own.
  const date prvi = *date::from_ymd(o.year, 1, 1), zadnji = *date::from_ymd(o.year, 12, 31);
  vars.emplace_back("kordatod", mem_value::of_day(prvi));
  vars.emplace_back("kordatdo", mem_value::of_day(zadnji));
  vars.emplace_back("kordatpdv", mem_value::of_day(zadnji));
  code_source codes(o.seed * 104729 + 3);
  if (auto st = budget_year(e, dir, settings_record(vars, o.year), o.year, codes); !st.ok())
    return st;
  if (auto st = plan_year(e, dir, settings_record(vars, o.year), o.year, codes); !st.ok())
    return st;
  if (auto st = write_templates(e, dir); !st.ok()) return st;
  if (auto st = write_pupils(e, ucenici, o.year, o.seed); !st.ok()) return st;
  {
    // The registers' partners, as the year was written with them.
    rng r(o.seed);
    (void)make_ustanova(r);
    if (auto st = write_student_service(e, servis, o.year, o.seed, make_partners(r)); !st.ok())
      return st;
  }
  s->settings_file = platform::join_path(dir, settings_name);
  if (auto st = platform::save_mem(e, s->settings_file, vars); !st.ok()) return st;
  if (auto st = write_program_files(e, dir); !st.ok()) return st;
  return s;
}

}  // namespace

result<summary> generate(platform::env& e, const options& o) {
  if (o.out.empty())
    return status(error_kind::invalid_input, "Nije zadana mapa za demo podatke (--out).");
  if (o.year < 2000 || o.year > 2099)
    return status(error_kind::invalid_input,
                  "Godina " + std::to_string(o.year) + " nije između 2000 i 2099.");
  if (o.postings == 0 || o.postings > max_postings)
    return status(error_kind::invalid_input,
                  "Broj knjiženja mora biti od 1 do " + std::to_string(max_postings) + ".");
  if (auto st = check_registers(); !st.ok()) return st;
  // The settings name the data folder by its full path.
  const std::string dir =
      o.out.front() == '/' ? o.out : platform::join_path(e.current_dir(), o.out);
  auto found = existing_data(e, dir);
  if (!found) return found.error();
  if (!found->empty())
    return status(error_kind::invalid_input,
                  "Mapa „" + dir + "“ već sadrži podatke (" + *found +
                      "). Demo podaci upisuju se samo u novu ili praznu mapu, da se ne pomiješaju "
                      "s postojećim knjigama.",
                  dir);
  const bool made = !e.exists(dir);
  std::set<std::string> before;
  if (!made) {
    auto entries = e.list(dir);
    if (!entries) return entries.error();
    for (const auto& d : *entries) before.insert(d.name);
  }
  if (auto st = e.make_dirs(dir); !st.ok()) return st;
  auto done = fill(e, o, dir);
  if (!done) {
    // Leave the folder as it was: a half-written data set would pass for a
    // real one at the next start of the program.
    if (made) {
      (void)e.remove_tree(dir);
    } else if (auto entries = e.list(dir)) {
      for (std::string_view folder :
           {last_year_folder, templates_folder, pupils_folder, student_service_folder})
        if (!before.count(std::string(folder)))
          (void)e.remove_tree(platform::join_path(dir, folder));
      for (const auto& d : *entries)
        if (!d.is_dir && !before.count(d.name)) (void)e.remove(platform::join_path(dir, d.name));
    }
    return done.error();
  }
  return done;
}

}  // namespace demodata
