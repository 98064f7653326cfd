/*
 * Holds the fixed tables of the demo school and builds from them, with random numbers, its
 * business partners and the school's own record. The tables are linked by row number and by code:
 * a partner row names its kind of purchase or sale by index, and a kind names its plan position by
 * code. make_partners walks the partner rows in order, copies their fixed fields and draws the
 * rest, with computed check digits. The draws come from the caller's generator, so the order of
 * rows and calls decides what each partner gets.
 */
#include "demodata_registers.h"

#include <cctype>
#include <set>

namespace demodata {

namespace {

// Unit codes and plan position codes are separate series of text numbers: the school kitchen is
// unit "4" here but position "5" in the table below, so one must not be used for the other.
constexpr jedinica units[] = {
    {"1", "Matična škola Virovitica", 4, 2}, {"2", "Područna škola Golo Brdo", 4, 3},
    {"3", "Područna škola Milanovac", 4, 3}, {"4", "Školska kuhinja", 5, 4},
    {"5", "Produženi boravak", 4, 5},
};

// The purchase and sales tables refer to these rows by the code in the first column, not by index:
// "5" pays for the kitchen's food and "12" takes the rents. A changed code must be changed in
// those tables too. Positions "1", "6" and "10" are named by no kind of purchase or sale here.
constexpr pozicija_plana positions[] = {
    {"1", "Plaće i doprinosi zaposlenih", 7650000, 7650000},
    {"2", "Materijalni rashodi - decentralizirane funkcije", 240000, 245000},
    {"3", "Energenti i komunalne usluge", 210000, 210000},
    {"4", "Tekuće i investicijsko održavanje", 95000, 95000},
    {"5", "Školska kuhinja", 180000, 185000},
    {"6", "Produženi boravak", 60000, 62000},
    {"7", "Prijevoz učenika", 150000, 150000},
    {"8", "Nabava opreme", 70000, 70000},
    {"9", "Školska knjižnica i literatura", 25000, 25000},
    {"10", "Službena putovanja i stručno usavršavanje", 30000, 30000},
    {"11", "Izvannastavne aktivnosti i izleti", 40000, 42000},
    {"12", "Vlastiti prihodi - najam prostora", 15000, 55000},
};

// Kinds of purchases; the index is the kind's number in the partner list
// below. Amounts are in lipa. The kitchen's food and the electricity serve
// the meals and the rents the school charges VAT on, so a share of their
// VAT is deductible.
constexpr vrsta_nabave purchases[] = {
    /* 0 */ {"uredski materijal", {"32211"}, dobavljaci, {}, 25, 0, "2", maticna, 30000, 600000, 10},
    /* 1 */
    {"stručna literatura i časopisi", {"32212"}, dobavljaci, {}, 5, 0, "9", maticna, 20000, 300000, 4},
    /* 2 */
    {"materijal za čišćenje i higijenu",
     {"32214", "32216"},
     dobavljaci,
     {},
     25,
     0,
     "2",
     -1,
     50000,
     800000,
     8},
    /* 3 */
    {"kruh i pekarski proizvodi",
     {"322221"},
     dobavljaci,
     {},
     5,
     30,
     "5",
     kuhinja,
     20000,
     250000,
     14,
     15},
    /* 4 */
    {"mlijeko i mliječni proizvodi",
     {"322222"},
     dobavljaci,
     {},
     5,
     0,
     "5",
     kuhinja,
     30000,
     400000,
     12,
     15},
    /* 5 */
    {"meso i mesni proizvodi", {"322223"}, dobavljaci, {}, 13, 30, "5", kuhinja, 40000, 500000, 8, 15},
    /* 6 */
    {"namirnice za školsku kuhinju",
     {"322224", "322229"},
     dobavljaci,
     {},
     13,
     0,
     "5",
     kuhinja,
     20000,
     350000,
     8,
     15},
    /* 7 */
    {"električna energija", {"32231"}, dobavljaci, {}, 13, 10, "3", -1, 250000, 2500000, 6, 15},
    /* 8 */ {"plin za grijanje", {"32233"}, dobavljaci, {}, 13, 0, "3", -1, 200000, 3000000, 4, 15},
    /* 9 */ {"loživo ulje", {"32239"}, dobavljaci, {}, 25, 0, "3", -1, 300000, 1800000, 1, 30},
    /* 10 */
    {"materijal za tekuće održavanje",
     {"32241", "32242", "32244"},
     dobavljaci,
     {},
     25,
     0,
     "4",
     -1,
     20000,
     1200000,
     6},
    /* 11 */ {"sitni inventar", {"32251"}, dobavljaci, {}, 25, 0, "2", -1, 15000, 400000, 3},
    /* 12 */
    {"radna i zaštitna odjeća", {"32271"}, dobavljaci, {}, 25, 0, "2", kuhinja, 30000, 300000, 1},
    /* 13 */
    {"usluge telefonije",
     {"323111", "323112"},
     dobavljaci,
     {},
     25,
     0,
     "2",
     maticna,
     40000,
     250000,
     4,
     15},
    /* 14 */ {"usluge interneta", {"32312"}, dobavljaci, {}, 25, 0, "2", -1, 25000, 90000, 2, 15},
    /* 15 */ {"poštanske usluge", {"32313"}, dobavljaci, {}, 0, 0, "2", maticna, 5000, 60000, 2},
    /* 16 */
    {"prijevoz učenika", {"32319"}, dobavljaci, {}, 25, 0, "7", maticna, 300000, 4000000, 5},
    /* 17 */
    {"usluge tekućeg održavanja",
     {"32321", "32322", "32329"},
     dobavljaci,
     {},
     25,
     0,
     "4",
     -1,
     40000,
     2500000,
     6},
    /* 18 */
    {"održavanje sportske dvorane",
     {"32321"},
     dobavljaci,
     {},
     25,
     100,
     "12",
     maticna,
     80000,
     900000,
     2},
    /* 19 */ {"opskrba vodom", {"32341"}, dobavljaci, {}, 13, 0, "3", -1, 20000, 350000, 4, 15},
    /* 20 */
    {"odvoz otpada", {"32342"}, dobavljaci, {}, 25, 0, "3", -1, 30000, 250000, 3, 15},
    /* 21 */
    {"deratizacija i dimnjačarske usluge",
     {"32343", "32344"},
     dobavljaci,
     {},
     25,
     0,
     "3",
     -1,
     40000,
     300000,
     1},
    /* 22 */
    {"sistematski pregledi zaposlenika",
     {"32361"},
     dobavljaci,
     {},
     0,
     0,
     "2",
     maticna,
     50000,
     800000,
     1},
    /* 23 */
    {"analiza namirnica i briseva", {"32363"}, dobavljaci, {}, 25, 0, "5", kuhinja, 30000, 150000, 1},
    /* 24 */
    {"usluge zaštite na radu", {"32379"}, dobavljaci, {}, 25, 0, "2", maticna, 50000, 500000, 2},
    /* 25 */
    // Licences priced in US dollars.
    {"računalne usluge i licence",
     {"32381", "32389"},
     dobavljaci,
     {},
     25,
     0,
     "2",
     maticna,
     30000,
     600000,
     3,
     30,
     "USD"},
    /* 26 */
    {"tiskarske usluge", {"32391"}, dobavljaci, {}, 25, 0, "2", maticna, 20000, 500000, 2},
    /* 27 */
    {"premije osiguranja",
     {"32922", "32923"},
     dobavljaci,
     {},
     0,
     0,
     "2",
     maticna,
     100000,
     1200000,
     1,
     30},
    /* 28 */ {"reprezentacija", {"32931"}, dobavljaci, {}, 25, 0, "2", maticna, 10000, 200000, 2},
    /* 29 */ {"članarina", {"32941"}, dobavljaci, {}, 0, 0, "2", maticna, 10000, 100000, 1},
    /* 30 */
    {"organizacija izleta i terenske nastave",
     {"32399"},
     dobavljaci,
     {},
     25,
     0,
     "11",
     maticna,
     100000,
     2500000,
     2},
    /* 31 */
    {"računalna oprema", {"42211"}, dobavljaci, "02211", 25, 0, "8", maticna, 400000, 3000000, 2},
    /* 32 */
    {"uredski i školski namještaj",
     {"42212"},
     dobavljaci,
     "02212",
     25,
     0,
     "8",
     -1,
     300000,
     2500000,
     1},
    /* 33 */
    {"sportska oprema", {"42261"}, dobavljaci, "02261", 25, 0, "8", maticna, 100000, 1500000, 1},
    /* 34 */
    {"glazbeni instrumenti", {"42262"}, dobavljaci, "02262", 25, 0, "8", maticna, 100000, 800000, 1},
    /* 35 */
    {"knjige za školsku knjižnicu",
     {"42411"},
     dobavljaci,
     "02411",
     5,
     0,
     "9",
     maticna,
     30000,
     600000,
     2},
    // Goods bought from suppliers in other member states: the acquisitions
    // within the EU of incoming book 2, one kind at each rate, their VAT
    // owed and deducted by the school in full.
    /* 36 */
    {"udžbenici i priručnici za strane jezike",
     {"32212"},
     dobavljaci,
     {},
     5,
     100,
     "9",
     maticna,
     40000,
     400000,
     2,
     30,
     {},
     2},
    /* 37 */
    {"meso i mesni proizvodi iz EU",
     {"322223"},
     dobavljaci,
     {},
     13,
     100,
     "5",
     kuhinja,
     60000,
     500000,
     2,
     15,
     {},
     2},
    /* 38 */
    {"laboratorijski pribor i didaktička pomagala",
     {"32219"},
     dobavljaci,
     {},
     25,
     100,
     "2",
     maticna,
     50000,
     900000,
     2,
     30,
     {},
     2},
};

// Customer rows name these kinds by index, so a new kind belongs at the end; one put in the middle
// would give the customers after it another kind of sale. The number after the two accounts is 1
// for the two kinds sold without VAT (5 and 6), 2 for the meals and 3 for the rest.
constexpr vrsta_prodaje sales[] = {
    /* 0 */
    {"najam školske sportske dvorane", kupci, "96422", "64222", 3, "12", maticna, 30000, 350000,
     6},
    /* 1 */
    {"najam prostora za aparate za napitke", kupci, "96422", "64222", 3, "12", maticna, 20000,
     60000, 2},
    /* 2 */ {"najam učionice", kupci, "96422", "64222", 3, "12", maticna, 15000, 120000, 2},
    /* 3 */
    {"usluge prehrane", kupci, "96615", "66151", 2, "5", kuhinja, 40000, 600000, 2},
    /* 4 */
    {"prodaja starog papira", kupci, "96614", "66141", 3, "12", maticna, 10000, 150000, 1},
    // Education is exempt from VAT.
    /* 5 */
    {"stručni seminar za učitelje", kupci, "96615", "66151", 1, "12", maticna, 20000, 150000, 1},
    // Scrap metal is sold without VAT, the buyer owing it: the invoices go
    // in book 2, the VAT return's I.1.
    /* 6 */
    {"prodaja otpadnog metala", kupci, "96614", "66141", 1, "12", maticna, 15000, 180000, 1, 8, 2},
};

// One partner's fixed data, before anything is drawn. The meaning of vrsta depends on kupac: 0 in
// a supplier's row is office material, the first purchase, while 0 in a customer's row is the rent
// of the sports hall, the first sale. drzava comes last with a default, so that the Croatian rows
// can leave it out.
struct seed_row {
  std::string_view komitent, adresa, kbr, zip, mjesto;
  int vrsta;
  bool kupac;
  bool obveznik_pdv;
  std::string_view drzava = {};  // another member state's code; empty for Croatia
};

constexpr bool S = false;  // supplier
constexpr bool K = true;   // customer

// The place of a row fixes its partner's code, counted from 1, and which random numbers it
// receives. A row put in the middle renumbers the partners after it and changes their drawn
// numbers, so new rows go at the end. Each purchase kind from 0 to 38 has at least one supplier
// here, and each sales kind from 0 to 6 at least one customer; a new kind needs its partner as
// well.
constexpr seed_row seeds[] = {
    {"Papirnica Kalnik d.o.o.", "Vukovarska ulica", "18", "33000", "Virovitica", 0, S, true},
    {"Uredski centar Bilogora d.o.o.", "Ulica Stjepana Radića", "41", "43000", "Bjelovar", 0, S,
     true},
    {"Nakladnička kuća Lipa d.o.o.", "Savska cesta", "112", "10000", "Zagreb", 1, S, true},
    {"Knjižara Slavonija d.o.o.", "Europska avenija", "9", "31000", "Osijek", 1, S, true},
    {"Čistoća plus d.o.o.", "Industrijska ulica", "6", "33520", "Slatina", 2, S, true},
    {"Higijena centar d.o.o.", "Radnička cesta", "27", "10000", "Zagreb", 2, S, true},
    {"Pekara Klasje d.o.o.", "Ulica Matije Gupca", "55", "33000", "Virovitica", 3, S, true},
    {"Pekarnica Zlatno zrno d.o.o.", "Ulica Ljudevita Gaja", "3", "33405", "Pitomača", 3, S, true},
    {"Mljekara Bilogora d.o.o.", "Bjelovarska cesta", "120", "43000", "Bjelovar", 4, S, true},
    {"Mesna industrija Orahovica d.o.o.", "Kolodvorska ulica", "14", "33515", "Orahovica", 5, S,
     true},
    {"Veletrgovina Voćko d.o.o.", "Zagrebačka ulica", "88", "48000", "Koprivnica", 6, S, true},
    {"Distribucija prehrane Drava d.o.o.", "Ulica Ante Starčevića", "7", "33000", "Virovitica", 6,
     S, true},
    {"Elektroopskrba Drava d.o.o.", "Ulica kralja Zvonimira", "2", "31000", "Osijek", 7, S, true},
    {"Plinara Bilogora d.o.o.", "Ulica Petra Preradovića", "10", "33000", "Virovitica", 8, S, true},
    {"Naftni servis Slatina d.o.o.", "Osječka ulica", "61", "33520", "Slatina", 9, S, true},
    {"Građevinski materijal Tomić d.o.o.", "Industrijska zona", "4", "33000", "Virovitica", 10, S,
     true},
    {"Elektromaterijal Vinković d.o.o.", "Ulica Frana Supila", "19", "31500", "Našice", 10, S,
     true},
    {"Kućni centar Pitomača d.o.o.", "Ulica Stjepana Radića", "102", "33405", "Pitomača", 11, S,
     true},
    {"Radna odjeća Tekstil-Pro d.o.o.", "Varaždinska ulica", "33", "42000", "Varaždin", 12, S,
     true},
    {"Telekomunikacije Panonija d.d.", "Ulica grada Vukovara", "269", "10000", "Zagreb", 13, S,
     true},
    {"Mobilna mreža Adria d.o.o.", "Heinzelova ulica", "70", "10000", "Zagreb", 13, S, true},
    {"Net-Link d.o.o.", "Trg bana Jelačića", "5", "33000", "Virovitica", 14, S, true},
    {"Poštanski servis Drava d.o.o.", "Trg kralja Tomislava", "12", "33000", "Virovitica", 15, S,
     true},
    {"Autoprijevoz Papuk d.o.o.", "Ulica Vladimira Nazora", "77", "33000", "Virovitica", 16, S,
     true},
    {"Autobusni promet Podravina d.o.o.", "Kolodvorska ulica", "1", "48350", "Đurđevac", 16, S,
     true},
    {"Graditelj Virovitica d.o.o.", "Ulica Ivana Gorana Kovačića", "25", "33000", "Virovitica", 17,
     S, true},
    {"Vodoinstalacije Horvat d.o.o.", "Ulica Matije Gupca", "140", "33000", "Virovitica", 17, S,
     true},
    {"Servis opreme Klima-Term d.o.o.", "Frankopanska ulica", "8", "43500", "Daruvar", 17, S, true},
    {"Sportski podovi Parket d.o.o.", "Ulica hrvatskih branitelja", "16", "31000", "Osijek", 18, S,
     true},
    {"Vodovod Virovitica d.o.o.", "Ulica Ljudevita Gaja", "21", "33000", "Virovitica", 19, S, true},
    {"Komunalni servis Virovitica d.o.o.", "Ulica Antuna Mihanovića", "6", "33000", "Virovitica",
     20, S, true},
    {"Sanitas DDD d.o.o.", "Zagrebačka ulica", "140", "43000", "Bjelovar", 21, S, true},
    {"Poliklinika Medicus d.o.o.", "Ulica Augusta Šenoe", "11", "33000", "Virovitica", 22, S,
     false},
    {"Laboratorij Analitika d.o.o.", "Ulica Josipa Jurja Strossmayera", "30", "31000", "Osijek", 23,
     S, true},
    {"Zaštita na radu Sigurnost d.o.o.", "Ulica Nikole Tesle", "9", "33000", "Virovitica", 24, S,
     true},
    {"Softverska rješenja Kvadrat d.o.o.", "Ulica Ivana Lučića", "2a", "10000", "Zagreb", 25, S,
     true},
    {"Informatički servis Bit d.o.o.", "Trg kralja Tomislava", "3", "33000", "Virovitica", 25, S,
     true},
    {"Tiskara Zrinski Print d.o.o.", "Ulica Zrinskih", "45", "40000", "Čakovec", 26, S, true},
    {"Osiguranje Panonija d.d.", "Ulica Grge Tuškana", "37", "10000", "Zagreb", 27, S, false},
    {"Restoran Zlatni klas d.o.o.", "Trg Ljudevita Patačića", "4", "33000", "Virovitica", 28, S,
     true},
    {"Udruga računovođa proračunskih korisnika", "Ilica", "224", "10000", "Zagreb", 29, S, false},
    {"Putnička agencija Papuk tours d.o.o.", "Trg bana Jelačića", "10", "33000", "Virovitica", 30,
     S, true},
    {"Turistička agencija Zvono d.o.o.", "Obala hrvatskog narodnog preporoda", "16", "21000",
     "Split", 30, S, true},
    {"Informatička oprema Pixel d.o.o.", "Slavonska avenija", "52", "10000", "Zagreb", 31, S, true},
    {"Namještaj Lipa d.o.o.", "Ulica Ivana Meštrovića", "5", "33515", "Orahovica", 32, S, true},
    {"Sportska oprema Olimp d.o.o.", "Vukovarska cesta", "230", "31000", "Osijek", 33, S, true},
    {"Glazbeni centar Tamburica d.o.o.", "Ulica Franje Kuhača", "15", "31000", "Osijek", 34, S,
     true},
    {"Antikvarijat i knjižara Čitaonica d.o.o.", "Ulica Petra Svačića", "20", "10000", "Zagreb", 35,
     S, true},

    {"Rukometni klub Virovitica", "Ulica Matije Gupca", "2", "33000", "Virovitica", 0, K, false},
    {"Košarkaški klub Bilogora", "Trg kralja Tomislava", "14", "33000", "Virovitica", 0, K, false},
    {"Nogometni klub Mladost Virovitica", "Ulica Ljudevita Gaja", "40", "33000", "Virovitica", 0, K,
     false},
    {"Karate klub Shotokan Virovitica", "Ulica Vladimira Nazora", "12", "33000", "Virovitica", 0, K,
     false},
    {"Plesni klub Ritam", "Ulica Petra Preradovića", "31", "33000", "Virovitica", 0, K, false},
    {"Udruga za rekreaciju Aktiv", "Ulica Augusta Šenoe", "5", "33000", "Virovitica", 0, K, false},
    {"Stolnoteniski klub Drava", "Vukovarska ulica", "7", "33000", "Virovitica", 0, K, false},
    {"Kava-Mat d.o.o.", "Industrijska zona", "11", "33000", "Virovitica", 1, K, true},
    {"Vending sustavi Drava d.o.o.", "Osječka ulica", "20", "33520", "Slatina", 1, K, true},
    {"Škola stranih jezika Lingua d.o.o.", "Trg Ljudevita Patačića", "8", "33000", "Virovitica", 2,
     K, true},
    {"Autoškola Volan d.o.o.", "Ulica Stjepana Radića", "60", "33000", "Virovitica", 2, K, true},
    {"Sportski kamp Papuk d.o.o.", "Ulica Josipa Kozarca", "3", "33515", "Orahovica", 3, K, true},
    {"Udruga umirovljenika Virovitica", "Ulica Antuna Mihanovića", "19", "33000", "Virovitica", 3,
     K, false},
    {"Reciklaža Sirovina d.o.o.", "Industrijska zona", "27", "33000", "Virovitica", 4, K, true},
    {"Pučko otvoreno učilište Virovitica", "Ulica Matije Gupca", "7", "33000", "Virovitica", 5, K,
     false},
    {"Metalotpad Podravina d.o.o.", "Industrijska zona", "33", "33000", "Virovitica", 6, K, true},

    // Suppliers in other member states, after the Croatian partners so that
    // their codes stay as they were.
    {"Založba Jezikovni svet d.o.o.", "Dunajska cesta", "106", "SI-1000", "Ljubljana", 36, S, true,
     "SI"},
    {"Dráva Hús Kft.", "Szabadság utca", "21", "HU-7570", "Barcs", 37, S, true, "HU"},
    {"Učila Didakta d.o.o.", "Tržaška cesta", "44", "SI-2000", "Maribor", 38, S, true, "SI"},
};

// Real Croatian bank codes (the seventh digit is their own control digit).
constexpr std::string_view banks[] = {"2340009", "2360000", "2484008",
                                      "2402006", "2500009", "2390001"};

// A contact's first name and surname are drawn independently, 15 by 15, so two partners can share
// a contact name. A draw uses one random number whatever the length of the list, so a longer list
// changes the contacts but not the numbers drawn after them.
constexpr std::string_view first_names[] = {"Ana",    "Marija",  "Ivana", "Petra",    "Maja",
                                            "Ivan",   "Marko",   "Josip", "Tomislav", "Luka",
                                            "Nikola", "Martina", "Goran", "Dario",    "Sanja"};
constexpr std::string_view surnames[] = {"Horvat", "Kovačević", "Babić",    "Marić",    "Jurić",
                                         "Novak",  "Knežević",  "Vuković",  "Marković", "Petrović",
                                         "Matić",  "Tomić",     "Pavlović", "Božić",    "Blažević"};

// The first entry is also the school's accountant, since make_ustanova takes users[0]; reordering
// the list changes that record too.
constexpr std::string_view users[] = {"Marija Horvat", "Ivana Kovačević", "Tomislav Jurić"};

// Chooses the dialling code by the first two digits of a Croatian postcode: "33520" gives "033".
// Postcodes starting with 48 have no test of their own and take the last return, as would any
// prefix not listed. Foreign postcodes such as "SI-1000" do not come here, because make_partners
// handles those rows in its own branch.
std::string area_code(std::string_view zip) {
  if (zip.starts_with("10")) return "01";
  if (zip.starts_with("21")) return "021";
  if (zip.starts_with("31")) return "031";
  if (zip.starts_with("33")) return "033";
  if (zip.starts_with("40")) return "040";
  if (zip.starts_with("42")) return "042";
  if (zip.starts_with("43")) return "043";
  return "048";
}

// Returns n random digits as text, so that leading zeros are kept, at one draw a digit. Callers
// whose number may not begin with zero put a digit from 1 to 9 in front of it.
std::string digits(rng& r, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + r.below(10));
  return out;
}

// A name without its legal form and Croatian letters, for mail and web
// addresses: "Čistoća plus d.o.o." -> "cistoca-plus".
std::string slug(std::string_view name) {
  // The legal form goes first, together with the space before it; otherwise its letters would be
  // kept and the space would leave a hyphen, as in "cistoca-plus-doo".
  for (std::string_view form : {" d.o.o.", " d.d.", " Kft."})
    if (name.ends_with(form)) name.remove_suffix(form.size());
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // UTF-8 writes these letters as two bytes, and ++i takes the second one here so that the loop
    // does not meet it as a character of its own.
    if (c == 0xC3 && i + 1 < name.size()) {  // Latin-1 letters with accents: á, é, ö ...
      // The low five bits of the second byte are the index into the 32 plain letters. Capital and
      // small letters differ only in the bit above, so they share an entry: both Á (0x81) and á
      // (0xA1) give index 1, "a". The blank at index 23 stands for the multiplication and division
      // signs, which are left out.
      const unsigned char d = static_cast<unsigned char>(name[++i]) & 0x1F;
      static constexpr char plain[] = "aaaaaaaceeeeiiiidnooooo ouuuuyts";
      if (plain[d] != ' ') out += plain[d];
    } else if (c == 0xC4 || c == 0xC5) {  // the two-byte Croatian letters
      // Each letter is listed with its capital and small form, and both become the small plain
      // letter: 0x8C and 0x8D are Č and č, 0x86 and 0x87 Ć and ć. A letter of these two blocks
      // that is not listed is dropped.
      unsigned char d = static_cast<unsigned char>(name[++i]);
      if (c == 0xC4 && (d == 0x8C || d == 0x8D || d == 0x86 || d == 0x87))
        out += 'c';
      else if (c == 0xC4 && (d == 0x90 || d == 0x91))
        out += 'd';
      else if (c == 0xC5 && (d == 0xA0 || d == 0xA1))
        out += 's';
      else if (c == 0xC5 && (d == 0xBD || d == 0xBE))
        out += 'z';
    } else if (c == ' ') {
      out += '-';
    } else if (std::isalnum(c)) {
      // Punctuation reaches neither this branch nor the one for spaces and is left out, a hyphen
      // in the name included: "Net-Link d.o.o." becomes "netlink". The unsigned type of c matters,
      // as isalnum and tolower are undefined for negative values.
      out += static_cast<char>(std::tolower(c));
    }
  }
  return out;
}

