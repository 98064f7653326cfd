/*
 * Turns the settings record and the report period into the options of one print and runs the
 * report they choose. A print first prepares the period, then copies what it needs into an options
 * struct, and hands that to one of three reports. The struct holds its own copy of the dates, so
 * the order of the first two steps matters.
 */
#include "reports/options.h"

#include <algorithm>

#include "app/texts.h"
#include "app/workspace.h"
#include "platform/text.h"
#include "reports/bilanca.h"
#include "reports/brutobilanca.h"
#include "reports/page.h"
#include "settings_record/repairs.h"

namespace reports {

// Clamped here as well, since the struct can be filled without options_from: 2 gives 5, 0 gives 4
// and 9 gives 8.
int options::sum_level() const { return std::clamp(kornivozbroj, 1, 5) + 3; }

options options_from(app::workspace& ws) {
  settings::record& k = ws.settings;
  // This updates nivo1boja to nivo4boja in the record itself, so it has to run before they are
  // copied into o.nivo.
  settings::derive_nivoboja(k);
  options o;
  o.odabir.datod = ws.period.datod;
  o.odabir.datdo = ws.period.datdo;
  const bool klase[10] = {k.korispklase0, k.korispklase1, k.korispklase2, k.korispklase3,
                          k.korispklase4, k.korispklase5, k.korispklase6, k.korispklase7,
                          k.korispklase8, k.korispklase9};
  // The position in the array is the class number, so the order of the ten settings matters.
  std::copy(std::begin(klase), std::end(klase), o.odabir.klase.begin());
  o.odabir.jedinice = choice::of(ws.iis);
  o.odabir.korvrstatembil = whole_setting(k.korvrstatembil, 1);
  o.odabir.kornezakbilanca = k.kornezakbilanca;

  o.kornivo = std::clamp(whole_setting(k.kornivo, 6), 1, 10);
  o.kornivozbroj = std::clamp(whole_setting(k.kornivozbroj, 1), 1, 5);
  o.korminnivo = whole_setting(k.korminnivo, 2);
  o.korbilpromet = k.korbilpromet;
  o.korskrbilanca = k.korskrbilanca;
  o.korbiloj = k.korbiloj;
  o.korbilkomi = k.korbilkomi;
  o.korbilbrojstavki = k.korbilbrojstavki;
  o.korbilrekap = k.korbilrekap;
  o.korbilanca1red = k.korbilanca1red;
  o.korcrte = whole_setting(k.korcrte, 2);
  o.nivo = {{{k.nivo1boja, k.korbilnivo1bold, k.korbilnivo1italic},
             {k.nivo2boja, k.korbilnivo2bold, k.korbilnivo2italic},
             {k.nivo3boja, k.korbilnivo3bold, k.korbilnivo3italic},
             {k.nivo4boja, k.korbilnivo4bold, k.korbilnivo4italic}}};
  o.korime1 = k.korime1;
  o.korime2 = k.korime2;
  o.kortt = {k.kortt01, k.kortt02, k.kortt03, k.kortt04, k.kortt05, k.kortt06, k.kortt07,
             k.kortt08, k.kortt09, k.kortt10, k.kortt11, k.kortt12, k.kortt13, k.kortt14,
             k.kortt15, k.kortt16, k.kortt17, k.kortt18, k.kortt19, k.kortt20};
  o.korbrutobilanca = k.korbrutobilanca;
  o.korbilancatovrek = k.korbilancatovrek;
  return o;
}

std::array<std::string, 20> kind_captions(const settings::record& k) {
  const std::string* skr[20] = {&k.kortt01skr, &k.kortt02skr, &k.kortt03skr, &k.kortt04skr,
                                &k.kortt05skr, &k.kortt06skr, &k.kortt07skr, &k.kortt08skr,
                                &k.kortt09skr, &k.kortt10skr, &k.kortt11skr, &k.kortt12skr,
                                &k.kortt13skr, &k.kortt14skr, &k.kortt15skr, &k.kortt16skr,
                                &k.kortt17skr, &k.kortt18skr, &k.kortt19skr, &k.kortt20skr};
  std::array<std::string, 20> out;
  // Element i holds the caption of kind i + 1, so kind 1 is at index 0.
  for (size_t i = 0; i < out.size(); ++i) out[i] = platform::trimmed(*skr[i]);
  return out;
}

void prepare_period(app::workspace& ws) { app::prepare_report_period(ws); }

platform::result<std::string> pisi(app::workspace& ws) {
  // An open period gets its far dates here; taking the options first would copy the empty dates.
  prepare_period(ws);
  const options o = options_from(ws);
  // Without korbrutobilanca the tick korbilancatovrek has no effect on the choice.
  if (!o.korbrutobilanca) return bilanca::ispis(ws, o);
  if (o.korbilancatovrek) return brutobilancatovrek::ispis(ws, o);
  return brutobilanca::ispis(ws, o);
}

}  // namespace reports
