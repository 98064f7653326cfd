// PDF417 symbols of payment slips, encoded by libzint.
//
// The bytes handed in are encoded as they are (libzint's data mode): no
// character set conversion and no ECI, so a text given as UTF-8 comes back
// from a reader as the same UTF-8 bytes. The encoded symbol is a grid of
// dark and light modules; the printed layouts draw it from that grid at its
// own size (print/barcode_paint.h), and write_png() leaves a picture of it
// beside the documents that name it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform::barcode {

// How a PDF417 symbol is built and how large it prints.
struct pdf417_settings {
  int error_correction = 4;  // security level, 0 to 8
  int columns = 9;           // data columns
  double module_mm = 0.296;  // width of the narrowest bar
  int row_ratio = 3;         // height of a row in module widths
};

// The light margin a reader needs around the symbol, in module widths.
inline constexpr int quiet_modules = 2;

// One encoded symbol, without its quiet zone.
struct symbol {
  int rows = 0;
  int columns = 0;             // modules in a row, start and stop patterns included
  std::vector<uint8_t> dark;   // rows * columns, row after row; 1 is a bar
  double module_mm = 0.296;
  int row_ratio = 3;

  bool at(int row, int column) const {
    return dark[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                static_cast<size_t>(column)] != 0;
  }
  // The printed size of the symbol alone (no quiet zone), in millimetres.
  double width_mm() const { return columns * module_mm; }
  double height_mm() const { return rows * row_ratio * module_mm; }
};

// The PDF417 symbol of `bytes` with `settings`. invalid_input when libzint
// refuses the data or the settings (too long for the symbol, a level out of
// range); the message names the barcode, the context libzint's own text.
result<symbol> pdf417(std::string_view bytes, const pdf417_settings& settings = {});

// Writes the symbol of `bytes` as a PNG picture at `path` (replaced when it
// exists): black bars on white, each module `pixels_per_module` pixels wide
// and rows `row_ratio` times as high, with the quiet zone all round. io when
// the file cannot be written, invalid_input as pdf417().
status write_png(std::string_view bytes, const std::string& path,
                 const pdf417_settings& settings = {}, int pixels_per_module = 4);

}  // namespace platform::barcode
