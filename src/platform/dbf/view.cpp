#include "platform/dbf/view.h"

#include "platform/dbf/order.h"

namespace platform::dbf {

view::view(std::shared_ptr<table> t) : t_(std::move(t)) {}

status view::set_order(std::string_view tag) {
  if (!tag.empty()) {
    auto o = t_->order_of(tag);
    if (!o) return o.error();
    order_ = (*o)->name();
  } else {
    order_.clear();
  }
  // The current record stays current in the new order.
  if (!eof()) {
    uint32_t keep = recno_;
    return land(keep);
  }
  return {};
}

void view::set_filter(std::function<bool(const record_view&)> keep) { keep_ = std::move(keep); }

status view::set_filter(std::string_view condition) {
  auto e = expression::compile(condition, t_->fields());
  if (!e) return e.error();
  if (e->kind() != value_kind::logical)
    return status(error_kind::invalid_input,
                  "Filter „" + std::string(condition) + "“ nije logički izraz.", t_->path());
  auto shared = std::make_shared<expression>(std::move(*e));
  keep_ = [shared](const record_view& r) { return shared->test(r); };
  return {};
}

void view::clear_filter() { keep_ = nullptr; }

bool view::visible(const record_view& r) const {
  if (!show_deleted_ && r.deleted()) return false;
  return !keep_ || keep_(r);
}

status view::land(uint32_t recno) {
  if (recno == 0) {
    recno_ = 0;
    current_ = record();
    entry_.clear();
    return {};
  }
  auto r = t_->read(recno);
  if (!r) return r.error();
  current_ = std::move(*r);
  recno_ = recno;
  bof_ = false;
  entry_.clear();
  if (!order_.empty()) {
    auto o = t_->order_of(order_);
    if (!o) return o.error();
    if (!(*o)->entry_of(current_.view(), entry_)) entry_.clear();
  }
  return {};
}

status view::walk_record_order(uint32_t from, int step) {
  uint32_t n = t_->count();
  for (int64_t i = from; i >= 1 && i <= static_cast<int64_t>(n); i += step) {
    auto r = t_->peek(static_cast<uint32_t>(i));
    if (!r) return r.error();
    if (visible(*r)) return land(static_cast<uint32_t>(i));
  }
  if (step < 0) bof_ = true;
  return land(0);
}

status view::walk_order_from(const std::string& probe, bool after, int step) {
  auto o = t_->order_of(order_);
  if (!o) return o.error();
  order& ord = **o;
  order::pos p;
  if (step > 0) {
    p = probe.empty() ? ord.begin() : (after ? ord.upper_bound(probe) : ord.lower_bound(probe));
  } else {
    p = probe.empty() ? ord.end() : ord.lower_bound(probe);
    if (!ord.prev(p)) {
      bof_ = true;
      return land(0);
    }
  }
  for (;;) {
    if (p == ord.end()) return land(0);
    auto r = t_->peek(ord.recno_at(p));
    if (!r) return r.error();
    if (visible(*r)) return land(ord.recno_at(p));
    if (step > 0) {
      p = ord.next(p);
    } else if (!ord.prev(p)) {
      bof_ = true;
      return land(0);
    }
  }
}

status view::first() {
  if (auto st = t_->refresh(); !st.ok()) return st;
  bof_ = false;
  if (order_.empty()) return walk_record_order(1, 1);
  return walk_order_from({}, false, 1);
}

status view::last() {
  if (auto st = t_->refresh(); !st.ok()) return st;
  bof_ = false;
  if (order_.empty()) return walk_record_order(t_->count(), -1);
  return walk_order_from({}, false, -1);
}

status view::next() {
  if (eof()) return {};
  if (order_.empty()) return walk_record_order(recno_ + 1, 1);
  if (entry_.empty()) {
    // The current record is outside the order's condition: start again from
    // its own key as it is now.
    return land(0);
  }
  return walk_order_from(entry_, true, 1);
}

status view::prev() {
  if (eof()) return {};
  if (order_.empty()) return walk_record_order(recno_ - 1, -1);
  if (entry_.empty()) return land(0);
  return walk_order_from(entry_, false, -1);
}

status view::go(uint32_t recno) {
  if (recno < 1 || recno > t_->count()) {
    if (auto st = t_->refresh(); !st.ok()) return st;
  }
  if (recno < 1 || recno > t_->count())
    return status(
        error_kind::not_found,
        "Zapis " + std::to_string(recno) + " ne postoji u tablici " + file_name(t_->path()) + ".",
        t_->path());
  return land(recno);
}

status view::reread() { return eof() ? status() : land(recno_); }

result<order*> view::seek_order() {
  if (order_.empty())
    return status(error_kind::invalid_input, "Traženje po ključu treba redoslijed.", t_->path());
  if (auto st = t_->refresh(); !st.ok()) return st;
  return t_->order_of(order_);
}

result<bool> view::seek_probe(const std::string& probe) {
  auto o = t_->order_of(order_);
  if (!o) return o.error();
  order& ord = **o;
  for (auto p = ord.lower_bound(probe); p != ord.end(); p = ord.next(p)) {
    std::string_view e = ord.at(p);
    if (e.compare(0, probe.size(), probe) != 0) break;
    auto r = t_->peek(ord.recno_at(p));
    if (!r) return r.error();
    if (visible(*r)) {
      if (auto st = land(ord.recno_at(p)); !st.ok()) return st;
      return true;
    }
  }
  if (auto st = land(0); !st.ok()) return st;
  return false;
}

result<bool> view::seek(std::string_view key, bool exact) {
  auto o = seek_order();
  if (!o) return o.error();
  auto probe = (*o)->encode_text(key, exact);
  if (!probe) return probe.error();
  return seek_probe(*probe);
}

result<bool> view::seek(const decimal& key) {
  auto o = seek_order();
  if (!o) return o.error();
  if ((*o)->kind() != value_kind::number)
    return status(error_kind::invalid_input, "Redoslijed „" + order_ + "“ nema brojčani ključ.",
                  t_->path());
  return seek_probe((*o)->encode_number(key));
}

result<bool> view::seek(platform::date key) {
  auto o = seek_order();
  if (!o) return o.error();
  if ((*o)->kind() != value_kind::date)
    return status(error_kind::invalid_input, "Redoslijed „" + order_ + "“ nema ključ datuma.",
                  t_->path());
  return seek_probe((*o)->encode_date(key));
}

status view::seek_near(std::string_view key) {
  auto o = seek_order();
  if (!o) return o.error();
  auto probe = (*o)->encode_text(key, false);
  if (!probe) return probe.error();
  return walk_order_from(*probe, false, 1);
}

status view::for_each(const std::function<bool(const record_view&)>& visit) {
  if (order_.empty()) {
    // Stored order needs no seeks: one pass over the table in large reads.
    return t_->scan([&](const record_view& r) { return !visible(r) || visit(r); });
  }
  // Refreshed first: an order built before another open's writes came in
  // would only be built again.
  if (auto st = t_->refresh(); !st.ok()) return st;
  auto o = t_->order_of(order_);
  if (!o) return o.error();
  order& ord = **o;
  for (auto p = ord.begin(); p != ord.end(); p = ord.next(p)) {
    auto r = t_->peek(ord.recno_at(p));
    if (!r) return r.error();
    if (visible(*r) && !visit(*r)) break;
  }
  return {};
}

result<size_t> view::count() {
  size_t n = 0;
  if (auto st = for_each([&](const record_view&) {
        ++n;
        return true;
      });
      !st.ok())
    return st;
  return n;
}

result<std::vector<uint32_t>> view::recnos() {
  std::vector<uint32_t> out;
  auto st = for_each([&](const record_view& r) {
    out.push_back(r.recno());
    return true;
  });
  if (!st.ok()) return st;
  return out;
}

}  // namespace platform::dbf
