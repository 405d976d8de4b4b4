/*
 * Implements component ownership and free notification. Each owner keeps an ordered list of the
 * components it owns and caches each one's place in its FComponentIndex, so every change to the
 * list must be followed by Renumber from the first slot that changed. Free-notification links are
 * kept by both partners in TComponentLinks, which adds a hash index once the list grows. The
 * destructor tells its partners, deletes the components it owns from the last one back, and then
 * leaves its owner.
 */
#include "classlib/component.h"

#include "classlib/sysutils.h"

#include <algorithm>
#include <utility>

void TPersistent::Assign(const TPersistent* source)
{
    // The base class accepts no source: every call raises, naming "nil" for a null source.
    throw EConvertError(QStringLiteral("%1 nelze přiřadit do %2")
                            .arg(source ? source->ClassName() : QStringLiteral("nil"), ClassName()));
}

bool TComponentLinks::Contains(const TComponent* c) const
{
    // Once the map exists, lookups use it instead of a linear search.
    if (FSlots)
        return FSlots->count(c) != 0;
    return std::find(FItems.begin(), FItems.end(), c) != FItems.end();
}

void TComponentLinks::Add(TComponent* c)
{
    if (Contains(c))
        return;
    FItems.push_back(c);
    if (FSlots) {
        FSlots->emplace(c, FItems.size() - 1);
    } else if (FItems.size() > kIndexedFrom) {
        FSlots = std::make_unique<std::unordered_map<const TComponent*, size_t>>();
        for (size_t i = 0; i < FItems.size(); ++i)
            FSlots->emplace(FItems[i], i);
    }
}

void TComponentLinks::Remove(const TComponent* c)
{
    if (!FSlots) {
        auto it = std::find(FItems.begin(), FItems.end(), c);
        if (it != FItems.end())
            FItems.erase(it);
        return;
    }
    auto found = FSlots->find(c);
    if (found == FSlots->end())
        return;
    // The last one takes the place of the one that goes.
    const size_t slot = found->second;
    FSlots->erase(found);
    // Example: removing B from [A, B, C] moves C into slot 1, giving [A, C]; order is kept only
    // while there is no map.
    if (slot + 1 != FItems.size()) {
        FItems[slot] = FItems.back();
        (*FSlots)[FItems[slot]] = slot;
    }
    FItems.pop_back();
}

std::vector<TComponent*> TComponentLinks::TakeAll()
{
    // The map goes along with the items, so the emptied links start again as a plain list.
    FSlots.reset();
    return std::exchange(FItems, {});
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell whoever asked that we are going.
    for (TComponent* c : FFreeNotifies.TakeAll()) {
        // Each partner drops this from its own links before it is notified, so no pointer to this
        // is left behind.
        c->FFreeNotifies.Remove(this);
        c->Notification(this, TOperation::opRemove);
    }
    // The owned components are deleted after the notifications and before this component leaves
    // its owner.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Destroying() { FState |= csDestroying; }

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EComponentError(QStringLiteral("Položka seznamu %1 neexistuje").arg(index));
    return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const { return FOwner ? static_cast<int>(FComponentIndex) : -1; }

void TComponent::SetComponentIndex(int index)
{
    if (!FOwner)
        return;
    auto& list = FOwner->FComponents;
    const int count = static_cast<int>(list.size());
    const int current = ComponentIndex();
    // Out-of-range indexes are clamped to the first or the last place.
    if (index < 0)
        index = 0;
    if (index >= count)
        index = count - 1;
    if (index == current)
        return;
    // Example: in [A, B, C, D], moving D to 1 gives [A, D, B, C], and moving B to 3 gives [A, C,
    // D, B]; only slots from the smaller index on are renumbered.
    const auto from = list.begin() + current, to = list.begin() + index;
    if (index < current)
        std::rotate(to, from, from + 1);
    else
        std::rotate(from, from + 1, to + 1);
    FOwner->Renumber(static_cast<size_t>(std::min(index, current)));
}

void TComponent::Renumber(size_t from)
{
    for (size_t i = from; i < FComponents.size(); ++i)
        FComponents[i]->FComponentIndex = i;
}

void TComponent::SetName(const QString& name)
{
    // Names are not forced unique: a document may hold two template parameters
    // of one name, and the later one counts; FindComponent finds the first.
    FName = name;
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Matching ignores case; with duplicate names, the earliest in the list wins.
    for (TComponent* c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Inserting into the same owner again is ignored; a component with another owner is removed
    // from it first.
    if (!component || component->FOwner == this)
        return;
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    component->FComponentIndex = FComponents.size() - 1;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->FOwner != this)
        return;
    // The owner is notified while the component is still in its list.
    Notification(component, TOperation::opRemove);
    // Its place is known: only those behind it move up, none when it is the last.
    const size_t at = component->FComponentIndex;
    Q_ASSERT(at < FComponents.size() && FComponents[at] == component);
    FComponents.erase(FComponents.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(at);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        // Taking from the back means no other entry moves, so each Renumber finds nothing to do.
        TComponent* c = FComponents.back();
        RemoveComponent(c);
        delete c;
    }
}

void TComponent::GatherComponents(const std::function<bool(const TComponent*)>& first)
{
    // Components for which first returns true move to the front, each group keeping its order;
    // then every index is renumbered.
    std::stable_partition(FComponents.begin(), FComponents.end(), first);
    Renumber(0);
}

void TComponent::SetLoading(bool on)
{
    if (on)
        FState |= csLoading;
    else
        FState &= ~csLoading;
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // The link is kept on both sides, so whichever of the two is destroyed first tells the other.
    FFreeNotifies.Add(component);
    component->FFreeNotifies.Add(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    FFreeNotifies.Remove(component);
    component->FFreeNotifies.Remove(this);
}
