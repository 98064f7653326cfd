// Texts between the logic and the widgets: the logic keeps its texts as
// UTF-8 in std::string, Qt keeps them as QString. Every window converts
// through these two, so a text reads the same whichever window shows it.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "platform/text.h"

namespace app::ui {

// The UTF-8 text `utf8` for a widget.
inline QString q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A stored text for one line of a print: its line breaks joined into one
// line, the blanks around it dropped.
inline QString q_line(std::string_view utf8) { return q(platform::trim(platform::one_line(utf8))); }

// What a widget holds, as UTF-8 for the logic.
inline std::string s(const QString& text) { return text.toStdString(); }

}  // namespace app::ui
