// nlgen: the command line of the test-data generator.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/nlgen/nlgen.h"

namespace {

// Goes to stdout when help is asked for and to stderr when the command is missing or unknown. The
// options really accepted are the lists each command hands to ParseArgs, so a new option has to be
// added in both places.
constexpr const char* kUsage =
    "usage: nlgen COMMAND [options]\n"
    "\n"
    "Deterministic FidoNet-style test data: the same options and seed give the same bytes.\n"
    "\n"
    "  nodelist  -n N [--seed S] [--date YYYY-MM-DD] [--zones Z] [--net-name NAME] (--out-dir D | -o FILE)\n"
    "            a nodelist of N entries, written as D/NODELIST.<day of year> or FILE\n"
    "  pointlist --form points24|dkpoint|boss -n N --nodelist F [--seed S] [--date YYYY-MM-DD]\n"
    "            [--net-name NAME] (-o FILE | --out-dir D)\n"
    "            a point list of N points of bosses chosen from the nodelist F\n"
    "            (D/POINTS24.ddd, D/DKPOINT.ddd or D/POINTLST.ddd)\n"
    "  userlist  -n N --nodelist F [--seed S] (-o FILE | --out-dir D)\n"
    "            a user list of N lines with addresses from the nodelist F (D/USERS.LST)\n"
    "  nextweek  LIST [--weeks K] [--seed S] [--change F] [--remove F] [--add F] [--out-dir D]\n"
    "            [--diff-name NAME]\n"
    "            next week's list(s) and the nodediff(s) between them: LIST.ddd and NODEDIFF.ddd\n"
    "            with the day number seven days later (defaults: change 0.01, remove 0.003,\n"
    "            add 0.003 of the entries; the directory of LIST)\n"
    "  diff      OLD NEW -o FILE        the nodediff that turns OLD into NEW\n"
    "  applydiff LIST DIFF [-o FILE] [--expect FILE]\n"
    "            applies a nodediff, checks the header lines and both CRCs\n"
    "  crc       FILE...                the stated and the computed CRC of list files\n"
    "\n"
    "Exit status: 0 success, 1 a failed check (crc, applydiff), 2 an error.\n";

// The command line after the command word. Options are keyed by their long name with the dashes,
// so -n is found under "--entries" and -o under "--output"; when an option is repeated, the last
// value stays.
struct Args {
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Options;
  bool Has(const std::string& name) const { return Options.count(name) != 0; }
  // The fallback applies only to an option that was not given; one given with an empty value
  // returns the empty string.
  std::string Get(const std::string& name, const std::string& otherwise = "") const {
    auto it = Options.find(name);
    return it == Options.end() ? otherwise : it->second;
  }
};

// Ends the command from any depth: main catches the exception, prints its message and returns 2.
[[noreturn]] void Fail(const std::string& message) { throw nlgen::Error(message); }

// Starts at index 2, behind the program name and the command. Every option takes exactly one
// value, and a name outside the command's known list is refused.
Args ParseArgs(int argc, char** argv, const std::vector<std::string>& known) {
  Args args;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // A lone "-" is too short to be an option and counts as a file name.
    if (a.size() > 1 && a[0] == '-') {
      std::string name = a == "-o" ? "--output" : a == "-n" ? "--entries" : a;
      bool ok = false;
      for (const auto& k : known) ok = ok || k == name;
      if (!ok) Fail("unknown option " + a + " (nlgen --help lists them)");
      if (i + 1 >= argc) Fail("option " + a + " needs a value");
      // The next argument is the value whatever it looks like: "--seed -5" stores "-5", which
      // Count then refuses.
      args.Options[name] = argv[++i];
    } else {
      args.Positional.push_back(a);
    }
  }
  return args;
}

// Reads a decimal number, or returns the fallback when the option is absent.
uint64_t Count(const Args& args, const std::string& name, uint64_t otherwise) {
  if (!args.Has(name)) return otherwise;
  std::string v = args.Get(name);
  char* end = nullptr;
  // strtoull reports overflow only through errno and does not reset it on success, so it has to be
  // zero beforehand.
  errno = 0;
  unsigned long long n = std::strtoull(v.c_str(), &end, 10);
  // "12x" fails because the end pointer stops at the x. An empty value needs its own test, since
  // there the end pointer is already at the terminator. The minus sign is tested because strtoull
  // would turn "-1" into the largest 64-bit value.
  if (v.empty() || *end != 0 || errno != 0 || v[0] == '-') Fail(name + " must be a number: " + v);
  return n;
}

