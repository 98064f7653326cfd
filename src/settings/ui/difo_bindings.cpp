// The controls of the settings window made from the rows of the control
// table, and the road of their values into the record and back.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/pitanje.h"
#include "app/ui/qt_text.h"
#include "settings/difo_opomena.h"
#include "settings/ui/difo.h"

using app::ui::q;

namespace settings::ui {

namespace {

using k = control_kind;

// The kinds edited in a one-line box whose text is stored through `set_control_text`. `k::working`
// is a line edit too but is left out on purpose of this test: `commit_all` does not store it and
// `refresh` does not overwrite it.
bool is_box(control_kind kind) {
  switch (kind) {
    case k::text:
    case k::secret:
    case k::typed_password:
    case k::number:
    case k::folder:
    case k::file:
      return true;
    default:
      return false;
  }
}

// Kinds whose caption stands in a label before them; the others carry it
// themselves (checkbox, option group, button) or in their headings (grid).
bool has_label(control_kind kind) {
  return is_box(kind) || kind == k::memo || kind == k::colour || kind == k::list ||
         kind == k::working;
}

const char* index_property = "difo_control";
// The text a memo box was last given from the table: what the user saw.
const char* shown_property = "difo_shown";

QLineEdit* box_of(const QWidget* w) { return qobject_cast<QLineEdit*>(const_cast<QWidget*>(w)); }

// The memo field of `opotxt` a memo control names ("opotxt.hr" gives "hr").
std::string_view memo_field(const difo_control& c) {
  // Without a point `find` gives `npos`, and adding 1 wraps to 0, so the whole name is used. The
  // view points into `c.name` and lives no longer than the control.
  return std::string_view(c.name).substr(c.name.find('.') + 1);
}

}  // namespace

// Lays the controls out in grid rows: a control starts a new row unless it is marked `beside` and
// a row is already open. The index is the position in `bound_`, which all pages share, so if
// earlier pages left 14 entries, the first control here gets 14.
void difo::build_controls(QGridLayout* grid, const std::vector<const difo_control*>& rows) {
  int row = -1;
  QHBoxLayout* line = nullptr;
  for (const difo_control* c : rows) {
    const size_t index = bound_.size();
    // The entry must exist before `make_control`, which fills it in through the index.
    bound_.push_back({c});
    QWidget* w = make_control(*c, index);
    bound& b = bound_[index];
    const QString caption = q(caption_of(*c, ws_.settings));
    if (!c->beside || !line) {
      ++row;
      auto* holder = new QWidget;
      line = new QHBoxLayout(holder);
      line->setContentsMargins(0, 0, 0, 0);
      if (has_label(c->kind)) {
        b.label = new QLabel(caption);
        grid->addWidget(b.label, row, 0);
        grid->addWidget(holder, row, 1);
      } else {
        grid->addWidget(holder, row, 0, 1, 2);
      }
      line->addWidget(w, 1);
      // Only the control itself is hidden, not its holder, because controls placed beside it live
      // in the same holder and have their own visibility.
      b.line = w;
    } else {
      auto* cell = new QWidget;
      auto* cell_layout = new QHBoxLayout(cell);
      cell_layout->setContentsMargins(0, 0, 0, 0);
      if (has_label(c->kind) && !caption.isEmpty()) cell_layout->addWidget(new QLabel(caption));
      cell_layout->addWidget(w, 1);
      line->addWidget(cell, 1);
      // The cell holds the caption as well, so both are hidden together.
      b.line = cell;
    }
  }
  grid->setColumnStretch(1, 1);
}

// Returns the widget to lay out, while `b.widget` is the one that carries the value; they differ
// for folders and files, where a cell wraps the box and its button. The connections capture the
// index and not a reference, because `bound_` grows as controls are added and may move its
// entries.
QWidget* difo::make_control(const difo_control& c, size_t index) {
  bound& b = bound_[index];
  const QString caption = q(caption_of(c, ws_.settings));
  QWidget* out = nullptr;
  if (is_box(c.kind)) {
    auto* box = new QLineEdit;
    if (c.max_length > 0) box->setMaxLength(static_cast<int>(c.max_length));
    if (c.kind == k::secret || c.kind == k::typed_password) box->setEchoMode(QLineEdit::Password);
    connect(box, &QLineEdit::editingFinished, this, [this, index] { take_text(bound_[index]); });
    b.widget = box;
    out = box;
    if (c.kind == k::folder || c.kind == k::file) {
      auto* cell = new QWidget;
      auto* l = new QHBoxLayout(cell);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(box, 1);
      auto* find = new QPushButton(QString::fromUtf8("nađi"));
      // In a dialog Enter presses an auto-default button, so Enter in a box could otherwise open
      // the chooser.
      find->setAutoDefault(false);
      connect(find, &QPushButton::clicked, this, [this, index] { choose_path(bound_[index]); });
      l->addWidget(find);
      named_.emplace(c.name + ".nađi", find);
      out = cell;
    }
  } else if (c.kind == k::flag) {
    auto* box = new QCheckBox(caption);
    // `clicked` comes from the user's action and not from `setChecked`, so the `refresh_all` below
    // does not call this again. `idClicked` and `activated` serve the other kinds for the same
    // reason.
    connect(box, &QCheckBox::clicked, this, [this, index](bool on) {
      set_control_flag(ws_.settings, *bound_[index].c, on);
      refresh_all();
    });
    b.widget = out = box;
  } else if (c.kind == k::options) {
    auto* frame = new QGroupBox(caption);
    auto* l = new QVBoxLayout(frame);
    b.options = new QButtonGroup(frame);
    for (size_t i = 0; i < c.choices.size(); ++i) {
      auto* option = new QRadioButton(q(c.choices[i]), frame);
      // Button ids are the stored choices and count from 1: the third option has id 3.
      b.options->addButton(option, static_cast<int>(i) + 1);
      l->addWidget(option);
    }
    connect(b.options, &QButtonGroup::idClicked, this, [this, index](int choice) {
      const platform::status st = set_control_choice(ws_.settings, *bound_[index].c, choice);
      if (!st.ok()) dialogs().info(st.message());
      refresh_all();
    });
    b.widget = out = frame;
  } else if (c.kind == k::list) {
    auto* list = new QComboBox;
    for (const auto& entry : c.choices) list->addItem(q(entry));
    connect(list, &QComboBox::activated, this, [this, index](int i) {
      // The combo box counts from 0 and the stored choice from 1, so the first entry is stored as
      // 1; `refresh` subtracts the 1 again.
      const platform::status st = set_control_choice(ws_.settings, *bound_[index].c, i + 1);
      if (!st.ok()) dialogs().info(st.message());
      refresh_all();
    });
    b.widget = out = list;
  } else if (c.kind == k::memo) {
    auto* memo = new QPlainTextEdit;
    // Tab goes on to the next control instead of into the text; Enter
    // still starts a new line.
    memo->setTabChangesFocus(true);
    memo->setProperty(index_property, static_cast<qulonglong>(index));
    memo->installEventFilter(this);
    b.widget = out = memo;
  } else if (c.kind == k::colour) {
    auto* swatch = new QPushButton;
    swatch->setFixedSize(80, 22);
    swatch->setAutoDefault(false);
    connect(swatch, &QPushButton::clicked, this, [this, index] { choose_colour(bound_[index]); });
    b.widget = out = swatch;
  } else if (c.kind == k::working) {
    // No signal is connected: the text is given a start value here and read when a tool's button
    // is pressed.
    auto* box = new QLineEdit;
    if (c.max_length > 0) box->setMaxLength(static_cast<int>(c.max_length));
    if (c.name == "gg") box->setText(QString::number(ws_.period.gg));
    if (c.name == "duguje") box->setText(q(duguje_.format(2, ',', '.')));
    b.widget = out = box;
  } else if (c.kind == k::label) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    b.widget = out = label;
  } else if (c.kind == k::button) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    const std::string action = c.name;
    connect(button, &QPushButton::clicked, this, [this, action] { run_action(action); });
    b.widget = out = button;
  } else {
    b.widget = out = make_grid(c);
  }
  // Registers the widget with the value, not the wrapping cell, so `control()` can be cast to the
  // box. A name may occur more than once, which `nth` tells apart.
  named_.emplace(c.name, b.widget);
  return out;
}

