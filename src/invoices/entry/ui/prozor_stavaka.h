// What the lines windows of an invoice and of an offer share: the grid's
// columns (the net price and rate columns for a VAT payer only) and its
// settings, showing the lines of one document again, "vrh" and "dno", the
// two template file dialogs and the two template steps. `tablica` names the
// lines' table. `prozor_stavaka` is the frame both windows are built on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/dialog.h"
#include "app/ui/grid.h"
#include "app/workspace.h"
#include "invoices/books/fakture.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QString;
class QVBoxLayout;
class QWidget;

namespace app::ui {
class entry_grid;
class record_grid_model;
}  // namespace app::ui

namespace invoices::ui {

// One column of a lines grid: its caption, its field and the decimal
// places an amount shows (-1: a text).
struct stupac_grida {
  const char* naslov;
  const char* polje;
  int mjesta;
};

// The columns `stupci`, each typed in, the amounts on the right with a
// decimal comma; `polja` gets each column's field.
std::vector<app::ui::grid_column> stupci_grida(std::span<const stupac_grida> stupci,
                                               std::vector<std::string>& polja);

// The grid `grid` of the lines table `t` with the columns `cols`: one cell
// at a time, typing edits it, the first column taking the room left and
// every other `sirina` wide. The model (owned by `parent`; none when the
// table did not open) writes a typed cell through `edit` and gives its
// errors to `failed`.
app::ui::record_grid_model* postavi_grid(
    QObject* parent, app::ui::entry_grid* grid,
    const platform::result<std::shared_ptr<platform::dbf::table>>& t,
    std::vector<app::ui::grid_column> cols, int sirina,
    std::function<platform::status(uint32_t recno, int column, const QString& text)> edit,
    std::function<void(const platform::status&)> failed);

// A header text kept in `stored` (which must outlive `context`): when the
// user leaves `box` with another text, `stored` takes it and `upisi`
// writes it.
void spremi_pri_izlasku(QObject* context, QLineEdit* box, std::string& stored,
                        std::function<void(const std::string&)> upisi);

// The lines grid `grid` on the lines table `t`: its columns, one cell at a
// time, typing edits it, the name taking the room left; `polja` gets each
// shown column's field. The model (owned by `parent`; none when the table
// did not open) writes a typed cell through `edit` and gives its errors to
// `failed`.
app::ui::record_grid_model* postavi_grid_stavaka(
    QObject* parent, app::ui::entry_grid* grid,
    const platform::result<std::shared_ptr<platform::dbf::table>>& t, bool pdv,
    std::vector<std::string>& polja,
    std::function<platform::status(uint32_t recno, int column, const QString& text)> edit,
    std::function<void(const platform::status&)> failed);

// Shows the lines of `codekir` again; none after an error (given to `failed`).
std::optional<std::vector<linija_fakture>> prikazi_stavke(
    const app::workspace& ws, std::string_view codekir, std::string_view tablica,
    app::ui::record_grid_model* model, const std::function<void(const platform::status&)>& failed);

// "vrh": the first line; "dno": the last, whose name becomes the remembered one.
void na_vrh(app::ui::entry_grid* grid, app::ui::record_grid_model* model);
void na_dno(const app::workspace& ws, std::string_view codekir, std::string_view tablica,
            app::ui::entry_grid* grid, app::ui::record_grid_model* model);

// Cell `polje` of line `recno` of `codekir` typed as `typed`: the name and
// the unit as typed (leaving the unit of a named line makes that name the
// remembered one); an amount (blank: zero; a point or a comma before the
// decimals) works the line out again, a rate is a whole number from 0 to
// 99. `procedura` is the step an amount is written in. True: the amounts
// changed and were written.
platform::result<bool> upisi_celiju_stavke(app::workspace& ws, std::string_view codekir,
                                           std::string_view tablica, uint32_t recno,
                                           const std::string& polje, const std::string& typed,
                                           bool pdv, const char* procedura);

// The file dialogs of "spremi kao predložak" and "učitaj iz predloška"
// (none: cancelled).
std::optional<std::string> ime_predloska_za_spremanje(QWidget* parent,
                                                      const std::string& predlozeno);
std::optional<std::string> ime_predloska_za_ucitavanje(QWidget* parent);

// "spremi kao predložak": the lines go to a scratch file first, then to the
// file `ime_za_spremanje` gives (offered as `kupac`.pred); the scratch file
// goes either way.
void spremi_predlozak_stavaka(
    app::workspace& ws, std::string_view codekir, std::string_view tablica,
    const std::string& kupac,
    const std::function<std::optional<std::string>(const std::string&)>& ime_za_spremanje,
    const std::function<void(const platform::status&)>& failed);

// "učitaj iz predloška" from file `datoteka`: the line to stand on after it,
// `current` if it is still there, else the first (0: none); nothing after
// an error (given to `failed`).
std::optional<uint32_t> ucitaj_predlozak_stavaka(
    app::workspace& ws, std::string_view codekir, std::string_view tablica,
    const std::string& datoteka, uint32_t current,
    const std::function<void(const platform::status&)>& failed);

// The frame of a lines window over the lines of the document `codekir` in
// `tablica`: the title with the close button "X", the grid (the line under
// the last one is added by moving down from it), the total, the file
// dialogs and the question before a delete, and the steps both windows take
// alike. `ime` is the window's name in the activity log and the steps
// ("FAKTURE", "PONUDE").
class prozor_stavaka : public app::ui::dialog {
 public:
  ~prozor_stavaka() override;

