// "novi iz XML datoteke" of the incoming book, from the keyboard: the file
// dialog, the question about a known supplier's data, the new invoice as
// the current row, a second import refused, a file that is not XML, and
// the dialog cancelled.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/confirm.h"
#include "invoices/einvoice/ubl.h"
#include "invoices/ui/kur.h"
#include "ledger/trazi.h"
#include "support/dataset_fixture.h"
#include "support/settle.h"
#include "support/ui_fakes.h"

using invoices::ui::kur;
using testing_support::message_recorder;
using testing_support::settle;
using testing_support::when_open;

namespace {

// {UBL} stands for the stem of the UBL namespace names.
const char* const einvoice_text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="{UBL}Invoice-2"
 xmlns:cac="{UBL}CommonAggregateComponents-2"
 xmlns:cbc="{UBL}CommonBasicComponents-2">
  <cbc:ID>R-55</cbc:ID>
  <cbc:IssueDate>2019-03-04</cbc:IssueDate>
  <cac:AccountingSupplierParty><cac:Party>
    <cbc:EndpointID schemeID="9934">12345678903</cbc:EndpointID>
    <cac:PartyName><cbc:Name>Opskrba d.o.o.</cbc:Name></cac:PartyName>
    <cac:PostalAddress><cbc:CityName>Zadar</cbc:CityName></cac:PostalAddress>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:LegalMonetaryTotal><cbc:PayableAmount currencyID="EUR">99.50</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>
)";

std::string einvoice() {
  std::string text = einvoice_text;
  const std::string stem = invoices::ubl_prostor("");
  for (size_t at = text.find("{UBL}"); at != std::string::npos; at = text.find("{UBL}", at))
    text.replace(at, 5, stem);
  return text;
}

// Picks `path` in the file dialog by typing it and pressing Enter, after
// checking the dialog's captions.
void pick(const std::string& path) {
  when_open<QFileDialog>([path](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("odaberite XML datoteku"));
    EXPECT_EQ(d->labelText(QFileDialog::Accept), QString("Otvori"));
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
  });
}

}  // namespace

TEST(kur_xml, a_supplier_e_invoice_becomes_the_current_row) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.settings.korvrstakur = 2;
  auto p = ws.tables.get("kom")->blank();
  ASSERT_TRUE(p.set_text("skom", "5").ok());
  ASSERT_TRUE(p.set_text("komitent", "Opskrba d.o.o.").ok());
  ASSERT_TRUE(p.set_text("oib", "12345678903").ok());
  ASSERT_TRUE(p.set_text("mjesto", "Split").ok());
  ASSERT_TRUE(ws.tables.get("kom")->append(p).ok());
  const std::string file = f.dir.file("racun.xml");
  ASSERT_TRUE(platform::default_env().write_file_atomic(file, einvoice()).ok());

  ledger::pretraga last;
  kur w(ws, last);
  message_recorder messages;
  w.set_messages(&messages);
  app::scripted_confirmer answers;
  answers.on_da_ne = [](const std::string&) { return true; };
  w.set_confirmer(&answers);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  settle();
  ASSERT_EQ(w.knjiga(), 2);

  pick(file);
  QTest::mouseClick(w.button("novi iz XML datoteke"), Qt::LeftButton);
  settle();
  EXPECT_TRUE(messages.quiet()) << messages.all();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_NE(answers.asked[0].find("mjesto: \"Split\" → \"Zadar\""), std::string::npos)
      << answers.asked[0];
  const uint32_t recno = w.current_recno();
  ASSERT_NE(recno, 0u);
  const invoices::kur k = *invoices::procitaj_kur(*ws.tables.get("kur"), recno);
  EXPECT_EQ(k.brojufa, "R-55");
  EXPECT_EQ(k.vrstakur, 2);
  EXPECT_EQ(k.brojkur, 1);
  EXPECT_EQ(k.skom, "5");
  EXPECT_EQ(w.model()->rowCount(), 1);
  EXPECT_EQ(ws.procedura, "unos iz datoteke.end.");

  // The same file again: refused, no second row.
  pick(file);
  QTest::mouseClick(w.button("novi iz XML datoteke"), Qt::LeftButton);
  settle();
  ASSERT_EQ(messages.stops.size(), 1u);
  EXPECT_EQ(messages.stops[0], "Postoji faktura istog dobavljača sa istim brojem.");
  EXPECT_EQ(w.model()->rowCount(), 1);

  // A file that is no XML: the reader's message, nothing written.
  const std::string bad = f.dir.file("krivo.xml");
  ASSERT_TRUE(platform::default_env().write_file_atomic(bad, "<Invoice><cbc:ID>").ok());
  pick(bad);
  QTest::mouseClick(w.button("novi iz XML datoteke"), Qt::LeftButton);
  settle();
  ASSERT_EQ(messages.stops.size(), 2u);
  EXPECT_EQ(messages.stops[1].rfind("Neispravna XML datoteka", 0), 0u) << messages.stops[1];
  EXPECT_EQ(w.model()->rowCount(), 1);

  // A supplier the register lacks: added, and its name is in the grid.
  const std::string other = f.dir.file("novi.xml");
  std::string text = einvoice();
  text.replace(text.find("12345678903"), 11, "69435151530");
  text.replace(text.find("Opskrba d.o.o."), 14, "Novi dobavljač");
  ASSERT_TRUE(platform::default_env().write_file_atomic(other, text).ok());
  pick(other);
  QTest::mouseClick(w.button("novi iz XML datoteke"), Qt::LeftButton);
  settle();
  EXPECT_EQ(messages.stops.size(), 2u) << messages.all();
  const uint32_t added = w.current_recno();
  ASSERT_NE(added, recno);
  EXPECT_EQ(
      w.model()
          ->data(w.model()->index(w.model()->row_of(added), kur::c_dobavljac), Qt::DisplayRole)
          .toString(),
      QString::fromUtf8("Novi dobavljač"));

  // Esc in the dialog: nothing happens.
  when_open<QFileDialog>([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  QTest::mouseClick(w.button("novi iz XML datoteke"), Qt::LeftButton);
  settle();
  EXPECT_EQ(messages.stops.size(), 2u);
  EXPECT_EQ(w.model()->rowCount(), 2);
  EXPECT_EQ(w.current_recno(), added);
}
