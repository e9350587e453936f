#include "world/ASyncPListCenter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"

ASyncPListCenter* ASyncPListCenter::GetInstance() {
    static ASyncPListCenter center;
    return &center;
}

void ASyncPListCenter::Request(const std::string& plist) {
    if (engine::SpriteFrameCache::getInstance()->isSheetLoaded(plist)) return;
    if (std::find(m_queue.begin(), m_queue.end(), plist) != m_queue.end()) return;
    m_queue.push_back(plist);
}

void ASyncPListCenter::Update() {
    for (int i = 0; i < kSheetsPerFrame && !m_queue.empty(); ++i) {
        const std::string plist = m_queue.front();
        m_queue.pop_front();
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist))
            engine::logf(engine::LogLevel::Warn, "sheets: cannot load %s", plist.c_str());
    }
}