// Draws an eleven-digit number: a first digit from 1 to 9, nine more, and the check digit over
// those ten. insert reports whether the number is new to `taken`, and a repeated one is drawn
// again, so numbers are unique among the calls that share the set.
std::string new_oib(rng& r, std::set<std::string>& taken) {
  for (;;) {
    std::string first = std::to_string(r.between(1, 9)) + digits(r, 9);
    std::string oib = first + mod11_10(first);
    if (taken.insert(oib).second) return oib;
  }
}

std::string new_account(rng& r) {
  // Accounts of legal persons at Croatian banks begin with 11.
  std::string first = "11" + digits(r, 7);
  // Two fixed digits, seven drawn and one check digit make the ten-digit account, which follows
  // the seven-digit bank code in a Croatian IBAN.
  return first + mod11_10(first);
}

}  // namespace

// The views point at constant tables that last as long as the program, so callers may keep them.
// Their order is part of the contract, since the partners' kinds are indexes into the purchases
// and the sales.
std::span<const jedinica> jedinice() { return units; }
std::span<const pozicija_plana> pozicije() { return positions; }
std::span<const vrsta_nabave> vrste_nabave() { return purchases; }
std::span<const vrsta_prodaje> vrste_prodaje() { return sales; }
std::span<const std::string_view> korisnici() { return users; }

