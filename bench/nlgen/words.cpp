/*
 * Holds the generator's vocabulary as compile-time tables in static storage and hands them out as
 * spans, without copying or allocating. Places nest: a zone refers to its countries and a country
 * to its cities, so each inner array has to be defined before the one that refers to it. Callers
 * pick from the lists by index, which makes the length and order of a list part of what a seed
 * produces. The texts may hold odd punctuation but no comma, because commas separate the fields of
 * a nodelist line; spaces are written as underscores except in zone titles.
 */
#include "bench/nlgen/words.h"

namespace nlgen::words {
namespace {

using sv = std::string_view;

// North America
constexpr City kUsa[] = {{"Raleigh_NC", "919"},     {"Seattle_WA", "206"},    {"Austin_TX", "512"},
                         {"Denver_CO", "303"},      {"Chicago_IL", "312"},    {"Boston_MA", "617"},
                         {"Atlanta_GA", "404"},     {"Phoenix_AZ", "602"},    {"Portland_OR", "503"},
                         {"St._Louis_MO", "314"},   {"Winston-Salem_NC", "336"}, {"Coeur_d'Alene_ID", "208"},
                         {"Minneapolis_MN", "612"}, {"San_Jose_CA", "408"},   {"Tampa_FL", "813"},
                         {"Salt_Lake_City_UT", "801"}, {"Omaha_NE", "402"},   {"Albany_NY", "518"}};
// The province is joined with an underscore, as in "Toronto_ON", where ordinary writing has a
// comma and a space. A comma here would end the place field early and shift the sysop and phone
// fields after it.
constexpr City kCanada[] = {{"Toronto_ON", "416"}, {"Ottawa_ON", "613"},  {"Montreal_QC", "514"},
                            {"Vancouver_BC", "604"}, {"Calgary_AB", "403"}, {"Halifax_NS", "902"},
                            {"Winnipeg_MB", "204"}, {"Quebec_QC", "418"}};
// Both countries have calling code 1, so the code alone cannot tell them apart. Only the area code
// can: 1-919 is Raleigh and 1-416 is Toronto. A lookup that stops at the first matching country
// code would put Toronto in the USA.
constexpr Country kNorthAmerica[] = {{"1", "USA", kUsa}, {"1", "Canada", kCanada}};

// Europe
constexpr City kGermany[] = {{"Hamburg", "40"},    {"Berlin", "30"},      {"Muenchen", "89"},  {"Koeln", "221"},
                             {"Frankfurt", "69"},  {"Bad_Oeynhausen", "5731"}, {"Boeblingen", "7031"},
                             {"Duesseldorf", "211"}, {"Bamberg", "951"},  {"Enger/Westf.", "5224"},
                             {"Kiel", "431"},      {"Hannover", "511"}};
// An area code need not be unique within a country: Goteborg and Saeve both have 31. Going from a
// phone number back to a city can therefore give more than one answer.
constexpr City kSweden[] = {{"Stockholm", "8"}, {"Goteborg", "31"}, {"Malmo", "40"},  {"Uppsala", "18"},
                            {"Ostersund", "63"}, {"Pitea", "911"},  {"Saeve", "31"}};
// "'s-Hertogenbosch" starts with an apostrophe followed by a lower-case letter, so code that reads
// a place name may not assume that it starts with a capital, or with a letter at all.
constexpr City kNetherlands[] = {{"Amsterdam", "20"}, {"Rotterdam", "10"}, {"Den_Haag", "70"}, {"Utrecht", "30"},
                                 {"Eindhoven", "40"}, {"'s-Hertogenbosch", "73"}, {"Driebergen", "343"}};
constexpr City kBelgium[] = {{"Antwerpen", "3"}, {"Brussel", "2"}, {"Gent", "9"}, {"Liege", "4"}, {"Mortsel", "3"}};
// Area codes are stored without the 0 that is dialled before them inside the country, since they
// follow the calling code: London gives 44-20-. Their length varies from two digits (20) to four
// (1782), so a phone number has to be split at its dashes and not at fixed columns.
constexpr City kUk[] = {{"London", "20"},    {"Manchester", "161"},   {"Edinburgh", "131"},
                        {"Stoke-on-Trent", "1782"}, {"Bristol", "117"}, {"Roydon_Essex", "1279"}};
// The single digit stands for a whole region of the country, which is why Lyon and Marseille share
// 4.
constexpr City kFrance[] = {{"Paris", "1"}, {"Lyon", "4"}, {"Marseille", "4"}, {"Toulouse", "5"}, {"Lille", "3"}};
constexpr City kItaly[] = {{"Firenze", "55"}, {"Roma", "6"}, {"Milano", "2"}, {"Torino", "11"}, {"Bologna", "51"}};
constexpr City kFinland[] = {{"Helsinki", "9"}, {"Turku", "2"}, {"Tampere", "3"}, {"Pori", "2"}, {"Oulu", "8"}};
constexpr City kRussia[] = {{"Moscow", "495"}, {"St._Petersburg", "812"}, {"Novosibirsk", "383"},
                            {"Yekaterinburg", "343"}, {"Kazan", "843"}};
// With no area code, its dash has to go as well: the prefix of a net here is "45-", not "45--".
// The same holds for the other countries whose cities have an empty area.
constexpr City kDenmark[] = {{"Kobenhavn", ""}, {"Aarhus", ""}, {"Odense", ""}, {"Broendby", ""}, {"Hvidovre", ""}};
constexpr City kNorway[] = {{"Oslo", ""}, {"Bergen", ""}, {"Trondheim", ""}, {"Stavanger", ""}};
constexpr City kSwitzerland[] = {{"Zuerich", "44"}, {"Bern", "31"}, {"Geneve", "22"}, {"Basel", "61"},
                                 {"Strengelbach", "62"}};
constexpr City kPoland[] = {{"Warszawa", "22"}, {"Krakow", "12"}, {"Gdansk", "58"}, {"Wroclaw", "71"}};
constexpr City kCzech[] = {{"Praha", "2"}, {"Brno", "5"}, {"Ostrava", "59"}};
constexpr City kAustria[] = {{"Wien", "1"}, {"Graz", "316"}, {"Linz", "732"}};
constexpr City kSpain[] = {{"Madrid", "91"}, {"Barcelona", "93"}, {"Sevilla", "95"}};
// A country's position in this array is the country index that Pools takes together with a zone
// index, so inserting one in the middle renumbers those after it. Calling codes have one to three
// digits, such as 7, 49 and 358. None of them begins with another country's code, here or in the
// other zones, so a match on the leading digits is unambiguous apart from the shared 1.
constexpr Country kEurope[] = {{"49", "Germany", kGermany},         {"46", "Sweden", kSweden},
                               {"31", "Netherlands", kNetherlands}, {"32", "Belgium", kBelgium},
                               {"44", "United_Kingdom", kUk},       {"33", "France", kFrance},
                               {"39", "Italy", kItaly},             {"358", "Finland", kFinland},
                               {"7", "Russia", kRussia},            {"45", "Denmark", kDenmark},
                               {"47", "Norway", kNorway},           {"41", "Switzerland", kSwitzerland},
                               {"48", "Poland", kPoland},           {"420", "Czech_Republic", kCzech},
                               {"43", "Austria", kAustria},         {"34", "Spain", kSpain}};

// Oceania, Latin America, Africa, Asia
constexpr City kAustralia[] = {{"Sydney", "2"}, {"Melbourne", "3"}, {"Brisbane", "7"}, {"Perth", "8"}, {"Adelaide", "8"}};
constexpr City kNewZealand[] = {{"Auckland", "9"}, {"Wellington", "4"}, {"Christchurch", "3"}};
constexpr Country kOceania[] = {{"61", "Australia", kAustralia}, {"64", "New_Zealand", kNewZealand}};
constexpr City kBrazil[] = {{"Sao_Paulo", "11"}, {"Rio_de_Janeiro", "21"}, {"Curitiba", "41"}};
constexpr City kArgentina[] = {{"Buenos_Aires", "11"}, {"Cordoba", "351"}, {"Rosario", "341"}};
constexpr City kChile[] = {{"Santiago", "2"}, {"Valparaiso", "32"}};
constexpr City kVenezuela[] = {{"Caracas", "212"}, {"Maracaibo", "261"}};
constexpr Country kLatinAmerica[] = {{"55", "Brazil", kBrazil}, {"54", "Argentina", kArgentina},
                                     {"56", "Chile", kChile},   {"58", "Venezuela", kVenezuela}};
constexpr City kSouthAfrica[] = {{"Johannesburg", "11"}, {"Cape_Town", "21"}, {"Durban", "31"}, {"Pretoria", "12"}};
constexpr City kKenya[] = {{"Nairobi", "20"}, {"Mombasa", "41"}};
constexpr City kEgypt[] = {{"Cairo", "2"}, {"Alexandria", "3"}};
constexpr Country kAfrica[] = {{"27", "South_Africa", kSouthAfrica}, {"254", "Kenya", kKenya}, {"20", "Egypt", kEgypt}};
constexpr City kJapan[] = {{"Tokyo", "3"}, {"Osaka", "6"}, {"Nagoya", "52"}};
constexpr City kTaiwan[] = {{"Taipei", "2"}, {"Kaohsiung", "7"}};
constexpr City kHongKong[] = {{"Hong_Kong", ""}, {"Kowloon", ""}};
// The one country with a single city. Code that wants a second, different city must allow for
// finding none: redrawing until the city differs would never end, and drawing from the remaining
// ones would call Below(0), which breaks its n > 0 precondition.
constexpr City kSingapore[] = {{"Singapore", ""}};
constexpr City kIndonesia[] = {{"Jakarta", "21"}, {"Surabaya", "31"}};
constexpr Country kAsia[] = {{"81", "Japan", kJapan},         {"886", "Taiwan", kTaiwan},
                             {"852", "Hong_Kong", kHongKong}, {"65", "Singapore", kSingapore},
                             {"62", "Indonesia", kIndonesia}};

// The order is that of the FidoNet zone numbers, so index 0 is zone 1 (North America) and index 5
// is zone 6 (Asia). The label goes into a nodelist field and needs its underscore; the title is
// for comment lines and may have a space.
constexpr Zone kZones[] = {{"North_America", "North America", kNorthAmerica}, {"Europe", "Europe", kEurope},
                           {"Oceania", "Oceania", kOceania},                 {"Latin_America", "Latin America", kLatinAmerica},
                           {"Africa", "Africa", kAfrica},                    {"Asia", "Asia", kAsia}};

// Each accented letter is one byte, so "M\x81nchen" is 7 bytes long, where UTF-8 would need 8. A
// hex escape takes in every hex digit that follows it, so "Qu\x82" "bec" is split in two: unsplit,
// the b, e and c would become part of the escape. A new name needs the same split wherever a digit
// or a letter from a to f follows the escape.
constexpr sv kCp437Places[] = {"M\x81nchen", "K\x94ln",   "D\x81sseldorf", "Malm\x94", "G\x94teborg",
                               "Z\x81rich",  "Li\x8age",  "Qu\x82" "bec",  "K\x9b" "benhavn", "C\xa2rdoba",
                               "Krak\xa2w",  "Gen\x8ave", "Valpara\xa1so", "\x8frhus"};

// These 150 names and the 216 last names below make at most 32,400 pairs, fewer than the 65,536
// entries of the sysop pool. Plain pairs alone would therefore have to repeat, and a sysop name
// must not be taken as a unique key.
constexpr sv kFirst[] = {
    "John",    "Mike",     "Bob",     "Robert",  "David",  "James",   "Mark",    "Paul",    "Peter",   "Steve",
    "Tom",     "Bill",     "Richard", "Chris",   "Dan",    "Jim",     "Gary",    "Kevin",   "Scott",   "Brian",
    "Ken",     "Larry",    "Jeff",    "Frank",   "Greg",   "Tim",     "Ron",     "Don",     "Ed",      "Joe",
    "Mary",    "Linda",    "Susan",   "Karen",   "Nancy",  "Lisa",    "Janet",   "Carol",   "Hans",    "Juergen",
    "Klaus",   "Dieter",   "Uwe",     "Torsten", "Stefan", "Ralf",    "Michael", "Thomas",  "Andreas", "Christian",
    "Bjorn",   "Lars",     "Anders",  "Mats",    "Ulf",    "Jonas",   "Fredrik", "Kim",     "Tommi",   "Jari",
    "Pekka",   "Mika",     "Jan",     "Pieter",  "Kees",   "Michiel", "Ward",    "Luc",     "Marc",    "Jean",
    "Pierre",  "Philippe", "Alain",   "Marco",   "Giovanni", "Luca",  "Sergey",  "Alexey",  "Dmitry",  "Andrey",
    "Igor",    "Vladimir", "Oleg",    "Pavel",   "Tomasz", "Piotr",   "Jiri",    "Petr",    "Miguel",  "Jose",
    "Carlos",  "Juan",     "Hiroshi", "Takashi", "Kenji",  "Wei",     "Ming",    "Raj",     "Ahmed",   "Benny",
    "Gert",    "Elmo",     "Holger",  "Alex",    "Sven",   "Harald",  "Torbjorn", "Kai",    "Nils",    "Ole",
    "Erik",    "Henk",     "Wim",     "Bart",    "Dirk",   "Rolf",    "Gunnar",  "Leif",    "Arne",    "Ingrid",
    "Eva",     "Anna",     "Maria",   "Sandra",  "Monika", "Petra",   "Ursula",  "Ray",     "Roy",     "Ian",
    "Neil",    "Colin",    "Nigel",   "Graham",  "Trevor", "Barry",   "Wayne",   "Dean",    "Shawn",   "Todd",
    "Kurt",    "Carl",     "Earl",    "Lloyd",   "Vince",  "Nick",    "Tony",    "Ruedi",   "Helmut",  "Roydon"};

// An entry can be more than one word, as "de_Vries" is. UserName splits at each underscore and
// takes only the final word as the last name, so "Hans_de_Vries" becomes "Vries, Hans de".
// "Dossche" is in the list twice and so has double the chance in an even draw.
constexpr sv kLast[] = {
    "Smith",     "Johnson",   "Williams",  "Brown",     "Jones",      "Miller",    "Davis",     "Wilson",
    "Anderson",  "Taylor",    "Thomas",    "Moore",     "Martin",     "Jackson",   "Thompson",  "White",
    "Harris",    "Clark",     "Lewis",     "Robinson",  "Walker",     "Young",     "Allen",     "King",
    "Wright",    "Scott",     "Hill",      "Green",     "Adams",      "Baker",     "Nelson",    "Carter",
    "Mitchell",  "Roberts",   "Turner",    "Phillips",  "Campbell",   "Parker",    "Evans",     "Edwards",
    "Collins",   "Stewart",   "Morris",    "Murphy",    "Cook",       "Rogers",    "Morgan",    "Cooper",
    "Peterson",  "Reed",      "Bailey",    "Bell",      "Kelly",      "Howard",    "Ward",      "Cox",
    "Wood",      "Watson",    "Brooks",    "Bennett",   "Gray",       "Hughes",    "Price",     "Sanders",
    "Mueller",   "Schmidt",   "Schneider", "Fischer",   "Weber",      "Meyer",     "Wagner",    "Becker",
    "Schulz",    "Hoffmann",  "Koch",      "Richter",   "Klein",      "Wolf",      "Schroeder", "Neumann",
    "Schwarz",   "Zimmermann", "Braun",    "Krueger",   "Hartmann",   "Lange",     "Werner",    "Krause",
    "Lehmann",   "Kaiser",    "Fuchs",     "Peters",    "Jung",       "Bamberg",   "Dueker",    "Heitbrink",
    "Andersson", "Johansson", "Karlsson",  "Nilsson",   "Eriksson",   "Larsson",   "Olsson",    "Persson",
    "Svensson",  "Gustafsson", "Felten",   "Wallin",    "Lindqvist",  "Virtanen",  "Korhonen",  "Nieminen",
    "Makinen",   "Koivula",   "Heino",     "Laine",     "Jansen",     "de_Vries",  "van_Dijk",  "Bakker",
    "Visser",    "Smit",      "Meijer",    "de_Boer",   "Mulder",     "de_Groot",  "Bos",       "Peeters",
    "Janssens",  "Maes",      "Jacobs",    "Dossche",   "Bernard",    "Dubois",    "Petit",     "Durand",
    "Leroy",     "Moreau",    "Rossi",     "Russo",     "Ferrari",    "Esposito",  "Bianchi",   "Romano",
    "Colombo",   "Ricci",     "Ivanov",    "Smirnov",   "Kuznetsov",  "Popov",     "Petrov",    "Sokolov",
    "Novak",     "Kowalski",  "Wisniewski", "Nowak",    "Svoboda",    "Dvorak",    "Garcia",    "Rodriguez",
    "Martinez",  "Lopez",     "Gonzalez",  "Perez",     "Sanchez",    "Tanaka",    "Suzuki",    "Takahashi",
    "Watanabe",  "Chen",      "Wang",      "Li",        "Zhang",      "Liu",       "Nguyen",    "Kim",
    "Lee",       "Park",      "Singh",     "Patel",     "Kumar",      "Hansen",    "Pedersen",  "Nielsen",
    "Jensen",    "Larsen",    "Olsen",     "Christensen", "Berg",     "Haugen",    "Mohn",      "Hagen",
    "Dahl",      "Lund",      "Holm",      "Strand",    "McAllister", "MacLeod",   "O'Brien",   "O'Connor",
    "D'Angelo",  "Fitzgerald", "St._Clair", "La_Rue",   "Du_Pont",    "Vogel",     "Keller",    "Graf",
    "Kneubuehler", "Renner",  "Coen",      "Dossche",   "Pinkerton",  "Quinn",     "Ostrowski", "Yilmaz"};

// Many entries reach a particular branch of UserName when a comma is wanted. "Bob_Jones_Sr" keeps
// its suffix with the last name and gives "Jones Sr, Bob", while "Al_Sr" has only two words and
// gives "Sr, Al". "Mike_Jones_#2" gives "Jones #2, Mike", "Jan__Jansen" loses its empty word, and
// "Jr" and the names with an at sign get no comma. Pairs that differ only in case test the second
// sort key. The longest name has 71 characters and overruns the 35-column field uncut, followed by
// one space.
constexpr sv kTricky[] = {"John_W._Smith",
                          "J._R._Hartley",
                          "John_O'Neil-Smith_Jr",
                          "JOHN_O'NEIL-SMITH_JR",
                          "Bob_Jones_Sr",
                          "Robert_E._Lee_Jr.",
                          "Ken_Griffey_Sr.",
                          "Mary_Ann_O'Neil",
                          "Michiel_van_der_Vlist",
                          "Christian_von_Busse",
                          "Jean-Pierre_Dubois",
                          "Henry_Ford_II",
                          "Louis_Philippe_III",
                          "Mike_Jones_#2",
                          "Bill_Smith_(2)",
                          "Tom_Baker_[TB]",
                          "Joe_Average_-sysop-",
                          "Pat_Miller_2nd",
                          "joaquim_homrighausen",
                          "ed_mcmahon",
                          "sysop@bbs.example.org",
                          "john.doe@example.net",
                          "Mr._T",
                          "Dr._Who",
                          "St._John_Smith",
                          "D'Arcy_McTavish",
                          "R.J._Reynolds",
                          "A.B.C._Dunn",
                          "Jr",
                          "Jan__Jansen",
                          "Kees_Bakker_",
                          "Sysop",
                          "Li_Wei",
                          "Maximilian_Alexander_von_und_zu_Hohenberg-Schwarzenstein",
                          "Bartholomew_Montgomery_Fitzwilliam_Worthington-Smythe_the_Third_Esquire",
                          "MARY_JANE_WATSON",
                          "mary_jane_watson",
                          "Jose_Maria_Garcia_y_Lopez",
                          "Ulf_Carle_Jr",
                          "Al_Sr",
                          "Pete_St._Pierre",
                          "Bj\x94rn_M\x81ller",
                          "Fran\x87ois_Lef\x8avre"};

// With the 60 nouns below, these 49 adjectives make 2,940 pairs, fewer than the 4,096 system names
// of the pool, so further parts such as a suffix are needed for more variety.
constexpr sv kAdjectives[] = {"Black",   "Blue",     "Red",     "Green",   "Silver",   "Golden",  "Dark",
                              "Bright",  "Lost",     "Hidden",  "Lonely",  "Happy",    "Crazy",   "Electric",
                              "Digital", "Cyber",    "Virtual", "Midnight", "Northern", "Southern", "Eastern",
                              "Western", "Little",   "Big",     "Old",     "New",      "Final",   "Infinite",
                              "Quantum", "Cosmic",   "Atomic",  "Frozen",  "Burning",  "Silent",  "Wild",
                              "Lucky",   "Magic",    "Royal",   "Iron",    "Steel",    "Crystal", "Shadow",
                              "Thunder", "Mystic",   "Ancient", "Rusty",   "Flying",   "Sleepy",  "Noisy"};
// "Zone" and "Point" occur here as ordinary words, and "Hub" among the suffixes. A reader of the
// generated lists must look for keywords in the first field only, not anywhere in the line.
constexpr sv kNouns[] = {"Force",    "Dragon",   "Castle",   "Tower",    "Bridge",     "Harbour",    "Island",
                         "Garden",   "Forest",   "Valley",   "River",    "Mountain",   "Station",    "Express",
                         "Connection", "Gateway", "Portal",  "Point",    "Place",      "Zone",       "Link",
                         "Board",    "Line",     "Matrix",   "Machine",  "Engine",     "Planet",     "Galaxy",
                         "Star",     "Moon",     "Comet",    "Falcon",   "Eagle",      "Wolf",       "Fox",
                         "Bear",     "Owl",      "Raven",    "Pirate",   "Wizard",     "Knight",     "Phoenix",
                         "Oasis",    "Haven",    "Lounge",   "Cellar",   "Attic",      "Garage",     "Workshop",
                         "Library",  "Archive",  "Outpost",  "Frontier", "Crossroads", "Lighthouse", "Mill",
                         "Forge",    "Den",      "Cave",     "Pub"};
// Repeating an entry is how a list gets weights: an even draw from these 15 gives "BBS" 3 times in
// 15, or 20%. Removing the repeats would change that share, and also the index each draw lands on.
// A draw at the middle of the range picks index 7 of 15 elements, but index 8 of 16.
constexpr sv kSuffixes[] = {"BBS", "BBS", "BBS", "Online", "Systems", "Mailbox", "Box", "Point",
                            "Net", "Hub", "Central", "II", "III", "Plus", "2000"};
// The backslashes before quotes and other backslashes are C++ escapes and not part of the text:
// "C:\\>_BBS" is written as C:\>_BBS. Entries such as %TEMP%, $HOME and `uname` are plain text
// that must come through a processor unexpanded. The longest name has 82 characters and counts
// against the Pools::kMaxLine bytes that a line may take.
constexpr sv kOddSystems[] = {
    "Dragon's_Club",
    "-=P=I=X=-",
    "44:an",
    "R.D.S",
    "Kruemel_Boks!(USR-I)",
    "The_#1_BBS",
    "[Under]Ground",
    "www.fidoreader.example/echomail",
    "50%_Off_BBS",
    "%TEMP%_Systems",
    "$HOME_Sweet_$HOME",
    "`uname`_BBS",
    "Pipe|Dream_BBS",
    "<Dark>_Side",
    "\"Quoted\"_BBS",
    "*.*_Archive",
    "Semi;colon_BBS",
    "fido@bbs.example.org",
    "Joe's_Garage_&_Grill",
    "Caf\x82_Central",
    "A",
    "C:\\>_BBS",
    "..\\..\\WINDOWS",
    "R22_I/O_Gateway",
    "~Tilde~",
    "Bits+Bytes",
    "Ellermann's_BBS_II",
    "This_Is_A_Very_Long_System_Name_Given_By_A_Sysop_Who_Likes_To_Write_A_Lot_Of_Words",
    "__Underscores__",
};
// These names and top-level domains are reserved for examples and testing, so a host name built on
// them does not point to a real system. The last one has no dot, which gives a host name directly
// under a top-level domain.
constexpr sv kDomains[] = {"example.com", "example.net", "example.org", "bbs.test", "fido.test", "ftn.test",
                           "example"};

// Each speed has an array of its own because the lists differ in length, from 2 flags at 1200 to
// 14 at 9600; the spans in kModems carry those lengths.
constexpr sv k300[] = {"V22", "MNP", "V42"};
constexpr sv k1200[] = {"V22", "MNP"};
constexpr sv k2400[] = {"V22", "V42", "MNP", "V42B"};
// The ISDN flags (X75, V110L, V110H, V120L, V120H) occur at this speed only, so a list without
// 9600 baud entries has none of them from this table.
constexpr sv k9600[] = {"V32", "V32B", "V42", "V42B", "HST", "H16", "ZYX", "X75", "V110L", "V110H", "V120L", "V120H",
                        "V32T", "VFC"};
constexpr sv k14400[] = {"V32B", "V42B", "H14", "HST", "V32T"};
constexpr sv k16800[] = {"H16", "V32B", "V42B", "ZYX"};
constexpr sv k19200[] = {"V32B", "V42B", "H16", "ZYX", "VFC"};
constexpr sv k28800[] = {"V34", "VFC", "V32B", "V42B", "V32T"};
// This is the highest speed in the table, so the flags of the 56k protocols, V90C, V90S, X2C and
// X2S, are found here and at no lower speed.
constexpr sv k33600[] = {"V34", "V42B", "VFC", "V32B", "V32T", "V90C", "V90S", "X2C", "X2S", "ZYX", "H16"};
// Speeds are in ascending order and each occurs once, so a speed selects exactly one flag list. A
// new speed needs both an array above and a row here.
constexpr BaudFlags kModems[] = {{300, k300},     {1200, k1200},   {2400, k2400},   {9600, k9600},  {14400, k14400},
                                 {16800, k16800}, {19200, k19200}, {28800, k28800}, {33600, k33600}};

// A flag may carry a value after a colon, so "IBN" and "IBN:24554" are two forms of one flag, and
// comparing flags means cutting at the colon first. IBN makes up 4 of the 15 entries, 3 of them
// bare. Separate draws can return the same flag twice; the table does nothing to prevent it.
constexpr sv kInternet[] = {"IBN", "IBN", "IBN", "IBN:24554", "IFC", "ITN", "ITN:60177", "IVM", "IFT",
                            "ITX", "IMI", "IUC", "PING",      "IFC:60179", "ICM"};
// Only the flags themselves are stored. The U that introduces user flags in a nodelist line is not
// part of these texts and has to be written by whoever builds the line.
constexpr sv kUser[] = {"ENC", "NEC", "REC", "RPK", "NPK", "CDP", "SDS", "ZEC"};

}  // namespace

// The span takes its length from the array, so adding a zone needs no count changed anywhere. It
// and the spans and views inside it refer to static data, so they can be kept for the whole run of
// the program and used from several threads.
std::span<const Zone> Zones() { return kZones; }
// These bytes are above 0x7F and negative where char is signed, so cast them to unsigned char
// before passing them to <cctype> functions or using them as an index.
std::span<const std::string_view> Cp437Places() { return kCp437Places; }
std::span<const std::string_view> FirstNames() { return kFirst; }
std::span<const std::string_view> LastNames() { return kLast; }
std::span<const std::string_view> TrickySysops() { return kTricky; }
std::span<const std::string_view> Adjectives() { return kAdjectives; }
std::span<const std::string_view> Nouns() { return kNouns; }
std::span<const std::string_view> SystemSuffixes() { return kSuffixes; }
std::span<const std::string_view> OddSystems() { return kOddSystems; }
std::span<const std::string_view> Domains() { return kDomains; }
// Two draws are needed to reach a flag: one for the row with its speed, then one within that row's
// Modems. The second must use the row's own size, since an index valid at 9600 can be out of range
// at 1200.
std::span<const BaudFlags> ModemFlags() { return kModems; }
std::span<const std::string_view> InternetFlags() { return kInternet; }
std::span<const std::string_view> UserFlags() { return kUser; }

}  // namespace nlgen::words
