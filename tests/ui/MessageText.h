// The main dialog's messages and boxes as its tests write them, and back:
//   message   each string as its id with its inserts quoted,
//             116("RX-318K-P","D.AD"), each compiled-in text quoted with its
//             line breaks written \r and \n, the parts joined by '+'
//   box type  buttons and icon: "yes/no question", "ok error", "yes/no"
#pragma once

#include <string>

#include "ui/Message.h"

namespace ui_test {

std::string Describe(const CMessage& message);
std::string DescribeBoxType(unsigned type);

// The message and the box type that a description names; false for one
// that Describe and DescribeBoxType do not write.
bool ParseMessage(const std::string& description, CMessage& message);
bool ParseBoxType(const std::string& description, unsigned& type);

}  // namespace ui_test
