// Small fixtures of the catalogue tests: drive records as the scan builds
// them, an image that carries only header texts, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/DriveInfo.h"
#include "catalogue/FirmwareImage.h"

namespace catalogue_test {

// An INQUIRY answer whose identification fields hold the texts padded with
// blanks to their full width, as drives send them.
inline CInquiryInfo Inquiry(const char* vendor, const char* product, const char* revision)
{
    uint8_t data[CInquiryInfo::kDataLength] = {};
    data[0] = 0x05;  // CD/DVD device
    data[4] = 31;    // additional length of a 36-byte answer
    const auto put = [&data](size_t offset, size_t width, const char* text) {
        std::memset(data + offset, ' ', width);
        std::memcpy(data + offset, text, std::min(width, std::strlen(text)));
    };
    put(8, 8, vendor);
    put(16, 16, product);
    put(32, 4, revision);
    CInquiryInfo info;
    info.Parse(data);
    return info;
}

// A drive whose identity under control byte 0x80 is the one given; its
// standard INQUIRY reports something else, so a match on it would show.
inline CDriveInfo Drive(const char* vendor, const char* product, const char* revision)
{
    CDriveInfo drive;
    drive.SetVendorInquiry(Inquiry(vendor, product, revision));
    drive.SetInquiry(Inquiry("OTHER", "STANDARD TEXTS", "9.99"));
    return drive;
}

// A header-only image as the entry list sees one: three texts.
class CTextImage : public CFirmwareImage {
public:
    CTextImage(const char* vendor, const char* product, const char* revision)
    {
        m_strVendor = vendor;
        m_strProduct = product;
        m_strRevision = revision;
        m_bHeaderRead = TRUE;
    }
    BOOL Load(const CString&) override { return FALSE; }
    BOOL Verify() const override { return TRUE; }
    uint32_t GetDataSize() const override { return 0; }
    uint32_t GetBlockSize() const override { return 0; }
    void ParseHeader() override {}
};

// A fresh folder under the system's temporary folder, removed with everything
// in it at the end of the test.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        const std::string name = "zvp-catalogue-" + std::to_string(random()) + std::to_string(random());
        m_folder = std::filesystem::temp_directory_path() / name;
        ASSERT_TRUE(std::filesystem::create_directory(m_folder)) << m_folder;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The folder itself.
    const std::filesystem::path& Folder() const { return m_folder; }

    // The path of a file in the folder, as the images take it.
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Writes bytes to a file in the folder and returns its path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        EXPECT_TRUE(out.good()) << path;
        return path;
    }

    // A file of size bytes that holds head at its start and zeros after it,
    // without writing the zeros (sparse where the file system allows).
    std::string WriteSizedFile(const std::string& name, const std::vector<uint8_t>& head, uint64_t size) const
    {
        const std::string path = WriteFile(name, head);
        std::error_code error;
        std::filesystem::resize_file(path, size, error);
        EXPECT_FALSE(error) << path << ": " << error.message();
        return path;
    }

private:
    std::filesystem::path m_folder;
};

// Makes a folder the current one while it lives, and the previous one again
// at its end.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace catalogue_test
