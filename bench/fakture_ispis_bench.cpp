// A range of 200 one-page invoices with their payment slips rendered into
// one archival PDF, as the range print writes it. Goal: under 10 s.
//
//   build/bench/fakture_ispis_bench [count] [folder]
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "invoices/prints/ui/obrasci_faktura.h"
#include "invoices/prints/ui/uplatnica_fakture.h"
#include "platform/hub3.h"

namespace {

// The result is dereferenced unchecked, so pass only literals that parse as a number.
platform::decimal d(const char* s) { return *platform::decimal::parse(s); }

// Only the numbers, the code and the customer's name and address vary with n; 7 gives invoice
// "7-1-1", code "K1000007" and reference "70326-7". The rest is the same on each invoice, which
// keeps the work per page alike.
invoices::podaci_fakture racun(int n) {
  invoices::podaci_fakture v;
  v.firma.korime1 = "Osnovna škola Ivana Gorana Kovačića";
  v.firma.korime2a = "Školska 5";
  v.firma.korime2b = "10000";
  v.firma.kormjesto = "Zagreb";
  v.firma.koriban = "HR1210010051863000160";
  v.firma.koroib = "12345678903";
  v.firma.obveznik_pdv = true;
  v.firma.napomenanadnu = "Račun je pravovaljan bez žiga i potpisa jer je tiskan na računalu";
  v.brojifa = std::to_string(n) + "-1-1";
  v.brojkir = n;
  v.codekir = "K" + std::to_string(1000000 + n);
  v.datumifa = *platform::date::from_ymd(2026, 3, 12);
  v.valuta = *platform::date::from_ymd(2026, 3, 27);
  v.komitent = "Roditelj učenika " + std::to_string(n);
  v.adresa = "Ulica " + std::to_string(n);
  v.mjesto = "10000 Zagreb";
  v.oib = "69435151530";
  // Each line is 40 plus 25 percent, so 50. The totals below are typed in rather than summed: 3 x
  // 40 = 120, 3 x 10 = 30, together 150. A change to the lines or their number needs new totals.
  for (int i = 0; i < 3; ++i) {
    invoices::stavka_fakture s;
    s.naziv = "Prehrana učenika, mjesec " + std::to_string(i + 1);
    s.jmj = "mj";
    s.iznosi = {d("1"), d("40"), d("50"), d("50"), 25};
    v.stavke.push_back(s);
  }
  v.pdvosn25 = d("120");
  v.pdvizn25 = d("30");
  v.zanaplatu = v.zaplatiti = d("150");
  v.pnbo1 = "00";
  v.pnbo2 = std::to_string(n) + "0326-" + std::to_string(n);
  v.opis_placanja = "Prehrana učenika";
  // Built from the invoice as filled so far, so it has to stay after the amounts, the reference
  // and the payment description.
  v.hub3 = platform::hub3_datafield(invoices::ui::uplatnica_fakture(v).podaci);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin while the application object is constructed, so this must come
  // first. Offscreen lets the benchmark run without a display; a value already in the environment
  // is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // Read after the application object is made, because Qt takes the options it recognises out of
  // argc and argv.
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::string folder = argc > 2 ? argv[2] : platform::default_env().temp_dir();
  const std::string pdf = platform::join_path(folder, "fakture_ispis_bench.pdf");
  // The folder given is made when it is not there yet.
  if (auto st = platform::default_env().make_dirs(folder); !st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }

  // The time covers filling in the invoices, rendering them and writing the PDF.
  auto t = std::chrono::steady_clock::now();
  platform::print::document doc;
  for (int n = 1; n <= count; ++n)
    doc.add(invoices::ui::render(invoices::ui::obrazac::faktura2, racun(n)));
  platform::status s =
      doc.write_pdf(platform::default_env(), pdf, platform::print::pdf_mode::archive);
  const double sec = bench::seconds_since(t);
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  const int pages = doc.page_count();
  std::printf("%d invoices with slips, %d pages, one PDF, peak %ld KiB\n", count, pages,
              bench::peak_kib());
  bench::goals goals("fakture_ispis_bench");
  // The page total must equal the number of invoices as well: if one of 200 ran over to a second
  // page, the count would be 201 and the goal would be missed however fast the run.
  goals.check(std::to_string(count) + " invoices with slips printed into one PDF",
              "< 10 s, one page each",
              bench::goals::figure(sec) + " s, " + std::to_string(pages) + " pages",
              pages == count && sec < 10);
  (void)platform::default_env().remove(pdf);

  // The same range as the plain print's RTF of page pictures (no goal).
  platform::print::document plain;
  // The first document is still alive here, so the peak printed for the RTF includes its memory
  // too.
  for (int n = 1; n <= count; ++n)
    plain.add(invoices::ui::render(invoices::ui::obrazac::faktura1, racun(n)));
  const std::string rtf = platform::join_path(folder, "fakture_ispis_bench.rtf");
  t = std::chrono::steady_clock::now();
  // A failure here is only printed as "(failed)"; it is not passed to the goals.
  s = plain.write_rtf(platform::default_env(), rtf);
  std::printf("the same range as one RTF: %.2f s%s, peak %ld KiB\n", bench::seconds_since(t),
              s.ok() ? "" : " (failed)", bench::peak_kib());
  (void)platform::default_env().remove(rtf);
  return goals.exit_code();
}
