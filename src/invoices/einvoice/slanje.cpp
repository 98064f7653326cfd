/*
 * Turns one outgoing invoice into an e-invoice document and either posts it to the web service or
 * copies it into a folder the user picks. Both forms of slanje end in posao::pokreni, which checks
 * the lines and the customer, has the document written and then takes one of the two ways. Sending
 * wraps the document in a SOAP request, posts it with the client certificate, and keeps the reply
 * in a file and in the table eracun. The user is spoken to only through razgovor_slanja, and the
 * returned ishod_slanja tells the caller how the run ended.
 */
#include "invoices/einvoice/slanje.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/errors.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "platform/xml_redovi.h"
#include "registers/kom.h"

namespace invoices {

using platform::error_kind;
using platform::result;
using platform::status;

namespace {

constexpr std::string_view putanja_servisa =
    "/SendB2GOutgoingInvoiceEDIWebService/services/SendB2GOutgoingInvoiceEDIWebService";
constexpr std::string_view ns_soap = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view ns_poruke = "http://fina.hr/eracun/b2g/edi/SendB2GOutgoingInvoice/v0.1";
constexpr std::string_view ns_komponenti =
    "http://fina.hr/eracun/b2g/invoicewebservicecomponents/v0.1";

// "YYYYMMDDhhmmss".
std::string cetrnaest_znamenki(const platform::date_time& t) {
  // The buffer is larger than the 14 digits and the closing zero need, and snprintf would cut a
  // longer text instead of running over.
  char out[32];
  std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", t.day.year(), t.day.month(),
                t.day.day(), t.time.hour, t.time.minute, t.time.second);
  return out;
}

// Number 15 gives "eracun_15s.xml" here and "odgovor_15.xml" below. The names depend on the number
// alone, so sending an invoice again uses the same two files.
std::string ime_zahtjeva(int64_t brojkir) { return "eracun_" + std::to_string(brojkir) + "s.xml"; }
std::string ime_odgovora(int64_t brojkir) { return "odgovor_" + std::to_string(brojkir) + ".xml"; }

// The SOAP request of the service's operation around the document's bytes.
std::string zahtjev(const platform::date_time& sada, std::string_view koroib, int64_t brojkir,
                    std::string_view oib_kupca, std::string_view dokument) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  auto line = [&](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  // The prefixes bound here, soapenv, v0 and v01, are written out by hand in the lines below, so a
  // change to one must be made in all of them.
  line("<soapenv:Envelope xmlns:soapenv=\"" + std::string(ns_soap) + "\" xmlns:v0=\"" +
       std::string(ns_poruke) + "\" xmlns:v01=\"" + std::string(ns_komponenti) + "\">");
  line("<soapenv:Body>");
  line("<v0:SendB2GOutgoingInvoiceMsg>");
  line("<v01:HeaderSupplier>");
  line("<v01:MessageID>" + cetrnaest_znamenki(sada) + "</v01:MessageID>");
  // Both OIBs go through xml_tekst so that no stored character can break the markup. This one is
  // trimmed here; the customer's was trimmed at the end when it was read.
  line("<v01:SupplierID>9934:" + platform::xml_tekst(platform::trim(koroib)) + "</v01:SupplierID>");
  line("<v01:MessageType>9001</v01:MessageType>");
  line("</v01:HeaderSupplier>");
  line("<v0:Data>");
  line("<v0:B2GOutgoingInvoiceEnvelope>");
  line("<v0:XMLStandard>UBL</v0:XMLStandard>");
  line("<v0:SpecificationIdentifier>urn:cen.eu:en16931:2017</v0:SpecificationIdentifier>");
  line("<v0:SupplierInvoiceID>" + std::to_string(brojkir) + "-1-1</v0:SupplierInvoiceID>");
  line("<v0:BuyerID>9934:" + platform::xml_tekst(oib_kupca) + "</v0:BuyerID>");
  // The document is XML itself; as base64 it travels as plain text, and its own header and tags
  // cannot mix with those of the envelope.
  line("<v0:InvoiceEnvelope>" + platform::base64_encode(dokument) + "</v0:InvoiceEnvelope>");
  line("</v0:B2GOutgoingInvoiceEnvelope>");
  line("</v0:Data>");
  line("</v0:SendB2GOutgoingInvoiceMsg>");
  line("</soapenv:Body>");
  out += "</soapenv:Envelope>";
  return out;
}

// The invoice, its customer's record (0 when missing) and whether it is
// marked as a public buyer.
struct racun {
  kir k;
  uint32_t kom = 0;
  bool jn = false;
  std::string oib;  // the customer's OIB as stored, blanks at the end aside
};

// The invoice coded `codekir` of the book shown.
result<kir> racun_s_kodom(app::workspace& ws, std::string_view codekir) {
  // There are three results to tell apart: an error of the search, 0 when no record has the code,
  // and the record number. The 0 becomes a not_found error, so the caller has only one kind of
  // failure to handle.
  auto recno = zapis_s_kodom(ws, knjiga_kir(), prikazana_knjiga(ws.settings.korvrstakir), codekir);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(error_kind::not_found, "Račun nije pronađen u knjizi izlaznih računa.",
                  std::string(codekir));
  return procitaj_kir(*ws.tables.kir().table(), *recno);
}

// Keeps a copy of the invoice beside what the run needs of its customer. A missing customer is no
// error: kom stays 0, jn false and the OIB empty, and pokreni then stops at its question about the
// buyer.
result<racun> procitaj_racun(const app::workspace& ws, const kir& k) {
  racun r{k};
  auto kom = registers::zapis_komitenta(ws, r.k.skom);
  if (!kom) return kom.error();
  r.kom = *kom;
  if (r.kom != 0) {
    // The table is used without a test, which counts on zapis_komitenta giving a number other than
    // 0 only when kom is open.
    auto rec = ws.tables.get("kom")->read(r.kom);
    if (!rec) return rec.error();
    r.jn = rec->flag("jn");
    r.oib = std::string(platform::trim_right(rec->text("oib")));
  }
  return r;
}

// Marks the customer lastingly in the table; the racun already read keeps its old flag, so the
// mark takes effect with the next run.
status oznaci_obveznika(const app::workspace& ws, uint32_t recno) {
  auto t = ws.tables.require("kom");
  if (!t) return t.error();
  return (*t)->update(recno, [](platform::dbf::record& r) { return r.set_flag("jn", true); });
}

status upisi_u_dnevnik(const app::workspace& ws, std::string_view codekir,
                       const platform::date_time& kada, const odgovor_servisa& o) {
  auto t = ws.tables.require("eracun");
  if (!t) return t.error();
  // The row is filled in memory and appended only after every field was accepted, so a failure on
  // the way leaves no half-filled row in the log.
  platform::dbf::record r = (*t)->blank();
  const std::array<std::pair<const char*, const std::string*>, 7> vrijednosti = {{
      {"messackid", &o.messackid},
      {"messtype", &o.messtype},
      {"ackstatus", &o.ackstatus},
      {"ackstatcod", &o.ackstatcod},
      {"ackstattxt", &o.ackstattxt},
      {"errorcode", &o.errorcode},
      {"errormess", &o.errormess},
  }};
  // All three fields are set while the list is being built; the loop then returns the first
  // failure among them.
  for (status s : {r.set_text("codekir", platform::trim(codekir)), r.set_stamp("datt", kada),
                   r.set_text("messid", cetrnaest_znamenki(kada))})
    if (!s.ok()) return s;
  const platform::dbf::layout& l = (*t)->fields();
  for (const auto& [polje, vrijednost] : vrijednosti) {
    const int f = l.find(polje);
    // A reply field for which the table has no column is passed over, and the rest of the answer
    // is still logged.
    if (f < 0) continue;
    // A text longer than its field keeps what fits: the row records what
    // the service answered, and refusing it would lose the answer.
    const std::string v =
        platform::dbf::is_memo_type(l[f].type)
            ? *vrijednost
            : std::string(platform::first_chars(*vrijednost, static_cast<size_t>(l[f].width)));
    if (auto st = r.set_text(f, v); !st.ok()) return st;
  }
  auto n = (*t)->append(r);
  if (!n) return n.error();
  return {};
}

}  // namespace

