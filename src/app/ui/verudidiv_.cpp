#include "app/ui/verudidiv_.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/log_mail.h"
#include "app/login.h"
#include "app/menu.h"
#include "app/stop.h"
#include "app/texts.h"
#include "app/ui/desktop_opener.h"
#include "app/ui/messages.h"
#include "app/ui/qt_text.h"
#include "platform/text.h"

namespace app::ui {

verudidiv_::verudidiv_(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  // A table's notice is shown right after the step that left it, from
  // whichever window the step ran in.
  ws_.tables.set_notice_listener([this] {
    if (notices_due_) return;
    notices_due_ = true;
    QTimer::singleShot(0, this, [this] { show_notices(); });
  });
  setWindowTitle(QString::fromUtf8("knjiženje"));
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* panel = new QGridLayout;
  name_label_ = new QLabel("ime:", this);
  users_ = new QComboBox(this);
  users_->setEditable(false);
  for (const auto& r : ws_.arvod) users_->addItem(q(r.name));
  if (ws_.inn >= 1 && ws_.inn <= ws_.arvod.size())
    users_->setCurrentIndex(static_cast<int>(ws_.inn) - 1);
  password_label_ = new QLabel("lozinka:", this);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  automatic_ = new QCheckBox(
      QString::fromUtf8("nemoj prikazati formu za logiranje na ulasku u program"), this);
  automatic_->setChecked(ws_.settings.korpokretnelog);
  panel->addWidget(name_label_, 0, 0);
  panel->addWidget(users_, 0, 1);
  panel->addWidget(password_label_, 1, 0);
  panel->addWidget(password_, 1, 1);
  panel->addWidget(automatic_, 2, 1);
  layout->addLayout(panel);

  buttons_ = new QWidget(this);
  grid_ = new QGridLayout(buttons_);
  int i = 0;
  for (const std::string& window : menu_order()) {
    const app::window* declared = ws_.windows.find(window);
    if (!declared) continue;
    auto* p = new QPushButton(q(declared->caption), buttons_);
    // Enter on the button with the focus opens its window, as Space does.
    p->setAutoDefault(true);
    connect(p, &QPushButton::clicked, this, [this, window] { press(window); });
    p->setEnabled(declared->open != nullptr);
    if (!p->isEnabled())
      p->setToolTip(QString::fromUtf8("Ovaj prozor još nije dostupan u programu."));
    grid_->addWidget(p, i / 3, i % 3);
    p->hide();
    menu_.push_back({window, p});
    ++i;
  }
  buttons_->hide();
  layout->addWidget(buttons_);
  progress_ = new QLabel(this);
  layout->addWidget(progress_);
  maker_ = new QLabel("RUZUVIVA", this);
  layout->addWidget(maker_, 0, Qt::AlignRight);

  connect(users_, qOverload<int>(&QComboBox::activated), this, [this](int row) {
    ws_.inn = static_cast<size_t>(row) + 1;
    password_->setFocus();
  });
  connect(automatic_, &QCheckBox::toggled, this,
          [this](bool on) { ws_.settings.korpokretnelog = on; });
  // The day's log goes by mail at an interval, from the first activation on.
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this,
          [this] { (void)mail_day_log(ws_, log_mail_timer_subject(ws_.env().now().day)); });
  resize(720, 420);
  // Alt+F4 ends the program from any window, modal ones and message boxes
  // included, with the closing steps; Ctrl+F11 shows for two seconds the
  // step being run. A modal window blocks the menu's own shortcuts, so the
  // keys are watched for the whole application (the password box and the
  // maker's label are watched through the same filter).
  QApplication::instance()->installEventFilter(this);
  // The password box has the focus: the last user is preselected, so the
  // user only types the password (and with automatic entry not even that).
  password_->setFocus();
}

QPushButton* verudidiv_::button(const std::string& window) const {
  for (const auto& [w, p] : menu_)
    if (w == window) return p;
  return nullptr;
}

QString verudidiv_::caption_for(const QString& program_file) {
  QFileInfo f(program_file);
  if (!f.exists()) return QString::fromUtf8("knjiženje");
  QDateTime t = f.lastModified();
  return QString::fromUtf8("KNJIŽENJE ") + t.toString("dd.MM.yyyy") + " " + t.toString("HH:mm:ss");
}

bool verudidiv_::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) activated();
  return QWidget::event(e);
}

void verudidiv_::activated() {
  setWindowTitle(caption_for(QCoreApplication::applicationFilePath()));
  int interval = log_mail_interval_ms(ws_.settings);
  if (interval <= 0) {
    timer_->stop();
  } else if (!timer_->isActive() || timer_->interval() != interval) {
    timer_->start(interval);
  }
  if (auto* b = button("tem")) b->setText(q(tem_caption(ws_.settings)));
}

