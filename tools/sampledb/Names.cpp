/*
 * Produces the invented and hand-picked strings the sample stores: person and company names,
 * streets, titles, places, postal codes and phone numbers. Every method draws from the Random held
 * by reference, so the output depends on the seed and on the exact sequence of calls made by all
 * users of that generator. Invented words join one onset with codas, and the fixed lists supply
 * apostrophes and non-ASCII letters. asciiLetters stands apart and draws nothing.
 */
#include "Names.h"

#include <cctype>

namespace sampledb {

namespace {

// Each invented word starts with one of these onsets, and kCodas supply every later syllable.
const std::vector<std::string> kOnsets = {"Bra", "Kel", "Mor", "Tan", "Vel", "Lin", "Sor", "Gar", "Hol", "Fen",
                                          "Dal", "Rin", "Quo", "Zel", "Pra", "Nor", "Cas", "Wen", "Tor", "Mal"};
const std::vector<std::string> kCodas = {"dor", "ven", "ria", "mont", "wick", "stad", "berg", "holm",
                                         "ton", "ley", "ano", "ette", "ski",  "mar",  "bel"};
// A few hand-picked names make sure the awkward characters (apostrophes, letters beyond ASCII)
// turn up in every table that holds names.
const std::vector<std::string> kFirst = {"Åsa",  "Zoë",    "Liam", "Nora",  "Tomás", "Ines", "Piet",  "Hanne",
                                         "Ravi", "Mirela", "Owen", "Chloé", "Jonas", "Sade", "Kenji", "Ilse"};
const std::vector<std::string> kLast = {"O'Brien",  "Müller",   "Varga",       "Lindqvist", "Okafor",
                                        "Dubois",   "Nakamura", "D'Angelo",    "Kowalczyk", "Haugen",
                                        "Ferreira", "Brennan",  "Søndergaard", "Ruiz"};
const std::vector<std::string> kKinds = {"Trading",      "Foods", "Imports", "Market",  "Provisions", "& Co.",
                                         "Delicatessen", "GmbH",  "Ltda.",   "Grocers", "Wholesale",  "Larder"};
const std::vector<std::string> kStreets = {"Mill Lane",   "Harbour Road", "Rue des Tilleuls", "Kirchweg",
                                           "Calle Mayor", "Storgatan",    "Station Street",   "Via Roma",
                                           "Rua do Sol",  "Baker's Row"};
const std::vector<std::string> kTitles = {
    "Owner",      "Sales Manager", "Buyer", "Accounting Manager", "Marketing Assistant", "Order Administrator",
    "Sales Agent"};

// Each place keeps its city, country, postal and phone prefixes together, so an address built from
// one place stays consistent.
const std::vector<Place> kPlaces = {
    {"London", nullptr, "UK", "EC", "(0)20"},        {"Leeds", nullptr, "UK", "LS", "(0)113"},
    {"Cork", "Co. Cork", "Ireland", "T12", "021"},   {"Berlin", nullptr, "Germany", "10", "030"},
    {"München", nullptr, "Germany", "80", "089"},    {"Paris", nullptr, "France", "75", "01"},
    {"Lyon", nullptr, "France", "69", "04"},         {"Madrid", nullptr, "Spain", "28", "91"},
    {"Lisboa", nullptr, "Portugal", "1", "21"},      {"São Paulo", "SP", "Brazil", "0", "(11)"},
    {"Göteborg", nullptr, "Sweden", "4", "031"},     {"Oslo", nullptr, "Norway", "0", "22"},
    {"Zürich", nullptr, "Switzerland", "80", "044"}, {"Kraków", nullptr, "Poland", "30", "12"},
    {"Seattle", "WA", "USA", "98", "(206)"},         {"Portland", "OR", "USA", "97", "(503)"},
    {"Boise", "ID", "USA", "83", "(208)"},           {"Montréal", "Québec", "Canada", "H2", "(514)"},
    {"Vancouver", "BC", "Canada", "V6", "(604)"},    {"México D.F.", nullptr, "Mexico", "05", "(5)"},
};

}  // namespace

// A syllable count of one or less gives the bare onset; word(2) gives an onset plus one coda, such
// as "Kel" + "wick".
std::string Names::word(int syllables)
{
    std::string w = rng_.pick(kOnsets);
    for (int i = 1; i < syllables; ++i) {
        std::string coda = rng_.pick(kCodas);
        w += coda;
    }
    return w;
}

std::string Names::firstName() { return rng_.pick(kFirst); }

// Half the time a surname from kLast, otherwise an invented two-syllable word.
std::string Names::lastName() { return rng_.chance(50) ? rng_.pick(kLast) : word(2); }

std::string Names::companyName()
{
    // Five outcomes: cases 0 to 2 each have one chance in five, and the default takes both 3 and
    // 4, so two names in five use a three-syllable word.
    switch (rng_.between(0, 4)) {
    case 0: return lastName() + "'s " + rng_.pick(kKinds);
    case 1: return word(2) + " " + rng_.pick(kKinds);
    case 2: return word(2) + " & " + word(2);
    default: return word(3) + " " + rng_.pick(kKinds);
    }
}

std::string Names::street() { return std::to_string(rng_.between(1, 240)) + " " + rng_.pick(kStreets); }

std::string Names::contactTitle() { return rng_.pick(kTitles); }

const Place& Names::place() { return rng_.pick(kPlaces); }

// Prefix plus three digits, so "LS" and 417 give "LS417".
std::string Names::postalCode(const Place& p) { return p.postalPrefix + std::to_string(rng_.between(100, 999)); }

std::string Names::phone(const Place& p)
{
    return p.phonePrefix + " " + std::to_string(rng_.between(200, 999)) + "-" +
           std::to_string(rng_.between(1000, 9999));
}

// Bytes of 0x80 and above are dropped whole, so multi-byte UTF-8 letters vanish instead of turning
// into ASCII: "Müller & Söhne" gives "MLLERSHNE".
std::string asciiLetters(const std::string& utf8)
{
    std::string out;
    for (unsigned char c : utf8)
        if (c < 0x80 && std::isalpha(c)) out += static_cast<char>(std::toupper(c));
    return out;
}

}  // namespace sampledb
