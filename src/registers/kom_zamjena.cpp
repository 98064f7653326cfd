#include "registers/kom_zamjena.h"

#include "data/catalogue.h"
#include "data/code_match.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/code_change.h"

namespace registers::kom {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

// The other partner than `recno` whose code equals `code` loosely (trimmed,
// in capitals), deleted ones included: its record number and whether it is
// deleted; 0 when there is none.
result<std::pair<uint32_t, bool>> other_holding(dbf::table& kom, uint32_t recno,
                                                const std::string& code) {
  const auto& page = kom.fields().page();
  auto wanted = data::in_page(page, code);
  int f = kom.fields().find("skom");
  std::pair<uint32_t, bool> out{0, false};
  if (!wanted || f < 0) return out;
  const std::string key = page.upper(*wanted);
  auto st = kom.scan([&](const dbf::record_view& r) {
    if (r.recno() == recno || data::loose_code(page, r.raw(f)) != key) return true;
    // A live holder is the one to name.
    if (out.first == 0 || !r.deleted()) out = {r.recno(), r.deleted()};
    return r.deleted();
  });
  if (!st.ok()) return st;
  return out;
}

// The pupils' table of the pupils' program: its pupils that hold the old
// code get the new one and the time of the change.
status pupils(const app::workspace& ws, uint32_t recno, const std::string& old_code,
              const std::string& new_code, std::vector<detail::rewrite_target>& targets,
              std::vector<std::string>& notes) {
  const auto& w = rijeci_komitenta();
  std::string pupil;
  if (auto kom = ws.tables.get("kom"))
    if (auto r = kom->read(recno); r.ok())
      pupil = platform::trim(r->text("sifracov"), platform::field_padding);
  std::string dir(platform::trim(ws.settings.korputsuc, platform::field_padding));
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  platform::env& e = ws.env();
  const std::string path = dir.empty() ? std::string() : data::table_path(e, dir, "ljudi");
  if (path.empty() || !e.exists(path)) {
    // Only a partner that stands for a pupil is missed there.
    if (!pupil.empty())
      notes.push_back("Tablica učenika ljudi.dbf nije pronađena u mapi " + dir + ", pa učenik " +
                      pupil + " još ima šifru komitenta " + old_code + ".");
    return {};
  }
  const data::table_entry* entry = data::find_table("ljudi");
  // A pupil the pupils' program holds stays held while its window is open:
  // waiting long for it only keeps the user waiting for the refusal.
  auto t = dbf::table::open(
      e, path,
      {.tags = entry ? entry->def.tags : std::vector<dbf::tag_def>{}, .lock_timeout_ms = 2000});
  if (!t)
    return status(t.error().kind(),
                  detail::rewrite_refusal(w, "Tablica učenika " + path + " se ne može otvoriti (" +
                                                 t.error().message() + ")."),
                  t.error().context());
  detail::rewrite_target pupils = detail::make_rewrite_target("ljudi", *t, nullptr, {"skom"});
  if (pupils.fields.empty()) return {};
  const dbf::layout& l = (*t)->fields();
  // The pupils' program reads the time of a pupil's last change; a table
  // that keeps it in another form is left without it.
  if (int f = l.find("dzp"); f >= 0 && l[f].type == dbf::field_type::datetime) {
    pupils.stamp_field = f;
    pupils.stamp = e.now();
  }
  if (auto st = detail::check_rewrite(pupils, old_code, new_code, w); !st.ok()) return st;
  // The pupil that stands for this partner, when it names another partner.
  if (!pupil.empty()) {
    auto at = data::record_holding(**t, "sifracov", pupil);
    if (!at) return at.error();
    if (*at != 0) {
      auto r = (*t)->read(*at);
      if (!r) return r.error();
      std::string holds(platform::trim(r->text("skom"), platform::field_padding));
      if (holds != old_code)
        notes.push_back("Učenik " + pupil + " u tablici učenika ima šifru komitenta " +
                        (holds.empty() ? std::string("praznu") : holds) + ", pa nije promijenjen.");
    }
  }
  targets.push_back(std::move(pupils));
  return {};
}

}  // namespace

const std::vector<detail::mjesto>& mjesta_komitenta() {
  static const std::vector<detail::mjesto> places = {
      {"promet", {"skom"}},
      {"kur", {"skom"}},
      {"kir", {"skom"}},
      // Offers keep the layout of outgoing invoices and become invoices.
      {"kpo", {"skom"}},
      // Contracts and purchase orders: the invoices linked to them are
      // summed per partner.
      {"ugo", {"skom"}},
      // Rows of an import that will become outgoing invoices.
      {"pogodius", {"skom"}},
      // The OPZ-STAT-1 rows, which are filled again from the invoices.
      {"opzstat1", {"skom"}},
  };
  return places;
}

const detail::rewrite_words& rijeci_komitenta() {
  static const detail::rewrite_words w = {
      .subject = "Šifra komitenta",
      .changed = "promijenjena",
      .code = "Šifra",
      .change_of = "Promjena šifre komitenta",
      .old_code = "staru šifru",
      .with = "sa šifrom",
      .with_that = "s tom šifrom",
      .give_back = "vratite komitentu",
      .code_acc = "šifru",
      .change_of_code = "promjenu šifre",
      .register_label = "kom",
      .failed_step = "KOM.zamjena.5.",
      .in_settings = "staru šifru",
  };
  return w;
}

result<detail::zamjena_sifre> promijeni_sifru(app::workspace& ws, uint32_t recno,
                                              std::string_view stari, std::string_view novi) {
  detail::code_change c;
  c.alias = "kom";
  c.field = "skom";
  c.places = mjesta_komitenta();
  c.words = &rijeci_komitenta();
  c.step = "KOM.zamjena.";
  c.taken = [&ws](uint32_t self, const std::string& code) -> status {
    auto kom = ws.tables.require("kom");
    if (!kom) return kom.error();
    auto other = other_holding(**kom, self, code);
    if (!other) return other.error();
    if (other->first == 0) return {};
    const auto& w = rijeci_komitenta();
    if (!other->second)
      return status(error_kind::duplicate_key,
                    detail::rewrite_refusal(w, "Komitent " + code + " već postoji."),
                    "kom: " + code);
    return status(error_kind::duplicate_key,
                  detail::rewrite_refusal(w, "Šifru " + code +
                                                 " ima izbrisani komitent, a njegovi računi i "
                                                 "ugovori još je nose."),
                  "kom: " + code + " (izbrisani zapis " + std::to_string(other->first) + ")");
  };
  c.more = [&ws](uint32_t self, const std::string& old_code, const std::string& new_code,
                 std::vector<detail::rewrite_target>& targets, std::vector<std::string>& notes) {
    return pupils(ws, self, old_code, new_code, targets, notes);
  };
  c.settings = [](std::string_view name) {
    return name == "korsucskom" || name == "korsamojedanskom" || name == "korskom";
  };
  return detail::change_code(ws, c, recno, stari, novi);
}

}  // namespace registers::kom
