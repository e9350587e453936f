#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "state/UserData.h"
#include "support/TestClock.h"

// A player record over the test trees: tables from tests/fixtures/tables, scripts from
// tests/fixtures/res (the record loads them once per process when it is built).
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        m_paths = fu->getSearchPaths();
        fu->setResourceRoot(DUSKMERE_FIXTURES);
        fu->setSearchPaths({"tables", "res"});
        player = new UserData();
        pChar = player;
    }
    void TearDown() override {
        delete player;
        pChar = nullptr;
        auto* fu = engine::FileUtils::getInstance();
        fu->setSearchPaths(m_paths);
        fu->setResourceRoot(m_root);
    }

    TestClock clock;
    UserData* player = nullptr;

private:
    std::string m_root;
    std::vector<std::string> m_paths;
};
