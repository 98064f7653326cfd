// The page "privici" as both entry windows carry it: the same handlers in
// the new-invoice window and in the edit window, the one difference being
// the edit window's message for a row that cannot be opened.
#include "invoices/attachments/ui/stranica_privici.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "app/activity_log.h"
#include "app/confirm.h"
#include "invoices/entry/ui/editkur.h"
#include "invoices/entry/ui/novikur.h"
#include "platform/codepage.h"
#include "platform/docx.h"
#include "platform/text.h"
#include "platform/xlsx.h"
#include "support/dataset_fixture.h"
#include "support/recording_viewer.h"
#include "support/settle.h"
#include "support/ui_fakes.h"

using platform::default_env;
using testing_support::message_recorder;
using testing_support::settle;

namespace {

// The window a test runs in; the tests loop over both values and use the name in their traces.
enum class prozor { novi, izmjena };
const prozor both[] = {prozor::novi, prozor::izmjena};
const char* name(prozor p) { return p == prozor::novi ? "novikur" : "editkur"; }

// One invoice, K1, with its dataset, its files and the window under test. Constructing it opens
// nothing: a test first puts attachments and files in place, then calls show(), which builds the
// window and reads them into the list.
struct page : testing_support::dataset_fixture {
  explicit page(prozor p) : kind(p) {
    // A relative path: copies and scans land in "att" under the dataset's folder. "izvori" beside
    // it holds the files a user would attach, outside the attachments folder.
    ws->settings.korputposta = "att";
    ws->settings.korgodina = std::to_string(ws->env().now().day.year());
    ws->ime_ = "Ana";
    EXPECT_TRUE(default_env().make_dirs(dir.file("att")).ok());
    EXPECT_TRUE(default_env().make_dirs(dir.file("izvori")).ok());
  }
  ~page() {
    if (window) window->close();
  }
  int komizboroibiban = 1;  // the entry windows' partner picker option
  // The window of invoice K1 opened on its page "privici", as the book's
  // "privici" opens the edit window.
  void show() {
    // K1 is never written to the invoice table. Attachments are found by the invoice's code alone,
    // so tests can add them before the window exists.
    invoices::kur m;
    m.codekur = "K1";
    m.vrstakur = 1;
    m.brojkur = 1;
    // Both windows are held through their common base, so the helpers below work the same for
    // either.
    if (kind == prozor::novi) {
      window = std::make_unique<invoices::ui::novikur>(*ws, m, 1, napomene, komizboroibiban);
    } else {
      window = std::make_unique<invoices::ui::editkur>(
          *ws, m, 0, 1, invoices::ui::editkur::stranica::privici, komizboroibiban);
    }
    // The recorders go in before the window is shown, so that a message or a question raised from
    // then on reaches the test and not a real dialog.
    window->set_messages(&messages);
    stranica()->set_confirmer(&confirmer);
    stranica()->set_opener(&viewer);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Index 1 is the attachments page. The new-invoice window opens on another page and must be
    // turned to it; the edit window was asked for it when it was built.
    window->pages()->setCurrentIndex(1);
    settle();
  }
  invoices::ui::stranica_privici* stranica() const { return window->privici(); }
  QListWidget* list() const { return stranica()->list(); }
  // Returns the full path of a file made in "izvori". The stream is a temporary that closes at the
  // end of its statement, so the bytes are on disk on return. Pass "" for a file of length zero;
  // the default has content.
  std::string file(const std::string& n, const std::string& bytes = "sadržaj") {
    const std::string p = dir.file("izvori/" + n);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // What is stored for the invoice, read afresh from the tables, while shown() gives what the list
  // displays. The two may differ until the page reads its rows again.
  std::vector<std::string> sources() {
    std::vector<std::string> out;
    auto rows = invoices::privici_racuna(*ws, "K1");
    EXPECT_TRUE(rows.ok());
    if (rows.ok())
      for (const auto& p : *rows) out.push_back(p.alink);
    return out;
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < list()->count(); ++i) out.push_back(list()->item(i)->text().toStdString());
    return out;
  }
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int i = 0; i < list()->count(); ++i)
      if (list()->item(i)->isSelected()) out.push_back(i);
    return out;
  }
  // Today's activity log as UTF-8 lines. The file is in code page 1250 and is converted first, or
  // words such as "briši" would not compare equal. A log that does not exist yet gives no lines.
  std::vector<std::string> log_lines() {
    auto bytes = default_env().read_file(app::activity_log_path(*ws, default_env().now().day, true));
    std::vector<std::string> out;
    if (!bytes) return out;
    const std::string text = platform::codepage::cp1250().to_utf8(*bytes);
    size_t at = 0;
    // Splits at line feeds, drops a trailing carriage return and skips empty lines. For "a\r\nb"
    // the first round gives "a"; the second finds no line feed, takes the end of the text and
    // gives "b".
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) out.push_back(line);
      at = end + 1;
    }
    return out;
  }
  // Sends the two events Qt delivers for a drop, to the viewport, because that is where a
  // scrolling list receives them. The enter event must be accepted, since Qt brings no drop to a
  // widget that refused it.
  void drop(const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
    data.setUrls(urls);
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &dropped);
    settle();
  }
  // Finds a button by its caption, as the user does. The ASSERT returns from this helper only, and
  // a test goes on after it.
  void click(const char* caption) {
    QPushButton* b = stranica()->button(QString::fromUtf8(caption));
    ASSERT_TRUE(b) << caption;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
  }
  // The list takes the focus and Tab leaves it, as the user does.
  void leave_list() {
    list()->setFocus(Qt::MouseFocusReason);
    settle();
    // The check under test hangs on the list losing the focus, so both ends are verified: the list
    // really had it, and Tab really took it away.
    ASSERT_EQ(window->focusWidget(), list());
    QTest::keyClick(list(), Qt::Key_Tab);
    settle();
    ASSERT_NE(window->focusWidget(), list());
  }

  prozor kind;
  invoices::zapamcene_napomene napomene;
  message_recorder messages;
  app::scripted_confirmer confirmer;
  testing_support::recording_viewer viewer;
  // Declared last and so destroyed first, before the recorders, the notes and the option it was
  // given.
  std::unique_ptr<invoices::ui::obrazac_kur> window;
};

}  // namespace

