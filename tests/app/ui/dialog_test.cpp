// The frame of every dialog: Enter, F10, Esc and the close box; the shared
// yes-or-no question; Qt's own texts in Croatian.
#include "app/ui/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/confirm.h"
#include "app/ui/amount_input.h"
#include "app/ui/grid.h"
#include "app/ui/pitanje.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "support/temp_dir.h"
#include "support/window_wait.h"
#include "support/xbase.h"

namespace {

// A dialog as the windows build theirs: fields, a multi-line note, a list,
// "OK" and "X"; "X" has steps of its own that may keep the dialog open.
struct form : app::ui::dialog {
  // Qt's default Tab order follows the order in which child widgets are created, so the order of
  // these members matters as much as that of the layout below. Each widget belongs to the dialog,
  // which deletes it.
  QLineEdit* code = new QLineEdit(this);
  QComboBox* kind = new QComboBox(this);
  QPlainTextEdit* note = new QPlainTextEdit(this);
  QCheckBox* tick = new QCheckBox("oznaka", this);
  QLineEdit* name = new QLineEdit(this);
  QListWidget* list = new QListWidget(this);
  QPushButton* ok = nullptr;
  // oks rises with each click of OK, xs with each call of reject(). A test reads the pair to tell
  // which way the dialog was left, and done() called directly changes neither.
  int oks = 0, xs = 0;
  bool x_keeps_open = false;

  form() {
    auto* l = new QVBoxLayout(this);
    kind->addItems({"a", "b"});
    list->addItems({"1", "2"});
    for (QWidget* w : std::initializer_list<QWidget*>{code, kind, note, tick, name, list})
      l->addWidget(w);
    ok = app::ui::add_ok_row(this, l);
    // accept() ends the dialog without passing through reject(), so leaving by OK keeps xs at 0.
    connect(ok, &QPushButton::clicked, this, [this] {
      ++oks;
      accept();
    });
  }
  // Esc, the close box and "X" all arrive here. The call is counted even when x_keeps_open stops
  // it from reaching the base class, which is what hides the dialog.
  void reject() override {
    ++xs;
    if (!x_keeps_open) app::ui::dialog::reject();
  }
  // Focus is set after the window is active because QApplication::focusWidget() reports a widget
  // of the active window. A failed ASSERT leaves this function alone; the calling test goes on.
  void open_on(QWidget* w) {
    show();
    activateWindow();
    ASSERT_TRUE(testing_support::wait_active(this));
    w->setFocus();
  }
};

// Null when no window of the program has the focus.
QWidget* focus() { return QApplication::focusWidget(); }

}  // namespace

TEST(dialog, enter_goes_field_by_field_to_ok_and_presses_it) {
  form d;
  d.open_on(d.code);
  // The note takes Enter as a new line and the list as its own key, so
  // Enter passes them by; Tab still reaches them.
  const std::vector<QWidget*> path = {d.kind, d.tick, d.name, d.ok};
  // Each key goes to whatever has the focus, not to a fixed widget, so one wrong hop shows in the
  // steps after it too. From code, four presses lead through kind, tick and name to OK.
  for (QWidget* next : path) {
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(focus(), next);
    EXPECT_TRUE(d.isVisible());
  }
  // Reaching OK must not press it; it takes the fifth Enter to do that.
  EXPECT_EQ(d.oks, 0);
  QTest::keyClick(focus(), Qt::Key_Return);
  EXPECT_EQ(d.oks, 1);
  EXPECT_FALSE(d.isVisible());
}

