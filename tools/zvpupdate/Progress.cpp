/*
 * Turns the download's start, block and saving events into text for one output function, in a
 * style fixed at construction. OnStart sets the totals, the start time and the tenths counter that
 * OnBlock works from, so it has to come first. The bar leaves its line open between blocks;
 * OnSaving or End closes it before other text follows.
 */
#include "tools/zvpupdate/Progress.h"

#include <cstdio>

#include "tools/zvptool/Json.h"

namespace {
constexpr int kBarWidth = 30;
}

CProgress::CProgress(ProgressStyle style, std::string device,
                     std::function<void(const std::string&)> out, std::function<uint64_t()> now)
    : m_style(style), m_device(std::move(device)), m_out(std::move(out)), m_now(std::move(now))
{
}

std::string CProgress::Counts(int sent) const
{
    const uint64_t total = uint64_t(m_blocks) * m_blockSize;
    const uint64_t bytes = uint64_t(sent) * m_blockSize;
    char text[96] = {};
    std::snprintf(text, sizeof text, "%d/%d blocks, %llu/%llu bytes, %d%%", sent, m_blocks,
                  static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(total),
                  m_blocks > 0 ? sent * 100 / m_blocks : 100);
    return text;
}

void CProgress::OnStart(int blocks, uint32_t blockSize)
{
    m_blocks = blocks;
    m_blockSize = blockSize;
    m_start = m_now();
    m_tenthsShown = 0;
    if (m_style == ProgressStyle::kJson) {
        m_out(JsonObject({JsonMember("event", JsonString("start")), JsonMember("device", JsonString(m_device)),
                          JsonMember("blocks", JsonNumber(static_cast<uint64_t>(blocks))),
                          JsonMember("block_size", JsonNumber(blockSize)),
                          JsonMember("bytes", JsonNumber(uint64_t(blocks) * blockSize))}) +
              "\n");
    } else {
        m_out(m_device + (m_device.empty() || m_device.back() != ':' ? ": " : " ") + "sending " +
              std::to_string(m_blocks) + " blocks, " + std::to_string(uint64_t(m_blocks) * m_blockSize) +
              " bytes\n");
    }
}

void CProgress::OnBlock(int index)
{
    // The index counts from 0, so sent is at least 1 and can divide the elapsed time below.
    const int sent = index + 1;
    if (m_style == ProgressStyle::kJson) {
        m_out(JsonObject({JsonMember("event", JsonString("block")),
                          JsonMember("block", JsonNumber(static_cast<uint64_t>(sent))),
                          JsonMember("blocks", JsonNumber(static_cast<uint64_t>(m_blocks))),
                          JsonMember("bytes", JsonNumber(uint64_t(sent) * m_blockSize))}) +
              "\n");
        return;
    }
    if (m_style == ProgressStyle::kTenths) {
        const int tenths = m_blocks > 0 ? sent * 10 / m_blocks : 10;
        // Prints only when a new tenth is reached: of 32 blocks, block 4 gives 40/32 = 1 and block
        // 7 gives 70/32 = 2, while 5 and 6 stay silent.
        if (tenths > m_tenthsShown) {
            m_tenthsShown = tenths;
            m_out(Counts(sent) + "\n");
        }
        return;
    }
    // The time left from the pace so far.
    const uint64_t elapsed = m_now() - m_start;
    // Multiplied before dividing to keep precision: 8 of 32 blocks in 4 s give 4000000 * 24 / 8 =
    // 12000000 microseconds, shown as 12 s.
    const uint64_t left = elapsed * uint64_t(m_blocks - sent) / uint64_t(sent) / 1000000u;
    const int filled = m_blocks > 0 ? sent * kBarWidth / m_blocks : kBarWidth;
    char tail[32] = {};
    std::snprintf(tail, sizeof tail, ", %llu s left", static_cast<unsigned long long>(left));
    // The carriage return goes back over the old bar, and the closing escape clears what a longer
    // old line would leave behind.
    m_out("\r[" + std::string(static_cast<size_t>(filled), '#') +
          std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] " + Counts(sent) + tail +
          "\x1b[K");
    m_barOpen = true;
}

void CProgress::OnSaving()
{
    if (m_barOpen) {
        m_out("\n");
        m_barOpen = false;
    }
    if (m_style == ProgressStyle::kJson)
        m_out(JsonObject({JsonMember("event", JsonString("saving")),
                          JsonMember("message", JsonString(kSavingText))}) +
              "\n");
    else
        m_out(std::string(kSavingText) + "\n");
}

void CProgress::End()
{
    // Still open here only when the download broke off before saving; without the break the error
    // text would run on from the bar.
    if (m_barOpen)
        m_out("\n");
    m_barOpen = false;
}
