/*
 * Brings sprite sheets into the frame cache by one of two routes, chosen by the units digit of
 * g_bySvrLockClient. With a zero digit RqLoadPlist queues a request, the worker fills in its image
 * and parsed sheet, and a later Update makes the texture and registers the frames. With another
 * digit RqLoadPlist does the whole load before it returns, taking up a parse begun by
 * PrefetchPlist if there is one. The request list is shared under the mutex, while m_parsed
 * belongs to the frame thread and its entries are claimed through an atomic state.
 */
#include "world/ASyncPListCenter.h"

#include <chrono>
#include <memory>
#include <vector>

#include "core/xnList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"
#include "login/AccountPacket.h"

ASyncPListCenter theASyncPListCenter;

ASLoadObj::ASLoadObj(const std::string& plist, const std::string& tex, const std::string& full)
    : plistPath(plist), texPath(tex), plistFull(full), texData(nullptr), sheetData(nullptr), loaded(0) {}

// After a successful load only the sheet is left to free here, because Update clears texData when
// it takes the image over. Deleting a null pointer does nothing, so failed requests need no test.
ASLoadObj::~ASLoadObj() {
    delete texData;
    delete sheetData;
}

ASyncPListCenter* ASyncPListCenter::GetInstance() { return &theASyncPListCenter; }

ASyncPListCenter::ASyncPListCenter() : requests(xnList::Create()), m_quit(false) {}

ASyncPListCenter::~ASyncPListCenter() {
    // The worker must be joined first, since the list is then walked and freed without the lock.
    StopWorker();
    for (int i = 0; i < requests->nCount; i++) static_cast<ASLoadObj*>(requests->pItems[i])->release();
    requests->Free();
}

void ASyncPListCenter::_startWorker() {
    // A joinable thread means that the worker was started and not yet joined, so repeated requests
    // share one worker.
    if (m_worker.joinable()) return;
    // The frame cache exists before the worker runs, made here on the frame thread.
    engine::SpriteFrameCache::getInstance();
    // StopWorker leaves this true; without the reset a new worker would leave its loop at once.
    m_quit = false;
    m_worker = std::thread(&ASyncPListCenter::_workerMain, this);
}

void ASyncPListCenter::StopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the worker cannot test m_quit, miss the notification and then go
        // to sleep for good.
        m_quit = true;
    }
    cond.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void ASyncPListCenter::RqLoadPlist(const char* plist, const char* tex) {
    if (!plist || !tex || !*plist) return;
    // A value of 11 loads here at once, a value of 10 goes on to the worker below.
    if (g_bySvrLockClient % 10) {
        auto* frames = engine::SpriteFrameCache::getInstance();
        std::unique_ptr<engine::PlistValue> sheet = _takeParsed(plist);
        // Without a parsed sheet, or with the frames already registered, the cache's own file
        // loader is called and any parse taken is dropped.
        if (!sheet || frames->isSheetLoaded(plist)) {
            frames->addSpriteFramesWithFile(plist, std::string(tex));
            return;
        }
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(tex);
        if (!texture)
            engine::logf(engine::LogLevel::Warn, "sprite sheet %s: no texture %s", plist, tex);
        else
            frames->addSpriteFramesWithDictionary(*sheet, texture, plist);
        return;
    }
    // Paths are resolved here: the worker touches no shared file-lookup state.
    auto* fu = engine::FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(tex);
    const std::string sheetFull = fu->fullPathForFilename(plist);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A sheet is queued once. A tried request still counts until Update takes it out, so only
        // then can the same sheet be queued again.
        for (int i = 0; i < requests->nCount; i++)
            if (static_cast<ASLoadObj*>(requests->pItems[i])->plistPath == plist) return;
        requests->Add(new ASLoadObj(plist, full, sheetFull));
    }
    _startWorker();
    cond.notify_one();
}

void ASyncPListCenter::PrefetchPlist(const char* plist) {
    if (!plist || !*plist || !(g_bySvrLockClient % 10) || m_parsed.count(plist)) return;
    if (engine::SpriteFrameCache::getInstance()->isSheetLoaded(plist)) return;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return;
    // Held by both m_parsed and the loader's job, so the entry lives until the later of the two
    // lets go.
    auto parsed = std::make_shared<Parsed>();
    m_parsed[plist] = parsed;
    engine::TextureCache::getInstance()->runAsync(
        [parsed, full] {
            int idle = Parsed::kIdle;
            if (!parsed->state.compare_exchange_strong(idle, Parsed::kLoader)) return;  // the frame took it
            std::unique_ptr<engine::PlistValue> sheet(new engine::PlistValue());
            std::vector<unsigned char> bytes;
            std::string error;
            if (!engine::FileUtils::readFile(full, bytes) ||
                !engine::PlistValue::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), *sheet, error))
                sheet.reset();
            // The result and kDone are set under the same lock, so a waiter that sees kDone also
            // sees the sheet. A failed read ends in kDone too, with a null sheet, which spares the
            // frame the full wait.
            std::lock_guard<std::mutex> lock(parsed->mutex);
            parsed->sheet = std::move(sheet);
            parsed->state = Parsed::kDone;
            parsed->done.notify_all();
        },
        nullptr);
}

