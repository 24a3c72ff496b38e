/*
 * Puts picture files in the plate folder, runs the two loaders that read it, and checks what they
 * end up showing. The car's loader gives both plates the picture at its index, or leaves the
 * template's plate when there is none; the preview shows the first picture and makes the folder
 * when it is missing. Decoding runs on a worker thread, so a picture is looked at only after
 * finish() has stepped frames until the load routine has ended.
 */
#include <string>
#include <thread>

#include "GarageFixture.h"
#include "garage/ImageLoader.h"
#include "garage/PlateLoader.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "support/PictureFiles.h"

namespace garagetest {
namespace {

namespace fs = std::filesystem;

class PlateTest : public GarageTest {
 protected:
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    testsupport::writeFile(plateFolder() / name, bytes);
  }
  /// A car in a level scene, its plate load run to the end.
  carpark::PlateLoader& carWithPlates(int fileIndex = 0) {
    loadScene("Day_Car", [](platform::Scene&) {});
    car = spawnCar(4);
    auto* loader = car->getComponent<carpark::PlateLoader>();
    // The index has to be in place before finish() steps its first frame, since that is the frame
    // in which the load starts.
    loader->FileIndex = fileIndex;
    finish(*loader);
    return *loader;
  }
  template <class L>
  void finish(L& loader) {
    // The picture is decoded on a worker: step frames until it is in, handing the worker
    // the processor between them (on a loaded machine 100,000 bare frames were over before
    // the decode was).
    frames(1);
    // The frame above lets the load start; without it the routine would not be running yet and the
    // loop could end at once. The count bounds the wait, so a load that never ends cannot hang the
    // test run.
    for (int n = 0; n < 1000000 && loader.isRoutineRunning(routineOf(loader)); ++n) {
      std::this_thread::yield();
      frames(1);
    }
  }
  // The overload picks the routine's name from the loader's type, which lets finish() serve both
  // loaders. The wait goes by this name, so it must be the one the loader uses.
  static const char* routineOf(const carpark::PlateLoader&) { return "loadPlate"; }
  static const char* routineOf(const carpark::ImageLoader&) { return "loadPreview"; }
  // The plate must name a child of the car. An empty result means no picture at all, which is not
  // the same as "PlateDefault", the template's own.
  std::string plateTexture(const char* plate) {
    auto* r = car->transform().find(plate)->object().getComponent<platform::MeshRenderer>();
    auto t = r->materials[0]->getTexture("_MainTex").picture;
    return t ? t->name() : "";
  }
  // Counts over the whole test so far, as nothing here clears the log. The text must match the
  // loader's message: checks for zero would still pass if it did not.
  int warnings() {
    int n = 0;
    for (auto& l : log().lines())
      if (l.text.find("Plate picture") != std::string::npos) ++n;
    return n;
  }

