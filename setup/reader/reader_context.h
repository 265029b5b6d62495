// What the text reader and its keyword handlers share while one text
// configuration is read: the words of the current line, the configuration
// being built, and the entries collected for the lists built after the last
// line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/configuration.h"

namespace tx {

// The words of one line. On a keyword line word 0 is the keyword; on a body
// line of a block word 0 is empty and the line's first word is word 1.
// Count() is the number of words the line has in both cases.
class LineWords {
 public:
  LineWords() = default;
  LineWords(std::vector<std::string> words, bool body);

  int Count() const { return count_; }
  bool IsBody() const { return body_; }
  // Word i, or empty past the last word.
  const std::string& operator[](size_t i) const;
  // Index one past the last word.
  size_t End() const { return words_.size(); }
  // Words first..End() - 1 joined by `separator`.
  std::string Join(size_t first, std::string_view separator) const;

 private:
  std::vector<std::string> words_;
  int count_ = 0;
  bool body_ = false;
};

// A list that keeps the order of the lines and finds an entry by its key.
template <class T>
class KeyedLines {
 public:
  T* Find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
  }
  void Add(const std::string& key, T item) {
    index_.emplace(key, items_.size());
    items_.push_back(std::move(item));
  }
  std::vector<T>& Items() { return items_; }
  const std::vector<T>& Items() const { return items_; }

 private:
  std::vector<T> items_;
  std::unordered_map<std::string, size_t> index_;
};

struct NodelistLine {
  std::string File;
  uint16_t Zone = 0;
  uint16_t Kind = 0;
  uint16_t Targets = 0;
  bool Consumed = false;
};

struct UpdateLine {
  std::string Name, List, Diff, Directory;
  char Archiver = 0;
};

struct LinkLine {
  std::string UseName, Internal, External;
};

struct DescribeLine {
  std::string Name, Text;
};

struct CommandLine {
  std::string Name, Command;
};

struct ExecuteLine {
  std::string Command;
};

struct MagicLine {
  std::string File;
  uint16_t At = 0;
};

// BAUDRATE, NODEFLAG and MODEMTYPE share one list by flag name.
struct FlagLine {
  std::string Name;
  uint16_t NodeValue = 0;   // the node-flag bit as a value (one bit)
  uint16_t ModemValue = 0;  // the modem-type bit as a value (one bit)
  uint32_t Baud = 0;
};

// INCLUDE/EXCLUDE and PASSWORD/PHONE/SETFLAGS share one list by AddressKey;
// an entry may carry both parts.
struct NodeLine {
  std::string Key;
  uint16_t InclExclFlags = 0;  // 0x40 + targets include, 0x20 + targets exclude, 0 none
  bool Override = false;
  std::string Password, Phone, FlagList;
};

struct ReaderEntries {
  KeyedLines<NodelistLine> Nodelists;
  KeyedLines<UpdateLine> Updates;
  KeyedLines<LinkLine> Links;
  KeyedLines<DescribeLine> Descriptions;
  KeyedLines<CommandLine> PreCommands;
  KeyedLines<CommandLine> PostCommands;
  KeyedLines<ExecuteLine> Executes;
  KeyedLines<MagicLine> MagicFiles;
  KeyedLines<FlagLine> Flags;
  KeyedLines<NodeLine> Nodes;
  // Dial and cost entries in the order of their lines, for the lists.
  std::vector<DialSource> Dials;
  std::vector<CostSource> Costs;
};

struct ReaderContext {
  explicit ReaderContext(SetupConfiguration& s) : setup(s) {}
  Configuration& Cfg() { return setup.Blocks; }
  NodelistDef& Template() { return setup.Blocks.NodelistTemplate; }

  SetupConfiguration& setup;
  ReaderEntries entries;
  int detail = 0;            // set by a handler before it rejects a line
  std::string configLine;    // the line as read, for handlers that read its comment
  std::string currentFile;   // DOS path of the file being read
  std::string includeFile;   // the file an accepted INCLUDEFILE line names
};

// Merging a repeated key: a value missing on either side is taken over,
// two different values are a conflict (false).
bool MergeText(std::string& have, const std::string& given);
bool MergeValue(uint32_t& have, uint32_t given);
bool MergeValue(uint16_t& have, uint16_t given);

}  // namespace tx
