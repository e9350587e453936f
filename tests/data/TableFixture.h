#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "support/GbkText.h"

// Points the resource root at the table fixtures for the test and restores it after.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        m_root = fu->getResourceRoot();
        fu->setResourceRoot(DUSKMERE_FIXTURES "/tables");
    }
    void TearDown() override { engine::FileUtils::getInstance()->setResourceRoot(m_root); }

private:
    std::string m_root;
};
