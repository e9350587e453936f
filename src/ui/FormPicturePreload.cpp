/*
 * Requests by form, picture or sheet end as retained textures in one list, which UploadAhead walks
 * to hand their pixels to the render backend in portions. Names already asked for, pictures and
 * sheets alike, share another list that keeps repeats from starting new loads until ReleaseAll
 * empties it. Loads in flight keep the object alive, so the sheet callbacks compare the reference
 * count with the in-flight counters to learn whether an outside owner remains.
 */
#include "ui/FormPicturePreload.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/SprCache.h"
#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/resources/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

FormPicturePreload* FormPicturePreload::create() { return engine::createAutoreleased<FormPicturePreload>(); }

FormPicturePreload::~FormPicturePreload() { ReleaseAll(); }

void FormPicturePreload::RequestForm(const char* szForm) {
    DForm* form = pMainInterface && szForm ? pMainInterface->GetDForm(szForm) : nullptr;
    if (!form) return;
    if (form->szSprName && form->szSprName[0]) _Request(std::string("ui/") + form->szSprName);
    for (int i = 0; i < form->pListComp->nCount; i++) {
        const DComponent* c = static_cast<const DComponent*>(form->pListComp->pItems[i]);
        // A map guide names its picture without the folder.
        if (c->byType != COMPONENT_MAPGUIDE && c->szSprName && c->szSprName[0])
            _Request(std::string("ui/") + c->szSprName);
    }
}

// These filters apply to form pictures only; RequestPicture goes straight to _Decode and so
// accepts a JPEG. A name already registered as a sheet frame needs no file of its own.
void FormPicturePreload::_Request(const std::string& path) {
    if (path.find(".jpg") != std::string::npos) return;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(path)) return;
    _Decode(path);
}

void FormPicturePreload::RequestPicture(const std::string& path) { _Decode(path); }

void FormPicturePreload::RequestSheet(const std::string& plist) {
    if (plist.empty() || engine::SpriteFrameCache::getInstance()->isSheetLoaded(plist)) return;
    if (std::find(m_asked.begin(), m_asked.end(), plist) != m_asked.end()) return;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return;
    m_asked.push_back(plist);
    // Shared by both closures: the loader fills it and the completion reads it. It stays empty
    // when the file cannot be read or parsed, and then nothing is decoded. The loader part touches
    // no member, so the lists and counters need no lock.
    auto texture = std::make_shared<std::string>();
    // Kept until the sheet is read; let go meanwhile (only the reads hold it), it asks for
    // nothing more.
    retain();
    ++m_reading;
    engine::TextureCache::getInstance()->runAsync(
        [full, plist, texture] {
            std::vector<unsigned char> bytes;
            engine::PlistValue sheet;
            std::string error;
            if (engine::FileUtils::readFile(full, bytes) &&
                engine::PlistValue::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sheet, error))
                *texture = engine::SpriteFrameCache::textureNameOf(plist, sheet);
        },
        [this, texture] {
            --m_reading;
            // This read has already left m_reading but its own retain still counts, hence the + 1.
            // With nothing else in flight, a count of 1 means no owner is left and 2 means there
            // is one.
            const bool owned = getReferenceCount() > m_reading + 1 + m_decoding + m_sheetsOnTheirWay;
            if (!texture->empty() && owned) _Decode(*texture);
            // Has to stay last: it may drop the final reference and destroy the object.
            release();
        });
}

void FormPicturePreload::RequestSheetFrames(const std::string& plist) {
    if (plist.empty() || std::find(m_asked.begin(), m_asked.end(), plist) != m_asked.end()) return;
    m_asked.push_back(plist);
    m_sheetQueue.push_back(plist);
    _NextSheetFrames();
}

void FormPicturePreload::_NextSheetFrames() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    while (m_sheetsOnTheirWay < kSheetsOnTheirWay && !m_sheetQueue.empty()) {
        const std::string plist = m_sheetQueue.front();
        m_sheetQueue.erase(m_sheetQueue.begin());
        // A sheet refused here takes no slot; the loop moves on to the next one.
        if (!gfun_CheckSprCache(plist.c_str(), true)) continue;
        ++m_sheetsOnTheirWay;
        frames->addSpriteFramesAsync(plist, this, [this, plist](bool loaded) {
            // The loads on their way hold this, each once: with no other hold it was let
            // go, and it asks for nothing more.
            const bool owned = getReferenceCount() > m_sheetsOnTheirWay + m_reading + m_decoding;
            // Lowered only after the test above, which includes this load's own hold: two loads
            // without an owner give 2 > 2, which is false.
            --m_sheetsOnTheirWay;
            if (!owned) return;
            if (loaded) _Hold(engine::SpriteFrameCache::getInstance()->sheetTexture(plist));
            // Reached after a failed load as well, so one bad sheet does not stall the queue.
            _NextSheetFrames();
        });
    }
}

void FormPicturePreload::_Hold(engine::Texture2D* texture) {
    // One retain per texture, however many names lead to it, matches the single release in
    // ReleaseAll.
    if (!texture || std::find(m_held.begin(), m_held.end(), texture) != m_held.end()) return;
    texture->retain();
    m_held.push_back(texture);
}

size_t FormPicturePreload::UploadAhead(size_t bytes) {
    engine::RenderBackend* backend = engine::RenderBackend::active();
    size_t spent = 0;
    for (engine::Texture2D* t : m_held) {
        // The budget is tested before each upload: with 100 bytes allowed and pictures of 60
        // bytes, two are uploaded and 120 is returned.
        if (!backend || spent >= bytes) break;
        const engine::Image* pixels = t->pendingImage();
        if (!pixels || t->name() != 0) continue;
        spent += pixels->data().size();
        backend->prepareTexture(t);
    }
    return spent;
}

size_t FormPicturePreload::PendingUploads() const {
    size_t n = 0;
    for (const engine::Texture2D* t : m_held)
        if (t->pendingImage() && t->name() == 0) ++n;
    return n;
}

void FormPicturePreload::_Decode(const std::string& path) {
    if (std::find(m_asked.begin(), m_asked.end(), path) != m_asked.end()) return;
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    // Remembered only once the file is found, so a missing picture is looked for again on the next
    // request.
    m_asked.push_back(path);
    // The cache keeps the target until the picture is there; a preload let go meanwhile
    // (nothing else holds it) gets no callback.
    ++m_decoding;
    engine::TextureCache::getInstance()->addImageAsync(path, this, [this](engine::Texture2D* tex) {
        --m_decoding;
        _Hold(tex);
    });
}

void FormPicturePreload::ReleaseAll() {
    for (engine::Texture2D* t : m_held) t->release();
    m_held.clear();
    m_asked.clear();
    m_sheetQueue.clear();
    engine::SpriteFrameCache::getInstance()->cancelAsync(this);
    // m_reading and m_decoding are left alone, since their callbacks may still come and lower
    // them; an unsigned counter reset to 0 would wrap.
    m_sheetsOnTheirWay = 0;
}
