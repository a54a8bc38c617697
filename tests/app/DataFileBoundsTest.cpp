// Every kind of data file has a bound (kSysFileBounds): a file of exactly
// that size is read as any other, one byte more is refused before it is read,
// by the game's own loader for the kind, in the words it uses for a bad file
// of that kind and naming the file, its size and the bound; a file holding
// more than its size says is read no further than the bound and refused the
// same way. The bound's words are the row's own, not the table's the game
// reads them from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "glf/Sound.h"
#include "input/KeyBindings.h"
#include "modes/creature/CreatureNavigation.h"
#include "modes/tribe/TribeStatics.h"
#include "platform/Sys.h"
#include "sim/gamedata/DataManager.h"
#include "tests/sim/tuning/TuningTestSupport.h"
#include "tests/support/TestSupport.h"
#include "world/planet/DisplacedSphere.h"
#include "world/planet/PlanetModel.h"
#include "world/scene/PolyModelShape.h"

namespace {

struct sBoundRow {
  SysFileKind kind;
  const char* spelled;    // as the game names the file, under the working folder
  std::string content;    // what the file starts with; then grown to the size tried
  char pad;               // what grows it: '\0' leaves a sparse file, else that byte is written
  std::function<bool(std::string& said)> load;  // the game's loader: did it take the file? said: what it says beyond boxes and output
  bool takenAtBound;      // false where the padding spoils the content (the loader then says so in its own words)
  const char* bound;      // the bound as the refusal words it
  const char* overBound;  // what the game says of the file one byte over; %R stands for the refusal
  const char* kernelFile = nullptr;  // what it says of the kernel file, when not overBound
};

// A link to a kernel file whose size says 0 while it holds 256 GB: a file
// that grows while it is read, without a second thread to grow it.
constexpr uint64_t kKernelFile = 0;

uint64_t BytesReadSoFar() {  // by any read call: the kernel's count, "rchar" first in /proc/self/io
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  io >> name >> value;
  return value;
}

std::string Shipped(const std::string& root, const std::string& name) { return FileContents(root + "/Data/" + name); }

void Grow(const std::string& path, const std::string& content, char pad, uint64_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  if (pad != '\0') std::ofstream(path, std::ios::binary | std::ios::app) << std::string(size - content.size(), pad);
  ASSERT_EQ(truncate(path.c_str(), (off_t)size), 0) << path;
}

std::string Replaced(std::string text, const std::string& refusal) {
  const size_t at = text.find("%R");
  return at == std::string::npos ? text : text.replace(at, 2, refusal);
}

}  // namespace

