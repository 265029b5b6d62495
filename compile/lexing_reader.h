// Reading the lines of a list ahead of the parser and lexing them on worker
// threads.
//
// The caller's thread reads the list through its BufferedFile (with the
// file's own hooks: the CRC is summed there as before) and copies the lines
// into batches; worker threads lex the batches (NodelistParser::LexLine,
// which reads no parser state); the caller's thread then gets every line back
// in list order, lexed, to resolve. Everything with an order of its own
// happens on the caller's thread in the order a line-by-line reader gives
// it: the lines, the progress calls of the file (made when their line comes
// up) and the error of a failed read (reported when the lines before it are
// done). So the log, the screen and the files see what they would see
// without the workers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/buffered_file.h"
#include "nodelist/parser.h"

namespace tx {

class LexingReader {
 public:
  // workers = 0 lexes on the caller's thread. The parser must outlive the
  // reader; its list kind and target must not change while a list is read.
  // Lists below smallList bytes are read and lexed on the caller's thread.
  // Lines go to the workers in batches of batchLines (and some 256 bytes a
  // line); tests and fuzzing use small ones, to cross many batch edges.
  static constexpr int32_t kSmallList = 2 * 1024 * 1024;
  static constexpr size_t kBatchLines = 256;
  LexingReader(const NodelistParser& parser, int workers, int32_t smallList = kSmallList,
               size_t batchLines = kBatchLines);
  ~LexingReader();
  LexingReader(const LexingReader&) = delete;
  LexingReader& operator=(const LexingReader&) = delete;

  // A line in list order as the file gave it.
  struct ReadLine {
    const char* Text;  // zero-terminated, line end cut
    size_t Length;
    int32_t Offset;    // where the line begins in the file
    int32_t Number;    // the reader's count
    bool Cut;          // longer than the file's buffer: only its start is here
  };
  // Gets each line lexed (to be resolved) and as read; false stops the
  // reading: no further line of the list is handed out.
  using LineHandler = std::function<bool(LexedLine& lexed, const ReadLine& line)>;

  // Reads `list` (open, its hooks installed) to its end, or until `onLine`
  // says stop, and hands every line to `onLine`. The file's progress hook is
  // called as the lines come up. True when the list was read to its end.
  bool ReadList(BufferedFile& list, const LineHandler& onLine);

  // The number of worker threads for this machine.
  static int DefaultWorkers();

  // A read error held back until the lines before it are done.
  struct DeferredError;

 private:
  struct Batch;
  bool ReadAhead(BufferedFile& list, DeferredError& error, const std::function<bool(Batch&)>& resolve);
  bool Fill(BufferedFile& list, Batch& batch);
  void Submit(Batch& batch);
  void WaitLexed(Batch& batch);
  void Work();

  const NodelistParser& parser_;
  size_t batchLines_;
  size_t batchBytes_;
  std::unique_ptr<LexWorkspace> workspace_;  // for lexing on the caller's thread
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::condition_variable spare_;
  std::deque<Batch*> queue_;
  bool stopping_ = false;
  bool inline_ = false;  // the list in hand is lexed on the caller's thread
  int32_t smallList_;
};

}  // namespace tx
