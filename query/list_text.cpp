/*
 * Finds lines of a list file by byte offset, splits them at commas and decides whether a line
 * belongs to an address. ReadEntryLine joins the steps for one record: it tests the offset, reads
 * the line, counts its number and fills the entry from the split fields. LineCursor walks a file
 * forward instead, with a buffer that it keeps between calls. Both ways of reading cut a line at
 * kMaxLine.
 */
#include "query/list_text.h"

#include <algorithm>

namespace tx::query {
namespace {

std::string Trim(std::string_view text) {
  size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  size_t to = text.find_last_not_of(' ');
  return std::string(text.substr(from, to - from + 1));
}

// Underscores stand for blanks and are replaced before trimming, so those at the ends vanish too:
// "_New_York_" becomes "New York".
std::string Shown(std::string_view field) {
  std::string text(field);
  std::replace(text.begin(), text.end(), '_', ' ');
  return Trim(text);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

}  // namespace

bool ReadLineAt(Source& file, uint64_t offset, std::string& line) {
  line.clear();
  if (offset >= file.Size()) return false;
  // Reading at most kMaxLine bytes bounds the work when no line end follows. The line stops before
  // the first CR or LF, or is cut at the limit.
  size_t n = static_cast<size_t>(std::min<uint64_t>(kMaxLine, file.Size() - offset));
  std::string bytes(n, '\0');
  if (!file.ReadAt(offset, bytes.data(), n)) return false;
  size_t end = bytes.find_first_of("\r\n");
  line = bytes.substr(0, end == std::string::npos ? n : end);
  return true;
}

bool AtLineStart(Source& file, uint64_t offset) {
  if (offset == 0) return true;
  char before = 0;
  // Only an LF ends a line here. Testing the byte before the offset is enough, and the start of
  // the file has none.
  return file.ReadAt(offset - 1, &before, 1) && before == '\n';
}

bool LineStartOf(Source& file, uint64_t offset, uint64_t& start) {
  if (offset > file.Size()) return false;
  // Looks back over at most kMaxLine bytes and leaves out the byte at offset itself, so an offset
  // on an LF belongs to the line it ends. In "ab\ncd" offset 4 finds the LF at 2 and gives start
  // 3. With no LF, the start is 0 if the window reaches the beginning of the file; otherwise the
  // line is too long and the call fails.
  uint64_t from = offset > kMaxLine ? offset - kMaxLine : 0;
  std::string bytes(static_cast<size_t>(offset - from), '\0');
  if (!file.ReadAt(from, bytes.data(), bytes.size())) return false;
  size_t lf = bytes.find_last_of('\n');
  if (lf == std::string::npos) {
    if (from != 0) return false;
    start = 0;
  } else {
    start = from + lf + 1;
  }
  return true;
}

// Line numbers begin at 1, and each LF before offset adds one. The file is read from its beginning
// on every call, so the cost grows with the offset.
uint64_t LineNumberAt(Source& file, uint64_t offset) {
  uint64_t lines = 1;
  char chunk[64 * 1024];
  for (uint64_t at = 0; at < offset && at < file.Size();) {
    size_t n = static_cast<size_t>(std::min<uint64_t>({sizeof chunk, offset - at, file.Size() - at}));
    if (!file.ReadAt(at, chunk, n)) break;
    lines += static_cast<uint64_t>(std::count(chunk, chunk + n, '\n'));
    at += n;
  }
  return lines;
}

bool LineCursor::Fill() {
  constexpr size_t kChunk = 64 * 1024;
  if (next_ >= file_.Size()) return false;
  size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, file_.Size() - next_));
  // Replaces the buffer with the chunk that starts at next_, so Next must have taken what it needs
  // from the old one.
  buffer_.assign(n, '\0');
  if (!file_.ReadAt(next_, buffer_.data(), n)) return false;
  bufferAt_ = next_;
  return true;
}