TEST(dialog, f10_esc_a_focused_button_and_the_close_box) {
  // oks and xs are the counts expected after act has run on a fresh form.
  struct row {
    const char* name;
    std::function<void(form&)> act;
    int oks, xs;
  } rows[] = {
      {"F10 in a field", [](form& d) { QTest::keyClick(d.name, Qt::Key_F10); }, 1, 0},
      {"F10 in the list", [](form& d) { QTest::keyClick(d.list, Qt::Key_F10); }, 1, 0},
      {"Esc", [](form& d) { QTest::keyClick(d.code, Qt::Key_Escape); }, 0, 1},
      {"Enter on X",
       [](form& d) {
         // add_ok_row hands back the OK button alone, so "X" is looked up by its caption.
         QPushButton* x = nullptr;
         for (auto* b : d.findChildren<QPushButton*>())
           if (b->text() == "X") x = b;
         ASSERT_NE(x, nullptr);
         // With the focus on "X", Enter has to press that button and not OK: the row expects 0 and
         // 1.
         x->setFocus();
         QTest::keyClick(x, Qt::Key_Return);
       },
       0, 1},
      {"close box", [](form& d) { d.close(); }, 0, 1},
      {"Enter in a multi-line note types a line",
       [](form& d) {
         // Enter leaves the dialog open here, yet the loop below expects every row to end with it
         // hidden. done() closes it without calling reject(), so both counts stay 0.
         d.note->setFocus();
         QTest::keyClick(d.note, Qt::Key_Return);
         EXPECT_EQ(d.note->toPlainText(), "\n");
         d.done(QDialog::Rejected);
       },
       0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    form d;
    d.open_on(d.code);
    r.act(d);
    EXPECT_EQ(d.oks, r.oks);
    EXPECT_EQ(d.xs, r.xs);
    EXPECT_FALSE(d.isVisible());
  }
}

// Closing a dialog or a message box in any way gives the activation back
// to the window it was opened from, where its function keys wait (the
// rule the program installs, as the tests' main does).
TEST(dialog, the_window_it_was_opened_from_is_active_again) {
  // 0 is F10, 1 is Esc, 2 is the close box, 3 is a message box answered with Enter.
  for (int how = 0; how < 4; ++how) {
    SCOPED_TRACE(how);
    QWidget list;
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    if (how == 3) {
      QMessageBox m(QMessageBox::Information, "", "poruka", QMessageBox::Ok, &list);
      // open() returns at once, where exec() would block here and the key below would not be sent.
      m.open();
      m.activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &m; }));
      // The key is sent to the box itself, which passes Enter on to its default button, here the
      // single OK.
      QTest::keyClick(&m, Qt::Key_Return);
      EXPECT_FALSE(m.isVisible());
    } else {
      form d;
      // The flags are passed again because setParent with a parent alone clears them and would
      // turn the dialog into a plain child drawn inside the list. The form is declared after the
      // list, so it is destroyed first and the list doesn't delete it a second time.
      d.setParent(&list, d.windowFlags());
      // Modality has to be set before the window is shown; on a visible window it has no effect
      // until the next show.
      d.setWindowModality(Qt::ApplicationModal);
      d.open_on(d.code);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
      if (how == 0) QTest::keyClick(d.name, Qt::Key_F10);
      if (how == 1) QTest::keyClick(d.code, Qt::Key_Escape);
      if (how == 2) d.close();
    }
    // By now the dialog or box is destroyed. Activation arrives from the window system through
    // events, hence a wait and not a plain comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));
  }
}

TEST(dialog, the_close_box_stays_shut_when_the_steps_of_x_keep_the_dialog) {
  form d;
  d.x_keeps_open = true;
  d.open_on(d.code);
  // close() gives false when the close event is refused. QDialog refuses it if the dialog is still
  // visible after reject() has run.
  EXPECT_FALSE(d.close());
  EXPECT_EQ(d.xs, 1);
  EXPECT_TRUE(d.isVisible());
  QTest::keyClick(d.code, Qt::Key_Escape);
  EXPECT_EQ(d.xs, 2);
  EXPECT_TRUE(d.isVisible());
  // Goes round the overridden reject(), which would keep the dialog open again.
  d.done(QDialog::Rejected);
}

