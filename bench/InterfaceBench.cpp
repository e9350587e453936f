// The interface layer's per-frame update with 40 open forms of 30 components each.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchSetup.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/InterfaceLayer.h"

namespace {

// Building and opening the forms, and the first update, happen before the timed loop, which then
// measures one small change and one update per iteration.
void BM_InterfaceFrame40Forms(benchmark::State& state) {
    BenchInterface layer(nullptr);

    char name[32];
    for (int f = 0; f < 40; f++) {
        snprintf(name, sizeof name, "form%d", f);
        DForm* form = new DForm(name);
        // Eight columns by five rows without overlap: form 39 sits at 770, 480 and ends at 870,
        // 590, inside the 960 x 640 screen.
        form->nPosX = (f % 8) * 110;
        form->nPosY = (f / 8) * 120;
        form->nWidth = 100;
        form->nHeight = 110;
        for (int c = 0; c < 30; c++) {
            snprintf(name, sizeof name, "c%d", c);
            DComponent* comp = new DComponent(name);
            comp->pForm = form;
            // Every third component is a button, so a form has 10 buttons and 20 of the other
            // type.
            comp->byType = c % 3 == 0 ? COMPONENT_BUTTON : COMPONENT_SSPR;
            // Six columns by five rows: component 29 sits at 80, 80 and ends at 96, 98, within the
            // 100 x 110 form.
            comp->nX = (c % 6) * 16;
            comp->nY = (c / 6) * 20;
            comp->nW = 16;
            comp->nH = 18;
            form->pListComp->Add(comp);
        }
        pMainInterface->pListForm->Add(form);
        form->Open(1);
    }
    g_pLayerIF->update(0);  // builds the 40 layers
    // Checked before timing, since a skipped benchmark does not enter its loop.
    if (g_pLayerIF->pListFormLayer->nCount != 40) state.SkipWithError("forms did not open");

    int frame = 0;
    for (auto _ : state) {
        // A window or two changes something every frame: a move and a visibility flip.
        DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[frame % 40]);
        // Form and component advance together: form 0 gets component 0 at frame 0, 10 at frame 40
        // and 20 at frame 80, and the pairs repeat after 120 frames.
        DComponent* comp = static_cast<DComponent*>(form->pListComp->pItems[frame % 30]);
        comp->SetPos(comp->nX, comp->nY + (frame & 1 ? 1 : -1), 0);
        comp->SetVisible(frame & 2);
        g_pLayerIF->update(1.0f / 30);
        frame++;
    }
    state.counters["forms"] = 40;
    // 40 forms of 30 components; both counters are fixed numbers and must follow the loop bounds
    // above.
    state.counters["views"] = 1200;
}
BENCHMARK(BM_InterfaceFrame40Forms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
