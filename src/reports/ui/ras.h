// The statements window `ras`, captioned "S-PR-RAS i PR-RAS": the
// statement period ("od:", "do:" under "PERIOD:"), the unit and position
// selections with their ticks, the status label, the note on the fields
// that are not filled automatically, the ticks "ne popunjavaj bilancu" and
// "ne popunjavaj lanjsku godinu", and the statement buttons, of which
// "Proračun" fills the balance sheet and PR-RAS (reports/ras.h),
// "Neprofitne" the non-profit statements (reports/neprofitne.h),
// "Proračun, raniji obrasci" the older balance sheet and the earlier PR-RAS
// (reports/raniji.h),
// "izvještaj za fin. upravljanje" writes the financial-management report
// (reports/izvzafinupr.h), "tablica za SDŽ" the county's activity table
// (reports/aktivnost.h), "tablica za Rozed izodevo zadivade" the county
// monthly table (reports/lika.h). Below them stand the buttons of the row
// tables that describe one of their own, in their order, each running its
// table's fill: "konsolidacijski PR-RAS (Rerad)", "konsolidacijski PR-RAS,
// 7 grupa", "konsolidacijski PR-RAS, 3 grupe" and "konsolidacijski PR-RAS,
// 4 grupe (stari obrazac)" the consolidated PR-RAS of four, seven, three and
// four groups of units (reports/sdz1.h).
//
// The period boxes, the ticks and the selections are bound to the report
// period, the settings and the selections the main menu built, so the
// window saves nothing of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "platform/process.h"
#include "reports/aktivnost.h"
#include "reports/ras.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app::ui {
class date_box;
class selection_panel;
}  // namespace app::ui

namespace reports::ui {

using app::ui::selection_panel;

class ras : public app::ui::dialog, private ras_ui, private aktivnost_ui {
  Q_OBJECT

 public:
  using chooser = std::function<std::optional<std::string>(const std::string& start)>;

  // The grids show `ws.iis` (units) and `ws.iis1` (positions), which the
  // main menu has built.
  explicit ras(app::workspace& ws, QWidget* parent = nullptr);

  // "Proračun".
  proracun_ishod proracun();
  // "Neprofitne".
  proracun_ishod neprofitne();
  // "Proračun, raniji obrasci".
  proracun_ishod raniji_obrasci();
  // "izvještaj za fin. upravljanje": the page written and handed to the
  // desktop (false: not written, the message shown).
  bool izvzafinupr();
  // "tablica za SDŽ".
  aktivnost_ishod tablica_sdz();
  // "tablica za Rozed izodevo zadivade".
  proracun_ishod tablica_lika();
  // The button of row table `layout` ("konsolidacijski PR-RAS (Rerad)" of
  // aopprras995 and the like): its table's fill over the period of the
  // boxes (nothing for a table without a button).
  proracun_ishod table_fill(std::string_view layout);

  // What tests put in place of the user and the desktop; each must outlive
  // the window. The template chooser, the question before a desktop file
  // is replaced, the desktop (opening the workbook, messages), the
  // messages of the window itself, the desktop folder, and a watch on the
  // status texts as they are shown.
  void set_chooser(chooser c) { chooser_ = std::move(c); }
  void set_confirmer(app::confirmer* c) { confirm_ = c; }
  void set_viewer(app::opener* v) { viewer_ = v; }
  void set_messages(app::startup_ui* m) { messages_ = m; }
  void set_desktop_dir(std::string dir) { desktop_dir_ = std::move(dir); }
  void set_status_watch(std::function<void(const std::string&)> w) { watch_ = std::move(w); }

  // The controls, for tests.
  selection_panel* jedinice() const { return jedinice_; }
  selection_panel* pozicije() const { return pozicije_; }
  app::ui::date_box* datodp() const { return datodp_; }
  app::ui::date_box* datdop() const { return datdop_; }
  QLabel* label6() const { return label6_; }
  QPushButton* proracun_button() const { return proracun_; }
  QPushButton* neprofitne_button() const { return neprofitne_; }
  QPushButton* raniji_button() const { return raniji_; }
  QPushButton* finupr_button() const { return finupr_; }
  QPushButton* sdz_button() const { return sdz_; }
  QPushButton* lika_button() const { return lika_; }
  // The button of row table `layout`; null: the table has none.
  QPushButton* table_button(std::string_view layout) const;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // The period boxes' dates taken into the period; a wrong one is told.
  bool take_period();
  proracun_tools tools();
  void status(const std::string& text) override;
  std::optional<std::string> choose_template(const std::string& start) override;
  void refuse(const std::string& text) override;
  void stop(const std::string& text) override;
  void passing(const std::string& text) override;

  app::workspace& ws_;
  app::ui::date_box* datodp_ = nullptr;
  app::ui::date_box* datdop_ = nullptr;
  selection_panel* jedinice_ = nullptr;
  selection_panel* pozicije_ = nullptr;
  QLabel* label6_ = nullptr;
  QPushButton* proracun_ = nullptr;
  QPushButton* neprofitne_ = nullptr;
  QPushButton* raniji_ = nullptr;
  QPushButton* finupr_ = nullptr;
  QPushButton* sdz_ = nullptr;
  QPushButton* lika_ = nullptr;
  // The buttons of the row tables, by the tables' names.
  std::vector<std::pair<std::string_view, QPushButton*>> table_buttons_;

  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::ui::dialog_confirmer questions_;
  platform::system_programs programs_;
  chooser chooser_;
  app::confirmer* confirm_ = nullptr;
  app::opener* viewer_ = nullptr;
  app::startup_ui* messages_ = nullptr;
  std::string desktop_dir_;
  std::function<void(const std::string&)> watch_;
};

}  // namespace reports::ui