namespace {

// Runs `act` on the question once it is open and has the focus.
void when_asked(std::function<void(QDialog*)> act) {
  // The question blocks its caller until it is answered, so the timer is started beforehand and
  // fires inside the question's own event loop. It has no parent and deletes itself after its last
  // tick.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Up to 399 ticks of 5 ms, about two seconds, are spent waiting. On the 400th a question that
    // is open but not active is handed to act all the same; just a missing one is reported as a
    // failure.
    if ((!d || !d->isActiveWindow()) && ++tries < 400) return;
    // Stopped before act runs, since act may process events and a further tick would run it twice.
    timer->stop();
    timer->deleteLater();
    if (!d) {
      ADD_FAILURE() << "no question opened";
      return;
    }
    act(d);
    // A question left open would block the test for good, so it is recorded as a failure and then
    // closed by force.
    if (d->isVisible()) {
      ADD_FAILURE() << "the question stayed open";
      d->done(QDialog::Rejected);
    }
  });
  timer->start();
}

}  // namespace

TEST(dialog, the_yes_no_question_says_da_and_ne_and_answers_ne_unless_da_is_chosen) {
  // da is the answer expected from the question. The first two rows send their key to the widget
  // focused at the start, which the loop below checks to be "Ne".
  struct row {
    const char* name;
    std::function<void(QDialog*)> act;
    bool da;
  } rows[] = {
      {"Enter", [](QDialog*) { QTest::keyClick(focus(), Qt::Key_Return); }, false},
      {"Esc", [](QDialog*) { QTest::keyClick(focus(), Qt::Key_Escape); }, false},
      {"close box", [](QDialog* d) { d->close(); }, false},
      {"Shift+Tab to Da, Enter",
       [](QDialog*) {
         // One step back from "Ne" lands on "Da", so the Enter that follows presses "Da".
         QTest::keyClick(focus(), Qt::Key_Backtab);
         QTest::keyClick(focus(), Qt::Key_Return);
       },
       true},
      {"Da clicked",
       [](QDialog* d) {
         for (auto* b : d->findChildren<QPushButton*>())
           if (b->text() == "Da") b->click();
       },
       true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QStringList captions;
    QString focused;
    // Captions and focus are read before the row acts, as the act closes the question. The locals
    // captured by reference outlive it because da_ne returns after the answer.
    when_asked([&](QDialog* d) {
      for (auto* b : d->findChildren<QPushButton*>()) captions << b->text();
      // If something other than a push button has the focus, focused stays empty and the
      // comparison with "Ne" fails.
      if (auto* b = qobject_cast<QPushButton*>(focus())) focused = b->text();
      r.act(d);
    });
    EXPECT_EQ(app::ui::da_ne(nullptr, "Želite li zamijeniti račun 88888 sa 11121"), r.da);
    // Compared unsorted, so this also fixes that there are just two push buttons and that "Da"
    // comes first among the children.
    EXPECT_EQ(captions, (QStringList{"Da", "Ne"}));
    EXPECT_EQ(focused, QString("Ne"));
  }
}

TEST(dialog, qt_standard_buttons_and_menus_are_croatian) {
  QMessageBox box(QMessageBox::Question, "", "?", QMessageBox::Yes | QMessageBox::No);
  QStringList captions;
  // The ampersand marks the shortcut letter and is not part of the word.
  for (auto* b : box.buttons()) captions << b->text().remove('&');
  // The order of the buttons in a message box depends on the platform's style, so it is taken out
  // of the comparison.
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"Da", "Ne"}));
  QLineEdit e;
  // The caller owns the menu Qt makes here.
  std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
  QStringList items;
  // Qt puts the key after a tab in the text: "&Kopiraj\tCtrl+C" is reduced to "Kopiraj".
  for (auto* a : menu->actions()) items << a->text().remove('&').section('\t', 0, 0);
  EXPECT_TRUE(items.contains("Kopiraj")) << items.join("|").toStdString();
  EXPECT_TRUE(items.contains("Zalijepi")) << items.join("|").toStdString();
}