double Fraction(const Args& args, const std::string& name, double otherwise) {
  if (!args.Has(name)) return otherwise;
  std::string v = args.Get(name);
  char* end = nullptr;
  double f = std::strtod(v.c_str(), &end);
  // Written as a negated range test so that NaN is refused too: every comparison with it is false.
  // Both 0 and 1 are allowed.
  if (v.empty() || *end != 0 || !(f >= 0 && f <= 1)) Fail(name + " must be a fraction between 0 and 1: " + v);
  return f;
}

nlgen::Date DateOption(const Args& args, nlgen::Date otherwise) {
  if (!args.Has("--date")) return otherwise;
  nlgen::Date d;
  if (!nlgen::ParseDate(args.Get("--date"), d)) Fail("--date must be YYYY-MM-DD: " + args.Get("--date"));
  return d;
}

// -o FILE, or the dated name in --out-dir.
std::string OutputPath(const Args& args, const std::string& base, int dayNumber) {
  // An explicit file name wins over --out-dir and is used as given, without a day number.
  if (args.Has("--output")) return args.Get("--output");
  if (!args.Has("--out-dir")) Fail("give -o FILE or --out-dir DIR");
  std::string dir = args.Get("--out-dir");
  std::string name = base;
  // Day 7 gives ".007"; a day number of 0 means that the base name is already complete, as with
  // USERS.LST.
  if (dayNumber > 0) {
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%03d", dayNumber);
    name += ext;
  }
  return dir + "/" + name;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Written to stderr, so stdout stays free of the timing. A duration of zero shows a rate of 0
// instead of dividing by it.
void Report(const nlgen::ListStats& s, double seconds) {
  std::fprintf(stderr, "%s: %llu entries, %llu bytes, crc %05u, %.2f s (%.0f entries/s)\n", s.Path.c_str(),
               static_cast<unsigned long long>(s.Entries), static_cast<unsigned long long>(s.Bytes),
               static_cast<unsigned>(s.Crc), seconds, seconds > 0 ? static_cast<double>(s.Entries) / seconds : 0.0);
}

// Creates the directory only when OutputPath will really use it, that is, when no -o overrides it.
// A directory that exists already is no error.
void EnsureDir(const Args& args) {
  if (args.Has("--out-dir") && !args.Has("--output")) {
    std::error_code ec;
    std::filesystem::create_directories(args.Get("--out-dir"), ec);
    if (ec) Fail("cannot create the directory " + args.Get("--out-dir") + ": " + ec.message());
  }
}

int Nodelist(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--entries", "--seed", "--date", "--zones", "--net-name", "--out-dir", "--output"});
  if (!args.Positional.empty()) Fail("nodelist takes no file names");
  nlgen::NodelistOptions o;
  o.Entries = Count(args, "--entries", 1000);
  o.Seed = Count(args, "--seed", 1);
  // The date and the net name fall back to the values NodelistOptions starts with, so those
  // defaults are not repeated here.
  o.ListDate = DateOption(args, o.ListDate);
  o.Zones = static_cast<int>(Count(args, "--zones", 4));
  o.NetName = args.Get("--net-name", o.NetName);
  EnsureDir(args);
  auto start = std::chrono::steady_clock::now();
  nlgen::ListStats stats = nlgen::WriteNodelist(o, OutputPath(args, "NODELIST", nlgen::DayOfYear(o.ListDate)));
  Report(stats, Seconds(start));
  return 0;
}

int Pointlist(int argc, char** argv) {
  Args args = ParseArgs(argc, argv,
                        {"--form", "--entries", "--seed", "--nodelist", "--date", "--net-name", "--out-dir", "--output"});
  if (!args.Positional.empty()) Fail("pointlist takes no file names but --nodelist F");
  nlgen::PointlistOptions o;
  if (!nlgen::ParsePointForm(args.Get("--form", "points24"), o.Form))
    Fail("--form must be points24, dkpoint or boss: " + args.Get("--form"));
  o.Entries = Count(args, "--entries", 1000);
  o.Seed = Count(args, "--seed", 1);
  o.NodelistPath = args.Get("--nodelist");
  if (o.NodelistPath.empty()) Fail("pointlist needs --nodelist F");
  // ListDate is filled in below in any case; this flag keeps the fact that the date was asked for
  // explicitly.
  o.HasDate = args.Has("--date");
  nlgen::HeaderInfo h = nlgen::ReadHeaderInfo(o.NodelistPath);
  // The date comes from --date first, then from the nodelist's header, and last from the default
  // of the options. It also decides the day number in the file name.
  o.ListDate = DateOption(args, h.HasDate ? h.DateStated : o.ListDate);
  o.NetName = args.Get("--net-name", o.NetName);
  // Indexed by the numeric value of the point form, so the order here must follow that
  // enumeration.
  static const char* kBase[] = {"POINTS24", "DKPOINT", "POINTLST"};
  EnsureDir(args);
  auto start = std::chrono::steady_clock::now();
  nlgen::ListStats stats =
      nlgen::WritePointlist(o, OutputPath(args, kBase[static_cast<int>(o.Form)], nlgen::DayOfYear(o.ListDate)));
  Report(stats, Seconds(start));
  return 0;
}

int Userlist(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--entries", "--seed", "--nodelist", "--out-dir", "--output"});
  if (!args.Positional.empty()) Fail("userlist takes no file names but --nodelist F");
  nlgen::UserlistOptions o;
  o.Entries = Count(args, "--entries", 1000);
  o.Seed = Count(args, "--seed", 1);
  o.NodelistPath = args.Get("--nodelist");
  if (o.NodelistPath.empty()) Fail("userlist needs --nodelist F");
  EnsureDir(args);
  auto start = std::chrono::steady_clock::now();
  // A user list has no date, so the day number 0 keeps the name without an extension of its own.
  nlgen::ListStats stats = nlgen::WriteUserlist(o, OutputPath(args, "USERS.LST", 0));
  Report(stats, Seconds(start));
  return 0;
}

// Makes a chain of weekly lists, each with the diff from the one before; the same options, seed
// included, serve every week.
int NextWeek(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--weeks", "--seed", "--change", "--remove", "--add", "--out-dir", "--diff-name"});
  if (args.Positional.size() != 1) Fail("nextweek takes one list");
  nlgen::WeekOptions o;
  o.Seed = Count(args, "--seed", 1);
  o.Change = Fraction(args, "--change", o.Change);
  o.Remove = Fraction(args, "--remove", o.Remove);
  o.Add = Fraction(args, "--add", o.Add);
  o.OutDir = args.Get("--out-dir");
  o.DiffName = args.Get("--diff-name", o.DiffName);
  uint64_t weeks = Count(args, "--weeks", 1);
  if (weeks < 1) Fail("--weeks must be at least 1");
  std::string list = args.Positional[0];
  for (uint64_t w = 0; w < weeks; ++w) {
    auto start = std::chrono::steady_clock::now();
    nlgen::WeekResult r = nlgen::WriteNextWeek(list, o);
    std::printf("%s and %s: changed %llu, removed %llu, added %llu; C %llu, D %llu, A %llu lines; %.2f s\n",
                r.ListPath.c_str(), r.DiffPath.c_str(), static_cast<unsigned long long>(r.Changed),
                static_cast<unsigned long long>(r.Removed), static_cast<unsigned long long>(r.Added),
                static_cast<unsigned long long>(r.Diff.Copied), static_cast<unsigned long long>(r.Diff.Deleted),
                static_cast<unsigned long long>(r.Diff.Added), Seconds(start));
    // The list just written is the input of the next round: with --weeks 3 the second diff starts
    // from the first new list, not from LIST.
    list = r.ListPath;
  }
  return 0;
}

int Diff(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--output"});
  if (args.Positional.size() != 2 || !args.Has("--output")) Fail("usage: nlgen diff OLD NEW -o FILE");
  nlgen::DiffCounts c = nlgen::WriteDiff(args.Positional[0], args.Positional[1], args.Get("--output"));
  std::printf("%s: C %llu, D %llu, A %llu lines\n", args.Get("--output").c_str(), static_cast<unsigned long long>(c.Copied),
              static_cast<unsigned long long>(c.Deleted), static_cast<unsigned long long>(c.Added));
  return 0;
}

// Reads in binary mode, so that ApplyDiff compares the files byte by byte, line ends included.
std::string ReadAll(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  std::string text;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Applies the diff, prints each check and returns 1 if a check failed or the result differs from
// the expected file.
int ApplyDiff(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--output", "--expect"});
  if (args.Positional.size() != 2) Fail("usage: nlgen applydiff LIST DIFF [-o FILE] [--expect FILE]");
  std::string out = args.Get("--output");
  // With --expect alone the result still needs a file to be compared, so it gets a temporary name
  // beside the expected one. With neither option the name stays empty.
  if (out.empty() && args.Has("--expect")) out = args.Get("--expect") + ".applied";
  nlgen::ApplyResult r = nlgen::ApplyDiff(args.Positional[0], args.Positional[1], out);
  // The result code is a set of flags, so several of these checks can fail in one run.
  std::printf("%-20s %s\n", "header lines equal", r.Code & nlgen::kHeaderMismatch ? "FAILED (header mismatch)" : "ok");
  std::printf("%-20s %s\n", "old list CRC", r.Code & nlgen::kOldCrcFails ? "FAILED (CRC failure)" : "ok");
  std::printf("%-20s %s\n", "new list CRC", r.Code & nlgen::kNewCrcFails ? "FAILED (CRC failure)" : "ok");
  std::printf("%-20s %d (C %llu, D %llu, A %llu lines)\n", "result code", r.Code,
              static_cast<unsigned long long>(r.Counts.Copied), static_cast<unsigned long long>(r.Counts.Deleted),
              static_cast<unsigned long long>(r.Counts.Added));
  for (const auto& note : r.Notes) std::printf("note: %s\n", note.c_str());
  int status = r.Code != 0 ? 1 : 0;
  // The comparison runs even after a failed check, and an identical file does not turn the status
  // back to 0.
  if (args.Has("--expect")) {
    bool same = ReadAll(out) == ReadAll(args.Get("--expect"));
    std::printf("%s: %s\n", args.Get("--expect").c_str(), same ? "identical" : "DIFFERS from the applied result");
    // Only the temporary result is deleted, and only after it was read for the comparison; a file
    // named with -o stays.
    if (!args.Has("--output")) std::remove(out.c_str());
    if (!same) status = 1;
  } else if (!out.empty()) {
    std::printf("written %s\n", out.c_str());
  }
  return status;
}

int Crc(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {});
  if (args.Positional.empty()) Fail("usage: nlgen crc FILE...");
  // One bad file sets the status to 1 for the whole run, and the remaining files are still listed.
  int status = 0;
  for (const auto& path : args.Positional) {
    nlgen::HeaderInfo h = nlgen::ReadHeaderInfo(path);
    std::string date = h.HasDate ? nlgen::DateText(h.DateStated) : "none";
    char day[16] = "none";
    if (h.HasDayNumber) std::snprintf(day, sizeof day, "%03d", h.DayNumber);
    // The tests go from the header line to the CRC stated in it, and only then to the comparison.
    // A list without either counts as failed, but its computed CRC is still printed.
    if (!h.IsHeader) {
      std::printf("%s: no header line, computed %05u\n", path.c_str(), static_cast<unsigned>(h.RunningCrc));
      status = 1;
    } else if (!h.HasCrc) {
      std::printf("%s: no CRC in the header, computed %05u (date %s, day number %s)\n", path.c_str(),
                  static_cast<unsigned>(h.RunningCrc), date.c_str(), day);
      status = 1;
    } else {
      std::printf("%s: stated %05u, computed %05u: %s (date %s, day number %s)\n", path.c_str(),
                  static_cast<unsigned>(h.StatedCrc), static_cast<unsigned>(h.RunningCrc), h.CrcOk() ? "ok" : "MISMATCH",
                  date.c_str(), day);
      if (!h.CrcOk()) status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The argument count is tested first, because argv[1] is a null pointer when no command is
  // given. Help that was asked for is a success; a missing command is an error with status 2.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  // Each command gets the full argument vector, which is why ParseArgs skips the first two
  // entries. Help is recognised only in the command's place: "nlgen diff --help" ends as an
  // unknown option.
  static const std::map<std::string, std::function<int(int, char**)>> kCommands = {
      {"nodelist", Nodelist}, {"pointlist", Pointlist}, {"userlist", Userlist}, {"nextweek", NextWeek},
      {"diff", Diff},         {"applydiff", ApplyDiff}, {"crc", Crc}};
  auto it = kCommands.find(argv[1]);
  if (it == kCommands.end()) {
    std::fprintf(stderr, "nlgen: unknown command %s\n%s", argv[1], kUsage);
    return 2;
  }
  try {
    // The command's own 0 or 1 becomes the exit status; an exception from it, whether raised by
    // Fail or by the generator, becomes 2.
    return it->second(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nlgen: error: %s\n", e.what());
    return 2;
  }
}
