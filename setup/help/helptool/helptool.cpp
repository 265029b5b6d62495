// Builds tarnix.doc and tarnix.idx from the readable help source.
//
// Source: "@<number> <title>" starts the topic of that number (the text
// number of the window it explains); the lines after it, up to the next
// topic, are its text. Lines starting with "#" are comments. In the
// document each topic is its title, a rule under it, its text and an empty
// line; the index points the topic at its title. A repeated topic, a topic
// without text, text before the first topic or a line wider than the help
// window fails the build, so a broken source never ships.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "setup/help/help_index.h"

namespace {

constexpr size_t kWidest = 77;  // the viewer shows the screen's width less its frame and one column
constexpr size_t kMostLines = 65535;

bool Fail(const std::string& source, int line, const std::string& why) {
  std::cerr << source << ":" << line << ": " << why << "\n";
  return false;
}

void TrimTrailingEmpty(std::vector<std::string>& lines, size_t from) {
  while (lines.size() > from && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
}

bool Build(const std::string& source, std::vector<std::string>& doc, std::vector<tx::HelpTopic>& topics) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(source, 0, "cannot read");
  std::set<unsigned long> seen;
  std::string line;
  int number = 0;
  size_t textStart = 0;
  bool inTopic = false;
  auto closeTopic = [&](int at) {
    if (!inTopic) return true;
    TrimTrailingEmpty(doc, textStart);
    if (doc.size() == textStart) return Fail(source, at, "topic without text");
    doc.emplace_back();
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (!line.empty() && line[0] == '@') {
      if (!closeTopic(number)) return false;
      size_t end = 1;
      unsigned long topic = 0;
      while (end < line.size() && line[end] >= '0' && line[end] <= '9' && topic <= 65535)
        topic = topic * 10 + static_cast<unsigned long>(line[end++] - '0');
      if (end == 1 || topic == 0 || topic > 65535 || end >= line.size() || line[end] != ' ')
        return Fail(source, number, "a topic line is \"@<number> <title>\"");
      if (!seen.insert(topic).second) return Fail(source, number, "topic " + std::to_string(topic) + " twice");
      std::string title = line.substr(end + 1);
      if (title.size() > kWidest) return Fail(source, number, "title wider than the help window");
      topics.push_back({static_cast<uint16_t>(topic), static_cast<uint16_t>(doc.size() + 1)});
      doc.push_back(title);
      doc.push_back(std::string(title.size(), '-'));
      textStart = doc.size();
      inTopic = true;
      continue;
    }
    if (!inTopic) {
      if (line.find_first_not_of(' ') != std::string::npos) return Fail(source, number, "text before the first topic");
      continue;
    }
    if (line.size() > kWidest) return Fail(source, number, "line wider than the help window");
    doc.push_back(line);
    if (doc.size() > kMostLines) return Fail(source, number, "more lines than the index can count");
  }
  if (!closeTopic(number)) return false;
  if (topics.empty()) return Fail(source, number, "no topic");
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tx_helptool <source> <tarnix.doc> <tarnix.idx>\n";
    return 2;
  }
  std::vector<std::string> doc;
  std::vector<tx::HelpTopic> topics;
  if (!Build(argv[1], doc, topics)) return 1;
  std::string text;
  for (const std::string& line : doc) text += line + "\n";
  if (!WriteFile(argv[2], text) || !WriteFile(argv[3], tx::BuildHelpIndex(doc, topics))) {
    std::cerr << "cannot write the help files\n";
    return 1;
  }
  return 0;
}
