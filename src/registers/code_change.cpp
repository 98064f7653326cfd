#include "registers/code_change.h"

#include <algorithm>
#include <variant>

#include "data/code_match.h"
#include "data/dataset.h"
#include "platform/text.h"
#include "settings_record/catalogue.h"

namespace registers::detail {

namespace dbf = platform::dbf;
using platform::error_kind;
using platform::status;

const rewrite_words& account_words() {
  static const rewrite_words w = {
      .subject = "Broj računa",
      .changed = "promijenjen",
      .code = "Broj",
      .change_of = "Promjena broja računa",
      .old_code = "stari broj",
      .with = "s brojem",
      .with_that = "s tim brojem",
      .give_back = "vratite računu",
      .code_acc = "broj",
      .change_of_code = "promjenu broja",
      .register_label = "kpl",
      .failed_step = "KPL.zamjena.5.",
      .in_settings = "stari broj računa",
  };
  return w;
}

namespace {

uint64_t matching(const dbf::record_view& r, const rewrite_target& t, const std::string& key) {
  uint64_t mask = 0;
  for (size_t i = 0; i < t.fields.size(); ++i)
    if (platform::trim_right(r.raw(t.fields[i]), platform::field_padding) == key)
      mask |= uint64_t{1} << i;
  return mask;
}

// Changes the records `recnos` of `t` in turn, through its mirror when it
// has one: `change` sets the fields of each live record that `wanted`
// takes, and the record is written. The records are the ones the check
// found and locked, so no further pass over the table is needed.
status change_records(rewrite_target& t, const std::vector<uint32_t>& recnos,
                      const std::function<bool(const dbf::record_view&)>& wanted,
                      const std::function<status(dbf::record&)>& change) {
  for (uint32_t recno : recnos) {
    status st;
    if (t.mirror) {
      auto r = t.table->read(recno);
      if (!r) return r.error();
      if (r->deleted() || !wanted(r->view())) continue;
      if (st = change(*r); st.ok()) st = t.mirror->write(*r, data::mirror_typed_cell);
    } else {
      st = t.table->update(recno, [&](dbf::record& r) -> status {
        if (r.deleted() || !wanted(r.view())) return {};
        return change(r);
      });
    }
    if (!st.ok()) return st;
  }
  return {};
}

// Writes the new code into every field of `t` that holds the old one.
// `changed` follows each record as it is written, so that a failure knows
// exactly what is done.
status write_new(rewrite_target& t, std::string_view new_code) {
  t.attempted = true;
  if (t.nothing) {
    t.complete = true;
    return {};
  }
  std::optional<std::pair<uint32_t, uint64_t>> pending;
  std::string pending_stamp;
  auto settle = [&] {
    if (pending) {
      t.changed[pending->first] = pending->second;
      if (t.stamp_field >= 0) t.stamp_before.emplace(pending->first, pending_stamp);
    }
    pending.reset();
  };
  auto change = [&](dbf::record& r) -> status {
    // Called for the next record only after the previous one was written.
    settle();
    uint64_t mask = matching(r.view(), t, t.old_key);
    for (size_t i = 0; i < t.fields.size(); ++i)
      if (mask >> i & 1)
        if (auto st = r.set_text(t.fields[i], new_code); !st.ok()) return st;
    if (t.stamp_field >= 0) {
      pending_stamp = std::string(r.view().raw(t.stamp_field));
      if (auto st = r.set_stamp(r.fields()[t.stamp_field].name, t.stamp); !st.ok()) return st;
    }
    pending.emplace(r.recno(), mask);
    return {};
  };
  status st = change_records(
      t, t.hits, [&](const dbf::record_view& r) { return matching(r, t, t.old_key) != 0; }, change);
  if (st.ok()) {
    settle();
  } else if (pending) {
    // A record whose header stamp failed is written all the same: ask the
    // record what it holds.
    auto r = t.table->read(pending->first);
    uint64_t now = r ? matching(r->view(), t, t.new_key) & pending->second : pending->second;
    if (now) {
      t.changed[pending->first] = now;
      if (t.stamp_field >= 0) t.stamp_before.emplace(pending->first, pending_stamp);
    }
    pending.reset();
  }
  t.written = t.changed.size();
  t.complete = st.ok();
  return st;
}

// Sets back what `write_new` changed in `t`.
status set_back(rewrite_target& t, std::string_view old_code) {
  if (t.changed.empty()) return {};
  std::optional<uint32_t> pending;
  auto settle = [&] {
    if (pending) t.changed.erase(*pending);
    pending.reset();
  };
  auto revert = [&](dbf::record& r) -> status {
    settle();
    auto it = t.changed.find(r.recno());
    if (it == t.changed.end()) return {};
    uint64_t mask = it->second & matching(r.view(), t, t.new_key);
    for (size_t i = 0; i < t.fields.size(); ++i)
      if (mask >> i & 1)
        if (auto st = r.set_text(t.fields[i], old_code); !st.ok()) return st;
    if (auto s = t.stamp_before.find(r.recno()); s != t.stamp_before.end())
      if (auto st = r.set_raw(r.fields()[t.stamp_field].name, s->second); !st.ok()) return st;
    pending = r.recno();
    return {};
  };
  std::vector<uint32_t> recnos;
  for (const auto& [recno, mask] : t.changed) recnos.push_back(recno);
  status st = change_records(
      t, recnos, [](const dbf::record_view&) { return true; }, revert);
  if (st.ok()) {
    settle();
  } else if (pending) {
    auto r = t.table->read(*pending);
    if (r && (matching(r->view(), t, t.new_key) & t.changed[*pending]) == 0)
      t.changed.erase(*pending);
    pending.reset();
  }
  return st;
}

// What the user reads when a write failed half way.
std::string failure_text(const std::vector<rewrite_target>& targets, const rewrite_target& failed,
                         std::string_view old_code, std::string_view new_code, const status& cause,
                         const status& undo, const rewrite_words& w) {
  const std::string o(old_code), n(new_code);
  bool all_back = true;
  for (const auto& t : targets) all_back = all_back && t.changed.empty();
  if (all_back) {
    std::string done;
    for (const auto& t : targets) {
      if (!t.attempted || t.written == 0) continue;
      done += (done.empty() ? "" : ", ") + t.label +
              (t.label == w.register_label ? std::string() : " (" + records(t.written) + ")");
    }
    std::string text = w.subject + " " + o + " nije " + w.changed + " u " + n +
                       ": upis u tablicu " + failed.label + " nije uspio (" + cause.message() +
                       ").";
    if (!done.empty())
      text += " Promjene već upisane u " + done + " vraćene su na " + w.old_code +
              ", pa su podaci kao prije promjene.";
    return text;
  }
  std::string text = w.change_of + " " + o + " u " + n + " nije dovršena: upis u tablicu " +
                     failed.label + " nije uspio (" + cause.message() + "), a vraćanje na " +
                     w.old_code + " nije uspjelo (" + undo.message() + "). Stanje po tablicama:";
  bool register_new = false;
  for (const auto& t : targets) {
    size_t now_new = t.changed.size();
    size_t total = t.complete ? t.written : t.hits.size();
    if (t.label == w.register_label) register_new = now_new > 0;
    text += "\n- " + t.label + ": ";
    if (total == 0)
      text += "nema zapisa " + w.with_that;
    else if (now_new == 0)
      text += records(total) + " " + w.with + " " + o + " (nije promijenjeno)";
    else if (now_new >= total)
      text += records(now_new) + " " + w.with + " " + n + " (promijenjeno)";
    else
      text += records(now_new) + " " + w.with + " " + n + ", " + records(total - now_new) +
              " još " + w.with + " " + o;
  }
  // A repeated change finishes the rest; with the register already on the
  // new code, giving the record its old code back first makes that possible.
  if (register_new)
    text += "\nKad se uzrok greške otkloni, " + w.give_back + " " + n + " " + w.code_acc + " " + o +
            " i zatim ponovite " + w.change_of_code + " " + o + " u " + n + ".";
  else
    text += "\nKad se uzrok greške otkloni, ponovite " + w.change_of_code + " " + o + " u " + n +
            ": ona će promijeniti i zapise koji još imaju " + w.old_code + ".";
  return text;
}

}  // namespace

rewrite_target make_rewrite_target(std::string label, std::shared_ptr<dbf::table> t,
                                   data::mirrored_table* m, const std::vector<std::string>& names) {
  rewrite_target out;
  out.label = std::move(label);
  out.table = std::move(t);
  out.mirror = m;
  for (const auto& n : names)
    if (int f = out.table->fields().find(n); f >= 0) out.fields.push_back(f);
  return out;
}

std::string rewrite_refusal(const rewrite_words& w, std::string text) {
  return text + " " + w.subject + " nije " + w.changed + ".";
}

status check_rewrite(rewrite_target& t, std::string_view old_code, std::string_view new_code,
                     const rewrite_words& w) {
  if (t.table->read_only())
    return status(error_kind::locked,
                  rewrite_refusal(w, "Tablica " + t.label + " je otvorena samo za čitanje."),
                  t.label);
  const auto& page = t.table->fields().page();
  auto old_key = data::in_page(page, old_code);
  auto new_key = data::in_page(page, new_code);
  if (!new_key)
    return status(
        error_kind::invalid_input,
        rewrite_refusal(w, w.code + " " + std::string(new_code) + " ima znak koji tablica " +
                               t.label + " ne može zapisati."),
        t.label);
  t.new_key = *new_key;
  if (!old_key) {
    t.nothing = true;
    return {};
  }
  t.old_key = *old_key;
  uint64_t used = 0;
  auto st = t.table->scan([&](const dbf::record_view& r) {
    if (r.deleted()) return true;
    if (uint64_t m = matching(r, t, t.old_key)) {
      t.hits.push_back(r.recno());
      used |= m;
    }
    return true;
  });
  if (!st.ok()) return st;
  for (size_t i = 0; i < t.fields.size(); ++i) {
    if (!(used >> i & 1)) continue;
    dbf::record probe = t.table->blank();
    if (auto s = probe.set_text(t.fields[i], new_code); !s.ok())
      return status(
          error_kind::invalid_input,
          rewrite_refusal(w, w.code + " " + std::string(new_code) + " ne stane u polje " +
                                 t.table->fields()[t.fields[i]].name + " tablice " + t.label + "."),
          t.label + ": " + s.message());
  }
  return {};
}

status rewrite_targets_of(app::workspace& ws, const std::vector<mjesto>& places,
                          const rewrite_words& w, std::vector<rewrite_target>& out) {
  for (const auto& place : places) {
    auto t = ws.tables.get(place.tablica);
    if (!t) {
      // A table the data set lacks holds nothing to change; one that is
      // there but could not be opened might.
      if (ws.env().exists(data::table_path(ws.env(), ws.settings.korputbaze, place.tablica)))
        return status(error_kind::not_found,
                      rewrite_refusal(w, data::not_open(place.tablica).message()), place.tablica);
      continue;
    }
    out.push_back(
        make_rewrite_target(place.tablica, t, ws.tables.mirrored(place.tablica), place.polja));
  }
  return {};
}

status refresh_network_copies(app::workspace& ws, const rewrite_words& w) {
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()}) {
    if (!m->is_open() || !m->network()) continue;
    if (!ws.env().exists(data::table_path(ws.env(), ws.settings.korputbaze, m->name()))) continue;
    if (auto st = m->refresh(); !st.ok())
      return status(st.kind(),
                    rewrite_refusal(w, "Lokalna kopija tablice " + m->name() + " nije osvježena (" +
                                           st.message() + ")."),
                    st.context());
  }
  return {};
}

