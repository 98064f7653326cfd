// Waiting for a window in the window tests: for as long as a loaded machine
// may need, never for a fixed time. Qt's own waits give up after five
// seconds, which a busy machine can spend before a window is active.
#pragma once

#include <QTest>
#include <QWidget>

namespace testing_support {

// How long a window test waits for a window to open or become active before
// it fails: far longer than that takes even on a loaded machine, and still
// well inside the test's own time limit.
inline constexpr int window_wait_ms = 60000;

// True once `w` is the active window (keys reach its shortcuts only then).
inline bool wait_active(QWidget* w) { return QTest::qWaitForWindowActive(w, window_wait_ms); }

// True once `w` is shown on the screen.
inline bool wait_exposed(QWidget* w) { return QTest::qWaitForWindowExposed(w, window_wait_ms); }

}  // namespace testing_support