// Each case attaches two rows and leaves the list once. Only the last row may be removed, and only
// in two of the cases: an empty file inside the attachments folder, or a source that is gone
// together with its copy.
TEST(privici_page, leaving_the_list_checks_its_last_row_in_both_windows) {
  // kind: what the last row is, set up below.
  enum kind { web, folder, empty_inside, empty_outside, copy_left, both_gone, has_bytes };
  struct row {
    const char* what;
    kind k;
    bool removed;
    // Set in exactly the cases where the row is removed: each removal leaves one log line, and a
    // row that is kept leaves none.
    const char* log;  // the action of the log line written, when one is
  } rows[] = {
      {"a web address", web, false, nullptr},
      {"a folder", folder, false, nullptr},
      {"an empty file of the attachments folder", empty_inside, true, "briši - filesize=0"},
      {"an empty file elsewhere", empty_outside, false, nullptr},
      {"the source gone, its copy there", copy_left, false, nullptr},
      {"the source and the copy gone", both_gone, true, "briši - ne postoji datoteka"},
      {"a file with its bytes", has_bytes, false, nullptr},
  };
  for (prozor w : both) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(name(w)) + ": " + r.what);
      // A new dataset for each case, so that no rows or log lines carry over.
      page f(w);
      app::workspace& ws = *f.ws;
      // A first row the check never looks at: its source is gone.
      const std::string first = f.dir.file("izvori/nema.pdf");
      // A path can be attached although no file is there. This row would qualify for removal, so
      // its staying shows that the check stops at the last row.
      ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", first));
      std::string source;
      switch (r.k) {
        case web:
          // The scheme is in capitals on purpose: taken for a file name, the address would count
          // as missing and lose its row.
          source = "HTTPS://www.example.hr/racun";
          ASSERT_TRUE(*invoices::dodaj_adresu(ws, "K1", source));
          break;
        case folder:
          source = f.dir.file("izvori");
          // A folder is there but has no bytes of its own; it must not pass for an empty file.
          ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", source));
          break;
        case empty_inside:
          source = f.dir.file("att/scan0001.jpg");
          // Opening the stream creates the file and nothing is written, which leaves a scan of
          // length zero.
          std::ofstream(source, std::ios::binary).flush();
          ASSERT_TRUE(invoices::zapisi_sken(ws, "K1", source).ok());
          break;
        case empty_outside:
          // Also of length zero, but outside the attachments folder: the user's own file, so
          // neither the row nor the file may go.
          source = f.file("prazno.txt", "");
          ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", source));
          break;
        case copy_left:
        case both_gone: {
          source = f.file("racun.pdf");
          // Attaching by drop also puts a copy into the attachments folder. With the source
          // removed, the copy alone keeps the row; the other case removes the copy too.
          ASSERT_TRUE(invoices::dodaj_datoteke(ws, "K1", {source}, invoices::nacin_dodavanja::drop)
                          .ok());
          ASSERT_TRUE(default_env().remove(source).ok());
          if (r.k == both_gone) {
            ASSERT_TRUE(default_env().remove(invoices::privici_racuna(ws, "K1")->back().belink).ok());
          }
          break;
        }
        case has_bytes:
          source = f.file("ugovor.pdf");
          ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", source));
          break;
      }
      // Attaching may itself write to the log, so the lines are counted after the set-up and
      // compared with the count after leaving the list.
      const size_t lines = f.log_lines().size();
      f.show();
      ASSERT_EQ(f.shown(), (std::vector<std::string>{first, source}));
      f.leave_list();
      const std::vector<std::string> want =
          r.removed ? std::vector<std::string>{first} : std::vector<std::string>{first, source};
      EXPECT_EQ(f.sources(), want);
      const auto log = f.log_lines();
      if (r.log) {
        ASSERT_EQ(log.size(), lines + 1);
        EXPECT_TRUE(log.back().starts_with("KUR.privici "));
        // A removal's line ends with the action, the invoice's code and the source, for example
        // "briši - filesize=0 K1 *-* " and the path.
        EXPECT_TRUE(log.back().ends_with(std::string(" ") + r.log + " K1 *-* " + source))
            << log.back();
      } else {
        EXPECT_EQ(log.size(), lines);
      }
      // Here the empty file itself is deleted along with its row.
      if (r.k == empty_inside) {
        EXPECT_FALSE(default_env().exists(source));
      }
      if (r.k == empty_outside) {
        EXPECT_TRUE(default_env().exists(source));
      }
      // The list shows the change at its next reading only.
      EXPECT_EQ(f.shown().size(), 2u);
      // A removal is silent towards the user; only the log tells of it.
      EXPECT_TRUE(f.messages.quiet()) << f.messages.all();
    }
  }
}

