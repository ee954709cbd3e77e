#include "core/HostReference.h"

#include <atomic>
#include <unordered_map>

namespace tvl {

namespace {
std::atomic<int> gHostReferences{0};

struct LentObjects {
    int holds = 0;
    std::unordered_map<const QObject*, std::shared_ptr<QObject>> kept;
};

LentObjects& lentObjects()
{
    thread_local LentObjects lent;
    return lent;
}
}  // namespace

LentObjectsHold::LentObjectsHold() { ++lentObjects().holds; }

LentObjectsHold::~LentObjectsHold()
{
    LentObjects& lent = lentObjects();
    if (--lent.holds > 0) return;
    // Taken out first: an object that ends here may hand out or keep nothing on a list in use.
    const auto ending = std::move(lent.kept);
    lent.kept.clear();
}

void keepLentObject(std::shared_ptr<QObject> object)
{
    LentObjects& lent = lentObjects();
    if (lent.holds <= 0 || !object) return;
    const QObject* key = object.get();
    lent.kept.try_emplace(key, std::move(object));
}

bool isLentObjectKept(const QObject* object) { return lentObjects().kept.count(object) > 0; }

HostReferenceToken::HostReferenceToken() { ++gHostReferences; }
HostReferenceToken::~HostReferenceToken() { --gHostReferences; }

int hostReferenceCount() { return gHostReferences.load(); }

}  // namespace tvl
