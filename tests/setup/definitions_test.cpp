// The nodelist definitions built after the last line of a text configuration.
#include <gtest/gtest.h>

#include "setup/reader/keyword_handlers.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

class DefinitionTest : public ReaderTest {
 protected:
  const std::vector<tx::NodelistDef>& Defs() const { return setup.Blocks.NodelistTable; }
};

TEST_F(DefinitionTest, UpdateLineMakesADefinition) {
  // KEEPNODE and ARCHIVENODE stand before the UPDATE line, and their settings end up in the
  // definition it makes.
  Read("KEEPNODE 3\nARCHIVENODE\nUPDATE Fido_Net NODELIST NODEDIFF C:\\FILES\\NL Z\n");
  ASSERT_EQ(Defs().size(), 1u);
  const tx::NodelistDef& d = Defs()[0];
  // Blanks separate the fields of a line, so an underscore stands for a blank inside the name.
  EXPECT_EQ(d.DefName, "Fido Net");
  EXPECT_EQ(d.ListName, "NODELIST");
  EXPECT_EQ(d.DiffName, "NODEDIFF");
  EXPECT_EQ(d.OwnBbsPath, "C:\\FILES\\NL\\");
  EXPECT_EQ(d.ListArchiver, 8);
  EXPECT_EQ(d.DiffArchiver, 8);
  EXPECT_EQ(d.KeepNode, 3);
  EXPECT_EQ(d.UpdateFlags, 7);
  EXPECT_EQ(d.Options, 0x80);
  EXPECT_EQ(d.ArchiveFlags, 1 | 0x20);
  EXPECT_EQ(d.ListDescTemplate, "%NET nodelist for day %DAY (%Arc)");
}

// Both lines name the same list, in different case, and give one definition: options and zone come
// from the NODELIST line, and UpdateFlags is 7 rather than the 1 that a list line without an
// UPDATE gets.
TEST_F(DefinitionTest, NodelistLineIsConsumedByTheUpdateLine) {
  Read("NODELIST 7f NODELIST 2\nUPDATE Fido nodelist nodediff\n");
  ASSERT_EQ(Defs().size(), 1u);
  EXPECT_EQ(Defs()[0].Options, 0x80 | 1 | 2);
  EXPECT_EQ(Defs()[0].Zone, 2);
  EXPECT_EQ(Defs()[0].ListKind, 0);
  EXPECT_EQ(Defs()[0].UpdateFlags, 7);
  EXPECT_EQ(setup.Blocks.NodelistTemplate.Options, 0x80 | 1 | 2);
}

// Without an UPDATE line each list line makes a definition of its own, named after the list.
// UpdateFlags is 1 in the first of them, while the template keeps its 7.
TEST_F(DefinitionTest, NodelistLineOfItsOwn) {
  Read("POINTS24 GD POINTS24.LST\nUSERLIST R USERS\n");
  ASSERT_EQ(Defs().size(), 2u);
  EXPECT_EQ(Defs()[0].DefName, "POINTS24.LST");
  EXPECT_EQ(Defs()[0].ListName, "POINTS24.LST");
  EXPECT_EQ(Defs()[0].UpdateFlags, 1);
  EXPECT_EQ(Defs()[0].ListKind, 2);
  EXPECT_EQ(Defs()[0].Options, 0x80 | 4 | 8);
  EXPECT_EQ(Defs()[1].ListName, "USERS");
  EXPECT_EQ(Defs()[1].ListKind, 1);
  EXPECT_EQ(Defs()[1].Options, 0x80 | 0x20);
  EXPECT_EQ(setup.Blocks.NodelistTemplate.UpdateFlags, 7);
}

TEST_F(DefinitionTest, LinkFileNamesTheFilesAndWildcardsClearTheArchiveBits) {
  Read("ARCHIVENODE\nARCHIVEDIFF\nARCHIVEFORCE\nUPDATE Fido NODELIST NODEDIFF\nLINKFILE NODELIST nodelist\n"
       "LINKFILE NODEDIFF NODEDIFF.* NODEDIFF.!!!\n");
  ASSERT_EQ(Defs().size(), 1u);
  const tx::NodelistDef& d = Defs()[0];
  EXPECT_EQ(d.ListName, "NODELIST.???");
  EXPECT_EQ(d.ListArcName, "");  // the same as the list name
  EXPECT_EQ(d.DiffName, "NODEDIFF.???");
  EXPECT_EQ(d.DiffArcName, "NODEDIFF.===");
  // The list and the diff both have wildcards in their names here, so both pairs of bits go; in
  // LinkFileWithArchiveName the plain name POINTPL.LST leaves bit 1 set.
  EXPECT_EQ(d.ArchiveFlags & (1 | 2), 0);
  EXPECT_EQ(d.ArchiveFlags & (4 | 8), 0);
  EXPECT_EQ(d.ArchiveFlags & 0x20, 0x20);
}