// The empty row is a placeholder of the list and stands for no attachment, so it must be neither
// checked, logged nor opened as one.
TEST(privici_page, an_invoice_without_attachments_shows_one_empty_row_and_leaving_it_does_nothing) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    f.show();
    // The edit window opened on its attachments starts in their list.
    if (w == prozor::izmjena) {
      EXPECT_EQ(f.window->focusWidget(), f.list());
    }
    EXPECT_EQ(f.shown(), std::vector<std::string>{""});
    f.leave_list();
    // Otherwise the placeholder would look like a last row whose file is gone and be logged as
    // removed.
    EXPECT_TRUE(f.log_lines().empty());
    // Nothing to open: the edit window says so, the new window says nothing.
    f.list()->setCurrentRow(0);
    f.click("otvori");
    EXPECT_TRUE(f.viewer.opened.empty());
    EXPECT_EQ(f.messages.stops.size(), w == prozor::izmjena ? 1u : 0u);
  }
}

TEST(privici_page, files_dropped_and_pasted_and_a_web_address_are_attached_in_both_windows) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    f.show();
    // Three shapes of name: a plain one, one with two dots and one without an extension. The copy
    // of the second must end in ".xlsx", the part after the last dot.
    const std::string a = f.file("racun.pdf"), b = f.file("racun.stari.xlsx"), c = f.file("bez");
    f.drop({a, b, c});
    EXPECT_EQ(f.shown(), (std::vector<std::string>{a, b, c}));
    // After a drop only the last row added is selected, index 2 of three.
    EXPECT_EQ(f.selected(), std::vector<int>{2});
    auto l = *invoices::privici_racuna(*f.ws, "K1");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_TRUE(l[1].belink.ends_with(".xlsx"));
    EXPECT_TRUE(default_env().exists(l[0].belink));
    ASSERT_EQ(f.log_lines().size(), 3u);
    // For a drop the log names both ends, the source and then its copy.
    EXPECT_NE(f.log_lines()[0].find(" novi drop shortcut K1 *-* " + a + " *-* " + l[0].belink),
              std::string::npos);

    // Dropped again: nothing more.
    f.drop({a});
    // The source path tells whether a file is attached already; a repeated one adds neither a row
    // nor a log line.
    EXPECT_EQ(f.sources().size(), 3u);
    EXPECT_EQ(f.log_lines().size(), 3u);

    // Copied in the file manager and pasted: the new one only.
    const std::string d = f.file("ponuda.odt");
    // Allocated with new and not deleted here, because the clipboard takes ownership of the data.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                   QUrl::fromLocalFile(QString::fromStdString(d))});
    QGuiApplication::clipboard()->setMimeData(data);
    // Moved away from the end first, so that the selection of row 3 below can only come from the
    // paste.
    f.list()->setCurrentRow(0);
    f.click("zalijepi prečac do datoteke");
    EXPECT_EQ(f.shown().back(), d);
    EXPECT_EQ(f.selected(), std::vector<int>{3});
    EXPECT_NE(f.log_lines().back().find(" novi paste shortcut K1 *-* " + d + " *-* "),
              std::string::npos);

    // The clipboard's text: a web address in capitals is one; a host name is not.
    QGuiApplication::clipboard()->setText("HTTPS://www.example.hr/racun/7");
    f.list()->setCurrentRow(0);
    f.click("zalijepi adresu sa interneta");
    EXPECT_EQ(f.shown().back(), "HTTPS://www.example.hr/racun/7");
    EXPECT_EQ(f.selected(), std::vector<int>{4});
    QGuiApplication::clipboard()->setText("www.example.hr");
    // Without a scheme the text is not taken as an address: the count stays at five, the three
    // dropped files, the pasted one and the first address.
    f.click("zalijepi adresu sa interneta");
    EXPECT_EQ(f.sources().size(), 5u);
    EXPECT_TRUE(f.log_lines().back().ends_with(" novi web adresa K1 *-* HTTPS://www.example.hr/racun/7"));

    // "novi prečac": the chosen file without a copy; the first row current.
    const std::string e = f.file("ugovor.pdf");
    // Takes the place of the file dialog and answers with the chosen path.
    f.stranica()->izbor_datoteke = [&] { return std::optional<std::string>(e); };
    f.click("novi prečac");
    EXPECT_EQ(f.shown().back(), e);
    EXPECT_EQ(f.list()->currentRow(), 0);
    // An empty belink marks an attachment without a copy.
    EXPECT_EQ(invoices::privici_racuna(*f.ws, "K1")->back().belink, "");
    EXPECT_TRUE(f.log_lines().back().starts_with("KNJ.KURATTAC "));
    EXPECT_TRUE(f.messages.quiet()) << f.messages.all();
  }
}

