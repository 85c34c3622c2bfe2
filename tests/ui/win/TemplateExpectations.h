// Holds a compiled dialog template against the one the dialog must have.
#pragma once

#include <gtest/gtest.h>

#include "robot/win/DialogTemplate.h"

// Compares two dialog templates field by field, the dialog's own values first and then its
// controls in order, with one frame comparison serving both the dialog and its controls. The
// checks let the comparison run on after a difference, except the one on the number of controls.
inline void ExpectFrame(const DialogFrame& actual, const DialogFrame& expected)
{
    // The XOR leaves the bits that differ: 0x50010000 against 0x50000000 prints 10000.
    EXPECT_EQ(actual.style, expected.style) << std::hex << (actual.style ^ expected.style);
    EXPECT_EQ(actual.exStyle, expected.exStyle);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.cx, expected.cx);
    EXPECT_EQ(actual.cy, expected.cy);
}

inline void ExpectTemplate(const DialogTemplate& actual, const DialogTemplate& expected)
{
    ExpectFrame(actual.frame, expected.frame);
    EXPECT_EQ(actual.menu, expected.menu);
    EXPECT_EQ(actual.className, expected.className);
    EXPECT_EQ(actual.caption, expected.caption);
    EXPECT_EQ(actual.pointSize, expected.pointSize);
    EXPECT_EQ(actual.font, expected.font);
    // Fatal, since the loop indexes both lists by the expected length.
    ASSERT_EQ(actual.items.size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
        const DialogItem& a = actual.items[i];
        const DialogItem& e = expected.items[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + e.text + "\"");
        EXPECT_EQ(a.className, e.className);
        EXPECT_EQ(a.id, e.id);
        EXPECT_EQ(a.text, e.text);
        ExpectFrame(a.frame, e.frame);
    }
}
