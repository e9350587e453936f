#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Image;
class Ref;
class Texture2D;

// Textures by resolved path. Synchronous adds decode at once; asynchronous adds decode on
// one loader thread and complete on the frame thread (the cache runs itself from the
// Director's scheduler while work is pending, or update() is called directly), where the
// texture is made, cached and handed to the callback.
//
// The target of an asynchronous add is retained until its callback has run, so it lives
// that long; when by then nothing but the request holds it (its owner let it go) the
// request is cancelled with it: no callback, and the target goes. cancelAsync() cancels
// explicitly.
class TextureCache {
public:
    using Callback = std::function<void(Texture2D* texture)>;  // null texture: load failed

    static TextureCache* getInstance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture for a resource name, loading it now if needed; null when the file
    // is missing or cannot be decoded. A picture already asked for asynchronously is not
    // decoded twice: one still queued is taken off the loader's queue and decoded here, one
    // the loader is decoding is waited for (bounded), and one it has decoded is taken over.
    Texture2D* addImage(const std::string& name);
    // Whether addImage uploads what it loads at once (the default) or leaves it to the
    // texture's first draw or to uploadPending(): off while nothing loaded then is drawn.
    void setUploadAtOnce(bool atOnce) { m_uploadAtOnce = atOnce; }
    // Uploads at most `most` cached textures that wait for their first upload; how many.
    size_t uploadPending(size_t most);
    // Adds a texture made elsewhere under a key of the caller's (retained).
    void addTexture(const std::string& key, Texture2D* texture);
    void addImageAsync(const std::string& name, Ref* target, Callback callback);
    // A picture that a load at once will soon ask for (a sheet of a figure about to be
    // drawn): decoded on the loader before the pictures asked for otherwise, and the frame
    // that waits for one of these decodes the last of them meanwhile.
    void prefetchImage(const std::string& name);
    // The texture of a picture asked for with prefetchImage, for a load at once that should
    // not decode it again: cached already, or taken from the loader now as addImage takes it
    // (and cached). Null for a picture that is neither cached nor on its way.
    Texture2D* prefetchedImage(const std::string& name);
    // Work of the caller's for the loader thread (files read and decoded; no graphics calls),
    // then `done` on the frame thread at a later update(): one queue and one thread for
    // every load that must stay off the frame.
    void runAsync(std::function<void()> work, std::function<void()> done);
    // Cancels every pending asynchronous add of the target; none of them calls back.
    void cancelAsync(Ref* target);
    // Completes finished asynchronous adds (frame thread); returns how many called back.
    int update();
    // Tests: waits (bounded) until the loader has decoded everything queued.
    bool waitForLoader(std::chrono::milliseconds timeout);
    // Requests, jobs and decodes (prefetched pictures too) not completed on the frame thread.
    size_t pendingAsync() const;

    Texture2D* textureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops textures that only the cache holds, and gives the freed pages back to the system
    // unless the caller is about to load more on the same frame (the loads then reuse them
    // instead of faulting fresh pages in; a later call gives back what is left).
    void removeUnusedTextures(bool giveBack = true);
    // Retains every cached texture that something besides the cache uses and appends it to
    // `out`: what a change of scenery holds so that no purge meanwhile drops what comes back.
    void retainTexturesInUse(std::vector<Texture2D*>& out);
    void removeAllTextures();
    // After a lost graphics context: every texture reads its file again (pictures made in
    // memory upload from their kept pixels) on its next use.
    void reloadAllTextures();
    size_t size() const { return m_textures.size(); }
    // Pictures decoded for this cache so far, at once or on the loader.
    size_t decodedCount() const;

private:
    struct Request {
        std::string path;
        Ref* target = nullptr;
        Callback callback;
        uint64_t id = 0;
    };
    struct Decoded {
        std::string path;
        std::unique_ptr<Image> image;
    };
    struct Job {
        std::function<void()> work, done;
    };
    std::string keyFor(const std::string& name) const;
    void ensureLoader();
    void loaderMain();
    void scheduleSelf();
    void queueDecode(const std::string& path, bool soon);
    // Frame thread: the loader's decode of the path when it is under way or done; null when
    // it is neither (then the caller decodes the path itself).
    std::unique_ptr<Image> takeLoaderDecode(const std::string& path, bool* found);
    Texture2D* makeTexture(const std::string& path, std::unique_ptr<Image> image);

    std::map<std::string, Texture2D*> m_textures;  // retained
    std::vector<Request> m_requests;               // frame thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle, m_decoded;
    struct Queued {
        std::string path;
        bool soon;  // prefetched: ahead of the others
    };
    std::deque<Queued> m_queue;  // paths to decode
    std::vector<Decoded> m_done;
    std::deque<Job> m_jobs;            // runAsync work not yet started
    std::vector<Job> m_jobsDone;       // worked, waiting for the frame thread
    size_t m_jobsPending = 0;          // frame thread: run but not yet done
    std::string m_inFlight;  // path the loader is decoding
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_loader;
    uint64_t m_nextId = 1;
    bool m_uploadAtOnce = true;
    size_t m_decodes = 0;  // under m_mutex
};

} // namespace engine