TEST(privici_page, opening_a_row_hands_it_to_the_desktop_and_only_the_edit_window_tells_a_failure) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    app::workspace& ws = *f.ws;
    // The rows are attached in a fixed order, on which the indexes below rely: 0 the file, 1 the
    // folder, 2 the address, 3 the moved file, 4 the file that is gone.
    const std::string file = f.file("racun.pdf"), folder = f.dir.file("izvori");
    const std::string moved = f.file("premjesten.pdf"), gone = f.file("nestao.pdf");
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", file));
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", folder));
    ASSERT_TRUE(*invoices::dodaj_adresu(ws, "K1", "Http://www.example.hr"));
    ASSERT_TRUE(invoices::dodaj_datoteke(ws, "K1", {moved, gone}, invoices::nacin_dodavanja::drop)
                    .ok());
    // Read before the files are removed, to keep the paths of the copies for the removal and for
    // the expected texts below.
    const auto l = *invoices::privici_racuna(ws, "K1");
    ASSERT_TRUE(default_env().remove(moved).ok());
    ASSERT_TRUE(default_env().remove(gone).ok());
    // The file moved away keeps its copy and can still be opened; the one that is gone loses its
    // copy too and cannot.
    ASSERT_TRUE(default_env().remove(l[4].belink).ok());
    f.show();
    struct row {
      int at;
      bool dvoklik;
      std::string opened;  // empty: nothing opened
    } rows[] = {
        {0, false, file},
        {1, true, folder},
        {1, false, ""},  // "otvori" does not explore a folder
        {2, false, "Http://www.example.hr"},
        {3, false, l[3].belink},  // the source moved: its copy
        {4, true, ""},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.at);
      f.viewer.opened.clear();
      f.messages.stops.clear();
      f.list()->setCurrentRow(r.at);
      if (r.dvoklik) {
        // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not
        // to the list itself.
        const QRect cell = f.list()->visualItemRect(f.list()->item(r.at));
        QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
      } else {
        f.click("otvori");
      }
      if (r.opened.empty()) {
        EXPECT_TRUE(f.viewer.opened.empty());
        // The edit window names both the source and the copy it tried; the new-invoice window
        // stays silent.
        if (w == prozor::izmjena) {
          ASSERT_EQ(f.messages.stops.size(), 1u);
          EXPECT_EQ(f.messages.stops[0],
                    "Ne mogu otvoriti\n" + l[static_cast<size_t>(r.at)].alink + "\n" +
                        l[static_cast<size_t>(r.at)].belink);
        } else {
          EXPECT_TRUE(f.messages.stops.empty());
        }
      } else {
        EXPECT_EQ(f.viewer.opened, std::vector<std::string>{r.opened});
        EXPECT_TRUE(f.messages.stops.empty());
      }
    }
  }
}

