/*
 * Answers the program's questions by opening the matching dialog function over `parent_` and
 * returning its result unchanged. Colours are read from the workspace at the moment of the call
 * and nothing is cached, so the object holds no state between questions.
 */
#include "app/ui/confirm.h"

#include "app/ui/kontrola1.h"
#include "app/ui/pitanje.h"
#include "app/ui/stopu.h"
#include "app/ui/stopu1.h"
#include "app/ui/stopu2.h"
#include "app/ui/stopukop.h"
#include "app/ui/stopustorno.h"
#include "app/ui/stoputrazi.h"

namespace app::ui {

QColor dialog_confirmer::background() const { return colour(ws_.boje.boja1); }

// The `ui::` is needed: inside the class the plain name finds this member, which hides the free
// function of the same name. The same holds for the other questions below.
std::string dialog_confirmer::stopu(const std::string& stop, const std::string& pot) {
  return ui::stopu(parent_, stop, pot, background());
}

stopustorno_odgovor dialog_confirmer::stopustorno(const std::string& stop, const std::string& pot) {
  return ui::stopustorno(parent_, stop, pot, background());
}

stopu2_odgovor dialog_confirmer::stopu2(const std::string& pot) {
  return ui::stopu2(parent_, pot, background());
}

std::string dialog_confirmer::stopu1(const std::string& stop, const std::string& pot) {
  return ui::stopu1(parent_, stop, pot, background());
}

stoputrazi_odgovor dialog_confirmer::stoputrazi(const std::string& trazi1, const std::string& pot) {
  return ui::stoputrazi(parent_, trazi1, pot, background());
}

stopukop_odgovor dialog_confirmer::stopukop(int kop, int virpoz) {
  return ui::stopukop(parent_, kop, virpoz, background());
}

// The rows go on by reference, so changes the dialog makes to them reach the caller; it gets
// `korboja` instead of the common background.
int dialog_confirmer::kontrola1(std::vector<kontrola_row>& kontrola) {
  return ui::kontrola1(parent_, kontrola, ws_.settings.korboja);
}

bool dialog_confirmer::da_ne(const std::string& stop) {
  // The question bears the title of the window that asks it.
  return ui::da_ne(parent_, stop, parent_ ? parent_->window()->windowTitle() : QString(),
                   background());
}

}  // namespace app::ui
