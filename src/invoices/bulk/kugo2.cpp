/*
 * Turns a range of outgoing invoices into the invoicing file and mails it. The text is first built
 * in UTF-8: the invoices of the range are picked from `kir`, the partners, contract names and
 * finished line records are loaded into maps, and one pass over the sorted invoices joins them.
 * pisi_datoteku_fakturiranja takes the range and the book from the settings, converts the text to
 * windows-1250 and writes it. posalji_datoteku_fakturiranja works from the path alone, so the file
 * has to be written before.
 */
#include "invoices/bulk/kugo2.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/report_output.h"
#include "invoices/books/kir.h"
#include "invoices/books/knjiga.h"
#include "platform/codepage.h"
#include "platform/dbf/live.h"
#include "platform/text.h"

namespace invoices {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;

namespace {

// A text as a field of the file: a semicolon would add a field and a line
// break a record.
std::string tekst(std::string_view s) {
  // Replacing single bytes leaves UTF-8 letters whole, since no byte of a multi-byte character
  // equals an ASCII one. A CR LF turns into two blanks, so the length stays the same.
  std::string out(s);
  for (char& c : out) {
    if (c == ';') c = ',';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Pads on the left and does not cut: "12,50" in width 10 gets five blanks in front. The width
// counts bytes, which for digits, sign and comma are the same as characters.
std::string desno(std::string s, size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Right-aligned in `width` characters with `places` decimals and the
// decimal comma; wider values whole.
std::string oblik(const decimal& v, size_t width, int places) {
  return desno(v.format(places, ',', 0), width);
}

// An empty date still fills ten characters: blanks with the two dots in place.
std::string datum_tekst(const platform::date& d) {
  return d.empty() ? std::string("  .  .    ") : d.to_string();
}

struct zapis_komitenta {
  std::string oib, adresa, mjesto, tel, mob, mail, kontakt, napomena;
};

// Collects one record: the constructor puts the line break and the record's letter, and each value
// is closed by its own semicolon, so an empty value still holds its place. "F" followed by broj(3)
// gives CR LF and "F;3;". Nothing is cleaned here, so free text has to go through tekst() first.
class zapis {
 public:
  explicit zapis(const char* vrsta) { out_ = "\r\n"; dodaj(vrsta); }
  void dodaj(std::string_view s) {
    out_ += s;
    out_ += ';';
  }
  void broj(int64_t n) { dodaj(std::to_string(n)); }
  const std::string& tekst() const { return out_; }

 private:
  std::string out_;
};

// A field the table lacks (negative index) is written without decimals.
int decimale(const dbf::layout& l, int f) { return f < 0 ? 0 : l[f].decimals; }

}  // namespace

std::string ime_datoteke_fakturiranja(int64_t od, int64_t do_) {
  return "KIR_" + std::to_string(od) + "_" + std::to_string(do_) + ".txt";
}

// Reads `kom`, `ugo` and `fakture` once each, so that an invoice costs map lookups and not table
// scans. `kir` is required, and `fakture` too once the range holds an invoice. Without `kom` or
// `ugo` the partner's details or the contract's name stay empty, but a read that fails part way
// ends the export with its error.
result<std::string> sadrzaj_datoteke_fakturiranja(const app::workspace& ws, int64_t knjiga,
                                                 int64_t od, int64_t do_) {
  auto books = ws.tables.require("kir");
  if (!books) return books.error();
  dbf::table& kir_t = **books;
  const kir_polja f(kir_t.fields());
  // The invoices of the range, in ascending number.
  std::vector<std::pair<int64_t, uint32_t>> racuni;
  auto st = dbf::for_each_live(kir_t, [&](const dbf::record_view& v) {
    // A missing book field and a stored 0 both count as book 1. `knjiga` is compared as passed, so
    // book 1 has to be asked for as 1, not 0.
    int64_t b = f.vrstakir < 0 ? 1 : platform::whole_part(v.number(f.vrstakir));
    if (b == 0) b = 1;
    const int64_t n = f.brojkir < 0 ? 0 : platform::whole_part(v.number(f.brojkir));
    if (b == knjiga && n >= od && n <= do_) racuni.emplace_back(n, v.recno());
  });
  if (!st.ok()) return st;
  // Only the numbers are compared; the stable sort keeps invoices of one number in stored order.
  std::stable_sort(racuni.begin(), racuni.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (racuni.empty()) return std::string();

  // The partners by code, the contracts' names by key, the lines by
  // invoice key in their stored order.
  std::unordered_map<std::string, zapis_komitenta> komitenti;
  if (auto kom = ws.tables.require("kom")) {
    const dbf::layout& l = (*kom)->fields();
    auto at = [&](const char* n) { return l.find(n); };
    const int s = at("skom"), o = at("oib"), a = at("adresa"), m = at("mjesto"), t = at("tel"),
              mo = at("mob"), ma = at("mail"), k = at("kontakt"), na = at("napomena");
    auto txt = [](const dbf::record_view& v, int i) { return i < 0 ? std::string() : v.text(i); };
    st = dbf::for_each_live(**kom, [&](const dbf::record_view& v) {
      const std::string code = platform::trimmed(txt(v, s));
      // The first record of a code counts, and records without a code are passed over.
      if (code.empty() || komitenti.count(code)) return;
      // The OIB is padded to its field's width and written that way, while the partner's other
      // texts are trimmed when the invoice record is built.
      std::string oib = o < 0 ? std::string() : platform::padded(v.text(o), l[o].width);
      komitenti.emplace(code, zapis_komitenta{oib, txt(v, a), txt(v, m), txt(v, t), txt(v, mo),
                                              txt(v, ma), txt(v, k), txt(v, na)});
    });
    if (!st.ok()) return st;
  }
  std::unordered_map<std::string, std::string> ugovori;
  if (auto ugo = ws.tables.require("ugo")) {
    const int c = (*ugo)->fields().find("codeugo"), n = (*ugo)->fields().find("imetem");
    if (c >= 0 && n >= 0) {
      // try_emplace keeps the name of the first record when a key occurs twice.
      st = dbf::for_each_live(**ugo, [&](const dbf::record_view& v) {
        ugovori.try_emplace(platform::trimmed(v.text(c)), platform::trimmed(v.text(n)));
      });
      if (!st.ok()) return st;
    }
  }
  auto lines = ws.tables.require("fakture");
  if (!lines) return lines.error();
  const dbf::layout& fl = (*lines)->fields();
  auto fa = [&](const char* n) { return fl.find(n); };
  const int l_kir = fa("codekir"), l_fak = fa("codefak"), l_naziv = fa("naziv"),
            l_jmj = fa("jmj"), l_kol = fa("kol"), l_cijena = fa("cijena"), l_rb = fa("rb"),
            l_porez = fa("porez"), l_cijenabp = fa("cijenabp"), l_zan = fa("zanaplatu");
  std::unordered_map<std::string, std::vector<std::string>> stavke;
  {
    auto txt = [](const dbf::record_view& v, int i) { return i < 0 ? std::string() : v.text(i); };
    auto num = [](const dbf::record_view& v, int i) { return i < 0 ? decimal() : v.number(i); };
    // The two keys are written at the full width of their table fields, blanks included.
    const int kw = l_kir < 0 ? 0 : fl[l_kir].width, fw = l_fak < 0 ? 0 : fl[l_fak].width;
    st = dbf::for_each_live(**lines, [&](const dbf::record_view& v) {
      const decimal kol = num(v, l_kol), zan = num(v, l_zan);
      if ((kol + zan).is_zero()) return;
      const std::string kljuc = txt(v, l_kir);
      zapis z("F");
      z.dodaj(tekst(platform::trimmed(txt(v, l_naziv))));
      z.dodaj(tekst(platform::trimmed(txt(v, l_jmj))));
      z.dodaj(oblik(kol, 15, 3));
      z.dodaj(oblik(num(v, l_cijena), 15, 5));
      z.dodaj(tekst(platform::padded(kljuc, static_cast<size_t>(kw))));
      z.dodaj(tekst(platform::padded(txt(v, l_fak), static_cast<size_t>(fw))));
      z.broj(platform::whole_part(num(v, l_rb)));
      // These three amounts take their decimals from the table's own fields, so a change of the
      // table's layout changes the file too.
      z.dodaj(num(v, l_porez).format(decimale(fl, l_porez), ',', 0));
      z.dodaj(num(v, l_cijenabp).format(decimale(fl, l_cijenabp), ',', 0));
      z.dodaj(zan.format(decimale(fl, l_zan), ',', 0));
      // The line is kept as finished text. The map's key is trimmed, unlike the padded one inside
      // the record, so that it meets the trimmed `codekir` of the invoice below.
      stavke[platform::trimmed(kljuc)].push_back(z.tekst());
    });
    if (!st.ok()) return st;
  }

  const int kir_kljuc = kir_t.fields().find("codekir");
  const size_t kir_sirina = kir_kljuc < 0 ? 0 : static_cast<size_t>(kir_t.fields()[kir_kljuc].width);
  std::string out;
  for (const auto& [n, recno] : racuni) {
    auto k = procitaj_kir(kir_t, f, recno);
    if (!k) return k.error();
    // A total of 125.00 with VAT of 25.00 gives 100.00 without VAT. The two are added for the test
    // that leaves out an empty invoice.
    const decimal bez = k->svotaifa - k->porez23;
    if ((k->svotaifa + bez).is_zero()) continue;
    // Points into `komitenti`, which must not change while the invoices are written; nullptr when
    // the invoice names no known partner.
    const zapis_komitenta* p = nullptr;
    if (!k->skom.empty())
      if (auto it = komitenti.find(platform::trimmed(k->skom)); it != komitenti.end())
        p = &it->second;
    // Takes the partner's field by member pointer, trimmed and cleaned; without a partner the
    // field is empty but still written.
    auto iz = [&](std::string zapis_komitenta::*m) {
      return p ? tekst(platform::trimmed(p->*m)) : std::string();
    };
    // Fields are known by their position, so the constants "-" and "0.00" hold places. Adding or
    // dropping one call shifts everything after it.
    zapis z("S");
    z.broj(k->brojkir);
    z.broj(k->datumifa.year());
    z.broj(k->datumifa.month());
    z.broj(k->datumifa.day());
    z.broj(k->valuta.year());
    z.broj(k->valuta.month());
    z.broj(k->valuta.day());
    z.dodaj("-");
    z.dodaj("-");
    z.dodaj(tekst(platform::padded(k->codekir, kir_sirina)));
    z.dodaj("-");
    z.dodaj(tekst(platform::trimmed(k->brojifa)));
    z.dodaj(oblik(k->svotaifa, 10, 2));
    z.dodaj("0.00");
    z.dodaj("0.00");
    z.dodaj(oblik(bez, 10, 2));
    z.dodaj("0.00");
    std::string ugovor;
    if (!k->codeugo.empty())
      if (auto it = ugovori.find(platform::trimmed(k->codeugo)); it != ugovori.end())
        ugovor = it->second;
    z.dodaj(tekst(ugovor));
    z.dodaj("-");
    z.dodaj(tekst(platform::trimmed(k->skom)));
    z.dodaj(tekst(platform::trimmed(k->komitent)));
    z.dodaj(p ? tekst(p->oib) : std::string());
    z.dodaj(datum_tekst(k->razdod));
    z.dodaj(datum_tekst(k->razddo));
    z.dodaj(iz(&zapis_komitenta::adresa));
    z.dodaj(iz(&zapis_komitenta::mjesto));
    z.dodaj(iz(&zapis_komitenta::tel));
    z.dodaj(iz(&zapis_komitenta::mob));
    z.dodaj(iz(&zapis_komitenta::mail));
    z.dodaj(iz(&zapis_komitenta::kontakt));
    z.dodaj(tekst(k->napomena));
    z.dodaj(iz(&zapis_komitenta::napomena));
    out += z.tekst();
    // The lines follow their invoice directly, because that order ties them together for a reader;
    // an invoice without lines stands alone.
    if (auto it = stavke.find(platform::trimmed(k->codekir)); it != stavke.end())
      for (const std::string& s : it->second) out += s;
  }
  return out;
}

// A range without invoices is no error: the text is empty and an empty file is written.
result<std::string> pisi_datoteku_fakturiranja(const app::workspace& ws) {
  const int64_t od = platform::whole_part(ws.settings.korbrojkirod);
  const int64_t do_ = platform::whole_part(ws.settings.korbrojkirdo);
  auto text = sadrzaj_datoteke_fakturiranja(ws, prikazana_knjiga(ws.settings.korvrstakir), od, do_);
  if (!text) return text.error();
  const std::string path = app::report_path(ws, ime_datoteke_fakturiranja(od, do_));
  // The lossy conversion has no failure to report, so a character outside the page does not stop
  // the export.
  const std::string bytes = platform::codepage::cp1250().from_utf8_lossy(*text);
  if (auto st = ws.env().write_file_atomic(path, bytes); !st.ok()) return st;
  return path;
}

// An empty recipient and a sent mail give the same answer; the "Poslano " message to `naslov`
// comes only after a successful sending.
std::optional<std::string> posalji_datoteku_fakturiranja(
    app::workspace& ws, const std::string& path, const platform::mail_server& server,
    const std::function<void(const std::string&)>& naslov) {
  ws.settings.kordatotekamail = platform::trimmed(ws.settings.kordatotekamail);
  const std::string to = ws.settings.kordatotekamail;
  if (to.empty()) return std::nullopt;
  const size_t slash = path.find_last_of('/');
  const std::string ime = slash == std::string::npos ? path : path.substr(slash + 1);
  auto javi = [&](const std::string& t) {
    if (naslov) naslov(t);
  };
  auto zadnje = [](const platform::status& st) {
    const std::string t = st.describe();
    return std::string(platform::last_chars(t, 450));
  };
  javi("Šaljem (1/2)" + ime);
  platform::mail_message m;
  m.from = platform::trimmed(ws.settings.korsmtpime);
  m.reply_to = platform::trimmed(ws.settings.kormail);
  m.to = {to};
  m.subject = ime;
  m.body = ime;
  // The charset has to match the page in which pisi_datoteku_fakturiranja writes the bytes.
  m.attachments.push_back({path, ime, "text/plain; charset=windows-1250"});
  // The composed mail is used only as a check, and send_mail gets the message itself. A message
  // that cannot be built is thus told apart from a failed sending.
  if (auto built = platform::compose_mail(ws.env(), m); !built) return "(1): " + zadnje(built.error());
  javi("Šaljem (2/2)" + ime);
  if (auto st = platform::send_mail(ws.env(), server, m); !st.ok()) return "(2): " + zadnje(st);
  javi("Poslano " + ime);
  return std::nullopt;
}

}  // namespace invoices
