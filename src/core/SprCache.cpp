/*
 * Checks whether a sprite file exists under the resource root and can note its path on the way.
 * The noted paths later tell gFun_ClearSpriteCache which sheets to drop from the engine's frame
 * cache.
 */
#include "core/SprCache.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrameCache.h"

xnList* s_pListSprCache = xnList::Create();

namespace {

const size_t kMaxFullPath = 255;

bool isRemembered(const char* path)
{
    for (int i = 0; i < s_pListSprCache->nCount; i++) {
        if (std::strcmp(static_cast<const char*>(s_pListSprCache->pItems[i]), path) == 0)
            return true;
    }
    return false;
}

} // namespace

bool gfun_CheckSprCache(const char* path, bool remember)
{
    if (!path)
        return false;
    // Noted before the checks below, so a path that turns out to be missing is still on the list.
    if (remember && !isRemembered(path)) {
        char* copy = strdup(path);
        if (copy)
            s_pListSprCache->Add(copy);
    }
    if (!engine::FileUtils::isSafeRelativeName(path))
        return false;
    std::string full = engine::FileUtils::getInstance()->getResourceRoot() + path;
    if (full.size() > kMaxFullPath)
        return false;
    struct stat st;
    // A directory of that name does not count as a file.
    return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void gFun_ClearSpriteCache()
{
    auto* frames = engine::SpriteFrameCache::getInstance();
    while (s_pListSprCache->nCount > 0) {
        // The removed string now belongs to this loop, which frees it after the cache has used it.
        char* path = static_cast<char*>(s_pListSprCache->Delete(0));
        if (path)
            frames->removeSpriteFramesFromFile(path);
        std::free(path);
    }
}
