/*
 * Reads the clocks that the awaiters' arm() methods measure from; a wait record without a Time
 * reads as zero.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace platform::detail {

double gameTimeOf(const RoutineWait& w) {
  return w.time ? w.time->time() : 0.0;
}
double realTimeOf(const RoutineWait& w) {
  return w.time ? w.time->realTime() : 0.0;
}
int64_t frameOf(const RoutineWait& w) {
  return w.time ? w.time->frameCount() : 0;
}

}  // namespace platform::detail
