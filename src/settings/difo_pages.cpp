/*
 * Describes the pages of the settings window as one table of controls and moves values between
 * those controls and a settings record. Each page has a function that adds its controls through
 * builder; build runs them all and sorts the result by page, and difo_controls keeps that table
 * for the rest of the program. The table holds no values: the reading and writing functions take a
 * control's name to its setting through setting_of and work on the record they are given. A choice
 * from a list is stored as its position counted from 1, so the order of choices matters.
 */
#include "settings/difo_pages.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/codepage.h"
#include "platform/text.h"
#include "settings_record/repairs.h"

namespace settings {

namespace {

using k = control_kind;

// Fills the table page by page; each call is one control.
class builder {
 public:
  explicit builder(std::vector<difo_control>& out) : out_(out) {}

  // Sets the page for the controls added after it and drops the group, so a group never runs on
  // into the next page. Call it before the first add and before group; page_ starts at 0, which is
  // not a page that page_caption knows.
  builder& page(int p) {
    page_ = p;
    group_.clear();
    return *this;
  }
  builder& group(std::string g) {
    group_ = std::move(g);
    return *this;
  }
  // The returned reference points into the vector and holds only until the next add, since
  // push_back may move the elements. Finish changing one control before adding another. A
  // max_length of 0 means that set_control_text sets no limit.
  difo_control& add(control_kind kind, std::string caption, std::string name,
                    size_t max_length = 0) {
    difo_control c;
    c.page = page_;
    c.kind = kind;
    c.caption = std::move(caption);
    c.name = std::move(name);
    c.max_length = max_length;
    c.group = group_;
    out_.push_back(std::move(c));
    return out_.back();
  }
  // The setting stores the position of the choice, not its words. A choice put in before others
  // would give numbers already saved a new meaning; added at the end, it leaves them as they are.
  difo_control& options(std::string caption, std::string name, std::vector<std::string> choices) {
    difo_control& c = add(k::options, std::move(caption), std::move(name));
    c.choices = std::move(choices);
    return c;
  }
  // Returns nothing, so a control that needs further changes goes through add and has its `beside`
  // set by hand, as `koruispnb` does.
  void beside(control_kind kind, std::string caption, std::string name, size_t max_length = 0) {
    add(kind, std::move(caption), std::move(name), max_length).beside = true;
  }

