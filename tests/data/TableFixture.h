#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xnList.h"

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

// The values of a list of integers, for comparison.
inline std::vector<int> IntsOf(const xnList* list) {
    std::vector<int> v;
    for (int i = 0; i < list->nCount; ++i) v.push_back(xnListGetInt(list, i));
    return v;
}

// The record at index i of a list, as type R.
template <class R>
R* ItemOf(const xnList* list, int i) {
    return static_cast<R*>(list->pItems[i]);
}
