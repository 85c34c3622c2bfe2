// The system's own calls behind the SCSI generic transport, on files of a
// temporary folder laid out as sysfs lays out a node.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "device/linux/SgCalls.h"

namespace {

// Runs the real system calls against a small folder tree under /tmp that stands in for sysfs.
// SetUp builds it afresh for each test: a short attribute file, a 5000-byte one and a folder
// nested two deep. The tests then pass its paths to the shared call object, and TearDown takes the
// tree apart again from the inside out.
class SgCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/zvp-sgcalls-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_root = folder;
        ASSERT_EQ(mkdir((m_root + "/block").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_root + "/block/sr0").c_str(), 0755), 0);
        std::ofstream(m_root + "/type") << "5\n";
        // Longer than the 4096 bytes a read returns, so that the cut shows.
        std::ofstream(m_root + "/long") << std::string(5000, '7');
    }
    void TearDown() override
    {
        // rmdir removes only empty folders: sr0 goes before block, and the root goes last, after
        // both files.
        for (const char* name : {"/block/sr0", "/block"})
            rmdir((m_root + name).c_str());
        unlink((m_root + "/type").c_str());
        unlink((m_root + "/long").c_str());
        rmdir(m_root.c_str());
    }

    CSgCalls& m_calls = GetSystemSgCalls();
    std::string m_root;
};

TEST_F(SgCallsTest, ReadsAttributesAndListsFolders)
{
    std::string text;
    ASSERT_TRUE(m_calls.ReadAttribute(m_root + "/type", text));
    EXPECT_EQ(text, "5\n");
    ASSERT_TRUE(m_calls.ReadAttribute(m_root + "/long", text));
    EXPECT_EQ(text, std::string(4096, '7')) << "the first 4096 bytes";
    text = "left";
    EXPECT_FALSE(m_calls.ReadAttribute(m_root + "/missing", text));
    EXPECT_FALSE(m_calls.ReadAttribute(m_root + "/block", text)) << "a folder is no attribute";

    std::vector<std::string> names = m_calls.ListFolder(m_root);
    // The system lists a folder in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"block", "long", "type"})) << "without . and ..";
    EXPECT_EQ(m_calls.ListFolder(m_root + "/block"), std::vector<std::string>{"sr0"});
    EXPECT_TRUE(m_calls.ListFolder(m_root + "/missing").empty());
    EXPECT_TRUE(m_calls.ListFolder(m_root + "/type").empty());
}

TEST_F(SgCallsTest, OpensLocksAndClosesAsTheSystemDoes)
{
    const std::string path = m_root + "/type";
    const int first = m_calls.Open(path.c_str(), O_RDWR | O_NONBLOCK);
    // A flock lock belongs to the open file description, not to the process. Opening the path
    // twice therefore makes two rivals within one test, as two programs would be.
    const int second = m_calls.Open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(fcntl(first, F_GETFD) & FD_CLOEXEC, 0) << "not handed on to programs started later";
    EXPECT_EQ(m_calls.Flock(first, LOCK_EX | LOCK_NB), 0);
    errno = 0;
    EXPECT_EQ(m_calls.Flock(second, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(m_calls.Close(first), 0);
    EXPECT_EQ(m_calls.Flock(second, LOCK_EX | LOCK_NB), 0) << "the lock ends with its descriptor";
    int size = 0;
    // A regular file does not know this request, so the failure has to come through as -1.
    EXPECT_EQ(m_calls.Ioctl(second, SG_GET_RESERVED_SIZE, &size), -1) << "no generic node";
    EXPECT_EQ(m_calls.Close(second), 0);

    errno = 0;
    EXPECT_EQ(m_calls.Open((m_root + "/missing").c_str(), O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
