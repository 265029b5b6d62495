/*
 * Compares the time stamps recorded for list files with those the files have now.
 * CheckIncludedLists reads a small text file whole, splits each line into a path and a number, and
 * passes the pair to CheckListStamp, which asks Files for the present stamp. Nothing is returned:
 * the outcome goes to the report, and a bad line does not stop the lines after it.
 */
#include "query/included_lists.h"

#include <cstdio>
#include <vector>

#include "common/errors.h"

namespace tx::query {
namespace {

// Lines of a small text file; none when it is larger than any such file is.
constexpr uint64_t kMaxListFile = 1 << 20;

// Control characters become blanks first, so a CR or tab separates words instead of sticking to
// them. Text from a semicolon on is dropped: "/a.txt 12 ; old" gives two words.
std::vector<std::string> WordsOf(std::string line) {
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) line.resize(semicolon);
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t from = line.find_first_not_of(' ', at);
    if (from == std::string::npos) break;
    size_t to = line.find(' ', from);
    words.push_back(line.substr(from, to == std::string::npos ? std::string::npos : to - from));
    at = to == std::string::npos ? line.size() : to;
  }
  return words;
}

bool SignedNumber(const std::string& text, int64_t& value) {
  // The sign is skipped only when something follows it, so a lone "-" fails the digit test. The
  // length limit keeps stoll from throwing.
  size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() > 12) return false;
  for (size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  value = std::stoll(text);
  return value >= INT32_MIN && value <= INT32_MAX;
}

}  // namespace

std::string DosTimeText(uint32_t packed) {
  unsigned date = packed >> 16, time = packed & 0xFFFF;
  char text[32];
  // The date is in the high half, with years counted from 1980, and the time in the low half, with
  // seconds in steps of two. 0x44A25083 splits into 0x44A2, which is 34, 5, 2, and 0x5083, which
  // is 10, 4, 3: "2014-05-02 10:04:06".
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                time >> 11, (time >> 5) & 63, (time & 31) * 2);
  return text;
}

void CheckListStamp(Files& files, std::string_view owner, std::string_view path, bool byName, uint32_t time,
                    CheckReport& report) {
  uint32_t now = 0;
  int rc = byName ? files.ListTime(path, now) : files.PathTime(path, now);
  // Codes 2 and 3 are the DOS errors for file not found and path not found; other codes mean that
  // the file could not be examined.
  if (rc == 2 || rc == 3) {
    report.Fault(std::string(owner) + ": names " + std::string(path) + ", which is not there");
  } else if (rc != 0) {
    report.Fault(std::string(owner) + ": names " + std::string(path) + ", which cannot be reached: " + ErrorText(rc) +
                 " (error " + std::to_string(rc) + ")");
  } else if (now != time) {
    report.Fault(std::string(owner) + ": " + std::string(path) + " has changed since the index was compiled (" +
                 DosTimeText(time) + " then, " + DosTimeText(now) + " now)");
  }
}

void CheckIncludedLists(Files& files, std::string_view name, bool required, CheckReport& report) {
  Opened opened = files.OpenIndex(name);
  if (!opened.File) {
    if (required) report.Fault(std::string(name) + ": not there (error " + std::to_string(opened.Error) + ")");
    return;
  }
  Source& file = *opened.File;
  if (file.Size() > kMaxListFile) {
    report.Fault(std::string(name) + ": " + std::to_string(file.Size()) + " bytes, far more than a list of lists");
    return;
  }
  std::string text(static_cast<size_t>(file.Size()), '\0');
  if (!file.ReadAt(0, text.data(), text.size())) {
    report.Fault(std::string(name) + ": cannot be read (error " + std::to_string(file.Error()) + ")");
    return;
  }
  size_t lines = 0, at = 0, number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    std::vector<std::string> words = WordsOf(line);
    int64_t stamp = 0;
    if (words.size() != 2 || !SignedNumber(words[1], stamp)) {
      report.Fault(std::string(name) + ": line " + std::to_string(number) + " is not a path and a time stamp");
      continue;
    }
    // Counts well-formed lines, whatever their stamp check finds, so a file of nothing but
    // malformed lines also gets the fault below.
    ++lines;
    // From 2044 on the year sets the top bit of a packed stamp, so its signed text is negative;
    // the casts restore the same 32 bits.
    CheckListStamp(files, name, words[0], false, static_cast<uint32_t>(static_cast<int32_t>(stamp)), report);
  }
  if (lines == 0) report.Fault(std::string(name) + ": names no list");
}

}  // namespace tx::query
