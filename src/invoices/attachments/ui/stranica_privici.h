// The page "privici" of both entry windows of an incoming invoice: the
// invoice's attachments (invoices/attachments/privici.h) in a list that shows their
// sources, and the buttons that add, open and remove them.
//
// The list is read again each time the page is shown and after every
// change the page makes. Files dropped on the list, or copied in the file
// manager and pasted with "zalijepi prečac do datoteke", are attached with
// copies; "novi prečac" attaches a file chosen in the open dialog, and
// "zalijepi adresu sa interneta" the web address on the clipboard, without
// copies. "otvori" and a double click hand the row to the desktop (a folder
// only on a double click); in the edit window a row that cannot be opened
// says so in a message that closes by itself. "briši" removes the selected
// rows after the question. Leaving the list checks its last row. Rows can
// be dragged out as text.
//
// "skeniraj jednu stranicu" and "skeniraj više stranica" scan into the
// attachments folder (invoices/attachments/skeniranje.h): the counter is raised, the
// save dialog proposes the name, the scanner is waited for (the window
// takes no input meanwhile), for pages the caption says "pretvaram u
// pdf..." while the PDF is made, and the file is attached. "novi word
// dokument" and "novi excel dokument" make a new letter or workbook from
// the blank templates (invoices/attachments/novi_dokument.h), attach it and open it on
// the desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QWidget>

#include "app/confirm.h"
#include "app/report_output.h"
#include "app/startup.h"
#include "app/workspace.h"
#include "invoices/attachments/novi_dokument.h"
#include "invoices/attachments/privici.h"
#include "invoices/attachments/skeniranje.h"
#include "platform/process.h"

class QPushButton;
class QVBoxLayout;

namespace invoices::ui {

// The list: takes dropped files, gives its rows away as text.
class lista_privitaka : public QListWidget {
  Q_OBJECT

 public:
  explicit lista_privitaka(QWidget* parent);

 signals:
  void dropped(const std::vector<std::string>& files);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  Qt::DropActions supportedDropActions() const override;
};

class stranica_privici : public QWidget {
  Q_OBJECT

 public:
  // `codekur` gives the invoice whose attachments are shown; `izmjena`
  // whether the page is the edit window's. The workspace must outlive it.
  stranica_privici(app::workspace& ws, std::function<std::string()> codekur, bool izmjena,
                   QWidget* parent);
  ~stranica_privici() override;

  // Where messages, questions, opened rows and scans go; the window's
  // boxes, dialogs, the desktop and the system's programs unless set (tests
  // record instead). Each must outlive the page. With `boxes` the messages
  // are the window's own boxes, and the one that closes by itself is a box
  // of its own.
  void set_messages(app::startup_ui* ui, bool boxes);
  void set_confirmer(app::confirmer* c);
  void set_opener(app::opener* o);
  void set_programs(platform::programs* p);
  // The open dialog of "novi prečac" and the save dialog of a scan (with
  // the name proposed); nothing when cancelled. Tests replace them.
  std::function<std::optional<std::string>()> izbor_datoteke;
  std::function<std::optional<std::string>(const std::string& predlozeno, vrsta_skena v)>
      izbor_skena;

  // The list and the buttons, in Tab order.
  std::vector<QWidget*> controls() const;
  // The free note's place on the page.
  void add_note(QWidget* note);

  // The actions of the page.
  void osvjezi();
  void dodaj(const std::vector<std::string>& files, nacin_dodavanja n);
  void novi_precac();
  void otvori(bool dvoklik);
  void brisi();
  void zalijepi_datoteke();
  void zalijepi_adresu();
  void skeniraj(vrsta_skena v);
  void novi(vrsta_dokumenta v);
  // The check of the last row on leaving the list.
  void provjeri();

  // What the page shows, for tests.
  QListWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const;
  const std::vector<privitak>& rows() const { return rows_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::string code() const { return codekur_(); }
  bool attached() const { return !rows_.empty() && rows_.front().recno != 0; }
  QPushButton* add_button(const char* caption, std::function<void()> act);
  void select_last();
  void select_first();
  void failed(const platform::status& s);
  void cannot_open(const privitak& p);
  // Runs `work` away from the window's thread and waits for it, the window
  // taking no input meanwhile.
  platform::status wait_for(std::function<platform::status()> work);

  app::workspace& ws_;
  std::function<std::string()> codekur_;
  bool izmjena_;
  app::startup_ui* messages_ = nullptr;
  bool boxes_ = true;
  app::confirmer* confirmer_ = nullptr;
  app::opener* opener_ = nullptr;
  platform::programs* programs_ = nullptr;
  std::unique_ptr<app::confirmer> own_confirmer_;
  std::unique_ptr<app::opener> own_opener_;
  std::unique_ptr<app::startup_ui> own_messages_;

  std::vector<privitak> rows_;
  lista_privitaka* list_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace invoices::ui
