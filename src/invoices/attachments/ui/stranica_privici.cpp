/*
 * Shows an invoice's attachments in a list and runs the actions that add, open, remove, scan and
 * create them. The buttons, a double click and dropped files lead to methods that do the work
 * through the attachment functions, with the invoice code asked for anew by code(). After a
 * change, osvjezi reads the records again and refills rows_ and the list together, because otvori
 * and brisi use a list position as an index into rows_. Scans run in a worker thread through
 * wait_for, while database work and widgets stay in the window's thread.
 */
#include "invoices/attachments/ui/stranica_privici.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/button_row.h"
#include "app/ui/confirm.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "platform/documents.h"
#include "platform/text.h"

namespace invoices::ui {

using app::ui::q;
using app::ui::s;

namespace {

constexpr const char* pitanje_brisanja = "Stvarno želite pobrisati označene privitke?";

// The local files of dropped or copied data, in their order.
std::vector<std::string> local_files(const QMimeData* data) {
  std::vector<std::string> out;
  if (!data || !data->hasUrls()) return out;
  for (const QUrl& u : data->urls())
    if (u.isLocalFile()) out.push_back(s(u.toLocalFile()));
  return out;
}

// Focus lost for these reasons means that the window was switched or a menu or popup opened, not
// that the user moved on to another control. eventFilter skips the check of the last row for them.
bool window_focus(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
         r == Qt::MenuBarFocusReason;
}

}  // namespace

lista_privitaka::lista_privitaka(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAcceptDrops(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // Copy is the default here and the one action supportedDropActions allows, so dragging rows out
  // does not remove them from the list as a move would.
  setDefaultDropAction(Qt::CopyAction);
}

// Qt sends move and drop events only after the enter event was accepted, so entering has to pass
// the same test as moving.
void lista_privitaka::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void lista_privitaka::dragMoveEvent(QDragMoveEvent* e) {
  // A drag that began in this list is refused, so its own rows cannot be dropped back on it.
  if (!local_files(e->mimeData()).empty() && e->source() != this) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

// The base class is not called, so the view inserts no row by itself. The files go out with the
// signal, and the rows appear when dodaj has attached them and read the list again.
void lista_privitaka::dropEvent(QDropEvent* e) {
  std::vector<std::string> files = local_files(e->mimeData());
  if (files.empty() || e->source() == this) {
    e->ignore();
    return;
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
  emit dropped(files);
}

// The caller takes ownership of the returned object. Two selected rows become two lines of text,
// without the item view's own data format.
QMimeData* lista_privitaka::mimeData(const QList<QListWidgetItem*>& items) const {
  auto* data = new QMimeData;
  QStringList lines;
  for (const QListWidgetItem* i : items) lines << i->text();
  data->setText(lines.join('\n'));
  return data;
}

QStringList lista_privitaka::mimeTypes() const { return {"text/plain"}; }

Qt::DropActions lista_privitaka::supportedDropActions() const { return Qt::CopyAction; }

stranica_privici::stranica_privici(app::workspace& ws, std::function<std::string()> codekur,
                                   bool izmjena, QWidget* parent)
    : QWidget(parent), ws_(ws), codekur_(std::move(codekur)), izmjena_(izmjena) {
  // The page owns a default for messages, questions and opening, and works through the plain
  // pointers beside them. A setter moves the pointer and leaves the default alive, so that passing
  // null later can return to it.
  own_messages_ = std::make_unique<app::ui::message_ui>(this);
  messages_ = own_messages_.get();
  own_confirmer_ = std::make_unique<app::ui::dialog_confirmer>(this, ws_);
  confirmer_ = own_confirmer_.get();
  own_opener_ = std::make_unique<app::ui::desktop_opener>(this);
  opener_ = own_opener_.get();
  programs_ = &platform::default_programs();
  izbor_datoteke = [this]() -> std::optional<std::string> {
    const QString chosen = QFileDialog::getOpenFileName(
        this, QString::fromUtf8("novi prečac"), QString(), QString::fromUtf8("sve datoteke (*)"),
        nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty()) return std::nullopt;
    return s(chosen);
  };
  izbor_skena = [this](const std::string& predlozeno,
                       vrsta_skena v) -> std::optional<std::string> {
    const bool jpg = v == vrsta_skena::stranica;
    QFileDialog dialog(this, QString::fromUtf8(jpg ? "skeniraj jednu stranicu"
                                                   : "skeniraj više stranica"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No overwrite question is needed: slobodno_ime_skena moves a taken name on to a free one
    // after the dialog closes.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::FileName, "Predmet:");
    dialog.setNameFilter(jpg ? "jpg (*.jpg)" : "pdf (*.pdf)");
    dialog.setDefaultSuffix(jpg ? "jpg" : "pdf");
    dialog.setDirectory(q(platform::parent_dir(predlozeno)));
    dialog.selectFile(q(platform::file_name(predlozeno)));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return s(chosen.front());
  };

  layout_ = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  list_ = new lista_privitaka(this);
  list_->setObjectName("aratac");
  // The filter lets the page see the list's focus leaving, which is what starts provjeri.
  list_->installEventFilter(this);
  connect(list_, &lista_privitaka::dropped, this,
          [this](const std::vector<std::string>& files) { dodaj(files, nacin_dodavanja::drop); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { otvori(true); });
  top->addWidget(list_, 1);

  auto* grid = new QGridLayout;
  // The captions are also the keys by which button() finds a button, so changing one affects its
  // callers too.
  const std::pair<const char*, std::function<void()>> left[] = {
      {"novi prečac", [this] { novi_precac(); }},
      {"otvori", [this] { otvori(false); }},
      {"briši", [this] { brisi(); }},
      {"zalijepi prečac do datoteke", [this] { zalijepi_datoteke(); }},
      {"skeniraj jednu stranicu", [this] { skeniraj(vrsta_skena::stranica); }},
  };
  const std::pair<const char*, std::function<void()>> right[] = {
      {"zalijepi adresu sa interneta", [this] { zalijepi_adresu(); }},
      {"skeniraj više stranica", [this] { skeniraj(vrsta_skena::stranice); }},
      {"novi word dokument", [this] { novi(vrsta_dokumenta::word); }},
      {"novi excel dokument", [this] { novi(vrsta_dokumenta::excel); }},
  };
  int r = 0;
  for (const auto& [caption, act] : left) grid->addWidget(add_button(caption, act), r++, 0);
  r = 0;
  for (const auto& [caption, act] : right) grid->addWidget(add_button(caption, act), r++, 1);
  // The left column fills rows 0 to 4. The empty row 5 takes the spare height and keeps the
  // buttons together at the top.
  grid->setRowStretch(5, 1);
  top->addLayout(grid);
  layout_->addLayout(top, 1);
  // rows_ and the list start with one blank entry each, the same placeholder osvjezi puts in for
  // an invoice without attachments.
  rows_.push_back({});
  list_->addItem(QString());
}

stranica_privici::~stranica_privici() = default;

QPushButton* stranica_privici::add_button(const char* caption, std::function<void()> act) {
  auto* b = new QPushButton(QString::fromUtf8(caption), this);
  // Without this, Enter in a dialog could press one of these buttons.
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, std::move(act));
  // The order of creation is the order controls() returns: the left column from top to bottom,
  // then the right.
  buttons_.push_back(b);
  return b;
}

QPushButton* stranica_privici::button(const QString& caption) const {
  return app::ui::button_of(buttons_, caption);
}

std::vector<QWidget*> stranica_privici::controls() const {
  std::vector<QWidget*> out{list_};
  out.insert(out.end(), buttons_.begin(), buttons_.end());
  return out;
}

void stranica_privici::add_note(QWidget* note) {
  layout_->addWidget(new QLabel("napomena:", this));
  // Adding the note to the layout makes the page its parent, so the page deletes it.
  layout_->addWidget(note);
}

void stranica_privici::set_messages(app::startup_ui* ui, bool boxes) {
  messages_ = ui ? ui : own_messages_.get();
  // When `ui` is null the value of `boxes` is ignored, since the page's own messages are boxes.
  boxes_ = ui ? boxes : true;
}

void stranica_privici::set_confirmer(app::confirmer* c) {
  confirmer_ = c ? c : own_confirmer_.get();
}

void stranica_privici::set_opener(app::opener* o) { opener_ = o ? o : own_opener_.get(); }

void stranica_privici::set_programs(platform::programs* p) {
  programs_ = p ? p : &platform::default_programs();
}

void stranica_privici::failed(const platform::status& st) {
  app::ui::show_failure(ws_, *messages_, st);
}

void stranica_privici::osvjezi() {
  auto rows = privici_racuna(ws_, code());
  if (!rows) {
    // On a failed read the old rows and the old list both stay, so their positions still agree.
    failed(rows.error());
    return;
  }
  rows_ = std::move(*rows);
  // The placeholder keeps the list from being empty. Its recno of 0 is how attached() and brisi
  // tell it from a record.
  if (rows_.empty()) rows_.push_back({});
  list_->clear();
  for (const privitak& p : rows_) list_->addItem(q(p.alink));
}

void stranica_privici::select_last() {
  list_->clearSelection();
  const int last = list_->count() - 1;
  if (last < 0) return;
  list_->setCurrentRow(last, QItemSelectionModel::ClearAndSelect);
}

void stranica_privici::select_first() {
  if (list_->count() > 0) list_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void stranica_privici::dodaj(const std::vector<std::string>& files, nacin_dodavanja n) {
  auto added = dodaj_datoteke(ws_, code(), files, n);
  // A copy that failed leaves its file attached: the list shows it too.
  osvjezi();
  if (!added) failed(added.error());
  select_last();
}

void stranica_privici::novi_precac() {
  const std::optional<std::string> chosen = izbor_datoteke();
  if (!chosen) return;
  auto added = dodaj_precac(ws_, code(), *chosen);
  if (!added) {
    failed(added.error());
    return;
  }
  // Success with a false value means that nothing was attached, so the list and its selection are
  // left as they are.
  if (!*added) return;
  osvjezi();
  select_first();
}

void stranica_privici::zalijepi_datoteke() {
  const std::vector<std::string> files = local_files(QGuiApplication::clipboard()->mimeData());
  if (files.empty()) return;
  dodaj(files, nacin_dodavanja::paste);
}

void stranica_privici::zalijepi_adresu() {
  const std::string text = s(QGuiApplication::clipboard()->text());
  auto added = dodaj_adresu(ws_, code(), text);
  if (!added) failed(added.error());
  if (added && *added) osvjezi();
  // This depends on the text and not on the result: for a web address the last row is selected
  // even when nothing was added.
  if (web_adresa(text)) select_last();
}

void stranica_privici::otvori(bool dvoklik) {
  const int row = list_->currentRow();
  // currentRow is -1 when no row is current, and the cast is made only after that is ruled out.
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const privitak& p = rows_[static_cast<size_t>(row)];
  const sto_otvoriti what = otvaranje_privitka(ws_.env(), p, dvoklik);
  if (what.kako == otvaranje::nista) {
    // Outside the edit window a row that leads nowhere is passed over in silence.
    if (izmjena_) cannot_open(p);
    return;
  }
  if (what.kako == otvaranje::nije_dokument) return failed(platform::only_documents(what.put));
  if (auto st = opener_->open_with_desktop(what.put); !st.ok()) failed(st);
}

void stranica_privici::cannot_open(const privitak& p) {
  const std::string text =
      "Ne mogu otvoriti\n" + std::string(platform::trim(p.alink)) + "\n" + p.belink;
  // With messages set from outside and `boxes` false, the text goes through messages_, so a test
  // can record it and no box opens.
  if (boxes_)
    app::ui::passing_message(this, QMessageBox::Critical, q(text));
  else
    messages_->stop(text, " ");
}

void stranica_privici::brisi() {
  if (confirmer_->da_ne(pitanje_brisanja)) {
    std::vector<std::string> sources;
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->isSelected() && static_cast<size_t>(i) < rows_.size() &&
          rows_[static_cast<size_t>(i)].recno != 0)
        sources.push_back(rows_[static_cast<size_t>(i)].alink);
    if (auto st = obrisi_privitke(ws_, code(), sources); !st.ok()) failed(st);
    // The list is read again even after a failure, so it shows what is really left. The last row
    // is selected afterwards, also when the answer was no.
    osvjezi();
  }
  select_last();
}

void stranica_privici::provjeri() {
  // The placeholder ends the check here. Past this line rows_ is not empty, so back() is valid.
  if (!attached()) return;
  if (auto removed = provjeri_zadnji(ws_, code(), rows_.back()); !removed)
    failed(removed.error());
}

bool stranica_privici::eventFilter(QObject* watched, QEvent* e) {
  if (watched == list_ && e->type() == QEvent::FocusOut &&
      !window_focus(static_cast<QFocusEvent*>(e)->reason()))
    provjeri();
  // The event is passed on whether or not the check ran, so the list still handles its loss of
  // focus.
  return QWidget::eventFilter(watched, e);
}

platform::status stranica_privici::wait_for(std::function<platform::status()> work) {
  platform::status out;
  QWidget* w = window();
  w->setEnabled(false);
  QEventLoop loop;
  // The worker may use `out` and `work` by reference because this function does not return before
  // the thread has ended.
  QThread* t = QThread::create([&out, &work] { out = work(); });
  // Connected before the start, so the signal cannot be missed. The loop belongs to the window's
  // thread, so a quit from a very quick worker waits in the queue until exec runs.
  connect(t, &QThread::finished, &loop, &QEventLoop::quit);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  t->start();
  // The loop keeps the window painted while user input is held back.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The finished signal comes shortly before the thread itself ends. Waiting makes it valid to
  // delete the thread and to read the status it wrote.
  t->wait();
  delete t;
  QApplication::restoreOverrideCursor();
  w->setEnabled(true);
  return out;
}

void stranica_privici::skeniraj(vrsta_skena v) {
  // The counter goes up before the dialog opens, so a cancelled scan uses up its number: after a
  // cancelled scan0007 the next proposal is scan0008.
  const std::string predlozeno = predlozi_ime_skena(ws_, v);
  const std::optional<std::string> chosen = izbor_skena(predlozeno, v);
  if (!chosen) {
    list_->setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::string put = slobodno_ime_skena(ws_.env(), *chosen, v);
  const programi_skena p = programi_iz_postavki(ws_, *programs_);
  platform::status st;
  if (v == vrsta_skena::stranica) {
    st = wait_for([&] { return skeniraj_stranicu(p, put); });
  } else {
    std::vector<std::string> pages;
    st = wait_for([&]() -> platform::status {
      auto scanned = skeniraj_stranice(p, put);
      if (!scanned) return scanned.error();
      // Written in the worker and read after wait_for has returned, so the two threads never use
      // the list at once.
      pages = std::move(*scanned);
      return {};
    });
    if (st.ok()) {
      QWidget* w = window();
      const QString caption = w->windowTitle();
      w->setWindowTitle("pretvaram u pdf...");
      // The conversion is a second wait because the caption belongs to the window's thread and has
      // to change between the two. It is put back whether the conversion succeeds or fails.
      st = wait_for([&] { return pretvori_u_pdf(p, pages, put); });
      w->setWindowTitle(caption);
    }
  }
  // The record is added in the window's thread, and only when every step before it succeeded.
  // After a failed scan or conversion no record is made, though files already written stay in the
  // folder.
  if (st.ok()) st = zapisi_sken(ws_, code(), put);
  if (st.ok()) {
    osvjezi();
    if (v == vrsta_skena::stranica)
      select_first();
    else
      select_last();
  }
  if (!st.ok()) failed(st);
  // Disabling the window during the wait takes the focus away, so the list is given it again after
  // success and failure alike.
  list_->setFocus(Qt::OtherFocusReason);
}

void stranica_privici::novi(vrsta_dokumenta v) {
  auto made = novi_dokument(ws_, code(), v, *opener_);
  // A document that could not be headed or opened is attached all the
  // same: the list shows it.
  osvjezi();
  // The failure is reported after the list was read, so the new row already stands behind the
  // message.
  if (!made) failed(made.error());
  select_first();
}

}  // namespace invoices::ui
