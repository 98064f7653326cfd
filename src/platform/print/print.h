// Printed documents: pages drawn with QPainter by layouts, then written as
// PDF, RTF or JPEG, or shown in the print preview.
//
// A `document` is a chain of renders. Each render is a layout, a function
// that draws one report (one invoice) on as many pages as it needs; the
// next render starts on a new page and the page numbers run on through the
// whole document, so a range of invoices is one document. The layouts are
// kept, not their pixels: every output runs them again on its own device,
// which keeps the PDF's text as text and the preview sharp.
//
// Layouts draw on an A4 portrait page in units of 0.01 mm from its top
// left corner (`page_width` × `page_height`), with fonts sized by
// `page::font` in points; the device's resolution never reaches them, so a
// page breaks at the same place in every output.
//
// Outputs, each written whole into a temporary file beside the target and
// renamed over it only when complete:
// - PDF, plain (mode 1) or archival PDF/A-1b (mode 2, the invoice prints'
//   own), fonts embedded, text in Unicode;
// - RTF, each page one PNG picture filling an A4 page of its own, for word
//   processors;
// - JPEG, every page one under another in one picture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "platform/env.h"
#include "platform/status.h"

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace platform::print {

// A4 portrait in 0.01 mm.
inline constexpr int page_width = 21000;
inline constexpr int page_height = 29700;
// Millimetres as page units.
constexpr int mm(double v) { return static_cast<int>(v * 100.0 + (v < 0 ? -0.5 : 0.5)); }

// The page a layout draws on.
class page {
 public:
  virtual ~page() = default;
  // The painter, its coordinates in page units. The layout may change its
  // state (pen, font, brush); every page starts from a white page and a
  // black pen.
  virtual QPainter& painter() = 0;
  // The page's number in the whole document, from 1.
  virtual int number() const = 0;
  // Ends this page and starts the next one.
  virtual void next() = 0;

  // A font of `points` size in page units (Qt's pixel size), DejaVu Sans
  // or the nearest the system has; Croatian letters are in every one of
  // them.
  static QFont font(double points, bool bold = false, bool italic = false);
};

using layout = std::function<void(page&)>;

enum class pdf_mode { plain = 1, archive = 2 };

// The PDF mode a print window's setting names: 2 archival, any other plain.
pdf_mode pdf_mode_of(int mode);

class document {
 public:
  document();
  document(document&&) noexcept;
  document& operator=(document&&) noexcept;
  ~document();

  // Adds a render at the end of the document. `l` is called for every
  // output and must draw the same each time: it owns copies of its values.
  void add(layout l);
  // The number of renders.
  size_t size() const;
  bool empty() const { return size() == 0; }

  // The title written into the PDF's document information.
  void set_title(const std::string& utf8);

  // Writes the document. An empty document is invalid_input and writes
  // nothing; a file that cannot be written is io, naming it, and leaves the
  // target as it was.
  status write_pdf(env& e, const std::string& path, pdf_mode mode) const;
  status write_rtf(env& e, const std::string& path) const;
  // `dpi` is lowered for a document too tall for one JPEG picture (65 500
  // pixels) or too large to hold in memory; the picture's height is
  // always a whole number of equal pages.
  status write_jpeg(env& e, const std::string& path, int dpi = 150) const;

  // Every page drawn into a picture of `dpi` dots per inch, white
  // background, in order.
  std::vector<QImage> pages(int dpi) const;
  // The same, each page handed to `done` as soon as it is drawn.
  void each_page(int dpi, const std::function<void(QImage&&)>& done) const;
  // The number of pages the document has.
  int page_count() const;

  // Draws the whole document on `device` (a printer of the preview), whose
  // page is A4 and whose painter starts at the paper's corner.
  void draw(QPagedPaintDevice& device) const;

 private:
  struct state;
  std::unique_ptr<state> s_;
};

// Shows `doc` in the print preview, modal over `parent`, titled `title`;
// the preview's printer prints it on A4. Returns when the user closes it.
void preview(const document& doc, QWidget* parent, const std::string& title);

}  // namespace platform::print
