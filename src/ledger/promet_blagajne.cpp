#include "ledger/promet_blagajne.h"

#include "app/report_output.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/removed_folder.h"
#include "platform/text.h"

namespace ledger {

namespace dbf = platform::dbf;
using platform::decimal;
using platform::result;
using platform::status;
using platform::xlsx::cell_kind;

namespace {

constexpr int prvi_redak = 9;

// The four postings of a row: account, and whether the amount is a debit.
constexpr struct {
  const char* racun;
  bool duguje;
} stavke_retka[] = {{"1020", true}, {"7500", false}, {"1009", true}, {"1020", false}};

bool je_xls(const std::string& path) {
  return platform::ascii_lower(platform::file_name(path)).ends_with(".xls");
}

}  // namespace

result<std::vector<redak_kase>> procitaj_promet_blagajne(platform::xlsx::workbook& wb) {
  auto zadnji = wb.last_row(1);
  if (!zadnji) return zadnji.error();
  std::vector<redak_kase> out;
  for (int red = prvi_redak; red <= *zadnji; ++red) {
    const std::string n = std::to_string(red);
    auto a = wb.value(1, "A" + n);
    if (!a) return a.error();
    if (a->kind == cell_kind::text && a->text.find("Ukupno") != std::string::npos) break;
    auto d = wb.value(1, "D" + n);
    if (!d) return d.error();
    redak_kase r;
    if (a->kind == cell_kind::date_time) r.datum = a->day;
    // Held at two decimals, as the posting keeps it.
    if (d->kind == cell_kind::currency) r.iznos = d->number.rounded(2);
    out.push_back(r);
  }
  return out;
}

result<ishod_kase> upisi_promet_blagajne(app::workspace& ws, platform::programs& progs,
                                         const upis_kase& u) {
  app::breadcrumb mrvica(ws, "UMETNI.excel.start.");
  if (u.lokot)
    return status(platform::error_kind::locked, poruka_zakljucana(ws.settings), u.codedok);
  const std::string codedok = platform::trimmed_right(u.codedok, platform::spaces_and_tabs);
  auto promet_t = ws.tables.require("promet");
  if (!promet_t) return promet_t.error();
  dbf::table& t = **promet_t;
  ishod_kase out;

  // The rows first, the workbook closed again, then the writes.
  std::vector<redak_kase> redovi;
  status greska;
  if (!u.datoteka.empty()) {
    platform::env& e = ws.env();
    std::string path = u.datoteka;
    std::optional<platform::removed_folder> pretvoreno;
    if (je_xls(path)) {
      auto folder = app::scratch_folder(e, "blagajna");
      if (!folder) return folder.error();
      pretvoreno.emplace(e, *folder);
      auto converted = platform::xlsx::convert_xls(progs, e, path, *folder);
      if (converted)
        path = *converted;
      else
        greska = converted.error();
    }
    if (greska.ok()) {
      auto wb = platform::xlsx::workbook::open(path);
      if (!wb) {
        greska = wb.error();
      } else {
        auto r = procitaj_promet_blagajne(*wb);
        if (r)
          redovi = std::move(*r);
        else
          greska = r.error();
      }
    }
  }
  out.redaka = redovi.size();

  std::vector<dbf::record> nove;
  for (const auto& red : redovi)
    // A row of no amount would give four lines the tidy below removes.
    if (!red.iznos.is_zero())
      for (const auto& s : stavke_retka) {
        dbf::record r = t.blank();
        for (auto st : {r.set_text("codedok", codedok), r.set_text("naziv", "Fiskalna kasa"),
                        r.set_date("datum", red.datum), r.set_text("racun", s.racun),
                        r.set_number(s.duguje ? "duguje" : "potrazuje", red.iznos)})
          if (!st.ok()) return st;
        nove.push_back(std::move(r));
      }
  // Nothing of a workbook stays half written.
  auto upisano = insert_postings(ws, nove);
  if (!upisano) return upisano.error();
  out.stavki = *upisano;
  auto pometeno = pometi_temeljnicu(ws, codedok, "EXCEL.duguje+potrazuje=0");
  if (!pometeno) return pometeno.error();
  if (!greska.ok()) return greska;
  out.poruke = platform::unique_texts(mirror_messages(ws));
  mrvica.ostavi("UMETNI.excel.end.");
  return out;
}

}  // namespace ledger
