// The one rule that turns a failed step into a message box: for every kind
// of failure, the box the user sees (icon, title, text) and whether the
// error log of the day got a line.
#include "app/ui/failure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QMessageBox>

#include "app/errors.h"
#include "app/ui/messages.h"
#include "platform/env.h"
#include "support/dataset_fixture.h"
#include "support/ui_fakes.h"

namespace {

using platform::error_kind;

struct seen_box {
  QMessageBox::Icon icon;
  std::string title;
  std::string text;
};

size_t log_size(app::workspace& ws) {
  auto text = ws.env().read_file(app::error_log_path(ws.program_dir(), ws.env().now().day));
  return text.ok() ? text->size() : 0;
}

TEST(failure_box, each_kind_has_one_box) {
  testing_support::dataset_fixture f;
  app::workspace& ws = *f.ws;
  ws.procedura = "TEST.1.";
  const std::string window = "komitenti", program = "RUZUVIVA knjiženje";
  const std::string refusal_text = "Šifra već postoji.";
  struct row {
    error_kind kind;
    std::string message;
    std::string window_title;               // the title the window gives
    std::optional<QMessageBox::Icon> icon;  // none: no box at all
    std::string title;                      // the title the box shows
    bool logged;
  };
  const row rows[] = {
      {error_kind::none, "", window, std::nullopt, "", false},
      {error_kind::invalid_input, refusal_text, window, QMessageBox::Critical, window, false},
      {error_kind::invalid_input, refusal_text, "", QMessageBox::Critical, program, false},
      {error_kind::invalid_input, "", window, std::nullopt, "", false},
      {error_kind::duplicate_key, refusal_text, window, QMessageBox::Critical, window, false},
      {error_kind::not_found, refusal_text, window, QMessageBox::Critical, window, false},
      {error_kind::locked, refusal_text, window, QMessageBox::Critical, window, false},
      {error_kind::damaged, "Tablica je oštećena.", window, QMessageBox::NoIcon, program, true},
      {error_kind::io, "Disk je pun.", window, QMessageBox::NoIcon, program, true},
      {error_kind::refused, "Poslužitelj odbija.", window, QMessageBox::NoIcon, program, true},
      {error_kind::unsupported, "Nepoznat oblik.", window, QMessageBox::NoIcon, program, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    SCOPED_TRACE(r.message);
    const platform::status st =
        r.kind == error_kind::none ? platform::status() : platform::status(r.kind, r.message, "x");
    const size_t before = log_size(ws);
    std::optional<seen_box> seen;
    if (r.icon)
      testing_support::when_open<QMessageBox>([&](QMessageBox* box) {
        seen = seen_box{box->icon(), box->windowTitle().toStdString(), box->text().toStdString()};
        box->done(QMessageBox::Ok);
      });
    app::ui::message_ui boxes;
    app::ui::show_failure(ws, boxes, st, r.window_title);

    EXPECT_EQ(log_size(ws) > before, r.logged);
    if (!r.icon) continue;
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->icon, *r.icon);
    EXPECT_EQ(seen->title, r.title);
    // The handler's message names the step that failed; a refusal is told
    // in its own words.
    EXPECT_EQ(seen->text, r.logged ? "TEST.1. " + r.message : r.message);
  }
}

}  // namespace
