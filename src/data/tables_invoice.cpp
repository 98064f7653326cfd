// The invoice books and the sales and purchasing documents around them:
// incoming and outgoing invoices, invoice lines, offers, contracts and
// orders with their lines, goods receipts, e-invoice exchanges, attachments
// of incoming invoices and the scratch table of bulk invoicing from files.
#include "data/table_helpers.h"
#include "data/tables.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

namespace {

using namespace shorthand;

// Keys of invoices, offers, contracts and their lines: the ten characters
// drawn from the date and time (outgoing invoices keep the last eight).
constexpr int key = 10;
// Texts the windows take without a limit: the widest character field, so
// that a note typed or read from a file is kept whole wherever it fits.
constexpr int long_text = 254;
// "na temelju" and "način plaćanja" boxes hold 160 characters.
constexpr int basis_text = 160;
// "ug. " or "nar. " and a contract's description, or the pupils' contract
// sentence and its number.
constexpr int contract_text = 120;
// Contract, order and receipt numbers: digits, a blank and the order suffix.
constexpr int contract_number = data::width::document;
// The workstation's MAC address, or the 43-character text that stands in
// its place when the adapters cannot be read.
constexpr int machine = 50;
// Codes and texts of the pupils' program and of the student service's
// files, whose widths are theirs; wide enough for the values they send.
constexpr int outside_code = 20;
// Unit of measure of an item line ("kom", "sat", "m2").
constexpr int measure = 10;

// Embedded picture (the payment slip's barcode), kept in the memo file.
field_def picture(std::string name) { return {std::move(name), field_type::general, 4, 0, 0}; }

// Quantities hold six digits and three decimals, unit prices seven digits
// and five decimals; one more place takes the sign of a reversed invoice.
field_def quantity(std::string name) { return numeric(std::move(name), 11, 3); }
field_def unit_price(std::string name) { return numeric(std::move(name), 14, 5); }
// Discount and VAT percentages of order lines, two decimals.
field_def percent2(std::string name) { return numeric(std::move(name), 6, 2); }

// The field list of a record description (records/*.def), in its order.
// The fields of a block of lines repeat for every line, named by their
// family and the line's suffix; a family whose field of line 1 stands apart
// (REC_LINE_1) takes there the width of its lines and the family's own
// name, and the blocks leave its line 1 out.
class described_layout {
 public:
  void suffixes(std::string_view s) { suffixes_ = s; }
  void field(field_def f) { items_.push_back({.field = std::move(f)}); }
  void line_1(std::string family) { items_.push_back({.line_1 = std::move(family)}); }
  void begin_lines() { items_.push_back({.block = true}); }
  void end_lines() {}
  void line(field_def family) { items_.back().lines.push_back(std::move(family)); }

  std::vector<field_def> fields() const {
    std::vector<std::string> apart;
    for (const item& i : items_)
      if (!i.line_1.empty()) apart.push_back(i.line_1);
    auto is_apart = [&](const std::string& family) {
      return std::find(apart.begin(), apart.end(), family) != apart.end();
    };
    std::vector<field_def> out;
    for (const item& i : items_) {
      if (!i.line_1.empty()) {
        out.push_back(family(i.line_1));
      } else if (!i.block) {
        out.push_back(i.field);
      } else {
        for (size_t n = 0; n < suffixes_.size(); ++n)
          for (field_def f : i.lines) {
            if (n == 0 && is_apart(f.name)) continue;
            f.name += suffixes_[n];
            out.push_back(std::move(f));
          }
      }
    }
    return out;
  }

 private:
  struct item {
    field_def field;
    std::string line_1;
    bool block = false;
    std::vector<field_def> lines;
  };

  // The field of a line family, named by the family alone.
  field_def family(const std::string& name) const {
    for (const item& i : items_)
      for (const field_def& f : i.lines)
        if (f.name == name) return f;
    return {};
  }