// Reads the reply as lines of text, not as a tree, so each element must stand on a line of its
// own. A line fills at most one field, and when an element comes twice the later value stays.
// Elements that are absent leave their fields empty.
odgovor_servisa procitaj_odgovor(std::string_view tekst) {
  odgovor_servisa o;
  const std::array<std::pair<std::string_view, std::string*>, 7> oznake = {{
      {"iwsc:MessageAckID", &o.messackid},
      {"iwsc:MessageType", &o.messtype},
      {"iwsc:AckStatus", &o.ackstatus},
      {"iwsc:AckStatusCode", &o.ackstatcod},
      {"iwsc:AckStatusText", &o.ackstattxt},
      {"ns3:ErrorCode", &o.errorcode},
      {"ns3:ErrorMessage", &o.errormess},
  }};
  size_t at = 0;
  // An empty text still goes through once as a single empty line and fills nothing; the test at
  // the end of the loop stops it after the last line, with or without a closing line break.
  while (at <= tekst.size()) {
    size_t end = tekst.find('\n', at);
    if (end == std::string_view::npos) end = tekst.size();
    std::string_view redak = tekst.substr(at, end - at);
    if (redak.ends_with('\r')) redak.remove_suffix(1);
    at = end + 1;
    for (const auto& [ime, vrijednost] : oznake) {
      // The closing bracket belongs to what is searched for, which keeps AckStatus from matching
      // the longer AckStatusCode. An opening tag with attributes does not match either.
      const std::string otvori = "<" + std::string(ime) + ">";
      const size_t od = redak.find(otvori);
      if (od == std::string_view::npos) continue;
      // The value is what remains of the line once both tags are cut out: "
      // <iwsc:AckStatus>OK</iwsc:AckStatus>" leaves "OK" after trimming. If the closing tag is on
      // a later line, the rest of this line is taken.
      std::string v(redak);
      v.erase(od, otvori.size());
      const std::string zatvori = "</" + std::string(ime) + ">";
      if (size_t z = v.find(zatvori); z != std::string::npos) v.erase(z, zatvori.size());
      *vrijednost = platform::trimmed(v);
      break;
    }
    if (end == tekst.size()) break;
  }
  return o;
}

