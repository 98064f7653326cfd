#include "invoices/entry/prihvat_eracuna.h"

#include <optional>
#include <set>

#include "app/workspace.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "invoices/books/kur.h"
#include "invoices/books/kur_knjiga.h"
#include "invoices/entry/predlosci.h"
#include "invoices/attachments/privici.h"
#include "invoices/entry/spremi_kur.h"
#include "invoices/books/veza.h"
#include "platform/codepage.h"
#include "platform/date.h"
#include "platform/dbf/live.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/secret.h"
#include "platform/strict.h"
#include "platform/text.h"
#include "registers/kom_unos.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// --- Reading -----------------------------------------------------------------

struct spelling {
  const char* agg;  // aggregates ("cac:")
  const char* bas;  // basics ("cbc:")
};
constexpr spelling spellings[5] = {
    {"", ""}, {"cac:", "cbc:"}, {"", ""}, {"ns3:", ""}, {"e:", "f:"}};

std::string supplier_party(int mode) {
  const std::string a = spellings[mode].agg;
  return a + "AccountingSupplierParty/" + a + "Party";
}

// "Cleaned": tabs removed, blanks trimmed at both ends.
std::string cleaned(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\t') out += c;
  return std::string(platform::trim(out));
}

// Characters `from` (counted from 0) to `from + n` of a UTF-8 text.
std::string chars(std::string_view s, size_t from, size_t n = std::string_view::npos) {
  const std::string_view head = platform::first_chars(s, from);
  std::string_view rest = s.substr(head.size());
  if (n != std::string_view::npos) rest = platform::first_chars(rest, n);
  return std::string(rest);
}

void remove_all(std::string& s, std::string_view what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
    s.erase(at, what.size());
}

// The identifier and the mode by the tries, in their order.
void identify(const platform::xml::document& d, procitani_eracun& e) {
  struct attempt {
    int mode;
    const char* path;  // under the supplier party
    enum { plain, scheme_9934, without_hr } kind;
  };
  static const attempt attempts[] = {
      {1, "cac:PartyIdentification/cbc:ID", attempt::scheme_9934},
      {1, "cac:PartyTaxScheme/cbc:CompanyID", attempt::without_hr},
      {1, "cbc:EndpointID", attempt::plain},
      {1, "cac:PartyIdentification/cbc:ID", attempt::plain},
      {2, "PartyIdentification/ID", attempt::plain},
      {2, "EndpointID", attempt::plain},
      {3, "ns3:PartyIdentification/ID", attempt::plain},
      {3, "EndpointID", attempt::plain},
      {4, "e:PartyIdentification/f:ID", attempt::plain},
  };
  for (const attempt& a : attempts) {
    const std::string path = supplier_party(a.mode) + "/" + a.path;
    if (a.kind == attempt::scheme_9934 && d.value(path + "/@schemeID") != "9934") continue;
    std::string id = d.value(path);
    if (a.kind == attempt::without_hr) remove_all(id, "HR");
    if (id.empty()) continue;
    remove_all(id, "9934:");
    e.oib = id;
    e.nacin = a.mode;
    return;
  }
  // No identifier: the spelling in which the supplier party stands.
  e.nacin = 4;
  for (int mode = 1; mode <= 4; ++mode)
    if (d.has(supplier_party(mode))) {
      e.nacin = mode;
      return;
    }
}

std::string notes_text(const platform::xml::document& d, const std::string& a,
                       const std::string& b) {
  std::string text = d.value(b + "Note[0]");
  for (int i = 1; i < 6; ++i) {
    const std::string note = d.value(b + "Note[" + std::to_string(i) + "]");
    if (!note.empty()) text += "\r" + note;
  }
  const std::string start = d.value(a + "InvoicePeriod/" + b + "StartDate");
  const std::string end = d.value(a + "InvoicePeriod/" + b + "EndDate");
  if (!start.empty() || !end.empty()) text += "\robračunsko razdoblje: " + start + " - " + end;
  const std::string terms = d.value(a + "PaymentTerms/" + b + "Note");
  if (!terms.empty()) text += "\rnačin plaćanja: " + terms;
  return cleaned(text);
}

