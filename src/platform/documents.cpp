#include "platform/documents.h"

#include "platform/env.h"
#include "platform/text.h"

namespace platform {

namespace {

// Macro-enabled office files are left out: their macros are programs.
constexpr std::string_view document_extensions[] = {
    "pdf",  "txt",  "rtf", "csv",  "doc", "docx", "dot", "dotx", "odt",  "ott",
    "xls",  "xlsx", "xlt", "xltx", "ods", "ots",  "ppt", "pptx", "odp",  "htm",
    "html", "xml",  "jpg", "jpeg", "png", "gif",  "bmp", "tif",  "tiff", "webp",
    "eml",  "msg",  "p7s", "p7m",  "wmf", "emf",  "log"};

}  // namespace

bool is_document(std::string_view path) {
  const std::string name = file_name(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  const std::string ext = ascii_lower(std::string_view(name).substr(dot + 1));
  for (std::string_view d : document_extensions)
    if (ext == d) return true;
  return false;
}

status only_documents(std::string_view path) {
  if (is_document(path)) return {};
  return status(error_kind::invalid_input,
                "Datoteka " + file_name(path) + " nije dokument: program je ne otvara.",
                "not a document: " + std::string(path));
}

}  // namespace platform
