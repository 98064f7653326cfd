// The questions a step asks before it does anything irreversible.
//
// Deleting, copying, reversing, overwriting and leaving an unbalanced voucher
// all ask first, and a few steps ask for one small value. The logic asks
// through a `confirmer` so it never touches a window: the program passes the
// one that opens the small modal dialogs, tests pass a `scripted_confirmer`.
//
// The answer is the caption of the button that closed the dialog (the `pot`
// of the dialog family). The caller presets it to a value that means no,
// acts only on the answer it expects ("Da", or the chosen caption), and
// does nothing for every other value: the preset, "X", or Esc.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The captions the dialogs answer with.
inline constexpr const char* pot_da = "Da";
inline constexpr const char* pot_x = "X";
inline constexpr const char* pot_ne = "Ne";
inline constexpr const char* pot_zamijeni = "Zamijeni";
inline constexpr const char* pot_nadodaj = "Nadodaj";
inline constexpr const char* pot_primatelj = "primatelj";
inline constexpr const char* pot_platitelj = "platitelj";

// A reversal question with the reason typed under it.
struct stopustorno_odgovor {
  std::string pot;
  std::string napomenam_;  // "razlog storniranja:", read only after "Da"
};

// The range of book numbers to delete, read only after "Da".
struct stopu2_odgovor {
  std::string pot;
  int64_t brojkirod = 0;
  int64_t brojkirdo = 0;
};

// The payment-order search: which side to search and the typed piece.
struct stoputrazi_odgovor {
  std::string pot;  // "primatelj", "platitelj", or the preset after "X"
  std::string trazi1;
};

// Copies to print and the position of the first form on the sheet. The
// dialog keeps what is typed whatever closes it; a caller raises a number of
// copies below 1 to 1.
struct stopukop_odgovor {
  int kop = 1;
  int virpoz = 1;  // 1, 2 or 3
};

// One row of the choice among found orders: the text the list shows and
// the code behind it. A choice left with an empty code chooses nothing.
struct kontrola_row {
  std::string text;
  std::string code;
};

class confirmer {
 public:
  virtual ~confirmer() = default;

  // `stop` is the question. "Da" or "X" (Esc); `pot` when the dialog could
  // not be shown.
  virtual std::string stopu(const std::string& stop, const std::string& pot = pot_ne) = 0;
  // As `stopu`, with the reason of the reversal typed in an edit box that
  // starts empty.
  virtual stopustorno_odgovor stopustorno(const std::string& stop,
                                          const std::string& pot = pot_ne) = 0;
  // "BRIŠI" with the numbers "od:" and "do:", both starting at 0.
  virtual stopu2_odgovor stopu2(const std::string& pot = pot_ne) = 0;
  // "Zamijeni", "Nadodaj" or "X" (Esc).
  virtual std::string stopu1(const std::string& stop, const std::string& pot = pot_zamijeni) = 0;
  // "upišite dio naziva ili računa:" with `trazi1` as the box starts. "X"
  // and Esc leave `pot` as it was.
  virtual stoputrazi_odgovor stoputrazi(const std::string& trazi1,
                                        const std::string& pot = pot_ne) = 0;
  // "upišite broj kopija:" and "pozicija prvog ispisa:", starting at `kop`
  // and `virpoz`; "OK" and Esc both close.
  virtual stopukop_odgovor stopukop(int kop, int virpoz) = 0;
  // The list of the rows' texts. Returns the number (1-based) of the chosen
  // row, 0 for an empty list. "I  z  l  a  z" (and Esc) empties that row's
  // code, so the caller finds nothing to open.
  virtual int kontrola1(std::vector<kontrola_row>& kontrola) = 0;
  // A question with "Da" and "Ne", "Ne" preselected (replacing an account
  // by another). True only for "Da"; a confirmer that cannot ask answers
  // "Ne".
  virtual bool da_ne(const std::string& stop) {
    (void)stop;
    return false;
  }
};

// True only when the question was answered "Da".
inline bool da(confirmer& c, const std::string& stop) { return c.stopu(stop) == pot_da; }

// A confirmer for tests: every question is recorded in `asked` and answered
// by the matching function, which by default answers as Esc does.
class scripted_confirmer : public confirmer {
 public:
  std::vector<std::string> asked;

  std::function<std::string(const std::string& stop)> on_stopu = [](const std::string&) {
    return std::string(pot_x);
  };
  std::function<stopustorno_odgovor(const std::string& stop)> on_stopustorno =
      [](const std::string&) {
        return stopustorno_odgovor{pot_x, ""};
      };
  std::function<stopu2_odgovor()> on_stopu2 = [] { return stopu2_odgovor{pot_x, 0, 0}; };
  std::function<std::string(const std::string& stop)> on_stopu1 = [](const std::string&) {
    return std::string(pot_x);
  };
  // Empty `pot` in the answer: "X" was pressed, the preset stays.
  std::function<stoputrazi_odgovor(const std::string& trazi1)> on_stoputrazi =
      [](const std::string& t) {
        return stoputrazi_odgovor{"", t};
      };
  std::function<stopukop_odgovor(int kop, int virpoz)> on_stopukop = [](int k, int v) {
    return stopukop_odgovor{k, v};
  };
  // The chosen row (1-based) and whether "O   K" chose it.
  std::function<std::pair<int, bool>(const std::vector<kontrola_row>&)> on_kontrola1 =
      [](const std::vector<kontrola_row>& rows) {
        return std::pair<int, bool>(rows.empty() ? 0 : 1, false);
      };

  std::function<bool(const std::string& stop)> on_da_ne = [](const std::string&) { return false; };

  std::string stopu(const std::string& stop, const std::string&) override {
    asked.push_back(stop);
    return on_stopu(stop);
  }
  bool da_ne(const std::string& stop) override {
    asked.push_back(stop);
    return on_da_ne(stop);
  }
  stopustorno_odgovor stopustorno(const std::string& stop, const std::string&) override {
    asked.push_back(stop);
    return on_stopustorno(stop);
  }
  stopu2_odgovor stopu2(const std::string&) override {
    asked.push_back("BRIŠI");
    return on_stopu2();
  }
  std::string stopu1(const std::string& stop, const std::string&) override {
    asked.push_back(stop);
    return on_stopu1(stop);
  }
  stoputrazi_odgovor stoputrazi(const std::string& trazi1, const std::string& pot) override {
    asked.push_back("upišite dio naziva ili računa:");
    stoputrazi_odgovor a = on_stoputrazi(trazi1);
    if (a.pot.empty()) a.pot = pot;
    return a;
  }
  stopukop_odgovor stopukop(int kop, int virpoz) override {
    asked.push_back("upišite broj kopija:");
    return on_stopukop(kop, virpoz);
  }
  int kontrola1(std::vector<kontrola_row>& kontrola) override {
    asked.push_back("kontrola1");
    auto [row, ok] = on_kontrola1(kontrola);
    if (!ok && row >= 1 && row <= static_cast<int>(kontrola.size()))
      kontrola[static_cast<size_t>(row) - 1].code.clear();
    return row;
  }
};

}  // namespace app
