// What only the Win32 reading shows: share modes and the 32-bit address space.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ZvpImage.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/ZvpFixtures.h"

namespace {

// Checks how reading an image gets on with other open handles and with a file too big for memory.
// OpenHandle plays the other program: it holds the file with a chosen access and share mode while
// both image variants try to read it.
class ZvpImageWin32Test : public catalogue_test::TempFolderTest {};

// An open handle to a file, closed at the end of the scope.
class OpenHandle {
public:
    OpenHandle(const std::string& path, DWORD access, DWORD share)
        : m_handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~OpenHandle() { Close(); }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Close()
    {
        if (IsOpen())
            CloseHandle(m_handle);
        // Resetting the handle lets Close run twice, as it does when a test closes early and the
        // destructor follows.
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

TEST_F(ZvpImageWin32Test, AFileHeldOpenForWritingIsNotRead)
{
    const std::string path = WriteFile("RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile());
    // The writer itself shares reading and writing, so its share mode is not what stops the
    // images: their own open does not tolerate a writer.
    OpenHandle writer(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_FALSE(CZvpHeaderImage(path.c_str()).IsLoaded());
    const CZvpImage whileWritten(path.c_str());
    EXPECT_FALSE(whileWritten.IsLoaded());
    EXPECT_FALSE(whileWritten.Verify());

    writer.Close();
    // The same file loads once the writer is gone, which shows that its contents were not the
    // reason.
    EXPECT_TRUE(CZvpHeaderImage(path.c_str()).IsLoaded());
    EXPECT_TRUE(CZvpImage(path.c_str()).Verify());
}

TEST_F(ZvpImageWin32Test, OtherReadersDoNotStopTheRead)
{
    const std::string path = WriteFile("RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile());
    OpenHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_TRUE(CZvpHeaderImage(path.c_str()).IsLoaded());
    EXPECT_TRUE(CZvpImage(path.c_str()).Verify());
}

TEST_F(ZvpImageWin32Test, AFileTooLargeToAllocateFailsToLoad)
{
    // Nearly 4 GiB: more than a 32-bit process can allocate in one piece.
    const std::vector<uint8_t> file = zvp_fixtures::DadFile();
    // This size still fits in 32 bits, so the load gets past a check for 4 GiB and fails for want
    // of memory.
    const std::string path = WriteSizedFile("huge.ZVP", file, 0xFFFFFF00u);
    CZvpImage full(path.c_str());
    EXPECT_FALSE(full.IsLoaded());
    EXPECT_FALSE(full.Verify());
    EXPECT_EQ(full.GetHeaderBlock(), nullptr);
    EXPECT_TRUE(CZvpHeaderImage(path.c_str()).IsLoaded());
}

}  // namespace
