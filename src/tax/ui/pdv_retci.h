// The line captions of the VAT return window's pages of sections I, II,
// III and VIII, by the line's number, totals first, as the tax
// authority's form words them.
#pragma once

#include <utility>
#include <vector>

namespace tax::ui {

using retci_stranice = std::vector<std::pair<int, const char*>>;

const retci_stranice& retci_i();
const retci_stranice& retci_ii();
const retci_stranice& retci_iii();
const retci_stranice& retci_viii();

// The lines no box types into: the totals the record computes.
bool zbrojni_redak(int broj);

}  // namespace tax::ui
