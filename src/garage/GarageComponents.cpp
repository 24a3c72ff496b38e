/*
 * Binds text names to C++ members, so that scene data can fill a component's fields and call its
 * operations. Each add chain describes one type: field pairs a name with a data member, op pairs
 * one with a method. Renaming a member stops this code from compiling, but changing a quoted name
 * compiles and leaves data that uses the old name without a match. Frame and start hooks such as
 * onStart and onLateFrame get no entry, since they are overrides of the platform's component and
 * not operations for a button.
 */
#include "garage/GarageComponents.h"

#include "garage/ColorLoader.h"
#include "garage/ColorPicker.h"
#include "garage/CustomizeCar.h"
#include "garage/ImageLoader.h"
#include "garage/ItemType.h"
#include "garage/NeonColorLoader.h"
#include "garage/NeonColorPicker.h"
#include "garage/PanelSwitch.h"
#include "garage/PlateLoader.h"
#include "garage/T_Money.h"
#include "garage/T_RingSelection.h"
#include "garage/T_Rings.h"
#include "garage/T_Roof.h"
#include "garage/T_RoofSelection.h"
#include "garage/T_Shop.h"
#include "garage/T_Spoiler.h"
#include "garage/T_SpoilerSelection.h"
#include "garage/Turntable.h"
#include "garage/UpgradeLoader.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "garage/CarInfo.h"
#include "garage/ChoiceMark.h"
#include "garage/ShopOffer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