// --- Writing -----------------------------------------------------------------

// A text as the tables' code page holds it: a character the page lacks
// becomes "?".
std::string in_page(std::string_view utf8) {
  const platform::codepage& page = platform::codepage::cp1250();
  return page.to_utf8(page.from_utf8_lossy(utf8));
}

// `text` in the page and cut to the width of `field` of `l` (memos and
// fields the table lacks are not cut).
std::string fitted(const dbf::layout& l, std::string_view field, std::string_view text) {
  std::string out = in_page(text);
  const int at = l.find(field);
  if (at < 0 || l[at].type != dbf::field_type::character) return out;
  return std::string(platform::first_chars(out, static_cast<size_t>(l[at].width)));
}

// The file name of an embedded document: its last component (no folder or
// drive part), in the page, without control characters; empty when nothing
// usable is left.
std::string attachment_name(std::string_view raw) {
  const size_t cut = raw.find_last_of("/\\:");
  std::string name(cut == std::string_view::npos ? raw : raw.substr(cut + 1));
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = '_';
  name = std::string(platform::trim(platform::codepage::cp1250().to_utf8(
      platform::codepage::cp1250().from_utf8_lossy(name, '_'))));
  if (name == "." || name == "..") return {};
  return name;
}

// Writes `bytes` as a new file `name` in `folder`; a name in use gets "_1",
// "_2" ... before its extension. The path written.
result<std::string> write_new_file(platform::env& e, const std::string& folder,
                                   const std::string& name, std::string_view bytes) {
  if (auto st = e.make_dirs(folder); !st.ok()) return st;
  const size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string::npos && dot > 0;
  const std::string stem = has_ext ? name.substr(0, dot) : name;
  const std::string ext = has_ext ? name.substr(dot) : std::string();
  for (int n = 0; n < 10000; ++n) {
    const std::string path =
        platform::join_path(folder, n == 0 ? name : stem + "_" + std::to_string(n) + ext);
    if (e.exists(path)) continue;
    auto f = e.open(path, platform::open_mode::create);
    if (!f) {
      if (e.exists(path)) continue;  // taken meanwhile
      return f.error();
    }
    if (auto st = (*f)->write_at(0, bytes.data(), bytes.size()); !st.ok()) return st;
    if (auto st = (*f)->sync(); !st.ok()) return st;
    return path;
  }
  return status(error_kind::io, "Nema slobodnog imena za privitak " + name + ".");
}