rewrite_locks::~rewrite_locks() {
  for (auto& [t, recno] : held_) (void)t->unlock_record(recno);
}

status rewrite_locks::take(const std::shared_ptr<dbf::table>& t, uint32_t recno) {
  if (t->exclusive() || t->holds_lock(recno)) return {};
  if (auto st = t->lock_record(recno); !st.ok()) return st;
  held_.emplace_back(t, recno);
  return {};
}

status rewrite_locks::take_all(const std::vector<rewrite_target>& targets, const rewrite_words& w) {
  for (const auto& t : targets)
    for (uint32_t r : t.hits)
      if (auto st = take(t.table, r); !st.ok())
        return status(st.kind(), rewrite_refusal(w, st.message()), t.label + ": " + st.context());
  return {};
}

status write_rewrites(const app::workspace& ws, std::vector<rewrite_target>& targets,
                      const std::string& old_code, const std::string& new_code,
                      const rewrite_words& w) {
  app::breadcrumb mrvica(ws);
  for (size_t i = 0; i < targets.size(); ++i) {
    rewrite_target& t = targets[i];
    status st = write_new(t, new_code);
    if (st.ok()) continue;
    mrvica(w.failed_step);
    status undo;
    if (auto s = set_back(targets.front(), old_code); !s.ok()) undo = s;
    for (size_t j = i + 1; j-- > 1;)
      if (auto s = set_back(targets[j], old_code); !s.ok() && undo.ok()) undo = s;
    return status(st.kind(), failure_text(targets, t, old_code, new_code, st, undo, w),
                  t.label + ": " + st.context());
  }
  return {};
}