 private:
  std::vector<difo_control>& out_;
  int page_ = 0;
  std::string group_;
};

// Gives the number as it stands in setting names: 7 becomes "07" and 12 stays "12". The buffer has
// room for three digits and the closing zero.
std::string two_digits(int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The organisation's names and addresses are printed in 240 characters;
// the notes at the foot of documents in 250; source and group names in 120.
constexpr size_t name_width = 240;
constexpr size_t note_width = 250;
constexpr size_t list_name_width = 120;
// Counts digits, not days: 3 lets through values up to 999.
constexpr size_t days_digits = 3;
// The same ten as korfina_max_length in difo_korfina.h, but a separate constant: change both
// together, or the box and promijeni_lozinku will disagree about the longest password.
constexpr size_t korfina_width = 10;

void ustanova(builder& b) {
  b.page(1);
  b.add(k::text, "naziv:", "korime1", name_width);
  // The tax e-forms read the street from `korime2` and the house number
  // from `korime2b`; the prints join the two.
  b.add(k::text, "ulica:", "korime2", name_width);
  b.add(k::text, "kućni broj:", "korime2b", name_width);
  b.add(k::text, "poštanski broj:", "korzip");
  b.add(k::text, "mjesto (gen.):", "kormjesto");
  b.beside(k::text, "", "korumjestu");
  b.add(k::text, "županija:", "kornazivzupanije");
  // A text and not a number control, because a number would pass through a decimal and lose a
  // leading zero.
  b.add(k::text, "OIB:", "koroib", 11);
  b.add(k::text, "matični broj:", "kormabr");
  b.add(k::text, "IBAN:", "koriban");
  b.add(k::text, "telefon:", "kortel");
  b.beside(k::text, "mob:", "korfax");
  b.add(k::text, "e-mail:", "kormail");
  b.beside(k::text, "www:", "korwww");
  b.add(k::text, "voditelj računovodstva:", "korkontakt");
  b.add(k::text, "ravnatelj:", "kordisa");
  b.add(k::text, "konto žiro računa:", "korracziro");
  b.add(k::text, "konto blagajne 1:", "korracblagajna");
  b.add(k::text, "konto blagajne 2:", "korracblagajna1");
  b.add(k::text, "konto prijelaznog računa:", "korracprijelazni");
  b.add(k::text, "prefiks za izvode:", "korprefizvodi");
  b.options("vrsta ustanove:", "korucstob", {"škola", "dom", "općina"});
}

void opcije1(builder& b) {
  b.page(2);
  // Both balance settings share these words, and both store 1 for the first and 2 for the second.
  const std::vector<std::string> saldo = {"program izračunava iz glavne knjige", "upisujem ručno"};
  b.add(k::flag, "upozorenje ako je pogrešna godina", "kork1");
  b.add(k::flag, "bez komitenata", "korbezkomi");
  b.options("saldo knjige ulaznih računa:", "korsaldokur", saldo);
  b.options("saldo knjige izlaznih računa:", "korsaldokir", saldo);
  b.add(k::flag, "bez pozicija", "korbezpoz");
  b.add(k::flag,
        "kod prebacivanja iz knjiga ufa/ifa uvijek\nupiši komitenta, a ne samo na klase 1 ili 2",
        "kork2ufif");
  b.add(k::flag, "ponavljaj napomenu kod upisa nove ufe", "kornapnovaufa");
  b.add(k::flag, "ponavljaj napomenu kod upisa nove ife", "kornapnovaifa");
  b.add(k::flag, "kod upisa fakture u temeljnicu prikaži sve, a ne samo neplaćene", "korsvefak");
  b.add(k::text, "aktivna godina:", "korgodina", 4);
  b.add(k::flag, "kod rada preko mreže isključi pojedine mogućnosti programa", "kormreza");
  b.add(k::flag, "upiši broj izlazne fakture u napomenu", "korupnapbrojifa");
  b.add(k::flag, "upiši broj ufe u poziv na broj kod formiranja virmana", "korubacibrojufa");
  b.add(k::flag, "uvijek računaj novi broj temeljnice", "kornovitemsve");
  b.add(k::flag, "zatvaraj promet razdvojeno po jedinicama i pozicijama", "korprometjedpoz");
  b.add(k::flag, "mrežni način rada", "korbuffering");
  // The one control with a second caption. caption_of shows it when the record is set to "nalog";
  // the other controls leave caption_nalog empty and keep a single caption.
  b.add(k::flag, "upozori kod pretipkavanja konta u temeljnici", "korprovjeripretipkavanjekonta")
      .caption_nalog = "upozori kod pretipkavanja konta u nalogu";
  b.add(k::flag, "prikaži polja za upis PDV-a kod upisa ulaznih računa", "korpoljapdv");
}

void opcije2(builder& b) {
  b.page(3);
  // nalog() tests this setting for the value 2, the position of "nalog" here. Swapping the two
  // words would turn around the captions that depend on it.
  b.options("temeljnica ili nalog?", "kortemnal", {"temeljnica", "nalog"});
  // What is stored is the position and not the level itself: picking "5" stores 2, and picking "0"
  // stores 3.
  b.options("minimalna razina knjiženja", "korminnivo", {"4", "5", "0"});
  b.options("redoslijed pozicija", "kororderpozicija", {"numerički", "abecedno"});
  b.add(k::text, "sufiks broja narudžbenice:", "korsufnar");
  b.add(k::text, "sufiks za izvode:", "korsufizvodi");
  b.options("za otvaranje ispisa koristi:", "korbrowser",
            {"zadani preglednik", "word", "excel", "k-meleon", "firefox"});
  b.options("za slanje e-maila koristi:", "koremailprogram",
            {"zadani program za e-poštu", "outlook"});
  b.add(k::text,
        "predefinirani komitent kod prebacivanja iz programa saldakonti učenika:", "korsucskom");
  b.add(k::text,
        "prefiks šifre komitenta prebačenog iz programa saldakonti učenika:", "korsuckomprefiks");
  b.add(k::flag, "22", "korprovjeripretipkavanjekonta");
}

// The three note lines of a document's foot: `name`, `name`1, `name`2.
void foot_notes(builder& b, const std::string& caption, const std::string& name) {
  // Captions count from 1 but the names start without a number, so the two are one apart: the
  // caption "(2)" belongs to `kornapomenanadnu1` and "(3)" to `kornapomenanadnu2`.
  for (int i = 0; i < 3; ++i)
    b.add(k::text,
          caption + " (" + std::to_string(i + 1) + "):", i == 0 ? name : name + std::to_string(i),
          note_width);
}

// Adds `count` text boxes whose captions and names run together from 1. With the prefix `korfpl`
// and a count of 12, the box "1." edits `korfpl01` and the box "12." edits `korfpl12`.
void numbered(builder& b, int page, const char* prefix, int count, size_t width) {
  b.page(page);
  for (int i = 1; i <= count; ++i)
    b.add(k::text, std::to_string(i) + ".", prefix + two_digits(i), width);
}

void fakturiranje(builder& b) {
  b.page(5);
  foot_notes(b, "napomena na dnu fakture", "kornapomenanadnu");
  b.add(k::text, "fakturira:", "korfakturirao");
  b.add(k::text, "zaprima:", "korzaprimio");
  b.add(k::text, "napomena na dnu narudžbenice:", "kornapomenanadnunar", note_width);
  b.add(k::flag, "potpis: fakturirao-la", "korpotpisfakturirao");
  b.add(k::flag, "potpis: zaprimio-la", "korpotpiszaprimio");
  b.add(k::flag, "potpis: odgovorna osoba", "korpotpisoo");
  b.add(k::text, "predefinirani sadržaj polja \"način plaćanja\":", "kornacinpl", note_width);
  b.add(k::text, "predefinirani sadržaj polja \"na temelju\":", "kornatemelju", note_width);
  b.options("", "korspol", {"fakturirao", "fakturirala"});
  // The order is used twice: as the stored number, and by the box `koruispnb` below, which looks
  // for one of these positions.
  b.options(
      "poziv na broj:", "korpnbo",
      {"šifra kupca - broj fakture", "7390 - RKP - konto - broj fakture", "pozicija - OIB - konto",
       "broj fakture - šifra kupca", "7390 - RKP - OIB platitelja", "pozicija - RKP - OIB djeteta",
       "fiksni poziv na broj", "7390- OIB platitelja - RKP "});
  b.add(k::text, "model:", "koruismodel");
  // Added with add and not beside, because it needs the reference to set its condition. The
  // reference must not be used after the next add.
  difo_control& fixed = b.add(k::text, "", "koruispnb");
  fixed.beside = true;
  fixed.shown_when = "korpnbo";
  // The position of "fiksni poziv na broj" among the choices of `korpnbo`; control_shown compares
  // the stored number with it. If that choice moves, this number has to move too.
  fixed.shown_value = 7;
  b.add(k::text, "RKP:", "korrkp");
  b.add(k::text, "konto:", "korkonto");
  b.add(k::text, "pozicija:", "korpnbpozicija");
  b.add(k::flag, "koristi vanjski program za ispis virmana", "korwvirmani");
  b.add(k::text, "predefinirana šifra operatera:", "korsoper");
  b.add(k::number, "predefinirani rok plaćanja (u danima):", "korrok", days_digits);
  b.add(k::text, "predefinirani sufiks broja izlazne fakture", "korsufiksfak");
  b.add(k::flag, "upiši iznos dugovanja / preplate", "korupizdug");
  b.add(k::flag, "ustanova je obveznik plaćanja PDV-a", "korobveznikpdv");
  b.add(k::flag, "uvećaj iznos \"za platiti\" za iznos dugovanja", "koruvecajukupniiznos");
  // The mailbox through which invoices and the invoicing file go out.
  b.add(k::text, "e-mail adresa za slanje računa:", "korsmtpime", name_width);
  b.beside(k::secret, "password:", "korsmtppwd");
}

// Folder and file controls are stored as plain text: set_control_text checks their length and
// characters, but does not look whether the path exists.
void veze(builder& b) {
  b.page(6);
  b.add(k::folder, "baza podataka:", "korputbaze");
  b.add(k::folder, "lanjska baza:", "korputlane", name_width);
  b.add(k::folder, "predlanjska baza:", "korputpredlane", name_width);
  b.add(k::folder, "blagajna 1:", "korputbl", name_width);
  b.add(k::folder, "blagajna 2:", "korputbl1", name_width);
  b.add(k::folder, "plaće", "korputpl", name_width);
  b.add(k::folder, "osnovna sredstva:", "korputosa", name_width);
  b.add(k::folder, "sitni inventar:", "korputsitni", name_width);
  b.add(k::folder, "materijal:", "korputmat", name_width);
  b.add(k::folder, "SUC (1):", "korputsuc", name_width);
  b.add(k::folder, "SUC (2):", "korputsuc2", name_width);
  b.add(k::folder, "privici:", "korputposta");
  b.add(k::file, "tekst procesor:", "korputtp", name_width);
  b.add(k::file, "tablični kalkulator:", "korputtk", name_width);
  b.add(k::file, "program za e-poštu:", "korputemail", name_width);
  b.add(k::file, "chrome:", "korputchrome", name_width);
  b.add(k::file, "firefox:", "korputfirefox", name_width);
  b.add(k::file, "k-meleon:", "korputkmeleon", name_width);
  b.add(k::file, "skener:", "korputscan", name_width);
  b.add(k::file, "spajanje tiff stranica:", "korputtiffcp", name_width);
  b.add(k::file, "tiff u pdf:", "korputtiff2pdf", name_width);
  b.add(k::file, "program za virmane:", "korputvirmani", name_width);
  b.add(k::file, "snimanje CD-a:", "korputcd", name_width);
  b.add(k::file, "FINA certifikat:", "korfinacert", name_width);
  b.beside(k::secret, "", "korfinacertlozinka", name_width);
  b.beside(k::text, "", "korfinacertserno", name_width);
  b.add(k::text, "FINA web servis:", "korfinahost", name_width);
  b.beside(k::text, "", "korfinahostdemo", name_width);
}

// The three typed boxes carry the names of the record fields that promijeni_lozinku in
// difo_korfina.cpp compares, so the old password belongs in `korpwd1` and the new one in the other
// two.
void sigurnost(builder& b) {
  b.page(8);
  b.add(k::typed_password, "stara lozinka:", "korpwd1", korfina_width);
  b.add(k::typed_password, "nova lozinka:", "korpwd2", korfina_width);
  b.add(k::typed_password, "nova lozinka (opet):", "korpwd3", korfina_width);
  // For a button the name is the action it runs and not a setting, so setting_of answers nullptr
  // for it.
  b.add(k::button, "promijeni lozinku", "promijeni_lozinku");
  b.add(k::button, "zaštita podataka na  ruzuviva server", "server_backup");
  b.add(k::button, "učitavanje podataka sa ruzuviva servera", "server_restore");
  // Where the backups go and with which login; the installation fills them.
  b.add(k::text, "poslužitelj:", "korserverhost", name_width);
  b.add(k::text, "domena:", "korserverdomena", name_width);
  b.add(k::number, "priključak:", "korserverport", 5);
  b.add(k::text, "korisničko ime:", "korserverlogin", name_width);
  b.add(k::secret, "lozinka:", "korserverlozinka");
  b.add(k::file, "certifikat poslužitelja:", "korservercert", name_width);
  b.add(k::secret, "lozinka arhive:", "korziplozinka");
}

// The colour kind is not among those edits_setting accepts. control_text therefore gives an empty
// text for these four, and set_control_text refuses them; colours have to be read and written
// another way.
void boje_page(builder& b) {
  b.page(9);
  b.add(k::colour, "podloga 1:", "boja1");
  b.add(k::colour, "podloga 2:", "boja2");
  b.add(k::colour, "podloga 3:", "boja3");
  b.add(k::colour, "sjenčanje:", "boja4");
  // The action carries the name of the scheme after a colon, for example "shema:earth".
  for (const char* s : {"sunshine", "earth", "aquaria", "rosie", "forest", "veggie"})
    b.add(k::button, s, std::string("shema:") + s);
}

void opomena(builder& b) {
  b.page(11);
  // What differs between the two halves of the page; the loop below adds the rest alike for both.
  struct half {
    const char* tab;
    const char* title;
    const char* memo;
  };
  // The memo names give a table and a field, not a setting. Their texts live in `opotxt` and go
  // through opomena and upisi_opomenu in difo_opomena.cpp, never through set_control_text.
  for (const half& h : {half{"hrvatski", "koropotithr", "opotxt.hr"},
                        half{"talijanski", "koropotitit", "opotxt.it"}}) {
    b.group(h.tab);
    b.add(k::text, "naslov:", h.title);
    b.add(k::memo, "tekst:", h.memo);
    // Both halves edit the same `korfakturirao` and `kordisa`, which also stand on pages 5 and 1.
    // A name is therefore not unique in the table, and a change made through one control concerns
    // the others that share its setting.
    b.add(k::text, "potpis 1:", "korfakturirao");
    b.beside(k::text, "funkcija:", "korfunkcija1hr");
    b.add(k::text, "potpis 2:", "kordisa");
    b.beside(k::text, "funkcija:", "korfunkcija2hr");
  }
}

void vrste_temeljnica(builder& b) {
  b.page(page_vrste_temeljnica);
  // Each pass adds one row of three controls. For 3 they are `kortt03skr`, `kortt03` and
  // `korttv03`, with the caption "3." on the first only.
  for (int i = 1; i <= 20; ++i) {
    const std::string nn = two_digits(i);
    b.add(k::text, std::to_string(i) + ".", "kortt" + nn + "skr");
    b.beside(k::text, "", "kortt" + nn);
    // A list works like options: control_choice and set_control_choice handle its value as a
    // position in the choices, here those that arkortt() returns.
    difo_control& c = b.add(k::list, "", "korttv" + nn);
    c.beside = true;
    c.choices = arkortt();
  }
}

void administrator(builder& b) {
  b.page(14);
  b.add(k::grid, "ime i prezime", "vod");
  b.add(k::text, "g-mail adresa sa koje se šalje log:", "korgmail", name_width);
  b.add(k::secret, "password:", "korgmailpwd");
  b.add(k::text, "e-mail adresa na koju se šalje log:", "korlogmail");
  b.add(k::text, "poslužitelj e-pošte (SMTP):", "korsmtpserver");
  b.add(k::number, "interval slanja u minutima:", "korloginterval", 4);
  b.add(k::flag, "nemoj prikazati formu za logiranje na ulasku u program", "korpokretnelog");
}

// The buttons of the opening-balance and closing vouchers run the action
// "novitemps:" followed by their kind of construction; the second group of
// closings repeats two kinds and tells its buttons apart by ":npf".
void pocetno_stanje(builder& b) {
  b.page(15);
  // The numbers are kinds and not positions, which is why they jump from 4 to 9 and 11. They end
  // up in the action, where novitemps_kind reads them back, so reordering the buttons does no
  // harm, while changing a number changes what is built.
  const std::pair<const char*, int> buttons[] = {
      {"početno stanje, salda dobavljača i kupaca ukupno", 1},
      {"početno stanje bez OJ", 2},
      {"početno stanje bez OJ i bez komitenata", 3},
      {"početno stanje sa pozicijama", 4},
      {"početno stanje", 9},
      {"početno stanje - NPF", 11}};
  for (const auto& [caption, pstip] : buttons)
    b.add(k::button, caption, "novitemps:" + std::to_string(pstip));
  // Where the opening balance by invoice shows what it is doing.
  b.add(k::label, "", pocetno_stanje_napredak);
}

void zatvaranje_godine(builder& b) {
  b.page(16);
  b.group("PRORAČUN");
  // Kinds 7 and 8 occur here and in the second group. Without the suffix added there,
  // "novitemps:7" would name two buttons and the window could not tell which was pressed.
  const std::pair<const char*, int> proracun[] = {
      {"zatvaranje klasa 3-8", 6},
      {"zatvaranje kartica", 7},
      {"izračun financijskog rezultata", 5},
      {"zatvaranje kartica, uključujući i komitente", 8},
      {"izračun financijskog rezultata po jedinicama", 12},
      {"zatvaranje klasa 3-8 po jedinicama", 13}};
  for (const auto& [caption, pstip] : proracun)
    b.add(k::button, caption, "novitemps:" + std::to_string(pstip));
  b.group("NEPROFITNE");
  const std::pair<const char*, int> neprofitne[] = {
      {"zatvaranje kartica", 7},
      {"izračun financijskog rezultata", 15},
      {"zatvaranje kartica, uključujući i komitente", 8},
      {"zatvaranje klasa 3-4", 10}};
  // The suffix goes on all four buttons, also on kinds 15 and 10, which the first group does not
  // have. It leaves the kind as it is, because novitemps_kind stops reading at the second colon.
  for (const auto& [caption, pstip] : neprofitne)
    b.add(k::button, caption, "novitemps:" + std::to_string(pstip) + ":npf");
}

void alati(builder& b) {
  b.page(17);
  // The year of the review and the amount of the searches are working
  // values of the window, not settings.
  b.add(k::working, "", "gg", 4);
  b.beside(k::button, "pregled knjiženja kojima godina datuma NIJE", "alati_1");
  // setting_of gives nullptr for the working kind, so set_control_text refuses such a box before
  // it looks at the limit. The window has to keep the value itself.
  b.add(k::working, "traženje po iznosu:", "duguje", 13);
  b.beside(k::button, "duguje", "alati_2");
  b.beside(k::button, "potražuje", "alati_3");
  b.beside(k::button, "i D i P", "alati_4");
  b.add(k::button, "kopiranje podataka NA memory stick", "alati_5");
  b.add(k::button, "vraćanje podataka SA memory sticka", "alati_6");
  b.add(k::button, "provjera da li je sve točno prebačeno iz blagajne", "alati_7");
}

// The pages "1-9-6" and "4-2": the switch of the automatic posting and its
// table.
void auto_knjizenje(builder& b, int page, const char* caption, const char* flag,
                    const char* table) {
  // Only `flag` names a setting. `table` is the name of a grid, a kind that setting_of leaves out,
  // so the rows of the table are not reached through the functions of this page table.
  b.page(page);
  b.add(k::flag, caption, flag);
  b.add(k::grid, "", table);
}

void ministarstvo(builder& b) {
  b.page(18);
  b.add(k::text, "naziv ministarstva:", "kormin1");
  b.add(k::text, "", "kormin2");
  b.add(k::text, "", "kormin3");
  b.add(k::text, "IBAN ministarstva:", "korminiban");
  b.add(k::text, "RKDP:", "korrkdp", 5);
}

void ponude(builder& b) {
  b.page(19);
  // The number follows the whole base name, which gives `kornapomenanadnu_pon`,
  // `kornapomenanadnu_pon1` and `kornapomenanadnu_pon2`.
  foot_notes(b, "napomena na dnu ponude / predračuna", "kornapomenanadnu_pon");
  b.add(k::number, "koliko dana vrijedi ponuda / predračun?:", "korrokpon", days_digits);
}

void proracun(builder& b) {
  b.page(20);
  b.add(k::text, "glava:", "korglavaproracunasifra");
  b.beside(k::text, "", "korglavaproracunanaziv");
  b.add(k::grid, "PROGRAMI:", "programi");
}

// Called once, by difo_controls. A new page needs its function called here and its caption in
// page_caption.
std::vector<difo_control> build() {
  std::vector<difo_control> out;
  builder b(out);
  ustanova(b);
  opcije1(b);
  opcije2(b);
  numbered(b, 4, "korfpl", 12, list_name_width);
  fakturiranje(b);
  veze(b);
  numbered(b, 7, "korkons", 7, list_name_width);
  sigurnost(b);
  boje_page(b);
  auto_knjizenje(b, 10, "koristi automatsko knjiženje 1-9-6", "kor169", "pr169");
  opomena(b);
  vrste_temeljnica(b);
  auto_knjizenje(b, page_4_2, "koristi automatsko knjiženje 4-2", "kor42", "pr42");
  administrator(b);
  pocetno_stanje(b);
  zatvaranje_godine(b);
  alati(b);
  ministarstvo(b);
  ponude(b);
  proracun(b);
  // The sort has to be stable: it keeps the order in which a page's controls were added, so a
  // control marked `beside` still follows the one it was added after. It also frees the calls
  // above from having to run in page order.
  std::stable_sort(out.begin(), out.end(),
                   [](const difo_control& a, const difo_control& b) { return a.page < b.page; });
  return out;
}

// 2 is the position of "nalog" among the choices of `kortemnal`. Any other value, also one never
// chosen, counts as "temeljnica".
bool nalog(const record& r) { return r.kortemnal == platform::decimal(2); }

// Builds the one form of refusal used below; the detail names the setting or action concerned, for
// example "postavke: korrok".
platform::status refuse(const difo_control& c, std::string message) {
  return {platform::error_kind::invalid_input, std::move(message), "postavke: " + c.name};
}

}  // namespace

// Answers 0 for an action without the prefix or without a digit right after it, so 0 means "not
// such a button" and must not be given to a kind.
int novitemps_kind(std::string_view action) {
  constexpr std::string_view prefix = "novitemps:";
  if (action.substr(0, prefix.size()) != prefix) return 0;
  int kind = 0;
  // For "novitemps:15:npf" the kind becomes 1, then 1 * 10 + 5 = 15, and the colon ends the loop.
  for (char c : action.substr(prefix.size())) {
    if (c < '0' || c > '9') break;
    kind = kind * 10 + (c - '0');
  }
  return kind;
}

// Built on the first call and never changed afterwards, so references and pointers to its controls
// stay valid as long as the program runs.
const std::vector<difo_control>& difo_controls() {
  static const std::vector<difo_control> table = build();
  return table;
}

std::string page_caption(int page, const record& r) {
  // The captions stand in page order, page 1 first. If difo_page_count grows without a new caption
  // here, the last entry is a null pointer, and making a string from it is undefined behaviour.
  static const char* const captions[difo_page_count] = {"ustanova",
                                                        "opcije 1",
                                                        "opcije 2",
                                                        "izvori",
                                                        "fakturiranje",
                                                        "veze",
                                                        "konsolidacijski PR-RAS",
                                                        "sigurnost",
                                                        "boje",
                                                        "1-9-6",
                                                        "opomena",
                                                        "vrste temeljnica",
                                                        "4-2",
                                                        "administrator",
                                                        "početno stanje",
                                                        "zatvaranje godine",
                                                        "alati",
                                                        "ministarstvo",
                                                        "ponude",
                                                        "proračun"};
  if (page < 1 || page > difo_page_count) return {};
  if (page == page_vrste_temeljnica && nalog(r)) return "vrste naloga";
  return captions[page - 1];
}

// The result refers into `c` and not to a copy, so it lives only as long as the control does.
const std::string& caption_of(const difo_control& c, const record& r) {
  return nalog(r) && !c.caption_nalog.empty() ? c.caption_nalog : c.caption;
}

// Decides for which kinds the name of a control is looked up as a setting. A new kind falls under
// default until it is listed here, and until then its controls read as empty and refuse what is
// typed.
bool edits_setting(control_kind kind) {
  switch (kind) {
    case k::text:
    case k::secret:
    case k::typed_password:
    case k::number:
    case k::flag:
    case k::options:
    case k::list:
    case k::folder:
    case k::file:
      return true;
    default:
      return false;
  }
}

// The kind is asked before the name, so a button or grid gets nullptr even if a setting had the
// same name. Callers must also expect nullptr for a name that find_setting does not know.
const setting_info* setting_of(const difo_control& c) {
  return edits_setting(c.kind) ? find_setting(c.name) : nullptr;
}

// A control without a condition is shown, and so is one whose condition names an unknown setting.
// If the setting is known but holds no number, the control stays hidden.
bool control_shown(const record& r, const difo_control& c) {
  if (c.shown_when.empty()) return true;
  const setting_info* s = find_setting(c.shown_when);
  if (!s) return true;
  auto v = value_of(r, *s);
  return v.kind == platform::mem_kind::number && v.number == platform::decimal(c.shown_value);
}

// For options and lists this gives the stored number, such as "2", and not the words of the
// choice; control_choice is the function for those.
std::string control_text(const record& r, const difo_control& c) {
  const setting_info* s = setting_of(c);
  if (!s) return {};
  platform::mem_value v = value_of(r, *s);
  if (v.kind == platform::mem_kind::number) return v.number.to_string();
  return v.text;
}

// The checks run before assign, so a text refused by one of them leaves the record as it was.
platform::status set_control_text(record& r, const difo_control& c, std::string_view text) {
  const setting_info* s = setting_of(c);
  if (!s) return refuse(c, "Polje ne uređuje postavku.");
  // The limit counts characters and not bytes: "čšž" is three characters, although it takes six
  // bytes in UTF-8.
  if (c.max_length > 0 && platform::char_count(text) > c.max_length)
    return refuse(c,
                  "Upisani tekst je predug: najviše " + std::to_string(c.max_length) + " znakova.");
  // The settings file is windows-1250: a character it cannot hold would make
  // every later save of the settings fail, not only this one.
  if (auto bytes = platform::codepage::cp1250().from_utf8(text); !bytes)
    return refuse(c, bytes.error().message());
  platform::mem_value v;
  if (c.kind == k::number) {
    const std::string_view t = platform::trim(text);
    // The test for an empty text is needed because all_of is true for an empty range. "15" passes;
    // "-3", "1,5" and a box of blanks are refused.
    bool digits = !t.empty() &&
                  std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits || (c.max_length > 0 && t.size() > c.max_length))
      return refuse(
          c, "Upišite cijeli broj od najviše " + std::to_string(c.max_length) + " znamenki.");
    // The result of parse is used without a check because only digits can get this far. Loosening
    // the test above would make a check necessary here.
    v = platform::mem_value::of_number(*platform::decimal::parse(t));
  } else {
    v = platform::mem_value::of_text(std::string(text));
  }
  if (!assign(r, *s, v)) return refuse(c, "Postavka ne prima tu vrstu vrijednosti.");
  // Goes by the kind of the setting, not of the control. Without this, emptying a secret would
  // clear its value but leave the entry under its name in `sealed`.
  if (s->kind == setting_kind::secret && text.empty())
    std::erase_if(r.sealed, [&](const auto& var) { return var.first == s->name; });
  return platform::status::success();
}

// False can mean switched off, but also that the control edits no setting or that the setting
// holds something other than a flag.
bool control_flag(const record& r, const difo_control& c) {
  const setting_info* s = setting_of(c);
  if (!s) return false;
  auto v = value_of(r, *s);
  return v.kind == platform::mem_kind::flag && v.flag;
}

// Reports nothing: a control that edits no setting is passed over, and the answer of assign is
// dropped on purpose.
void set_control_flag(record& r, const difo_control& c, bool on) {
  if (const setting_info* s = setting_of(c)) (void)assign(r, *s, platform::mem_value::of_flag(on));
}

// Returns a position counted from 1, or 0 when no choice fits. With the five browsers of
// `korbrowser`, a stored 5 gives 5, while a stored 6 gives 0 instead of reaching past the end of
// the choices.
int control_choice(const record& r, const difo_control& c) {
  const setting_info* s = setting_of(c);
  if (!s) return 0;
  auto v = value_of(r, *s);
  if (v.kind != platform::mem_kind::number) return 0;
  auto n = v.number.to_int64();
  if (!n || *n < 1 || *n > static_cast<int64_t>(c.choices.size())) return 0;
  return static_cast<int>(*n);
}

// Takes the same numbers that control_choice returns, except 0: "no choice" can be read but not
// written back.
platform::status set_control_choice(record& r, const difo_control& c, int choice) {
  const setting_info* s = setting_of(c);
  if (!s || choice < 1 || choice > static_cast<int>(c.choices.size()))
    return refuse(c, "Izbor ne postoji.");
  if (!assign(r, *s, platform::mem_value::of_number(platform::decimal(choice))))
    return refuse(c, "Postavka ne prima tu vrstu vrijednosti.");
  // The account pick lists take their minimum length from the level at once.
  if (s->name == "korminnivo") derive_lenracun(r);
  return platform::status::success();
}

}  // namespace settings
