/*
 * Writes the local time and date to whichever texts are set.
 */
#include "menu/PhoneTime.h"

#include "menu/MenuRules.h"
#include "platform/ui/Text.h"

namespace carpark {

using namespace menu;

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void PhoneTime::onFrame() {
  // One reading serves both texts, so they cannot disagree around midnight.
  const std::tm now = clock ? clock() : localTimeNow();
  if (timeTXT) timeTXT->text = clockText(now.tm_hour, now.tm_min);
  if (dateTXT) dateTXT->text = dateText(now);
}

}  // namespace carpark
