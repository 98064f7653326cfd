#include "settings_record/files.h"

#include <utility>
#include <vector>

#include "platform/text.h"
#include "settings_record/catalogue.h"
#include "settings_record/difo_boje.h"
#include "settings_record/korfina.h"

namespace settings {

namespace {

using platform::error_kind;
using platform::mem_kind;
using platform::mem_value;
using platform::mem_variables;
using platform::status;

const char* kind_word(mem_kind k) {
  switch (k) {
    case mem_kind::text:
      return "tekst";
    case mem_kind::number:
      return "broj";
    case mem_kind::flag:
      return "da/ne";
    case mem_kind::day:
      return "datum";
  }
  return "?";
}

status wrong_kind(const std::string& label, const std::string& name, mem_kind found,
                  mem_kind wanted) {
  return status(error_kind::invalid_input,
                "Postavka " + name + " u datoteci " + label + " je " + kind_word(found) +
                    ", a treba biti " + kind_word(wanted) + "; ostaje prijašnja vrijednost.",
                label + ": " + name);
}

// Replaces the value of `name` or appends it, keeping the first position.
void upsert(mem_variables& vars, const std::string& name, const mem_value& v) {
  for (auto& [n, old] : vars)
    if (n == name) {
      old = v;
      return;
    }
  vars.emplace_back(name, v);
}

void erase_named(mem_variables& vars, std::string_view name) {
  std::erase_if(vars, [&](const auto& p) { return p.first == name; });
}

bool is_setting_name(std::string_view name) { return name.starts_with("kor"); }

// The member of a setting held as text (secrets, passwords and typed boxes
// always are).
std::string& text_of(record& r, const setting_info& s) {
  return r.**std::get_if<std::string record::*>(&s.place);
}
const std::string& text_of(const record& r, const setting_info& s) {
  return r.**std::get_if<std::string record::*>(&s.place);
}

// The name of colour `n` (1 to 4) in "boja.mem".
std::string colour_name(int n) { return "boja" + std::to_string(n); }

}  // namespace

store::store(platform::env& e, std::string program_dir, platform::secret_key key)
    : e_(e), dir_(std::move(program_dir)), key_(key) {}

std::string store::path_of(const char* file) const { return platform::join_path(dir_, file); }

void store::apply(record& r, const mem_variables& vars, const std::string& label,
                  std::vector<status>& warnings, mem_variables* set_aside) const {
  for (const auto& [name, v] : vars) {
    const setting_info* s = find_setting(name);
    if (!s) {
      // Only kor* names belong to the record; anything else a file holds
      // would never be saved again, so it is not taken in either.
      if (is_setting_name(name)) upsert(r.unknown, name, v);
      continue;
    }
    if (v.kind != file_kind(s->kind)) {
      warnings.push_back(wrong_kind(label, name, v.kind, file_kind(s->kind)));
      if (set_aside) upsert(*set_aside, name, v);
      continue;
    }
    if (set_aside) erase_named(*set_aside, name);
    switch (s->kind) {
      case setting_kind::secret: {
        std::string& text = text_of(r, *s);
        erase_named(r.sealed, name);
        if (platform::is_encrypted(v.text)) {
          auto plain = platform::decrypt_secret(key_, v.text, name);
          if (plain) {
            text = std::move(*plain);
          } else {
            warnings.push_back(std::move(plain).error().with_context(label + ": " + name));
            text.clear();
            r.sealed.emplace_back(name, v);
          }
        } else {
          // Still in the clear from an older file: taken as it is; the next
          // save encrypts it.
          text = v.text;
        }
        break;
      }
      case setting_kind::password: {
        std::string& text = text_of(r, *s);
        if (v.text.empty() || platform::is_password_hash(v.text)) {
          text = v.text;
        } else {
          // In the clear from an older file. Held as its hash from now on;
          // should hashing fail, the clear text stays in memory (never in a
          // file: the save hashes it or fails).
          auto hash = platform::hash_password(korfina_form(v.text));
          if (hash) {
            text = std::move(*hash);
          } else {
            warnings.push_back(hash.error().with_context(label + ": " + name));
            text = v.text;
          }
        }
        break;
      }
      case setting_kind::transient:
        text_of(r, *s).clear();
        break;
      default:
        assign(r, *s, v);
    }
  }
}

status store::restore_into(record& r, const std::string& path, const std::string& label,
                           std::vector<status>& warnings, mem_variables* set_aside) const {
  auto vars = platform::load_mem(e_, path);
  if (!vars) return vars.error();
  apply(r, *vars, label, warnings, set_aside);
  return status::success();
}

status store::restore(record& r, std::vector<status>& warnings) const {
  return restore_into(r, path_of(korisnik_mem), korisnik_mem, warnings, nullptr);
}

status store::restore_file(record& r, const std::string& path,
                           std::vector<status>& warnings) const {
  return restore_into(r, path, platform::file_name(path), warnings, nullptr);
}

platform::result<mem_variables> store::file_form(const record& r) const {
  mem_variables out;
  out.reserve(catalogue().size() + r.unknown.size());
  for (const auto& s : catalogue()) {
    std::string name(s.name);
    switch (s.kind) {
      case setting_kind::secret: {
        const std::string& plain = text_of(r, s);
        if (plain.empty()) {
          const mem_value* kept = platform::find_mem(r.sealed, name);
          out.emplace_back(name, kept ? *kept : mem_value::of_text(""));
          break;
        }
        auto sealed = platform::encrypt_secret(key_, plain, name);
        if (!sealed) return std::move(sealed).error().with_context(name);
        out.emplace_back(name, mem_value::of_text(std::move(*sealed)));
        break;
      }
      case setting_kind::password: {
        const std::string& held = text_of(r, s);
        if (held.empty() || platform::is_password_hash(held)) {
          out.emplace_back(name, mem_value::of_text(held));
          break;
        }
        auto hash = platform::hash_password(korfina_form(held));
        if (!hash) return std::move(hash).error().with_context(name);
        out.emplace_back(name, mem_value::of_text(std::move(*hash)));
        break;
      }
      case setting_kind::transient:
        out.emplace_back(name, mem_value::of_text(""));
        break;
      default:
        out.emplace_back(name, value_of(r, s));
    }
  }
  for (const auto& u : r.unknown) out.push_back(u);
  return out;
}

status store::save(const record& r) const {
  auto vars = file_form(r);
  if (!vars) return vars.error();
  return platform::save_mem(e_, path_of(korisnik_mem), *vars);
}

status store::save_boje(const boje& b) const {
  mem_variables vars;
  for (int n = 1; n <= 4; ++n)
    vars.emplace_back(colour_name(n), mem_value::of_number(*colour_of(b, n)));
  return platform::save_mem(e_, path_of(boja_mem), vars);
}

restore_report store::restore_at_start(record& r, boje& b, platform::date datod,
                                       platform::date datdo) const {
  restore_report rep;

  // The collation file comes with the program. Settings in it are older
  // than the defaults and give way to them.
  if (auto vars = platform::load_mem(e_, path_of(nsl2mjv_mem)); !vars) {
    rep.warnings.push_back(vars.error());
  } else {
    for (const auto& [name, v] : *vars) {
      if (is_setting_name(name)) continue;
      if (name == "yu") {
        if (v.kind == mem_kind::text)
          rep.yu = v.text;
        else
          rep.warnings.push_back(wrong_kind(nsl2mjv_mem, name, v.kind, mem_kind::text));
        continue;
      }
      rep.nsl2mjv.emplace_back(name, v);
    }
  }

  r = defaults(datod, datdo);

  b = boje{};
  if (auto vars = platform::load_mem(e_, path_of(boja_mem)); !vars) {
    rep.warnings.push_back(vars.error());
  } else {
    for (int n = 1; n <= 4; ++n) {
      const std::string name = colour_name(n);
      const mem_value* v = platform::find_mem(*vars, name);
      if (!v) continue;
      if (v->kind == mem_kind::number)
        *colour_of(b, n) = v->number;
      else
        rep.warnings.push_back(wrong_kind(boja_mem, name, v->kind, mem_kind::number));
    }
  }

  // These come only from the settings file or from the search for
  // programs, never from a default.
  r.korputbaze.clear();
  r.korputtp.clear();
  r.korputtk.clear();
  r.korputfirefox.clear();
  r.korputchrome.clear();
  r.korbrojkirod = 0;
  r.korbrojkirdo = 0;

  status st = restore_into(r, path_of(korisnik_mem), korisnik_mem, rep.warnings, &rep.set_aside);
  rep.korisnik_read = st.ok();
  // A missing settings file is a first start; a damaged one leaves the
  // defaults and, having no name, falls back to the copy below.
  if (!st.ok() && st.kind() != error_kind::not_found) rep.warnings.push_back(st);

  std::string name = platform::trimmed_right(r.korime1);
  if (name.empty() || name == "bezimena") {
    std::string copy = path_of(korisnik_copy_mem);
    if (e_.exists(copy)) {
      status cs = restore_into(r, copy, korisnik_copy_mem, rep.warnings, &rep.set_aside);
      rep.copy_read = cs.ok();
      if (!cs.ok()) rep.warnings.push_back(cs);
    }
    return rep;
  }

  // The copy keeps what was restored, before any repair: values set aside
  // for the repairs go into it as they were read.
  auto vars = file_form(r);
  if (!vars) {
    rep.warnings.push_back(vars.error().with_context(korisnik_copy_mem));
    return rep;
  }
  for (auto& [n, v] : *vars)
    if (const mem_value* aside = platform::find_mem(rep.set_aside, n)) v = *aside;
  // A copy that holds these bytes already is left as it is: most starts
  // restore what the last one did, and writing it again would only make the
  // start wait for the disk.
  const std::string copy = path_of(korisnik_copy_mem);
  status ws;
  if (auto fresh = platform::write_mem(*vars); !fresh) {
    ws = fresh.error().with_context(korisnik_copy_mem);
  } else if (auto held = e_.read_file(copy); !held || *held != *fresh) {
    ws = e_.write_file_atomic(copy, *fresh);
  }
  rep.copy_written = ws.ok();
  if (!ws.ok()) rep.warnings.push_back(ws);
  return rep;
}

}  // namespace settings