TEST(dialog, opens_inside_the_screen_and_names_options_without_a_caption) {
  app::ui::dialog d;
  d.setWindowTitle("nova temeljnica");
  auto* l = new QVBoxLayout(&d);
  auto* group = new QGroupBox("KLASE:", &d);
  auto* gl = new QVBoxLayout(group);
  // Three cases: no caption inside a group takes the group's title as its tooltip, no caption
  // outside one takes the window's title, and an option with a caption gets no tooltip.
  auto* in_group = new QRadioButton(group);
  gl->addWidget(in_group);
  auto* named = new QRadioButton("sve", group);
  gl->addWidget(named);
  auto* loose = new QRadioButton(&d);
  l->addWidget(group);
  l->addWidget(loose);
  // Larger than a usual screen and beyond its top left corner, so both size and position must be
  // corrected on showing.
  d.resize(20000, 15000);
  d.move(-3000, -3000);
  d.show();
  ASSERT_TRUE(testing_support::wait_exposed(&d));
  const QRect free = d.screen()->availableGeometry();
  // frameGeometry() counts the title bar and borders, so these have to fit on the free part of the
  // screen as well.
  EXPECT_TRUE(free.contains(d.frameGeometry())) << free.width() << "x" << free.height();
  EXPECT_EQ(in_group->toolTip(), QString("KLASE:"));
  EXPECT_EQ(loose->toolTip(), QString("nova temeljnica"));
  EXPECT_EQ(named->toolTip(), QString());
}

TEST(grid, columns_fit_their_headers_and_texts_with_the_first_column_in_view) {
  QStandardItemModel m(3, 8);
  const QStringList heads = {"račun", "jedinica", "komitent", "dokument",
                             "datum", "napomena", "duguje",   "potražuje"};
  m.setHorizontalHeaderLabels(heads);
  // 200 characters stand for a note far too wide to show whole; the other cells, save one account
  // number, stay empty.
  m.setItem(0, 5, new QStandardItem(QString(200, 'x')));
  m.setItem(1, 0, new QStandardItem("4221100001"));
  QTableView v;
  v.setModel(&m);
  v.resize(300, 200);
  // Starting this narrow means the widths checked below can't be left over from the defaults.
  for (int c = 0; c < 8; ++c) v.setColumnWidth(c, 10);
  v.show();
  ASSERT_TRUE(testing_support::wait_exposed(&v));
  v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
  app::ui::fit_columns(&v);
  QHeaderView* h = v.horizontalHeader();
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(heads[c].toStdString());
    // The header never breaks inside a word.
    EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(heads[c]));
  }
  // The cell's text is longer than the heading "račun", so fitting to headings alone would fail
  // here. Cells are measured with the view's font, headings with the header's, as the two can
  // differ.
  EXPECT_GE(h->sectionSize(0), v.fontMetrics().horizontalAdvance("4221100001"));
  // A long note is cut to its share, not the whole text.
  EXPECT_LT(h->sectionSize(5), v.fontMetrics().horizontalAdvance(QString(200, 'x')) / 2);
  EXPECT_EQ(v.horizontalScrollBar()->value(), 0);
  // The column at the left edge of the visible area is the first one.
  EXPECT_EQ(v.columnAt(0), 0);
}

// An amount column has room for an amount in the millions before any is
// typed, and keeps it when the columns are fitted to short amounts.
TEST(grid, amount_columns_have_room_for_millions) {
  QStandardItemModel m(2, 2);
  m.setHorizontalHeaderLabels({"račun", "duguje"});
  // The single amount present is short, so the width asked for below can't come from the contents.
  m.setItem(0, 1, new QStandardItem("0,00"));
  QTableView v;
  v.setModel(&m);
  app::ui::amount_column(&v, 1);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  app::ui::fit_columns(&v);
  EXPECT_GE(v.columnWidth(1), v.fontMetrics().horizontalAdvance("12.345.678,90"));
  // The extra room goes to the amount column and not to its neighbour.
  EXPECT_LT(v.columnWidth(0), v.columnWidth(1));
}

