#include "registers/oje.h"

#include <algorithm>
#include <set>

#include "app/activity_log.h"
#include "app/menu.h"
#include "data/catalogue.h"
#include "platform/dbf/view.h"

namespace registers {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

result<uint32_t> zapis_jedinice(const app::workspace& ws, std::string_view soje) {
  auto oje = detail::open_table(ws, "oje");
  if (!oje) return oje.error();
  std::string_view code = detail::trim_right(soje);
  if (!detail::in_page((*oje)->fields().page(), code)) return uint32_t{0};
  dbf::view v(*oje);
  if (v.set_order("soje").ok()) {
    auto found = v.seek(code, true);
    if (!found) return found.error();
    return *found ? v.recno() : uint32_t{0};
  }
  return detail::record_holding(**oje, "soje", code);
}

std::string kojipoje(const app::workspace& ws, std::string_view soje) {
  const std::string none(100, ' ');
  if (detail::trim_right(soje).empty()) return none;
  auto recno = zapis_jedinice(ws, soje);
  if (!recno || *recno == 0) return none;
  auto r = ws.tables.get("oje")->read(*recno);
  return r ? r->text("poje") : none;
}

}  // namespace registers

namespace registers::oje {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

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
  };
  return w;
}

// Another live unit than `self` whose code equals `code` trimmed and in
// capitals; 0 when there is none.
result<uint32_t> other_live(dbf::table& oje, uint32_t self, std::string_view code) {
  const auto& page = oje.fields().page();
  auto wanted = detail::in_page(page, detail::trim(code));
  int f = oje.fields().find("soje");
  if (!wanted || f < 0) return uint32_t{0};
  const std::string key = detail::upper_page(page, *wanted);
  uint32_t out = 0;
  auto st = oje.scan([&](const dbf::record_view& r) {
    if (r.deleted() || r.recno() == self || detail::loose_code(page, r.raw(f)) != key) return true;
    out = r.recno();
    return false;
  });
  if (!st.ok()) return st;
  return out;
}

std::string entry(const app::pick_list& list, int position) {
  if (position <= 0) position = 1;
  return static_cast<size_t>(position) <= list.size() ? list[position - 1].text : std::string();
}

}  // namespace

status log_oje(app::workspace& ws, std::string_view action, std::string_view soje,
               std::string_view poje) {
  std::string line(action);
  line += ' ';
  line += detail::trim(soje);
  line += ' ';
  line += detail::trim(poje);
  return app::log_action(ws, line);
}

result<std::string> sljedeca_sifra(const app::workspace& ws) {
  auto oje = detail::open_table(ws, "oje");
  if (!oje) return oje.error();
  int f = (*oje)->fields().find("soje");
  if (f < 0) return status(error_kind::invalid_input, "Tablica oje nema polje soje.", "oje");
  const auto& page = (*oje)->fields().page();
  int64_t highest = 0;
  std::set<std::string, std::less<>> held;
  auto st = (*oje)->scan([&](const dbf::record_view& r) {
    std::string_view code = detail::trim_right(r.raw(f));
    held.insert(detail::loose_code(page, code));
    if (!r.deleted()) highest = std::max(highest, detail::numeric_value(code));
    return true;
  });
  if (!st.ok()) return st;
  int64_t next = highest + 1;
  while (held.count(std::to_string(next))) ++next;
  return std::to_string(next);
}

result<uint32_t> novioje(app::workspace& ws, std::string_view soje, std::string_view poje) {
  ws.procedura = "OJE.novi.";
  auto oje = detail::open_table(ws, "oje");
  if (!oje) return oje.error();
  const std::string code(detail::trim(soje));
  if (code.empty()) return status(error_kind::invalid_input, "", "oje: prazna šifra");
  auto other = other_live(**oje, 0, code);
  if (!other) return other.error();
  if (*other != 0) return status(error_kind::duplicate_key, sifra_postoji, "oje: " + code);
  dbf::record r = (*oje)->blank();
  for (status st : {r.set_text("soje", code), r.set_text("poje", detail::trim_right(poje))})
    if (!st.ok()) return st;
  auto recno = (*oje)->append(r);
  if (!recno) {
    if (recno.error().kind() == error_kind::duplicate_key)
      return status(error_kind::duplicate_key, sifra_postoji, "oje: " + code);
    return recno.error();
  }
  ws.okej = true;
  if (auto st = log_oje(ws, "OJE.NOVI", code, poje); !st.ok()) return st;
  return *recno;
}

