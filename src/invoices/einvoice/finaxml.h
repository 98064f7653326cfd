// The runs of the e-invoice window "e-računi" over a range of book numbers,
// without the window: which invoices a run takes and the run itself, with
// the work on each invoice handed in, so that a run can be tried without a
// server.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "invoices/books/kir.h"
#include "platform/status.h"

namespace invoices {

// The invoices of the book shown (`korvrstakir`; a record of book 0 counts
// as book 1) whose book number lies in `od` .. `do_`, both included, by
// book number ascending, whatever order the book window shows. None when
// `od` is above `do_`. not_found when the book table is not open.
platform::result<std::vector<uint32_t>> racuni_eracuna(const app::workspace& ws, int64_t od,
                                                       int64_t do_);

// The work on one invoice of a run: its record number and the invoice as
// the book holds it just before the call. It tells the user itself what
// became of the invoice, so a failure ends only that invoice.
using posalji_racun = std::function<void(uint32_t recno, const kir& k)>;

// Calls `jedan` for each invoice of `racuni_eracuna(ws, od, do_)` in turn.
// Returns the record number of the last invoice handled, 0 when the range
// held none; the book window then stands on it in its own order. A failure
// to read the book stops the run with its error.
platform::result<uint32_t> posalji_raspon(app::workspace& ws, int64_t od, int64_t do_,
                                          const posalji_racun& jedan);

// Whether a file may go into the window's attachment slot: the types an
// e-invoice may embed (`vrsta_priloga`); an empty path is no attachment and
// always fits. invalid_input naming the file and the types allowed.
platform::status provjeri_prilog(std::string_view path);

// "od:" and "do:" as typed: blanks around are ignored, an empty box is 0.
// invalid_input "Broj knjige je cijeli broj od najviše šest znamenki." for
// anything but up to six digits.
platform::result<int64_t> broj_raspona(std::string_view typed);

}  // namespace invoices