  // Belongs to the scene, so it is good only until that scene is replaced or the car destroyed;
  // spawnCar() gives a new one.
  platform::SceneObject* car = nullptr;
};

TEST_F(PlateTest, BothPlatesShowThePictureAtTheIndex) {
  // Each picture has its own width, so the 30 checked below can only come from b.jpg, index 1
  // counting from zero.
  put("a.png", testsupport::pngBytes(20, 10));
  put("b.jpg", testsupport::jpegBytes(30, 10));
  put("c.png", testsupport::pngBytes(40, 10));
  auto& loader = carWithPlates(1);
  ASSERT_NE(loader.shown(), nullptr);
  EXPECT_EQ(loader.shown()->width(), 30);
  EXPECT_EQ(plateTexture("PlateFront"), "b.jpg");
  EXPECT_EQ(plateTexture("PlateBack"), "b.jpg");
  // The asset itself is fetched here, not the car's material. Writing the picture into the asset
  // would change the plate for everything else that uses it.
  auto shared = engine().find<platform::Assets>()->get<platform::Material>("Plate");
  EXPECT_EQ(shared->getTexture("_MainTex").picture->name(), "PlateDefault")
      << "the template's material is left alone";
}

TEST_F(PlateTest, OnlyPicturesCountTowardTheIndex) {
  put("a.png", testsupport::pngBytes(20, 10));
  put("b.txt", {'h', 'i'});
  put("c.png", testsupport::pngBytes(40, 10));
  // With the text file skipped the list is a.png, c.png, so index 1 is c.png; were it counted,
  // index 1 would be b.txt.
  carWithPlates(1);
  EXPECT_EQ(plateTexture("PlateFront"), "c.png");
}

TEST_F(PlateTest, NamesWithHashPercentAndSpacesLoad) {
  // Hash, percent and space have special meanings in URLs: a name handled as one without escaping
  // would be cut at the hash.
  put("my #1 plate 100%.png", testsupport::pngBytes(20, 10));
  carWithPlates(0);
  EXPECT_EQ(plateTexture("PlateBack"), "my #1 plate 100%.png");
}

TEST_F(PlateTest, NothingToShowLeavesTheTemplatesPlate) {
  const struct {
    const char* what;
    int index;
    bool makeFolder;
    int files;
  } cases[] = {{"folder missing", 0, false, 0},
               {"folder empty", 0, true, 0},
               {"index past the end", 5, true, 2},
               {"negative index", -1, true, 2}};
  for (const auto& c : cases) {
    // The cases share one storage folder. Without the clearing, the folder and pictures of an
    // earlier case would still be there.
    fs::remove_all(sdcard());
    if (c.makeFolder) fs::create_directories(plateFolder());
    for (int i = 0; i < c.files; ++i)
      put("p" + std::to_string(i) + ".png", testsupport::pngBytes(8, 4));
    auto& loader = carWithPlates(c.index);
    EXPECT_EQ(loader.shown(), nullptr) << c.what;
    EXPECT_EQ(plateTexture("PlateFront"), "PlateDefault") << c.what;
    // Having nothing to show is a normal state and not a failure, so it must not log.
    EXPECT_EQ(warnings(), 0) << c.what;
    EXPECT_EQ(fs::exists(plateFolder()), c.makeFolder) << c.what << ": the car creates nothing";
  }
}

TEST_F(PlateTest, APictureThatDoesNotDecodeLogsOneLineAndKeepsThePlate) {
  // Half of this file still begins as a proper PNG, so that case gets past the signature and fails
  // later. The third case is only a header, but its claimed size would need 1.6 GB at four bytes a
  // pixel.
  auto png = testsupport::pngBytes(64, 32);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"a text file named .png", {'n', 'o', 'p', 'e'}},
               {"a truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
               {"a 20000x20000 PNG header", testsupport::pngHeaderClaiming(20000, 20000)}};
  int before = 0;
  for (const auto& c : cases) {
    fs::remove_all(sdcard());
    put("bad.png", c.bytes);
    auto& loader = carWithPlates(0);
    EXPECT_EQ(loader.shown(), nullptr) << c.what;
    EXPECT_EQ(plateTexture("PlateFront"), "PlateDefault") << c.what;
    // Lines from earlier cases stay in the log, so each case is measured against the count before
    // it: 1, then 2, then 3.
    EXPECT_EQ(warnings(), before + 1) << c.what;
    before = warnings();
  }
}

TEST_F(PlateTest, ALoadThatOutlivesItsCarIsDropped) {
  put("a.png", testsupport::pngBytes(1024, 512));
  loadScene("Day_Car", [](platform::Scene&) {});
  car = spawnCar(4);
  frames(1);  // the load starts
  scene().destroy(*car);
  // These frames give the worker's result time to come back when there is no car left to take it.
  frames(3);
  EXPECT_EQ(scene().findWithTag("Player"), nullptr);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(PlateTest, ThePreviewCreatesTheFolderAndShowsTheFirstPicture) {
  // Each call loads the scene again, so the second loader sees the files written since the first.
  // A returned pointer is not to be used after the next call, which replaces its scene.
  auto preview = [this] {
    loadScene("Preview", [](platform::Scene& s) {
      auto& o = s.createObject("Preview");
      auto& image = o.addComponent<platform::Image>();
      o.addComponent<carpark::ImageLoader>().Plate = &image;
    });
    auto& loader = the<carpark::ImageLoader>();
    finish(loader);
    return &loader;
  };
  EXPECT_FALSE(fs::exists(plateFolder()));
  auto* empty = preview();
  EXPECT_TRUE(fs::is_directory(plateFolder())) << "made when missing";
  EXPECT_EQ(empty->shown(), nullptr);
  // Written before a.png on purpose: showing a.png then means the order is by name and not by
  // creation.
  put("b.png", testsupport::pngBytes(300, 150));
  put("a.png", testsupport::pngBytes(200, 100));
  auto* shown = preview();
  ASSERT_NE(shown->shown(), nullptr);
  EXPECT_EQ(shown->shown()->name(), "a.png");
  EXPECT_EQ(shown->Plate->sprite, shown->shown());
}

TEST_F(PlateTest, AFolderThatCannotBeMadeEndsQuietly) {
  testsupport::writeFile(sdcard() / "Tarvello", {1});  // a file where the folder should be
  loadScene("Preview", [](platform::Scene& s) {
    s.createObject("Preview").addComponent<carpark::ImageLoader>();
  });
  auto& loader = the<carpark::ImageLoader>();
  finish(loader);
  EXPECT_EQ(loader.shown(), nullptr);
  EXPECT_EQ(warnings(), 0);
}

}  // namespace
}  // namespace garagetest
