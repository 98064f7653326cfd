// A way of looking at a table: an order, a filter, whether deleted records
// show, and a current record.
//
// Every window and procedure that walks a table does it through its own
// view, so moving, filtering or re-ordering in one never disturbs another's
// look at the same table. Deleted records are hidden unless asked for.
//
// A view's place is its current record. After writes to the table (its own
// or another view's) `next` goes on from where the current record stood in
// the order when the view last moved.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/expr.h"
#include "platform/dbf/table.h"

namespace platform::dbf {

class view {
 public:
  explicit view(std::shared_ptr<table> t);

  table& source() const { return *t_; }
  const std::shared_ptr<table>& table_ptr() const { return t_; }

  // "" is the stored record order. not_found for a tag the table lacks.
  status set_order(std::string_view tag);
  const std::string& order_name() const { return order_; }

  void set_filter(std::function<bool(const record_view&)> keep);
  // An xBase condition over the table's fields ("racun = '1'").
  status set_filter(std::string_view condition);
  void clear_filter();
  bool filtered() const { return static_cast<bool>(keep_); }
  void show_deleted(bool on) { show_deleted_ = on; }
  bool showing_deleted() const { return show_deleted_; }

  // Whether a record passes the view's filter and deleted rule.
  bool visible(const record_view& r) const;

  // Moves. At the end (or before the start) eof() becomes true and there is
  // no current record. Errors only for records that cannot be read.
  status first();
  status last();
  status next();
  status prev();
  // Goes to a record by number whatever the filter (as dBase GO does);
  // not_found when there is no such record.
  status go(uint32_t recno);

  // Seeks the first visible record whose key equals `key` (exact) or begins
  // with it. Text keys come as UTF-8 and, for orders of several fields, as
  // the fields' texts put together with their widths. Returns whether one
  // was found; when not, eof() is true.
  result<bool> seek(std::string_view key, bool exact = true);
  result<bool> seek(const decimal& key);
  result<bool> seek(platform::date key);
  // Goes to the first visible record whose key is not less than `key` (for
  // type-ahead search); eof() when there is none.
  status seek_near(std::string_view key);

  bool eof() const { return recno_ == 0; }
  bool bof() const { return bof_; }
  uint32_t recno() const { return recno_; }
  // The current record as read by the last move; empty at eof.
  const record& current() const { return current_; }
  // Reads the current record again (after writes).
  status reread();

  // Visible records from the first, while `visit` returns true.
  status for_each(const std::function<bool(const record_view&)>& visit);
  // How many records are visible.
  result<size_t> count();
  // The record numbers of the visible records in the view's order: the
  // rows of a list.
  result<std::vector<uint32_t>> recnos();

 private:
  status land(uint32_t recno);
  status walk_record_order(uint32_t from, int step);
  status walk_order_from(const std::string& probe, bool after, int step);
  // The view's order for a seek, refreshed; invalid_input in stored order.
  result<order*> seek_order();
  result<bool> seek_probe(const std::string& probe);

  std::shared_ptr<table> t_;
  std::string order_;
  std::function<bool(const record_view&)> keep_;
  bool show_deleted_ = false;

  uint32_t recno_ = 0;
  bool bof_ = false;
  record current_;
  std::string entry_;  // the current record's entry in the order, as it stood
};

}  // namespace platform::dbf