std::string without_whitespace(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

status save_attachments(app::workspace& ws, const procitani_eracun& e, const std::string& code,
                        ishod_prihvata& out) {
  static const char* const defaults[] = {"Att_", "Att1_", "Att2_"};
  const std::string folder = mapa_privitaka(ws);
  std::set<std::string> saved;
  for (const ugradjeni_dokument& p : e.prilozi) {
    std::string name = attachment_name(p.ime);
    if (name.empty()) name = defaults[p.mjesto] + code;
    // Two embedded documents of one file under one name are saved once.
    if (!saved.insert(name).second) continue;
    auto bytes = platform::base64_decode(without_whitespace(p.base64));
    if (!bytes) {
      out.poruke.push_back(
          {true, "Privitak " + name + " nije ispravno zapisan u datoteci i nije spremljen.", ""});
      continue;
    }
    auto path = write_new_file(ws.env(), folder, name, *bytes);
    if (!path) {
      out.poruke.push_back(
          {true, "Privitak " + name + " nije spremljen: " + path.error().message(), ""});
      continue;
    }
    if (auto st = dodaj_privitak_eracuna(ws, code, *path); !st.ok()) return st;
  }
  return {};
}

// The partner's fields the file fills, with the captions of the question.
struct partner_field {
  const char* field;
  const char* caption;
  std::string procitani_eracun::*value;
};
const partner_field partner_fields[] = {
    {"komitent", "naziv", &procitani_eracun::komitent},
    {"adresa", "adresa", &procitani_eracun::adresa},
    {"mjesto", "mjesto", &procitani_eracun::mjesto},
    {"zip", "poštanski broj", &procitani_eracun::zip},
    {"tel", "telefon", &procitani_eracun::tel},
    {"mail", "e-mail", &procitani_eracun::mail},
    {"iban", "IBAN", &procitani_eracun::iban},
};

// The value of a partner field as the register stores it.
std::string partner_value(const dbf::layout& l, const partner_field& f, const procitani_eracun& e) {
  const std::string& v = e.*f.value;
  return fitted(l, f.field,
                std::string_view(f.field) == "iban" ? registers::kom::iban_oblik(v) : v);
}

struct found_partner {
  uint32_t recno = 0;
  std::string skom;
};

// The first live partner whose OIB is `oib`, trailing blanks aside.
result<std::optional<found_partner>> partner_by_oib(dbf::table& kom, const std::string& oib) {
  const int f_oib = kom.fields().find("oib"), f_skom = kom.fields().find("skom");
  std::optional<found_partner> out;
  if (f_oib < 0 || f_skom < 0) return out;
  auto st = dbf::for_each_live(kom, [&](const dbf::record_view& r) {
    if (!out && platform::trim_right(r.text(f_oib)) == oib)
      out = found_partner{r.recno(), std::string(platform::trim(r.text(f_skom)))};
  });
  if (!st.ok()) return st;
  return out;
}

// A known partner: what the file would change, replaced when the user says
// so.
status update_partner(dbf::table& kom, uint32_t recno, const procitani_eracun& e,
                      const okolina_prihvata& o) {
  auto rec = kom.read(recno);
  if (!rec) return rec.error();
  const dbf::layout& l = kom.fields();
  std::vector<std::pair<const partner_field*, std::string>> changes;
  std::string question;
  for (const partner_field& f : partner_fields) {
    if (l.find(f.field) < 0) continue;
    const std::string now = partner_value(l, f, e);
    if (now.empty()) continue;
    const std::string stored(platform::trim_right(rec->text(f.field)));
    if (stored == now) continue;
    changes.emplace_back(&f, now);
    question += std::string("\n") + f.caption + ": \"" + stored + "\" → \"" + now + "\"";
  }
  if (changes.empty()) return {};
  const std::string name(platform::trim(rec->text("komitent")));
  const std::string code(platform::trim(rec->text("skom")));
  if (!o.zamijeni_podatke ||
      !o.zamijeni_podatke("Podaci dobavljača " + code + " " + name +
                          " u e-računu razlikuju se od upisanih:" + question +
                          "\n\nZamijeniti upisane podatke podacima iz e-računa?"))
    return {};
  return kom.update(recno, [&](dbf::record& r) -> status {
    for (const auto& [f, value] : changes)
      if (auto st = r.set_text(f->field, value); !st.ok()) return st;
    return {};
  });
}

result<std::string> add_partner(const app::workspace& ws, dbf::table& kom, const std::string& oib,
                                const procitani_eracun& e) {
  auto code = registers::kom::sljedeca_sifra(ws);
  if (!code) return code.error();
  const dbf::layout& l = kom.fields();
  dbf::record r = kom.blank();
  if (auto st = r.set_text("skom", *code); !st.ok()) return st;
  if (auto st = r.set_text("oib", oib); !st.ok()) return st;
  for (const partner_field& f : partner_fields)
    if (l.find(f.field) >= 0)
      if (auto st = r.set_text(f.field, partner_value(l, f, e)); !st.ok()) return st;
  auto n = kom.append(r);
  if (!n) return n.error();
  return *code;
}

}  // namespace

