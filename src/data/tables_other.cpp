#include "data/table_helpers.h"
#include "data/tables.h"

#include <string>
#include <utility>
#include <vector>

namespace data {

namespace {

using namespace shorthand;

// Widths of this group that the data-set wide constants do not cover.
constexpr int batch_key = 10;    // tip: eight characters of a record code and a two-letter origin
constexpr int order_key = 10;    // codevir: a fresh record code, or the record number as digits
constexpr int iban = 30;         // naliban, par_iban: the entry box of the payment order
constexpr int order_line = 60;   // nalnaz1..3, primaoc1..3 of an order: the entry box
constexpr int book_line = 80;    // nalnaz1..3 of the payer and payee book: typed up to 80
constexpr int old_account = 30;  // par_ziro, the book's nalrac: giro account "bbbbbbb-aaaaaaaaaa"
constexpr int purpose = 120;
constexpr int programme = 10;     // sprog of programi and of proracun
constexpr int line_account = 10;  // racun of plan and budget line files
constexpr int line_name = 80;     // imerac of plan and budget line files
constexpr int whole_amount = 12;  // iz01..iz03 of budget line files, whole units
// codefpl of plans and budgets and codepro of their line rows: ten characters,
// as the line files are named after codefpl.
constexpr int plan_code = 10;

// The ticks l01, l02 ... of the funding sources 1 to `count`.
void add_ticks(std::vector<field_def>& fields, int count) {
  for (int k = 1; k <= count; ++k) {
    std::string name = k < 10 ? "l0" + std::to_string(k) : "l" + std::to_string(k);
    fields.push_back(logical(std::move(name)));
  }
}

table_entry virman_table() {
  table_def def;
  def.name = "virman";
  def.fields = {
      logical("printaj"),
      character("codevir", order_key),
      character("tip", batch_key),
      character("nalnaz1", order_line),
      character("nalnaz2", order_line),
      character("nalnaz3", order_line),
      // The outgoing book writes the payer's full name here, as in nalnaz1.
      character("nalrac", order_line),
      character("naliban", iban),
      character("svrha1", purpose),
      // The pupils' invoices carry the pupil's name and class here.
      character("svrha2", width::name),
      character("primaoc1", order_line),
      character("primaoc2", order_line),
      character("primaoc3", order_line),
      character("par_ziro", old_account),
      character("par_iban", iban),
      amount("iznos"),
      character("pnbz1", 2),
      character("pnbz2", 22),
      character("pnbo1", 2),
      character("pnbo2", 22),
      character("s1", 2),
      character("s2", 2),
      character("s3", 2),
      date_field("datum"),
      date_field("datum1"),
      date_field("datumifa"),
      date_field("valuta"),
      numeric("brojkur", 10),
      character("brojifa", width::invoice_number),
      // "fakturirano prema ugovoru broj " followed by the contract's name.
      character("ugovor", 120),
      character("razred", 10),
      character("karensi", 3),
      memo("datafield"),
      field_def{"barcode", field_type::general, 4, 0, 0},
  };
  return {std::move(def), location::program_folder, 13, "virman",
          "Payment orders of this installation, joined to their batch by tip"};
}

table_entry vrk_table() {
  table_def def;
  def.name = "vrk";
  def.fields = {
      date_field("datum"),
      date_field("datumv"),
      character("opis", width::note),
      character("tip", batch_key),
  };
  def.tags = {
      descending(tag("datumdesc", "DTOS(datum)")),
  };
  return {std::move(def), location::data_folder, 3, "vrk", "Payment-order batches"};
}

table_entry plati_table() {
  table_def def;
  def.name = "plati";
  def.fields = {
      character("splat", width::partner),
      character("nalnaz1", book_line),
      character("nalnaz2", book_line),
      character("nalnaz3", book_line),
      character("naliban", iban),
      character("nalrac", old_account),
      date_field("datdel"),
  };
  // Two entries whose codes differ only by blanks are the same entry. Codes
  // are proposed as the highest number plus one, so right-aligned keys list
  // 2 before 10. The key is the code trimmed and right-aligned in ten
  // places, written with functions every program of the family has (TRIM,
  // LTRIM, SPACE, SUBSTR), so that each can keep the index file.
  def.tags = {
      unique(tag("splat", "SUBSTR(SPACE(10)+LTRIM(TRIM(splat)),LEN(LTRIM(TRIM(splat)))+1,10)")),
  };
  return {std::move(def), location::data_folder, 25, "plati",
          "Payer and payee book of payment orders; entry 1 is the own firm"};
}

table_entry opzstat_table() {
  table_def def;
  def.name = "opzstat";
  def.fields = {
      date_field("d1"),
      date_field("d2"),
      date_field("d3"),
      date_field("d4"),
  };
  // Not unique: a report's date can be edited onto another report's, and the
  // two then share their rows.
  def.tags = {tag("d1", "DTOS(d1)")};
  return {std::move(def), location::data_folder, 30, "opzstat", "OPZ-STAT-1 reports"};
}

table_entry opzstat1_table() {
  table_def def;
  def.name = "opzstat1";
  def.fields = {
      date_field("d1"),
      logical("dali"),
      character("skom", width::partner),
      numeric("r1", 6),
      // The fill writes the invoice link as digits; a row typed by hand may
      // hold the printed invoice number.
      character("r2", width::invoice_number),
      date_field("r3"),
      date_field("r4"),
      amount("r6"),
      amount("r7"),
      amount("r9"),
      datetime("timdel"),
  };
  def.tags = {tag("d1", "DTOS(d1)")};
  return {std::move(def), location::data_folder, 31, "opzstat1",
          "Rows of the OPZ-STAT-1 reports, joined to their report by d1"};
}

table_entry fpl_table() {
  table_def def;
  def.name = "fpl";
  def.fields = {
      date_field("datum"),
      character("naziv", width::name),
      character("codefpl", plan_code),
      character("pozicija", width::position),
      numeric("razina", 2),
      numeric("nivo", 2),
      logical("activan"),
  };
  return {std::move(def), location::data_folder, 18, "fpl",
          "Financial plans; each names its plan line files by codefpl"};
}

table_entry proracun_table() {
  table_def def;
  def.name = "proracun";
  def.fields = {
      character("imedok", width::name),
      date_field("datum"),
      numeric("godina", 4),
      character("sprog", programme),
      character("pozicija", width::position),
      logical("selekt"),
      numeric("nivopr", 1),
      numeric("nivora", 1),
      character("codefpl", plan_code),
  };
  def.tags = {tag("datum", "DTOS(datum)")};
  return {std::move(def), location::data_folder, 75, "proracun",
          "Budgets; each names its budget line files by codefpl"};
}

table_entry programi_table() {
  table_def def;
  def.name = "programi";
  def.fields = {
      character("sprog", programme),
      character("imeprog", width::name),
  };
  return {std::move(def), location::data_folder, 76, "programi", "Budget programmes"};
}

table_entry plan_line_table() {
  table_def def;
  // Placeholder: the files are named "pr" (revenue) or "ra" (expense)
  // followed by the plan's trimmed code.
  def.name = "fpl_stavke";
  def.fields = {
      character("racun", line_account),
      character("imerac", line_name),
  };
  for (const char* source : {"m", "z", "g", "v", "s", "d", "e", "f", "g09", "h10", "i11", "j12"})
    def.fields.push_back(amount(source));
  def.fields.push_back(amount("uk"));
  def.fields.push_back(character("codepro", plan_code));
  def.fields.push_back(character("rara", line_account));
  def.fields.push_back(character("protukonto", line_account));
  def.fields.push_back(logical("pobrisan"));
  def.tags = {tag("racun", "racun")};
  return {std::move(def), location::named, 0, "",
          "Plan line files \"pr\"/\"ra\" + plan code: amounts per funding source, "
          "opened as puffp/puffr"};
}

// The budget line files; revenue rows have seven funding-source ticks,
// expense rows twelve.
table_entry budget_line_table(bool expense) {
  table_def def;
  // Placeholder: the files are named "pr" (revenue) or "ra" (expense)
  // followed by the budget's trimmed code.
  def.name = expense ? "proracun_rashodi" : "proracun_prihodi";
  def.fields = {
      character("racun", line_account),
      character("imerac", line_name),
  };
  add_ticks(def.fields, expense ? 12 : 7);
  def.fields.push_back(amount("uk"));
  def.fields.push_back(character("codepro", plan_code));
  def.fields.push_back(logical("pobrisan"));
  def.fields.push_back(numeric("iz01", whole_amount));
  def.fields.push_back(numeric("iz02", whole_amount));
  def.fields.push_back(numeric("iz03", whole_amount));
  def.fields.push_back(amount("iznos"));
  def.tags = {
      // An account may stand only once among the rows.
      unique(tag("racun", "racun", "!DELETED()")),
      tag("tri", "racun", "LEN(LTRIM(TRIM(racun)))=3"),
      tag("cetiri", "racun", "LEN(LTRIM(TRIM(racun)))=4"),
      tag("pet", "racun", "LEN(LTRIM(TRIM(racun)))=5"),
  };
  return {std::move(def), location::named, 0, "",
          expense ? "Budget expense line files \"ra\" + budget code, opened as puffr"
                  : "Budget revenue line files \"pr\" + budget code, opened as puffp"};
}

}  // namespace

void add_other_tables(std::vector<table_entry>& out) {
  out.push_back(programi_table());
  out.push_back(proracun_table());
  out.push_back(opzstat1_table());
  out.push_back(opzstat_table());
  out.push_back(plati_table());
  out.push_back(fpl_table());
  out.push_back(virman_table());
  out.push_back(vrk_table());
  out.push_back(plan_line_table());
  out.push_back(budget_line_table(false));
  out.push_back(budget_line_table(true));
}

}  // namespace data
