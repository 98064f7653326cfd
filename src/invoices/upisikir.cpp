#include "invoices/upisikir.h"

namespace invoices {

using platform::decimal;

platform::result<std::vector<kir_stavka_upisa>> kir_stavke_upisa(const decimal& iznosmje,
                                                                 const decimal& iznossub,
                                                                 const std::string& imesub,
                                                                 const std::string& napomena1,
                                                                 const decimal& kol) {
  if (kol.is_zero())
    return platform::status(platform::error_kind::invalid_input,
                            "Količina stavke računa ne smije biti 0.");
  const decimal za_naplatu = iznosmje - iznossub;
  auto cijena = decimal::divide(za_naplatu, kol, 2);
  if (!cijena) return cijena.error();
  std::vector<kir_stavka_upisa> out;
  out.push_back({1, napomena1, "kom", kol, *cijena, *cijena, za_naplatu});
  if (!iznossub.is_zero())
    out.push_back({2, imesub.empty() ? "subvencija" : imesub, "kom", decimal(1), iznossub, iznossub,
                   iznossub});
  return out;
}

bool kir_konto_duga(std::string_view konto) {
  return konto.starts_with('1') && !konto.starts_with("129");
}

decimal kir_dospjeli_dug(std::span<const kir_stavka_duga> stavke, const platform::date& datum) {
  decimal dug;
  for (const kir_stavka_duga& s : stavke) {
    if (!kir_konto_duga(s.konto) || s.datum > datum) continue;
    if (!s.valuta.empty() && s.valuta > datum) continue;
    dug += s.duguje - s.potrazuje;
  }
  return dug;
}

}  // namespace invoices
