// The keys and text files of the Maindoor index: MDOOR.NDX keys carry the
// class letter, the address, the list number, the boss node and the type
// letter; MDNAMES.NDX keys the name and the address (without the class
// letter that orders them); FILEIDX.MDX numbers the list files; the points'
// lines are in MDPOINTS.LST.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

struct MdoorKey {
  char Class = 0;  // N node, O coordinator copy, P point, Z zone copy
  Address Where;
  uint32_t List = 0;
  uint32_t Boss = 0;
  char Type = 0;  // @ Z O H P L D
};
bool ParseMdoorKey(const std::string& key, MdoorKey& out);
// The start of the MDOOR.NDX keys of one class and address:
// "N00002:00201/00501 " (".00007" before the space for a point).
std::string MdoorPrefix(char classLetter, const Address& where);

struct MdNameKey {
  std::string Name;  // "smith_john"
  Address Where;
};
bool ParseMdNameKey(const std::string& key, MdNameKey& out);

// The kind a type letter stands for; empty for no type letter.
std::string MdTypeName(char type);

// The list files of FILEIDX.MDX, opened when first needed.
class MdData {
 public:
  explicit MdData(Files& files, CheckReport* report = nullptr);
  bool HasFileIdx() const { return hasFileIdx_; }
  const std::map<uint32_t, std::string>& ListNames() const { return names_; }
  // The file of list number n (MDPOINTS.LST for a user list), or MDPOINTS.LST.
  Source* List(uint32_t n, std::string& error);
  Source* Points(std::string& error);

 private:
  Source* Opens(const std::string& name, std::string& error);

  Files& files_;
  bool hasFileIdx_ = false;
  std::map<uint32_t, std::string> names_;
  std::map<std::string, Opened> open_;
};

}  // namespace tx::query
