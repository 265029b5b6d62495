// The reading loop: the include stack, the block state, the word splitting
// and the messages for rejected lines.
#include "setup/reader/text_reader.h"

#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/configfile.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/keyword_table.h"
#include "setup/reader/line_source.h"
#include "setup/reader/reader_context.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/reader_steps.h"

namespace tx {

namespace {

constexpr size_t kMaxWords = 50;
// Two names for one file (links, other spellings of a directory) can hide a
// cycle from the path comparison; this depth ends any cycle all the same.
constexpr size_t kMaxIncludeDepth = 32;
// Files that include each other in a fan-out without a cycle would be read
// for minutes; this many includes in all are read, no more.
constexpr int kMaxIncludes = 256;

struct IncludeEntry {
  std::string path;
  int64_t position = 0;
  int line = 0;
};

class TextReader {
 public:
  TextReader(SetupConfiguration& setup, const ReaderOptions& options) : ctx_(setup), options_(options) {}

  int Run(const std::string& path, ReaderPrompts& prompts) {
    stack_.push_back(IncludeEntry{path, 0, 0});
    while (!stack_.empty()) ReadConfigFile();
    PostProcess(ctx_, prompts);
    return errorCount_;
  }

 private:
  // Reads the top file of the stack from its saved position; true when it
  // stopped at an accepted INCLUDEFILE line.
  bool ReadConfigFile() {
    IncludeEntry& entry = stack_.back();
    SayLine("Reading configuration file " + entry.path + (entry.line > 0 ? " (cont)" : ""));
    DeclareCmFlag(ctx_);
    const KeywordInfo* blockState = nullptr;
    ctx_.currentFile = entry.path;
    fileName_ = FileNameOf(entry.path);

    LineSource source;
    if (!OpenWithRetries(source, entry.path) || source.Seek(entry.position) != 0) {
      if (stack_.size() == 1) {
        SayLine("Could not open config file " + entry.path);
        Halt(kExitConfiguration);
      }
      ++errorCount_;
      SayLine(fileName_ + " " + ReaderMessage(kMsgCannotAccessFile) + " \"" + entry.path + "\"");
      stack_.pop_back();
      return false;
    }
    lineNumber_ = entry.line;

    std::string raw;
    while (source.Next(raw)) {
      ++lineNumber_;
      ctx_.configLine = raw;
      ctx_.detail = 0;
      std::vector<std::string> words;
      if (!SplitWords(raw, words)) continue;

      const KeywordInfo* info = FindKeyword(words[0]);
      bool inBlock = blockState && blockState->kind == KeywordKind::Block;
      if (info && info->kind == KeywordKind::End && !inBlock) info = nullptr;

      if (!info) {
        if (!inBlock) {
          Report(kMsgInvalid);
        } else if (!blockState->handler(ctx_, LineWords(std::move(words), true))) {
          Report(kMsgTypeMismatch);
        }
        continue;
      }
      switch (info->kind) {
        case KeywordKind::Single:
        case KeywordKind::Block: {
          blockState = info;
          LineWords line(std::move(words), false);
          if (line.Count() < info->minWords)
            Report(kMsgInvalidSyntax);
          else if (!info->handler(ctx_, line))
            Report(kMsgTypeMismatch);
          break;
        }
        case KeywordKind::End:
          blockState = nullptr;
          break;
        case KeywordKind::Include: {
          blockState = info;
          LineWords line(std::move(words), false);
          if (line.Count() < info->minWords) {
            Report(kMsgInvalidSyntax);
            break;
          }
          ctx_.includeFile.clear();
          if (!info->handler(ctx_, line)) {
            Report(kMsgCannotAccessFile);
            break;
          }
          // The including file goes on after this line once the included
          // one is done.
          IncludeEntry& self = stack_.back();
          self.position = source.Position();
          self.line = lineNumber_;
          source.Close();
          if (IsOnStack(ctx_.includeFile) || stack_.size() >= kMaxIncludeDepth) {
            Report(kMsgCircularInclude);
            return false;
          }
          if (++includes_ > kMaxIncludes) {
            Report(kMsgTooManyIncludes);
            return false;
          }
          stack_.push_back(IncludeEntry{ctx_.includeFile, 0, 0});
          return true;
        }
      }
    }
    source.Close();
    stack_.pop_back();
    return false;
  }

  bool OpenWithRetries(LineSource& source, const std::string& path) {
    for (int attempt = 1;; ++attempt) {
      int rc = source.Open(path);
      if (rc == 0) return true;
      // Only a lock held by the other program goes away by waiting.
      if (rc != plat::kErrSharing || attempt >= options_.openAttempts) return false;
      plat::SleepMs(options_.retryMilliseconds);
    }
  }

  bool IsOnStack(const std::string& path) const {
    for (const IncludeEntry& e : stack_)
      if (EqualNoCase(e.path, path)) return true;
    return false;
  }

  // The words of a line: characters below blank count as blanks, ";" starts
  // the comment. False for a line with no word or with more than 50.
  static bool SplitWords(const std::string& raw, std::vector<std::string>& words) {
    std::string text = raw.substr(0, raw.find(';'));
    std::string word;
    for (char c : text) {
      if (static_cast<unsigned char>(c) <= ' ') {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
        if (words.size() > kMaxWords) return false;
      } else {
        word.push_back(c);
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return !words.empty() && words.size() <= kMaxWords;
  }

  void Report(int code) {
    ++errorCount_;
    std::string line = fileName_ + " line " + std::to_string(lineNumber_) + " " + ReaderMessage(code);
    if (ctx_.detail != 0) line += " \"" + ReaderMessage(ctx_.detail) + "\"";
    SayLine(line);
    SayLine(ctx_.configLine);
  }

  ReaderContext ctx_;
  const ReaderOptions& options_;
  std::vector<IncludeEntry> stack_;
  std::string fileName_;
  int lineNumber_ = 0;
  int errorCount_ = 0;
  int includes_ = 0;
};

}  // namespace

int ReadTextConfiguration(std::string_view path, SetupConfiguration& setup, ReaderPrompts& prompts,
                          const ReaderOptions& options) {
  std::string full;
  if (plat::ExpandPath(path, full) != 0) full = std::string(path);
  if (!FileExists(full)) {
    SayLine("Could not open config file " + full);
    Halt(kExitConfiguration);
  }
  // The archiver keywords find the archivers by their built-in extension.
  SetBuiltInArchiverFields(setup.Blocks);
  TextReader reader(setup, options);
  return reader.Run(full, prompts);
}

}  // namespace tx