// Computes the ISO 7064 MOD 11,10 check digit, used for both the OIB and the bank account. For
// "12", a goes from 10 to 1 and doubles to 2, then 2 + 2 = 4 doubles to 8, and 11 - 8 gives "3".
// The input must be digits only, as nothing here tests it; an empty one gives "1".
char mod11_10(std::string_view ds) {
  int a = 10;
  for (char c : ds) {
    a = (a + (c - '0')) % 10;
    // A sum of 0 counts as 10. That keeps a from 1 to 10, and since 11 is prime the doubled
    // remainder is never 0 either.
    if (a == 0) a = 10;
    a = (a * 2) % 11;
  }
  int check = 11 - a;
  // When a ends at 1 the difference is 10, which is written as "0"; "1234" is such a case.
  return static_cast<char>('0' + (check == 10 ? 0 : check));
}

std::string hr_iban(std::string_view bank, std::string_view account) {
  return iban("HR", std::string(bank) + std::string(account));
}

// Builds an IBAN by the ISO 7064 MOD 97-10 rule. The country must be in capital letters and the
// account part in digits only, because both are turned into numbers without a test.
std::string iban(std::string_view country, std::string_view bban) {
  // The country's letters move to the end as numbers (A=10 ... Z=35), with
  // 00 for the check digits.
  std::string number(bban);
  // "HR" becomes "1727", each letter giving two digits.
  for (char c : country) number += std::to_string(c - 'A' + 10);
  number += "00";
  int rest = 0;
  // The number has more digits than a 64-bit integer holds, so the remainder is carried from digit
  // to digit. It stays below 97, so the value before each division is at most 969.
  for (char c : number) rest = (rest * 10 + (c - '0')) % 97;
  // The remainder runs from 0 to 96, so the check number runs from 98 down to 2. It always takes
  // two places: a remainder of 90 gives 8, written "08".
  const int check = 98 - rest;
  return std::string(country) + static_cast<char>('0' + check / 10) +
         static_cast<char>('0' + check % 10) + std::string(bban);
}