status adresa_servisa(const settings::record& s, bool demo, platform::https_server& server,
                      std::string& path) {
  // The demo switch selects which of the two settings is read, and a missing demo host never falls
  // back to the other one.
  const std::string host = platform::trimmed(demo ? s.korfinahostdemo : s.korfinahost);
  if (host.empty())
    return status(error_kind::invalid_input,
                  std::string("U postavkama (stranica \"veze\", \"FINA web servis:\") nije "
                              "upisan poslužitelj ") +
                      (demo ? "testnog " : "") + "web servisa e-računa.",
                  demo ? "korfinahostdemo" : "korfinahost");
  // The setting holds a bare host, so the scheme is put in front before splitting. A host alone
  // comes back with the path "/"; anything longer, such as "posluzitelj/abc", is refused below,
  // because the path of the service is fixed here.
  std::string ignored;
  if (auto st = platform::https_split_address("https://" + host, server, ignored); !st.ok())
    return st;
  if (ignored != "/")
    return status(error_kind::invalid_input,
                  "Poslužitelj web servisa e-računa upisuje se bez putanje: \"" + host + "\".",
                  "korfinahost");
  path = std::string(putanja_servisa);
  return {};
}

namespace {

// One call of `slanje`: the invoice and whom to tell.
class posao {
 public:
  posao(app::workspace& ws, razgovor_slanja& ui, const veza_slanja& veza)
      : ws_(ws), ui_(ui), veza_(veza) {}

