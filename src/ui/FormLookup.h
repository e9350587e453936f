#pragma once
#include <initializer_list>
#include <string>
#include <vector>

class DForm;
class DComponent;

// The lookups of the window constructors. A form or component that the interface file
// lacks is logged once, the window keeps a null pointer and stays inert; every miss is
// also kept, in order, so a check of a resource tree can name all of them at once.
class FormLookup {
public:
    static DForm* Form(const char* szForm);
    // Null without a report when the form itself is missing (that was reported already).
    static DComponent* Comp(DForm* pForm, const char* szComp);
    static DComponent* Comp(const char* szForm, const char* szComp);
    // The form only when it has every named component, else null: a window that cannot work
    // without all of them stays inert. Each miss is reported as Comp reports it.
    static DForm* Complete(const char* szForm, std::initializer_list<const char*> comps);
    // "form" or "form/component" of every miss since the last Clear, each named once.
    static const std::vector<std::string>& Misses();
    static void Clear();
};
