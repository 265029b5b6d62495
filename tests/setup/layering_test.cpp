// The layers of nlsetup: every folder of setup/ is a library, and a file
// includes only headers of its own folder and of the libraries its folder's
// library names in setup/CMakeLists.txt; those in turn are lower layers only.
// Every folder sees every header (the include path is the source root), so
// nothing but this test keeps an include from crossing a layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;

// Lower rank, lower layer; a layer may build on lower ranks only, so the
// language file and the reader, both at the bottom, know nothing of each
// other, nor the item table of the screen, nor the help of the actions.
const std::map<std::string, int> kLayerRank = {
    {"setup/language", 0}, {"setup/reader", 0}, {"setup/items", 1}, {"setup/screen", 1}, {"setup/help", 2},
    {"setup/actions", 2},  {"setup/editor", 3}, {"setup", 4},
};

std::string ReadSource(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "tx_setup_reader" is the library of setup/reader, "tx_config" that of config.
std::string FolderOfLibrary(const std::string& library) {
  std::string name = library.substr(3);
  if (name.rfind("setup_", 0) == 0) return "setup/" + name.substr(6);
  return name;
}

struct Library {
  std::set<std::string> deps;  // folders
  bool curses = false;
};

// The tx_library calls of setup/CMakeLists.txt, by folder.
std::map<std::string, Library> DeclaredLibraries(const std::string& cmakeText) {
  std::map<std::string, Library> libraries;
  for (size_t at = cmakeText.find("tx_library("); at != std::string::npos;
       at = cmakeText.find("tx_library(", at + 1)) {
    size_t open = at + 11, close = cmakeText.find(')', open);
    std::istringstream words(cmakeText.substr(open, close - open));
    std::string name, folder, word;
    words >> name >> folder;
    std::string prefix = "${CMAKE_CURRENT_SOURCE_DIR}";
    std::string key = folder == prefix ? "setup" : "setup" + folder.substr(prefix.size());
    Library& library = libraries[key];
    EXPECT_EQ(FolderOfLibrary(name), key) << name << " is not named after its folder";
    while (words >> word) {
      if (word == "DEPS") continue;
      if (word == "${TX_CURSES_LIBRARIES}")
        library.curses = true;
      else
        library.deps.insert(FolderOfLibrary(word));
    }
  }
  return libraries;
}

// The folder an include names: "setup/reader/x.h" is setup/reader,
// "setup/x.h" setup itself, "config/x.h" config.
std::string FolderOfInclude(const std::string& header) {
  size_t slash = header.find('/');
  std::string top = header.substr(0, slash);
  if (top != "setup") return top;
  size_t next = header.find('/', slash + 1);
  return next == std::string::npos ? "setup" : header.substr(0, next);
}

struct SourceFile {
  std::string name, folder;
  std::vector<std::string> includes;  // the quoted ones
  bool includesCurses = false;
};

std::vector<SourceFile> SetupSources(const fs::path& root) {
  std::vector<SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "setup")) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string relative = fs::relative(entry.path(), root).generic_string();
    // The builders of the language and help files are tools of the build,
    // not libraries.
    if (relative.find("/lngtool/") != std::string::npos || relative.find("/helptool/") != std::string::npos) continue;
    SourceFile file{relative, FolderOfInclude(relative), {}, false};
    std::istringstream lines(ReadSource(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("#include \"", 0) == 0) file.includes.push_back(line.substr(10, line.find('"', 10) - 10));
      if (line.rfind("#include <", 0) == 0 && line.find("curses") != std::string::npos) file.includesCurses = true;
    }
    files.push_back(file);
  }
  return files;
}

class SetupLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path cmake = fs::path(SourceDir()) / "setup" / "CMakeLists.txt";
    ASSERT_TRUE(fs::exists(cmake)) << cmake;
    libraries = DeclaredLibraries(ReadSource(cmake));
    sources = SetupSources(SourceDir());
  }

  std::map<std::string, Library> libraries;
  std::vector<SourceFile> sources;
};

TEST_F(SetupLayers, EveryFolderIsALibraryOfItsLayer) {
  std::set<std::string> folders;
  for (const SourceFile& file : sources) folders.insert(file.folder);
  std::set<std::string> layers, declared;
  for (const auto& [folder, rank] : kLayerRank) layers.insert(folder);
  for (const auto& [folder, library] : libraries) declared.insert(folder);
  EXPECT_EQ(folders, layers);
  EXPECT_EQ(declared, layers);
}

TEST_F(SetupLayers, ALibraryBuildsOnLowerLayersOnly) {
  for (const auto& [folder, library] : libraries) {
    ASSERT_TRUE(kLayerRank.count(folder)) << folder;
    for (const std::string& dep : library.deps) {
      if (dep.rfind("setup", 0) != 0) continue;
      ASSERT_TRUE(kLayerRank.count(dep)) << folder << " links " << dep;
      EXPECT_LT(kLayerRank.at(dep), kLayerRank.at(folder)) << folder << " links " << dep;
    }
  }
}

TEST_F(SetupLayers, AFileIncludesOnlyWhatItsLibraryLinks) {
  ASSERT_FALSE(sources.empty());
  for (const SourceFile& file : sources) {
    ASSERT_TRUE(libraries.count(file.folder)) << file.name;
    const std::set<std::string>& deps = libraries.at(file.folder).deps;
    for (const std::string& header : file.includes) {
      std::string target = FolderOfInclude(header);
      if (target == file.folder) continue;
      EXPECT_TRUE(deps.count(target)) << file.name << " includes " << header << " but " << file.folder
                                      << " does not link " << target;
    }
  }
}

TEST_F(SetupLayers, ALibraryLinksNothingItsFilesDoNotInclude) {
  std::map<std::string, std::set<std::string>> included;
  for (const SourceFile& file : sources)
    for (const std::string& header : file.includes) included[file.folder].insert(FolderOfInclude(header));
  for (const auto& [folder, library] : libraries)
    for (const std::string& dep : library.deps)
      EXPECT_TRUE(included[folder].count(dep)) << folder << " links " << dep << " but includes none of it";
}

TEST_F(SetupLayers, OnlyTheScreenIsOnCurses) {
  for (const auto& [folder, library] : libraries)
    EXPECT_EQ(library.curses, folder == "setup/screen") << folder;
  int screenFilesOnCurses = 0;
  for (const SourceFile& file : sources) {
    if (file.includesCurses) ++screenFilesOnCurses;
    EXPECT_TRUE(!file.includesCurses || file.folder == "setup/screen") << file.name;
  }
  EXPECT_GT(screenFilesOnCurses, 0);
}

}  // namespace
}  // namespace txtest
