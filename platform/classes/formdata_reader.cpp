// Reading form data into components: creation by class name, properties, events, references, Loaded.
#include "classes/formdata.h"

#include <algorithm>
#include <mutex>

#include "classes/filer.h"
#include "classes/typinfo.h"
#include "rtl/strings.h"

namespace {

// Loaded roots (forms, data modules) that "Form.Component" references can reach.
std::mutex globalLock;
std::vector<TComponent*>& GlobalRoots()
{
    static std::vector<TComponent*> roots;
    return roots;
}

}  // namespace

void FormDataForgetComponent(TComponent* component)
{
    std::lock_guard guard(globalLock);
    auto& roots = GlobalRoots();
    roots.erase(std::remove(roots.begin(), roots.end(), component), roots.end());
}

TComponent* FindGlobalComponent(std::string_view name)
{
    std::lock_guard guard(globalLock);
    auto& roots = GlobalRoots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SameText((*it)->Name(), name)) return *it;
    return nullptr;
}