status uredi(app::workspace& ws, uint32_t recno, const izmjena& m) {
  ws.procedura = "OJE.uredi.";
  auto oje = detail::open_table(ws, "oje");
  if (!oje) return oje.error();
  if (m.izvor && (*m.izvor < 1 || *m.izvor > 13))
    return status(error_kind::invalid_input, "Izvor financiranja nije na popisu.", "oje");
  if (m.kons && (*m.kons < 1 || *m.kons > 11))
    return status(error_kind::invalid_input, "Konsolidacijska grupa nije na popisu.", "oje");
  auto r = (*oje)->read(recno);
  if (!r || r->deleted())
    return status(error_kind::not_found, "Jedinica više ne postoji.",
                  "oje: " + std::to_string(recno));
  return (*oje)->update(recno, [&](dbf::record& rec) -> status {
    if (rec.deleted()) return status(error_kind::not_found, "Jedinica više ne postoji.", "oje");
    if (m.poje)
      if (auto st = rec.set_text("poje", detail::trim_right(*m.poje)); !st.ok()) return st;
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
  c.taken = [&ws](uint32_t self, const std::string& code) -> status {
    auto oje = detail::open_table(ws, "oje");
    if (!oje) return oje.error();
    auto other = other_live(**oje, self, code);
    if (!other) return other.error();
    if (*other == 0) return {};
    return status(error_kind::duplicate_key,
                  detail::rewrite_refusal(words(), "Jedinica " + code + " već postoji."),
                  "oje: " + code);
  };
  c.settings = [](std::string_view name) {
    return name == "korsucsoje" || name == "korsojeus" || name == "korsojeus1";
  };
  return detail::change_code(ws, c, recno, stari, novi);
}

std::string pitanje_brisanja(std::string_view soje) {
  return "Zaista želite poništiti jedinicu " + std::string(detail::trim(soje)) + " ?";
}

result<bool> ima_promet(app::workspace& ws, std::string_view soje) {
  return detail::posting_holds(ws, "soje", soje);
}

status brisi(app::workspace& ws, std::string_view soje) {
  ws.procedura = "OJE.brisi.";
  auto oje = detail::open_table(ws, "oje");
  if (!oje) return oje.error();
  auto has = ima_promet(ws, soje);
  if (!has) return has.error();
  if (*has) return status(error_kind::invalid_input, ima_promet_poruka, "oje");
  auto recno = zapis_jedinice(ws, soje);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(error_kind::not_found,
                  "Jedinica " + std::string(detail::trim(soje)) + " više ne postoji.", "oje");
  auto r = (*oje)->read(*recno);
  if (!r) return r.error();
  if (auto st = (*oje)->remove(*recno); !st.ok()) return st;
  return log_oje(ws, "OJE.BRIŠI", r->text("soje"), r->text("poje"));
}

result<promet_jedinice> prometi(const app::workspace& ws, std::string_view soje) {
  auto promet = detail::open_table(ws, "promet");
  if (!promet) return promet.error();
  promet_jedinice out;
  const std::string code(detail::trim_right(soje));
  std::string name;
  if (auto recno = zapis_jedinice(ws, code); recno && *recno != 0)
    if (auto r = ws.tables.get("oje")->read(*recno)) name = r->text("poje");
  out.imedok = detail::padded(name, data::width::name) + code;
  int datum = (*promet)->fields().find("datum");
  std::vector<std::pair<std::string, uint32_t>> found;
  auto st = detail::each_holding(**promet, "soje", code, [&](const dbf::record_view& r) {
    found.emplace_back(datum < 0 ? std::string() : std::string(r.raw(datum)), r.recno());
  });
  if (!st.ok()) return st;
  // Dates compare as their stored text (YYYYMMDD); one day in record order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& f : found) out.stavke.push_back(f.second);
  return out;
}

}  // namespace registers::oje
