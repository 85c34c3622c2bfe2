// The download's progress as zvpupdate shows it: on a terminal one bar
// redrawn in place (blocks sent of all, bytes, percent, time left); not on
// a terminal one line at each tenth; with --json one object per event
// (start, block, saving).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "update/DownloadObserver.h"

enum class ProgressStyle { kBar, kTenths, kJson };

class CProgress : public CDownloadObserver {
public:
    CProgress(ProgressStyle style, std::string device, std::function<void(const std::string&)> out,
              std::function<uint64_t()> now);

    void OnStart(int blocks, uint32_t blockSize) override;
    void OnBlock(int index) override;
    void OnSaving() override;
    // After the download, however it ended: the bar's line is ended.
    void End();

    static constexpr const char* kSavingText =
        "saving firmware on the drive (up to 90 s); do not switch off";

private:
    std::string Counts(int sent) const;  // "12/32 blocks, 393216/1048576 bytes, 37%"

    ProgressStyle m_style;
    std::string m_device;
    std::function<void(const std::string&)> m_out;
    std::function<uint64_t()> m_now;
    int m_blocks = 0;
    uint32_t m_blockSize = 0;
    uint64_t m_start = 0;
    int m_tenthsShown = 0;
    bool m_barOpen = false;  // a bar line without its line break
};
