#include "platform/print/print.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform::print {

namespace {

constexpr double units_per_inch = 2540.0;
// The tallest picture a JPEG file can hold, and the most pixels the
// stacked picture may take in memory (four bytes each).
constexpr int64_t jpeg_max_side = 65500;
constexpr int64_t jpeg_max_pixels = 64'000'000;

// The page of one device: each page starts with the painter's state reset
// to page units, a black pen and the page as its clip.
class device_page : public page {
 public:
  // `scale` is device pixels per page unit. `stack_px`, when not 0, puts
  // page n at n × stack_px down one tall picture instead of asking
  // `new_device_page` for a page.
  device_page(QPainter& p, double scale, std::function<void()> new_device_page, int stack_px = 0)
      : p_(p), scale_(scale), new_device_page_(std::move(new_device_page)), stack_px_(stack_px) {
    reset();
  }

  QPainter& painter() override { return p_; }
  int number() const override { return number_; }
  void next() override {
    if (new_device_page_) new_device_page_();
    ++number_;
    reset();
  }

 private:
  void reset() {
    p_.resetTransform();
    p_.setClipping(false);
    if (stack_px_ != 0) p_.translate(0, static_cast<double>(number_ - 1) * stack_px_);
    p_.scale(scale_, scale_);
    p_.setClipRect(QRect(0, 0, page_width, page_height));
    p_.setPen(QPen(Qt::black, 0));
    p_.setBrush(Qt::NoBrush);
    p_.setFont(page::font(10));
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  }

  QPainter& p_;
  double scale_;
  std::function<void()> new_device_page_;
  int stack_px_;
  int number_ = 1;
};

// Runs every render on one page sequence: each after the first starts on
// a page of its own. Returns the number of pages drawn.
int run(const std::vector<layout>& renders, device_page& pg) {
  for (size_t i = 0; i < renders.size(); ++i) {
    if (i > 0) pg.next();
    renders[i](pg);
  }
  return pg.number();
}

int pixels(int units, int dpi) {
  return static_cast<int>(std::lround(units * static_cast<double>(dpi) / units_per_inch));
}

QImage blank_page(int w, int h, int dpi) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  return img;
}

status write_bytes(env& e, const std::string& path, const QByteArray& bytes) {
  status s = e.write_file_atomic(path, std::string_view(bytes.constData(), bytes.size()));
  if (!s.ok())
    return status(error_kind::io, "Ne mogu zapisati datoteku " + path + ".", s.context());
  return s;
}

status nothing_to_write(const std::string& path) {
  return status(error_kind::invalid_input, "Nema ništa za ispis.", path);
}

}  // namespace

QFont page::font(double points, bool bold, bool italic) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  // Sized in page units, so a point is the same on every device, and
  // unhinted, so text measures the same at every resolution.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * units_per_inch / 72.0))));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

pdf_mode pdf_mode_of(int mode) { return mode == 2 ? pdf_mode::archive : pdf_mode::plain; }

struct document::state {
  std::vector<layout> renders;
  std::string title;
};

document::document() : s_(std::make_unique<state>()) {}
document::document(document&&) noexcept = default;
document& document::operator=(document&&) noexcept = default;
document::~document() = default;

void document::add(layout l) { s_->renders.push_back(std::move(l)); }
size_t document::size() const { return s_->renders.size(); }
void document::set_title(const std::string& utf8) { s_->title = utf8; }

status document::write_pdf(env& e, const std::string& path, pdf_mode mode) const {
  if (empty()) return nothing_to_write(path);
  QByteArray bytes;
  {
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setPdfVersion(mode == pdf_mode::archive ? QPagedPaintDevice::PdfVersion_A1b
                                              : QPagedPaintDevice::PdfVersion_1_4);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(1200);
    w.setCreator(QStringLiteral("RUZUVIVA"));
    w.setTitle(QString::fromStdString(s_->title));
    QPainter p;
    if (!p.begin(&w))
      return status(error_kind::io, "Ne mogu zapisati datoteku " + path + ".", "QPdfWriter");
    device_page pg(p, w.resolution() / units_per_inch, [&w] { w.newPage(); });
    run(s_->renders, pg);
    p.end();
  }
  return write_bytes(e, path, bytes);
}

