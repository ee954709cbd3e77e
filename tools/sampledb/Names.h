#pragma once
// Invented names built from small syllable lists, plus the places the sample trades in.
#include "Random.h"

#include <string>
#include <vector>

namespace sampledb {

struct Place {
    std::string city;
    const char* region;  // nullptr where the country has no regions in addresses
    std::string country;
    std::string postalPrefix;
    std::string phonePrefix;
};

class Names {
public:
    explicit Names(Random& rng) : rng_(rng) {}

    std::string firstName();
    std::string lastName();
    std::string personName() { return firstName() + " " + lastName(); }
    std::string companyName();
    std::string street();
    std::string contactTitle();
    const Place& place();
    std::string postalCode(const Place& p);
    std::string phone(const Place& p);

private:
    std::string word(int syllables);
    Random& rng_;
};

// Capitalised run of letters A-Z taken from a name, for customer codes.
std::string asciiLetters(const std::string& utf8);

}  // namespace sampledb
