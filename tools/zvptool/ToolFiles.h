// What zvptool asks of the file system beyond reading a firmware file the
// way the program does. Each build answers with its own calls
// (posix/ToolFiles.cpp, win/ToolFiles.cpp); the texts and the path helpers
// here are shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Why a file cannot be opened for reading as the program opens its firmware
// file: read access, shared with other readers only.
enum class ReadBlock {
    kNone,     // it can be opened
    kMissing,  // no such file or folder
    kFolder,   // the name is a folder
    kLocked,   // another program holds it open for writing, or has locked it
    kDenied,   // access denied
    kOther,    // any other refusal; systemError says which
};

struct ReadCheck {
    ReadBlock block = ReadBlock::kNone;
    std::string systemError;  // the system's own words, for kOther
};

ReadCheck CheckReadable(const char* path);
// "no such file", "it is a folder"…; empty for kNone.
std::string DescribeReadBlock(const ReadCheck& check);

// What a path names; kUnknown when the system would not say.
enum class PathKind { kAbsent, kFile, kFolder, kUnknown };
PathKind LookAt(const char* path);

// True when both paths name one existing file, whatever the names: the same
// name spelt another way, a link, a second hard link.
bool IsSameFile(const char* a, const char* b);

// Writes bytes to path through a new temporary file in path's folder, made
// durable and then renamed into place, so path either keeps what it held or
// holds all of bytes. Without replace an existing path is left alone and the
// write fails. On failure no temporary file is left, and problem says why.
bool WriteFileWhole(const char* path, const std::vector<uint8_t>& bytes, bool replace,
                    std::string& problem);

// Where the last folder part of path ends: the position after its last
// separator ('/' natively; '/', '\' or a drive's ':' on Windows), 0 for a
// bare name.
size_t NameStart(const std::string& path);
// The name without its folder, and the folder with its separator ("" for a
// bare name).
inline std::string BaseNameOf(const std::string& path) { return path.substr(NameStart(path)); }
inline std::string FolderOf(const std::string& path) { return path.substr(0, NameStart(path)); }