void document::each_page(int dpi, const std::function<void(QImage&&)>& done) const {
  if (empty()) return;
  const int w = pixels(page_width, dpi), h = pixels(page_height, dpi);
  QImage current = blank_page(w, h, dpi);
  QPainter p(&current);
  device_page pg(p, dpi / units_per_inch, [&] {
    p.end();
    done(std::move(current));
    current = blank_page(w, h, dpi);
    p.begin(&current);
  });
  run(s_->renders, pg);
  p.end();
  done(std::move(current));
}

std::vector<QImage> document::pages(int dpi) const {
  std::vector<QImage> out;
  each_page(dpi, [&out](QImage&& img) { out.push_back(std::move(img)); });
  return out;
}

int document::page_count() const {
  if (empty()) return 0;
  // The layouts measure in page units, so a speck of a picture breaks the
  // pages where every output does.
  QImage speck(8, 8, QImage::Format_RGB32);
  QPainter p(&speck);
  device_page pg(p, 8.0 / page_height, {});
  return run(s_->renders, pg);
}

status document::write_rtf(env& e, const std::string& path) const {
  if (empty()) return nothing_to_write(path);
  // A4 in twips, the page filled by its picture: no margins, and the page
  // break inside the one paragraph, so no empty line spills onto a page of
  // its own.
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}"
      "\\paperw11906\\paperh16838\\margl0\\margr0\\margt0\\margb0\\sectd\\pgwsxn11906"
      "\\pghsxn16838\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n"
      "\\pard\\plain\\sl0\\sb0\\sa0\\f0\\fs2\n";
  // Page by page, so a long range never holds more than one picture.
  bool first = true;
  each_page(150, [&](QImage&& img) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.convertToFormat(QImage::Format_Grayscale8).save(&buf, "PNG", 80);
    if (!first) rtf += "\\page\n";
    first = false;
    rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich" +
           QByteArray::number(img.height()) + "\\picwgoal11906\\pichgoal16838\n";
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128) {
      rtf += hex.mid(at, 128);
      rtf += '\n';
    }
    rtf += "}";
  });
  rtf += "\\par\n}\n";
  return write_bytes(e, path, rtf);
}

status document::write_jpeg(env& e, const std::string& path, int dpi) const {
  if (empty()) return nothing_to_write(path);
  const int n = page_count();
  // The resolution that keeps the stacked picture within what a JPEG file
  // and the memory hold.
  auto fits = [n](int d) {
    const int64_t w = pixels(page_width, d), h = pixels(page_height, d);
    return h * n <= jpeg_max_side && w * h * n <= jpeg_max_pixels;
  };
  while (dpi > 10 && !fits(dpi)) --dpi;
  if (!fits(dpi))
    return status(error_kind::invalid_input,
                  "Dokument ima previše stranica za jednu sliku (" + std::to_string(n) + ").",
                  path);
  const int w = pixels(page_width, dpi), h = pixels(page_height, dpi);
  QImage img = blank_page(w, h * n, dpi);
  {
    QPainter p(&img);
    device_page pg(p, dpi / units_per_inch, {}, h);
    run(s_->renders, pg);
  }
  QByteArray jpg;
  QBuffer buf(&jpg);
  buf.open(QIODevice::WriteOnly);
  if (!img.save(&buf, "JPEG", 90))
    return status(error_kind::io, "Ne mogu zapisati datoteku " + path + ".", "JPEG");
  return write_bytes(e, path, jpg);
}

void document::draw(QPagedPaintDevice& device) const {
  if (empty()) return;
  QPainter p;
  if (!p.begin(&device)) return;
  device_page pg(p, device.logicalDpiX() / units_per_inch, [&device] { device.newPage(); });
  run(s_->renders, pg);
  p.end();
}

void preview(const document& doc, QWidget* parent, const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(title));
  QPrintPreviewDialog dlg(&printer, parent);
  dlg.setWindowTitle(QString::fromStdString(title));
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                   [&doc](QPrinter* p) { doc.draw(*p); });
  dlg.exec();
}

}  // namespace platform::print
