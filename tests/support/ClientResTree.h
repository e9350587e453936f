#pragma once
#include <string>

#include "engine/base/FileUtils.h"

// Points the file utilities at the client's own resource tree for the life of the object:
// the pictures assetgen wrote as the root, the tables and forms of assets/res behind them.
class ClientResTree {
public:
    ClientResTree() {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        m_packaged = fu->getPackagedRoot();
        fu->setResourceRoot(DUSKMERE_GENERATED_RES);
        fu->setPackagedRoot(DUSKMERE_ASSETS);
    }
    ~ClientResTree() {
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(m_root);
        fu->setPackagedRoot(m_packaged);
    }
    ClientResTree(const ClientResTree&) = delete;
    ClientResTree& operator=(const ClientResTree&) = delete;

private:
    std::string m_root, m_packaged;
};
