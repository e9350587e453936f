// One engine frame (scheduler, actions, visit, pool drain) over scenes of many nodes.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {

void BM_FrameWithMovingNodes(benchmark::State& state) {
    using namespace engine;
    Clock::setManual(true, 1000000);
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(float(i % 100), float(i / 100));
        // Mixed z so the sort has work after every reorder.
        scene->addChild(n, i % 7);
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
        n->schedule([](float) {}, "tick");
    }
    for (auto _ : state) director->stepFrame();
    state.SetItemsProcessed(state.iterations() * count);
    director->reset();
    Clock::setManual(false);
}

} // namespace

BENCHMARK(BM_FrameWithMovingNodes)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
