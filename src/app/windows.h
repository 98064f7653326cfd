// The program's windows, by name.
//
// Each domain declares each of its windows once, in its ui/register.cpp:
// the window's name, and for a window of the main menu its button's
// caption, the name its activity-log line gives it, the step the menu runs
// before it opens it and its opener. A window that one domain opens for
// another (a picker, a new-record dialog, a postings window, the voucher
// builders, the payment-order batches) is declared the same way, by name,
// with an opener of the signature its callers use (`window_name`), and the
// caller finds it here instead of including the other domain's window.
//
// The registry is the workspace's (`ws.windows`): the program's start
// declares every domain's windows into it, and a test declares into its
// own workspace only what it opens (or stand-ins of its own).
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "platform/status.h"

class QWidget;

namespace app {

class workspace;

// What the steps of a window's preparation report to the menu: each failed
// step is reported through the error handler (`fail`) and the next step
// still runs; `progress` is what the menu's label shows meanwhile.
class preparing {
 public:
  using progress_fn = std::function<void(const std::string&)>;

  preparing(workspace& ws, std::vector<shown_message>& messages, progress_fn progress = {})
      : ws_(ws), messages_(messages), progress_(std::move(progress)) {}

  // Nothing when `st` is a success.
  void fail(const platform::status& st);
  const progress_fn& progress() const { return progress_; }

 private:
  workspace& ws_;
  std::vector<shown_message>& messages_;
  progress_fn progress_;
};

// A window's own preparation, run by the menu after its common steps.
using preparation = std::function<void(workspace& ws, preparing& p)>;

// Opens the window modally over `parent` and returns when it closes.
using window_opener = std::function<void(QWidget* parent, workspace& ws)>;

struct window {
  std::string name;      // "kpl", "tem", "trazi2uni" ...
  std::string caption;   // its main-menu button; empty: no button opens it
  std::string log_name;  // "RAČUNSKI PLAN" for "ulazim u ..."; empty: no line
  // Whether the menu refreshes the network copies before the preparation.
  bool refreshes = true;
  preparation prepare;  // empty: nothing of its own
  // Empty: the window is not part of the program yet, and its button is
  // shown disabled.
  window_opener open;
};

// The name of a window that is opened with other arguments than a parent
// and the workspace, or that gives an answer back: the signature is part
// of the name, so a caller and the declaration cannot disagree on it.
template <class Signature>
struct window_name {
  std::string_view name;
};

class window_registry {
 public:
  // A second declaration of a name (with the same signature) is refused and
  // noted (`twice`); an empty typed opener declares nothing.
  void declare(window w);
  template <class Signature>
  void declare(window_name<Signature> n, std::type_identity_t<std::function<Signature>> open) {
    if (!open) return;
    const key k{std::string(n.name), std::type_index(typeid(Signature))};
    if (!typed_.emplace(k, std::move(open)).second) twice_.push_back(k.first);
  }

  // A test's stand-in: `w` takes the place of the declaration of its name,
  // or is declared when there is none.
  void replace(window w);
  // The same for a typed window; an empty opener takes the declaration out.
  template <class Signature>
  void replace(window_name<Signature> n, std::type_identity_t<std::function<Signature>> open) {
    const key k{std::string(n.name), std::type_index(typeid(Signature))};
    typed_.erase(k);
    if (open) typed_.emplace(k, std::move(open));
  }

  // The declaration of `name`; nullptr when there is none.
  const window* find(std::string_view name) const;
  // Its opener; nullptr when it is not declared or not built yet.
  const window_opener* opener(std::string_view name) const;
  // The opener of `n` with its signature; nullptr when none is declared.
  template <class Signature>
  const std::function<Signature>* find(window_name<Signature> n) const {
    auto it = typed_.find(key{std::string(n.name), std::type_index(typeid(Signature))});
    return it == typed_.end() ? nullptr : std::any_cast<std::function<Signature>>(&it->second);
  }

  // Every window declared with `declare(window)`, in the order declared.
  const std::deque<window>& all() const { return windows_; }
  // The names declared with a signature, in name order (a name declared
  // with two signatures once).
  std::vector<std::string> typed_names() const;
  // The names declared more than once (each name with its signature).
  const std::vector<std::string>& twice() const { return twice_; }

 private:
  using key = std::pair<std::string, std::type_index>;
  std::deque<window> windows_;
  std::map<key, std::any> typed_;
  std::vector<std::string> twice_;
};

}  // namespace app
