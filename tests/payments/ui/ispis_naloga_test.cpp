// The printed forms of the orders window as the user gets them: the PDF of
// the forms read back by Debian's poppler and ZXing, the blank positions,
// the single print's dialog and "postavke" from the keyboard, and the
// pupils' invoices in their own PDF.
#include "payments/ui/ispis_naloga.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QSpinBox>
#include <QTest>

#include "app/workspace.h"
#include "payments/ui/difov.h"
#include "platform/date.h"
#include "platform/dbf/table.h"
#include "platform/decimal.h"
#include "platform/text.h"
#include "support/dataset_fixture.h"
#include "support/log_reading.h"
#include "support/run.h"
#include "support/ui_fakes.h"
#include "support/zxing.h"

using testing_support::message_recorder;
using testing_support::when_open;

namespace {

struct orders_fixture : testing_support::dataset_fixture {
  orders_fixture() {
    ws->settings.korgodina = "2026";
    ws->settings.korime1 = "OŠ Ivana Gorana Kovačića";
    ws->settings.korbarcode = true;
  }

  uint32_t add(const char* primatelj, const char* iznos, bool printaj = true) {
    payments::virman v;
    v.tip = "T";
    v.codevir = primatelj;
    v.printaj = printaj;
    v.nalnaz1 = "Đurđa Žužić-Čačić";
    v.nalnaz2 = "Šetalište 3";
    v.nalnaz3 = "31000 Osijek";
    v.naliban = "HR6323600001101234565";
    v.primaoc1 = primatelj;
    v.primaoc2 = "Vukovarska 12";
    v.primaoc3 = "21000 Split";
    v.par_iban = "HR1210010051863000160";
    v.pnbo1 = "00";
    v.pnbo2 = "12-1-1";
    v.svrha1 = "Uplata za\r\nsiječanj";
    v.iznos = *platform::decimal::parse(iznos);
    v.brojifa = "12-1-1";
    v.razred = "3.a";
    v.ugovor = "fakturirano prema ugovoru broj 7/2026";
    v.svrha2 = "Ivo Ivić, 3.a";
    v.datumifa = *platform::date::from_ymd(2026, 1, 31);
    v.valuta = *platform::date::from_ymd(2026, 2, 15);
    auto t = ws->tables.require("virman");
    auto r = (*t)->blank();
    EXPECT_TRUE(payments::postavi_virman(r, v).ok());
    auto n = (*t)->append(r);
    EXPECT_TRUE(n.ok());
    return n.ok() ? *n : 0;
  }

  payments::virman stored(uint32_t recno) {
    auto t = ws->tables.require("virman");
    return *payments::procitaj_virman(**t, recno);
  }

  // What the preview would have shown.
  payments::ui::okolina_ispisa capture(message_recorder& m) {
    payments::ui::okolina_ispisa o;
    o.messages = &m;
    o.prikaz = [this](platform::print::document doc, const std::string& title) {
      shown = std::make_unique<platform::print::document>(std::move(doc));
      shown_title = title;
    };
    return o;
  }

  std::string pdf_of_shown(const std::string& name) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(shown->write_pdf(ws->env(), path, platform::print::pdf_mode::plain).ok());
    return path;
  }

  std::unique_ptr<platform::print::document> shown;
  std::string shown_title;
};

// One third of a page of `pdf` (0: top) as a picture at 300 dpi.
std::string third_png(const std::string& pdf, int page, int third, const std::string& base) {
  const int h = 1169;  // 99 mm at 300 dpi
  const std::string p = std::to_string(page);
  auto r = testing_support::run({"/usr/bin/pdftoppm", "-png", "-r", "300", "-f", p, "-l", p, "-x",
                                 "0", "-y", std::to_string(third * h), "-W", "2480", "-H",
                                 std::to_string(h), "-singlefile", pdf, base});
  return r.code == 0 ? base + ".png" : std::string();
}

std::string page_text(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return testing_support::run({"/usr/bin/pdftotext", "-f", p, "-l", p, "-layout", pdf, "-"}).out;
}

}  // namespace