// A script, a launcher or a program attached is never handed to the
// desktop: "otvori" and the double click refuse it with its name, in both
// windows, the copy in the attachments folder too.
TEST(privici_page, only_documents_are_opened) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    app::workspace& ws = *f.ws;
    const std::string script = f.file("skripta.sh", "#!/bin/sh\necho\n");
    const std::string launcher = f.file("pokreni.desktop", "[Desktop Entry]\nExec=sh\n");
    // The literal is in two parts because a hex escape takes in every hex digit that follows, and
    // the E of "ELF" is one. The file has no extension either, so its name does not tell what it
    // is.
    const std::string bare = f.file("program",
                                    "\x7f"
                                    "ELF");
    // An extension in capitals must still count as a document.
    const std::string letter = f.file("Dopis.DOCX");
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", script));
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", launcher));
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", bare));
    ASSERT_TRUE(*invoices::dodaj_precac(ws, "K1", letter));
    // A copied launcher whose source is gone: its copy is no document either.
    const std::string gone = f.file("nestalo.desktop", "[Desktop Entry]\n");
    // Copied by the drop, so a file with the same ending remains in the attachments folder when
    // the source is removed.
    ASSERT_TRUE(invoices::dodaj_datoteke(ws, "K1", {gone}, invoices::nacin_dodavanja::drop).ok());
    ASSERT_TRUE(default_env().remove(gone).ok());
    f.show();
    // Row 4 is matched by its ending only, since a copy's name is not known to the test beyond its
    // extension.
    struct row {
      int at;
      bool dvoklik;
      const char* refused;  // the file named, or nullptr when it opens
    } rows[] = {
        {0, false, "skripta.sh"}, {1, true, "pokreni.desktop"}, {2, false, "program"},
        {3, true, nullptr},       {4, false, ".desktop"},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.at);
      f.viewer.opened.clear();
      // The whole recorder is emptied, not just its stops, because quiet() is asked below. The
      // window goes on using the same object.
      f.messages = {};
      f.list()->setCurrentRow(r.at);
      if (r.dvoklik) {
        const QRect cell = f.list()->visualItemRect(f.list()->item(r.at));
        QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
      } else {
        f.click("otvori");
      }
      if (!r.refused) {
        EXPECT_EQ(f.viewer.opened, std::vector<std::string>{letter});
        EXPECT_TRUE(f.messages.quiet()) << f.messages.all();
        continue;
      }
      EXPECT_TRUE(f.viewer.opened.empty());
      ASSERT_EQ(f.messages.stops.size(), 1u) << f.messages.all();
      // This refusal is shown in both windows, unlike a row that merely cannot be opened, about
      // which the new-invoice window says nothing.
      EXPECT_NE(f.messages.stops[0].find(" nije dokument: program je ne otvara."),
                std::string::npos)
          << f.messages.stops[0];
      EXPECT_NE(f.messages.stops[0].find(r.refused), std::string::npos) << f.messages.stops[0];
    }
  }
}

