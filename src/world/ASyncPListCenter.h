#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Ref.h"

struct xnList;
namespace engine { class Image; class PlistValue; }

// One requested sprite sheet: decoded by the worker, handed over on the frame thread.
class ASLoadObj : public engine::Ref {
public:
    ASLoadObj(const std::string& plist, const std::string& tex, const std::string& plistFull);
    ~ASLoadObj() override;

    std::string plistPath;
    std::string texPath;       // resolved full path
    std::string plistFull;     // resolved full path of the sheet
    engine::Image* texData;    // owned; null until loaded or when loading failed
    engine::PlistValue* sheetData;  // owned; the parsed sheet, read by the worker too
    uint8_t loaded;            // written under the center's mutex
};

// Character sprite sheets: the worker reads and decodes the textures, the frame thread
// makes the textures and registers the frames. The units digit of g_bySvrLockClient
// chooses plain synchronous loading instead.
class ASyncPListCenter {
public:
    static ASyncPListCenter* GetInstance();
    ASyncPListCenter();
    virtual ~ASyncPListCenter();
    ASyncPListCenter(const ASyncPListCenter&) = delete;
    ASyncPListCenter& operator=(const ASyncPListCenter&) = delete;

    // Frame thread. Texture path relative to the resource root.
    void RqLoadPlist(const char* plist, const char* tex);
    // Frame thread, while sheets load at once: a sheet that a load at once will ask for on
    // this frame is read and parsed on the texture loader meanwhile, and that load takes the
    // parsed sheet (waiting, bounded, for a parse under way; parsing itself one not started).
    // What this frame's loads did not take is let go at the next Update().
    void PrefetchPlist(const char* plist);
    // Frame thread, once a frame: hands over every decoded sheet; how many were registered.
    int Update();
    // Requests not yet handed over.
    size_t Pending() const;
    // Tests and benchmarks: waits (bounded) until the worker has tried every request.
    bool WaitIdle(int timeoutMs);
    // Stops and joins the worker; a later asynchronous request starts it again.
    void StopWorker();

    xnList* requests;   // owned ASLoadObj*, arrival order
    std::condition_variable cond;
    mutable std::mutex mutex;

private:
    // One sheet parsed ahead: whoever moves state from idle first parses it.
    struct Parsed {
        enum { kIdle, kLoader, kDone, kFrame };
        std::atomic<int> state{kIdle};
        std::mutex mutex;
        std::condition_variable done;
        std::unique_ptr<engine::PlistValue> sheet;  // null when unreadable
    };
    void _startWorker();
    void _workerMain();
    // The sheet's parse from the loader when it has it or is making it; null otherwise.
    std::unique_ptr<engine::PlistValue> _takeParsed(const std::string& plist);

    std::map<std::string, std::shared_ptr<Parsed>> m_parsed;  // frame thread

    std::condition_variable m_idle;
    std::thread m_worker;
    bool m_quit;
};

// The one instance; constructing it starts nothing: the worker starts at the first
// asynchronous request, on the frame thread.
extern ASyncPListCenter theASyncPListCenter;
