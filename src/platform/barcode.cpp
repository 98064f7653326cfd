#include "platform/barcode.h"

#include <zint.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace platform::barcode {
namespace {

struct symbol_deleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using zint_handle = std::unique_ptr<zint_symbol, symbol_deleter>;

// A libzint symbol set up for PDF417 with `settings`; nothing when libzint
// cannot allocate one.
zint_handle prepared(const pdf417_settings& settings) {
  zint_handle s(ZBarcode_Create());
  if (!s) return s;
  s->symbology = BARCODE_PDF417;
  s->option_1 = settings.error_correction;
  s->option_2 = settings.columns;
  // Bytes as they are: the Unicode mode would re-encode UTF-8 into another
  // character set behind an ECI, which payment readers do not expect.
  s->input_mode = DATA_MODE;
  s->show_hrt = 0;
  return s;
}

constexpr const char* barcode_refused = "Ne mogu napraviti barkod.";

status encode(zint_symbol* s, std::string_view bytes) {
  if (bytes.empty()) return {error_kind::invalid_input, barcode_refused, "prazan sadržaj"};
  if (s->option_1 < 0 || s->option_1 > 8 || s->option_2 < 1 || s->option_2 > 30)
    return {error_kind::invalid_input, barcode_refused, "postavke PDF417 izvan raspona"};
  const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
  // A warning means libzint changed what was asked (another level or
  // number of columns): the slips promise these settings, so it is a refusal.
  if (rc != 0) return {error_kind::invalid_input, barcode_refused, s->errtxt};
  return {};
}

}  // namespace

result<symbol> pdf417(std::string_view bytes, const pdf417_settings& settings) {
  zint_handle s = prepared(settings);
  if (!s) return status(error_kind::io, barcode_refused, "libzint: nema memorije");
  if (status st = encode(s.get(), bytes); !st.ok()) return st;
  symbol out;
  out.rows = s->rows;
  out.columns = s->width;
  out.module_mm = settings.module_mm;
  out.row_ratio = settings.row_ratio;
  out.dark.resize(static_cast<size_t>(out.rows) * static_cast<size_t>(out.columns));
  // libzint packs each row's modules eight to a byte, the first in the low bit.
  for (int r = 0; r < out.rows; ++r)
    for (int c = 0; c < out.columns; ++c)
      out.dark[static_cast<size_t>(r) * static_cast<size_t>(out.columns) +
               static_cast<size_t>(c)] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
  return out;
}

status write_png(std::string_view bytes, const std::string& path,
                 const pdf417_settings& settings, int pixels_per_module) {
  zint_handle s = prepared(settings);
  if (!s) return {error_kind::io, barcode_refused, "libzint: nema memorije"};
  if (status st = encode(s.get(), bytes); !st.ok()) return st;
  // libzint's raster draws a module as two pixels at scale 1.
  s->scale = static_cast<float>(pixels_per_module < 1 ? 1 : pixels_per_module) / 2.0f;
  s->whitespace_width = quiet_modules;
  s->whitespace_height = quiet_modules;
  for (int r = 0; r < s->rows; ++r) s->row_height[r] = static_cast<float>(settings.row_ratio);
  s->height = static_cast<float>(s->rows * settings.row_ratio);
  // Written beside the picture and renamed over it, so a reader never finds
  // half a picture; libzint picks the format by the name's ending.
  const std::string part = path + ".tmp.png";
  if (part.size() >= sizeof s->outfile)
    return {error_kind::invalid_input, "Preduga putanja slike barkoda.", path};
  part.copy(s->outfile, part.size());
  s->outfile[part.size()] = '\0';
  const int rc = ZBarcode_Print(s.get(), 0);
  std::error_code ec;
  if (rc >= ZINT_ERROR) {
    std::filesystem::remove(part, ec);
    return {error_kind::io, "Ne mogu zapisati sliku barkoda.", path + ": " + s->errtxt};
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return {error_kind::io, "Ne mogu zapisati sliku barkoda.", path + ": " + ec.message()};
  }
  return {};
}

}  // namespace platform::barcode
