#include "app/login.h"

#include "app/activity_log.h"
#include "app/texts.h"
#include "platform/dbf/view.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace app {

namespace dbf = platform::dbf;

namespace {

// The undeleted user of that name (trailing blanks aside), 0 when none.
uint32_t find_user(const std::shared_ptr<dbf::table>& vod, const std::string& name) {
  int f = vod->fields().find("imevod");
  const std::string wanted = platform::trimmed_right(name);
  uint32_t found = 0;
  (void)vod->scan([&](const dbf::record_view& r) {
    if (!r.deleted() && r.text(f) == wanted) found = r.recno();
    return found == 0;
  });
  return found;
}

const std::string& table_of(const workspace& ws) { return ws.ha.empty() ? default_ha() : ws.ha; }

}  // namespace

const std::string& default_ha() {
  // A fixed permutation of the printable characters: what older versions
  // stored cannot be read back as typed, and the table is the same wherever
  // it is used.
  static const std::string table = [] {
    std::string t(140, ' ');
    for (int c = 1; c <= 140; ++c)
      t[static_cast<size_t>(c - 1)] = static_cast<char>(33 + (c * 37) % 94);
    return t;
  }();
  return table;
}

std::string scramble(std::string_view text, std::string_view ha) {
  std::string out(text);
  for (char& ch : out) {
    unsigned c = static_cast<unsigned char>(ch);
    if (c >= 1 && c <= ha.size() && c <= 140) ch = ha[c - 1];
  }
  return out;
}

bool enters_without_password(const workspace& ws, size_t row) {
  if (row < 1 || row > ws.arvod.size()) return false;
  auto vod = ws.tables.get("vod");
  if (!vod) return false;
  uint32_t recno = find_user(vod, ws.arvod[row - 1].name);
  if (!recno) return false;
  auto r = vod->read(recno);
  return r && platform::trimmed(r->text("pwd")).empty() &&
         platform::trimmed(r->text("pwdhash")).empty();
}

login_outcome check_login(workspace& ws, const login_attempt& a) {
  app::breadcrumb mrvica(ws, "VERUDIDIV.login.1.");
  if (a.row < 1 || a.row > ws.arvod.size()) return login_outcome::nothing;
  const std::string name = ws.arvod[a.row - 1].name;
  ws.ime_ = name;
  ws.settings.korime_ = platform::trimmed_right(name);
  if (!platform::trimmed(ws.settings.korime1).empty()) {
    if (auto st = ws.save_settings(); !st.ok()) (void)ws.report(st);
  }
  auto vod = ws.tables.get("vod");
  if (!vod) return login_outcome::nothing;
  uint32_t recno = find_user(vod, name);
  if (!recno) return login_outcome::nothing;
  auto user = vod->read(recno);
  if (!user) return login_outcome::nothing;

  const std::string typed = platform::trimmed(a.typed);
  const std::string hash = platform::trimmed(user->text("pwdhash"));
  const std::string old = platform::trimmed(user->text("pwd"));
  bool good = false;
  if (!hash.empty()) {
    good = !typed.empty() && platform::verify_password(hash, typed);
  } else if (old.empty()) {
    // No password: an empty box lets in, but only when left with Enter.
    good = typed.empty() && a.by_enter;
  } else if (!typed.empty()) {
    auto bytes = vod->fields().page().from_utf8(typed);
    good =
        bytes && scramble(*bytes, table_of(ws)) == vod->fields().page().from_utf8(old).value_or("");
    if (good) {
      // The scrambled form goes; from now on only the hash is kept.
      auto h = platform::hash_password(typed);
      if (h && user->has("pwdhash")) {
        auto st = vod->update(recno, [&](dbf::record& r) {
          if (auto s = r.set_text("pwdhash", *h); !s.ok()) return s;
          return r.set_text("pwd", "");
        });
        if (!st.ok()) (void)ws.report(st, {"vod", recno});
      }
    }
  }
  if (good) {
    (void)log_long(ws, "ulazim u program");
    return login_outcome::good;
  }
  if (typed.empty()) return login_outcome::nothing;
  (void)log_long(ws, wrong_password);
  return login_outcome::wrong;
}

}  // namespace app
