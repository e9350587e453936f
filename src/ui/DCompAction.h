#pragma once

class DComponent;
namespace engine { class Node; }

// Runs the component's pending action code (byAction) on its view and clears the code.
// Codes 11 and 50 wait, still set, until the view runs no action; unknown codes only
// clear. Returns whether the code was taken. The form layer calls it for components that
// have a view.
bool gfun_RunCompAction(DComponent* pComp, engine::Node* pView);
