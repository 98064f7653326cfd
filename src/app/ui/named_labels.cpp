/*
 * Keeps pairs of name and label in the order added and searches them one by one; the pointers do
 * not own the labels, which must outlive their use here.
 */
#include "app/ui/named_labels.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

namespace app::ui {

QLabel* named_labels::add(QWidget* parent, QGridLayout* grid, const char* name, int row, int column,
                          bool right, const QString& text) {
  auto* l = new QLabel(text, parent);
  if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(l, row, column);
  labels_.emplace_back(name, l);
  return l;
}

// Of labels sharing a name the first answers, while set changes them all.
QString named_labels::text(std::string_view name) const {
  for (const auto& [n, l] : labels_)
    if (n == name) return l->text();
  return {};
}

void named_labels::set(std::string_view name, const QString& text) {
  for (auto& [n, l] : labels_)
    if (n == name) l->setText(text);
}

// Labels added after this call keep their own font.
void named_labels::monospace(std::string_view except) {
  for (auto& [n, l] : labels_)
    if (n != except) l->setFont(QFont("Monospace"));
}

}  // namespace app::ui