  ishod_slanja pokreni(const kir& k, const poruka_eracuna& poruka, nacin_slanja nacin);

  // A failure of the tables or files: logged and shown, waiting for the user.
  ishod_slanja kvar(const status& st) {
    const app::shown_message m = app::grjeska(ws_.env(), ws_.program_dir(), ws_.korak_kvara(), st);
    ui_.poruka({m.text, m.title, znak_poruke::greska, false});
    return ishod_slanja::greska;
  }

 private:
  ishod_slanja posalji(const racun& r, const std::string& dokument);
  ishod_slanja snimi(const racun& r, const std::string& dokument);
  ishod_slanja odgovor(const racun& r, const platform::https_response& odg);

  // What went wrong in the connection's own words, then the fixed message.
  ishod_slanja ne_ide(const status& st, const char* poruka, ishod_slanja ishod,
                      const std::string& naslov) {
    ui_.poruka({st.message(), "", znak_poruke::obican, false});
    ui_.poruka({poruka, naslov, znak_poruke::greska, true});
    return ishod;
  }

  // These are references only, so a posao must not outlive the call of slanje that made it.
  app::workspace& ws_;
  razgovor_slanja& ui_;
  const veza_slanja& veza_;
};

// Runs the steps in an order where nothing is written before the invoice is known to have lines
// and a marked buyer. Each early return has its own outcome, and failures of tables or files go
// through kvar. The breadcrumb is moved on before each stage.
ishod_slanja posao::pokreni(const kir& k, const poruka_eracuna& poruka, nacin_slanja nacin) {
  app::breadcrumb mrvica(ws_, "ERACUN.slanje.1.");
  auto r = procitaj_racun(ws_, k);
  if (!r) return kvar(r.error());
  mrvica("ERACUN.slanje.2.");
  auto linije = linije_racuna(ws_, r->k.codekir);
  if (!linije) return kvar(linije.error());
  if (linije->empty()) {
    ui_.poruka({slanje_nema_stavki, "", znak_poruke::upozorenje, true});
    return ishod_slanja::nema_stavki;
  }
  mrvica("ERACUN.slanje.2.1.");
  // An unmarked buyer ends this run whatever the answer. On yes, an existing customer is marked
  // and the user is told to try again; without a customer record there is nothing to mark, though
  // the question is still asked.
  if (!r->jn) {
    if (ui_.da_ne(slanje_pitanje_jn) && r->kom != 0) {
      if (auto st = oznaci_obveznika(ws_, r->kom); !st.ok()) return kvar(st);
      ui_.poruka({slanje_probajte, "", znak_poruke::informacija, true});
    }
    return ishod_slanja::nije_obveznik;
  }
  mrvica("ERACUN.slanje.2.2.");
  // The PDF is optional: an empty value is handed on to napisi_eracun as it is.
  const std::optional<std::string> pdf = ui_.pdf_racuna(r->k);
  mrvica("ERACUN.slanje.2.3.");
  auto path = napisi_eracun(ws_, r->k, poruka, pdf);
  if (!path) return kvar(path.error());
  mrvica("ERACUN.slanje.4.");
  // Both ways start from the document file just written, not from data in memory.
  ishod_slanja ishod = nacin == nacin_slanja::snimi ? snimi(*r, *path) : posalji(*r, *path);
  mrvica.ostavi("ERACUN.slanje.kraj.");
  return ishod;
}

// Builds the request, stores it and posts the same text. The checks of the settings come after the
// request is stored, so its file is there even when the certificate or host is missing. Each way
// of failing shows its own reason and then a fixed message through ne_ide.
ishod_slanja posao::posalji(const racun& r, const std::string& dokument) {
  const std::string naslov = platform::trimmed(r.k.brojifa);
  auto bajtovi = ws_.env().read_file(dokument);
  if (!bajtovi) return kvar(bajtovi.error());
  const std::string tekst =
      zahtjev(ws_.env().now(), ws_.settings.koroib, r.k.brojkir, r.oib, *bajtovi);
  const std::string ime = platform::join_path(ws_.program_dir(), ime_zahtjeva(r.k.brojkir));
  if (auto st = ws_.env().write_file_atomic(ime, tekst); !st.ok()) return kvar(st);
  app::breadcrumb mrvica(ws_, "ERACUN.slanje.5.");

  const settings::record& s = ws_.settings;
  // Tested before anything is connected, so a missing setting is named as such and gives the same
  // outcome as a certificate that fails in the connection.
  if (platform::trimmed(s.korfinacert).empty())
    return ne_ide(
        status(error_kind::invalid_input,
               "U postavkama (stranica \"veze\") nije odabran FINA certifikat.", "korfinacert"),
        slanje_certifikat, ishod_slanja::certifikat, naslov);
  const platform::https_client_certificate cert{platform::trimmed(s.korfinacert),
                                                platform::trimmed(s.korfinacertlozinka),
                                                platform::trimmed(s.korfinacertserno)};
  platform::https_server server;
  server.ca_file = veza_.ca_file;
  server.connect_timeout_ms = veza_.connect_timeout_ms;
  server.timeout_ms = veza_.timeout_ms;
  std::string put;
  // A host that is empty or badly written counts as a failure to connect, with the exact reason
  // shown first.
  if (auto st = adresa_servisa(s, veza_.demo, server, put); !st.ok())
    return ne_ide(st, slanje_spajanje, ishod_slanja::spajanje, naslov);
  mrvica("ERACUN.slanje.5.1.");
  const platform::https_post_result odg =
      platform::https_post_xml(server, put, tekst, "utf-8", cert);
  // Each kind of failure has its own fixed message and outcome. Only none leaves the switch, and
  // what the reply says is then judged in odgovor.
  switch (odg.failure) {
    case platform::https_failure::none:
      break;
    case platform::https_failure::certificate:
      return ne_ide(odg.error, slanje_certifikat, ishod_slanja::certifikat, naslov);
    case platform::https_failure::cannot_connect:
      return ne_ide(odg.error, slanje_spajanje, ishod_slanja::spajanje, naslov);
    case platform::https_failure::no_secure_link:
      return ne_ide(odg.error, slanje_sigurna_veza, ishod_slanja::sigurna_veza, naslov);
    case platform::https_failure::no_response:
      return ne_ide(odg.error, slanje_nema_odgovora, ishod_slanja::nema_odgovora, naslov);
  }
  mrvica("ERACUN.slanje.5.3.");
  return odgovor(r, odg.response);
}

// Stores the reply, logs it and shows it, in that order. The reply counts as confirmed when it has
// an acknowledgement id or status.
ishod_slanja posao::odgovor(const racun& r, const platform::https_response& odg) {
  const std::string naslov = platform::trimmed(r.k.brojifa);
  // The reply as the XML reader gives it back, one element to a line, so
  // that the scan finds each value on a line of its own; a body that is
  // not XML is kept as it came.
  auto xml = platform::xml::document::load_text(odg.body);
  const std::string tekst = xml ? xml->text() : odg.body;
  const std::string ime = platform::join_path(ws_.program_dir(), ime_odgovora(r.k.brojkir));
  // The result is only kept for now: a reply file that cannot be written must not prevent the log
  // row, so its failure is shown after the row is in.
  status zapisan = ws_.env().write_file_atomic(ime, tekst);

  ws_.env().pause(300);
  const platform::date_time kada = ws_.env().now();
  odgovor_servisa o = xml ? procitaj_odgovor(tekst) : odgovor_servisa{};
  // A reply without an acknowledgement (an error page, a proxy's answer)
  // is no answer of the service: it is logged and shown as the failure it
  // is, with the HTTP status, which no field of the reply would show.
  const bool potvrda = !o.messackid.empty() || !o.ackstatus.empty();
  // An error code sent by the service is kept; only an empty one is filled, for example with "HTTP
  // 502".
  if (!potvrda && o.errorcode.empty()) o.errorcode = "HTTP " + std::to_string(odg.code);
  if (auto st = upisi_u_dnevnik(ws_, r.k.codekir, kada, o); !st.ok()) return kvar(st);
  // The outcome of kvar is dropped on purpose here, as the run goes on to show the reply.
  if (!zapisan.ok()) kvar(zapisan);
  if (potvrda) {
    ui_.poruka({o.ackstattxt + "\n" + o.ackstatus, naslov, znak_poruke::informacija, false});
  } else {
    std::string t = "Web servis nije potvrdio primitak računa (HTTP " + odg.status_text() + ").";
    if (!o.errormess.empty()) t += "\n" + o.errormess;
    ui_.poruka({t, naslov, znak_poruke::greska, false});
  }
  // This outcome says that a reply was handled, not that the invoice was accepted; that is found
  // in the message and the log row.
  return ishod_slanja::odgovor;
}

}  // namespace

