/*
 * Checks how body paint and neon are chosen, stored and restored when a car starts. Cars are
 * cloned into scenes built in code, and the colour is read back from the material they wear, so a
 * stored index alone does not pass. "CarColor" is the index shared by the steppers, while
 * "CarColor3" and "NeonColor3" belong to car 3. The stored value has to be there before the car is
 * spawned, as the loaders apply it when they start.
 */
#include "GarageFixture.h"
#include "garage/ColorLoader.h"
#include "garage/ColorPicker.h"
#include "garage/CustomizeCar.h"
#include "garage/NeonColorLoader.h"
#include "garage/NeonColorPicker.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace garagetest {
namespace {

using platform::Color;

// Exact comparison, without a tolerance: a colour must arrive just as the palette holds it.
bool same(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class ColorTest : public GarageTest {
 protected:
  // Each call loads the level anew, so a test that compares two cars copies what it needs from the
  // first before asking for the second.
  platform::SceneObject* carInLevel(int n) {
    loadScene("Day_Car", [](platform::Scene&) {});
    auto* car = spawnCar(n);
    frames(1);
    return car;
  }
  // The paint is the first material of the body model's shell.
  platform::Material* bodyPaint(platform::SceneObject* car) {
    auto* body =
        car->transform().find("Body/Shell")->object().getComponent<platform::MeshRenderer>();
    return body->materials[0].get();
  }
};

// Index 6 is the last the steppers reach: NextCar from 6 stays at 6, yet still stores and paints
// it, and Previous from 0 stays at 0.
TEST_F(ColorTest, PaintSteppersStayInsideTheFirstSevenColours) {
  auto* car = carInLevel(0);
  auto& loader = *car->getComponent<carpark::ColorLoader>();
  EXPECT_EQ(carpark::ColorLoader::instance.get(), &loader);
  loader.CarID = 6;
  loader.NextCar();
  EXPECT_EQ(loader.CarID, 6);
  EXPECT_EQ(store().getInt("CarColor"), 6);
  EXPECT_TRUE(same(bodyPaint(car)->color(), loader.Colors[6]));
  loader.CarID = 0;
  loader.Previous();
  EXPECT_EQ(loader.CarID, 0);
  EXPECT_TRUE(same(bodyPaint(car)->color(), loader.Colors[0]));
}

TEST_F(ColorTest, StoredPaintIsRestoredWhenTheCarStarts) {
  store().setInt("CarColor3", 4);
  auto* car = carInLevel(3);
  auto& loader = *car->getComponent<carpark::ColorLoader>();
  // Compares pointers, not colours: the loader must change the very material the body is drawn
  // with.
  EXPECT_EQ(loader.mat.get(), bodyPaint(car)) << "the body wears the loader's own copy";
  EXPECT_TRUE(same(bodyPaint(car)->color(), loader.Colors[4]));
}

TEST_F(ColorTest, PaintOutsideThePaletteOrNeverChosenKeepsTheCarsOwnColour) {
  auto* plain = carInLevel(5);
  // Taken by value from a car with no stored paint, as the reference for the second car, whose
  // stored index 99 is outside the palette.
  const Color own = bodyPaint(plain)->color();
  store().setInt("CarColor5", 99);
  auto* odd = carInLevel(5);
  EXPECT_TRUE(same(bodyPaint(odd)->color(), own));
}

TEST_F(ColorTest, ColourButtonPaintsTheCarOnShowAndStoresItForTheChosenCar) {
  store().setInt("CarID", 3);
  // The shared index differs from the colour picked below, which shows that SetColor writes the
  // key of the chosen car only.
  store().setInt("CarColor", 5);
  loadScene("Paint", [](platform::Scene& s) { s.createObject("Picker"); });
  auto* car = spawnCar(3);
  auto* other = platform::instantiateTemplate(scene(), platform::TemplateRef{"cars/Car3"}, nullptr,
                                              {10, 0.05f, 0}, platform::Quat::identity());
  // Both clones come from the same template, so the tag is what sets this one apart from the car
  // on show.
  other->setTag("Parked");
  frames(1);
  auto& picker = scene().find("Picker")->addComponent<carpark::ColorPicker>();
  picker.Colors = car->getComponent<carpark::ColorLoader>()->Colors;
  const Color before = bodyPaint(other)->color();
  picker.SetColor(2);
  EXPECT_EQ(store().getInt("CarColor3"), 2);
  EXPECT_EQ(store().getInt("CarColor"), 5);
  EXPECT_TRUE(same(bodyPaint(car)->color(), picker.Colors[2]));
  EXPECT_TRUE(same(bodyPaint(other)->color(), before)) << "another car keeps its paint";
  picker.SetColor(8);  // no such button colour
  EXPECT_EQ(store().getInt("CarColor3"), 2);
}

// The neon palette goes one further than the paint steppers: 7 is applied, and 8 leaves the colour
// of the shared "Neon" material.
TEST_F(ColorTest, NeonIndexSevenAppliesEightIsIgnored) {
  store().setInt("NeonColor2", 7);
  auto* car = carInLevel(2);
  auto* neon = car->transform().find("Neon")->object().getComponent<carpark::NeonColorLoader>();
  ASSERT_NE(neon, nullptr);
  EXPECT_EQ(neon->object().tag(), "Neon");
  EXPECT_TRUE(same(neon->mat->color(), neon->Colors[7]));
  store().setInt("NeonColor2", 8);
  auto* again = carInLevel(2);
  auto* neon2 = again->transform().find("Neon")->object().getComponent<carpark::NeonColorLoader>();
  const auto shared = engine().find<platform::Assets>()->get<platform::Material>("Neon");
  EXPECT_TRUE(same(neon2->mat->color(), shared->color())) << "left as the template has it";
}

TEST_F(ColorTest, NeonButtonLightsTheCarOnShow) {
  store().setInt("CarID", 6);
  auto* car = carInLevel(6);
  auto& picker = scene().createObject("Neons").addComponent<carpark::NeonColorPicker>();
  auto* neon = car->transform().find("Neon")->object().getComponent<carpark::NeonColorLoader>();
  // The picker gets the loader's own palette, so that index 4 names the same colour in both.
  picker.Colors = neon->Colors;
  picker.SetColor(4);
  EXPECT_EQ(store().getInt("NeonColor6"), 4);
  EXPECT_TRUE(same(neon->mat->color(), neon->Colors[4]));
}

TEST_F(ColorTest, ThePanelStepperStartsFromTheSharedIndex) {
  loadScene("Panel", [](platform::Scene& s) {
    auto& o = s.createObject("Panel");
    // Kept inactive so that the stepper gets its colours and material before setActive(true)
    // starts it.
    o.setActive(false);
  });
  auto* panel = scene().find("Panel", true);
  auto& stepper = panel->addComponent<carpark::CustomizeCar>();
  stepper.carColor = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  stepper.carMat = std::make_shared<platform::Material>(nullptr, "Panel");
  panel->setActive(true);
  EXPECT_EQ(stepper.index, 0);
  EXPECT_TRUE(same(stepper.carMat->color(), stepper.carColor[0]));
  // Three steps over three colours: 0 to 1, 1 to 2, then 2 again.
  stepper.NextCar();
  stepper.NextCar();
  stepper.NextCar();
  EXPECT_EQ(stepper.index, 2) << "stops at the palette's end";
  EXPECT_EQ(store().getInt("CarColor"), 2);
}

}  // namespace
}  // namespace garagetest
