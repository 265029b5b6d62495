// The editor's windows and fields. Coordinates are for a screen of 80 x 24:
// the menu bar on row 1, the windows between the desktop's lines (rows 2
// and 23), the status line on row 24. Text numbers are those of
// setup/language/nlsetup.lng.txt; a window's number is also its help topic.
#include "setup/items/item_table.h"

#include <stdexcept>

#include "setup/items/fields.h"
#include "setup/language/text_numbers.h"

namespace tx {

namespace {

// One row of the source: an item record, and for a window record the window
// it is (so that L and 3 items can name windows before their index is known).
struct Row {
  // Complete except for a window's item count and the references to other windows, which Build
  // fills in.
  Item Record;
  // The WindowId as a number for a window record, -1 for an item. The menu bar is WindowId 0, so
  // zero could not mark an item.
  int Window = -1;
};

// The U overloads put a scoped enum into the 32-bit Target or Parameter of a record. A WindowId
// stored this way is provisional: L and 3 items carry it only until Build swaps it for a record
// index.
constexpr uint32_t U(WindowId id) { return static_cast<uint32_t>(id); }
constexpr uint32_t U(FieldId id) { return static_cast<uint32_t>(id); }
constexpr uint32_t U(ActionId id) { return static_cast<uint32_t>(id); }
constexpr uint32_t U(ListId id) { return static_cast<uint32_t>(id); }
// Brace initialisation of the byte array refuses a plain int, hence the cast. Values must lie in 0
// to 255, since a larger one loses its high bits.
constexpr uint8_t B8(int v) { return static_cast<uint8_t>(v); }

// Starts a window: the rows after it, up to the next Win, are its items. Target stays 0 here
// because Build counts the items into it, so adding or removing an item needs no number changed.
Row Win(WindowId id, uint16_t text, char type, int left, int top, int right, int bottom,
        WindowHandler handler = WindowHandler::None) {
  Item item;
  item.Text = text;
  item.Type = type;
  item.Geometry = {B8(left), B8(top), B8(right), B8(bottom)};
  item.Parameter = static_cast<uint32_t>(handler);
  return {item, static_cast<int>(id)};
}

// Makes an item of any type. Row 0 puts it on the row below the item before. What target and
// parameter mean depends on the type, so the helpers below fill them in for the common ones.
Row It(uint16_t text, char type, int col, int row, int label, uint32_t target = 0, uint32_t parameter = 0) {
  Item item;
  item.Text = text;
  item.Type = type;
  item.Geometry = {B8(col), B8(row), B8(label), 0};
  item.Target = target;
  item.Parameter = parameter;
  return {item};
}

// Field parameters.
constexpr uint32_t Size(uint32_t size, uint32_t width) { return size << 16 | width; }
// The minimum is the first argument but goes into the low half: Limits(300, 65534) gives
// 0xFFFE012C, from which Maximum() reads 65534 and Minimum() 300. Both must fit in 16 bits, or the
// minimum would spill into the maximum.
constexpr uint32_t Limits(uint32_t minimum, uint32_t maximum) { return maximum << 16 | minimum; }
constexpr uint32_t kAnyNumber = Limits(0, 65534);

// Row 0 stacks the menu lines in source order, so moving a line in Source moves it on the screen.
Row Menu(uint16_t text, int label, WindowId opens) { return It(text, kItemOpen, 1, 0, label, U(opens)); }
// The parameter must match the type, as nothing here checks it: Size for E, F and P, Limits for N,
// and for C the text number of the choice list. Size(80, 54) on an N field would be read as a
// maximum of 80 and a minimum of 54.
Row Field(uint16_t text, char type, int col, int row, int label, FieldId field, uint32_t parameter) {
  return It(text, type, col, row, label, U(field), parameter);
}
// Several boxes can share one field as long as their masks differ: the three of the Swap window
// use 2, 4 and 8 of ExeSwap, so all of them set make 14.
Row Check(uint16_t text, int col, int row, int label, FieldId field, uint32_t bits) {
  return It(text, kItemCheck, col, row, label, U(field), bits);
}
// The label width is 0, so no columns are set aside for a label. The callback Entries tells that
// the target is a ListId and not a field.
Row List(uint16_t text, char type, int row, ListId list) {
  return It(text, type, 1, row, 0, U(list), static_cast<uint32_t>(ListCallback::Entries));
}
// Has the same type as a plain list, yet its target is a FieldId. Only the callback tells the two
// apart, so the parameter has to be looked at before the target is used.
Row ArchiverChoice(uint16_t text, int col, int row, int label, FieldId field) {
  return It(text, kItemList, col, row, label, U(field), static_cast<uint32_t>(ListCallback::ArchiverChoice));
}
// The target is taken by the field the dialog edits, so the window goes into the parameter, unlike
// an L item, where it is the target. Build therefore handles the two types separately.
Row SubDialog(uint16_t text, int col, int row, int label, FieldId field, WindowId window) {
  return It(text, kItemSubDialog, col, row, label, U(field), U(window));
}

// Each Win must be followed directly by its own items, because Build gives an item to the last
// window before it. Every WindowId except Count must appear exactly once; a duplicate or a gap
// makes Build throw.
std::vector<Row> Source() {
  using W = WindowId;
  using F = FieldId;
  const char E = kItemText, P = kItemDirectory, Fn = kItemFileName, N = kItemNumber, C = kItemChoice;
  // Items that stand side by side name their row outright. In DosArchiver the first two fields
  // take rows 1 and 2, box 262 gets row 3 through its 0, boxes 263 and 264 repeat the 3, and field
  // 265 goes to row 4. A field inserted at the top would need those two 3s, and the 6s further
  // down, raised by one. ExecEntry and InclExclEntry follow the same pattern.
  return {
      // The menu bar and its pull-down menus.
      Win(W::MenuBar, 100, kItemMenuBar, 1, 1, 80, 1),
      It(200, kItemOpen, 1, 0, 10, U(W::ProgramMenu)),
      It(201, kItemOpen, 11, 0, 10, U(W::SettingsMenu)),
      It(202, kItemOpen, 21, 0, 8, U(W::TablesMenu)),
      It(203, kItemOpen, 29, 0, 6, U(W::TextMenu)),

      Win(W::ProgramMenu, 101, kItemWindow, 2, 2, 27, 6),
      It(204, kItemAction, 1, 0, 24, U(ActionId::Information)),
      It(205, kItemWindow, 1, 0, 24),
      It(206, kItemLeave, 1, 0, 24),

      Win(W::SettingsMenu, 102, kItemWindow, 12, 2, 35, 8),
      Menu(207, 22, W::Directories),
      Menu(208, 22, W::Log),
      Menu(209, 22, W::Swap),
      Menu(210, 22, W::ArchiverMenu),
      Menu(211, 22, W::Switches),

      Win(W::TablesMenu, 103, kItemWindow, 22, 2, 49, 12),
      Menu(212, 26, W::Dial),
      Menu(213, 26, W::Cost),
      Menu(214, 26, W::Definitions),
      Menu(215, 26, W::Flags),
      Menu(216, 26, W::Translations),
      Menu(217, 26, W::Executes),
      Menu(218, 26, W::Overrides),
      Menu(219, 26, W::InclExcl),
      Menu(220, 26, W::Magic),

      Win(W::TextMenu, 104, kItemWindow, 30, 2, 61, 5),
      It(221, kItemAction, 1, 0, 30, U(ActionId::Export)),
      It(222, kItemAction, 1, 0, 30, U(ActionId::Import)),

      // The settings.
      Win(W::Directories, 110, kItemWindow, 3, 4, 78, 15),
      Field(230, P, 2, 0, 18, F::LstPath, Size(80, 54)),
      Field(231, P, 2, 0, 18, F::Inbound, Size(80, 54)),
      Field(232, P, 2, 0, 18, F::Inbound2, Size(80, 54)),
      Field(233, P, 2, 0, 18, F::BbsPath, Size(80, 54)),
      Field(234, P, 2, 0, 18, F::OldPath, Size(80, 54)),
      Field(235, P, 2, 0, 18, F::SemPath, Size(80, 54)),
      Field(236, P, 2, 0, 18, F::TmpPath, Size(80, 54)),
      Field(237, P, 2, 0, 18, F::V7Path, Size(80, 54)),
      Field(238, P, 2, 0, 18, F::TerPath, Size(80, 54)),
      Field(239, P, 2, 0, 18, F::PopPath, Size(80, 54)),

      Win(W::Log, 111, kItemWindow, 8, 6, 73, 10),
      Field(240, Fn, 2, 0, 14, F::LogFile, Size(80, 48)),
      Field(241, C, 2, 0, 14, F::LogType, kTxtLogTypes),
      Field(242, C, 2, 0, 14, F::LogLevel, kTxtLogLevels),

      Win(W::Swap, 112, kItemWindow, 24, 6, 56, 10),
      Check(243, 2, 0, 24, F::ExeSwap, 2),
      Check(244, 2, 0, 24, F::ExeSwap, 4),
      Check(245, 2, 0, 24, F::ExeSwap, 8),

      Win(W::ArchiverMenu, 113, kItemWindow, 14, 5, 41, 8),
      Menu(246, 26, W::DosArchivers),
      Menu(247, 26, W::OwnArchivers),

      Win(W::DosArchivers, 114, kItemWindow, 6, 5, 75, 15),
      It(250, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(251, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(252, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(253, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(254, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(255, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(256, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(257, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),
      It(258, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Dos)),

      Win(W::OwnArchivers, 115, kItemWindow, 6, 5, 75, 15),
      It(250, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(251, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(252, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(253, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(254, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(255, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(256, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(257, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),
      It(258, kItemArchiverRow, 1, 0, 8, static_cast<uint32_t>(ArchiverPlatform::Own)),

      Win(W::DosArchiver, 116, kItemWindow, 8, 7, 74, 14),
      Field(260, Fn, 2, 0, 18, F::PackProgram, Size(80, 44)),
      Field(261, E, 2, 0, 18, F::PackArguments, Size(80, 44)),
      Check(262, 20, 0, 6, F::PackSwap, 2),
      Check(263, 32, 3, 6, F::PackSwap, 4),
      Check(264, 44, 3, 6, F::PackSwap, 8),
      Field(265, Fn, 2, 0, 18, F::UnpackProgram, Size(80, 44)),
      Field(266, E, 2, 0, 18, F::UnpackArguments, Size(80, 44)),
      Check(262, 20, 0, 6, F::UnpackSwap, 2),
      Check(263, 32, 6, 6, F::UnpackSwap, 4),
      Check(264, 44, 6, 6, F::UnpackSwap, 8),

      Win(W::OwnArchiver, 117, kItemWindow, 8, 7, 74, 12),
      Field(260, Fn, 2, 0, 18, F::PackProgram, Size(80, 44)),
      Field(261, E, 2, 0, 18, F::PackArguments, Size(80, 44)),
      Field(265, Fn, 2, 0, 18, F::UnpackProgram, Size(80, 44)),
      Field(266, E, 2, 0, 18, F::UnpackArguments, Size(80, 44)),

      Win(W::Switches, 118, kItemWindow, 14, 4, 66, 18),
      Field(270, C, 2, 0, 32, F::QuitNoFind, kTxtNoYes),
      Field(271, C, 2, 0, 32, F::AddInternet, kTxtNoYes),
      Field(272, C, 2, 0, 32, F::Points24Host, kTxtNoYes),
      Field(273, C, 2, 0, 32, F::PointsDkHost, kTxtNoYes),
      Field(274, N, 2, 0, 32, F::MaxBaud, Limits(300, 65534)),
      Field(275, C, 2, 0, 32, F::StripDash, kTxtNoYes),
      Field(276, C, 2, 0, 32, F::ClearPoints, kTxtNoYes),
      Field(277, C, 2, 0, 32, F::UseRouting, kTxtNoYes),
      Field(278, C, 2, 0, 32, F::FidoUser, kTxtNoYes),
      Field(279, C, 2, 0, 32, F::SysopNdx, kTxtNoYes),
      Field(280, C, 2, 0, 32, F::OldGolded, kTxtNoYes),
      Field(281, C, 2, 0, 32, F::SwePulse, kTxtNoYes),
      Field(282, C, 2, 0, 32, F::MailerType, kTxtMailerTypes),

      // The tables.
      Win(W::Dial, 120, kItemWindow, 4, 3, 77, 22),
      List(120, kItemList, 3, ListId::Dials),
      It(285, kItemOpen, 2, 1, 30, U(W::DialDefaults)),

      Win(W::DialDefaults, 121, kItemWindow, 14, 7, 66, 11),
      Field(286, N, 2, 0, 24, F::Country, kAnyNumber),
      Field(287, E, 2, 0, 24, F::DialDomestic, Size(20, 19)),
      Field(288, E, 2, 0, 24, F::DialInternational, Size(20, 19)),

      Win(W::DialEntry, 122, kItemWindow, 10, 8, 70, 11),
      Field(289, E, 2, 0, 14, F::DialPattern, Size(32, 31)),
      Field(290, E, 2, 0, 14, F::DialReplacement, Size(32, 31)),

      Win(W::Cost, 123, kItemWindow, 4, 3, 77, 22),
      List(123, kItemList, 3, ListId::Costs),
      It(291, kItemOpen, 2, 1, 30, U(W::CostDefaults)),

      Win(W::CostDefaults, 124, kItemWindow, 18, 7, 62, 12),
      Field(292, N, 2, 0, 28, F::CostDomestic, kAnyNumber),
      Field(293, N, 2, 0, 28, F::FeeDomestic, kAnyNumber),
      Field(294, N, 2, 0, 28, F::CostInternational, kAnyNumber),
      Field(295, N, 2, 0, 28, F::FeeInternational, kAnyNumber),

      Win(W::CostEntry, 125, kItemWindow, 10, 7, 70, 13),
      Field(289, E, 2, 0, 14, F::CostPattern, Size(32, 31)),
      Field(297, E, 2, 0, 14, F::CostComment, Size(32, 31)),
      Field(298, E, 2, 0, 14, F::CostCost, Size(5, 4)),
      Field(299, E, 2, 0, 14, F::CostFee, Size(5, 4)),
      Field(300, E, 2, 0, 14, F::CostCode, Size(5, 4)),

      Win(W::Definitions, 126, kItemWindow, 1, 3, 80, 22),
      List(126, kItemMarkedList, 1, ListId::Definitions),

      Win(W::Definition, 127, kItemWindow, 1, 2, 80, 23, WindowHandler::DefinitionCopy),
      Field(301, E, 2, 1, 16, F::DefName, Size(32, 31)),
      SubDialog(302, 2, 2, 16, F::UpdateFlags, W::UpdateFlags),
      SubDialog(303, 41, 2, 16, F::Options, W::Options),
      Field(304, C, 2, 3, 16, F::ListKind, kTxtListKinds),
      Field(305, N, 41, 3, 16, F::Zone, kAnyNumber),
      SubDialog(306, 2, 4, 16, F::DescFlags, W::DescFlags),
      Check(307, 2, 5, 32, F::ArchiveFlags, 0x10),
      Check(308, 41, 5, 32, F::ArchiveFlags, 0x20),
      Field(309, E, 2, 6, 16, F::ListName, Size(13, 12)),
      Field(310, E, 41, 6, 16, F::ListArcName, Size(13, 12)),
      Field(311, N, 2, 7, 16, F::KeepNode, Limits(0, 999)),
      Check(312, 2, 8, 32, F::ArchiveFlags, 1),
      Check(313, 41, 8, 32, F::ArchiveFlags, 2),
      ArchiverChoice(314, 2, 9, 16, F::ListArchiver),
      Field(315, E, 2, 10, 16, F::DiffName, Size(13, 12)),
      Field(310, E, 41, 10, 16, F::DiffArcName, Size(13, 12)),
      Field(317, N, 2, 11, 16, F::KeepDiff, Limits(0, 999)),
      Check(318, 2, 12, 32, F::ArchiveFlags, 4),
      Check(313, 41, 12, 32, F::ArchiveFlags, 8),
      ArchiverChoice(314, 2, 13, 16, F::DiffArchiver),
      Field(321, P, 2, 14, 24, F::OwnLstPath, Size(80, 50)),
      Field(322, P, 2, 15, 24, F::OwnBbsPath, Size(80, 50)),
      Field(323, E, 2, 16, 24, F::ListDescTemplate, Size(80, 50)),
      Field(324, E, 2, 17, 24, F::DiffDescTemplate, Size(80, 50)),
      Field(325, E, 2, 18, 24, F::PreApplyCommand, Size(80, 50)),
      Field(326, E, 2, 19, 24, F::PostUpdateCommand, Size(80, 50)),

      Win(W::UpdateFlags, 128, kItemWindow, 24, 6, 56, 10),
      Check(327, 2, 0, 24, F::UpdateFlags, 1),
      Check(328, 2, 0, 24, F::UpdateFlags, 4),
      Check(329, 2, 0, 24, F::UpdateFlags, 2),

      Win(W::Options, 129, kItemWindow, 46, 4, 78, 13),
      Check(330, 2, 0, 24, F::Options, 0x08),
      Check(331, 2, 0, 24, F::Options, 0x02),
      Check(332, 2, 0, 24, F::Options, 0x01),
      Check(333, 2, 0, 24, F::Options, 0x04),
      Check(334, 2, 0, 24, F::Options, 0x20),
      Check(335, 2, 0, 24, F::Options, 0x40),
      Check(336, 2, 0, 24, F::Options, 0x10),
      Check(337, 2, 0, 24, F::Options, 0x80),

      Win(W::DescFlags, 130, kItemWindow, 20, 6, 60, 13),
      Check(338, 2, 0, 30, F::DescFlags, 0x01),
      Check(339, 2, 0, 30, F::DescFlags, 0x02),
      Check(340, 2, 0, 30, F::DescFlags, 0x04),
      Check(341, 2, 0, 30, F::DescFlags, 0x08),
      Check(342, 2, 0, 30, F::DescFlags, 0x10),
      SubDialog(343, 2, 0, 16, F::RaAttr, W::RaAttr),

      Win(W::RaAttr, 131, kItemWindow, 26, 8, 58, 16),
      Check(344, 2, 0, 24, F::RaAttr, 0x01),
      Check(345, 2, 0, 24, F::RaAttr, 0x02),
      Check(346, 2, 0, 24, F::RaAttr, 0x04),
      Check(347, 2, 0, 24, F::RaAttr, 0x08),
      Check(348, 2, 0, 24, F::RaAttr, 0x10),
      Check(349, 2, 0, 24, F::RaAttr, 0x20),
      Check(350, 2, 0, 24, F::RaAttr, 0x40),

      Win(W::Flags, 132, kItemWindow, 14, 3, 67, 22),
      List(132, kItemList, 1, ListId::Flags),

      Win(W::FlagEntry, 133, kItemWindow, 16, 8, 64, 13),
      Field(351, E, 2, 0, 20, F::FlagName, Size(12, 11)),
      Field(352, N, 2, 0, 20, F::FlagBaud, kAnyNumber),
      Field(353, C, 2, 0, 20, F::FlagNodeBit, kTxtNodeFlagBits),
      Field(354, C, 2, 0, 20, F::FlagModemBit, kTxtModemBits),

      Win(W::Translations, 134, kItemWindow, 26, 3, 55, 22),
      List(134, kItemList, 1, ListId::Translations),

      Win(W::TranslationEntry, 135, kItemWindow, 24, 9, 56, 12),
      Field(355, E, 2, 0, 16, F::TranslationChar, Size(2, 1)),
      Field(356, E, 2, 0, 16, F::TranslationReplacement, Size(3, 2)),

      Win(W::Executes, 136, kItemWindow, 2, 3, 79, 22),
      List(136, kItemList, 1, ListId::Executes),

      Win(W::ExecEntry, 137, kItemWindow, 4, 7, 77, 12),
      Field(357, E, 2, 0, 16, F::ExecOrdinal, Size(6, 5)),
      Field(358, E, 2, 0, 16, F::ExecCommand, Size(80, 50)),
      Field(359, C, 2, 0, 16, F::ExecPhase, kTxtExecPhases),
      Check(262, 18, 0, 6, F::ExecSwap, 2),
      Check(263, 30, 4, 6, F::ExecSwap, 4),
      Check(264, 42, 4, 6, F::ExecSwap, 8),

      Win(W::Overrides, 138, kItemWindow, 1, 3, 80, 22),
      List(138, kItemList, 1, ListId::Overrides),

      Win(W::OverrideEntry, 139, kItemWindow, 10, 8, 70, 13),
      Field(361, E, 2, 0, 14, F::OverrideAddress, Size(32, 31)),
      Field(362, E, 2, 0, 14, F::OverridePhone, Size(32, 31)),
      Field(363, E, 2, 0, 14, F::OverridePassword, Size(32, 31)),
      Field(364, E, 2, 0, 14, F::OverrideFlagList, Size(32, 31)),

      Win(W::InclExcl, 140, kItemWindow, 10, 3, 71, 22),
      List(140, kItemList, 1, ListId::InclExcl),

      Win(W::InclExclEntry, 141, kItemWindow, 12, 8, 70, 13),
      Field(365, C, 2, 0, 14, F::InclExclKind, kTxtInclExcl),
      Field(361, E, 2, 0, 14, F::InclExclAddress, Size(32, 31)),
      Check(330, 2, 0, 20, F::InclExclTargets, 0x08),
      Check(331, 30, 3, 20, F::InclExclTargets, 0x02),
      Check(332, 2, 0, 20, F::InclExclTargets, 0x01),
      Check(333, 30, 4, 20, F::InclExclTargets, 0x04),

      Win(W::Magic, 142, kItemWindow, 2, 3, 79, 22),
      List(142, kItemList, 1, ListId::Magic),

      Win(W::MagicEntry, 143, kItemWindow, 4, 9, 77, 12),
      Field(367, Fn, 2, 0, 14, F::MagicFile, Size(80, 54)),
      Field(368, C, 2, 0, 14, F::MagicAt, kTxtNoYes),
  };
}

// Turns the rows into the flat table in two passes. The first copies the records, notes where each
// window starts and counts its items. The second replaces WindowIds by record indexes, which has
// to wait because menus name windows that come later: the menu bar is record 0 with four items and
// opens ProgramMenu, whose record is 5.
ItemTable Build() {
  std::vector<Row> rows = Source();
  std::vector<Item> items;
  std::array<uint32_t, kWindowCount> windows{};
  // Needed beside the indexes because their starting value 0 is also the menu bar's real index and
  // cannot mean "not met yet".
  std::array<bool, kWindowCount> seen{};
  // Kept as an index, not a reference, since push_back may move the records to new storage.
  size_t openWindow = 0;
  for (const Row& row : rows) {
    // The row's own mark decides, not the type: S is also the type of the shell item in the
    // program menu, which must not start a window.
    if (row.Window >= 0) {
      size_t id = static_cast<size_t>(row.Window);
      // The range test comes first, so that seen is not read past its end. A second listing would
      // overwrite the index of the first.
      if (id >= kWindowCount || seen[id]) throw std::logic_error("window listed twice");
      seen[id] = true;
      windows[id] = static_cast<uint32_t>(items.size());
      openWindow = items.size();
      items.push_back(row.Record);
      continue;
    }
    // With no window open, the count below would land on the item itself.
    if (items.empty()) throw std::logic_error("item before the first window");
    items.push_back(row.Record);
    // Win left Target at 0; it ends as the number of records that follow, which ItemsOf uses as
    // its length.
    ++items[openWindow].Target;
  }
  // An absent window would keep index 0, and references to it would quietly lead to the menu bar's
  // record.
  for (bool s : seen)
    if (!s) throw std::logic_error("a window is missing");
  // L items name their window, 3 items their sub-dialog, by WindowId: now
  // by record index.
  for (size_t w = 0; w < kWindowCount; ++w) {
    Item& window = items[windows[w]];
    // Items sit at offsets 1 to Target after their window, and the ranges do not overlap, so each
    // item is translated once. A second translation would do harm, because an index can look like
    // an id: Directories is id 5 and record 28, and 28 is also the id of Translations.
    for (uint32_t i = 1; i <= window.Target; ++i) {
      Item& item = items[windows[w] + i];
      // The Directories line of the settings menu comes in as 5 and leaves as 28, because the menu
      // bar, the four menus and their items fill records 0 to 27.
      if (item.Type == kItemOpen && item.Target < kWindowCount) item.Target = windows[item.Target];
      // Target is left alone here, since it names the field the dialog edits.
      if (item.Type == kItemSubDialog && item.Parameter < kWindowCount) item.Parameter = windows[item.Parameter];
    }
  }
  return ItemTable(std::move(items), windows);
}

}  // namespace

// The reverse of Window(), by a scan over the start indexes. The index of an item, or one past the
// table, matches nothing.
bool ItemTable::FindWindow(uint32_t index, WindowId& id) const {
  for (size_t w = 0; w < kWindowCount; ++w)
    if (windows_[w] == index) {
      id = static_cast<WindowId>(w);
      return true;
    }
  // id keeps what the caller put in it, so it has meaning only after a true result.
  return false;
}

// The first call runs Build and later calls return the same object, so references and spans into
// it stay valid until static objects are destroyed at exit. If Build throws, the next call tries
// again.
const ItemTable& EditorItems() {
  static const ItemTable table = Build();
  return table;
}

}  // namespace tx
