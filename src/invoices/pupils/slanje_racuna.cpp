/*
 * Renders invoices to files, mails them one by one and logs each in an HTML page. Both runs take
 * the same path: record numbers are sorted by book number, the log page is begun, and each record
 * is read, prepared, passed to posalji_jedan and closed with a timestamped row. A failure to
 * render or send becomes the row's status text and the loop goes on; a failure to read, prepare or
 * change a record returns at once, before the page is finished. The log's path reaches `korexcel`
 * only after finish() has succeeded.
 */
#include "invoices/pupils/slanje_racuna.h"

#include <algorithm>
#include <charconv>

#include "app/texts.h"
#include "data/codes.h"
#include "data/mirror.h"
#include "data/open_set.h"
#include "invoices/books/fakture.h"
#include "invoices/prints/ispis_racuna.h"
#include "invoices/books/kir_knjiga.h"
#include "invoices/books/knjiga.h"
#include "invoices/pupils/pisikirsuc.h"
#include "platform/html.h"
#include "platform/text.h"
#include "registers/kom.h"
#include "settings_record/record.h"

namespace invoices {

using platform::result;
using platform::status;

namespace {

// The setting is a decimal number: its fraction is cut off, and 2 stands in when no integer can be
// made of it.
int korcrte(const app::workspace& ws) {
  return static_cast<int>(ws.settings.korcrte.truncated(0).to_int64().value_or(2));
}

// The log's page up to its header row.
result<platform::html_page> zapocni_dnevnik(const app::workspace& ws, bool s_iznosom) {
  platform::html_options o;
  o.title = "izvješće o slanju izlaznih računa na e-mail";
  o.rules = platform::table_rules_of(korcrte(ws));
  o.border_color = "#BBBBBB";
  // The unique name gives each run a log of its own, so a later run does not write over an earlier
  // one.
  const std::string path = platform::join_path(
      ws.program_dir(), "slanje_racuna_email" + data::new_unique_name(ws.env()) + ".html");
  auto page = platform::html_page::begin(ws.env(), path, o);
  if (!page) return page.error();
  page->heading(ws.settings.korime1, 3);
  page->heading(platform::joined_by_blank(ws.settings.korime2a, ws.settings.korime2b), 2);
  page->heading("Izvješće o slanju izlaznih računa putem e-maila", 3);
  page->open_table();
  std::vector<platform::html_cell> head{"r.broj", "broj", "kupac", "e-mail"};
  // The amount stands between the address and the date. red_dnevnika puts its cell in the same
  // place, so both must get the same `s_iznosom`, or the cells shift under the wrong headings.
  if (s_iznosom) head.emplace_back("iznos");
  for (const char* c : {"datum", "vrijeme", "status"}) head.emplace_back(c);
  page->header_row(head);
  return page;
}

void red_dnevnika(platform::html_page& page, const red_slanja& r, bool s_iznosom) {
  auto c = [](std::string t) {
    return platform::html_cell(std::move(t)).aligned(platform::cell_align::center);
  };
  std::vector<platform::html_cell> cells{c(std::to_string(r.rb)), c(r.brojifa), c(r.kupac),
                                         c(r.mail)};
  if (s_iznosom) cells.push_back(c(r.iznos));
  for (const std::string* t : {&r.datum, &r.vrijeme, &r.status}) cells.push_back(c(*t));
  page.row(cells);
}

// The error of a step as the log shows it: the mail layer's message and,
// when the server answered, what it said.
std::string tekst_greske(const status& st) {
  // A message "Refused" with the context `server said "550 unknown"` becomes "Refused (550
  // unknown)". Without that key in the context the message stands alone.
  std::string out = st.message();
  const std::string& c = st.context();
  const std::string key = "server said \"";
  if (size_t at = c.find(key); at != std::string::npos) {
    const size_t from = at + key.size();
    // With no closing quote the rest of the context is taken.
    const size_t to = c.find('"', from);
    out += " (" + c.substr(from, to == std::string::npos ? std::string::npos : to - from) + ")";
  }
  return out;
}

// One invoice rendered and, when its partner has an address, sent; its row.
struct slanje_jednog {
  uint32_t recno = 0;
  // Borrowed pointers: both runs aim them at locals of the loop body, so this struct must not be
  // kept beyond one iteration.
  const kir* k = nullptr;
  const podaci_fakture* v = nullptr;
  std::string slika;  // the barcode picture to attach too; empty: none
};

// Returns the text for the row's status column, not an error, which is what lets the callers go on
// to the next invoice. The order is render, note the file, check the address, send; an invoice
// without an address therefore still gets its file.
std::string posalji_jedan(const app::workspace& ws, const nacin_slanja_racuna& n,
                          oblik_slanja oblik, const slanje_jednog& s, red_slanja& red,
                          ishod_slanja_racuna& out) {
  const std::string broj = std::to_string(s.k->brojkir);
  const std::string path =
      platform::join_path(ws.program_dir(), "racun" + app::folder(s.k->brojifa) +
                                                data::new_unique_name(ws.env()) +
                                                std::string(nastavak(oblik)));
  if (n.napredak) n.napredak("Šaljem " + broj + " stvaram pdf...");
  if (auto st = n.izradi(*s.v, oblik, path); !st.ok()) return tekst_greske(st);
  // Noted only once the rendering has succeeded, so `datoteke` holds no path of a failed one, but
  // does hold those whose sending fails afterwards.
  out.datoteke.push_back(path);
  if (red.mail.empty()) return slanje_bez_adrese;
  platform::mail_message m;
  // The mailbox's user name doubles as the sender; answers are directed to `koriracc` instead.
  m.from = platform::trimmed(ws.settings.korsmtpime);
  m.reply_to = platform::trimmed(ws.settings.koriracc);
  m.to.push_back(red.mail);
  m.subject = "izlazni račun " + broj + " " + s.v->komitent;
  m.body = m.subject;
  // Both PDF forms fall through to the last type. A new form needs its type here and its extension
  // in nastavak, so that the two agree.
  m.attachments.push_back({path, "", oblik == oblik_slanja::jpg   ? "image/jpeg"
                                     : oblik == oblik_slanja::rtf ? "application/rtf"
                                                                  : "application/pdf"});
  if (!s.slika.empty()) m.attachments.push_back({s.slika, "", "image/png"});
  if (n.napredak) n.napredak("Šaljem " + broj + " šaljem...");
  if (auto st = platform::send_mail(ws.env(), n.posluzitelj, m); !st.ok()) return tekst_greske(st);
  if (n.napredak) n.napredak("Poslan " + broj);
  return slanje_ok;
}

// Fills what is known before sending. The status, the time and, in the range run, the amount are
// added by the caller; `mail` stays empty when the partner has no address, which posalji_jedan
// checks.
red_slanja pocni_red(const app::workspace& ws, int64_t rb, const kir& k, const podaci_fakture& v) {
  red_slanja r;
  r.rb = rb;
  r.brojkir = k.brojkir;
  r.brojifa = platform::trimmed(k.brojifa);
  r.kupac = platform::joined_by_blank(platform::trimmed(k.skom), v.komitent);
  r.mail = platform::trimmed(registers::kojikommail(ws, k.skom));
  return r;
}

void zavrsi_red(const app::workspace& ws, red_slanja& r) {
  // Read once, after the attempt, so the day and the time belong together even around midnight.
  const platform::date_time now = ws.env().now();
  r.datum = now.day.to_string();
  r.vrijeme = now.time.to_string();
}

// The record numbers `racuni` in ascending book number.
status po_broju(app::workspace& ws, std::vector<uint32_t>& racuni) {
  data::mirrored_table& books = ws.tables.kir();
  const kir_polja f(books.table()->fields());
  // The numbers are gathered apart first, so `racuni` keeps its old order if a record cannot be
  // read.
  std::vector<std::pair<int64_t, uint32_t>> keyed;
  for (uint32_t recno : racuni) {
    auto r = books.table()->peek(recno);
    if (!r) return r.error();
    keyed.emplace_back(f.redak(*r).brojkir, recno);
  }
  // Stable, so equal book numbers keep their incoming order: records 3, 5, 9 with the numbers 12,
  // 7, 12 come out as 5, 3, 9.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) racuni[i] = keyed[i].second;
  return {};
}

}  // namespace

platform::mail_server posluzitelj_racuna(const settings::record& s) {
  platform::mail_server server;
  std::string host = platform::trimmed(s.korsmtpserver, platform::spaces_and_tabs);
  // Holds unless the setting names a port of its own.
  server.port = 465;
  // "host:port"; a name with more than one colon is left whole.
  if (size_t colon = host.rfind(':');
      colon != std::string::npos && host.find(':') == colon && colon + 1 < host.size()) {
    int port = 0;
    const char* b = host.data() + colon + 1;
    const char* e = host.data() + host.size();
    auto [p, ec] = std::from_chars(b, e, port);
    // The whole tail must be a number: "smtp:587" gives the host "smtp" and port 587, while
    // "smtp:58x" stays whole as the host with port 465.
    if (ec == std::errc() && p == e) {
      server.port = port;
      host.resize(colon);
    }
  }
  server.host = host;
  // Set whatever the port is; a port in the setting changes only the number.
  server.security = platform::mail_security::ssl;
  server.user = platform::trimmed(s.korsmtpime, platform::spaces_and_tabs);
  // Passed on as stored, since a blank at either end may be part of a password.
  server.password = s.korsmtppwd;
  server.timeout_ms = 30000;
  return server;
}

oblik_slanja oblik_iz(int64_t korpr) {
  // The range is checked before the cast, so the result is a named form: 3 gives rtf, while 0, 5
  // or a negative number gives pdf1.
  return korpr >= 1 && korpr <= 4 ? static_cast<oblik_slanja>(korpr) : oblik_slanja::pdf1;
}

std::string_view nastavak(oblik_slanja o) {
  switch (o) {
    case oblik_slanja::rtf: return ".rtf";
    case oblik_slanja::jpg: return ".jpg";
    default: return ".pdf";
  }
}

result<ishod_slanja_racuna> posalji_prijenos(app::workspace& ws, std::string_view codedok,
                                             const nacin_slanja_racuna& n) {
  // Changes the shared settings before any invoice is prepared, and the value stays so after the
  // run.
  ws.settings.korprintsvrha2 = false;
  auto racuni = racuni_prijenosa(ws, codedok);
  if (!racuni) return racuni.error();
  if (auto st = po_broju(ws, *racuni); !st.ok()) return st;
  auto page = zapocni_dnevnik(ws, false);
  if (!page) return page.error();
  ishod_slanja_racuna out;
  out.dnevnik = page->path();
  data::mirrored_table& books = ws.tables.kir();
  int64_t rb = 0;
  for (uint32_t recno : *racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    const std::string broj = std::to_string(k->brojkir);
    if (n.napredak) n.napredak("Šaljem " + broj + " pripremam...");
    auto r = pripremi_za_slanje(ws, recno);
    if (!r) return r.error();
    // Counted for invoices without items too, so the log's row numbers have no gaps.
    red_slanja red = pocni_red(ws, ++rb, *k, r->v);
    if (n.napredak) n.napredak("Šaljem " + broj + " još malo pripremam ...");
    // Such an invoice gets its row in the log, but no file and no message.
    if (r->bez_stavki) {
      red.status = slanje_bez_stavki;
    } else {
      slanje_jednog s{recno, &*k, &r->v, {}};
      red.status = posalji_jedan(ws, n, oblik_slanja::pdf2, s, red, out);
    }
    zavrsi_red(ws, red);
    red_dnevnika(*page, red, false);
    // The row is moved away here, so it must already have been written to the page.
    out.redovi.push_back(std::move(red));
    out.zadnji = recno;
  }
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = out.dnevnik;
  return out;
}

result<ishod_slanja_racuna> posalji_raspon(app::workspace& ws, int64_t od, int64_t do_,
                                           const nacin_slanja_racuna& n) {
  // Checked before anything is read or marked, so a refusal leaves the book and the disk as they
  // were.
  if (platform::trimmed(ws.settings.koriracc).empty())
    return status(platform::error_kind::invalid_input, slanje_bez_odgovora);
  auto racuni = racuni_raspona(ws, od, do_);
  if (!racuni) return racuni.error();
  if (auto st = po_broju(ws, *racuni); !st.ok()) return st;
  auto page = zapocni_dnevnik(ws, true);
  if (!page) return page.error();
  ishod_slanja_racuna out;
  out.dnevnik = page->path();
  data::mirrored_table& books = ws.tables.kir();

  // The qualifying pass: a line with an amount to pay.
  std::vector<uint32_t> salji;
  for (uint32_t recno : *racuni) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    // Stays false for an invoice with a blank `codekir`, whose lines are not looked up. Otherwise
    // one line with an amount other than zero is enough, a negative one included.
    bool placa = false;
    if (!platform::trimmed(k->codekir).empty()) {
      auto linije = linije_racuna(ws, k->codekir);
      if (!linije) return linije.error();
      for (const linija_fakture& l : *linije) placa = placa || !l.stavka.iznosi.zanaplatu.is_zero();
    }
    // Written only where the mark differs, in both directions, so marks left by an earlier run are
    // corrected. The whole range is marked before the first message goes out; if the run breaks
    // off, the invoices not yet taken keep their mark.
    if (k->printaj[5] != placa)
      if (auto st = promijeni_kir(ws, recno, [&](kir& x) { x.printaj[5] = placa; }); !st.ok())
        return st;
    if (placa) salji.push_back(recno);
  }
  // The list is sorted, so this is the highest number in the range. It stands when nothing
  // qualifies; otherwise each invoice sent replaces it below.
  if (!racuni->empty()) out.zadnji = racuni->back();

