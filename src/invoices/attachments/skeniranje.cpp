/*
 * Drives external scan programs and leaves a file that can be attached to an invoice. A proposed
 * name is turned into a free path by slobodno_ime_skena, and programi_iz_postavki collects the
 * programs to start. One page then needs skeniraj_stranicu alone; several need skeniraj_stranice
 * first and pretvori_u_pdf after it, which takes the page list the first returned. zapisi_sken
 * comes last, once the file exists. Results are judged by the bytes found on disk as well as by
 * exit status.
 */
#include "invoices/attachments/skeniranje.h"

#include "app/texts.h"
#include "invoices/attachments/privici.h"
#include "platform/text.h"

namespace invoices {

using platform::result;
using platform::status;

namespace {

const char* extension(vrsta_skena v) { return v == vrsta_skena::stranica ? ".jpg" : ".pdf"; }

// The path without its extension (the last dot of the file name on).
std::string without_extension(const std::string& path) {
  const std::string name = platform::file_name(path);
  const size_t dot = name.rfind('.');
  // A leading dot is part of the name, so ".pdf" stays whole. For "a.b/racun.pdf" the dot is at 5
  // of 9 characters, so 4 are cut from the path and the folder's dot is not touched.
  if (dot == std::string::npos || dot == 0) return path;
  return path.substr(0, path.size() - (name.size() - dot));
}

// Must give the same names as the "%02d.tif" pattern handed to the scanner: 1 gives "01", 12 gives
// "12", 100 gives "100".
std::string page(const std::string& stem, int n) {
  return stem + (n < 10 ? "0" : "") + std::to_string(n) + ".tif";
}

bool taken(platform::env& e, const std::string& path, vrsta_skena v) {
  if (e.exists(path)) return true;
  if (v == vrsta_skena::stranica) return false;
  const std::string stem = without_extension(path);
  // Pages are later found by counting up from 01, so a first page already there would be read as
  // part of the new scan.
  return e.exists(page(stem, 1)) || e.exists(stem + ".tif");
}

// The scanner's name pattern is a printf form: a '%' of the chosen name is
// a '%', never a conversion.
std::string pattern_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    // "10%" becomes "10%%", which printf writes as "10%" again.
    if (c == '%') out += '%';
  }
  return out;
}

// Runs one program of the scan and waits for it.
status run(const programi_skena& p, const std::string& program,
           const std::vector<std::string>& args) {
  auto path = p.programs->find(program);
  if (!path) return path.error();
  platform::run_options o;
  o.timeout_ms = p.timeout_ms;
  auto out = p.programs->run(*path, args, o);
  if (!out) return out.error();
  return platform::exit_status(*out, program);
}

bool has_bytes(platform::env& e, const std::string& path) {
  if (!e.exists(path) || e.is_dir(path)) return false;
  auto f = e.open(path, platform::open_mode::read);
  if (!f) return false;
  auto size = (*f)->size();
  return size && *size > 0;
}

}  // namespace

std::string predlozi_ime_skena(app::workspace& ws, vrsta_skena v) {
  platform::decimal& counter = ws.settings.korscanrb;
  // A fraction is dropped before the step, so 7.9 becomes 8.
  counter = counter.truncated(0) + platform::decimal(1);
  const int64_t n = counter.to_int64().value_or(1);
  return platform::join_path(mapa_privitaka(ws), "scan" + app::matibroj4(n) + extension(v));
}

std::string slobodno_ime_skena(platform::env& e, const std::string& izabrano, vrsta_skena v) {
  const std::string ext = extension(v);
  std::string path = izabrano;
  // The test ignores case and the ending is then rewritten: "Racun.PDF" becomes "Racun.pdf".
  // Another ending is kept and added to, so "racun.jpg" for pages becomes "racun.jpg.pdf".
  if (platform::ascii_lower(platform::file_name(path)).ends_with(ext)) {
    path = path.substr(0, path.size() - ext.size()) + ext;
  } else {
    path += ext;
  }
  // The base stays fixed through the loop, so the tries are racun(1).pdf, then racun(2).pdf, and
  // not racun(1)(2).pdf.
  const std::string base = path.substr(0, path.size() - ext.size());
  for (int n = 1; taken(e, path, v); ++n) path = base + "(" + std::to_string(n) + ")" + ext;
  return path;
}

programi_skena programi_iz_postavki(const app::workspace& ws, platform::programs& programs) {
  programi_skena p;
  // Both pointers are borrowed: the programs and the workspace's env must outlive the returned
  // value.
  p.programs = &programs;
  p.env = &ws.env();
  p.skener = std::string(platform::trim(ws.settings.korputscan));
  p.spajanje = std::string(platform::trim(ws.settings.korputtiffcp));
  p.pretvarac = std::string(platform::trim(ws.settings.korputtiff2pdf));
  return p;
}

status skeniraj_stranicu(const programi_skena& p, const std::string& put) {
  if (auto s = run(p, p.skener, {"--format=jpeg", "--output-file=" + put}); !s.ok()) return s;
  if (!has_bytes(*p.env, put))
    return status(platform::error_kind::not_found,
                  "Skener nije zapisao stranicu u datoteku " + put + ".", p.skener);
  return {};
}

result<std::vector<std::string>> skeniraj_stranice(const programi_skena& p,
                                                   const std::string& put) {
  const std::string stem = without_extension(put);
  const std::string pattern = platform::join_path(platform::parent_dir(stem),
                                                  pattern_text(platform::file_name(stem))) +
                              "%02d.tif";
  // The status is kept and not returned at once; it matters only when no page was written.
  const status ran =
      run(p, p.skener, {"--format=tiff", "--batch=" + pattern, "--batch-start=1"});
  // A feeder that runs out of paper ends the batch with a failure after
  // the last page: the pages written count.
  std::vector<std::string> pages;
  // Counting stops at the first page that is missing or empty: with 01, 02 and 04 on disk, two
  // pages are returned.
  for (int n = 1; has_bytes(*p.env, page(stem, n)); ++n) pages.push_back(page(stem, n));
  if (!pages.empty()) return pages;
  if (!ran.ok()) return ran;
  return status(platform::error_kind::not_found,
                "Skener nije zapisao nijednu stranicu (" + page(stem, 1) + ").", p.skener);
}

status pretvori_u_pdf(const programi_skena& p, const std::vector<std::string>& stranice,
                      const std::string& put) {
  if (stranice.empty())
    return status(platform::error_kind::invalid_input, "Nema skeniranih stranica.");
  std::string tiff = stranice.front();
  if (stranice.size() > 1) {
    tiff = without_extension(put) + ".tif";
    std::vector<std::string> args = stranice;
    // tiffcp takes its sources first and its destination last, so the joined file must end the
    // list.
    args.push_back(tiff);
    if (auto s = run(p, p.spajanje, args); !s.ok()) return s;
  }
  if (auto s = run(p, p.pretvarac, {"-o", put, tiff}); !s.ok()) return s;
  if (!has_bytes(*p.env, put))
    return status(platform::error_kind::not_found,
                  "Pretvaranje u pdf nije zapisalo datoteku " + put + ".", p.pretvarac);
  return {};
}

status zapisi_sken(const app::workspace& ws, std::string_view codekur, const std::string& put) {
  return dodaj_novi_privitak(ws, codekur, put, "novi skeniraj");
}

}  // namespace invoices