bool LineCursor::Next(std::string& line, uint64_t& start) {
  if (next_ >= file_.Size()) return false;
  if (next_ < bufferAt_ || next_ >= bufferAt_ + buffer_.size() || buffer_.empty()) {
    if (!Fill()) return false;
  }
  start = next_;
  line.clear();
  while (true) {
    size_t from = static_cast<size_t>(next_ - bufferAt_);
    size_t lf = buffer_.find('\n', from);
    if (lf != std::string::npos) {
      line.append(buffer_, from, lf - from);
      next_ = bufferAt_ + lf + 1;
      break;
    }
    line.append(buffer_, from, std::string::npos);
    // The line runs on past the buffer. next_ moves to the buffer's end before Fill, which reads
    // from there. Cutting the line in each round keeps memory bounded, while next_ still advances
    // to the real line end. If Fill finds no more, the last line is returned without its LF.
    next_ = bufferAt_ + buffer_.size();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (!Fill()) break;
  }
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

ListFields SplitListLine(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (true) {
    size_t comma = line.find(',', at);
    // Empty fields are kept, since position gives a field its meaning: ",5,Name" splits into "",
    // "5" and "Name".
    parts.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  ListFields f;
  auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  f.Keyword = Shown(part(0));
  f.NumberText = Trim(part(1));
  // Five digits keep stoul in range, and the test below then refuses 65536 to 99999. NumberText
  // keeps the text either way, which SplitPointLine relies on.
  if (!f.NumberText.empty() && f.NumberText.size() <= 5 &&
      std::all_of(f.NumberText.begin(), f.NumberText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    uint32_t value = static_cast<uint32_t>(std::stoul(f.NumberText));
    if (value <= 65535) {
      f.HasNumber = true;
      f.Number = static_cast<uint16_t>(value);
    }
  }
  f.System = Shown(part(2));
  f.Location = Shown(part(3));
  f.Sysop = Shown(part(4));
  f.Phone = Shown(part(5));
  f.BaudText = Trim(part(6));
  for (size_t i = 7; i < parts.size(); ++i) {
    // Flags are trimmed but keep their underscores, unlike the name fields above.
    std::string flag = Trim(parts[i]);
    if (!flag.empty()) f.Flags.push_back(flag);
  }
  return f;
}

std::string KeywordOf(const ListFields& fields) { return Upper(fields.Keyword); }

ListFields SplitPointLine(std::string_view line) {
  ListFields f = SplitListLine(line);
  // ",old,2,..." for "Hold,2,...": the keyword's rest before the number.
  size_t comma = line.find(',');
  // Splitting again after the first comma moves each field one place: "old" becomes the keyword
  // and "2" the number. A line such as ",2,..." already has its number and stays as it is.
  if (!f.HasNumber && f.Keyword.empty() && comma != std::string_view::npos && !f.NumberText.empty() &&
      f.NumberText.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
    f = SplitListLine(line.substr(comma + 1));
  return f;
}

// Decides by keyword which part of the address the line's number must equal. The reason in why is
// set just when the answer is false.
bool LineFitsAddress(const ListFields& line, const Address& where, bool pointLine, std::string& why) {
  std::string keyword = KeywordOf(line);
  // A Boss line starts the points of a node; it is no entry's line.
  if (keyword == "BOSS") {
    why = "a Boss line";
    return false;
  }
  if (!line.HasNumber) {
    why = "a line without a number";
    return false;
  }
  bool fits;
  const char* part;
  // For a point the keyword is not consulted, so "Pvt,3,..." fits point 3 as well as "Point,3,..."
  // does.
  if (pointLine || keyword == "POINT") {
    fits = line.Number == where.Point;
    part = "point";
  } else if (keyword == "ZONE") {
    fits = line.Number == where.Zone && where.Node == 0;
    part = "zone";
  } else if (keyword == "REGION") {
    fits = line.Number == where.Net && where.Node == 0;
    part = "region";
  } else if (keyword == "HOST") {
    // A point list's Host line is its boss node, numbered as a node, or
    // named by a BOSS: flag.
    fits = where.Node == 0 ? line.Number == where.Net : line.Number == where.Node;
    // A flag can turn a mismatch into a fit but never the reverse: "BOSS:1:2/3" fits net 2, node 3
    // whatever the line's own number is. The zone is not compared.
    for (const std::string& flag : line.Flags) {
      Address boss;
      if (flag.size() > 5 && Upper(flag.substr(0, 5)) == "BOSS:" && ParseAddress(flag.substr(5), boss) &&
          boss.Net == where.Net && boss.Node == where.Node)
        fits = true;
    }
    part = where.Node == 0 ? "net" : "node";
  } else {
    fits = line.Number == (where.Point != 0 ? where.Point : where.Node);
    part = where.Point != 0 ? "point" : "node";
  }
  if (!fits) {
    why = "a line of " + std::string(part) + " " + std::to_string(line.Number) + " (" +
          (line.Keyword.empty() ? std::string("no keyword") : line.Keyword) + ")";
  }
  return fits;
}

void FillFromLine(const ListFields& line, FoundEntry& entry) {
  entry.System = line.System;
  entry.Location = line.Location;
  entry.Sysop = line.Sysop;
  entry.Phone = line.Phone == "-Unpublished-" ? "" : line.Phone;
  // Stays 0 unless the field is one to six digits, a length that stoul converts without overflow.
  entry.Baud = 0;
  if (!line.BaudText.empty() && line.BaudText.size() <= 6 &&
      std::all_of(line.BaudText.begin(), line.BaudText.end(), [](char c) { return c >= '0' && c <= '9'; }))
    entry.Baud = static_cast<uint32_t>(std::stoul(line.BaudText));
  entry.Flags.clear();
  for (const std::string& flag : line.Flags) entry.Flags += (entry.Flags.empty() ? "" : ",") + flag;
  std::string keyword = KeywordOf(line);
  // A kind the caller has already set is kept, and a line without a keyword leaves it empty.
  if (entry.Kind.empty() && !keyword.empty()) entry.Kind = line.Keyword;
}

bool ReadEntryLine(Source& file, uint64_t offset, FoundEntry& entry, std::string& error) {
  // Set before the tests, so an entry whose line cannot be read still tells which file and offset
  // were meant.
  entry.From = file.Name();
  entry.Offset = offset;
  if (offset >= file.Size()) {
    error = file.Name() + ": offset " + std::to_string(offset) + " is past the end (" + std::to_string(file.Size()) +
            " bytes)";
    return false;
  }
  if (!AtLineStart(file, offset)) {
    error = file.Name() + ": offset " + std::to_string(offset) + " is not the start of a line";
    return false;
  }
  ReadLineAt(file, offset, entry.LineText);
  entry.Line = LineNumberAt(file, offset);
  FillFromLine(SplitListLine(entry.LineText), entry);
  return true;
}

}  // namespace tx::query