std::string pitanje_isti_dobavljac(std::string_view identifikator, std::string_view skom,
                                   std::string_view komitent, std::string_view oib) {
  return "Identifikator dobavljača u e-računu (" + std::string(identifikator) +
         ") duži je od polja OIB-a. Dobavljač " + std::string(skom) + " " + std::string(komitent) +
         " ima upisan OIB " + std::string(oib) +
         ".\n\nJe li to isti dobavljač? (Ne: upisuje se novi dobavljač.)";
}

platform::date iso_datum(std::string_view text) {
  if (text.size() < 10) return {};
  auto number = [&](size_t from, size_t n) -> int {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (y < 0 || m < 0 || d < 0) return {};
  return platform::date::from_ymd(y, m, d).value_or(platform::date());
}

namespace {

// The number at the start of the text (see iznos_eracuna); nothing when it
// has more digits than a number of the program can.
std::optional<decimal> amount_in(std::string_view text) {
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
    ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    // Rounding to cents, half away from zero, looks at the third decimal
    // alone: the ones after it change nothing.
    for (int kept = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++kept) {
      if (kept < 3) number += text[i];
      digits = true;
    }
  }
  if (!digits) return decimal();
  auto v = decimal::parse(number);
  if (!v) return std::nullopt;
  return v->rounded(2);
}

// Why the amount cannot be taken into the invoice's amount fields, for the
// user; empty when it can.
std::string amount_refusal(const procitani_eracun& e, const dbf::layout& fields) {
  for (const char* name : {"svotaufa", "aldo", "iznos1"}) {
    const int i = fields.find(name);
    if (i < 0) continue;
    if (!e.iznos.to_field(fields[i].width, fields[i].decimals)) {
      constexpr size_t shown = 32;
      std::string amount(platform::first_chars(e.iznos_zapisan, shown));
      if (amount.size() < e.iznos_zapisan.size()) amount += "…";
      return "Iznos za plaćanje e-računa (PayableAmount) „" + amount + "“ ne stane u polje " +
             name + " (" + std::to_string(fields[i].width) + " znakova). E-račun nije preuzet.";
    }
  }
  return {};
}

}  // namespace

decimal iznos_eracuna(std::string_view text) { return amount_in(text).value_or(decimal()); }

procitani_eracun procitaj_eracun(const platform::xml::document& d) {
  namespace strict = platform::strict;
  procitani_eracun e;
  identify(d, e);
  const std::string a = spellings[e.nacin].agg, b = spellings[e.nacin].bas;
  const std::string party = supplier_party(e.nacin) + "/";
  // The first value the strict reader refuses; the rest is still read, so
  // that the tests and the window see what the file says.
  auto refuse = [&](const platform::status& st) {
    if (e.odbijeno.empty()) e.odbijeno = st.message();
  };

  const std::string root = d.root_name();
  auto kind = strict::einvoice_kind(root);
  if (!kind) refuse(kind.error());
  e.odobrenje = kind.ok() && *kind;

  auto day = [&](const std::string& path, const char* name) {
    auto v = strict::day(d.value(path), {name, d.line(path)}, strict::date_form::iso, true);
    if (!v) refuse(v.error());
    return v.value_or(platform::date());
  };
  e.brojufa = d.value(b + "ID");
  e.datumufa = day(b + "IssueDate", "IssueDate");
  e.valuta = day(b + "DueDate", "DueDate");
  e.napomena = notes_text(d, a, b);
  const std::string contract(platform::trim(d.value(a + "ContractDocumentReference/" + b + "ID")));
  const std::string order(platform::trim(d.value(a + "OrderReference/" + b + "ID")));
  e.ugovor = contract + " " + order;
  e.napomena1 = cleaned(d.value(a + "PaymentMeans/" + b + "InstructionNote"));
  const std::string reference = d.value(a + "PaymentMeans/" + b + "PaymentID");
  e.model = chars(reference, 2, 2);
  e.pnb = chars(reference, 5);
  e.iban = cleaned(d.value(a + "PaymentMeans/" + a + "PayeeFinancialAccount/" + b + "ID"));
  const std::string payable_path = a + "LegalMonetaryTotal/" + b + "PayableAmount";
  const std::string payable = d.value(payable_path);
  e.iznos_zapisan = std::string(platform::trim(payable));
  // Any width an amount field of a table can have: which field it must fit
  // is the book's to say (amount_refusal). A document without the amount
  // comes in at 0.
  auto amount = strict::amount(payable, {"PayableAmount", d.line(payable_path)}, {40, 2, ""},
                               strict::mark::point, true);
  if (!amount) refuse(amount.error());
  e.iznos = amount.value_or(decimal());
  if (e.odobrenje) e.iznos = -e.iznos;

  e.komitent = cleaned(d.value(party + a + "PartyName/" + b + "Name"));
  if (e.komitent.empty())
    e.komitent = cleaned(d.value(party + a + "PartyLegalEntity/" + b + "RegistrationName"));
  e.adresa = cleaned(d.value(party + a + "PostalAddress/" + a + "AddressLine/" + b + "Line"));
  e.mjesto = cleaned(d.value(party + a + "PostalAddress/" + b + "CityName"));
  e.zip = cleaned(d.value(party + a + "PostalAddress/" + b + "PostalZone"));
  e.tel = cleaned(d.value(party + a + "Contact/" + b + "Telephone"));
  e.mail = cleaned(d.value(party + a + "Contact/" + b + "ElectronicMail"));

  for (int i = 0; i < 3; ++i) {
    const std::string object = a + "AdditionalDocumentReference[" + std::to_string(i) + "]/" + a +
                               "Attachment/" + b + "EmbeddedDocumentBinaryObject";
    std::string text = d.value(object);
    if (text.empty()) continue;
    e.prilozi.push_back({i, d.value(object + "/@filename"), std::move(text)});
  }
  return e;
}