// A cell typed over in a grid writes only its field, so a change another
// program made to another field of the record meanwhile stays; a change of
// the cell's own value since its editor opened refuses the edit with the
// message, nothing is written, and the value stored shows.
TEST(grid, a_cell_typed_over_never_replaces_what_another_program_wrote_meanwhile) {
  REQUIRE_XBASE();
  namespace dbf = platform::dbf;
  testing_support::temp_dir dir;
  const std::string path = dir.file("kpl.dbf");
  dbf::table_def def;
  def.name = "kpl";
  def.fields = {dbf::character("racun", 10), dbf::character("imerac", 40)};
  def.tags = {{"racun", "racun", "", false, false, ""}};
  auto t = dbf::table::create(platform::default_env(), path, def);
  ASSERT_TRUE(t.ok());
  {
    auto r = (*t)->blank();
    ASSERT_TRUE(r.set_text("racun", "41111").ok());
    ASSERT_TRUE(r.set_text("imerac", "Plaće").ok());
    // The first record appended to an empty table gets number 1, the number used in the rest of
    // the test.
    ASSERT_TRUE((*t)->append(r).ok());
  }
  app::ui::record_grid_model m(*t, {{.header = "račun", .field = "racun", .editable = true},
                                    {.header = "naziv", .field = "imerac", .editable = true}});
  // Row 0 of the grid shows record 1.
  m.set_rows({1});
  std::vector<std::string> errors;
  m.on_error = [&](const platform::status& st) { errors.push_back(st.message()); };
  int edits = 0;
  // Called by the model to store a typed value. It sets one field, chosen by the column, and the
  // count tells whether the model got as far as writing.
  m.set_editor([&](uint32_t recno, int column, const QString& text) {
    ++edits;
    return (*t)->update(recno, [&](dbf::record& r) {
      return r.set_text(column == 0 ? "racun" : "imerac", text.toStdString());
    });
  });
  // The rows share one record and build on each other. It starts as 41111, "Plaće"; the first row
  // leaves 41112, "Tuđi naziv"; the second is refused and leaves the other program's "Drugi
  // naziv"; the third ends with 41113, "Moj naziv". Reordering them breaks the expected values.
  struct row {
    const char* meanwhile;  // the other program's change; none: no change
    int column;
    const char* typed;
    bool saved;
    const char *racun, *imerac;  // stored afterwards
  } rows[] = {
      {"imerac=Tuđi naziv", 0, "41112", true, "41112", "Tuđi naziv"},
      {"imerac=Drugi naziv", 1, "Moj naziv", false, "41112", "Drugi naziv"},
      {"racun=41113", 1, "Moj naziv", true, "41113", "Moj naziv"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.meanwhile);
    errors.clear();
    edits = 0;
    const QModelIndex cell = m.index(0, c.column);
    (void)m.data(cell, Qt::EditRole);  // the cell's editor opens
    // The change falls between the opening of the editor and setData. In the second row the editor
    // opened on "Tuđi naziv" but the file now holds "Drugi naziv", so the edit is refused. In the
    // third the other field changed, so it is saved.
    auto x = testing_support::xbase({"replace", path, "1", c.meanwhile});
    ASSERT_EQ(x.code, 0) << x.out;
    EXPECT_EQ(m.setData(cell, QString::fromUtf8(c.typed), Qt::EditRole), c.saved);
    // A refused edit must not reach the writer at all.
    EXPECT_EQ(edits, c.saved ? 1 : 0);
    ASSERT_TRUE((*t)->refresh().ok());
    auto stored = (*t)->read(1);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->text("racun"), c.racun);
    EXPECT_EQ(stored->text("imerac"), c.imerac);
    if (c.saved) {
      EXPECT_TRUE(errors.empty());
    } else {
      // ASSERT, because the next line reads errors[0].
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("promijenio drugi korisnik"), std::string::npos) << errors[0];
      EXPECT_EQ(m.data(cell, Qt::DisplayRole).toString(), QString::fromUtf8(c.imerac));
    }
  }
  // Typed without an editor having opened over the cell (a window's own
  // write): nothing to compare with.
  EXPECT_TRUE(m.setData(m.index(0, 1), QString::fromUtf8("Bez urednika"), Qt::EditRole));
}

