// The OpenAL backend on OpenAL Soft's null output, so no sound device is needed. OpenAL Soft reads
// ALSOFT_DRIVERS once, when it first starts, so every test here asks for the same drivers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/services/log.h"

namespace eng {
namespace {

class DriversSetting {
public:
    explicit DriversSetting(const char* drivers) {
        if (const char* old = getenv("ALSOFT_DRIVERS")) old_ = old, had_ = true;
        setenv("ALSOFT_DRIVERS", drivers, 1);
    }
    ~DriversSetting() {
        StopAudio();
        had_ ? setenv("ALSOFT_DRIVERS", old_.c_str(), 1) : unsetenv("ALSOFT_DRIVERS");
    }

private:
    std::string old_;
    bool had_ = false;
};

AudioSource& MakeSource(World& world, float seconds) {
    auto clip = std::make_shared<AudioClip>(
        std::vector<int16_t>(static_cast<size_t>(seconds * 8000) * 2), 2, 8000);
    auto& s = world.CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(clip);
    return s;
}

TEST(OpenAlAudioTest, FallsBackToSilenceWithALogLineWhenNoDeviceOpens) {
    DriversSetting drivers("null");
    LogCapture log;
    EXPECT_EQ(StartAudio(AudioBackendKind::Device, "no such device"), AudioBackendKind::Silent);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{
                  "audio: cannot open OpenAL device 'no such device'; sound is silent"});
    EXPECT_STREQ(Audio().name(), "silent");
}

TEST(OpenAlAudioTest, PlaysStopsAndRecreatesVoicesAcrossBackendSwitches) {
    DriversSetting drivers("null");
    World world;
    AudioSource& s = MakeSource(world, 5.0f);
    s.Play();  // on the default silent backend
    EXPECT_TRUE(s.isPlaying());
    if (StartAudio(AudioBackendKind::Device) != AudioBackendKind::Device)
        GTEST_SKIP() << "no OpenAL null output";
    EXPECT_STREQ(Audio().name(), "openal");
    EXPECT_FALSE(s.isPlaying());  // its voice went with the silent backend
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.SetVolume(0.5f);
    s.SetLoop(true);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // the clip's buffer is made once and reused
    EXPECT_TRUE(s.isPlaying());
    StopAudio();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
}  // namespace eng
