#include "registers/kpl_zamjena.h"

#include <set>

#include "app/workspace.h"
#include "data/catalogue.h"
#include "data/code_match.h"
#include "data/dataset.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "registers/code_change.h"
#include "registers/code_entry.h"
#include "registers/kpl.h"
#include "registers/line_fields.h"

namespace registers::kpl {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::result;
using platform::status;

namespace {

using detail::add_family;
using detail::kir_lines;
using detail::kur_lines;

std::vector<std::string> invoice_fields(bool incoming) {
  std::vector<std::string> f;
  if (incoming) {
    add_family(f, "racund", kur_lines);
    add_family(f, "racunp", kur_lines);
  } else {
    add_family(f, "racund", kir_lines);
    add_family(f, "racunp", kir_lines);
    // The revenue accounts an outgoing invoice posts to when it is posted
    // or paid: an invoice must not post to a number the chart gave up.
    add_family(f, "prihod", kir_lines);
  }
  return f;
}

std::vector<std::string> template_fields() {
  std::vector<std::string> f;
  add_family(f, "racund", kir_lines, "kir");
  add_family(f, "racunp", kir_lines, "kir");
  add_family(f, "racund", kur_lines, "kur");
  add_family(f, "racunp", kur_lines, "kur");
  add_family(f, "prihod", kir_lines);
  return f;
}

std::string refusal(std::string text) {
  return detail::rewrite_refusal(detail::account_words(), std::move(text));
}

using target = detail::rewrite_target;

// The plan and budget line files of the data set, each with its catalogue
// entry.
struct plan_file {
  std::string path;
  const data::table_entry* entry = nullptr;
};

result<std::vector<plan_file>> plan_files(const app::workspace& ws) {
  std::vector<plan_file> out;
  std::set<std::string> seen;
  const std::string& dir = ws.settings.korputbaze;
  for (const char* alias : {"fpl", "proracun"}) {
    auto t = ws.tables.get(alias);
    if (!t) {
      if (ws.env().exists(data::table_path(ws.env(), dir, alias)))
        return status(error_kind::not_found, refusal(data::not_open(alias).message()), alias);
      continue;
    }
    int f = t->fields().find("codefpl");
    if (f < 0) continue;
    std::vector<std::string> codes;
    auto st = t->scan([&](const dbf::record_view& r) {
      if (!r.deleted()) codes.emplace_back(platform::trim(r.text(f), platform::field_padding));
      return true;
    });
    if (!st.ok()) return st;
    bool budget = std::string_view(alias) == "proracun";
    for (const auto& code : codes) {
      if (code.empty()) continue;
      for (const char* kind : {"pr", "ra"}) {
        std::string path = data::table_path(ws.env(), dir, kind + code);
        if (!ws.env().exists(path) || !seen.insert(path).second) continue;
        const char* entry = !budget                          ? "fpl_stavke"
                            : std::string_view(kind) == "pr" ? "proracun_prihodi"
                                                             : "proracun_rashodi";
        out.push_back({path, data::find_table(entry)});
      }
    }
  }
  return out;
}

// Whether another live account, or a live posting, has a number that begins
// with `old_number` and is longer: then the number is still a group of
// others, and the plan rows that sum by it must stay.
result<bool> still_a_group(const app::workspace& ws, std::string_view old_number) {
  for (const char* alias : {"kpl", "promet"}) {
    auto t = ws.tables.require(alias);
    if (!t) return t.error();
    int f = (*t)->fields().find("racun");
    auto key = data::in_page((*t)->fields().page(), old_number);
    if (f < 0 || !key) continue;
    bool found = false;
    auto st = (*t)->scan([&](const dbf::record_view& r) {
      if (r.deleted()) return true;
      std::string_view v = platform::trim_right(r.raw(f), platform::field_padding);
      found = v.size() > key->size() && v.substr(0, key->size()) == *key;
      return !found;
    });
    if (!st.ok()) return st;
    if (found) return true;
  }
  return false;
}

// The plan and budget line files with rows of the old number. Each row
// sums the postings of every account that begins with its number, so a row
// follows the account only when no other account or posting still begins
// with the old number; otherwise the file is named in `kept`. A plan that
// would end with two rows of one account refuses the change.
status plan_targets(const app::workspace& ws, const std::string& old_number,
                    const std::string& new_number, std::vector<target>& out,
                    std::vector<std::string>& kept) {
  auto files = plan_files(ws);
  if (!files) return files.error();
  std::vector<target> plans;
  for (const auto& f : *files) {
    auto t = dbf::table::open(ws.env(), f.path,
                              {.tags = f.entry ? f.entry->def.tags : std::vector<dbf::tag_def>{}});
    if (!t)
      return status(t.error().kind(),
                    refusal("Datoteka plana " + platform::file_name(f.path) +
                            " se ne može otvoriti (" + t.error().message() + ")."),
                    t.error().context());
    target p = detail::make_rewrite_target(platform::file_name(f.path), *t, nullptr, {"racun"});
    if (p.fields.empty()) continue;
    if (auto st = detail::check_rewrite(p, old_number, new_number, detail::account_words());
        !st.ok())
      return st;
    if (!p.hits.empty()) plans.push_back(std::move(p));
  }
  if (plans.empty()) return {};
  auto group = still_a_group(ws, old_number);
  if (!group) return group.error();
  for (auto& p : plans) {
    if (*group) {
      kept.push_back(p.label);
      continue;
    }
    bool clash = false;
    auto st = p.table->scan([&](const dbf::record_view& r) {
      clash = false;
      if (!r.deleted())
        for (int f : p.fields)
          clash = clash || platform::trim_right(r.raw(f), platform::field_padding) == p.new_key;
      return !clash;
    });
    if (!st.ok()) return st;
    if (clash)
      return status(
          error_kind::invalid_input,
          refusal("U planu " + p.label + " već postoji red s računom " + new_number + "."),
          p.label);
    out.push_back(std::move(p));
  }
  return {};
}

// The note on the plans that kept the old number.
std::string plans_note(const std::string& old_number, const std::vector<std::string>& kept) {
  return "Redovi planova s brojem " + old_number +
         " nisu promijenjeni jer taj broj i dalje počinje brojeve drugih računa ili stavki (" +
         detail::joined(kept) + ").";
}

}  // namespace

const std::vector<mjesto>& mjesta_racuna() {
  static const std::vector<mjesto> places = {
      {"kpl", {"racun"}},
      {"promet", {"racun"}},
      {"kur", invoice_fields(true)},
      {"kir", invoice_fields(false)},
      {"kom", template_fields()},
      // Offers keep the layout of outgoing invoices and become invoices.
      {"kpo", invoice_fields(false)},
      {"fakture", {"racund", "racunp", "prihod"}},
      {"prometm", {"racun"}},
      {"pr42", {"konto4", "konto2"}},
      {"pr169", {"konto1", "konto9", "konto6"}},
      {"plan", {"racun"}},
  };
  return places;
}

std::string pitanje_zamjene(std::string_view stari, std::string_view novi) {
  return registers::pitanje_zamjene(stari, novi);
}

result<zamjena_racuna> promijeni_broj(app::workspace& ws, std::string_view stari,
                                      std::string_view novi) {
  app::breadcrumb mrvica(ws, "KPL.zamjena.start.");
  zamjena_racuna out;
  const std::string old_number(platform::trim_right(stari, platform::field_padding));
  const std::string new_number(platform::trim(novi, platform::field_padding));
  if (new_number.empty() || new_number == old_number) return out;
  // The chart is changed by its number; the engine by the account's record.
  auto recno = zapis_racuna(ws, old_number);
  if (!recno) return recno.error();
  if (*recno == 0)
    return status(error_kind::not_found, refusal("Račun " + old_number + " više ne postoji."),
                  "kpl");

  detail::code_change c;
  c.alias = "kpl";
  c.field = "racun";
  // The chart's own record is the engine's; the plans follow in `more`.
  for (const auto& place : mjesta_racuna())
    if (place.tablica != "kpl" && place.tablica != "plan") c.places.push_back(place);
  c.words = &detail::account_words();
  c.step = "KPL.zamjena.";
  c.taken = [&ws](uint32_t, const std::string& number) -> status {
    auto other = zapis_racuna(ws, number);
    if (!other) return other.error();
    if (*other == 0) return {};
    return status(error_kind::duplicate_key, refusal("Račun " + number + " već postoji."),
                  "kpl: " + number);
  };
  c.more = [&ws, &out](uint32_t, const std::string& old_code, const std::string& new_code,
                       std::vector<target>& targets, std::vector<std::string>& notes) -> status {
    if (auto st = plan_targets(ws, old_code, new_code, targets, out.planovi); !st.ok()) return st;
    if (!out.planovi.empty()) notes.push_back(plans_note(old_code, out.planovi));
    return {};
  };
  c.settings = [](std::string_view name) {
    return name.starts_with("korrac") || name.starts_with("korkonto") ||
           name.starts_with("korsucracun") || name.starts_with("korsucprihod");
  };
  auto done = detail::change_code(ws, c, *recno, old_number, new_number);
  if (!done) return done.error();
  out.promijenjeno = done->promijenjeno;
  out.tablice = std::move(done->tablice);
  out.postavke = std::move(done->postavke);
  out.poruke = std::move(done->poruke);
  return out;
}

}  // namespace registers::kpl
