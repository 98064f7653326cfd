// Lets a window settle after a key or a click: the events they queued run
// (the focus moves, the queued slots, the timers of no delay) before the
// test looks at the window.
#pragma once

#include <QTest>

namespace testing_support {

inline void settle() {
  for (int i = 0; i < 5; ++i) QTest::qWait(10);
}

}  // namespace testing_support