// Completes seven digits to a VAT number with the country's check digit. An empty result means
// that there is none: the length is wrong, the country has no rule here, or the Slovenian
// remainder allows no digit. make_partners draws until the result is not empty, so a new country
// among the partner rows needs its branch here first.
std::string eu_vat_number(std::string_view country, std::string_view seven) {
  if (seven.size() != 7) return {};
  int sum = 0;
  if (country == "SI") {
    // Weights 8 down to 2; the check digit is 11 less the remainder
    // modulo 11, 0 for 10, none for a remainder of 1.
    for (size_t i = 0; i < 7; ++i) sum += (seven[i] - '0') * static_cast<int>(8 - i);
    const int rest = sum % 11;
    // 11 - 1 would be 10, which is no single digit, so these seven digits cannot be used and the
    // caller has to draw others.
    if (rest == 1) return {};
    // "1000000" has the sum 8 and so the check digit 3, giving SI10000003. A remainder of 0 gives
    // 0.
    const int check = rest == 0 ? 0 : 11 - rest;
    return "SI" + std::string(seven) + static_cast<char>('0' + (check == 10 ? 0 : check));
  }
  if (country == "HU") {
    // Weights 9, 7, 3, 1 repeated; the check digit completes the sum to
    // a multiple of ten.
    static constexpr int weights[] = {9, 7, 3, 1, 9, 7, 3};
    for (size_t i = 0; i < 7; ++i) sum += (seven[i] - '0') * weights[i];
    // The outer % 10 turns 10 into 0 when the sum is already a multiple of ten. "1000000" has the
    // sum 9 and gets the check digit 1.
    return "HU" + std::string(seven) + static_cast<char>('0' + (10 - sum % 10) % 10);
  }
  return {};
}

