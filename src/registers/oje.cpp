/*
 * Ties the units register to the shared register code in registers::detail: the functions here
 * supply the unit descriptor, field names, messages and log labels, while the detail functions
 * find and change the records. Lookups and deletion go by code; an edit or a code change is given
 * the record number. A code change is described in promijeni_sifru, which takes its list of tables
 * and fields from mjesta_jedinice and its wording from words(). Failures travel back to the caller
 * as result or status values.
 */
#include "registers/oje.h"

#include <algorithm>

#include "app/pick_lists.h"
#include "data/catalogue.h"
#include "platform/dbf/view.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/line_fields.h"
#include "registers/postings_of_code.h"
#include "registers/records.h"

namespace registers {

using platform::result;

// A missing unit is a successful result holding 0, so a caller has to test for an error and for 0
// separately, as prometi does.
result<uint32_t> zapis_jedinice(const app::workspace& ws, std::string_view soje) {
  return detail::live_record(ws, detail::jedinice, soje);
}

std::string kojipoje(const app::workspace& ws, std::string_view soje) {
  return detail::live_name(ws, detail::jedinice, soje, std::string(100, ' '));
}

}  // namespace registers

namespace registers::oje {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// Wording the shared code change uses in its messages about units. The object is static because
// code_change keeps only a pointer to it, which must stay valid after this function returns.
const detail::rewrite_words& words() {
  static const detail::rewrite_words w = {
      .subject = "Šifra jedinice",
      .changed = "promijenjena",
      .code = "Šifra",
      .change_of = "Promjena šifre jedinice",
      .old_code = "staru šifru",
      .with = "sa šifrom",
      .with_that = "s tom šifrom",
      .give_back = "vratite jedinici",
      .code_acc = "šifru",
      .change_of_code = "promjenu šifre",
      .register_label = "oje",
      .failed_step = "OJE.zamjena.5.",
      .in_settings = "staru šifru",
  };
  return w;
}

// Pick-list positions count from 1. A stored 0, or anything lower, is read as 1, and a position
// past the end gives an empty string instead of reading outside the list: with 13 entries, 13
// reads index 12 and 14 yields an empty name.
std::string entry(const app::pick_list& list, int position) {
  if (position <= 0) position = 1;
  return static_cast<size_t>(position) <= list.size() ? list[position - 1].text : std::string();
}

}  // namespace

status log_oje(const app::workspace& ws, std::string_view action, std::string_view soje,
               std::string_view poje) {
  return detail::log_line(ws, action, soje, poje);
}

result<std::string> sljedeca_sifra(const app::workspace& ws) {
  return detail::next_code(ws, detail::jedinice);
}

result<uint32_t> novioje(const app::workspace& ws, std::string_view soje, std::string_view poje) {
  app::breadcrumb mrvica(ws, "OJE.novi.");
  return detail::add_record(ws, detail::jedinice, soje, poje, sifra_postoji, "OJE.NOVI");
}

status uredi(const app::workspace& ws, uint32_t recno, const izmjena& m) {
  app::breadcrumb mrvica(ws, "OJE.uredi.");
  // Positions are checked before the record is touched. 0 is refused here although entry() accepts
  // a stored 0, so an edit cannot put a unit back to "never chosen".
  if (m.izvor && (*m.izvor < 1 || *m.izvor > 13))
    return status(error_kind::invalid_input, "Izvor financiranja nije na popisu.", "oje");
  if (m.kons && (*m.kons < 1 || *m.kons > 11))
    return status(error_kind::invalid_input, "Konsolidacijska grupa nije na popisu.", "oje");
  return detail::update_live(
      ws, detail::jedinice, recno, "Jedinica više ne postoji.", [&](dbf::record& rec) -> status {
        if (m.poje)
          if (auto st =
                  rec.set_text("poje", platform::trim_right(*m.poje, platform::field_padding));
              !st.ok())
            return st;
        if (m.izvor)
          if (auto st = rec.set_number("izvor", *m.izvor); !st.ok()) return st;
        if (m.kons)
          if (auto st = rec.set_number("kons", *m.kons); !st.ok()) return st;
        return {};
      });
}

std::string ime_izvora(const app::workspace& ws, int izvor) {
  return entry(app::arizvori(ws), izvor);
}

std::string ime_grupe(const app::workspace& ws, int kons) { return entry(app::arkons(ws), kons); }

const std::vector<detail::mjesto>& mjesta_jedinice() {
  static const std::vector<detail::mjesto> places = [] {
    using detail::add_family;
    using detail::kir_lines;
    using detail::kur_lines;
    // The first line's field has no suffix, so kur gets soje, soje2 to soje9, soje0, sojea and
    // sojeb, and kir gets soje, soje2 to soje8. In kom both families share one list, told apart by
    // their endings (sojekur, soje2kur; sojekir, soje2kir), 20 fields in all.
    std::vector<std::string> kur, kir, kom;
    add_family(kur, "soje", kur_lines, "", true);
    add_family(kir, "soje", kir_lines, "", true);
    add_family(kom, "soje", kur_lines, "kur", true);
    add_family(kom, "soje", kir_lines, "kir", true);
    return std::vector<detail::mjesto>{
        {"kpl", {"soje"}},
        {"promet", {"soje"}},
        {"kur", kur},
        {"kir", kir},
        {"kom", kom},
        // Offers keep the layout of outgoing invoices and become invoices.
        {"kpo", kir},
        {"fakture", {"soje"}},
    };
  }();
  return places;
}

result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                              std::string_view stari, std::string_view novi) {
  detail::code_change c;
  c.alias = "oje";
  c.field = "soje";
  c.places = mjesta_jedinice();
  c.words = &words();
  c.step = "OJE.zamjena.";
  c.taken = detail::live_code_taken(ws, detail::jedinice, words(), "Jedinica");
  // Picks out by name the settings that count as holding a unit code. A further setting that
  // stores one has to be added to this list to be recognised.
  c.settings = [](std::string_view name) {
    return name == "korsucsoje" || name == "korsojeus" || name == "korsojeus1";
  };
  return detail::change_code(ws, c, recno, stari, novi);
}

std::string pitanje_brisanja(std::string_view soje) {
  return "Zaista želite poništiti jedinicu " +
         std::string(platform::trim(soje, platform::field_padding)) + " ?";
}

result<bool> ima_promet(app::workspace& ws, std::string_view soje) {
  return detail::posting_holds(ws, "soje", soje);
}

status brisi(app::workspace& ws, std::string_view soje) {
  app::breadcrumb mrvica(ws, "OJE.brisi.");
  return detail::delete_unposted(ws, detail::jedinice, soje, ima_promet_poruka, "Jedinica",
                                 "OJE.BRIŠI");
}

result<promet_jedinice> prometi(const app::workspace& ws, std::string_view soje) {
  auto promet = ws.tables.require("promet");
  if (!promet) return promet.error();
  promet_jedinice out;
  const std::string code(platform::trim_right(soje, platform::field_padding));
  std::string name;
  // A failed lookup, a result of 0 and a failed read all just leave the name empty. The postings
  // are still listed, because they are found by the code and not through the unit's record.
  if (auto recno = zapis_jedinice(ws, code); recno && *recno != 0)
    if (auto r = ws.tables.get("oje")->read(*recno)) name = r->text("poje");
  out.imedok = platform::joined_by_blank(name, code);
  auto stavke = detail::postings_by_date(**promet, "soje", code);
  if (!stavke) return stavke.error();
  out.stavke = std::move(*stavke);
  return out;
}

}  // namespace registers::oje