// Moves values from the record to the widget, never back. Kinds without a branch below only have
// their visibility set.
void difo::refresh(const bound& b, const platform::result<opomena_tekst>& texts) {
  const difo_control& c = *b.c;
  if (b.line) b.line->setVisible(control_shown(ws_.settings, c));
  if (b.label) b.label->setVisible(control_shown(ws_.settings, c));
  if (is_box(c.kind)) {
    QLineEdit* box = box_of(b.widget);
    const QString text = q(control_text(ws_.settings, c));
    // Setting equal text would still move the cursor, so it is skipped.
    if (box->text() != text) box->setText(text);
  } else if (c.kind == k::flag) {
    auto* box = static_cast<QCheckBox*>(b.widget);
    box->setChecked(control_flag(ws_.settings, c));
  } else if (c.kind == k::options) {
    const int choice = control_choice(ws_.settings, c);
    if (QAbstractButton* option = b.options->button(choice)) {
      option->setChecked(true);
    } else if (QAbstractButton* checked = b.options->checkedButton()) {
      // A stored value no option has: none is shown chosen.
      b.options->setExclusive(false);
      checked->setChecked(false);
      b.options->setExclusive(true);
    }
  } else if (c.kind == k::list) {
    // A stored 0 becomes index -1, which shows no entry.
    static_cast<QComboBox*>(b.widget)->setCurrentIndex(control_choice(ws_.settings, c) - 1);
  } else if (c.kind == k::memo) {
    auto* memo = static_cast<QPlainTextEdit*>(b.widget);
    // A data set without the texts' record gets one with the first text typed.
    memo->setEnabled(static_cast<bool>(texts));
    const bool has_record = texts && texts->recno != 0;
    const QString text = has_record ? q(opomena_text(*texts, memo_field(c))) : QString();
    if (memo->toPlainText() != text) memo->setPlainText(text);
    // `take_memo` compares against this text, so it must be updated together with what the box
    // shows.
    memo->setProperty(shown_property, text);
  } else if (c.kind == k::colour) {
    if (const platform::decimal* colour = colour_of(ws_.boje, colour_index(c.name)))
      b.widget->setStyleSheet("background-color: " + app::ui::colour(*colour).name() + ";");
  }
}

