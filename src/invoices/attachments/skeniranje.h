// Scanned pages as attachments of an incoming invoice.
//
// A scan makes a new file in the attachments folder and attaches it with
// its path alone (no copy, no test for a source already attached). One page
// becomes a JPEG; several pages become TIFF pages that are joined into one
// TIFF and turned into one PDF, which is attached (the TIFF files stay in
// the folder). The chosen file's stem names both the pages and the PDF:
// racun.pdf is scanned into racun01.tif, racun02.tif, ..., joined into
// racun.tif and converted into racun.pdf.
//
// The scanner, the joiner and the converter are the programs of the
// settings `korputscan` (default SANE's "scanimage"), `korputtiffcp`
// (libtiff's "tiffcp") and `korputtiff2pdf` (libtiff's "tiff2pdf"), each
// started with an argument list and waited for:
//   scanner, one page:   --format=jpeg --output-file=<path>
//   scanner, pages:      --format=tiff --batch=<folder>/<stem>%02d.tif --batch-start=1
//   joiner:              <page> <page> ... <folder>/<stem>.tif
//   converter:           -o <pdf> <tiff>
// The running of the programs touches no table, so a window may run it away
// from its own thread; the record is added afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/status.h"

namespace invoices {

enum class vrsta_skena {
  stranica,  // one page into a JPEG
  stranice,  // pages into one PDF
};

// The scan counter `korscanrb` raised by one, then the name proposed: the
// attachments folder, "scan", the counter in at least four digits (the
// first scan of a new data set is scan0001) and ".jpg" or ".pdf".
std::string predlozi_ime_skena(app::workspace& ws, vrsta_skena v);

// The name a scan is written under: `izabrano` given its kind's extension
// when it has another, then, while the name is taken, its last four
// characters replaced by "(1).jpg", "(2).jpg", ... (".pdf" for pages). For
// pages a name is also taken when the first page (<stem>01.tif) or the
// joined TIFF (<stem>.tif) it would write is there already.
std::string slobodno_ime_skena(platform::env& e, const std::string& izabrano, vrsta_skena v);

// The programs of a scan, from the settings.
struct programi_skena {
  platform::programs* programs = nullptr;
  platform::env* env = nullptr;
  std::string skener, spajanje, pretvarac;
  // A scan of many pages takes its time; a program still running after
  // this long is ended.
  int timeout_ms = 30 * 60 * 1000;
};
programi_skena programi_iz_postavki(const app::workspace& ws, platform::programs& programs);

// One page: the scanner writes the JPEG `put` and is waited for. Refused
// when it failed or wrote nothing.
platform::status skeniraj_stranicu(const programi_skena& p, const std::string& put);

// Several pages: the scanner writes the TIFF pages of the PDF `put` and is
// waited for; the pages written, in their order. Refused when it wrote none.
platform::result<std::vector<std::string>> skeniraj_stranice(const programi_skena& p,
                                                             const std::string& put);

// The pages joined into one TIFF (one page is taken as it is) and turned
// into the PDF `put`.
platform::status pretvori_u_pdf(const programi_skena& p, const std::vector<std::string>& stranice,
                                const std::string& put);

// The scanned file attached to invoice `codekur`: its log line "novi
// skeniraj" and its record with the path alone.
platform::status zapisi_sken(const app::workspace& ws, std::string_view codekur,
                             const std::string& put);

}  // namespace invoices
