#include "engine/render/TextureCache.h"

#include <climits>
#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "engine/resources/PixelPool.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_loader.joinable()) m_loader.join();
    // Targets still pending are released without a callback. A texture whose context is
    // gone only frees its memory.
    for (auto& r : m_requests)
        if (r.target) r.target->release();
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string path = keyFor(name);
    if (path.empty()) {
        logf(LogLevel::Warn, "texture cache: no picture %s", name.c_str());
        return nullptr;
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second;
    bool found = false;
    std::unique_ptr<Image> img = takeLoaderDecode(path, &found);
    if (!found) {
        img = Image::loadFile(path);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_decodes;
    }
    if (!img) return nullptr;
    Texture2D* texture = makeTexture(path, std::move(img));
    // A load at once is drawn on this frame: uploaded now, its pixels leave memory before the
    // frame decodes the next picture, which then takes their pages instead of faulting in
    // fresh ones (a map's first frame loads a dozen sheets).
    if (m_uploadAtOnce)
        if (RenderBackend* backend = RenderBackend::active()) backend->prepareTexture(texture);
    return texture;
}

size_t TextureCache::uploadPending(size_t most) {
    RenderBackend* backend = RenderBackend::active();
    size_t done = 0;
    for (auto it = m_textures.begin(); backend && done < most && it != m_textures.end(); ++it)
        if (it->second->name() == 0 && it->second->pendingImage()) {
            backend->prepareTexture(it->second);
            ++done;
        }
    return done;
}

Texture2D* TextureCache::makeTexture(const std::string& path, std::unique_ptr<Image> image) {
    auto* tex = new Texture2D;
    tex->initWithImage(std::move(image));
    tex->setSourcePath(path);
    m_textures[path] = tex;
    return tex;
}

std::unique_ptr<Image> TextureCache::takeLoaderDecode(const std::string& path, bool* found) {
    *found = false;
    if (!m_loader.joinable()) return nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (auto q = m_queue.begin(); q != m_queue.end(); ++q)
        if (q->path == path) {
            // Not started: decoded by the caller instead, and its requests find it cached.
            m_queue.erase(q);
            if (m_queue.empty() && m_jobs.empty() && !m_busy) m_idle.notify_all();
            return nullptr;
        }
    // While the loader decodes it, the frame thread decodes the last of the pictures that
    // loads at once will soon ask for, so a run of such loads decodes two at a time (other
    // pictures stay the loader's: they are not this frame's work). The wait is far longer
    // than any picture takes: a loader that never ends leaves the decode to the caller
    // rather than hanging the frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_inFlight == path) {
        auto soon = m_queue.begin();
        while (soon != m_queue.end() && soon->soon) ++soon;
        if (soon != m_queue.begin()) {
            --soon;
            const std::string other = soon->path;
            m_queue.erase(soon);
            lock.unlock();
            std::unique_ptr<Image> img = Image::loadFile(other);
            lock.lock();
            ++m_decodes;
            m_done.push_back({other, std::move(img)});
            if (m_queue.empty() && m_jobs.empty() && !m_busy) m_idle.notify_all();
            continue;
        }
        if (m_decoded.wait_until(lock, deadline) == std::cv_status::timeout && m_inFlight == path) return nullptr;
    }
    for (auto d = m_done.begin(); d != m_done.end(); ++d)
        if (d->path == path) {
            std::unique_ptr<Image> image = std::move(d->image);
            m_done.erase(d);
            *found = true;
            return image;
        }
    return nullptr;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture || key.empty()) return;
    texture->retain();
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_textures[key] = texture;
    }
}

void TextureCache::addImageAsync(const std::string& name, Ref* target, Callback callback) {
    std::string path = keyFor(name);
    Request r;
    r.path = path;
    r.target = target;
    r.callback = std::move(callback);
    r.id = m_nextId++;
    if (target) target->retain();
    bool cached = !path.empty() && m_textures.count(path);
    m_requests.push_back(std::move(r));
    if (!path.empty() && !cached) queueDecode(path, false);
    // Missing and cached pictures complete at the next frame like the others, never inside
    // the call, so callers see one order of events.
    scheduleSelf();
}

void TextureCache::prefetchImage(const std::string& name) {
    const std::string path = keyFor(name);
    if (path.empty() || m_textures.count(path)) return;
    queueDecode(path, true);
    // Its decode becomes a cached texture at a later update(), when nothing took it before.
    scheduleSelf();
}

Texture2D* TextureCache::prefetchedImage(const std::string& name) {
    const std::string path = keyFor(name);
    if (path.empty()) return nullptr;
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool onItsWay = m_inFlight == path;
        for (const auto& q : m_queue) onItsWay = onItsWay || q.path == path;
        for (const auto& d : m_done) onItsWay = onItsWay || d.path == path;
        if (!onItsWay) return nullptr;
    }
    return addImage(name);
}

void TextureCache::queueDecode(const std::string& path, bool soon) {
    ensureLoader();
    {
        // One decode serves every request for a picture that is already on its way; a picture
        // wanted soon goes after the others wanted soon, before the rest.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_inFlight == path) return;
        for (const auto& d : m_done)
            if (d.path == path) return;
        auto at = m_queue.begin();
        while (at != m_queue.end() && at->soon) {
            if (at->path == path) return;
            ++at;
        }
        // Erasing from a deque invalidates its iterators, so the place is kept as an index;
        // the erased entry never lies before it.
        const size_t place = size_t(at - m_queue.begin());
        for (auto q = at; q != m_queue.end(); ++q)
            if (q->path == path) {
                if (!soon) return;
                m_queue.erase(q);
                break;
            }
        if (soon) m_queue.insert(m_queue.begin() + std::ptrdiff_t(place), {path, true});
        else m_queue.push_back({path, false});
    }
    m_wake.notify_one();
}

