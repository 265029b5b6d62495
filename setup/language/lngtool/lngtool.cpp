// Builds nlsetup.lng from its readable source.
//
// Source lines: "<table> <number> <text>", the table 1..3, the number
// 1..65535, one blank, then the text to the end of the line (it may be empty
// and may hold blanks). Empty lines and lines starting with "#" are comments.
// A repeated number in a table, a text over 255 characters or any other
// malformed line fails the build, so a broken source never ships.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kIdentification[] = "Language file 1.0";

bool ParseNumber(const std::string& text, size_t& pos, unsigned long limit, unsigned long& value) {
  size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + static_cast<unsigned long>(text[pos] - '0');
    if (value > limit) return false;
    ++pos;
  }
  return pos > start;
}

void PutInt32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutUInt16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tx_lngtool <source> <nlsetup.lng>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::string tables[3];
  std::set<unsigned long> seen[3];
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t pos = 0;
    unsigned long table = 0, number = 0;
    bool ok = ParseNumber(line, pos, 3, table) && table >= 1 && pos < line.size() && line[pos] == ' ';
    if (ok) {
      ++pos;
      ok = ParseNumber(line, pos, 65535, number) && number >= 1;
    }
    if (ok) ok = pos == line.size() || line[pos] == ' ';
    if (!ok) {
      std::cerr << argv[1] << ":" << lineNumber << ": expected \"<table 1..3> <number 1..65535> <text>\"\n";
      return 1;
    }
    std::string text = pos < line.size() ? line.substr(pos + 1) : std::string();
    if (text.size() > 255) {
      std::cerr << argv[1] << ":" << lineNumber << ": text longer than 255 characters\n";
      return 1;
    }
    if (!seen[table - 1].insert(number).second) {
      std::cerr << argv[1] << ":" << lineNumber << ": text " << number << " of table " << table << " given twice\n";
      return 1;
    }
    std::string& t = tables[table - 1];
    PutUInt16(t, static_cast<uint16_t>(number));
    t.push_back(static_cast<char>(text.size()));
    t += text;
  }
  std::string image(kIdentification);
  image.resize(32, '\0');
  for (std::string& t : tables) PutUInt16(t, 0);  // number 0 ends a table
  for (const std::string& t : tables) PutInt32(image, static_cast<uint32_t>(t.size()));
  for (const std::string& t : tables) image += t;

  std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out) {
      std::cerr << tmp << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot replace\n";
    return 1;
  }
  return 0;
}
