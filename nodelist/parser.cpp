// The parser's life cycle and the steps of one line.
#include "nodelist/parser.h"

#include <algorithm>


namespace tx {

namespace {

constexpr uint16_t kFullTargets = kTargetV7 | kTargetFd | kTargetGe | kTargetMd;

// A neutral entry in the form of a nodelist line; PVT keeps it from being
// called.
constexpr char kPlaceholderLine[] = "PVT,999,Placeholder,Nowhere,Index_Keeper,,,";

}  // namespace

NodelistParser::NodelistParser(const Configuration& config, CompileCounters& counters)
    : cfg_(&config), counters_(&counters), own_(std::make_unique<OwnLexing>()) {
  BuildKeywordTables();
  separator_[0] = ',';
  separator_[1] = ' ';
  separatorLength_ = 2;
}

void NodelistParser::BeginCompilation(uint16_t target, std::string_view separator, uint8_t defaultExclusion) {
  target_ = target;
  size_t n = std::min<size_t>(separator.size(), sizeof separator_ - 1);
  std::memcpy(separator_, separator.data(), n);
  separator_[n] = 0;
  separatorLength_ = std::strlen(separator_);
  defaultExclusion_ = defaultExclusion;
  zones_ = ZoneStatistics{};
}

void NodelistParser::ResetList(uint16_t listKind, uint16_t defaultZone) {
  listKind_ = listKind;
  record_ = NodeRecord{};
  state_ = ParserState{};
  addressColumns_.fill(-1);
  if (step_) step_->Reset();
  record_.Zone = defaultZone;
}

void NodelistParser::StartList(uint16_t listKind, uint16_t defaultZone) { ResetList(listKind, defaultZone); }

// TakeLexedRecord, NodeFields::ClearFields and CopyFieldsFrom name every
// field: a field added to the record must be added there too.
static_assert(sizeof(NodeFields) == 568, "a new field of NodeFields: clear or take it over in the parser");

void NodelistParser::TakeLexedRecord(const LexedLine& lexed) {
  // The address words carry over from the line before; the lexed texts,
  // flags and numbers replace the rest, and what lexing does not give is
  // cleared.
  record_.Password.Clear();
  record_.BossNet = record_.BossNode = 0;
  record_.Kind = kEntryIgnored;
  record_.Overridden = 0;
  record_.Level = 0;
  std::memset(record_.FlagCodes.data(), 0, sizeof record_.FlagCodes);
  lexed.Texts.UnpackInto(record_);
  override_ = nullptr;
}

bool NodelistParser::Fail(uint8_t status) {
  state_.Status = status;
  return false;
}

bool NodelistParser::ParseLine(const char* line) {
  LexLine(line, own_->Lexed, own_->Workspace);
  return ResolveLine(own_->Lexed);
}

bool NodelistParser::ResolveLine(LexedLine& lexed) {
  state_.Status = kParseFine;
  state_.ExcludeMark = 0;
  state_.SystemFieldOffset = 0;
  if (step_) step_->Reset();
  if (lexed.Stage == LexStage::Empty) return false;

  TakeLexedRecord(lexed);
  const bool userLine = lexed.Stage == LexStage::UserLine;
  bool parsed = userLine ? ParseUserLine(lexed) : ResolveFields(lexed);
  if (!parsed) return false;

  bool answer = true;
  if ((target_ & kFullTargets) != 0) {
    // The sysop forms of the other lines were built when they were lexed.
    if (userLine) SysopForms(record_);
    ApplyNodeTable();
    if ((target_ & (kTargetV7 | kTargetFd)) != 0) DialAndFlags(lexed);
    ApplyContext();
  }
  if (step_)
    answer = step_->TakePrepared(record_, state_.CurrentHub, state_.ExcludeMark,
                                 {lexed.Prepared, lexed.PreparedLength});
  return Decide(answer);
}

bool NodelistParser::Decide(bool answer) {
  if (answer && state_.ExcludeMark == 0 && record_.Zone != 0) {
    ++counters_->Included;
    return true;
  }
  state_.ExcludeMark = 1;
  ++counters_->Excluded;
  return false;
}

void NodelistParser::MakePlaceholderEntry() {
  const CompileCounters counted = *counters_;
  const uint16_t listKind = listKind_;
  ResetList(kListNodelist, kPlaceholderZone);
  record_.Net = kPlaceholderNet;
  ParseLine(kPlaceholderLine);
  // Whatever the node table or the default exclusion say, this entry is
  // written; it is not one of the lists' entries and is not counted.
  *counters_ = counted;
  record_.Zone = kPlaceholderZone;
  record_.Net = kPlaceholderNet;
  record_.Node = kPlaceholderNode;
  record_.Point = 0;
  state_.Status = kParseFine;
  state_.ExcludeMark = 0;
  if (step_) step_->Take(record_, state_.CurrentHub, 0);
  listKind_ = listKind;
}

}  // namespace tx
