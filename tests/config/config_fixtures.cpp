/*
 * Builds the sample configuration and turns it into bytes for the tests, and reads or patches
 * single values in those bytes. RichSetup starts from the defaults and overwrites them, and
 * SavedImage runs the result through the real image builder with prompts that ask nobody. The
 * tests then compare the image with a saved file, or damage a copy of it through PutI32At and feed
 * it to the decoder. Section offsets and the file size written out in those tests follow from
 * RichSetup, so a change to its lists or to their texts can shift them.
 */
#include "tests/config/config_fixtures.h"

#include "config/config_image.h"
#include "config/entry_lists.h"

namespace cfgtest {

tx::SetupConfiguration RichSetup() {
  tx::SetupConfiguration s;
  // Has to come first: the assignments below replace defaults, and calling it later could
  // overwrite them.
  tx::SetNewConfigurationDefaults(s);
  tx::Configuration& c = s.Blocks;
  c.LstPath = "C:\\FIDO\\NODELIST\\";
  c.Inbound = "C:\\FIDO\\IN\\";
  c.TmpPath = "C:\\TMP\\";
  c.V7Path = "C:\\FIDO\\V7\\";
  c.SemPath = "C:\\FIDO\\SEM\\";
  c.TerPath = "C:\\TERMAIL\\";
  c.BbsPath = "C:\\BBS\\FILES\\";
  c.Inbound2 = "C:\\FIDO\\IN2\\";
  c.OldPath = "C:\\FIDO\\OLD\\";
  c.PopPath = "C:\\PORTAL\\";
  c.LogFile = "C:\\FIDO\\TARNIX.LOG";
  c.LogType = 2;
  c.LogLevel = 3;
  c.DialDomestic = "0";
  c.DialInternational = "00";
  c.Country = 49;
  c.CostDomestic = 12;
  c.CostInternational = 80;
  c.FeeDomestic = 3;
  c.FeeInternational = 9;
  c.QuitNoFind = 1;
  c.AddInternet = 1;
  c.MailerType = 2;
  c.Points24Host = 1;
  c.PointsDkHost = 1;
  c.StripDash = 1;
  c.ClearPoints = 1;
  c.FidoUser = 1;
  c.OldGolded = 1;
  c.SwePulse = 1;
  c.MaxBaud = 33600;
  c.ArcSwap = 8;
  c.ExeSwap = 2;
  auto& zipPack = c.Archivers[tx::kOwnPack][7];
  zipPack.Program = "zip";
  zipPack.Arguments = "-j -q %A %F";
  zipPack.Swap = 4;
  auto& zipUnpack = c.Archivers[tx::kOwnUnpack][7];
  zipUnpack.Program = "unzip";
  zipUnpack.Arguments = "-o -qq %A -d %D";
  c.Archivers[tx::kDosPack][1].Program = "ARJ.EXE";

  tx::NodelistDef& t = c.NodelistTemplate;
  t.KeepNode = 3;
  t.KeepDiff = 2;
  t.ListArchiver = 8;
  t.DiffArchiver = 8;
  t.ListDescTemplate = "%NET nodelist for day %DAY (%Arc)";
  t.DiffDescTemplate = "%NET editfile for day %DAY (%Arc)";
  t.Options = 0x80;
  t.ArchiveFlags = 0x15;
  t.DescFlags = 4;

  tx::NodelistDef d;
  d.DefName = "Fidonet";
  d.ListName = "NODELIST";
  d.DiffName = "NODEDIFF";
  d.ListArcName = "NODELIST.Z??";
  d.KeepNode = 4;
  d.ListArchiver = 8;
  d.KeepDiff = 3;
  d.DiffArchiver = 2;
  d.OwnLstPath = "C:\\NL\\";
  d.OwnBbsPath = "C:\\BBS\\NL\\";
  d.ListDescTemplate = "list %DAY";
  d.DiffDescTemplate = "diff %DAY";
  d.PreApplyCommand = "echo pre";
  d.PostUpdateCommand = "echo post";
  d.Options = 0x83;
  d.ListKind = 0;
  d.ArchiveFlags = 0x21;
  d.UpdateFlags = 7;
  d.DescFlags = 5;
  d.RaAttr = 0x44;
  d.Zone = 2;
  tx::InsertDefinition(c.NodelistTable, d);
  // The second definition sets just some of its fields and leaves the others as a new NodelistDef
  // has them, so the table holds a full record beside a sparse one.
  tx::NodelistDef points;
  points.DefName = "Points";
  points.ListName = "POINTS24";
  points.Options = 0x90;
  points.ListKind = 2;
  points.UpdateFlags = 1;
  points.DescFlags = 0x10;
  points.Zone = 2;
  tx::InsertDefinition(c.NodelistTable, points);

  // Two entries are needed here: the decoder tests cut this table to 100 bytes, which must leave
  // exactly one whole record.
  tx::InsertExec(c.ExecTable, {"C:\\BIN\\AFTER.BAT", "1", 0, 6});
  tx::InsertExec(c.ExecTable, {"C:\\BIN\\COMPILED.BAT", "2", 1, 2});
  tx::InsertMagic(c.MagicTable, {"C:\\BBS\\MAGIC.TXT", 1});

  tx::InsertModem(s.Modems, {"V32B", 14400, 9, 0});
  tx::InsertModem(s.Modems, {"HST", 9600, 0, 2});
  tx::InsertDial(s.Dials, {"49-", ""});  // the own prefix, which the table leaves out
  tx::InsertDial(s.Dials, {"49-30", "030"});
  // Has the same pattern as the dial entry above, so the compiled dial table merges the two into
  // one entry.
  tx::InsertCost(s.Costs, {"49-30", "5", "1", "Berlin", "BE"});
  tx::InsertCost(s.Costs, {"31-", "40", "", "Netherlands", ""});
  tx::InsertOverride(s.Overrides, {"2:280/1", "31-10-1234", "SECRET", "CM,XA"});
  tx::InsertInclExcl(s.InclExcl, {1, "2:280/*", 1});
  tx::InsertInclExcl(s.InclExcl, {0, "2:280/5", 0x0F});
  tx::InsertTranslation(s.Translations, {"\x8E", "AE"});
  return s;
}

// Answers for building an image where no user is present: it gives up at the first wait, agrees to
// abandon, and drops conflicts without a trace. A test that cares about conflicts needs
// RecordingPrompts instead.
class QuietPrompts : public tx::ConfigPrompts {
 public:
  bool KeepWaiting(const std::string&, int) override { return false; }
  bool ConfirmAbandon(const std::string&) override { return true; }
  void TableConflict(const std::string&, Conflict, const std::string&) override {}
};

// Takes its setup by value, so the builder works on a copy and the caller's object stays as it
// was. No file is involved.
std::vector<uint8_t> SavedImage(tx::SetupConfiguration setup) {
  QuietPrompts ui;
  return tx::BuildConfigurationImage(setup, ui);
}

// Low byte first: 0x34 0x12 gives 0x1234. Reading past the end throws through at().
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }

// Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int. Four bytes of 0xFF give -1.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b.at(at)) | (static_cast<uint32_t>(b.at(at + 1)) << 8) |
                              (static_cast<uint32_t>(b.at(at + 2)) << 16) | (static_cast<uint32_t>(b.at(at + 3)) << 24));
}

// Stops at the first zero or after width bytes, so a text that fills its field with no terminator
// is returned whole.
std::string CharsAt(const std::vector<uint8_t>& b, size_t at, size_t width) {
  std::string text;
  for (size_t i = 0; i < width && b.at(at + i) != 0; ++i) text += static_cast<char>(b.at(at + i));
  return text;
}

// Overwrites four existing bytes and doesn't grow the image. The value goes through unsigned, so
// -1 is stored as four bytes of 0xFF.
void PutI32At(std::vector<uint8_t>& b, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

}  // namespace cfgtest
