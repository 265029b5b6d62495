/*
 * Maps the keywords of the configuration text, and their aliases, to the handlers that carry them
 * out. One constant table holds a row per keyword; a lookup walks it from the top, compares the
 * whole word with the name and then with each alias, and hands out a pointer to the row. The
 * caller takes the minimum word count, the kind and the handler from there. Rows that differ only
 * in the field or bits they set share one setter through small lambdas. Nothing here changes at
 * run time, so lookups depend on no earlier call.
 */
#include "setup/reader/keyword_table.h"

#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"

namespace tx {

namespace {

using C = ReaderContext;
using W = LineWords;
using K = KeywordKind;

// Separate bits of the template's DescFlags, so the keywords add up instead of replacing each
// other: FBBS-DESC and 4DOS-DESC both on yes give 4 | 8 = 12.
constexpr uint16_t kDescFbbs = 4, kDesc4Dos = 8, kDescRa2x = 0x10;
// Bits of the template's ArchiveFlags. ARCHIVEFORCE sets two at once, 2 | 8 = 10, and with
// ARCHIVENODE the result is 11. BuildDefinitions adds 0x20 to the same field, so a new bit here
// must avoid that value too.
constexpr uint16_t kArchiveNode = 1, kArchiveForce = 2 | 8, kArchiveDiff = 4, kEraseOld = 0x10;
constexpr uint16_t kUpdateApplyDiffs = 2;

// The lambdas capture nothing, which is what lets them convert to the plain function pointer of
// KeywordHandler. A minimum of 1 lets a bare keyword through to its handler; EXESWAP and
// EXECUTESWAP share a handler but need separate rows because their minimums differ. ARCHIVER asks
// for 4 words although it needs 5, so that HandleArchiver itself rejects a line without the unpack
// command and sets the detail for it. END has no handler, so a caller must look at the kind before
// it calls one.
const KeywordInfo kKeywordTable[] = {
    {"LSTPATH", "NODEPATH", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::LstPath); }},
    {"INBOUND", "", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::Inbound); }},
    {"INBOUND2", "EXTRAPATH", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::Inbound2); }},
    {"BBSPATH", "PACKPATH", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::BbsPath); }},
    {"OLDPATH", "", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::OldPath); }},
    {"SEMPATH", "SEMAPHOREPATH", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::SemPath); }},
    {"TMPPATH", "TEMPPATH", 1, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::TmpPath); }},
    {"V7PATH", "", 1, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::V7Path); }},
    {"TERPATH", "TERMAILPATH", 2, K::Single, [](C& c, const W& w) { return SetDirectoryField(c, w, &Configuration::TerPath); }},
    {"POPPATH", "PORTALPATH", 2, K::Single, HandlePopPath},
    {"BADPATH", "", 2, K::Single, HandleNoEffect},
    {"LOGFILE", "", 2, K::Single, HandleLogFile},
    {"LOGTYPE", "", 2, K::Single, HandleLogType},
    {"LOGLEVEL", "", 2, K::Single, HandleLogLevel},
    {"SCRLEVEL", "", 2, K::Single, HandleScrLevel},
    {"COUNTRY", "", 2, K::Single, HandleCountry},
    {"MAXBAUD", "", 2, K::Single, HandleMaxBaud},
    {"ARCHIVESWAP", "", 2, K::Single, HandleArchiveSwap},
    {"EXESWAP", "", 1, K::Single, HandleExeSwap},
    {"EXECUTESWAP", "", 2, K::Single, HandleExeSwap},
    {"QUITNOFIND", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::QuitNoFind); }},
    {"ADDINTERNET", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::AddInternet); }},
    {"POINTS24HOST", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::Points24Host); }},
    {"POINTSDKHOST", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::PointsDkHost); }},
    {"STRIPDASH", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::StripDash); }},
    {"CLEARPOINTS", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::ClearPoints); }},
    {"USEROUTING", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::UseRouting); }},
    {"OLDGOLDED", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::OldGolded); }},
    {"FIDOUSER", "", 2, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::FidoUser); }},
    {"SWEPULSE", "", 2, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::SwePulse); }},
    {"SYSOPNDX", "", 1, K::Single, [](C& c, const W& w) { return SetSwitchField(c, w, &Configuration::SysopNdx); }},
    {"FBBS-DESC", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::DescFlags, kDescFbbs); }},
    {"4DOS-DESC", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::DescFlags, kDesc4Dos); }},
    {"RA2X-DESC", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::DescFlags, kDescRa2x, true); }},
    {"ARCHIVENODE", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::ArchiveFlags, kArchiveNode); }},
    {"ARCHIVEDIFF", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::ArchiveFlags, kArchiveDiff); }},
    {"ARCHIVEFORCE", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::ArchiveFlags, kArchiveForce); }},
    {"ERASEOLD", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::ArchiveFlags, kEraseOld); }},
    {"UPDATENODE", "", 1, K::Single, [](C& c, const W& w) { return SetTemplateBits(c, w, &NodelistDef::UpdateFlags, kUpdateApplyDiffs); }},
    {"RA2X-ATTR", "", 1, K::Single, HandleRaAttr},
    {"KEEPNODE", "", 2, K::Single, HandleKeepNode},
    {"KEEPDIFF", "", 2, K::Single, HandleKeepDiff},
    {"DEFARCHIVER", "ARCHIVEDEF", 2, K::Single, HandleDefArchiver},
    {"ARCHIVER", "", 4, K::Single, HandleArchiver},
    {"NODELIST", "", 3, K::Single, [](C& c, const W& w) { return HandleNodelistLine(c, w, kListNodelist); }},
    {"USERLIST", "", 3, K::Single, [](C& c, const W& w) { return HandleNodelistLine(c, w, kListUserlist); }},
    {"POINTS24", "", 3, K::Single, [](C& c, const W& w) { return HandleNodelistLine(c, w, kListPoints24); }},
    {"DK-POINT", "", 3, K::Single, [](C& c, const W& w) { return HandleNodelistLine(c, w, kListDkPoint); }},
    {"UPDATE", "", 3, K::Single, HandleUpdate},
    {"LINKFILE", "", 2, K::Single, HandleLinkFile},
    {"DESCRIBE", "", 2, K::Single, HandleDescribe},
    {"PREEXEC", "", 3, K::Single, HandlePreExec},
    {"PSTEXEC", "", 3, K::Single, HandlePstExec},
    {"EXECUTE", "", 2, K::Single, HandleExecute},
    {"MAGICFILE", "", 2, K::Single, HandleMagicFile},
    {"INCLUDE", "", 2, K::Single, HandleInclude},
    {"EXCLUDE", "", 2, K::Single, HandleExclude},
    {"PASSWORD", "", 3, K::Single, HandlePassword},
    {"PHONE", "SETPHONE", 3, K::Single, HandlePhone},
    {"SETFLAGS", "", 3, K::Single, HandleSetFlags},
    {"DIAL", "", 2, K::Block, HandleDial},
    {"COST", "", 2, K::Block, HandleCost},
    {"MSGFEE", "", 2, K::Block, HandleMsgFee},
    {"BAUDRATE", "", 1, K::Block, HandleBaudrate},
    {"NODEFLAG", "", 1, K::Block, HandleNodeFlag},
    {"MODEMTYPE", "", 1, K::Block, HandleModemType},
    {"XLATTABLE", "V7XLATTABLE", 1, K::Block, HandleXlatTable},
    {"END", "", 1, K::End, nullptr},
    {"INCLUDEFILE", "", 2, K::Include, HandleIncludeFile},
    {"REPORTDAY", "REPORTDUPE CLEANNODE RAFILEBASE RASYSTEMPATH SEMAPHORE IGNORECRC MULTITASKING ADDALLDESC SEMAPHORETIME",
     1, K::Single, HandleNoEffect},
};

// Cuts one alias per pass off the front of the view, without copying. For "CLEANNODE" in the
// REPORTDAY row the first pass finds the blank at 10, compares "REPORTDUPE" and drops 11
// characters; the second pass matches. An empty alias list skips the loop and gives false.
bool NamesWord(std::string_view aliases, std::string_view word) {
  while (!aliases.empty()) {
    size_t blank = aliases.find(' ');
    std::string_view alias = aliases.substr(0, blank);
    if (EqualNoCase(alias, word)) return true;
    // The last alias has no blank after it. Without this exit, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (blank == std::string_view::npos) break;
    aliases.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run and keeps the
// order of the rows.
std::span<const KeywordInfo> Keywords() { return kKeywordTable; }

// An alias yields the row of its keyword: "semaphorepath" returns the one named SEMPATH, so the
// caller sees the main name and not the word that was written. The first matching row wins, so a
// word listed in two rows would only ever reach the upper one.
const KeywordInfo* FindKeyword(std::string_view word) {
  for (const KeywordInfo& k : kKeywordTable)
    if (EqualNoCase(k.name, word) || NamesWord(k.aliases, word)) return &k;
  return nullptr;
}

}  // namespace tx
