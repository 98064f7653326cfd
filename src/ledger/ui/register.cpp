/*
 * Fills the window registry with the ledger's windows, each as a name with a function that opens
 * it modally. Menu windows get their message boxes and viewer on the stack of that function, while
 * posting windows receive an opened voucher or the context of its postings. What must survive from
 * one opening to the next lives outside the windows: the last search in a static object, the unit
 * choices in shared pointers held by the registered functions. "promet" and "promet2" are declared
 * twice, once for an opened voucher and once by plain name.
 */
#include "ledger/ui/register.h"

#include <memory>

#include "app/ui/desktop_opener.h"
#include "app/ui/failure.h"
#include "app/ui/messages.h"
#include "app/workspace.h"
#include "ledger/otvori.h"
#include "ledger/priprema.h"
#include "ledger/tem.h"
#include "ledger/trazi.h"
#include "ledger/ui/dnevnik.h"
#include "ledger/ui/k1gax.h"
#include "ledger/ui/karticedobavljaca.h"
#include "ledger/ui/kontokartice.h"
#include "ledger/ui/kontokarticecl.h"
#include "ledger/ui/novitemps.h"
#include "ledger/ui/posting_windows.h"
#include "ledger/ui/promet_register.h"
#include "ledger/ui/register3.h"
#include "ledger/ui/tem.h"
#include "ledger/ui/umetni.h"
#include "platform/text.h"