void TextureCache::runAsync(std::function<void()> work, std::function<void()> done) {
    ensureLoader();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({std::move(work), std::move(done)});
    }
    ++m_jobsPending;
    m_wake.notify_one();
    scheduleSelf();
}

void TextureCache::scheduleSelf() {
    Scheduler* s = Director::getInstance()->getScheduler();
    if (s && !s->isUpdateScheduled(this)) s->scheduleUpdate(this, INT_MIN, false, [this](float) { update(); });
}

void TextureCache::cancelAsync(Ref* target) {
    if (!target) return;
    for (auto& r : m_requests)
        if (r.target == target) {
            r.callback = nullptr;
            r.target = nullptr;
            target->release();
        }
}

void TextureCache::ensureLoader() {
    if (m_loader.joinable()) return;
    m_loader = std::thread([this] { loaderMain(); });
}

void TextureCache::loaderMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty() || !m_jobs.empty(); });
        if (m_quit) return;
        if (!m_jobs.empty()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            if (job.work) job.work();
            lock.lock();
            m_busy = false;
            m_jobsDone.push_back(std::move(job));
            if (m_queue.empty() && m_jobs.empty()) m_idle.notify_all();
            continue;
        }
        std::string path = m_queue.front().path;
        m_queue.pop_front();
        m_busy = true;
        m_inFlight = path;
        lock.unlock();
        std::unique_ptr<Image> img = Image::loadFile(path);  // no graphics calls here
        lock.lock();
        m_busy = false;
        m_inFlight.clear();
        ++m_decodes;
        m_done.push_back({path, std::move(img)});
        m_decoded.notify_all();
        if (m_queue.empty() && m_jobs.empty()) m_idle.notify_all();
    }
}

bool TextureCache::waitForLoader(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && m_jobs.empty() && !m_busy; });
}

size_t TextureCache::decodedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decodes;
}

size_t TextureCache::pendingAsync() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size() + m_jobsPending + m_queue.size() + (m_inFlight.empty() ? 0 : 1) + m_done.size();
}

int TextureCache::update() {
    std::vector<Decoded> done;
    std::vector<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done.swap(m_done);
        jobs.swap(m_jobsDone);
    }
    // A done step may queue more work: the count drops before it runs.
    for (Job& job : jobs) {
        --m_jobsPending;
        if (job.done) job.done();
    }
    for (auto& d : done) {
        if (!d.image || m_textures.count(d.path)) continue;
        makeTexture(d.path, std::move(d.image));
    }
    // A request is ready once its picture is neither queued nor being decoded: cached by
    // now, or failed. Callbacks may add or cancel requests, so ready ones are taken out first.
    std::vector<Request> ready;
    std::vector<Request> waiting;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& r : m_requests) {
            bool pending = !r.path.empty() && !m_textures.count(r.path) && r.path == m_inFlight;
            for (const auto& q : m_queue) pending = pending || q.path == r.path;
            // Decoded since this update took the finished ones: the next update makes it.
            for (const auto& d : m_done) pending = pending || (d.path == r.path && !m_textures.count(r.path));
            if (pending) waiting.push_back(std::move(r));
            else ready.push_back(std::move(r));
        }
        m_requests.swap(waiting);
    }
    // Textures are picked (and held) before any callback runs: a callback may drop the
    // cache's entry, and a second request for the same picture must still get it.
    std::vector<Texture2D*> textures(ready.size(), nullptr);
    for (size_t i = 0; i < ready.size(); ++i) {
        auto it = ready[i].path.empty() ? m_textures.end() : m_textures.find(ready[i].path);
        if (it != m_textures.end()) {
            textures[i] = it->second;
            textures[i]->retain();
        }
    }
    int called = 0;
    for (size_t i = 0; i < ready.size(); ++i) {
        Request& r = ready[i];
        bool orphaned = r.target && r.target->getReferenceCount() == 1;
        if (r.callback && !orphaned) {
            r.callback(textures[i]);
            ++called;
        }
        if (r.target) r.target->release();
    }
    for (Texture2D* t : textures)
        if (t) t->release();
    // Prefetched pictures have no request: the cache runs until they are cached too.
    if (pendingAsync() == 0) {
        Scheduler* s = Director::getInstance()->getScheduler();
        if (s) s->unscheduleUpdate(this);
    }
    return called;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    std::string path = keyFor(name);
    it = path.empty() ? m_textures.end() : m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();)
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    Texture2D* t = textureForKey(name);
    if (t) removeTexture(t);
}

void TextureCache::removeUnusedTextures(bool giveBack) {
    size_t dropped = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();)
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
            ++dropped;
        } else {
            ++it;
        }
#ifdef __GLIBC__
    // Pixels are the process's largest blocks: without a trim the allocator keeps their
    // pages after a scene or a window let them go, and the resident size never falls.
    if (dropped && giveBack) malloc_trim(0);
#endif
    if (giveBack) PixelPool::trim();
}

void TextureCache::retainTexturesInUse(std::vector<Texture2D*>& out) {
    for (auto& t : m_textures)
        if (t.second->getReferenceCount() > 1) {
            t.second->retain();
            out.push_back(t.second);
        }
}

void TextureCache::removeAllTextures() {
    for (auto& t : m_textures) t.second->release();
    m_textures.clear();
}

void TextureCache::reloadAllTextures() {
    for (auto& t : m_textures) {
        t.second->forgetGpu();
        if (!t.second->reload()) logf(LogLevel::Warn, "texture cache: cannot reload %s", t.first.c_str());
    }
}

} // namespace engine