// The common print on a laser layout: three whole forms a sheet, each
// symbol read back from the printed page as the order's payload; on a
// dot-matrix layout only the values, and no symbol at all.
TEST(ispis_naloga_ui, laser_forms_read_back_and_dot_matrix_prints_no_symbol) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const std::vector<uint32_t> orders = {
      f.add("Prvi primatelj", "1.50"), f.add("Drugi primatelj", "0.05"),
      f.add("Nije označen", "3", false), f.add("Treći primatelj", "123.55"),
      f.add("Četvrti primatelj", "40")};
  const std::vector<uint32_t> marked = {orders[0], orders[1], orders[3], orders[4]};
  struct slucaj {
    const char* korvrsta;
    bool laser;
  } cases[] = {{"2", true}, {"10", true}, {"5", false}, {"9", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.korvrsta);
    ws.settings.korvrsta = *platform::decimal::parse(c.korvrsta);
    message_recorder m;
    f.shown.reset();
    payments::ui::zajednicki_ispis(nullptr, ws, {"T", {}, {}}, 1, f.capture(m));
    ASSERT_TRUE(m.quiet()) << m.all();
    ASSERT_TRUE(f.shown);
    EXPECT_EQ(f.shown_title, payments::vrsta_obrasca_za(ws.settings.korvrsta).obrazac);
    EXPECT_EQ(f.shown->page_count(), 2);
    const std::string pdf = f.pdf_of_shown(std::string("obrasci") + c.korvrsta + ".pdf");
    for (size_t i = 0; i < marked.size(); ++i) {
      SCOPED_TRACE(i);
      const int page = static_cast<int>(i / 3) + 1, third = static_cast<int>(i % 3);
      const std::string png = third_png(pdf, page, third, f.dir.file("t" + std::to_string(i)));
      ASSERT_FALSE(png.empty());
      const std::string read = testing_support::read_pdf417(png).out;
      if (c.laser)
        EXPECT_EQ(read, payments::datafield_naloga(f.stored(marked[i]), "EUR"));
      else
        EXPECT_EQ(read, "");
    }
    const std::string first = page_text(pdf, 1);
    for (const char* shown : {"Prvi primatelj", "Drugi primatelj", "Treći primatelj", "1,50",
                              "0,05", "123,55", "HR1210010051863000160"})
      EXPECT_NE(first.find(shown), std::string::npos) << shown << "\n" << first;
    EXPECT_EQ(first.find("Nije označen"), std::string::npos);
    EXPECT_NE(page_text(pdf, 2).find("Četvrti primatelj"), std::string::npos);
    // The form's own captions come only on plain paper.
    EXPECT_EQ(first.find("NALOG ZA PLAĆANJE") != std::string::npos, c.laser) << first;
  }

  // Nothing marked: the user is told, nothing is shown.
  ws.settings.korvrsta = platform::decimal(2);
  for (uint32_t r : marked) {
    auto t = ws.tables.require("virman");
    ASSERT_TRUE(
        (*t)->update(r, [](platform::dbf::record& rec) { return rec.set_flag("printaj", false); })
            .ok());
  }
  message_recorder m;
  f.shown.reset();
  payments::ui::zajednicki_ispis(nullptr, ws, {"T", {}, {}}, 1, f.capture(m));
  EXPECT_FALSE(f.shown);
  ASSERT_EQ(m.infos.size(), 1u) << m.all();
  EXPECT_EQ(m.infos[0], "Nema naloga označenih za ispis.");
}

