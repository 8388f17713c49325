/*
 * Type-parameterized tests that pin down what a SettingsStore must do, whatever holds its data.
 * The fixture gets a store from Backend::Open, and the tests write through it, then read back both
 * from the live store and from the one Reopened() returns. The store may be a different object
 * after a reopen, so a reference taken earlier must not be used from then on. A test source
 * includes this header, defines a backend and instantiates the suite with it.
 */
#pragma once
// The settings contract every store keeps; each store's test instantiates it with a backend that
// has Open(dir) and Reopen(store, dir).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <memory>

#include "engine/services/settings.h"
#include "tests/support/temp_dir.h"

namespace eng {

using TempDir = testing_support::TempDir;

template <class Backend>
class SettingsContractTest : public testing::Test {
protected:
    // Reopens the store (a real reopen for files): what was set must still be there.
    SettingsStore& Reopened() {
        // The old store is handed over, so a file backend can close it before opening the file
        // again. References from an earlier Store() call may dangle after this.
        store_ = Backend::Reopen(std::move(store_), dir_);
        return *store_;
    }
    SettingsStore& Store() { return *store_; }

    // Declared before store_, whose initializer uses it. Members are destroyed in reverse order,
    // so the store goes before its folder.
    TempDir dir_;
    std::unique_ptr<SettingsStore> store_ = Backend::Open(dir_);
};

TYPED_TEST_SUITE_P(SettingsContractTest);

TYPED_TEST_P(SettingsContractTest, TypedValuesRoundTrip) {
    SettingsStore& s = this->Store();
    // Covers both ends of the int range, and zero, which a store could confuse with a missing key.
    const std::pair<std::string, int> ints[] = {
        {"sv_slot_coins", 2500}, {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    // 1e-38f lies below FLT_MIN, so it is subnormal and would read as 0 if flushed. The later
    // comparison is exact, so 0.3f must come back bit for bit.
    const std::pair<std::string, float> floats[] = {
        {"sv_slot_level_progress", 7.5f},
        {"sv_volume", 0.3f},
        {"tiny", 1e-38f},
        {"huge", -FLT_MAX},
        {"inf", std::numeric_limits<float>::infinity()}};
    // The length 3 keeps the embedded NUL; without it the string would end after "a".
    const std::pair<std::string, std::string> strings[] = {{"dealTimer_initTime", "10800"},
                                                           {"empty", ""},
                                                           {"unicode", "Grüße, 世界"},
                                                           {"nul", std::string("a\0b", 3)},
                                                           {"long", std::string(100000, 'x')}};
    for (const auto& [key, value] : ints) s.SetInt(key, value);
    for (const auto& [key, value] : floats) s.SetFloat(key, value);
    for (const auto& [key, value] : strings) s.SetString(key, value);

    // The live store is read first, because Reopened() may destroy the object that s refers to.
    for (bool reopen : {false, true}) {
        SettingsStore& store = reopen ? this->Reopened() : s;
        for (const auto& [key, value] : ints) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            // No stored int is 42, so a lost key shows up as the default. The "?" below does the
            // same for strings and tells a stored "" from a missing one.
            EXPECT_EQ(store.GetInt(key, 42), value) << key;
        }
        for (const auto& [key, value] : floats) EXPECT_EQ(store.GetFloat(key, 42), value) << key;
        for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    }
}

TYPED_TEST_P(SettingsContractTest, MissingKeysGiveTheDefault) {
    SettingsStore& s = this->Store();
    EXPECT_FALSE(s.HasKey("sv_slot_coins"));
    // Without a default argument, a missing key reads as 0, 0.0f or "".
    EXPECT_EQ(s.GetInt("sv_slot_coins"), 0);
    EXPECT_EQ(s.GetInt("sv_slot_coins", 1000), 1000);
    EXPECT_EQ(s.GetFloat("sv_volume"), 0.0f);
    EXPECT_EQ(s.GetFloat("sv_volume", 0.8f), 0.8f);
    EXPECT_EQ(s.GetString("dealTimer"), "");
    EXPECT_EQ(s.GetString("dealTimer", "none"), "none");
}

TYPED_TEST_P(SettingsContractTest, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore& s = this->Store();
    s.SetInt("int", 5);
    s.SetFloat("float", 2.5f);
    s.SetString("string", "12");
    // Even int to float, which could convert without loss, gives the default: the 5 is not read as
    // 5.0f.
    EXPECT_EQ(s.GetFloat("int", -1), -1);
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetInt("float", -1), -1);
    EXPECT_EQ(s.GetString("float", "d"), "d");
    EXPECT_EQ(s.GetInt("string", -1), -1);  // text is never parsed as a number
    EXPECT_EQ(s.GetFloat("string", -1), -1);

    s.SetString("int", "now text");  // a set replaces the type as well as the value
    EXPECT_EQ(s.GetInt("int", -1), -1);
    EXPECT_EQ(s.GetString("int"), "now text");
    EXPECT_TRUE(s.HasKey("int"));
}

TYPED_TEST_P(SettingsContractTest, OverwriteDeleteAndDeleteAll) {
    SettingsStore& s = this->Store();
    s.SetInt("sv_slot_level", 1);
    s.SetInt("sv_slot_level", 2);
    EXPECT_EQ(s.GetInt("sv_slot_level"), 2);
    s.SetInt("sv_soundon", 1);

    s.DeleteKey("sv_slot_level");
    // Deleting a key that does not exist must be harmless.
    s.DeleteKey("never set");
    EXPECT_FALSE(s.HasKey("sv_slot_level"));
    EXPECT_EQ(s.GetInt("sv_slot_level", 7), 7);
    EXPECT_TRUE(this->Reopened().HasKey("sv_soundon"));
    // Goes through Store() and not s, since the line above reopened the store.
    EXPECT_FALSE(this->Store().HasKey("sv_slot_level"));

    this->Store().SetString("dealTimer", "dealTimer");
    this->Store().DeleteAll();
    EXPECT_FALSE(this->Store().HasKey("sv_soundon"));
    // DeleteAll must also reach the saved data, so the key may not come back on reopening.
    EXPECT_FALSE(this->Reopened().HasKey("dealTimer"));
}

TYPED_TEST_P(SettingsContractTest, KeysAreOnlyData) {
    // Keys that would change the meaning of SQL pasted into a statement, or match as patterns.
    const std::string keys[] = {
        "'; DROP TABLE settings; --", "\"", "a'b", "x' OR '1'='1", "?1", "%", "_", "a%", "ab", "",
        std::string("k\0ey", 4),      "k"};
    SettingsStore& s = this->Store();
    // Each key stores its own index, so two keys treated as one show up as a wrong number. If
    // "k\0ey" (10) were cut at its NUL, it would become "k" and read back 11.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) s.SetInt(keys[i], i);
    // Taken as a pattern, "%" would match every key and delete them all.
    s.DeleteKey("%");
    SettingsStore& reopened = this->Reopened();
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        if (keys[i] == "%") {
            EXPECT_FALSE(reopened.HasKey(keys[i]));
        } else {
            EXPECT_EQ(reopened.GetInt(keys[i], -1), i) << "key " << keys[i];
        }
    }
}

