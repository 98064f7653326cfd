// Reading barcodes back with Debian's ZXing (zxing-cpp-tools), as a bank's
// reader would: the raw bytes of every PDF417 symbol found in a picture.
#pragma once

#include <string>

#include "support/run.h"

namespace testing_support {

// The bytes of the PDF417 symbol in the picture at `png`: nothing when
// none was found (ZXingReader ends with 0 either way).
inline run_result read_pdf417(const std::string& png) {
  return run({"/usr/bin/ZXingReader", "-format", "PDF417", "-bytes", png});
}

// ZXing's description of the symbol found ("EC Level:   4", "HasECI:     false").
inline std::string describe_pdf417(const std::string& png) {
  return run({"/usr/bin/ZXingReader", "-format", "PDF417", png}).out;
}

// `pdf`'s page `page` as a PNG picture at `dpi` (Debian's pdftoppm), written
// as `base`.png; gives the picture's path, empty when pdftoppm failed.
inline std::string pdf_page_png(const std::string& pdf, int page, int dpi,
                                const std::string& base) {
  const std::string p = std::to_string(page);
  run_result r = run({"/usr/bin/pdftoppm", "-png", "-r", std::to_string(dpi), "-f", p, "-l", p,
                      "-singlefile", pdf, base});
  return r.code == 0 ? base + ".png" : std::string();
}

}  // namespace testing_support
