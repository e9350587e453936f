#include "data/TableLoadList.h"

#include <algorithm>

namespace {

std::vector<TableLoadStep> sortedSteps() {
    std::vector<TableLoadStep> steps = {
        // Skills, states, items, equipment, mall and shop, quests, VIP, awards, crafting.

        // Mounts, pets, positions, monsters, maps, dungeons, titles and the other tables.
    };
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TableLoadStep& a, const TableLoadStep& b) { return a.order < b.order; });
    return steps;
}

} // namespace

const std::vector<TableLoadStep>& GetTableLoadList() {
    static const std::vector<TableLoadStep> steps = sortedSteps();
    return steps;
}

void LoadTableList() {
    for (const TableLoadStep& step : GetTableLoadList()) step.load(step.path);
}