// A change of several keys: applied in order, later entries for a key winning; a NaN anywhere in
// it refuses all of it.
TYPED_TEST_P(SettingsContractTest, AChangeAppliesInOrderAndWholeOrNotAtAll) {
    SettingsStore& s = this->Store();
    s.SetInt("gone", 1);
    EXPECT_TRUE(s.Apply(SettingsChange()
                            .SetInt("sv_slot_coins", 4000000000)
                            .SetFloat("sv_slot_level_progress", 12.5f)
                            .SetString("note", "first")
                            .SetString("note", "second")
                            .Delete("gone")));
    // The valid SetInt comes before the NaN, so a store that applied entries as it went would
    // leave 1 instead of 4000000000.
    EXPECT_FALSE(s.Apply(SettingsChange()
                             .SetInt("sv_slot_coins", 1)
                             .SetFloat("sv_volume", std::numeric_limits<float>::quiet_NaN())));
    for (bool reopen : {false, true}) {
        SettingsStore& store = reopen ? this->Reopened() : s;
        EXPECT_EQ(store.GetInt64("sv_slot_coins", 0), 4000000000);
        // Cutting the value to 32 bits would give -294967296; the default must come back instead.
        EXPECT_EQ(store.GetInt("sv_slot_coins", -1), -1);  // past the int range
        EXPECT_EQ(store.GetFloat("sv_slot_level_progress", 0), 12.5f);
        EXPECT_EQ(store.GetString("note", ""), "second");
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_FALSE(store.HasKey("sv_volume"));
    }
}

// A new TYPED_TEST_P must be added to this list as well, or gtest reports it as unregistered.
REGISTER_TYPED_TEST_SUITE_P(SettingsContractTest, TypedValuesRoundTrip, MissingKeysGiveTheDefault,
                            ReadingAnotherTypeGivesTheDefault, OverwriteDeleteAndDeleteAll,
                            KeysAreOnlyData, AChangeAppliesInOrderAndWholeOrNotAtAll);

}  // namespace eng
