/*
 * Finds forms in the global interface and components within a form, and records each failed name
 * in one static log. Every miss goes through Report, whichever lookup met it.
 */
#include "ui/FormLookup.h"

#include <set>

#include "engine/base/Log.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

struct MissLog {
    std::vector<std::string> order;
    std::set<std::string> seen;
};

MissLog& Log() {
    static MissLog log;
    return log;
}

void Report(const std::string& what) {
    MissLog& log = Log();
    // The set tells whether a name is new and the vector keeps the order; a second miss of the
    // same name returns here, before it is logged again.
    if (!log.seen.insert(what).second) return;
    log.order.push_back(what);
    engine::logf(engine::LogLevel::Warn, "interface: %s is missing; its window stays inert", what.c_str());
}

}  // namespace

DForm* FormLookup::Form(const char* name) {
    if (!name) return nullptr;
    DForm* form = pMainInterface ? pMainInterface->GetDForm(name) : nullptr;
    if (!form) Report(name);
    return form;
}

DComponent* FormLookup::Comp(DForm* form, const char* name) {
    if (!form || !name) return nullptr;
    DComponent* comp = form->GetComponent(name);
    if (!comp) Report(std::string(form->szName ? form->szName : "") + "/" + name);
    return comp;
}

DComponent* FormLookup::Comp(const char* formName, const char* name) {
    return Comp(Form(formName), name);
}

DForm* FormLookup::Complete(const char* formName, std::initializer_list<const char*> comps) {
    DForm* form = Form(formName);
    bool whole = form != nullptr;
    // The loop goes on after a miss, so one call reports all the absent components.
    for (const char* name : comps)
        if (form && !Comp(form, name)) whole = false;
    return whole ? form : nullptr;
}

const std::vector<std::string>& FormLookup::Misses() { return Log().order; }

// With the set emptied too, a name reported before is logged again at its next miss.
void FormLookup::Clear() {
    Log().order.clear();
    Log().seen.clear();
}
