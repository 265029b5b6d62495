// The word lists generated lists are made of: places with their dialling
// codes, names of people and systems, and the flags of nodelist entries.
#pragma once

#include <span>
#include <string_view>

namespace nlgen::words {

struct City {
  std::string_view Name;  // as written in a nodelist: spaces as "_"
  std::string_view Area;  // area code; empty where the country has none
};
struct Country {
  std::string_view Code;  // country calling code
  std::string_view Name;
  std::span<const City> Cities;
};
struct Zone {
  std::string_view Label;  // system name of the zone coordinator
  std::string_view Title;  // as a comment line names it
  std::span<const Country> Countries;
};

std::span<const Zone> Zones();
// Places written with code page 437 letters above 0x7F.
std::span<const std::string_view> Cp437Places();

std::span<const std::string_view> FirstNames();
std::span<const std::string_view> LastNames();
// Sysop fields that test name handling: suffixes, initials with dots,
// particles, odd last words, e-mail style names, letter case.
std::span<const std::string_view> TrickySysops();

std::span<const std::string_view> Adjectives();
std::span<const std::string_view> Nouns();
std::span<const std::string_view> SystemSuffixes();
// System names that test a processor's handling of odd text: punctuation,
// shell and path characters, code page 437, an at sign, very long names.
std::span<const std::string_view> OddSystems();
std::span<const std::string_view> Domains();

struct BaudFlags {
  int Baud;
  std::span<const std::string_view> Modems;
};
std::span<const BaudFlags> ModemFlags();
std::span<const std::string_view> InternetFlags();
std::span<const std::string_view> UserFlags();

}  // namespace nlgen::words