// Brings a folder to one spelling so that two can be compared as text. With /rad as the current
// folder, "racuni/../racuni/" becomes "/rad/racuni". The work is done on the text alone: the
// folder need not exist and symbolic links are not followed. A lone "/" keeps its slash.
std::string mapa_kao_put(platform::env& e, const std::string& mapa) {
  std::filesystem::path p(mapa);
  if (p.is_relative()) p = std::filesystem::path(e.current_dir()) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

namespace {

// Copies the finished document into the folder chosen, with the program folder offered to the
// question. No folder or a blank one means the user gave up, and that ends without a message.
ishod_slanja posao::snimi(const racun& r, const std::string& dokument) {
  std::optional<std::string> mapa = ui_.mapa(ws_.program_dir());
  if (!mapa || platform::trim(*mapa).empty()) return ishod_slanja::odustao;
  // Choosing the program folder itself counts as done without copying, which also avoids copying
  // the file onto itself.
  if (mapa_kao_put(ws_.env(), *mapa) == mapa_kao_put(ws_.env(), ws_.program_dir())) {
    ui_.poruka({slanje_gotovo, "", znak_poruke::informacija, true});
    return ishod_slanja::snimljeno;
  }
  const std::string cilj = platform::join_path(*mapa, ime_eracuna(r.k.brojkir));
  const status st = ws_.env().copy_file(dokument, cilj);
  // A file of that name that was there before is no proof of this copy.
  if (!st.ok() || !ws_.env().exists(cilj)) {
    // The system's own reason is shown only if the copy reported one; when the file is merely not
    // there afterwards, the fixed message stands alone.
    if (!st.ok()) ui_.poruka({st.message(), "", znak_poruke::obican, false});
    ui_.poruka({slanje_nije_snimljena, "", znak_poruke::informacija, false});
    return ishod_slanja::nije_snimljeno;
  }
  ui_.poruka({slanje_gotovo, "", znak_poruke::informacija, true});
  return ishod_slanja::snimljeno;
}

}  // namespace

ishod_slanja slanje(app::workspace& ws, const kir& k, const poruka_eracuna& poruka,
                    nacin_slanja nacin, razgovor_slanja& ui, const veza_slanja& veza) {
  posao p(ws, ui, veza);
  return p.pokreni(k, poruka, nacin);
}

// Looks the invoice up by its code in the book now shown and runs it with an empty poruka_eracuna.
// The posao is made before the search so that a failed search is logged and shown by kvar like any
// failure within the run.
ishod_slanja slanje(app::workspace& ws, std::string_view codekir, nacin_slanja nacin,
                    razgovor_slanja& ui, const veza_slanja& veza) {
  posao p(ws, ui, veza);
  app::breadcrumb mrvica(ws, "ERACUN.slanje.1.");
  auto k = racun_s_kodom(ws, codekir);
  if (!k) return p.kvar(k.error());
  return p.pokreni(*k, {}, nacin);
}

}  // namespace invoices