  std::string_view suffixes_;
  std::vector<item> items_;
};

#define REC_LINE_SUFFIXES(s) b.suffixes(s);
#define REC_TEXT(n, w, ...) b.field(character(#n, w));
#define REC_MEMO(n, ...) b.field(memo(#n));
#define REC_AMOUNT(n, ...) b.field(amount(#n));
#define REC_NUMBER(n, w, d, ...) b.field(numeric(#n, w, d));
#define REC_WHOLE(n, w, start, ...) b.field(numeric(#n, w));
#define REC_DATE(n, ...) b.field(date_field(#n));
#define REC_FLAG(n, ...) b.field(logical(#n));
#define REC_PICTURE(n) b.field(picture(#n));
#define REC_MARK(i) b.field(logical("printaj" #i));
#define REC_LINE_1(n) b.line_1(#n);
#define REC_LINES_BEGIN b.begin_lines();
#define REC_LINES_END b.end_lines();
#define REC_LINE_TEXT(n, w, ...) b.line(character(#n, w));
#define REC_LINE_AMOUNT(n, ...) b.line(amount(#n));
#define REC_LINE_NUMBER(n, w, d, ...) b.line(numeric(#n, w, d));
#define REC_LINE_FLAG(n, ...) b.line(logical(#n));

std::vector<field_def> kir_fields() {
  described_layout b;
#include "data/records/kir.def"
  return b.fields();
}

std::vector<field_def> kur_fields() {
  described_layout b;
#include "data/records/kur.def"
  return b.fields();
}

// The offer's own fields, after those of the outgoing invoice.
std::vector<field_def> kpo_fields() {
  described_layout b;
#include "data/records/kpo.def"
  return b.fields();
}

#include "data/records/macros_end.inc"

table_entry kur_table() {
  table_def t;
  t.name = "kur";
  t.fields = kur_fields();
  // The book window shows one book at a time (a filter on vrstakur), so the
  // orders need not lead with the book.
  t.tags = {
      descending("brojkurd", "brojkur"),
      ascending("brojkur", "brojkur"),
      ascending("datumkur", "datumkur"),
      descending("datumkurd", "datumkur"),
      ascending("valuta", "valuta"),
      descending("valutad", "valuta"),
      ascending("skom", "skom"),
      descending("skomd", "skom"),
      by_name("komitent", "komitent", false),
      by_name("komitentd", "komitent", true),
      ascending("plado", "plado"),
      descending("pladod", "plado"),
      // The invoice's code, by which the copies of network mode find it.
      ascending("codekur", "codekur"),
  };
  return entry(std::move(t), 5, "kur",
               "Incoming invoice book: one supplier invoice per record in four books, twelve "
               "posting lines");
}

table_entry kir_table() {
  table_def t;
  t.name = "kir";
  t.fields = kir_fields();
  // Empty payment dates sort first, so order plado lists unpaid invoices
  // before the others and pladod after them.
  t.tags = {
      descending("brojkird", "brojkir"), ascending("datumifa", "datumifa"),
      ascending("brojkir", "brojkir"),   descending("datumifad", "datumifa"),
      ascending("plado", "plado"),       descending("pladod", "plado"),
      ascending("codekir", "codekir"),
  };
  return entry(std::move(t), 8, "kir",
               "Outgoing invoice book: one invoice per record in four books, eight posting lines");
}

table_entry fakture_table() {
  table_def t;
  t.name = "fakture";
  t.fields = {
      character("codekir", key),
      character("codefak", key),
      // The record number times 1000.
      numeric("rb", 10),
      character("naziv", long_text),
      character("jmj", measure),
      quantity("kol"),
      unit_price("cijenabp"),
      numeric("porez", 2),
      unit_price("cijena"),
      amount("zanaplatu"),
      character("racund", data::width::account),
      character("racunp", data::width::account),
      character("prihod", data::width::account),
      character("soje", data::width::unit),
      character("poje", data::width::name),
      character("pozicija", data::width::position),
      percent2("rabat"),
      memo("datafield"),
      picture("barcode"),
  };
  // A new line's code is looked up through it.
  t.tags = {ascending("codefak", "codefak")};
  return entry(std::move(t), 12, "fakture",
               "Item lines of outgoing invoices, joined to kir by codekir");
}

table_entry kpo_table() {
  table_def t;
  t.name = "kpo";
  // Offers are kept in the layout of the outgoing invoice, so that a copy
  // or an invoice made from an offer carries every field over.
  t.fields = kir_fields();
  for (auto& f : kpo_fields()) t.fields.push_back(std::move(f));
  t.tags = {
      descending("datumifad", "datumifa"),
      ascending("datumifa", "datumifa"),
  };
  return entry(std::move(t), 10, "kpo",
               "Offers and pro-forma invoices, in the layout of the outgoing invoice book");
}

table_entry ponude_table() {
  table_def t;
  t.name = "ponude";
  t.fields = {
      character("codekir", key),
      character("codefak", key),
      numeric("rb", 10),
      character("naziv", long_text),
      character("jmj", measure),
      quantity("kol"),
      unit_price("cijenabp"),
      numeric("porez", 2),
      unit_price("cijena"),
      amount("zanaplatu"),
      // The deletion date as text, and the value it replaced.
      character("codedok", 10),
      character("delcodedok", 10),
      memo("datafield"),
      picture("barcode"),
  };
  return entry(std::move(t), 14, "ponude", "Item lines of offers, joined to kpo by codekir");
}

table_entry ugo_table() {
  table_def t;
  t.name = "ugo";
  t.fields = {
      character("codeugo", key),
      character("codedok", key),
      character("brojufa", contract_number),
      numeric("brojtem", 10),
      date_field("datumtem"),
      character("imetem", data::width::note),
      character("skom", data::width::partner),
      character("komitent", data::width::name),
      character("istek", 30),
      character("napomena", data::width::note),
      amount("iznos"),
      character("inicirao", data::width::name),
      character("odobrio", data::width::name),
      character("codeugo1", key),
      // Only handed to the order lines window; kept as text and a date so
      // that whatever another program stored there reads back.
      character("brojnar", contract_number),
      date_field("datumnar"),
      character("naponar", data::width::note),
  };
  // Numbers are text ("12", "7 /N"); the lists sort them by the number they
  // begin with, and equal numbers by their text.
  t.tags = {
      ascending("brojufa", "STR(VAL(brojufa),10)+brojufa"),
      descending("brojufad", "STR(VAL(brojufa),10)+brojufa"),
      ascending("datumtem", "datumtem"),
      descending("datumtemd", "datumtem"),
  };
  return entry(std::move(t), 20, "ugo",
               "Contracts (code ending \"ug\") and purchase orders (code ending \"na\")");
}

table_entry prometm_table() {
  table_def t;
  t.name = "prometm";
  t.fields = {
      character("codedok", key),
      character("codepro", key),
      character("imeosa", data::width::name),
      character("jmj", measure),
      quantity("kol"),
      unit_price("iznos"),
      amount("ukupno"),
      percent2("rabat"),
      amount("rabatiz"),
      percent2("porez"),
      amount("ukupnop"),
      character("napomena", data::width::note),
      date_field("datum"),
      character("racun", data::width::account),
  };
  return entry(std::move(t), 21, "prometm",
               "Item lines of purchase orders, joined to ugo by codedok");
}

table_entry temm_table() {
  table_def t;
  t.name = "temm";
  t.fields = {
      character("codedok", key),
      character("codeugo", key),
      numeric("brojtem", 10),
      date_field("datumtem"),
      character("brojufa", contract_number),
      amount("iznos"),
  };
  t.tags = {
      ascending("brojtem", "brojtem"),
      descending("brojtemd", "brojtem"),
      ascending("datumtem", "datumtem"),
      descending("datumtemd", "datumtem"),
  };
  return entry(std::move(t), 22, "temm",
               "Goods receipts recorded against purchase orders, filled by another program");
}

table_entry eracun_table() {
  table_def t;
  t.name = "eracun";
  t.fields = {
      character("codekir", key),
      character("codekur", key),
      datetime("datt"),
      // The moment of datt as text, YYYYMMDDhhmmss.
      character("messid", 14),
      character("messackid", 50),
      character("messtype", 10),
      character("ackstatus", 20),
      character("ackstatcod", 20),
      // The service's texts have no stated length.
      memo("ackstattxt"),
      character("errorcode", 20),
      memo("errormess"),
  };
  // Newest first by the time the reply was processed. messid holds that
  // moment as text, which orders the same as datt and keeps the key a text.
  t.tags = {descending("dattd", "messid")};
  return entry(std::move(t), 74, "eracun",
               "Log of answered e-invoice exchanges with the B2G service");
}

table_entry kurattac_table() {
  table_def t;
  t.name = "kurattac";
  t.fields = {
      character("codekur", key),
      // A path of a file or folder, or a web address; addresses with query
      // texts often pass the widest character field, and a cut address
      // leads nowhere.
      memo("alink"),
      character("belink", long_text),
      date_field("datins"),
      datetime("timins"),
      character("macins", machine),
      date_field("datdel"),
      datetime("timdel"),
      character("macdel", machine),
  };
  return entry(std::move(t), 73, "kurattac",
               "Attachments of incoming invoices, joined to kur by codekur");
}

table_entry pogodius_table() {
  table_def t;
  // Installations name the file "pogodiUS.dbf"; file names are matched
  // without regard to case.
  t.name = "pogodius";
  t.fields = {
      logical("activan"),
      logical("dali"),
      // The contract number, or the book number as text from an invoicing
      // file.
      character("brojugo", contract_number),
      date_field("datumkir"),
      date_field("datumugo"),
      character("sifracov", outside_code),
      character("razred", outside_code),
      // From an invoicing file: the invoice key and the printed invoice
      // number.
      character("ime", 40),
      character("prezime", width::invoice_number),
      amount("bruto"),
      amount("dopizmio"),
      amount("dopnaozlj"),
      amount("neto"),
      amount("provizija"),
      // Up to 250 characters from an invoicing file.
      character("napomena", long_text),
      character("skom", data::width::partner),
      character("komitent", data::width::name),
      character("oib", outside_code),
      // Joined with " - " into the invoice's 60-character delivery period.
      character("radiod", 20),
      character("radido", 20),
  };
  t.tags = {ascending("skom", "skom")};
  return entry(std::move(t), 26, "pogodius",
               "Rows of a student-service or invoicing file being turned into outgoing invoices");
}

}  // namespace

void add_invoice_tables(std::vector<table_entry>& out) {
  out.push_back(eracun_table());
  out.push_back(kurattac_table());
  out.push_back(pogodius_table());
  out.push_back(temm_table());
  out.push_back(prometm_table());
  out.push_back(ugo_table());
  out.push_back(ponude_table());
  out.push_back(fakture_table());
  out.push_back(kpo_table());
  out.push_back(kir_table());
  out.push_back(kur_table());
}

}  // namespace data
