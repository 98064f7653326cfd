// The attachments of an incoming invoice: the table `kurattac`, one record
// per attachment linked to the invoice by `codekur`, read in the order the
// records were added. The source `alink` is a file, a folder or a web
// address; `belink` the program's own copy in the attachments folder
// (`korputposta`, relative to the program folder when not absolute), empty
// when none was made. A removal stamps the record and marks it deleted;
// nothing here erases a file but the check on leaving the list, and that
// only an empty file inside the attachments folder.
//
// Each addition and removal appends a line to the day's second log file
// ("log_" + date + ".txt"): the tag, the date and time, the address, the
// user, the action, the invoice's code, "*-*", the source, and for an
// addition with a copy "*-*" and the copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "platform/env.h"
#include "platform/status.h"

namespace invoices {

struct privitak {
  uint32_t recno = 0;
  std::string alink, belink;
};

// The live attachments of invoice `codekur`, in record order.
platform::result<std::vector<privitak>> privici_racuna(const app::workspace& ws,
                                                       std::string_view codekur);

// Whether `text` is a web address: it begins with "http" in any case.
bool web_adresa(std::string_view text);

// The attachments folder: `korputposta` trimmed, one trailing separator
// removed (the setting keeps the trimmed value), under the program folder
// when relative.
std::string mapa_privitaka(app::workspace& ws);

// The path of a new copy of `izvor` in the attachments folder: a fresh key
// and the extension of the file name from its last dot (none without one).
std::string put_kopije(app::workspace& ws, std::string_view izvor);

enum class nacin_dodavanja { drop, paste };

// Files dropped on the list or pasted from the clipboard: each one not
// empty and not yet attached is copied, logged and recorded. A failed copy
// is reported by the status at the end and the file is still attached (the
// copy path then holds no file). The number of files attached.
platform::result<int> dodaj_datoteke(app::workspace& ws, std::string_view codekur,
                                     const std::vector<std::string>& datoteke, nacin_dodavanja n);
// "novi prečac": a file attached without a copy. Whether it was added.
platform::result<bool> dodaj_precac(const app::workspace& ws, std::string_view codekur,
                                    const std::string& datoteka);
// "zalijepi adresu sa interneta": the clipboard's text when it is a web
// address not yet attached. Whether it was added.
platform::result<bool> dodaj_adresu(const app::workspace& ws, std::string_view codekur,
                                    const std::string& tekst);

// A new file made for the invoice in the attachments folder (a scan, a new
// document): its log line with the action `akcija` ("novi skeniraj", "novi
// word dokument", "novi excel dokument") and its record with the path alone,
// without a copy and without the test for a source already attached.
platform::status dodaj_novi_privitak(const app::workspace& ws, std::string_view codekur,
                                     const std::string& put, std::string_view akcija);

// A document saved from a received e-invoice: its record with the
// invoice's code and the saved file's path alone; no copy, no stamps and no
// log line (the import of the invoice stands for it).
platform::status dodaj_privitak_eracuna(const app::workspace& ws, std::string_view codekur,
                                        const std::string& put);

// What opening a row ("otvori", double click) opens: a web address (it
// begins with "http" in any case), a folder (double click only), the
// source file when it is there, else the copy when it is there; nothing
// otherwise. A file that is no document (platform/documents.h: a script, a
// program, a launcher) is never opened: `nije_dokument` with its path.
enum class otvaranje { adresa, mapa, izvor, kopija, nista, nije_dokument };
struct sto_otvoriti {
  otvaranje kako = otvaranje::nista;
  std::string put;
};
sto_otvoriti otvaranje_privitka(platform::env& e, const privitak& p, bool dvoklik);

// "briši": the invoice's attachments with these sources removed.
platform::status obrisi_privitke(const app::workspace& ws, std::string_view codekur,
                                 const std::vector<std::string>& izvori);

// The invoice `codekur` deleted from the book: every attachment record of
// it stamped and marked deleted, the files left where they are. The line
// of the invoice's deletion in the activity log stands for them: no line
// goes to the attachment log. The number of records marked.
platform::result<int> obrisi_privitke_racuna(const app::workspace& ws, std::string_view codekur);

// The check on leaving the list, of its last row: a web address or a
// folder stays; an empty source file inside the attachments folder is
// erased and its record removed; a source and copy both gone remove the
// record. Whether the record was removed.
platform::result<bool> provjeri_zadnji(app::workspace& ws, std::string_view codekur,
                                       const privitak& zadnji);

}  // namespace invoices
