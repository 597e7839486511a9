// Provisional sound service: keeps no queue and plays nothing. Replaced by the
// queued service with music strings.
#include "console/sound.hpp"

namespace vk {

SoundService::SoundService(HostClock& clock, AudioSink& sink) : clock_(clock), sink_(sink) {}

void SoundService::PlayTone(double, double) {}
bool SoundService::PlayMusic(std::string_view) {
  return true;
}
void SoundService::SetWaiter(Waiter waiter) {
  waiter_ = std::move(waiter);
}

}  // namespace vk
