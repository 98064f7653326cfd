#include "ledger/promet_blagajne.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/report_output.h"
#include "ledger/pometi.h"
#include "ledger/promet.h"
#include "ledger/tem.h"
#include "platform/outside_file.h"
#include "platform/process.h"
#include "platform/removed_folder.h"
#include "platform/text.h"
#include "platform/zip.h"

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

status odbijena(const std::string& path, const std::string& zasto) {
  return status(platform::error_kind::invalid_input,
                "Datoteka " + platform::file_name(path) + " " + zasto + " Ništa nije upisano.",
                path);
}

// A compound document (the legacy .xls) that holds every sector its
// streams are made of: the file is whole sectors after the header, and
// the chains of its allocation table, of its directory and of each stream
// the directory names lie inside it and are as long as the stream. A file
// cut short fails this, where LibreOffice would still read what is left of
// it and the rows cut off would be missing without a word. Any other file
// passes (an .xls that is really a web page is LibreOffice's to read).
bool cijeli_slozeni_dokument(std::string_view b) {
  if (!b.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return true;
  if (b.size() < 512) return false;
  auto u16 = [&](uint64_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
  };
  auto u32 = [&](uint64_t at) { return u16(at) | u16(at + 2) << 16; };
  const uint32_t pomak = u16(0x1E);
  if (pomak != 9 && pomak != 12) return false;
  const uint64_t sektor = uint64_t{1} << pomak;
  if (b.size() % sektor != 0) return false;
  const uint64_t sektora = b.size() / sektor - 1;  // after the header
  auto pocetak = [&](uint32_t s) { return (uint64_t{s} + 1) * sektor; };
  // The allocation table, from the sectors the header lists (and the
  // further lists it chains to).
  std::vector<uint32_t> fat_sektori;
  const uint32_t broj_fat = u32(0x2C);
  for (uint32_t i = 0; i < broj_fat && i < 109; ++i) fat_sektori.push_back(u32(0x4C + 4 * i));
  for (uint32_t d = u32(0x44), n = 0; fat_sektori.size() < broj_fat && n < u32(0x48); ++n) {
    if (d >= sektora) return false;
    for (uint64_t i = 0; i + 1 < sektor / 4 && fat_sektori.size() < broj_fat; ++i)
      fat_sektori.push_back(u32(pocetak(d) + 4 * i));
    d = u32(pocetak(d) + sektor - 4);
  }
  if (fat_sektori.size() < broj_fat) return false;
  std::vector<uint32_t> fat;
  for (uint32_t s : fat_sektori) {
    if (s >= sektora) return false;
    for (uint64_t i = 0; i < sektor / 4; ++i) fat.push_back(u32(pocetak(s) + 4 * i));
  }
  // A chain from `s`: every sector inside the file, no loop; its length.
  constexpr uint32_t kraj_lanca = 0xFFFFFFFE;
  auto lanac = [&](uint32_t s, std::vector<uint32_t>* sektori) -> std::optional<uint64_t> {
    uint64_t n = 0;
    for (; s != kraj_lanca; s = fat[s]) {
      if (s >= sektora || s >= fat.size() || ++n > fat.size()) return std::nullopt;
      if (sektori) sektori->push_back(s);
    }
    return n;
  };
  std::vector<uint32_t> mapa;
  if (!lanac(u32(0x30), &mapa)) return false;
  const uint32_t granica = u32(0x38);  // streams below it live in the mini stream
  for (uint32_t s : mapa)
    for (uint64_t z = pocetak(s); z + 128 <= pocetak(s) + sektor; z += 128) {
      const unsigned char vrsta = static_cast<unsigned char>(b[z + 0x42]);
      if (vrsta != 2 && vrsta != 5) continue;  // a stream, or the root's mini stream
      const uint64_t velicina = u32(z + 0x78);
      if (vrsta == 2 && velicina < granica) continue;
      if (velicina == 0) continue;
      auto n = lanac(u32(z + 0x74), nullptr);
      if (!n || *n * sektor < velicina) return false;
    }
  return true;
}

// What a file that did not open as a workbook is, told in words the user
// knows; `st` is what the opening said. A missing file stays as it was
// told.
status nije_radna_knjiga(platform::env& e, const std::string& path, status st) {
  if (!e.exists(path)) return st;
  auto bytes = platform::read_outside_file(e, path);
  if (!bytes) return bytes.error();
  const std::string_view b = *bytes;
  if (b.starts_with("PK")) {
    auto clanovi = platform::zip_list(path);
    if (!clanovi)
      return odbijena(path,
                      "nije cijela radna knjiga: arhiva je prekinuta ili oštećena. Spremite je "
                      "ponovo iz programa blagajne.");
    auto ima = [&](std::string_view ime) {
      for (const auto& c : *clanovi)
        if (c.name == ime) return true;
      return false;
    };
    if (ima("word/document.xml"))
      return odbijena(path, "je dokument programa Word, a ne radna knjiga programa Excel.");
    if (ima("ppt/presentation.xml"))
      return odbijena(path, "je prezentacija programa PowerPoint, a ne radna knjiga programa Excel.");
    if (ima("mimetype") && ima("content.xml"))
      return odbijena(path,
                      "je dokument OpenDocument (LibreOffice), a ne radna knjiga programa Excel. "
                      "Spremite je kao .xlsx.");
    if (!ima("xl/workbook.xml"))
      return odbijena(path, "nije radna knjiga programa Excel nego neka druga ZIP arhiva.");
    return odbijena(path, "je oštećena radna knjiga: njezini dijelovi ne mogu se pročitati.");
  }
  if (b.starts_with("\xD0\xCF\x11\xE0"))
    return odbijena(path,
                    "nije radna knjiga .xlsx nego dokument staroga oblika programa Office (.xls "
                    "ili .doc). Radnu knjigu .xls izaberite pod nastavkom .xls.");
  if (platform::looks_like_xml(b))
    return odbijena(path, "nije radna knjiga programa Excel nego XML dokument (na primjer e-račun).");
  return odbijena(path, "nije radna knjiga programa Excel (.xlsx).");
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
    // An amount the register wrote as text or as an error of a formula is
    // told, never posted as nothing.
    if ((d->kind == cell_kind::text && !platform::trim(d->text).empty()) ||
        d->kind == cell_kind::error)
      return status(platform::error_kind::invalid_input,
                    "Ćelija D" + n + " prvog lista: iznos „" + d->text + "“ nije broj.",
                    "D" + n);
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
    if (je_xls(path) && e.exists(path)) {
      auto bytes = platform::read_outside_file(e, path);
      if (!bytes) return bytes.error();
      if (!cijeli_slozeni_dokument(*bytes))
        return odbijena(u.datoteka,
                        "nije cijela radna knjiga (.xls): datoteka je prekinuta ili oštećena. "
                        "Spremite je ponovo iz programa blagajne.");
      auto folder = app::scratch_folder(e, "blagajna");
      if (!folder) return folder.error();
      pretvoreno.emplace(e, *folder);
      const bool ima_libreoffice = progs.find("soffice").ok();
      auto converted = platform::xlsx::convert_xls(progs, e, path, *folder);
      if (converted)
        path = *converted;
      else if (ima_libreoffice)
        // LibreOffice is there and made nothing of the file.
        return odbijena(u.datoteka,
                        "nije radna knjiga programa Excel (.xls): LibreOffice je ne može "
                        "pretvoriti u .xlsx.");
      else
        greska = converted.error();
    }
    if (greska.ok()) {
      auto wb = platform::xlsx::workbook::open(path);
      if (!wb) {
        greska = wb.error();
        // A file of another kind or cut short changes nothing, not even
        // the tidy.
        if (pretvoreno)
          return odbijena(u.datoteka,
                          "je oštećena radna knjiga: LibreOffice ju je pretvorio u .xlsx koja se "
                          "ne može pročitati.");
        if (e.exists(path)) return nije_radna_knjiga(e, u.datoteka, greska);
      } else {
        auto r = procitaj_promet_blagajne(*wb);
        if (!r) {
          if (r.error().kind() == platform::error_kind::invalid_input)
            return status(platform::error_kind::invalid_input,
                          "Radna knjiga " + platform::file_name(u.datoteka) + ": " +
                              r.error().message() + " Ništa nije upisano.",
                          u.datoteka + ": " + r.error().context());
          return odbijena(u.datoteka,
                          "je oštećena radna knjiga: njezin prvi list ne može se pročitati.");
        }
        redovi = std::move(*r);
        const bool ima_prometa = std::any_of(redovi.begin(), redovi.end(),
                                             [](const redak_kase& k) { return !k.iznos.is_zero(); });
        if (!ima_prometa)
          return odbijena(u.datoteka,
                          "nema prometa blagajne: od 9. retka prvog lista nijedan redak nema "
                          "iznos u valuti u stupcu D.");
        // Each amount goes into a posting's debit or credit.
        const int f = t.fields().find("duguje");
        for (size_t i = 0; f >= 0 && i < redovi.size(); ++i)
          if (!redovi[i].iznos.to_field(t.fields()[f].width, t.fields()[f].decimals))
            return status(platform::error_kind::invalid_input,
                          "Radna knjiga " + platform::file_name(u.datoteka) + ": iznos " +
                              redovi[i].iznos.format(2, ',', '.') + " u ćeliji D" +
                              std::to_string(prvi_redak + static_cast<int>(i)) +
                              " ne stane u polje duguje (" +
                              std::to_string(t.fields()[f].width) + " znakova, " +
                              std::to_string(t.fields()[f].decimals) +
                              " decimale). Ništa nije upisano.",
                          u.datoteka);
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
