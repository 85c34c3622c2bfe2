/*
 * Turns the result of a read check into a phrase for messages; only kOther passes on the system's
 * own text, and kNone gives an empty string.
 */
#include "tools/zvptool/ToolFiles.h"

std::string DescribeReadBlock(const ReadCheck& check)
{
    switch (check.block) {
    case ReadBlock::kNone:
        break;
    case ReadBlock::kMissing:
        return "no such file";
    case ReadBlock::kFolder:
        return "it is a folder";
    case ReadBlock::kLocked:
        return "it is locked: another program holds it open for writing";
    case ReadBlock::kDenied:
        return "access denied";
    case ReadBlock::kOther:
        return check.systemError;
    }
    return std::string();
}