// A blank filler row prints nothing at its place: the single print from
// position 3 leaves the first two thirds of the sheet white.
TEST(ispis_naloga_ui, blank_rows_leave_their_places_empty) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.add("Primatelj", "10");
  app::scripted_confirmer c;
  c.on_stopukop = [](int, int) { return app::stopukop_odgovor{1, 3}; };
  message_recorder m;
  payments::ui::okolina_ispisa o = f.capture(m);
  o.confirmer = &c;
  int kop = 1, virpoz = 1;
  payments::ui::pojedinacni_ispis(nullptr, ws, recno, f.stored(recno), kop, virpoz, o);
  ASSERT_TRUE(m.quiet()) << m.all();
  ASSERT_TRUE(f.shown);
  EXPECT_EQ(virpoz, 3);
  const std::vector<QImage> pages = f.shown->pages(50);
  ASSERT_EQ(pages.size(), 1u);
  const QImage& page = pages[0];
  auto dark_in = [&](int third) {
    int dark = 0;
    const int h = page.height() / 3;
    for (int y = third * h + 2; y < (third + 1) * h - 2; ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) ++dark;
    return dark;
  };
  EXPECT_EQ(dark_in(0), 0);
  EXPECT_EQ(dark_in(1), 0);
  EXPECT_GT(dark_in(2), 1000);
  const std::string pdf = f.pdf_of_shown("pozicija3.pdf");
  EXPECT_EQ(testing_support::read_pdf417(third_png(pdf, 1, 2, f.dir.file("p3"))).out,
            payments::datafield_naloga(f.stored(recno), "EUR"));
}