TEST_F(DefinitionTest, LinkFileWithArchiveName) {
  Read("ARCHIVENODE\nUPDATE Points POINTPL\nLINKFILE POINTPL POINTPL.LST POINTL!!.!!!\n");
  ASSERT_EQ(Defs().size(), 1u);
  EXPECT_EQ(Defs()[0].ListName, "POINTPL.LST");
  // Exclamation marks in the archive name are stored as equal signs, position by position.
  EXPECT_EQ(Defs()[0].ListArcName, "POINTL==.===");
  EXPECT_EQ(Defs()[0].ArchiveFlags, 1);
}

TEST(LinkPattern, FormsEightThreePatterns) {
  struct Case {
    const char* name;
    const char* pattern;
  } cases[] = {{"NODELIST", "NODELIST.???"}, {"nodelist.z*", "NODELIST.Z??"}, {"NODE*", "NODE????.???"},
               {"VERYLONGNAME.TEXT", "VERYLONG.TEX"}, {"A.B", "A.B"}};
  for (const Case& c : cases) EXPECT_EQ(tx::FormLinkPattern(c.name), c.pattern) << c.name;
}

TEST_F(DefinitionTest, CommandsAndDescriptionsByListName) {
  Read("UPDATE Fido NODELIST NODEDIFF\nPREEXEC nodelist check %1\nPREEXEC NODELIST second\nPSTEXEC NODELIST notify\n"
       "DESCRIBE NODELIST The Fido nodelist\nDESCRIBE nodediff The Fido nodediff\nPREEXEC OTHER x\n");
  ASSERT_EQ(Defs().size(), 1u);
  // The first PREEXEC for a list wins, so the later "second" is dropped; list names match in any
  // case.
  EXPECT_EQ(Defs()[0].PreApplyCommand, "check %1");
  EXPECT_EQ(Defs()[0].PostUpdateCommand, "notify");
  EXPECT_EQ(Defs()[0].ListDescTemplate, "The Fido nodelist");
  EXPECT_EQ(Defs()[0].DiffDescTemplate, "The Fido nodediff");
}

TEST_F(DefinitionTest, UnderscoreDiffMeansNoNodediff) {
  Read("UPDATE Points POINTS _\n");
  ASSERT_EQ(Defs().size(), 1u);
  EXPECT_EQ(Defs()[0].DiffName, "");
}

TEST_F(DefinitionTest, ListEqualToDiffIsReportedAndLeftOut) {
  Read("UPDATE Fido NODELIST nodelist\n");
  EXPECT_TRUE(Defs().empty());
  // The names are compared without regard to case, and the definition goes to the prompts instead
  // of the table.
  ASSERT_EQ(prompts.reports.size(), 1u);
  EXPECT_EQ(prompts.reports[0].problem, tx::DefinitionProblem::ListEqualsDiff);
  EXPECT_EQ(prompts.reports[0].defName, "Fido");
}

TEST_F(DefinitionTest, SecondDefinitionOfAListIsDropped) {
  Read("UPDATE Fido NODELIST NODEDIFF\nUPDATE Again NODELIST OTHER\n");
  ASSERT_EQ(Defs().size(), 1u);
  EXPECT_EQ(Defs()[0].DefName, "Fido");
  // A repeated list is dropped without a report, unlike a list that equals its diff.
  EXPECT_TRUE(prompts.reports.empty());
}

TEST_F(DefinitionTest, DefinitionsInKeyOrder) {
  Read("UPDATE Zeta ZZZ\nUPDATE Alpha AAA\nNODELIST 7 MMM\n");
  ASSERT_EQ(Defs().size(), 3u);
  // The table comes out sorted; the lines were read in the order ZZZ, AAA, MMM.
  EXPECT_EQ(Defs()[0].ListName, "AAA");
  EXPECT_EQ(Defs()[1].ListName, "MMM");
  EXPECT_EQ(Defs()[2].ListName, "ZZZ");
}

}  // namespace
}  // namespace txtest
