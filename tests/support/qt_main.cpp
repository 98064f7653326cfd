// The main of window tests: one application object for the whole run,
// made before the first test and gone after the last, on the offscreen
// platform unless another is asked for, with Qt's texts in Croatian as the
// program has them and the activation handed back as the program does.
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>

#include "app/ui/activation.h"
#include "app/ui/croatian.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  app::ui::use_croatian_locale();
  QApplication app(argc, argv);
  app::ui::install_croatian(app);
  app::ui::return_activation(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
