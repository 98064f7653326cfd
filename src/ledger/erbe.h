// Order keys of a voucher's lines: `erbe`, which orders the lines in the
// grid's order 1, and the line number `rb` beside it.
//
// How a line arises decides its key: a typed line continues from the
// previous line (+ 1), an automatic counter-line follows its source
// (+ 0.1), a line inserted below or above another takes the midpoint
// between it and its neighbour, the bank counter lines and the lines of the
// pickers and imports go after the highest key, and moving a line up or down
// renumbers the voucher 1, 2, 3 ... and exchanges two keys.
//
// Keys stay distinct and positive. The plain rules can give a key another
// line already has (the typed line after a line that is not the last), a
// key of 0, which means "no key" (inserting above a first line keyed 1), or
// a midpoint the field cannot hold (a key is N(20,10), so about thirty
// insertions into one gap use up its decimals). In each of these cases the
// new line goes where the plain rule would have shown it: a taken key is
// replaced by the midpoint after the lines that hold it, and when no room
// is left the voucher's keyed lines are renumbered 1, 2, 3 ... with the new
// line in its place. Lines without a key are left as they are.
//
// The planning functions are pure: they take the voucher's lines as (record
// number, key) and say what to write. The table functions below them apply
// a plan through the posting mirror.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/workspace.h"
#include "platform/decimal.h"
#include "platform/status.h"

namespace ledger {

struct kljuc {
  uint32_t recno = 0;
  platform::decimal erbe;
};

// A key for a new line and the keys of other lines that must change with it
// (empty unless the voucher had to be renumbered).
struct plan_kljuca {
  platform::decimal erbe;
  std::vector<kljuc> promjene;
  bool prenumerirano() const { return !promjene.empty(); }
};

// The decimals of `erbe` in the catalogue's posting table.
inline constexpr int erbe_decimals = 10;

// "umetni ispod" / "umetni iznad" on the line `recno` (which must be one of
// `lines`). A line without a key has no place to insert beside: the caller
// numbers the voucher's missing keys first (popuna_kljuceva).
plan_kljuca erbe_ispod(const std::vector<kljuc>& lines, uint32_t recno,
                       int decimals = erbe_decimals);
plan_kljuca erbe_iznad(const std::vector<kljuc>& lines, uint32_t recno,
                       int decimals = erbe_decimals);
// The key `zeljeni` for a new line (a typed line: the previous line's key +
// 1; an automatic line: the line before it + 0.1), or, when another line
// holds it, the midpoint after those lines.
plan_kljuca erbe_nakon(const std::vector<kljuc>& lines, const platform::decimal& zeljeni,
                       int decimals = erbe_decimals);
// The voucher's highest key + 1: the next free number (`m.erbe`) handed to
// the pickers and imports, which count up from it.
platform::decimal erbe_sljedeci(const std::vector<kljuc>& lines);
// The first bank counter line: the highest key + 2 (each further one + 1,
// which is erbe_sljedeci once the first is written).
platform::decimal erbe_protustavke(const std::vector<kljuc>& lines);

// "pomakni gore" (-1) / "pomakni dolje" (+1): every line renumbered 1, 2,
// 3 ... in the present order (key, then record number), then the line and
// its neighbour exchange numbers; no exchange at the top or the bottom.
// Only the lines whose key changes are returned.
std::vector<kljuc> pomak(const std::vector<kljuc>& lines, uint32_t recno, int smjer);

// The lines without a key (0) numbered 1, 2, 3 ... in record order, as the
// grid does when it first shows order 1. When that would give a line a key
// another line has, every line is renumbered 1, 2, 3 ... in the order the
// plain numbering would have shown them. Only the lines whose key changes
// are returned.
std::vector<kljuc> popuna_kljuceva(const std::vector<kljuc>& lines);

// --- On the tables -----------------------------------------------------------

// The voucher's undeleted lines as (record number, key).
platform::result<std::vector<kljuc>> kljucevi(const app::workspace& ws, const std::string& codedok);

// Writes changed keys through the mirror (a quiet change: "Greška 8." when
// the shared table is missing, nothing when a line is missing there).
platform::status upisi_kljuceve(app::workspace& ws, const std::vector<kljuc>& promjene);

// What a line inserted by the grid carries besides its keys: the date,
// document and description of the previous line.
struct umetnuta_stavka {
  platform::date datum;
  std::string naziv, napomena;
};

// Inserts an empty line below or above the line `recno` of the open voucher
// `codedok`: missing keys are numbered first, then the key follows the
// midpoint rule, `rb` is the new record's number, and the line gets a new
// line code; everything mirrored. Logs "TEMELJNICA.umetni ispod" / "iznad".
// `locked` refuses with the lock message and writes nothing. Returns the
// new line's record number.
platform::result<uint32_t> umetni(app::workspace& ws, const std::string& codedok, bool locked,
                                  uint32_t recno, bool ispod, const umetnuta_stavka& polja);

// Moves the line `recno` one place up (-1) or down (+1), mirrored; logs
// "TEMELJNICA.pomakni gore" / "dolje". `locked` refuses with the lock
// message.
platform::status pomakni(app::workspace& ws, const std::string& codedok, bool locked,
                         uint32_t recno, int smjer);

}  // namespace ledger