result<ishod_prihvata> prihvateracuna(app::workspace& ws, const platform::xml::document& d,
                                      int64_t book, const okolina_prihvata& o) {
  app::breadcrumb mrvica(ws, "prihvat.start.");
  ishod_prihvata out;
  book = knjiga(book);
  data::mirrored_table& books = ws.tables.kur();
  if (!books.is_open()) return data::not_open("kur");
  auto kom = ws.tables.require("kom");
  if (!kom) return kom.error();
  const dbf::layout& invoice_fields = books.table()->fields();

  const procitani_eracun e = procitaj_eracun(d);
  // A value the strict reader refused, or an amount the invoice cannot
  // hold, refuses the file before anything is written, rather than a wrong
  // value stored.
  if (!e.odbijeno.empty()) {
    out.poruke.push_back({true, e.odbijeno + " E-račun nije preuzet.", ""});
    return out;
  }
  if (std::string refusal = amount_refusal(e, invoice_fields); !refusal.empty()) {
    out.poruke.push_back({true, std::move(refusal), ""});
    return out;
  }
  const std::string oib = fitted((*kom)->fields(), "oib", e.oib);
  const std::string brojufa = fitted(invoice_fields, "brojufa", e.brojufa);

  // The partner, and a second import of its invoice refused before
  // anything is written.
  std::optional<found_partner> partner;
  if (!oib.empty()) {
    auto p = partner_by_oib(**kom, oib);
    if (!p) return p.error();
    partner = *p;
  }
  // An identifier the OIB field cuts (a foreign VAT number) names a partner
  // only when the user says it is that one: two suppliers whose numbers
  // begin alike are never merged on the cut key.
  const std::string whole(platform::trim(in_page(e.oib)));
  if (partner && whole.size() > platform::trim(oib).size()) {
    auto rec = (*kom)->read(partner->recno);
    if (!rec) return rec.error();
    if (!o.isti_dobavljac || !o.isti_dobavljac(pitanje_isti_dobavljac(
                                 whole, partner->skom, platform::trim(rec->text("komitent")), oib)))
      partner.reset();
  }
  auto taken = [&](const std::string& skom) -> result<bool> {
    if (skom.empty() || platform::trim(brojufa).empty()) return false;
    return ista_faktura(ws, book, skom, brojufa);
  };
  if (partner) {
    auto same = taken(partner->skom);
    if (!same) return same.error();
    if (*same) {
      out.poruke.push_back({true, ista_faktura_dobavljaca, ""});
      return out;
    }
  }

  mrvica("prihvat.1.");
  kur k;
  if (oib.empty()) {
    out.bez_oiba = true;
  } else if (partner) {
    out.skom = partner->skom;
    if (auto st = update_partner(**kom, partner->recno, e, o); !st.ok()) return st;
    auto templates = predlosci_komitenta(ws, out.skom);
    if (!templates) return templates.error();
    if (*templates)
      for (size_t i = 0; i < k.linije.size(); ++i) {
        const predlozak_linije& t = (*templates)->linije[i];
        k.linije[i].soje = t.soje;
        k.linije[i].racund = t.racund;
        k.linije[i].racunp = t.racunp;
        k.linije[i].poz = t.poz;
      }
  } else {
    auto added = add_partner(ws, **kom, oib, e);
    if (!added) return added.error();
    out.skom = *added;
    out.novi_komitent = true;
  }

  // The code stays free, here and in the shared book, until the invoice
  // is there (no question is asked from here on): its attachments are
  // stored under it first.
  auto code = books.held_new_code(10);
  if (!code) return code.error();
  out.codekur = code->code;
  if (auto st = save_attachments(ws, e, out.codekur, out); !st.ok()) return st;

  k.codekur = out.codekur;
  k.eid = out.codekur;
  k.vrstakur = book;
  k.datumkur = ws.env().now().day;
  k.datumufa = e.datumufa;
  k.valuta = e.valuta;
  k.brojufa = brojufa;
  k.skom = fitted(invoice_fields, "skom", out.skom);
  k.komitent = fitted(invoice_fields, "komitent", e.komitent);
  k.napomena = in_page(e.napomena);
  k.napomena1 = fitted(invoice_fields, "napomena1", e.napomena1);
  k.model = fitted(invoice_fields, "model", e.model);
  k.pnb = fitted(invoice_fields, "pnb", e.pnb);
  k.ugovor = std::string(platform::trim_right(fitted(invoice_fields, "ugovor", e.ugovor)));
  k.svotaufa = e.iznos;
  k.aldo = e.iznos;
  k.linije[0].iznos = e.iznos;

  mrvica("prihvat.2.");
  bool refused = false;
  status st = uz_bravu_knjige(ws, knjiga_kur(), [&](const brojevi_pod_bravom& b) -> status {
    // Another workstation may have taken the same invoice in meanwhile.
    auto same = taken(k.skom);
    if (!same) return same.error();
    if (*same) {
      refused = true;
      return {};
    }
    auto number = b.sljedeci(book);
    if (!number) return number.error();
    k.brojkur = *number;
    dbf::record rec = books.table()->blank();
    if (auto s = upisi_kur(k, rec); !s.ok()) return s;
    app::breadcrumb mrvica(ws, "prihvat.3.");
    auto recno = books.insert(rec, novi_u_dijeljenu);
    if (!recno) return recno.error();
    out.recno = *recno;
    return {};
  });
  if (!st.ok()) return st;
  if (refused) {
    (void)obrisi_privitke_racuna(ws, out.codekur);
    out.poruke.push_back({true, ista_faktura_dobavljaca, ""});
    return out;
  }
  mrvica("prihvat.4.");
  mrvica.ostavi("prihvat.end.");
  return out;
}

result<ishod_prihvata> novi_iz_xml(app::workspace& ws, const std::string& put, int64_t book,
                                   const okolina_prihvata& o) {
  app::breadcrumb mrvica(ws, "prihvat.start.");
  auto d = platform::xml::document::load_file(ws.env(), put);
  if (!d) return d.error();
  return prihvateracuna(ws, *d, book, o);
}

}  // namespace invoices
