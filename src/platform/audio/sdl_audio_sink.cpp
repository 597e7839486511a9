#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.hpp"
#include "platform/audio/sdl_library.hpp"

namespace vk {
namespace {

constexpr double kAmplitude = 0.2 * 32767;  // a fifth of full scale: loud enough, never harsh
constexpr double kRampSeconds = 0.002;
constexpr Uint16 kDeviceBufferSamples = 1024;

double ToSeconds(Duration d) {
  return std::chrono::duration<double>(d).count();
}

// While it lives, standard error goes to /dev/null: the sound libraries below
// SDL print their complaints about missing devices there, which would land in
// the middle of the full-screen picture.
class QuietStderr {
 public:
  QuietStderr() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

SdlAudioSink::SdlAudioSink(int sample_rate_hz, const char* library_name)
    : sample_rate_hz_(sample_rate_hz), library_name_(library_name) {}

SdlAudioSink::~SdlAudioSink() {
  if (device_ != 0) sdl_->close_audio_device(device_);
  if (subsystem_up_) sdl_->quit_subsystem(SDL_INIT_AUDIO);
}

// Opened once, on the first entry; a failure is final and leaves the sink silent.
bool SdlAudioSink::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  QuietStderr quiet;
  auto functions = std::make_unique<SdlAudioFunctions>();
  if (!LoadSdlAudio(library_name_ != nullptr ? library_name_ : kSdlLibraryName, *functions))
    return false;
  sdl_ = std::move(functions);
  sdl_->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal layer owns the signals
  if (sdl_->init_subsystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_up_ = true;
  SDL_AudioSpec want{};
  want.freq = sample_rate_hz_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceBufferSamples;
  SDL_AudioSpec have{};
  device_ = sdl_->open_audio_device(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    // Left up, the subsystem would keep its device watch (ALSA's polls ten
    // times a second) for the rest of the run of a sink that stays silent.
    sdl_->quit_subsystem(SDL_INIT_AUDIO);
    subsystem_up_ = false;
    return false;
  }
  sample_rate_hz_ = have.freq;
  sdl_->pause_audio_device(device_, 0);
  return true;
}

void SdlAudioSink::Play(const SoundEntry& entry) {
  if (!Open()) return;
  // The service's queue ran dry before this entry: if the device is still
  // playing, keep the gap as silence; otherwise start at once.
  if (entry.start > last_end_) {
    carry_samples_ = 0;
    if (sdl_->get_queued_audio_size(device_) > 0)
      Queue(0, std::llround(ToSeconds(entry.start - last_end_) * sample_rate_hz_));
  }
  last_end_ = entry.start + entry.duration;
  const double exact = ToSeconds(entry.duration) * sample_rate_hz_ + carry_samples_;
  const auto samples = static_cast<std::int64_t>(std::floor(exact));
  carry_samples_ = exact - static_cast<double>(samples);
  Queue(entry.frequency_hz, samples);
}

// A square wave starting at phase 0, with linear ramps at both ends.
void SdlAudioSink::Queue(double frequency_hz, std::int64_t samples) {
  if (samples <= 0) return;
  std::vector<Sint16> buffer(static_cast<std::size_t>(samples), 0);
  const bool audible = frequency_hz > 0 && frequency_hz < sample_rate_hz_ / 2.0;
  if (audible) {
    const double ramp = std::max(1.0, std::min(kRampSeconds * sample_rate_hz_, samples / 2.0));
    const double cycles_per_sample = frequency_hz / sample_rate_hz_;
    for (std::int64_t i = 0; i < samples; ++i) {
      const double phase = std::fmod(static_cast<double>(i) * cycles_per_sample, 1.0);
      const double edge = std::min(static_cast<double>(i), static_cast<double>(samples - 1 - i));
      const double gain = std::min(1.0, edge / ramp);
      buffer[static_cast<std::size_t>(i)] =
          static_cast<Sint16>(std::lround((phase < 0.5 ? kAmplitude : -kAmplitude) * gain));
    }
  }
  sdl_->queue_audio(device_, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(Sint16)));
}

void SdlAudioSink::Drain(Duration limit) {
  if (device_ == 0) return;
  using std::chrono::steady_clock;
  const steady_clock::time_point give_up = steady_clock::now() + limit;
  while (sdl_->get_queued_audio_size(device_) > 0 && steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The last buffer taken from the queue is still being played.
  std::this_thread::sleep_for(
      std::chrono::milliseconds(2000 * kDeviceBufferSamples / sample_rate_hz_ + 1));
}

std::unique_ptr<AudioSink> MakeAudioSink(bool mute) {
  if (mute) return std::make_unique<SilentAudioSink>();
  return std::make_unique<SdlAudioSink>();
}

}  // namespace vk
