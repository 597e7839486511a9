#include "platform/audio/audio_output.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sdl_library.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

using namespace std::chrono_literals;

// SDL reads its driver choice when the audio subsystem starts, which each sink
// does on its first entry.
class ScopedAudioDriver {
 public:
  ScopedAudioDriver(const char* driver, const std::string& file) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~ScopedAudioDriver() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

std::vector<std::int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// A stretch of sound between silences, measured by its zero crossings: a
// square wave changes sign twice per cycle.
struct Burst {
  std::size_t first = 0;
  std::size_t length = 0;
  double frequency_hz = 0;
};

std::vector<Burst> FindBursts(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<Burst> bursts;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    Burst burst{i, 0, 0};
    int sign_changes = 0;
    for (; i < samples.size() && samples[i] != 0; ++i)
      if (i > burst.first && (samples[i] > 0) != (samples[i - 1] > 0)) ++sign_changes;
    burst.length = i - burst.first;
    burst.frequency_hz = sign_changes / 2.0 / (static_cast<double>(burst.length) / rate);
    bursts.push_back(burst);
  }
  return bursts;
}

TEST(SdlAudioSink, DiskDriverRecordsTheTonesAndTheRestBetweenThem) {
  const std::string file =
      ::testing::TempDir() + "vk_audio_disk_" + std::to_string(getpid()) + ".raw";
  ScopedAudioDriver driver("disk", file);
  int rate = 0;
  {
    SdlAudioSink sink;
    test::FakeClock clock;
    SoundService sound(clock, sink);
    sound.PlayTone(600, 3);
    sound.PlayMusic("P8");  // 0.25 s of silence
    sound.PlayTone(400, 3);
    ASSERT_TRUE(sink.Opened());
    rate = sink.SampleRate();
    sink.Drain(5s);
  }
  const std::vector<Burst> bursts = FindBursts(ReadSamples(file), rate);
  std::remove(file.c_str());
  ASSERT_EQ(bursts.size(), 2u);
  const double tone_samples = 3 / 18.2 * rate;
  // Each tone begins and ends on a zero sample of its ramps, so a burst is two
  // samples shorter than its tone; the rest between the starts is exact.
  for (const auto& [burst, frequency_hz] : {std::pair{bursts[0], 600.0}, {bursts[1], 400.0}}) {
    EXPECT_NEAR(burst.frequency_hz, frequency_hz, frequency_hz / 100);
    EXPECT_NEAR(static_cast<double>(burst.length), tone_samples - 2, 2);
  }
  EXPECT_NEAR(static_cast<double>(bursts[1].first - bursts[0].first), tone_samples + 0.25 * rate,
              2);
}

// The program's end closes the device at once: what is still queued is dropped,
// not played out first.
TEST(SdlAudioSink, EndingWhileAToneSoundsStopsIt) {
  const std::string file =
      ::testing::TempDir() + "vk_audio_end_" + std::to_string(getpid()) + ".raw";
  ScopedAudioDriver driver("disk", file);
  int rate = 0;
  {
    SdlAudioSink sink;
    sink.Play({600, 0ns, 30s});
    ASSERT_TRUE(sink.Opened());
    rate = sink.SampleRate();
  }
  const std::vector<std::int16_t> samples = ReadSamples(file);
  std::remove(file.c_str());
  EXPECT_LT(samples.size(), static_cast<std::size_t>(rate));  // under a second of the 30
}

TEST(SdlAudioSink, WithoutADeviceItStaysSilentAndNeverBlocks) {
  ScopedAudioDriver driver("no-such-driver", "");
  SdlAudioSink sink;
  sink.Play({600, 0ns, 10s});
  EXPECT_FALSE(sink.Opened());
  sink.Drain(10s);  // returns at once: nothing to wait for
  sink.Play({400, 10s, 10s});
}

// Once up, SDL's audio subsystem keeps watching for devices (its ALSA watch
// wakes the program ten times a second), so a sink that found no device to
// open shuts it down again.
TEST(SdlAudioSink, ADeviceThatFailsToOpenLeavesTheAudioSubsystemDown) {
  ScopedAudioDriver driver("disk", ::testing::TempDir() + "vk-no-such-dir/out.raw");
  SdlAudioSink sink;
  sink.Play({600, 0ns, 10ms});
  ASSERT_FALSE(sink.Opened());
  decltype(&SDL_WasInit) was_init = nullptr;
  const LibraryFunction table[] = {FunctionSlot("SDL_WasInit", was_init)};
  const LoadedLibrary sdl = LoadLibrary(kSdlLibraryName, table, LibraryOpen::kMappedAlready);
  ASSERT_TRUE(sdl) << "the sink loaded SDL to try the device: " << sdl.failure;
  EXPECT_EQ(was_init(SDL_INIT_AUDIO), 0u);
}

TEST(SdlAudioSink, WithoutTheLibraryItStaysSilentAndNeverBlocks) {
  SdlAudioSink sink(48000, "libvk-no-such-audio-library.so.0");
  test::FakeClock clock;
  SoundService sound(clock, sink);
  sound.PlayTone(600, 3);
  EXPECT_FALSE(sink.Opened());
  sink.Drain(10s);
  sound.PlayTone(400, 3);
}

bool SdlMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libSDL2") != std::string::npos;
}

// Start-up, --mute and every screen without sound leave the audio library
// and all it depends on unmapped. Checked in a fresh process, so that no
// earlier test of this program has loaded it already.
TEST(SdlAudioSink, TheAudioLibraryIsMappedOnlyOnceAToneIsToBePlayed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (SdlMapped()) {
          std::fputs("mapped at start\n", stderr);
          std::_Exit(1);
        }
        ScopedAudioDriver driver("dummy", "");
        const std::unique_ptr<AudioSink> sink = MakeAudioSink(false);
        const std::unique_ptr<AudioSink> muted = MakeAudioSink(true);
        muted->Play({600, 0ns, 10ms});
        if (SdlMapped()) {
          std::fputs("mapped before the first tone\n", stderr);
          std::_Exit(2);
        }
        sink->Play({600, 0ns, 10ms});
        if (!SdlMapped()) {
          std::fputs("not mapped after the first tone\n", stderr);
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MakeAudioSink, MuteGivesTheSilentSink) {
  EXPECT_NE(dynamic_cast<SilentAudioSink*>(MakeAudioSink(true).get()), nullptr);
  EXPECT_NE(dynamic_cast<SdlAudioSink*>(MakeAudioSink(false).get()), nullptr);
}

}  // namespace
}  // namespace vk