void verudidiv_::quit_program() {
  // The windows over the menu go at once, without their own questions, the
  // top one first: each returns to the code that opened it before the next
  // goes, and then the menu closes with its closing steps.
  if (QWidget* top = QApplication::activeModalWidget(); top && top != this && quit_rounds_ < 1000) {
    ++quit_rounds_;
    if (auto* d = qobject_cast<QDialog*>(top))
      d->done(QDialog::Rejected);
    else
      top->close();
    QTimer::singleShot(0, this, &verudidiv_::quit_program);
    return;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
  close();
}

void verudidiv_::show_breadcrumb() {
  auto* box =
      new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(program_title), q(ws_.procedura),
                      QMessageBox::NoButton, QApplication::activeWindow());
  box->setAttribute(Qt::WA_DeleteOnClose);
  QTimer::singleShot(2000, box, &QMessageBox::close);
  box->show();
}

bool verudidiv_::eventFilter(QObject* watched, QEvent* e) {
  app::breadcrumb mrvica(ws_);
  if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_F4 && m == Qt::AltModifier) {
      quit_program();
      return true;
    }
    if (k->key() == Qt::Key_F11 && m == Qt::ControlModifier) {
      show_breadcrumb();
      return true;
    }
  }
  if (watched == maker_ && e->type() == QEvent::MouseButtonDblClick) {
    // The maker's address, in the desktop's browser.
    mrvica("VERUDIDIV.Label1.DblClick.");
    const std::string address = platform::trimmed(ws_.settings.korwebproizvodjaca);
    if (address.empty()) return true;
    desktop_opener desktop(this);
    opener& o = opener_ ? *opener_ : desktop;
    if (auto st = o.open_with_desktop(address); !st.ok()) {
      message_ui boxes(this);
      startup_ui& ui = messages_ ? *messages_ : boxes;
      ui.error(ws_.report(st));
    }
    return true;
  }
  if (watched == password_ && !logged_in_) {
    if (e->type() == QEvent::FocusIn && ws_.settings.korpokretnelog) {
      ws_.inn = static_cast<size_t>(users_->currentIndex()) + 1;
      if (enters_without_password(ws_, ws_.inn))
        QTimer::singleShot(0, this, [this] { check_password(true); });
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        just_checked_ = true;
        check_password(true);
        return true;
      }
    } else if (e->type() == QEvent::FocusOut) {
      if (!just_checked_) check_password(false);
      just_checked_ = false;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void verudidiv_::check_password(bool by_enter) {
  if (logged_in_) return;
  ws_.inn = static_cast<size_t>(users_->currentIndex()) + 1;
  login_attempt a{ws_.inn, password_->text().toStdString(), by_enter};
  login_outcome o = check_login(ws_, a);
  if (o == login_outcome::good) {
    password_->clear();
    let_in();
  } else if (o == login_outcome::wrong) {
    passing_message(this, QMessageBox::Warning, QString::fromUtf8(wrong_password));
  }
}

void verudidiv_::let_in() {
  logged_in_ = true;
  for (QWidget* w :
       std::initializer_list<QWidget*>{name_label_, users_, password_label_, password_, automatic_})
    w->hide();
  for (const auto& m : visible_buttons(ws_))
    if (QPushButton* b = button(m.window)) {
      b->setText(q(m.caption));
      b->show();
    }
  buttons_->show();
  // The keyboard goes on from the first button that opens a window.
  for (const auto& m : visible_buttons(ws_))
    if (QPushButton* b = button(m.window); b && b->isEnabled()) {
      b->setFocus();
      break;
    }
  (void)mail_day_log(ws_, log_mail_login_subject(ws_.env().now().day));
}

void verudidiv_::press(const std::string& window) {
  const window_opener* open = ws_.windows.opener(window);
  if (!open) return;
  prepared p = prepare(ws_, window, [this](const std::string& n) {
    progress_->setText(q(n));
    QApplication::processEvents();
  });
  progress_->clear();
  message_ui boxes(this);
  startup_ui& ui = messages_ ? *messages_ : boxes;
  for (const auto& m : p.messages) ui.error(m);
  if (p.fatal) {
    closing_ = true;
    QCoreApplication::quit();
    return;
  }
  (*open)(this, ws_);
}

verudidiv_::~verudidiv_() { ws_.tables.set_notice_listener({}); }

void verudidiv_::show_notices() {
  notices_due_ = false;
  auto notices = ws_.tables.take_notices();
  if (notices.empty()) return;
  message_ui boxes(this);
  startup_ui& ui = messages_ ? *messages_ : boxes;
  for (auto& n : notices) ui.error({n, "", false});
}

void verudidiv_::closeEvent(QCloseEvent* e) {
  if (!closing_) {
    closing_ = true;
    message_ui boxes(this);
    startup_ui& ui = messages_ ? *messages_ : boxes;
    for (const auto& m : stop_program(ws_)) ui.error(m);
    // The backup to the server, when the settings windows are part of the
    // program: it asks first.
    if (const window_opener* azp = ws_.windows.opener("azp")) (*azp)(this, ws_);
  }
  e->accept();
  QCoreApplication::quit();
}

}  // namespace app::ui
