/*
 * Keeps one replaceable function for each book's payment orders; the finders answer nullptr while
 * its slot is empty.
 */
#include "invoices/ui/virmani.h"

namespace invoices::ui {

namespace {

// A local static is built on first use, so registering works even during static initialisation.
virmani_ulaznih& registered() {
  static virmani_ulaznih run;
  return run;
}

virmani_izlaznih& registered_izlaznih() {
  static virmani_izlaznih run;
  return run;
}

}  // namespace

void register_virmani_izlaznih(virmani_izlaznih run) { registered_izlaznih() = std::move(run); }

const virmani_izlaznih* find_virmani_izlaznih() {
  return registered_izlaznih() ? &registered_izlaznih() : nullptr;
}

void register_virmani_ulaznih(virmani_ulaznih run) { registered() = std::move(run); }

const virmani_ulaznih* find_virmani_ulaznih() { return registered() ? &registered() : nullptr; }

}  // namespace invoices::ui