  const oblik_slanja oblik =
      oblik_iz(ws.settings.korpr.truncated(0).to_int64().value_or(1));
  int64_t rb = 0;
  for (uint32_t recno : salji) {
    auto k = procitaj_kir(*books.table(), recno);
    if (!k) return k.error();
    if (n.napredak) n.napredak("Šaljem " + std::to_string(k->brojkir) + " pripremam...");
    // Cleared before the preparation, so an invoice that fails from here on is no longer marked.
    if (auto st = promijeni_kir(ws, recno, [](kir& x) { x.printaj[5] = false; }); !st.ok())
      return st;
    auto v = pripremi_raspon(ws, {recno}, ispis_raspona::uplatnica, n.napredak);
    if (!v) return v.error();
    // Nothing prepared means no row; `rb` is raised only further down, so the numbering stays
    // unbroken.
    if (v->racuni.empty()) continue;
    // Read again so that the row and `alink` come from the record as it stands after the
    // preparation, not from `k`, which was read before the mark was cleared.
    auto poslije = procitaj_kir(*books.table(), recno);
    if (!poslije) return poslije.error();
    const podaci_fakture& p = v->racuni.front();
    red_slanja red = pocni_red(ws, ++rb, *poslije, p);
    red.iznos = app::zarez(p.zaplatiti);
    slanje_jednog s{recno, &*poslije, &p,
                    ws.settings.korbarcode ? platform::trimmed(poslije->alink) : std::string()};
    red.status = posalji_jedan(ws, n, oblik, s, red, out);
    zavrsi_red(ws, red);
    red_dnevnika(*page, red, true);
    out.redovi.push_back(std::move(red));
    out.zadnji = recno;
  }
  page->close_table();
  if (auto st = page->finish(); !st.ok()) return st;
  ws.settings.korexcel = out.dnevnik;
  return out;
}

result<raspon_slanja> raspon_dana(app::workspace& ws, uint32_t recno) {
  raspon_slanja out;
  data::mirrored_table& books = ws.tables.kir();
  if (!books.is_open()) return data::not_open("kir");
  if (recno == 0) return out;
  const kir_polja f(books.table()->fields());
  auto cur = books.table()->peek(recno);
  if (!cur) return cur.error();
  const platform::date dan = f.redak(*cur).datumifa;
  auto rows = redovi_knjige(ws, knjiga_kir(), prikazana_knjiga(ws.settings.korvrstakir), 0);
  if (!rows) return rows.error();
  // Lets the first match set both ends. The numbers 14, 9, 21 give 14 to 14, then 9 to 14, then 9
  // to 21; compared with the initial 0 alone, `od` would never rise.
  bool first = true;
  for (uint32_t n : *rows) {
    auto r = books.table()->peek(n);
    if (!r) return r.error();
    const kir k = f.redak(*r);
    if (k.datumifa != dan) continue;
    if (first || k.brojkir < out.od) out.od = k.brojkir;
    if (first || k.brojkir > out.do_) out.do_ = k.brojkir;
    first = false;
  }
  return out;
}

}  // namespace invoices
