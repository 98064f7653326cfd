// The VAT return window `pdv`, captioned "obrazac PDV": the return of one
// period on six pages ("osnovni podaci", sections I, II and III, section
// VIII and "postavke"), every box bound to a line of the window's record
// (tax/obrazac_pdv.h) or to a setting, with the buttons "piši" (the workbook),
// "datoteka PDV", "datoteka URA" and "preračunaj" outside the pages.
//
// Opening the window sets the record to zero and computes it for the
// period `kordatod` to `kordatdo` (tax/pdv.h); regaining the focus later
// does not. A line left with another value than it held re-totals the
// record (tax/zbrojevi.h), a period date left changed computes it again,
// and the tax of a line never follows its base nor the base its tax.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QString>

#include "app/report_output.h"
#include "app/startup.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/dialog.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "tax/eobrazac.h"
#include "tax/obrazac_pdv.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tax::ui {

class okvir_broja;
class okvir_datuma;
class oznake;

class pdv : public app::ui::dialog {
  Q_OBJECT

 public:
  // Messages and the opened workbook go to `messages` and `viewer`, the
  // message boxes and the desktop when null (tests record instead). Each
  // must outlive the window.
  pdv(app::workspace& ws, QWidget* parent, app::startup_ui* messages = nullptr,
      app::opener* viewer = nullptr);
  ~pdv() override;

  // For tests: the pages, the box and caption of a record field or
  // setting by its name ("podatak203v", "kordatod", "korporkr"), the
  // buttons, and how many computations ran since the window opened.
  QTabWidget* stranice() const { return stranice_; }
  QWidget* okvir(const QString& ime) const;
  QLabel* natpis(const QString& ime) const;
  QCheckBox* kvacica(const QString& ime) const;
  QPushButton* gumb(const QString& natpis) const;
  int izracuna() const { return izracuna_; }
  // The record the boxes show and edit.
  obrazac_pdv& vrijednosti() { return vrijednosti_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct cilj;
  struct red;
  void stranica(const QString& naslov, const std::vector<red>& retci, bool oznacuje);
  QWidget* okvir_cilja(const cilj& c, QWidget* page);

  void aktiviraj();
  void izracunaj();
  void zbroji();
  void prikazi();
  void pisi();
  void datoteka();
  void datoteka_ura();
  void spremi(const std::string& put);
  // Tells what of the header the authority's form `f` would refuse.
  void nedostaci(eobrazac f);

  app::startup_ui& poruke() { return messages_ ? *messages_ : boxes_; }
  app::opener& viewer() { return viewer_ ? *viewer_ : desktop_; }

  app::workspace& ws_;
  obrazac_pdv vrijednosti_;
  app::ui::message_ui boxes_{this};
  app::ui::desktop_opener desktop_{this};
  app::startup_ui* messages_;
  app::opener* viewer_;
  QTabWidget* stranice_ = nullptr;
  std::map<QString, QWidget*> okviri_;
  std::map<QString, QLabel*> natpisi_;
  std::vector<oznake*> oznake_;
  std::vector<okvir_broja*> brojevi_;
  std::vector<okvir_datuma*> datumi_;
  std::vector<QPushButton*> gumbi_;
  bool aktiviran_ = false;
  int izracuna_ = 0;
};

}  // namespace tax::ui