// Qt's file dialog as the program shows it: its captions, the kind of a
// folder, the dates and the sizes in Croatian, no English word.
TEST(file_dialog, speaks_croatian) {
  testing_support::temp_dir dir;
  ASSERT_TRUE(platform::default_env().make_dirs(dir.file("mapa")).ok());
  ASSERT_TRUE(
      platform::default_env().write_file_atomic(dir.file("izvod.txt"), std::string(794, 'x')).ok());
  QFileDialog d(nullptr, QString::fromUtf8("odaberite datoteku"),
                QString::fromStdString(dir.path()));
  // A native dialog has no Qt child widgets, and the searches below would find nothing.
  d.setOptions(QFileDialog::DontUseNativeDialog);
  d.setViewMode(QFileDialog::Detail);
  d.show();
  QTreeView* view = nullptr;
  // The dialog may hold other tree views; the file list is known by its four columns: name, size,
  // kind and date.
  for (auto* v : d.findChildren<QTreeView*>())
    if (v->model() && v->model()->columnCount() >= 4) view = v;
  ASSERT_TRUE(view);
  QAbstractItemModel* m = view->model();
  QModelIndex folder;
  // Qt reads the folder in the background, so the rows turn up some time after show(). The loop
  // asks every 10 ms, for about two seconds at most, and takes the root index anew each time.
  for (int i = 0; i < 200 && !folder.isValid(); ++i) {
    QTest::qWait(10);
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r)
      if (m->index(r, 0, root).data().toString() == "mapa") folder = m->index(r, 0, root);
  }
  ASSERT_TRUE(folder.isValid());
  EXPECT_EQ(m->index(folder.row(), 2, folder.parent()).data().toString(), QString("Mapa"));
  // Stays empty if the file isn't listed, and the comparison then fails.
  QString size;
  for (int r = 0; r < m->rowCount(folder.parent()); ++r)
    if (m->index(r, 0, folder.parent()).data().toString() == "izvod.txt")
      size = m->index(r, 1, folder.parent()).data().toString();
  // 794 is below a kilobyte, so the size is worded in bytes.
  EXPECT_EQ(size.toStdString(), "794 bajtovi");
  const QString when = m->index(folder.row(), 3, folder.parent()).data().toString();
  // The folder was made at the start of this test, so its date of change is today's.
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(when.contains(QString::number(today.year()))) << when.toStdString();
  // The C locale supplies the English short name of the month, which must not show up in the date.
  EXPECT_FALSE(when.contains(QLocale::c().monthName(today.month(), QLocale::ShortFormat)))
      << when.toStdString();
  QStringList captions;
  for (auto* l : d.findChildren<QLabel*>()) captions << l->text();
  for (auto* b : d.findChildren<QPushButton*>()) captions << b->text();
  // The headings belong to the model and are not labels, so they are collected separately.
  for (int c = 0; c < m->columnCount(); ++c)
    captions << m->headerData(c, Qt::Horizontal).toString();
  // The captions are joined with a bar so that no English word can arise from the end of one and
  // the start of the next.
  for (const char* english : {"Look in", "File name", "Open", "Cancel", "Name", "Size", "Type",
                              "Date Modified", "Files of type"})
    EXPECT_FALSE(captions.join("|").contains(QString(english))) << english;
  d.reject();
}
