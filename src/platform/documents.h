// Which files the program hands to the desktop to open.
//
// Attachments, scans and received files come from outside: the desktop's
// opener would run a script, a program or a launcher as readily as it shows
// a letter. The program opens documents only, known by the extension of
// their name: office documents and workbooks, PDF, text, web pages and XML,
// pictures and mail. Anything else is refused with its name.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Whether the file name `path` ends in the extension of a document (any
// case). A name without an extension is no document.
bool is_document(std::string_view path);

// invalid_input, with the message naming the file, unless `path` is a
// document.
status only_documents(std::string_view path);

}  // namespace platform
