// A simulated reader's open connection: every output report comes back as
// the next input report, and a reader with a card presents it now and then.
#ifndef KORVO_HID_SIM_LOOPBACK_CONNECTION_H
#define KORVO_HID_SIM_LOOPBACK_CONNECTION_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "hid/common/backend.h"
#include "sim_card.h"

namespace korvo_hid {

class LoopbackConnection : public Connection {
public:
    // Reports written but not yet read; a reader that is never read from
    // stops taking reports once this many are waiting.
    static constexpr size_t kMaxPending = 16;

    LoopbackConnection() = default;
    // A reader with `card` held to it: its frame comes in unasked, after the
    // reports written, at the card's interval from now on.
    explicit LoopbackConnection(const SimCard& card);

    HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                    int32_t& sent) override;
    HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) override;
    void Close() override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> pending_;
    bool closed_ = false;
    std::optional<CardPresentations> card_;
};

}  // namespace korvo_hid

#endif
