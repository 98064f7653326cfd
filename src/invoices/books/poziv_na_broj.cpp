#include "invoices/books/poziv_na_broj.h"

#include <array>
#include <string_view>

#include "app/errors.h"
#include "platform/text.h"

namespace invoices {

namespace {

using platform::trim;

// One scheme of a caller: its model (nullptr: the setting `koruismodel`)
// and the pieces of its number (nullptr: the caller sets nothing).
struct shema {
  const char* model;
  const char* broj;
};

struct pravila {
  std::array<shema, 8> sheme;  // `korpnbo` 1 to 8
  bool do_22 = false;          // the number is cut to 22 characters
};

constexpr shema nista{nullptr, nullptr};
constexpr shema fiksni{nullptr, "FIX"};

// The schemes every print of an invoice shares; they differ in the first
// and the fourth scheme only.
constexpr pravila ispis(const char* prvi, const char* cetvrti, bool do_22 = false) {
  return {{{{nullptr, prvi},
            {nullptr, "7390- RKP - K - B"},
            {nullptr, "POZ - OIB - K"},
            {nullptr, cetvrti},
            {nullptr, "POZ - RKP - OIB"},
            {nullptr, "POZ - RKP - OIB"},
            fiksni,
            {nullptr, "POZ - OIB - RKP"}}},
          do_22};
}

constexpr const char* s_mjesecom = "P MM YY - B E";
constexpr const char* cetvrti_bez_mjeseca = "N2 P | N - P | N E YY - P";

const pravila& pravila_za(varijanta v) {
  // One invoice's print; its slip, its e-invoice and the payment orders
  // made from it write what it prints.
  static const pravila jednog = ispis(s_mjesecom, "N2 PR | N - PR | N E YY - PR");
  // The prints, orders and mail of a bill run's invoices: the same, held
  // to the 22 characters a slip and an order carry.
  static const pravila prijenos = ispis(s_mjesecom, "N2 PR | N - PR | N E YY - PR", true);
  // An offer: schemes 1 and 5 as the print writes them.
  static const pravila ponude{{{{nullptr, s_mjesecom},
                                {"64", "7390- RKP - K - B"},
                                {"68", "POZ - OIB - K"},
                                {"00", cetvrti_bez_mjeseca},
                                {nullptr, "POZ - RKP - OIB"},
                                nista,
                                nista,
                                nista}}};
  static const pravila ulaznih = [] {
    pravila p;
    p.sheme.fill({"00", "P 0 Y - B E"});
    return p;
  }();
  static const pravila ucenika = [] {
    pravila p;
    p.sheme.fill({"00", "U - NX E"});
    return p;
  }();
  switch (v) {
    case varijanta::ispis_fakture:
    case varijanta::ispis_raspona:
    case varijanta::e_racun:
    case varijanta::izlazni_virman:
      return jednog;
    case varijanta::prijenos_ispis:
    case varijanta::prijenos_ispis_uplatnica:
    case varijanta::prijenos_uplatnice:
    case varijanta::prijenos_mail:
      return prijenos;
    case varijanta::prijenos_ucenik:
      return ucenika;
    case varijanta::ponuda:
      return ponude;
    case varijanta::ulazni_virman:
      return ulaznih;
  }
  return jednog;
}

std::string two_digits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

bool literal(std::string_view token) {
  for (char c : token)
    if ((c < '0' || c > '9') && c != '-') return false;
  return true;
}

// The printed number up to and including its second "-".
std::string_view do_druge_crtice(std::string_view n) {
  const size_t first = n.find('-');
  const size_t second = first == std::string_view::npos ? first : n.find('-', first + 1);
  return second == std::string_view::npos ? n : n.substr(0, second + 1);
}

std::string bez(std::string_view text, std::string_view chars) {
  std::string out;
  for (char c : text)
    if (chars.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string komad(std::string_view token, const ulaz_poziva& u) {
  const std::string_view konto = trim(u.konto);
  if (literal(token)) return std::string(token);
  if (token == "P") return std::to_string(platform::code_number(u.sifra));
  if (token == "PR") return std::to_string(u.u_registru ? platform::code_number(u.sifra) : 0);
  if (token == "MM") return two_digits(u.datum.empty() ? 0 : u.datum.month());
  if (token == "YY") return two_digits(u.datum.empty() ? 0 : u.datum.year() % 100);
  if (token == "Y") return std::to_string(u.datum.empty() ? 0 : u.datum.year() % 10);
  if (token == "B") return std::to_string(u.broj);
  if (token == "N") return std::string(trim(u.brojifa));
  if (token == "N2") return std::string(do_druge_crtice(trim(u.brojifa)));
  if (token == "E") return konto.empty() ? std::string() : "-" + std::string(konto);
  if (token == "OIB") return std::string(trim(u.oib));
  if (token == "RKP") return std::string(trim(u.korrkp));
  if (token == "K") return std::string(trim(u.korkonto));
  if (token == "POZ") return std::string(trim(u.korpnbpozicija));
  if (token == "FIX") return std::string(trim(u.koruispnb));
  if (token == "U") return bez(u.sifracov, " ");
  if (token == "NX") return bez(u.brojifa, " -");
  return {};
}

// The row of `pieces` that fits the dashes of the printed number: the
// first for two or more, the second for one, the third for none.
std::string_view redak(std::string_view pieces, std::string_view brojifa) {
  if (pieces.find('|') == std::string_view::npos) return pieces;
  size_t dashes = 0;
  for (char c : trim(brojifa)) dashes += c == '-';
  const size_t pick = dashes >= 2 ? 0 : dashes == 1 ? 1 : 2;
  for (size_t i = 0; i < pick; ++i) pieces = pieces.substr(pieces.find('|') + 1);
  return pieces.substr(0, pieces.find('|'));
}

}  // namespace

ulaz_poziva ulaz_iz_postavki(const settings::record& s) {
  ulaz_poziva u;
  u.korpnbo = static_cast<int>(s.korpnbo.truncated(0).to_int64().value_or(0));
  u.korrkp = s.korrkp;
  u.korkonto = s.korkonto;
  u.korpnbpozicija = s.korpnbpozicija;
  u.koruismodel = s.koruismodel;
  u.koruispnb = s.koruispnb;
  return u;
}

ulaz_poziva ulaz_za_racun(const kir& k, const settings::record& s) {
  ulaz_poziva u = ulaz_iz_postavki(s);
  u.sifra = k.skom;
  u.datum = k.datumifa;
  u.broj = k.brojkir;
  u.brojifa = k.brojifa;
  u.konto = k.linije[0].racund;
  u.sifracov = k.sifracov;
  return u;
}

poziv_na_broj poziv_racuna(const kir& k, const settings::record& s, std::string_view oib,
                           bool u_registru) {
  ulaz_poziva u = ulaz_za_racun(k, s);
  u.oib = std::string(oib);
  u.u_registru = u_registru;
  // No more than a payment slip, an order and the bank carry: a longer
  // reference would be cut there and stand whole on the print.
  poziv_na_broj p = poziv(u, varijanta::ispis_fakture);
  p.broj = app::cut(p.broj, 22);
  return p;
}

std::string oznaka_placanja(const poziv_na_broj& p) {
  const std::string_view model = trim(p.model), broj = trim(p.broj);
  if (!p.postavljen || (model.empty() && broj.empty())) return "HR99";
  return "HR" + std::string(model.empty() ? "00" : model) + " " + std::string(broj);
}

poziv_na_broj poziv(const ulaz_poziva& u, varijanta v) {
  if (u.korpnbo < 1 || u.korpnbo > 8) return {{}, {}, false};
  const pravila& p = pravila_za(v);
  const shema& s = p.sheme[static_cast<size_t>(u.korpnbo - 1)];
  if (s.broj == nullptr) return {{}, {}, false};
  poziv_na_broj out;
  out.model = s.model ? std::string(s.model) : std::string(trim(u.koruismodel));
  std::string_view pieces = redak(s.broj, u.brojifa);
  while (!pieces.empty()) {
    const size_t blank = pieces.find(' ');
    const std::string_view token = pieces.substr(0, blank);
    if (!token.empty()) out.broj += komad(token, u);
    if (blank == std::string_view::npos) break;
    pieces = pieces.substr(blank + 1);
  }
  if (p.do_22) out.broj = app::cut(out.broj, 22);
  return out;
}

}  // namespace invoices