TEST(privici_page, removal_asks_first_and_keeps_the_files) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    const std::string a = f.file("a.pdf"), b = f.file("b.pdf"), c = f.file("c.pdf");
    ASSERT_TRUE(
        invoices::dodaj_datoteke(*f.ws, "K1", {a, b, c}, invoices::nacin_dodavanja::drop).ok());
    f.show();
    // All three rows are set one by one, so that a row selected when the window opened does not
    // join the removal.
    f.list()->item(0)->setSelected(true);
    f.list()->item(1)->setSelected(true);
    f.list()->item(2)->setSelected(false);
    // "Ne": nothing but the selection, which moves to the last row.
    f.confirmer.on_da_ne = [](const std::string&) { return false; };
    f.click("briši");
    // The comparison also shows that the question came exactly once for the two rows.
    EXPECT_EQ(f.confirmer.asked, std::vector<std::string>{"Stvarno želite pobrisati označene privitke?"});
    EXPECT_EQ(f.sources().size(), 3u);
    EXPECT_EQ(f.selected(), std::vector<int>{2});

    // The answer "Ne" left only the last row selected, so the choice has to be made again.
    f.list()->item(0)->setSelected(true);
    f.list()->item(1)->setSelected(true);
    f.list()->item(2)->setSelected(false);
    f.confirmer.on_da_ne = [](const std::string&) { return true; };
    f.click("briši");
    EXPECT_EQ(f.sources(), std::vector<std::string>{c});
    EXPECT_EQ(f.shown(), std::vector<std::string>{c});
    const auto log = f.log_lines();
    // Three lines from attaching and two from removing; the refused removal wrote none.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_TRUE(log[3].ends_with(" briši K1 *-* " + a));
    EXPECT_TRUE(log[4].ends_with(" briši K1 *-* " + b));
    // Only the link to the file is removed.
    EXPECT_TRUE(default_env().exists(a));

    // The last one too: one empty row.
    f.list()->setCurrentRow(0);
    // The confirmer still answers yes from the removal above.
    f.click("briši");
    EXPECT_EQ(f.shown(), std::vector<std::string>{""});
  }
}

TEST(privici_page, the_list_is_read_again_each_time_the_page_is_shown_and_outlives_the_window) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    auto f = std::make_unique<page>(w);
    f->show();
    const std::string a = f->file("a.pdf");
    // Added behind the window's back while the page is showing, so the list keeps its empty row
    // until it is read again.
    ASSERT_TRUE(*invoices::dodaj_precac(*f->ws, "K1", a));
    EXPECT_EQ(f->shown(), std::vector<std::string>{""});
    // Turning to another page and back is what makes the list read its rows.
    f->window->pages()->setCurrentIndex(0);
    f->window->pages()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(f->shown(), std::vector<std::string>{a});
    // Closed without OK: the attachment stays.
    QTest::keyClick(f->window.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f->window->isVisible());
    // Attachments are stored at once and not with the invoice, so leaving with Esc does not take
    // them back.
    EXPECT_EQ(f->sources(), std::vector<std::string>{a});
  }
}