// Makes one partner for each seed row, in the order of the table. The fixed fields are the same
// for both kinds of row; then a foreign supplier is finished in its own branch, while a Croatian
// partner gets an OIB, a Croatian account and a domestic phone number. The one set of OIBs lives
// through the whole loop, so no two partners get the same.
std::vector<partner> make_partners(rng& r) {
  std::vector<partner> out;
  std::set<std::string> oibs;
  int code = 1;
  for (const auto& s : seeds) {
    partner p;
    p.skom = std::to_string(code++);
    p.komitent = s.komitent;
    p.adresa = s.adresa;
    p.kbr = s.kbr;
    p.zip = s.zip;
    p.mjesto = s.mjesto;
    p.kupac = s.kupac;
    p.vrsta = s.vrsta;
    p.obveznik_pdv = s.obveznik_pdv;
    p.drzava = s.drzava;
    // This branch ends with its own push_back and continue, so oib, mbkom, ziro and www are not
    // filled for a foreign partner. A field that every partner needs has to be set above this test
    // or in both branches.
    if (!s.drzava.empty()) {
      // A supplier of another member state has no OIB: its VAT number
      // there, an account at a bank of its country, its country's phone.
      for (p.pdvbroj.clear(); p.pdvbroj.empty();)
        p.pdvbroj = eu_vat_number(s.drzava, std::to_string(r.between(1, 9)) + digits(r, 6));
      // The account part has the length its country prescribes: 15 digits for Slovenia, here with
      // a leading 0, and 24 for Hungary. With the country and check digits the IBANs are 19 and 28
      // characters long.
      p.iban = iban(s.drzava, s.drzava == "SI" ? "0" + digits(r, 14) : digits(r, 24));
      p.tel = std::string(s.drzava == "SI" ? "+386 " : "+36 ") + digits(r, 2) + " " +
              digits(r, 3) + " " + digits(r, 3);
      p.mail = "info@" + slug(s.komitent) + "." + (s.drzava == "SI" ? "si" : "hu");
      p.kontakt = std::string(first_names[r.below(std::size(first_names))]) + " " +
                  std::string(surnames[r.below(std::size(surnames))]);
      p.oblik_broja = static_cast<int>(r.below(3));
      p.sljedeci_broj = r.between(1, 400);
      out.push_back(std::move(p));
      continue;
    }
    p.oib = new_oib(r, oibs);
    p.mbkom = std::to_string(r.between(1, 9)) + digits(r, 7);
    // Bank and account are drawn once and kept, because the IBAN and the older account form in
    // ziro must show the same account.
    std::string_view bank = banks[r.below(std::size(banks))];
    std::string account = new_account(r);
    p.iban = hr_iban(bank, account);
    p.ziro = std::string(bank) + "-" + account;
    p.tel = area_code(s.zip) + "/" + digits(r, 3) + "-" + digits(r, 3);
    const std::string name = slug(s.komitent);
    p.mail = "info@" + name + ".hr";
    // Only companies, known by the legal form in their name, get a web address; clubs and
    // associations have just the mail address. The test reads the full name, since slug has
    // already removed the form from its result.
    if (s.komitent.find("d.o.o.") != std::string_view::npos ||
        s.komitent.find("d.d.") != std::string_view::npos)
      p.www = "www." + name + ".hr";
    p.kontakt = std::string(first_names[r.below(std::size(first_names))]) + " " +
                std::string(surnames[r.below(std::size(surnames))]);
    p.oblik_broja = static_cast<int>(r.below(3));
    p.sljedeci_broj = r.between(1, 400);
    out.push_back(std::move(p));
  }
  return out;
}