// The quoted type name is what data sees; the local aliases merely shorten the member pointers.
// Adding a member to a component does not expose it until it is also entered here.
void registerGarageComponents(platform::Registry& registry) {
  // Gives the item kinds their text form. A new kind needs an entry here, and also its own price,
  // lock and label fields in T_Shop, which are laid out kind by kind.
  registry.addEnum<ItemType>(
      {{"Ring", ItemType::Ring}, {"Roof", ItemType::Roof}, {"Spoiler", ItemType::Spoiler}});

  // Fields without operations: data can fill this component, but no button can call it by name.
  // The three "Full" values sit beside the three bars as separate numbers, so they can be tuned in
  // data without a rebuild.
  registry.add<CarInfo>("CarInfo")
      .field("select", &CarInfo::select)
      .field("names", &CarInfo::names)
      .field("nameText", &CarInfo::nameText)
      .field("engineBar", &CarInfo::engineBar)
      .field("speedBar", &CarInfo::speedBar)
      .field("brakeBar", &CarInfo::brakeBar)
      .field("pricePanel", &CarInfo::pricePanel)
      .field("ownedBadge", &CarInfo::ownedBadge)
      .field("enginePowerFull", &CarInfo::enginePowerFull)
      .field("maxSpeedFull", &CarInfo::maxSpeedFull)
      .field("brakePowerFull", &CarInfo::brakePowerFull);
  using V = VehicleSelect;
  // Operation names belong to their type: NextCar is registered here and again for ColorLoader and
  // CustomizeCar, where it steps a paint index. A button therefore has to target the right
  // component as well as the right name.
  registry.add<V>("VehicleSelect")
      .field("vehicles", &V::vehicles)
      .field("point", &V::point)
      .field("Values", &V::Values)
      .field("Lock", &V::Lock)
      .field("Shop", &V::Shop)
      .field("Buy", &V::Buy)
      .field("ID", &V::ID)
      .field("vehiclePriceText", &V::vehiclePriceText)
      .field("Loading", &V::Loading)
      .field("tMoney", &V::tMoney)
      .field("mainMenu", &V::mainMenu)
      .field("customizeMenu", &V::customizeMenu)
      .field("selectButtons", &V::selectButtons)
      .field("shopScene", &V::shopScene)
      .op("NextCar", &V::NextCar)
      .op("PrevCar", &V::PrevCar)
      .op("SelectCar", &V::SelectCar)
      .op("BuyCar", &V::BuyCar)
      .op("buyFromShop", &V::buyFromShop)
      .op("OpenCustomizeMenu", &V::OpenCustomizeMenu)
      .op("CloseCustomizeMenu", &V::CloseCustomizeMenu)
      .op("GoToCustomize", &V::GoToCustomize);

  using M = T_Money;
  // The store key is a field as well, so the name the balance is kept under can come from data and
  // not just from code.
  registry.add<M>("T_Money")
      .field("totalMoney", &M::totalMoney)
      .field("totalMoneyKey", &M::totalMoneyKey)
      .field("totalMoneyText", &M::totalMoneyText)
      .field("showOfferWindow", &M::showOfferWindow)
      .field("audioSource", &M::audioSource)
      .field("buyClip", &M::buyClip)
      .field("errorClip", &M::errorClip)
      .op("UpdateDisplay", &M::UpdateDisplay)
      .op("ChangeMoney", &M::ChangeMoney)
      .op("SetMoney", &M::SetMoney)
      .op("PlayAudio", &M::PlayAudio);

  using U = UpgradeSystem;
  // Engine, speed and brake each have their own price list, price label, level text, bar and
  // upgrade operation, so a change to one track usually has to be repeated for the other two. The
  // spelling "controlls" is part of the name that data must match.
  registry.add<U>("UpgradeSystem")
      .field("tEngine", &U::tEngine)
      .field("tSpeed", &U::tSpeed)
      .field("tBrake", &U::tBrake)
      .field("maxUpgradeLevel", &U::maxUpgradeLevel)
      .field("EngineTXT", &U::EngineTXT)
      .field("SpeedTXT", &U::SpeedTXT)
      .field("BrakeTXT", &U::BrakeTXT)
      .field("enginePrice", &U::enginePrice)
      .field("speedPrice", &U::speedPrice)
      .field("brakePrice", &U::brakePrice)
      .field("enginePriceText", &U::enginePriceText)
      .field("speedPriceText", &U::speedPriceText)
      .field("brakePriceText", &U::brakePriceText)
      .field("boxSound", &U::boxSound)
      .field("Shop", &U::Shop)
      .field("tMoney", &U::tMoney)
      .field("upgradeMenu", &U::upgradeMenu)
      .field("controlls", &U::controlls)
      .field("engineBar", &U::engineBar)
      .field("speedBar", &U::speedBar)
      .field("brakeBar", &U::brakeBar)
      .op("LoadUpgrade", &U::LoadUpgrade)
      .op("EngineUpgrade", &U::EngineUpgrade)
      .op("SpeedUpgrade", &U::SpeedUpgrade)
      .op("BrakeUpgrade", &U::BrakeUpgrade)
      .op("ToggleUpgradeMenu", &U::ToggleUpgradeMenu)
      .op("OpenUpgrade", &U::OpenUpgrade);

  // The names differ from CarInfo's for similar values: the brake entry is brakeUpgrade here, not
  // brakePower.
  registry.add<UpgradeLoader>("UpgradeLoader")
      .field("enginePower", &UpgradeLoader::enginePower)
      .field("maxSpeed", &UpgradeLoader::maxSpeed)
      .field("brakeUpgrade", &UpgradeLoader::brakeUpgrade)
      .field("car", &UpgradeLoader::car);

  using S = T_Shop;
  // Prices, locks and price labels come as one trio for each ItemType. They are separate lists, so
  // an item added to one needs its counterpart in the other two.
  registry.add<S>("T_Shop")
      .field("shopWindow", &S::shopWindow)
      .field("carID", &S::carID)
      .field("itemID", &S::itemID)
      .field("itemType", &S::itemType)
      .field("boxSound", &S::boxSound)
      .field("ringPrice", &S::ringPrice)
      .field("ringLocks", &S::ringLocks)
      .field("ringPriceTexts", &S::ringPriceTexts)
      .field("roofPrice", &S::roofPrice)
      .field("roofLocks", &S::roofLocks)
      .field("roofPriceTexts", &S::roofPriceTexts)
      .field("spoilerPrice", &S::spoilerPrice)
      .field("spoilerLocks", &S::spoilerLocks)
      .field("spoilerPriceTexts", &S::spoilerPriceTexts)
      .field("tMoney", &S::tMoney)
      .op("ShowWindow", &S::ShowWindow)
      .op("BuyItem", &S::BuyItem);

  using R = T_Rings;
  // Rims are eleven single fields, Ring_0 to Ring_10, matching kMaxRing = 10 and the meshes Rim0
  // to Rim10. Raising that limit also takes a new member and a new entry here.
  registry.add<R>("T_Rings")
      .field("carID", &R::carID)
      .field("Ring_0", &R::Ring_0)
      .field("Ring_1", &R::Ring_1)
      .field("Ring_2", &R::Ring_2)
      .field("Ring_3", &R::Ring_3)
      .field("Ring_4", &R::Ring_4)
      .field("Ring_5", &R::Ring_5)
      .field("Ring_6", &R::Ring_6)
      .field("Ring_7", &R::Ring_7)
      .field("Ring_8", &R::Ring_8)
      .field("Ring_9", &R::Ring_9)
      .field("Ring_10", &R::Ring_10);
  // Unlike the rims, roofs are bound through one field, so this entry needs no change when their
  // number does.
  registry.add<T_Roof>("T_Roof").field("carID", &T_Roof::carID).field("Roofs", &T_Roof::Roofs);
  registry.add<T_Spoiler>("T_Spoiler")
      .field("carID", &T_Spoiler::carID)
      .field("Spoilers", &T_Spoiler::Spoilers);

  // The three selection types have the same shape, but the list and the select operation are named
  // after the item. A button copied from the rim row to the roof row must call SelectRoof instead
  // of SelectRing.
  registry.add<T_RingSelection>("T_RingSelection")
      .field("rings", &T_RingSelection::rings)
      .field("tShop", &T_RingSelection::tShop)
      .op("SelectRing", &T_RingSelection::SelectRing)
      .op("UpdateLocks", &T_RingSelection::UpdateLocks);
  registry.add<T_RoofSelection>("T_RoofSelection")
      .field("roofs", &T_RoofSelection::roofs)
      .field("tShop", &T_RoofSelection::tShop)
      .op("SelectRoof", &T_RoofSelection::SelectRoof)
      .op("UpdateLocks", &T_RoofSelection::UpdateLocks);
  registry.add<T_SpoilerSelection>("T_SpoilerSelection")
      .field("spoilers", &T_SpoilerSelection::spoilers)
      .field("tShop", &T_SpoilerSelection::tShop)
      .op("SelectSpoiler", &T_SpoilerSelection::SelectSpoiler)
      .op("UpdateLocks", &T_SpoilerSelection::UpdateLocks);

  // CarID is the paint index and carIndex the car number, so data must not swap them. A CarID set
  // in data lasts past onStart only if the car has no stored paint within the palette.
  registry.add<ColorLoader>("ColorLoader")
      .field("Colors", &ColorLoader::Colors)
      .field("mat", &ColorLoader::mat)
      .field("CarID", &ColorLoader::CarID)
      .field("carIndex", &ColorLoader::carIndex)
      .op("NextCar", &ColorLoader::NextCar)
      .op("Previous", &ColorLoader::Previous);
  // SetColor takes the palette index as an argument, while the steppers' operations take none; op
  // accepts both forms.
  registry.add<ColorPicker>("ColorPicker")
      .field("Colors", &ColorPicker::Colors)
      .op("SetColor", &ColorPicker::SetColor);
  // A value given for index is replaced as soon as onEnable reads the stored one.
  registry.add<CustomizeCar>("CustomizeCar")
      .field("carColor", &CustomizeCar::carColor)
      .field("carMat", &CustomizeCar::carMat)
      .field("index", &CustomizeCar::index)
      .field("car", &CustomizeCar::car)
      .op("NextCar", &CustomizeCar::NextCar)
      .op("Previous", &CustomizeCar::Previous)
      .op("NextColor", &CustomizeCar::NextColor)
      .op("PevColor", &CustomizeCar::PevColor);
  // Has no stepping operations and no carIndex, unlike ColorLoader.
  registry.add<NeonColorLoader>("NeonColorLoader")
      .field("Colors", &NeonColorLoader::Colors)
      .field("mat", &NeonColorLoader::mat)
      .field("CarID", &NeonColorLoader::CarID);
  registry.add<NeonColorPicker>("NeonColorPicker")
      .field("Colors", &NeonColorPicker::Colors)
      .op("SetColor", &NeonColorPicker::SetColor);

  registry.add<PlateLoader>("PlateLoader")
      .field("target1", &PlateLoader::target1)
      .field("target2", &PlateLoader::target2)
      .field("FileIndex", &PlateLoader::FileIndex)
      .field("path", &PlateLoader::path);
  registry.add<ImageLoader>("ImageLoader")
      .field("Plate", &ImageLoader::Plate)
      .field("path", &ImageLoader::path)
      .field("hint", &ImageLoader::hint)
      .op("ChoosePicture", &ImageLoader::ChoosePicture);

  // choice is plain text, not an enum: a value such as "Rims" matches no branch in chosen(), which
  // returns -1 and keeps the ring hidden.
  registry.add<ChoiceMark>("ChoiceMark")
      .field("ring", &ChoiceMark::ring)
      .field("tiles", &ChoiceMark::tiles)
      .field("choice", &ChoiceMark::choice);
  // One name list for each item kind, in step with T_Shop's three groups.
  registry.add<ShopOffer>("ShopOffer")
      .field("shop", &ShopOffer::shop)
      .field("title", &ShopOffer::title)
      .field("price", &ShopOffer::price)
      .field("ringNames", &ShopOffer::ringNames)
      .field("roofNames", &ShopOffer::roofNames)
      .field("spoilerNames", &ShopOffer::spoilerNames);

  registry.add<Turntable>("Turntable").field("speed", &Turntable::speed);
  // Operations only, so there is nothing for data to fill in.
  registry.add<PanelSwitch>("PanelSwitch")
      .op("SetTrue", &PanelSwitch::SetTrue)
      .op("SetFalse", &PanelSwitch::SetFalse)
      .op("LoadScene", &PanelSwitch::LoadScene);
}

}  // namespace carpark