TEST(DataFileBounds, AFileAtItsKindsBoundIsReadAndOneByteMoreIsRefusedUnreadWithItsSize) {
  RunInFreshProcess([] {
    const std::string root = Sys_CurrentDirectory();
    cScratchDir dir;
    for (const char* folder : {"Data/Scripts", "Data/Textures", "Data/Sounds", "Data/models", "Data/Terrain"})
      std::filesystem::create_directories(dir.File(folder));
    cScopedWorkingDir inScratch(dir.Path());  // the game's own names reach the scratch tree
    ASSERT_TRUE(inScratch.Entered());
    ASSERT_TRUE(Sys_OpenSoundLoopbackForTest(22050, 1));
    cKeyBindings keys;
    std::string picture = Shipped(root, "Textures/landcolor.bmp");
    ASSERT_GT(picture.size(), 54u);
    std::fill(picture.begin() + 54, picture.end(), '\x40');  // every colour a quarter grey: not the built-in ramp
    const std::string quorvelIni = Sys_CurrentDirectory() + "\\Data\\Quorvel.ini";
    const sBoundRow rows[] = {
        {SysFileKind::Ini, quorvelIni.c_str(), Shipped(root, "Quorvel.ini"), '\0',
         [&](std::string&) { return Sys_IniFindInt(Sys_IniFileEntries(quorvelIni), "game", "edge_scroll", 7) == 1; },
         true, "an ini file may hold at most 1048576", "[Data File] %R: its settings are not read"},
        {SysFileKind::KeyFile, ".\\Data\\Scripts\\quorvel_keys.txt", Shipped(root, "Scripts/quorvel_keys.txt"), '\0',
         [&](std::string&) { return keys.LoadKeyFile(".\\Data\\Scripts\\quorvel_keys.txt"); }, true,
         "a key file may hold at most 1048576", "[Error] Error - could not load key file .\\Data\\Scripts\\quorvel_keys.txt: %R"},
        {SysFileKind::Script, ".\\Data\\Scripts\\tribe_creature_speed.txt", Shipped(root, "Scripts/tribe_creature_speed.txt"),
         '\0', [](std::string&) { return LoadTribeProgram(eTribeProgram::CreatureSpeed); }, true,
         "a script may hold at most 1048576", "[Rovurozoviz Error] %R"},
        {SysFileKind::Tuning, "./data/tuning.xml", TuningXml("<int name=\"count\" data=\"5\"/>\n"), ' ',
         [](std::string&) { return cProbeTuningSet("./data", {"tuning.xml"}).count == 5; }, true,
         "a tuning file may hold at most 16777216", "[Script Error] %R"},
        {SysFileKind::Image, ".\\Data\\Textures\\landcolor.bmp", picture, '\0',
         [](std::string&) {
           nKoPlanet::ResetLandColourTableForTest();
           const nKoPlanet::cColour3 first = nKoPlanet::LandColourTable()[0];
           return first.r == 0.25f && first.g == 0.25f && first.b == 0.25f;
         },
         true, "an image may hold at most 67108864", "warning: %R; using the built-in colour ramp\n"},
        {SysFileKind::Sound, ".\\Data\\Sounds\\coin.wav", Shipped(root, "Sounds/coin.wav"), '\0',
         [](std::string&) { return cSoundHandle().Load(".\\Data\\Sounds\\coin.wav"); }, true,
         "a sound may hold at most 67108864", "[Data File] %R: the sound is not played"},
        {SysFileKind::Model, ".\\Data\\models\\ring.obj", Shipped(root, "models/ring.obj"), '\0',
         [](std::string&) { return cSceneShapePolyModel(".\\Data\\models\\ring.obj", false).GetBoundingRadius() > 0.0f; },
         true, "a model may hold at most 16777216", "[LoadOBJ] Cannot load \".\\Data\\models\\ring.obj\": %R"},
        // The planet the path cache is built for is the one this row loads.
        {SysFileKind::Terrain, cPlanetModel::kTerrainFile, Shipped(root, "Terrain/terrain.bin"), '\0',
         [](std::string& said) { return GetPlanetModel().LoadTerrain(cPlanetModel::kTerrainFile, said); }, true,
         "",  // its own words, by its size alone
         "terrain.bin holds 6291457 bytes; expected exactly 6291456 (6 x 512 x 512 float32 heights)",
         "terrain.bin holds 0 bytes; expected exactly 6291456 (6 x 512 x 512 float32 heights)"},
        {SysFileKind::PathCache, kCreaturePathCacheFile, "", '\0',
         [](std::string&) {
           cAStarGraph graph;
           return InitCreatureAStar(graph);
         },
         false, "the path cache may hold at most 67108864", "[Data File] %R: the navigation graph is built anew"},
        {SysFileKind::Save, "game.sav", std::string("KNHC\x09\0\0\0", 8), '\0',
         [](std::string&) { return cDataManager().Load("game.sav"); }, false,
         "a save may hold at most 268435456", "[Load Error] Invalid Quorvel Save File: %R"},
        {SysFileKind::TerrainMeshCache, cPlanetModel::kTerrainMeshCacheFile, "", '\0',
         [](std::string&) { return GetPlanetModel().ReadOrBuildTerrainMesh(cPlanetModel::kTerrainMeshCacheFile); },
         false, "the terrain mesh cache may hold at most 134217728", "[Data File] %R: the terrain mesh is built anew",
         // its header is read first, so a kernel file is refused by it before any bound
         "TerrainMesh.cache: it is not a terrain mesh cache: the terrain mesh is built anew"},
    };
    ASSERT_EQ(std::size(rows), std::size(kSysFileBounds)) << "a row for every kind";
    for (const sBoundRow& row : rows) {
      const SysFileBound& bound = kSysFileBounds[(int)row.kind];
      for (const uint64_t size : {bound.maxBytes, bound.maxBytes + 1, kKernelFile}) {
        SCOPED_TRACE(std::string(row.spelled) + " of " + std::to_string(size) + " bytes");
        const std::string path = Sys_ResolvePath(row.spelled);
        std::filesystem::remove(path);
        if (size == kKernelFile) std::filesystem::create_symlink("/proc/self/pagemap", path);
        else Grow(path, row.content, row.pad, size);
        cMessageCapture boxes;
        cCapturedOutput out(cCapturedOutput::Stream::Stdout), err(cCapturedOutput::Stream::Stderr);
        std::string said;
        alarm(120);  // a loader reading the kernel file to its end would take an hour
        const uint64_t readBefore = BytesReadSoFar();
        const bool taken = row.load(said);
        const uint64_t read = BytesReadSoFar() - readBefore;
        alarm(0);
        for (const cMessageCapture::Box& box : boxes.boxes) said += "[" + box.caption + "] " + box.text + "\n";
        said += out.End() + err.End();
        const std::string holds = size == kKernelFile ? "more than " + std::to_string(bound.maxBytes) : std::to_string(size);
        const std::string refusal = path + " holds " + holds + " bytes; " + row.bound;
        if (size == kKernelFile) {  // read to its bound at most, then refused: never read to its end
          EXPECT_FALSE(taken);
          EXPECT_NE(said.find(row.kernelFile ? row.kernelFile : Replaced(row.overBound, refusal)), std::string::npos) << said;
          EXPECT_LE(read, bound.maxBytes + (1u << 20)) << "read past the bound";
        } else if (size == bound.maxBytes) {
          EXPECT_EQ(taken, row.takenAtBound);
          EXPECT_EQ(said.find(" may hold at most "), std::string::npos) << said;
        } else {
          EXPECT_FALSE(taken);
          EXPECT_NE(said.find(Replaced(row.overBound, refusal)), std::string::npos) << said;
        }
      }
    }
    Sys_CloseSoundDevice();
  });
}
