#pragma once
#include <deque>
#include <string>

// Sprite sheets the map objects asked for, put into the sprite-frame cache on the frame
// thread a few per frame so a crowd of new monsters does not stall one frame.
class ASyncPListCenter {
public:
    static constexpr int kSheetsPerFrame = 2;
    static ASyncPListCenter* GetInstance();

    // Queues a sheet unless it is loaded or already queued.
    void Request(const std::string& plist);
    // Per-frame step: loads up to kSheetsPerFrame queued sheets.
    void Update();
    size_t Pending() const { return m_queue.size(); }

private:
    std::deque<std::string> m_queue;
};
