// The pending unit attention: reported once by the next command other than
// the three that MMC exempts, and set by every change of the medium.
#include "sim/SimDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// A loaded drive, so that TEST UNIT READY completes unless something is pending.
class UnitAttention : public LoadedDrive {
protected:
    // Shared by the lambdas of a test, so each command overwrites what the one before it left. Its
    // 64 bytes match the longest length passed, that of the WRITE BUFFER downloads.
    std::vector<uint8_t> data = std::vector<uint8_t>(64);
};

TEST_F(UnitAttention, ExemptCommandsAnswerAndLeaveItPending)
{
    Drive().SetUnitAttention(0x29, 0x00);
    EXPECT_EQ(Outcome([&] { command.Inquiry(data.data(), 36); }), kNoSense);
    EXPECT_EQ(Outcome([&] { command.VendorInquiry(data.data(), 36); }), kNoSense);
    EXPECT_EQ(Outcome([&] { command.GetConfiguration(data.data(), 16, 2, 3); }), kNoSense);
    EXPECT_EQ(Outcome([&] { command.GetEventStatusNotification(data.data(), 8, 0x10); }), kNoSense);
    // Must be read after the event command, since the earlier answers went to the same buffer.
    // 0x02 is the status of a loaded disc, so the pending attention does not alter the answer.
    EXPECT_EQ(data[5], 0x02) << "the event answer is the real one";
    EXPECT_TRUE(Drive().HasUnitAttention());

    // TEST UNIT READY is not exempt, so it both reports the attention and clears it. The second
    // call then sees the loaded disc.
    EXPECT_EQ(TestUnitReady(), kPowerOn);
    EXPECT_FALSE(Drive().HasUnitAttention());
    EXPECT_EQ(TestUnitReady(), kNoSense) << "reported once";
}

TEST_F(UnitAttention, EveryOtherCommandEndsWithItOnce)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        // What the same command ends with when it runs again without an attention: completion, or
        // the refusal that it would have earned in the first place.
        Sense afterwards;
    };
    // The remaining nine bytes are zero. The unknown code shows that the attention is reported
    // even before the operation code is judged.
    const uint8_t unknown[10] = {0x25};
    const Case cases[] = {
        {"TEST UNIT READY", [&] { command.TestUnitReady(); }, kNoSense},
        {"MODE SENSE", [&] { command.ModeSense10(data.data(), 8, 0x01); }, kNoSense},
        {"PREVENT ALLOW", [&] { command.PreventAllowMediumRemoval(0); }, kNoSense},
        // Not a firmware download: the loader refuses these once the attention is gone.
        {"WRITE BUFFER 4", [&] { command.WriteBufferMode4(data.data(), 64, 0x40); },
         kInvalidParameterList},
        {"WRITE BUFFER 6", [&] { command.WriteBufferMode6(data.data(), 64, 1, 0x40); },
         kInvalidParameterList},
        {"WRITE BUFFER 7", [&] { command.WriteBufferMode7(0x40); }, kInvalidParameterList},
        {"unknown opcode", [&] { command.Execute(kDataIn, unknown, 10, data.data(), 8); },
         kInvalidOpcode},
    };
    for (const Case& c : cases) {
        // Set anew for each case because the first run uses it up. Nothing sets it between the two
        // runs, so the second shows the command's own result.
        Drive().SetUnitAttention(0x29, 0x00);
        EXPECT_EQ(Outcome(c.run), kPowerOn) << c.name;
        EXPECT_EQ(Outcome(c.run), c.afterwards) << c.name << ", the second time";
    }
}

TEST_F(UnitAttention, CommandThatReportsItIsNotCarriedOut)
{
    Drive().SetUnitAttention(0x29, 0x00);
    EXPECT_EQ(Outcome([&] { command.PreventAllowMediumRemoval(1); }), kPowerOn);
    // The attention replaces the command instead of accompanying it, so the lock is still off. A
    // caller that needs the lock has to send the command again, as the next step does.
    EXPECT_FALSE(Drive().IsLocked());
    EXPECT_EQ(Outcome([&] { command.PreventAllowMediumRemoval(1); }), kNoSense);
    EXPECT_TRUE(Drive().IsLocked());
}

TEST_F(UnitAttention, EveryChangeOfTheMediumSetsMediumChanged)
{
    struct Case {
        const char* name;
        SimMedium before;
        // A pointer to a member function, so that one loop can apply a different change to the
        // same drive in each case.
        void (CSimDrive::*change)();
        bool changes;
    };
    // The first four really alter the state. The last four ask for the state the drive is already
    // in, and must leave no attention behind.
    const Case cases[] = {
        {"insert", {false, false}, &CSimDrive::InsertDisc, true},
        {"remove", {true, false}, &CSimDrive::RemoveDisc, true},
        {"open", {true, false}, &CSimDrive::OpenTray, true},
        {"close", {false, true}, &CSimDrive::CloseTray, true},
        {"insert again", {true, false}, &CSimDrive::InsertDisc, false},
        {"remove from empty", {false, true}, &CSimDrive::RemoveDisc, false},
        {"open the open tray", {false, true}, &CSimDrive::OpenTray, false},
        {"close the closed tray", {true, false}, &CSimDrive::CloseTray, false},
    };
    for (const Case& c : cases) {
        Drive().SetMedium(c.before);
        // This also shows that nothing is left over from the previous case, whose TEST UNIT READY
        // reported whatever was pending.
        ASSERT_FALSE(Drive().HasUnitAttention()) << "SetMedium sets none";
        (Drive().*c.change)();
        EXPECT_EQ(Drive().HasUnitAttention(), c.changes) << c.name;
        // SetMedium replaces the state but keeps a pending attention. Without this step the cases
        // that end empty or open would answer with a missing disc once no attention is due.
        Drive().SetMedium({true, false});  // so that the answer shows only the attention
        EXPECT_EQ(TestUnitReady(), c.changes ? kMediumChanged : kNoSense) << c.name;
    }
}

TEST_F(UnitAttention, ChangeTakesEffectWithTheAttention)
{
    Drive().SetMedium({false, false});
    Drive().InsertDisc();
    // The new state is visible at once, while the host still has the attention to collect: the
    // first TEST UNIT READY reports the change and the second finds the disc ready.
    EXPECT_EQ(Drive().GetMedium().discPresent, true);
    EXPECT_EQ(TestUnitReady(), kMediumChanged);
    EXPECT_EQ(TestUnitReady(), kNoSense);
    Drive().OpenTray();
    EXPECT_EQ(TestUnitReady(), kMediumChanged);
    // The disc is still present, but it lies on the open tray, so after the attention the drive
    // answers as if it had none.
    EXPECT_EQ(TestUnitReady(), kNoDiscTrayOpen);
}

}  // namespace
