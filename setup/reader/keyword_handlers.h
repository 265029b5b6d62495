// The handlers of the configuration keywords, by group. Each takes the words
// of its line and the reader's context and accepts or rejects the line; a
// rejected line changes nothing its checks guard.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "setup/reader/reader_context.h"

namespace tx {

// Directories, files and included files (kw_paths.cpp).
bool SetDirectoryField(ReaderContext& c, const LineWords& w, std::string Configuration::*field);
bool HandlePopPath(ReaderContext& c, const LineWords& w);
bool HandleLogFile(ReaderContext& c, const LineWords& w);
bool HandleIncludeFile(ReaderContext& c, const LineWords& w);

// Settings, switches and the template's defaults (kw_settings.cpp).
bool HandleLogType(ReaderContext& c, const LineWords& w);
bool HandleLogLevel(ReaderContext& c, const LineWords& w);
bool HandleScrLevel(ReaderContext& c, const LineWords& w);
bool HandleCountry(ReaderContext& c, const LineWords& w);
bool HandleMaxBaud(ReaderContext& c, const LineWords& w);
bool HandleArchiveSwap(ReaderContext& c, const LineWords& w);
bool HandleExeSwap(ReaderContext& c, const LineWords& w);
bool SetSwitchField(ReaderContext& c, const LineWords& w, uint16_t Configuration::*field);
// A switch value that sets template bits on yes and does nothing on no.
bool SetTemplateBits(ReaderContext& c, const LineWords& w, uint16_t NodelistDef::*field, uint16_t bits,
                     bool numberIsYes = false);
bool HandleRaAttr(ReaderContext& c, const LineWords& w);
bool HandleKeepNode(ReaderContext& c, const LineWords& w);
bool HandleKeepDiff(ReaderContext& c, const LineWords& w);
bool HandleDefArchiver(ReaderContext& c, const LineWords& w);
bool HandleNoEffect(ReaderContext& c, const LineWords& w);

// Archivers (kw_archiver.cpp).
bool HandleArchiver(ReaderContext& c, const LineWords& w);
// The archiver number (1..9) whose identifier is `letter`, any case; 0 when none.
uint16_t ArchiverNumberOf(const Configuration& cfg, char letter);

// Nodelists, updates and file links (kw_nodelists.cpp).
bool HandleNodelistLine(ReaderContext& c, const LineWords& w, uint16_t kind);
bool HandleUpdate(ReaderContext& c, const LineWords& w);
bool HandleLinkFile(ReaderContext& c, const LineWords& w);
// LINKFILE's 8.3 pattern of a name: ".*" appended, name cut to 8 and
// extension to 3, "*" filling the rest of its part with "?", upper case.
std::string FormLinkPattern(std::string_view name);

// Descriptions, commands and magic files (kw_commands.cpp).
bool HandleDescribe(ReaderContext& c, const LineWords& w);
bool HandlePreExec(ReaderContext& c, const LineWords& w);
bool HandlePstExec(ReaderContext& c, const LineWords& w);
bool HandleExecute(ReaderContext& c, const LineWords& w);
bool HandleMagicFile(ReaderContext& c, const LineWords& w);

// Node entries (kw_nodes.cpp).
bool HandleInclude(ReaderContext& c, const LineWords& w);
bool HandleExclude(ReaderContext& c, const LineWords& w);
bool HandlePassword(ReaderContext& c, const LineWords& w);
bool HandlePhone(ReaderContext& c, const LineWords& w);
bool HandleSetFlags(ReaderContext& c, const LineWords& w);

// The DIAL, COST and MSGFEE blocks (kw_dialcost.cpp).
bool HandleDial(ReaderContext& c, const LineWords& w);
bool HandleCost(ReaderContext& c, const LineWords& w);
bool HandleMsgFee(ReaderContext& c, const LineWords& w);

// The BAUDRATE, NODEFLAG and MODEMTYPE blocks (kw_flags.cpp).
bool HandleBaudrate(ReaderContext& c, const LineWords& w);
bool HandleNodeFlag(ReaderContext& c, const LineWords& w);
bool HandleModemType(ReaderContext& c, const LineWords& w);
// The flag CM that every file declares, as a NODEFLAG line would.
void DeclareCmFlag(ReaderContext& c);

// The XLATTABLE block (kw_xlat.cpp).
bool HandleXlatTable(ReaderContext& c, const LineWords& w);

}  // namespace tx
