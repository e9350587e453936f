#pragma once
#include <condition_variable>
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
    void _startWorker();
    void _workerMain();

    std::condition_variable m_idle;
    std::thread m_worker;
    bool m_quit;
};

// The one instance; constructing it starts nothing: the worker starts at the first
// asynchronous request, on the frame thread.
extern ASyncPListCenter theASyncPListCenter;
