// Removing the invoices made from one bill run of the pupils' ledger, so
// that the run can be taken over again.
//
// Every invoice of the book shown that names the run in `codesuc` is marked
// deleted with its invoice postings: each posting that carries the
// invoice's code gets a "*" before its description, and of those the
// debits on accounts of class 1 and the credits on accounts of class 9
// (the invoice's own posting) are deleted through the ledger's delete with
// the deletion stamps, so that the voucher's "povratak brisanih" can bring
// them back; the payments stay, marked. Only when invoices were removed are
// the links of the run and its charges (`codekir`) cleared in the pupils'
// tables: a run whose invoices are in another book keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "invoices/pupils/suc.h"
#include "platform/status.h"

namespace invoices {

// The live invoices of the book shown that name the run `codedok`: what
// "briši" removes, for its question.
platform::result<size_t> racuni_za_brisanje(const app::workspace& ws, std::string_view codedok);

// "Zaista želite obrisati 12 računa obračuna <tekst> ?"
std::string pitanje_brisikirsuc(const obracun_suc& o, size_t racuna);

struct ishod_brisikirsuc {
  size_t racuna = 0;                // invoices removed
  size_t oznacenih = 0;             // postings marked with "*"
  size_t obrisanih = 0;             // of these, deleted
  bool veze = false;                // the links in the pupils' tables cleared
  std::vector<std::string> poruke;  // the mirrors', for the stop icon
};

// "briši" of `brisikirsuc` for the run `codedok` of data set `s` (its runs
// and charges open). Logs "KIR.BRIŠIKIRSUC" for each invoice removed.
platform::result<ishod_brisikirsuc> brisikirsuc(app::workspace& ws, suc& s,
                                                const std::string& codedok);

}  // namespace invoices