void take_mirror_messages(app::workspace& ws, std::vector<std::string>& out) {
  for (auto* m : {&ws.tables.promet(), &ws.tables.kur(), &ws.tables.kir()})
    for (auto& text : m->take_messages()) out.push_back(std::move(text));
}

std::vector<std::string> settings_holding(const app::workspace& ws,
                                          const std::function<bool(std::string_view)>& names,
                                          std::string_view code) {
  std::vector<std::string> out;
  for (const auto& s : settings::catalogue()) {
    if (s.kind != settings::setting_kind::text || !names(s.name)) continue;
    const auto* member = std::get_if<std::string settings::record::*>(&s.place);
    if (member && platform::trim(ws.settings.*(*member), platform::field_padding) == code)
      out.emplace_back(s.name);
  }
  return out;
}

platform::result<zamjena_sifre> change_code(app::workspace& ws, const code_change& c,
                                            uint32_t recno, std::string_view stari,
                                            std::string_view novi) {
  const rewrite_words& w = *c.words;
  app::breadcrumb mrvica(ws, c.step + "start.");
  zamjena_sifre out;
  const std::string old_code(platform::trim_right(stari, platform::field_padding));
  const std::string new_code(platform::trim(novi, platform::field_padding));
  if (new_code.empty() || new_code == old_code) return out;

  auto table = ws.tables.require(c.alias);
  if (!table) return table.error();
  int f = (*table)->fields().find(c.field);
  if (f < 0)
    return status(error_kind::invalid_input,
                  rewrite_refusal(w, "Tablica " + c.alias + " nema polje " + c.field + "."),
                  c.alias);
  auto own = (*table)->read(recno);
  auto old_key = data::in_page((*table)->fields().page(), old_code);
  if (!own || own->deleted() || !old_key ||
      platform::trim_right(own->view().raw(f), platform::field_padding) != *old_key)
    return status(error_kind::not_found,
                  rewrite_refusal(w, w.code + " " + old_code + " više ne postoji."),
                  c.alias + ": " + std::to_string(recno));
  if (c.taken)
    if (auto st = c.taken(recno, new_code); !st.ok()) return st;

  mrvica(c.step + "1.");
  if (!old_code.empty())
    if (auto st = refresh_network_copies(ws, w); !st.ok()) return st;

  mrvica(c.step + "2.");
  std::vector<rewrite_target> targets;
  targets.push_back(make_rewrite_target(c.alias, *table, nullptr, {c.field}));
  std::vector<std::string> notes;
  if (!old_code.empty()) {
    if (auto st = rewrite_targets_of(ws, c.places, w, targets); !st.ok()) return st;
    for (auto& t : targets)
      if (auto st = check_rewrite(t, old_code, new_code, w); !st.ok()) return st;
    if (c.more)
      if (auto st = c.more(recno, old_code, new_code, targets, notes); !st.ok()) return st;
  } else if (auto st = check_rewrite(targets.front(), old_code, new_code, w); !st.ok()) {
    return st;
  }
  // The register's one record, whatever else holds the old code there.
  targets.front().hits = {recno};
  targets.front().nothing = false;

  mrvica(c.step + "3.");
  rewrite_locks locks;
  if (auto st = locks.take_all(targets, w); !st.ok()) return st;

  mrvica(c.step + "4.");
  if (auto st = write_rewrites(ws, targets, old_code, new_code, w); !st.ok()) return st;

  mrvica.ostavi(c.step + "end.");
  out.promijenjeno = true;
  for (const auto& t : targets) out.tablice.push_back({t.label, t.written});
  take_mirror_messages(ws, out.poruke);
  for (auto& n : notes) out.poruke.push_back(std::move(n));
  if (c.settings && !old_code.empty()) {
    out.postavke = settings_holding(ws, c.settings, old_code);
    if (!out.postavke.empty())
      out.poruke.push_back("Postavke " + joined(out.postavke) + " još imaju " + w.in_settings +
                           " " + old_code + "; promijenite ih u postavkama.");
  }
  return out;
}

std::string records(size_t n) {
  return std::to_string(n) + (n % 10 == 1 && n % 100 != 11 ? " zapis" : " zapisa");
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

}  // namespace registers::detail