std::unique_ptr<engine::PlistValue> ASyncPListCenter::_takeParsed(const std::string& plist) {
    auto it = m_parsed.find(plist);
    if (it == m_parsed.end()) return nullptr;
    std::shared_ptr<Parsed> parsed = it->second;
    // The entry leaves the map whatever its state, so one parse is handed out at most once.
    m_parsed.erase(it);
    int idle = Parsed::kIdle;
    if (parsed->state.compare_exchange_strong(idle, Parsed::kFrame)) return nullptr;  // not started: parsed here
    std::unique_lock<std::mutex> lock(parsed->mutex);
    // Far longer than a parse takes; past it the frame parses the sheet itself.
    parsed->done.wait_for(lock, std::chrono::seconds(10), [&] { return parsed->state == Parsed::kDone; });
    return std::move(parsed->sheet);
}

void ASyncPListCenter::_workerMain() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!m_quit) {
        ASLoadObj* next = nullptr;
        for (int i = 0; i < requests->nCount && !next; i++) {
            ASLoadObj* r = static_cast<ASLoadObj*>(requests->pItems[i]);
            if (!r->loaded) next = r;
        }
        // With nothing left to try, the wait gives up the mutex until a request or StopWorker
        // wakes it. The loop then tests m_quit and searches again, so a wake without cause changes
        // nothing.
        if (!next) {
            m_idle.notify_all();
            cond.wait(lock);
            continue;
        }
        // The frame thread drops only tried requests, so this one stays while unlocked;
        // the file is read and unpacked without the lock.
        const std::string path = next->texPath, sheetPath = next->plistFull;
        lock.unlock();
        std::unique_ptr<engine::Image> image = engine::Image::loadCompressedTexture(path);
        std::unique_ptr<engine::PlistValue> sheet(new engine::PlistValue());
        std::vector<unsigned char> bytes;
        std::string error;
        // The tests run left to right, so a texture that failed to load saves reading and parsing
        // its sheet.
        if (!image || !image->hasData() || sheetPath.empty() || !engine::FileUtils::readFile(sheetPath, bytes) ||
            !engine::PlistValue::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), *sheet, error))
            sheet.reset();
        lock.lock();
        // Image and sheet are kept together or not at all, which lets Update test texData alone
        // before it uses sheetData.
        next->texData = image && image->hasData() && sheet ? image.release() : nullptr;
        next->sheetData = next->texData ? sheet.release() : nullptr;
        // Set after a failure too: the worker does not try the request again, and Update can drop
        // it.
        next->loaded = 1;
    }
    m_idle.notify_all();
}

bool ASyncPListCenter::WaitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    // An empty list counts as idle at once; false means that the time ran out first.
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (int i = 0; i < requests->nCount; i++)
            if (!static_cast<ASLoadObj*>(requests->pItems[i])->loaded) return false;
        return true;
    });
}

size_t ASyncPListCenter::Pending() const {
    std::lock_guard<std::mutex> lock(mutex);
    return size_t(requests->nCount);
}

int ASyncPListCenter::Update() {
    // Sheets parsed ahead for the loads of a frame that is over: one not started is not parsed.
    for (auto& entry : m_parsed) {
        // Claiming an idle entry makes a loader job that starts later return at once. A job
        // already parsing keeps its own reference and finishes unused.
        int idle = Parsed::kIdle;
        entry.second->state.compare_exchange_strong(idle, Parsed::kFrame);
    }
    m_parsed.clear();
    // Take the tried requests out under the lock; upload and register without it.
    xnList* done = xnList::Create();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Going backwards keeps the remaining indexes valid after a Delete. It also hands over the
        // latest request first: with A and B both tried, done holds B, then A.
        for (int i = requests->nCount - 1; i >= 0; i--) {
            ASLoadObj* r = static_cast<ASLoadObj*>(requests->pItems[i]);
            if (!r->loaded) continue;
            requests->Delete(i);
            done->Add(r);
        }
    }
    int registered = 0;
    for (int i = 0; i < done->nCount; i++) {
        ASLoadObj* r = static_cast<ASLoadObj*>(done->pItems[i]);
        if (r->texData) {
            std::unique_ptr<engine::Image> image(r->texData);
            // The unique_ptr owns the image now; clearing the field keeps the request's destructor
            // from deleting it again.
            r->texData = nullptr;
            engine::Texture2D* texture = new engine::Texture2D();
            if (texture->initWithImage(std::move(image))) {
                texture->setSourcePath(r->texPath);
                texture->autorelease();
                auto* frames = engine::SpriteFrameCache::getInstance();
                // The sheet may have been registered since it was queued; that counts as success
                // and this second texture is not used.
                if (frames->isSheetLoaded(r->plistPath) ||
                    frames->addSpriteFramesWithDictionary(*r->sheetData, texture, r->plistPath))
                    ++registered;
                else
                    engine::logf(engine::LogLevel::Warn, "sheets: cannot read %s", r->plistPath.c_str());
            } else {
                texture->release();
            }
        } else {
            // Also reached when the texture was decoded but its sheet could not be parsed, as
            // texData is null then too.
            engine::logf(engine::LogLevel::Warn, "sheets: cannot load %s", r->texPath.c_str());
        }
        r->release();
    }
    done->Free();
    return registered;
}
