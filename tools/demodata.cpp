// demodata: writes the demo school's data folder, with last year's books in
// its subfolder "lani".
//
//   demodata --out MAPA [--postings N] [--year GGGG] [--seed S]
//
// Exit status 0 when the folder is written, 1 when the data set could not
// be made (the folder already holds data, a write failed), 2 for wrong
// arguments.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "demodata_lib.h"
#include "platform/env.h"

namespace {

constexpr const char* usage =
    "Upotreba: demodata --out MAPA [--postings N] [--year GGGG] [--seed S]\n"
    "  --out MAPA     mapa podataka koja se stvara (ne smije već sadržavati podatke)\n"
    "  --postings N   približan broj knjiženja (zadano 3000)\n"
    "  --year GGGG    poslovna godina (zadano 2026)\n"
    "  --seed S       sjeme slučajnih brojeva; isto sjeme daje iste podatke (zadano 1)\n";

bool number(std::string_view text, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Thousands with points, as the program shows them.
std::string grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  demodata::options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "Nedostaje vrijednost za %s.\n%s", argv[i], usage);
      return 2;
    }
    const std::string_view value = argv[++i];
    uint64_t n = 0;
    if (arg == "--out") {
      o.out = std::string(value);
    } else if (arg == "--postings" && number(value, n)) {
      o.postings = n;
    } else if (arg == "--year" && number(value, n) && n < 10000) {
      o.year = static_cast<int>(n);
    } else if (arg == "--seed" && number(value, n)) {
      o.seed = n;
    } else {
      std::fprintf(stderr, "Nepoznat argument ili neispravna vrijednost: %s %s\n%s", argv[i - 1],
                   argv[i], usage);
      return 2;
    }
  }
  if (o.out.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  bool shown = false;
  o.progress = [&shown](uint64_t done, uint64_t target) {
    shown = true;
    std::fprintf(stderr, "\rupisano %s od oko %s knjiženja...", grouped(done).c_str(),
                 grouped(target).c_str());
    std::fflush(stderr);
  };
  auto s = demodata::generate(platform::default_env(), o);
  if (shown) std::fputc('\n', stderr);
  if (!s) {
    std::fprintf(stderr, "%s\n", s.error().message().c_str());
    return 1;
  }
  std::printf(
      "Demo podaci upisani u %s:\n"
      "  knjiženja: %s, temeljnica: %s\n"
      "  ulaznih računa: %s (od toga neplaćenih: %s)\n"
      "  izlaznih računa: %s (od toga nenaplaćenih: %s)\n"
      "  računa u računskom planu: %s, komitenata: %s\n"
      "  postavke: %s\n"
      "  prošla godina: %s knjiženja u %s\n",
      platform::parent_dir(s->settings_file).c_str(), grouped(s->postings).c_str(),
      grouped(s->vouchers).c_str(), grouped(s->incoming).c_str(), grouped(s->incoming_open).c_str(),
      grouped(s->outgoing).c_str(), grouped(s->outgoing_open).c_str(), grouped(s->accounts).c_str(),
      grouped(s->partners).c_str(), s->settings_file.c_str(),
      grouped(s->last_year_postings).c_str(),
      platform::join_path(platform::parent_dir(s->settings_file), demodata::last_year_folder)
          .c_str());
  return 0;
}