namespace ledger::ui {

// The object is created at the first call and keeps its address, so windows may hold a pointer to
// it while they are open.
pretraga& zadnja_pretraga() {
  static pretraga zadnja;
  return zadnja;
}

namespace {

// A print window W (built on app::ui::print_dialog), over the desktop's
// message boxes and viewer.
template <class W>
app::window_opener ispis() {
  // The boxes and the viewer are built before the window and so destroyed after it, which keeps
  // what the window was given alive through `exec`.
  return [](QWidget* parent, app::workspace& ws) {
    app::ui::message_ui boxes(parent);
    app::ui::desktop_opener viewer(parent);
    W window(ws, boxes, viewer, parent);
    window.exec();
  };
}

// "promet2" by name: without an opened voucher there is nothing to show but
// the voucher of the single-voucher start.
void promet2_po_imenu(QWidget* parent, app::workspace& ws) {
  app::ui::message_ui boxes(parent);
  // A code of spaces and tabs alone counts as no code, so it gets the same message as a start with
  // another number of parameters.
  if (ws.parametara != 2 || platform::trimmed(ws.para2, platform::spaces_and_tabs).empty()) {
    boxes.info(nalog(ws.settings) ? "Nalog se otvara iz popisa naloga."
                                  : "Temeljnica se otvara iz popisa temeljnica.",
               "knjiženje");
    return;
  }
  auto found = tem_by_code(ws, ws.para2);
  // A failed lookup and a lookup without a match both end in the same message; the error itself is
  // not shown.
  if (!found || found->empty()) {
    boxes.info("temeljnica ne postoji", "knjiženje");
    return;
  }
  // When several vouchers share the code, the first one found is opened.
  auto o = otvori(ws, found->front().recno);
  if (!o) return app::ui::show_failure(ws, boxes, o.error());
  otvori_promet2(parent, ws, promet2_temeljnice(*o));
}

}  // namespace

void declare_windows(app::window_registry& windows) {
  // The last search is shown again the next time, also after the list was
  // closed and opened again, for as long as the program runs.
  windows.declare({.name = "tem",
                   .caption = "temeljnice",
                   .log_name = "TEMELJNICE",
                   .prepare = &pripremi_tem,
                   .open = [](QWidget* parent, app::workspace& ws) {
                     // The table is checked here because the list's constructor reads its fields
                     // at once and has no way to report that it is not there.
                     if (auto t = ws.tables.require("tem"); !t) {
                       app::ui::message_ui(parent).error(ws.report(t.error()));
                       return;
                     }
                     tem list(ws, &zadnja_pretraga(), parent);
                     list.exec();
                   }});
  windows.declare({.name = "dnevnik",
                   .caption = "dnevnik",
                   .log_name = "DNEVNIK",
                   .prepare = &pripremi_dnevnik,
                   .open = ispis<dnevnik>()});
  // The account cards' unit range, kept until the program ends.
  auto jedinice = std::make_shared<ledger::kontokarticecl::raspon_jedinica>();
  // The opening function holds its own reference to the range, so it outlives this function and
  // every opening works on the same object.
  windows.declare({.name = "kontokarticecl",
                   .caption = "konto kartice",
                   .log_name = "KONTO KARTICE",
                   .prepare = &pripremi_kontokarticecl,
                   .open = [jedinice](QWidget* parent, app::workspace& ws) {
                     app::ui::message_ui boxes(parent);
                     app::ui::desktop_opener viewer(parent);
                     kontokarticecl window(ws, boxes, viewer, *jedinice, parent);
                     window.exec();
                   }});
  windows.declare({.name = "karticedobavljaca",
                   .caption = "kartice komitenata",
                   .log_name = "KARTICE KOMITENATA",
                   .prepare = &pripremi_karticedobavljaca,
                   .open = ispis<karticedobavljaca>()});
  // The units of the cards by positions, which the menu's button builds
  // and the window ticks, kept until the program ends.
  auto jedinice_po_pozicijama = std::make_shared<app::selection>();
  // `prepare` and `open` capture the same selection, so the units the first one builds are the
  // ones the window gets. Giving each its own object would break that link.
  windows.declare({.name = "kontokartice",
                   .caption = "konto kartice po pozicijama",
                   .log_name = "KONTO KARTICE PO POZICIJAMA",
                   .prepare =
                       [jedinice_po_pozicijama](app::workspace& ws, app::preparing& p) {
                         pripremi_kontokartice(ws, p, *jedinice_po_pozicijama);
                       },
                   .open =
                       [jedinice_po_pozicijama](QWidget* parent, app::workspace& ws) {
                         app::ui::message_ui boxes(parent);
                         app::ui::desktop_opener viewer(parent);
                         kontokartice window(ws, boxes, viewer, *jedinice_po_pozicijama, parent);
                         window.exec();
                       }});
  windows.declare({.name = "k1gax", .open = ispis<k1gax>()});
  // The opening-balance and closing vouchers of the settings pages.
  windows.declare(novitemps_name, &izradi_novitemps);

  // This entry takes a voucher that is already open and is found through `posting_window_name`;
  // the plain "promet" below gets only the workspace and has to find the voucher itself.
  windows.declare(posting_window_name("promet"),
                  [](QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o) {
                    otvori_promet(parent, ws, o);
                  });
  windows.declare({.name = "promet", .open = &otvori_po_imenu});
  windows.declare(posting_window_name("promet2"),
                  [](QWidget* parent, app::workspace& ws, const otvorena_temeljnica& o) {
                    otvori_promet2(parent, ws, promet2_temeljnice(o));
                  });
  windows.declare({.name = "promet2", .open = &promet2_po_imenu});
  // The functions capture the pointer `name` by value. The names are string literals, so the
  // pointers stay valid after the loop. `prozor_prometa` compares the same names, so a name added
  // here needs a branch there too.
  for (const char* name :
       {"kpromet", "kpromet1", "povratak", "zbrojracuni", "trazipromet", "traziotv"})
    windows.declare(prozor_nad_prometom_name(name),
                    [name](QWidget* parent, app::workspace& ws, const kontekst_prometa& k) {
                      prozor_prometa(name, parent, ws, k);
                    });
  // The grid's "umetni": the imports into the open voucher.
  windows.declare(prozor_nad_prometom_name("umetni"),
                  [](QWidget* parent, app::workspace& ws, const kontekst_prometa& k) {
                    // Capturing by reference works because `nad_prometom` runs the function before
                    // it returns. The import window takes messages but no viewer, hence the
                    // unnamed parameter.
                    nad_prometom(parent, k, [&](app::startup_ui& m, app::opener&) {
                      umetni window(ws, k, m, parent);
                      window.exec();
                    });
                  });
}

}  // namespace ledger::ui
