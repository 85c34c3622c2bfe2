// Reading a firmware file: the one piece of file access the images need,
// implemented by each build (ReadOnlyFile.cpp natively, win/ReadOnlyFile.cpp
// over the Win32 file functions).
#pragma once

#include <cstdint>
#include <memory>

class CReadOnlyFile {
public:
    // Closes the file.
    virtual ~CReadOnlyFile() {}

    // The file's whole size in bytes; false when it cannot be taken.
    virtual bool GetSize(uint64_t& size) = 0;
    // Reads count bytes from the start of the file into buffer with one read,
    // keeping other writers off that range while it reads (where the system
    // can), and returns the number of bytes read: fewer than count at the end
    // of the file or after a read error.
    virtual uint32_t ReadFromStart(uint8_t* buffer, uint32_t count) = 0;
};

// Opens an existing file for reading, shared with other readers only, so a
// file that some other handle holds open for writing cannot be opened. Null
// when it cannot be opened.
std::unique_ptr<CReadOnlyFile> OpenReadOnlyFile(const char* fileName);
