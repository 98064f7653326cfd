// The tables of the data set while the program runs, by alias.
//
// The start-up opens every table once and they stay open to the end; each
// window then looks at them through views of its own. The postings and the
// two invoice books are mirrored tables (network mode), every other table
// is the data folder's own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/mirror.h"
#include "platform/dbf/table.h"
#include "platform/env.h"
#include "platform/status.h"

namespace data {

// What a step that needs a table meets when the table is not open:
// not_found, "Tablica <alias> nije otvorena.", the alias for the log.
platform::status not_open(std::string_view alias);

class open_set {
 public:
  explicit open_set(platform::env& e);

  void close_all();
  // A table under its alias, with the order windows start from ("" for the
  // stored order). Replaces what the alias named before.
  void put(std::string alias, std::shared_ptr<platform::dbf::table> t,
           std::string default_order = {});
  void set_default_order(std::string_view alias, std::string order);
  // The table of an alias (any case), nullptr when it is not open. For
  // promet, kur and kir this is the table readers use (the local copy in
  // network mode); writes go through mirrored().
  std::shared_ptr<platform::dbf::table> get(std::string_view alias) const;
  // The table get() gives, or not_open(alias) when there is none.
  platform::result<std::shared_ptr<platform::dbf::table>> require(std::string_view alias) const;
  const std::string& default_order(std::string_view alias) const;
  bool is_open(std::string_view alias) const { return static_cast<bool>(get(alias)); }

  // The write road of promet, kur and kir.
  mirrored_table& promet() { return promet_; }
  mirrored_table& kur() { return kur_; }
  mirrored_table& kir() { return kir_; }
  mirrored_table* mirrored(std::string_view alias);

  platform::env& environment() const { return env_; }

  // What the open tables' engine told on its own since (index files rebuilt
  // or left to rebuild), each text once.
  std::vector<std::string> take_notices();
  // Called when a table put here leaves a notice (a record saved whose keys
  // did not reach its index file), so that the program tells the user
  // right after the step that wrote it rather than at the next window; the
  // mirrored tables' notices come with their writers' messages. It must
  // only arrange for take_notices to be called afterwards.
  void set_notice_listener(std::function<void()> f);

 private:
  platform::env& env_;
  std::map<std::string, std::shared_ptr<platform::dbf::table>> tables_;
  std::map<std::string, std::string> orders_;
  std::function<void()> notice_listener_;
  mirrored_table promet_, kur_, kir_;
};

}  // namespace data