  // Dialogs the tests answer: the question before a delete, the file names
  // of the two template dialogs (none: cancelled).
  std::function<std::string(const std::string&)> pitaj;
  std::function<std::optional<std::string>(const std::string& predlozeno)> ime_za_spremanje;
  std::function<std::optional<std::string>()> ime_za_ucitavanje;

  app::ui::entry_grid* grid() const { return grid_; }
  QLabel* total_label() const { return total_; }
  std::vector<uint32_t> rows() const;

  void vrh();
  void dno();
  void spremi_predlozak();
  void ucitaj_predlozak();

 protected:
  prozor_stavaka(app::workspace& ws, std::string codekir, std::string_view tablica, const char* ime,
                 const QString& naslov, QWidget* parent);

  // The top row: the title `imedok`, the total when `uz_zbroj` (else the
  // window places it with zbroj()), and "X".
  void gornji_red(QVBoxLayout* layout, const std::string& imedok, bool uz_zbroj);
  // The total's label, made once.
  QLabel* zbroj();
  // The grid, into `layout`.
  void postavi_grid(QVBoxLayout* layout);
  // The lines as the window opens on them (otvori_linije), standing on the
  // first; the window `sirina` × `visina`, the focus in the grid.
  void otvori(int sirina, int visina);

  // The lines shown again and the line `current` made current (moved);
  // with `zbroj_uz_prikaz_` the total shown first.
  void reload(uint32_t current);
  std::optional<std::vector<linija_fakture>> show_rows();
  // The line at `row` as it becomes current: completed (dopuni_liniju), the
  // grid refreshed; its record and the document's lines. Nothing for no
  // line or after an error (shown).
  struct tekuca_linija {
    uint32_t recno = 0;
    std::vector<linija_fakture> linije;
  };
  std::optional<tekuca_linija> dopuni_tekucu(int row);
  // Writes the cell typed (upisi_celiju_stavke) under the step `procedura`.
  platform::result<bool> upisi_celiju(uint32_t recno, int column, const QString& text,
                                      const char* procedura);
  // After the line at `row`, `column` was deleted: the lines shown again,
  // the line above it made current; nothing after an error (shown).
  std::optional<std::vector<linija_fakture>> poslije_brisanja(int row, int column);
  // The step `ime`.`korak` ("FAKTURE.brisi.").
  void korak(const char* k);
  void show_total(const platform::decimal& sum);
  void failed(const platform::status& st);

  virtual void moved(int row, int column) = 0;
  virtual platform::status edit(uint32_t recno, int column, const QString& text) = 0;
  // The partner the template file is offered under ("spremi kao
  // predložak": `kupac`.pred).
  virtual std::string kupac_predloska() const = 0;

  app::workspace& ws_;
  const std::string kod_;
  const std::string tablica_;
  const char* ime_;
  bool pdv_;
  // The total is shown whenever the lines are shown again (the offer's
  // window); else when a line is made current or a button asks for it.
  bool zbroj_uz_prikaz_ = false;
  std::vector<std::string> fields_;
  app::ui::record_grid_model* model_ = nullptr;
  app::ui::entry_grid* grid_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* total_ = nullptr;

 private:
  platform::status opened_;
};

}  // namespace invoices::ui
