#include "engine/render/TextureCache.h"

#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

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
    std::unique_ptr<Image> img = Image::loadFile(path);
    if (!img) return nullptr;
    auto* tex = new Texture2D;
    tex->initWithImage(std::move(img));
    tex->setSourcePath(path);
    m_textures[path] = tex;
    return tex;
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
    if (!path.empty() && !cached) {
        ensureLoader();
        {
            // One decode serves every request for a picture that is already on its way.
            std::lock_guard<std::mutex> lock(m_mutex);
            bool onItsWay = m_inFlight == path;
            for (const auto& q : m_queue) onItsWay = onItsWay || q == path;
            if (!onItsWay) m_queue.push_back(path);
        }
        m_wake.notify_one();
    }
    // Missing and cached pictures complete at the next frame like the others, never inside
    // the call, so callers see one order of events.
    scheduleSelf();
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
        std::string path = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        m_inFlight = path;
        lock.unlock();
        std::unique_ptr<Image> img = Image::loadFile(path);  // no graphics calls here
        lock.lock();
        m_busy = false;
        m_inFlight.clear();
        m_done.push_back({path, std::move(img)});
        if (m_queue.empty() && m_jobs.empty()) m_idle.notify_all();
    }
}

bool TextureCache::waitForLoader(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && m_jobs.empty() && !m_busy; });
}

size_t TextureCache::pendingAsync() const { return m_requests.size() + m_jobsPending; }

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
        auto* tex = new Texture2D;
        tex->initWithImage(std::move(d.image));
        tex->setSourcePath(d.path);
        m_textures[d.path] = tex;
    }
    // A request is ready once its picture is neither queued nor being decoded: cached by
    // now, or failed. Callbacks may add or cancel requests, so ready ones are taken out first.
    std::vector<Request> ready;
    std::vector<Request> waiting;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& r : m_requests) {
            bool pending = !r.path.empty() && !m_textures.count(r.path) && r.path == m_inFlight;
            for (const auto& q : m_queue) pending = pending || q == r.path;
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
    if (m_requests.empty() && m_jobsPending == 0) {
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

void TextureCache::removeUnusedTextures() {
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
    if (dropped) malloc_trim(0);
#endif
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