// The excepted widget is skipped whole, so a memo being typed into also keeps its remembered text
// and the typing still counts as a change.
void difo::refresh_all(const QWidget* except) {
  const auto texts = opomena(ws_);
  for (const bound& b : bound_)
    if (b.widget != except) refresh(b, texts);
}

// Stores a box's text if it differs from the record. The `refresh_all` at the end matters to
// `commit_all`: when two boxes show one setting, the second is brought level before its turn, so
// its old text is not written over the new one.
void difo::take_text(const bound& b) {
  if (taking_) return;
  QLineEdit* box = box_of(b.widget);
  const std::string typed = box->text().toStdString();
  if (typed == control_text(ws_.settings, *b.c)) return;
  const platform::status st = set_control_text(ws_.settings, *b.c, typed);
  if (!st.ok()) {
    // The message box takes the focus, which would finish the editing again.
    taking_ = true;
    dialogs().info(st.message());
    taking_ = false;
  }
  // The same setting may stand on several pages; a refused text goes back
  // to the stored one.
  refresh_all();
}

void difo::take_memo(const bound& b) {
  auto* memo = static_cast<QPlainTextEdit*>(b.widget);
  if (!memo->isEnabled()) return;
  // Left as it was shown: nothing typed, nothing to write over what another
  // user or program may have stored since.
  const QString was = memo->property(shown_property).toString();
  const QString typed = memo->toPlainText();
  if (typed == was) return;
  // The text shown earlier goes along with the new one, so the write is given both what the user
  // started from and what was typed.
  const platform::status st =
      upisi_opomenu(ws_, memo_field(*b.c), was.toStdString(), typed.toStdString());
  if (st.ok()) {
    // The stored text becomes the new starting point; otherwise the next loss of focus would write
    // it again.
    memo->setProperty(shown_property, typed);
    return;
  }
  // After a failure other than a lock, both the typed text and the remembered one stay, so leaving
  // the memo again tries once more.
  shown(st);
  // Refused: the text stored now shows.
  if (st.kind() == platform::error_kind::locked) refresh(b, opomena(ws_));
}

void difo::commit_all() {
  for (const bound& b : bound_) {
    if (is_box(b.c->kind))
      take_text(b);
    else if (b.c->kind == k::memo)
      take_memo(b);
  }
}

// Only memos carry the index property, and it leads back to their entry in `bound_`. The event is
// passed on, so the memo still handles its loss of focus.
bool difo::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    QVariant index = watched->property(index_property);
    if (index.isValid()) {
      const size_t i = static_cast<size_t>(index.toULongLong());
      if (i < bound_.size()) take_memo(bound_[i]);
    }
  }
  return app::ui::dialog::eventFilter(watched, e);
}

void difo::choose_path(const bound& b) {
  const std::string start = control_text(ws_.settings, *b.c);
  auto chosen = b.c->kind == k::folder ? dialogs().folder(start) : dialogs().file(start);
  // A cancelled or empty choice leaves the stored path as it is.
  if (!chosen || chosen->empty()) return;
  const platform::status st = set_control_text(ws_.settings, *b.c, *chosen);
  if (!st.ok()) dialogs().info(st.message());
  refresh_all();
}

void difo::choose_colour(const bound& b) {
  // The pointer leads into `ws_.boje` itself, so assigning through it changes the colours in force
  // before they are saved.
  platform::decimal* colour = colour_of(ws_.boje, colour_index(b.c->name));
  if (!colour) return;
  auto chosen = dialogs().colour(colour_components(*colour));
  if (!chosen) return;
  *colour = colour_number(*chosen);
  shown(ws_.settings_files().save_boje(ws_.boje));
  refresh_all();
  // Page backgrounds are not among the controls `refresh_all` goes through, so they are painted
  // separately.
  paint_backgrounds();
}

}  // namespace settings::ui