// The scans through the page, by the fake scanner and libtiff's programs.
TEST(privici_page, the_scan_buttons_propose_the_name_wait_for_the_scanner_and_attach_the_file) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    // A script takes the scanner's place. Its path is built from a macro that the build has to
    // define as the root of the source tree.
    f.ws->settings.korputscan =
        std::string(RUZUVIVA_SOURCE_DIR) + "/tests/invoices/fake_scanimage.py";
    f.show();
    const QString caption = f.window->windowTitle();
    std::vector<std::string> proposed;
    bool cancel = true;
    // Replaces the dialog for the scan's name: it notes the proposal, then accepts it or, with an
    // empty optional, cancels. The flag is captured by reference, so changing it below changes the
    // next answer.
    f.stranica()->izbor_skena = [&](const std::string& p, invoices::vrsta_skena) {
      proposed.push_back(p);
      return cancel ? std::optional<std::string>() : std::optional<std::string>(p);
    };
    platform::system_programs programs;
    f.stranica()->set_programs(&programs);
    const std::string att = f.dir.file("att") + "/";

    // Cancelled: the counter rose all the same.
    f.click("skeniraj jednu stranicu");
    // The name is "scan" and a counter of four digits, 0001 at first.
    EXPECT_EQ(proposed.back(), att + "scan0001.jpg");
    EXPECT_TRUE(f.sources().empty());
    EXPECT_EQ(f.window->focusWidget(), f.list());

    cancel = false;
    // scan0002.jpg is there: the page goes to scan0002(1).jpg.
    std::ofstream(att + "scan0002.jpg") << "stari";
    f.click("skeniraj jednu stranicu");
    // The proposal follows the counter alone; the file already there is noticed only afterwards,
    // and "(1)" goes before the extension so that it is not overwritten.
    EXPECT_EQ(proposed.back(), att + "scan0002.jpg");
    EXPECT_EQ(f.sources(), std::vector<std::string>{att + "scan0002(1).jpg"});
    EXPECT_EQ(f.window->focusWidget(), f.list());

    f.click("skeniraj više stranica");
    EXPECT_EQ(proposed.back(), att + "scan0003.pdf");
    EXPECT_EQ(f.sources(),
              (std::vector<std::string>{att + "scan0002(1).jpg", att + "scan0003.pdf"}));
    EXPECT_TRUE(default_env().exists(att + "scan0003.pdf"));
    // The single pages stay beside the document: scan0003 with the page number 01 gives
    // scan000301.tif.
    EXPECT_TRUE(default_env().exists(att + "scan000301.tif"));
    EXPECT_EQ(f.list()->currentRow(), 1);
    EXPECT_EQ(f.window->windowTitle(), caption);
    // The wait for the scanner must leave nothing behind: the caption is as before and the window
    // takes input again.
    EXPECT_TRUE(f.window->isEnabled());
    EXPECT_TRUE(f.log_lines().back().ends_with(" novi skeniraj K1 *-* " + att + "scan0003.pdf"));
    EXPECT_TRUE(f.messages.quiet()) << f.messages.all();

    // Leaving the list keeps a scan whose file is there.
    f.leave_list();
    // A scan lies in the attachments folder, where empty files are removed on leaving, but this
    // one has its bytes.
    EXPECT_EQ(f.sources().size(), 2u);

    // A scanner that fails: its reason is shown, nothing is attached.
    f.ws->settings.korputscan = f.dir.file("nema-skenera");
    f.click("skeniraj jednu stranicu");
    EXPECT_EQ(f.sources().size(), 2u);
    EXPECT_FALSE(f.messages.quiet());
    // The failing path has to give the window back too, or the user could not go on.
    EXPECT_TRUE(f.window->isEnabled());
  }
}

TEST(privici_page, the_new_document_buttons_attach_and_open_a_letter_or_a_workbook) {
  for (prozor w : both) {
    SCOPED_TRACE(name(w));
    page f(w);
    f.show();
    // Without the templates: the message names the one missing (a refusal
    // the user can mend, not a fault to log), nothing is attached.
    f.click("novi word dokument");
    ASSERT_EQ(f.messages.stops.size(), 1u) << f.messages.all();
    EXPECT_NE(f.messages.stops[0].find("obrasci/prazno.docx"), std::string::npos)
        << f.messages.stops[0];
    EXPECT_TRUE(f.sources().empty());
    EXPECT_TRUE(f.viewer.opened.empty());
    EXPECT_EQ(f.shown(), std::vector<std::string>{""});

    // The templates are looked up in "obrasci" under the dataset's folder; blank ones are written
    // there so that the same buttons now succeed.
    ASSERT_TRUE(default_env().make_dirs(f.dir.file("obrasci")).ok());
    ASSERT_TRUE(platform::docx::write_blank(default_env(), f.dir.file("obrasci/prazno.docx")).ok());
    ASSERT_TRUE(platform::xlsx::write_blank(default_env(), f.dir.file("obrasci/prazno.xlsx")).ok());
    // Clears the expected refusal, so that quiet() below speaks only of the two clicks that
    // follow.
    f.messages.stops.clear();
    f.click("novi word dokument");
    f.click("novi excel dokument");
    EXPECT_TRUE(f.messages.quiet()) << f.messages.all();
    const std::vector<std::string> made = f.sources();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0].ends_with(".docx"));
    EXPECT_TRUE(made[1].ends_with(".xlsx"));
    // Each new document is opened once, in the order made, from the same path that was attached.
    EXPECT_EQ(f.viewer.opened, made);
    EXPECT_EQ(f.shown(), made);
    // The first row is selected here, not the newest as after a drop.
    EXPECT_EQ(f.selected(), std::vector<int>{0});
    const auto lines = f.log_lines();
    // One line for each document made; the attempt without a template left none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" novi word dokument K1 *-* " + made[0])) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" novi excel dokument K1 *-* " + made[1])) << lines[1];
  }
}
