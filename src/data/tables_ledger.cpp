// The ledger group of the catalogue: postings and voucher headers, the four
// registers (accounts, units, partners, budget positions), the users, the
// counter-posting pairs and triples, the reminder texts, the data files that
// come with the set unread, the report selection tables of the program
// folder with the execution-report rows, and the pupils' table of the
// sibling program that a partner code change writes.
#include "data/table_helpers.h"
#include "data/tables.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/structure.h"

namespace data {

namespace {

namespace dbf = platform::dbf;

using namespace shorthand;

// Widths that only these tables need.
constexpr int user_key = 10;      // svod: one generated record code
constexpr int line_number = 12;   // rb: a line without one gets its record number times 1000
constexpr int invoice_link = 10;  // ufaifa, ifaufa: up to six digits, or year-coded carry-overs
constexpr int invoice_book = 2;   // vrstakur: start-up warns about values outside 0 to 4
// Holds "FOR EMPTY(racun) AND empty(duguje) AND EMPTY(potrazuje)", the
// longest reason a bulk deletion writes.
constexpr int deletion_reason = 60;
// A cash-box document's note goes onto its postings up to 240 characters;
// payments join an invoice's two notes.
constexpr int posting_note = 240;
constexpr int time_text = 8;      // hh:mm:ss
constexpr int takeover_kind = 2;  // isob: "ob", "is", "ao", "ro", "rs"
// The adapter address is 17 characters; when the adapter list cannot be
// read the stamp holds the failure text and its error number instead.
constexpr int machine_text = 50;
constexpr int password = 20;  // scrambled form, one character per typed character
// A PBKDF2-HMAC-SHA256 hash with its scheme, iteration count and salt.
constexpr int password_hash = 128;
constexpr int small_number = 2;  // izvor, kons, vrstatem
constexpr int voucher_number = 10;
constexpr int percent = 3;  // postotak: a whole number of up to three digits
// VAT rates of the incoming template: up to three whole digits and three
// decimals, as the invoice lines hold them.
constexpr int vat_rate = 7;
constexpr int vat_rate_decimals = 3;
constexpr int oib = 11;
constexpr int iban = 34;              // the longest IBAN of any country
constexpr int old_bank_account = 30;  // bank code, a hyphen and the account number
constexpr int address = 80;
constexpr int postal_code = 10;
constexpr int house_number = 10;
constexpr int tax_number = 20;
constexpr int registration_number = 20;
constexpr int phone = 30;
constexpr int mail = 100;
constexpr int web = 80;
// A partner's note is printed at the foot of invoices and may run over
// several lines separated by carriage returns.
constexpr int partner_note = 254;
// A partner made for a pupil is coded by a prefix and this code within the
// ten characters of a partner code.
constexpr int pupil_code = 10;
// Selection label: the code, the register's name as its lookup returns it
// (the stored 80 characters, or 100 blanks for a code the register lacks)
// and 30 blanks after it.
constexpr int selection_label = width::unit + 100 + 30;
constexpr int plan_amount = 12;  // iz01 to iz03: whole units
// Run list text: the run number in ten, a blank, the date in ten, a blank
// and the service name.
constexpr int run_label = 10 + 1 + 10 + 1 + width::name;
constexpr int run_number = 10;
// Offer text: the date, a blank, the offer number, a blank and the name.
constexpr int offer_label = 10 + 1 + width::document + 1 + width::name;

// The suffixes of an incoming invoice's twelve lines, in line order.
constexpr std::string_view kur_lines[] = {"1", "2", "3", "4", "5", "6",
                                          "7", "8", "9", "0", "a", "b"};
constexpr std::string_view kir_lines[] = {"1", "2", "3", "4", "5", "6", "7", "8"};

std::string two_digits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

table_def promet_def() {
  table_def d;
  d.name = "promet";
  d.fields = {
      // Line codes are ten characters, or twelve where a generator appends
      // "01" to a fresh one.
      character("codepro", width::record_code),
      character("codedok", width::voucher_code),
      whole("rb", line_number),
      numeric("erbe", width::order_key, width::order_key_decimals),
      date_field("datum"),
      character("racun", width::account),
      character("imerac", width::name),
      character("soje", width::unit),
      character("poje", width::name),
      character("skom", width::partner),
      character("komitent", width::name),
      character("pozicija", width::position),
      character("naziv", width::document),
      character("napomena", posting_note),
      amount("duguje"),
      amount("potrazuje"),
      whole("vrstakur", invoice_book),
      whole("ufaifa", invoice_link),
      whole("ifaufa", invoice_link),
      character("codekur", width::record_code),
      character("codekir", width::record_code),
      character("brfakture", width::invoice_number),
      date_field("valuta"),
      character("codebl", width::record_code),
      character("veza", width::record_code),
      character("sobr", width::record_code),
      character("isob", takeover_kind),
      character("svrk", width::record_code),
      character("pvrk", width::name),
      whole("rb1", line_number),
  };
  for (int i = 1; i <= 6; ++i) d.fields.push_back(logical("printaj" + std::to_string(i)));
  d.fields.push_back(date_field("datdel"));
  d.fields.push_back(character("timdel", time_text));
  d.fields.push_back(character("stodel", deletion_reason));
  d.fields.push_back(character("tkodel", width::name));
  d.tags = {
      tag("erbe", "erbe"),
      tag("konto", "racun"),
      tag("soje", "soje"),
      // Partner codes are numbers by convention: this order puts 2 before
      // 10, and skomc keeps the plain text order.
      tag("skom", "STR(VAL(skom),10)+skom"),
      tag("skomc", "skom"),
      by_name("komitent", "UPPER(komitent)"),
      tag("naziv", "naziv"),
      tag("datum", "datum"),
      descending("datumdesc", "datum"),
      tag("ufaifa", "ufaifa"),
      tag("ifaufa", "ifaufa"),
      tag("duguje", "duguje"),
      tag("potrazuje", "potrazuje"),
      tag("pozicija", "pozicija"),
      // A voucher's lines, the deleted ones after the others; the line
      // code by which the copies of network mode find a line.
      tag("temstavke", "codedok+IIF(DELETED(),\"*\",\" \")"),
      tag("codepro", "codepro"),
  };
  return d;
}

table_def tem_def() {
  table_def d;
  d.name = "tem";
  d.fields = {
      character("codedok", width::voucher_code),
      whole("brojtem", voucher_number),
      date_field("datumtem"),
      character("imetem", width::name),
      whole("vrstatem", small_number),
      amount("tduguje"),
      amount("tpotrazuje"),
      logical("lokot"),
      logical("ps"),
      logical("printaj1"),
      logical("printaj2"),
      logical("printaj3"),
  };
  d.tags = {
      tag("brojtem", "brojtem"),          descending("brojtemd", "brojtem"),
      tag("datumtem", "datumtem"),        descending("datumtemd", "datumtem"),
      by_name("imetem", "UPPER(imetem)"), by_name("imetemd", "UPPER(imetem)", true),
      tag("codedok", "codedok"),
  };
  return d;
}

table_def kpl_def() {
  table_def d;
  d.name = "kpl";
  d.fields = {
      character("racun", width::account),
      character("imerac", width::name),
      character("soje", width::unit),
      character("pozicija", width::position),
      logical("zbraja"),
      logical("komi"),
      date_field("datdel"),
      character("stodel", deletion_reason),
  };
  d.tags = {
      unique("racun", "racun"),
      // The deleted-accounts view, from which an account is restored.
      tag("otpisani", "racun"),
  };
  d.tags.back().condition = "DELETED()";
  return d;
}

table_def oje_def() {
  table_def d;
  d.name = "oje";
  d.fields = {
      character("soje", width::unit),
      character("poje", width::name),
      whole("izvor", small_number),
      whole("kons", small_number),
  };
  d.tags = {unique("soje", "soje"), by_number("sojev", "soje")};
  return d;
}

table_def kom_def() {
  table_def d;
  d.name = "kom";
  d.fields = {
      character("skom", width::partner),
      character("komitent", width::name),
      character("komitent1", width::name),
      character("komitent2", width::name),
      character("adresa", address),
      character("kbr", house_number),
      character("mjesto", address),
      character("zip", postal_code),
      character("pdvbroj", tax_number),
      character("oib", oib),
      character("mbkom", registration_number),
      character("iban", iban),
      character("ziro", old_bank_account),
      character("tel", phone),
      character("fax", phone),
      character("mob", phone),
      character("mail", mail),
      character("www", web),
      character("kontakt", width::name),
      character("zakonski", width::name),
      character("napomena", partner_note),
      memo("napomenaku"),
      logical("jn"),
      datetime("dzp"),
      character("sifracov", pupil_code),
      character("platitelj", width::name),
      character("platitelj1", width::name),
      character("platitelj2", width::name),
      character("pl_adresa", address),
      character("pl_mjesto", address),
      character("pl_oib", oib),
      character("pl_tel", phone),
      character("pl_mob", phone),
      character("pl_mail", mail),
      character("pl_napo", width::note),
  };
  // The posting templates: the lines of the partner's last incoming and
  // outgoing invoice, each family in line order.
  auto& f = d.fields;
  for (auto s : kur_lines)
    f.push_back(character(s == "1" ? "sojekur" : "soje" + std::string(s) + "kur", width::unit));
  for (auto s : kur_lines)
    f.push_back(character("racund" + std::string(s) + "kur", width::account));
  for (auto s : kur_lines)
    f.push_back(character("racunp" + std::string(s) + "kur", width::account));
  for (auto s : kur_lines) f.push_back(character("poz" + std::string(s) + "kur", width::position));
  for (auto s : kur_lines)
    f.push_back(numeric("pdv" + std::string(s) + "kur", vat_rate, vat_rate_decimals));
  for (auto s : kir_lines)
    f.push_back(character(s == "1" ? "sojekir" : "soje" + std::string(s) + "kir", width::unit));
  for (auto s : kir_lines)
    f.push_back(character("racund" + std::string(s) + "kir", width::account));
  for (auto s : kir_lines)
    f.push_back(character("racunp" + std::string(s) + "kir", width::account));
  for (auto s : kir_lines) f.push_back(character("poz" + std::string(s) + "kir", width::position));
  for (auto s : kir_lines) f.push_back(character("prihod" + std::string(s), width::account));
  f.push_back(whole("postotak", percent));
  d.tags = {
      unique("skom", "skom"),
      by_number("skomv", "skom"),
      by_name("komitent", "UPPER(komitent)"),
  };
  return d;
}

table_def poz_def() {
  table_def d;
  d.name = "poz";
  d.fields = {
      character("pozicija", width::position),
      character("imepoz", width::name),
      amount("planirano"),
      amount("planiranop"),
  };
  d.tags = {
      // Offered as the numeric order: codes are digits by convention, and
      // the code itself breaks ties between "1" and "01".
      by_number("pozicija", "pozicija"),
      by_name("pozicijac", "UPPER(imepoz)"),
  };
  return d;
}

table_def vod_def() {
  table_def d;
  d.name = "vod";
  d.fields = {
      character("svod", user_key),
      character("imevod", width::name),
      character("pwd", password),
      // The salted hash of the password. Older tables hold pwd in too few
      // characters for it; their scrambled form is accepted once and then
      // replaced by this hash.
      character("pwdhash", password_hash),
      character("macins", machine_text),
      date_field("datins"),
      datetime("timins"),
      character("macupd", machine_text),
      date_field("datupd"),
      datetime("timupd"),
      character("macdel", machine_text),
      date_field("datdel"),
      datetime("timdel"),
  };
  d.tags = {by_name("imevod", "UPPER(imevod)")};
  return d;
}

table_def pr42_def() {
  table_def d;
  d.name = "pr42";
  d.fields = {character("konto4", width::account), character("konto2", width::account)};
  d.tags = {tag("konto4", "konto4")};
  return d;
}

table_def pr169_def() {
  table_def d;
  d.name = "pr169";
  d.fields = {
      character("konto1", width::account),
      character("konto9", width::account),
      character("konto6", width::account),
  };
  d.tags = {tag("konto1", "konto1")};
  return d;
}

table_def opotxt_def() {
  table_def d;
  d.name = "opotxt";
  d.fields = {memo("hr"), memo("it")};
  return d;
}

// vpo, ras and rashodi come with every data set and are opened, backed up
// and restored with it, but nothing reads or writes their records: only the
// fields their orders need are named, and the files are never created here.
table_def vpo_def() {
  table_def d;
  d.name = "vpo";
  d.fields = {character("vpozicija", width::position)};
  d.tags = {tag("vpozicija", "vpozicija")};
  return d;
}

table_def ras_def() {
  table_def d;
  d.name = "ras";
  d.fields = {date_field("datum")};
  d.tags = {tag("datum", "datum")};
  return d;
}

table_def rashodi_def() {
  table_def d;
  d.name = "rashodi";
  return d;
}

table_def unit_selection_def(std::string name) {
  table_def d;
  d.name = std::move(name);
  d.fields = {
      character("ime", selection_label),
      logical("dali"),
      character("soje", width::unit),
  };
  return d;
}

table_def position_selection_def() {
  table_def d;
  d.name = "iis1";
  d.fields = {
      character("ime", selection_label),
      logical("dali"),
      character("pozicija", width::position),
  };
  return d;
}

table_def account_selection_def() {
  table_def d;
  d.name = "iis_racun";
  d.fields = {
      character("sifra", width::account),
      character("ime", width::name),
      logical("dali"),
  };
  return d;
}

table_def partner_selection_def() {
  table_def d;
  d.name = "iis_kom";
  d.fields = {
      character("ime", width::partner + 1 + width::name),
      character("skom", width::partner),
      // The numeric value of the code; the rows are written in its order.
      whole("vrijednost", width::partner),
      // A balance wider than nine characters must not be cut.
      amount("iznos"),
      logical("dali"),
  };
  return d;
}

table_def run_selection_def() {
  table_def d;
  d.name = "iis_obracun";
  d.fields = {
      logical("dali"),
      character("naziv", run_label),
      character("codedok", width::record_code),
      whole("brojrac", run_number),
      date_field("datrac"),
  };
  return d;
}

table_def offer_selection_def() {
  table_def d;
  d.name = "iis_ponuda";
  d.fields = {
      logical("dali"),
      character("naziv", offer_label),
      character("codekir", width::record_code),
      date_field("datumifa"),
  };
  return d;
}

table_def ioi_def() {
  table_def d;
  d.name = "ioi";
  d.fields = {
      character("pozicija", width::position),
      character("racun", width::account),
      character("imerac", width::name),
  };
  for (int i = 1; i <= 12; ++i) d.fields.push_back(logical("l" + two_digits(i)));
  d.fields.push_back(amount("uk"));
  // Ten characters, like the row codes of the budget line files, which
  // share this layout.
  d.fields.push_back(character("codepro", 10));
  d.fields.push_back(logical("pobrisan"));
  d.fields.push_back(whole("iz01", plan_amount));
  d.fields.push_back(whole("iz02", plan_amount));
  d.fields.push_back(whole("iz03", plan_amount));
  d.fields.push_back(amount("iznos"));
  tag_def racun = tag("racun", "pozicija+racun");
  racun.condition = "LEN(LTRIM(TRIM(racun)))=3 .AND. !DELETED()";
  d.tags = {racun};
  return d;
}

// The pupils' program owns this table and its layout; only the fields that
// a partner code change writes are named, and the table is never created
// or given fields by this program.
table_def ljudi_def() {
  table_def d;
  d.name = "ljudi";
  d.fields = {
      character("sifracov", pupil_code),
      character("skom", width::partner),
      datetime("dzp"),
  };
  return d;
}

}  // namespace

void add_ledger_tables(std::vector<table_entry>& out) {
  using enum location;
  out.push_back(entry(vod_def(), data_folder, 29, "vod", "Users offered by the login panel"));
  out.push_back(entry(pr42_def(), data_folder, 28, "pr42",
                      "Class-4 to class-2 account pairs of the automatic 4-2 postings"));
  out.push_back(entry(vpo_def(), data_folder, 27, "vpo",
                      "Data file of the set that nothing reads or writes"));
  out.push_back(entry(opotxt_def(), data_folder, 24, "opotxt",
                      "Croatian and Italian request texts of the reminders, one record"));
  out.push_back(entry(pr169_def(), data_folder, 23, "pr169",
                      "Class 1, 9 and 6 account triples of the automatic 1-9-6 postings"));
  out.push_back(entry(ras_def(), data_folder, 19, "ras",
                      "Data file of the set that nothing reads or writes"));
  out.push_back(entry(rashodi_def(), data_folder, 11, "rashodi",
                      "Data file of the set that nothing reads or writes"));
  out.push_back(entry(poz_def(), data_folder, 9, "poz", "Budget positions with planned amounts"));
  out.push_back(entry(promet_def(), data_folder, 7, "promet",
                      "Postings: one debit or credit line of a journal voucher"));
  out.push_back(entry(tem_def(), data_folder, 6, "tem", "Journal voucher headers"));
  out.push_back(entry(oje_def(), data_folder, 4, "oje",
                      "Organisational units with funding source and consolidation group"));
  out.push_back(entry(kom_def(), data_folder, 2, "kom",
                      "Partners with payer data and invoice posting templates"));
  out.push_back(entry(kpl_def(), data_folder, 1, "kpl", "Chart of accounts"));

  out.push_back(entry(unit_selection_def("iis"), program_folder, 0, "",
                      "Unit selection of a report; the layout also of the uniquely named "
                      "unit selections"));
  out.push_back(entry(position_selection_def(), program_folder, 0, "",
                      "Budget position selection of a report"));
  out.push_back(entry(unit_selection_def("iis2"), program_folder, 0, "",
                      "Unit selection of the account cards by positions"));
  out.push_back(entry(account_selection_def(), named, 0, "",
                      "Account selection of the account cards by positions, written as "
                      "iis.dbf in the program folder"));
  out.push_back(entry(partner_selection_def(), named, 0, "",
                      "Partner list of the statements of open items and the reminders, "
                      "written as iis.dbf in the program folder"));
  out.push_back(entry(run_selection_def(), named, 0, "",
                      "Pupils' bill runs to invoice summed, written as iis.dbf in the "
                      "program folder"));
  out.push_back(entry(offer_selection_def(), named, 0, "",
                      "Offers to invoice, written as iis.dbf in the program folder"));
  out.push_back(entry(ioi_def(), program_folder, 0, "",
                      "Rows of the budget execution report, opened as puffr"));
  out.push_back(entry(ljudi_def(), named, 0, "",
                      "Pupils of the pupils' program, ljudi.dbf in the korputsuc folder"));
}

}  // namespace data