// F5's dialog from the keyboard: two copies typed over the proposed one,
// Tab to the positions, position 3 by the arrow keys, Enter.
TEST(ispis_naloga_ui, single_print_dialog_from_the_keyboard) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t recno = f.add("Primatelj", "10");
  payments::virman shown = f.stored(recno);
  shown.svrha1 = "nije spremljeno";
  message_recorder m;
  int kop = 1, virpoz = 1;
  bool seen = false;
  when_open<QDialog>([&](QDialog* d) {
    seen = true;
    auto* copies = d->findChild<QSpinBox*>("kop");
    ASSERT_NE(copies, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "2");
    EXPECT_EQ(copies->value(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(), "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  payments::ui::pojedinacni_ispis(nullptr, ws, recno, shown, kop, virpoz, f.capture(m));
  ASSERT_TRUE(seen);
  ASSERT_TRUE(m.quiet()) << m.all();
  EXPECT_EQ(kop, 2);
  EXPECT_EQ(virpoz, 3);
  ASSERT_TRUE(f.shown);
  // Two blank places, then the order twice: two sheets.
  EXPECT_EQ(f.shown->page_count(), 2);
  auto rows = payments::retci_ispisa(ws, f.dir.file("ispisvir.dbf"));
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_TRUE((*rows)[0].prazan);
  EXPECT_TRUE((*rows)[1].prazan);
  EXPECT_EQ((*rows)[3].v.svrha1, "Uplata za\r\nsiječanj");
  // Two copies print the order as stored and keep the edit unstored.
  EXPECT_EQ(f.stored(recno).svrha1, "Uplata za\r\nsiječanj");
}

// "postavke": the ten layouts with their captions, the current one chosen;
// a choice by the keyboard and a margin, then Esc: saved with its log line
// while the organisation has a name, not saved without one.
TEST(ispis_naloga_ui, postavke_from_the_keyboard_save_with_a_name_only) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "no name");
    orders_fixture f;
    app::workspace& ws = *f.ws;
    if (!named) ws.settings.korime1.clear();
    ws.settings.korvrsta = platform::decimal(2);
    const std::string mem = ws.settings_files().path_of("KORISNIK.MEM");
    (void)ws.env().remove(mem);
    int chosen = 0;
    when_open<payments::ui::difov>([&](payments::ui::difov* d) {
      const auto buttons = d->vrsta()->buttons();
      ASSERT_EQ(buttons.size(), 10);
      for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(d->vrsta()->button(i)->text().toStdString(),
                  payments::vrste_obrazaca[i - 1].naslov);
      EXPECT_EQ(d->vrsta()->checkedId(), 2);
      EXPECT_EQ(QApplication::focusWidget(), d->vrsta()->button(2));
      for (auto* g : {d->hub(), d->kodna_stranica(), d->port()}) EXPECT_EQ(g->checkedId(), 1);
      EXPECT_EQ(d->hub()->button(2)->text(), "HUB1-1");
      EXPECT_EQ(d->kodna_stranica()->button(3)->text(), "CZS");
      EXPECT_EQ(d->port()->button(3)->text(), "LPT3");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      chosen = d->vrsta()->checkedId();
      d->gornja()->setFocus();
      d->gornja()->selectAll();
      QTest::keyClicks(d->gornja(), "15");
      QTest::keyClicks(d->gornja(), "9");  // two characters at most
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    message_recorder m;
    payments::ui::postavke(nullptr, ws, &m);
    EXPECT_TRUE(m.quiet()) << m.all();
    ASSERT_NE(chosen, 2);
    ASSERT_GE(chosen, 1);
    EXPECT_EQ(ws.settings.korvrsta.to_string(0), std::to_string(chosen));
    EXPECT_EQ(ws.settings.korgornjamargina.to_string(0), "15");
    const std::string log = testing_support::todays_log(f.dir.path());
    EXPECT_EQ(log.find("VIRMAN.POSTAVKE " + std::to_string(chosen)) != std::string::npos, named)
        << log;
    EXPECT_EQ(ws.env().exists(mem), named);
    if (named) {
      settings::record back;
      std::vector<platform::status> warnings;
      ASSERT_TRUE(ws.settings_files().restore(back, warnings).ok());
      EXPECT_EQ(back.korvrsta.to_string(0), std::to_string(chosen));
      EXPECT_EQ(back.korgornjamargina.to_string(0), "15");
    }
  }
}

// "račun (suc)": one page for each marked order of the view, in
// "hub3" + code + ".pdf" of the program folder, its slip's symbol the
// payload stored into the order.
TEST(ispis_naloga_ui, pupils_invoices_pdf_with_their_slips) {
  orders_fixture f;
  app::workspace& ws = *f.ws;
  const uint32_t a = f.add("OŠ Ivana Gorana Kovačića", "15.00");
  const uint32_t b = f.add("OŠ Ivana Gorana Kovačića", "16.00", false);
  const uint32_t c = f.add("OŠ Ivana Gorana Kovačića", "17.50");
  message_recorder m;
  const std::string path = payments::ui::racun_suc(nullptr, ws, {a, b, c}, f.capture(m));
  ASSERT_TRUE(m.quiet()) << m.all();
  ASSERT_FALSE(path.empty());
  const std::string name = path.substr(path.find_last_of('/') + 1);
  EXPECT_EQ(path, platform::join_path(ws.program_dir(), name));
  EXPECT_TRUE(name.starts_with("hub3") && name.ends_with(".pdf") && name.size() == 18) << name;
  ASSERT_TRUE(ws.env().exists(path));
  ASSERT_TRUE(f.shown);
  EXPECT_EQ(f.shown->page_count(), 2);

  const std::string text = page_text(path, 1);
  for (const char* shown : {"RAČUN br. 12-1-1", "Đurđa Žužić-Čačić", "razred: 3.a",
                            "fakturirano prema ugovoru broj 7/2026", "31.01.2026", "15.02.2026",
                            "Ivo Ivić, 3.a", "15,00 EUR", "NALOG ZA PLAĆANJE"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  EXPECT_NE(page_text(path, 2).find("17,50"), std::string::npos);
  // The slip at the foot of each page carries the order's stored payload.
  for (auto [page, recno] : {std::pair{1, a}, std::pair{2, c}}) {
    SCOPED_TRACE(page);
    auto t = ws.tables.require("virman");
    auto r = (*t)->read(recno);
    ASSERT_TRUE(r.ok());
    const std::string stored = *(*t)->text_memo(r->view(), "datafield");
    EXPECT_EQ(stored, payments::datafield_naloga(f.stored(recno), "EUR"));
    EXPECT_EQ(testing_support::read_pdf417(
                  third_png(path, page, 2, f.dir.file("s" + std::to_string(page))))
                  .out,
              stored);
  }
}