// Fills the school's own record: the name, address and people are fixed, and only the identity,
// account and phone numbers are drawn. It moves the generator on like make_partners does, so
// changing the order of the two calls on one generator changes the numbers in both.
ustanova make_ustanova(rng& r) {
  ustanova u;
  u.naziv = "Osnovna škola Ivane Brlić-Mažuranić";
  u.adresa = "Ulica Petra Preradovića";
  u.kbr = "2";
  u.zip = "33000";
  u.mjesto = "Virovitica";
  u.zupanija = "Virovitičko-podravska županija";
  u.ravnatelj = "Damir Novak";
  u.racunovodja = users[0];
  // new_oib needs a set to compare with; this one starts empty, so the first number drawn is
  // accepted.
  std::set<std::string> taken;
  u.oib = new_oib(r, taken);
  u.mabr = "0" + digits(r, 7);
  std::string account = new_account(r);
  // The bank is always the first of the list and takes no draw; only the account depends on the
  // generator. Reordering the banks would change the school's IBAN.
  u.iban = hr_iban(banks[0], account);
  u.ziro = std::string(banks[0]) + "-" + account;
  u.tel = "033/" + digits(r, 3) + "-" + digits(r, 3);
  u.mob = "098/" + digits(r, 3) + "-" + digits(r, 4);
  u.mail = "ured@os-ibmazuranic-vt.skole.hr";
  u.www = "http://os-ibmazuranic-vt.skole.hr";
  return u;
}

}  // namespace demodata
