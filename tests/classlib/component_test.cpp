/*
 * Tests the component ownership tree. An owner keeps an ordered list of children, and each child
 * caches its index in that list. Owned children are freed with their owner. Names are looked up
 * case-insensitively. Free notifications link components that are not owner and child. A
 * TComponentRef reads null once its target is destroyed. Probe counts live instances, so tests see
 * which destructors ran, and the helpers check that the cached indexes stay in step with the list.
 */
#include "classlib/component.h"
#include "classlib/component_ref.h"
#include "classlib/sysutils.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// Probe sets its name only when given a non-empty one, which leaves unnamed probes with the
// default name.
struct Probe : TComponent {
    using TComponent::TComponent;
    static inline int alive = 0;
    explicit Probe(TComponent* o, const QString& n = {}) : TComponent(o) { ++alive; if (!n.isEmpty()) SetName(n); }
    ~Probe() override { --alive; }
};

// Every component knows its place in its owner's list.
void ExpectPlacesKnown(const TComponent& owner)
{
    // ComponentIndex is stored in each child, so every insert, removal and move must update the
    // stored indexes of the children it shifts.
    for (int i = 0; i < owner.ComponentCount(); ++i)
        EXPECT_EQ(owner.Components(i)->ComponentIndex(), i) << owner.Components(i)->Name().toStdString();
}

// Concatenates child names in list order, for example "CBA" after C is moved to the front.
QString Order(const TComponent& owner)
{
    QString out;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        out += owner.Components(i)->Name();
    return out;
}
} // namespace

TEST(Component, OwnerListKeepsOrderAndMovesByIndex)
{
    TComponent owner(nullptr);
    auto* a = new Probe(&owner, "A");
    auto* b = new Probe(&owner, "B");
    auto* c = new Probe(&owner, "C");
    ASSERT_EQ(owner.ComponentCount(), 3);
    // Moving C from index 2 to 0 shifts A and B up by one place.
    c->SetComponentIndex(0);
    EXPECT_EQ(owner.Components(0), c);
    EXPECT_EQ(owner.Components(1), a);
    EXPECT_EQ(owner.Components(2), b);
    // Index 2 is the last slot of three, so a becomes the last child.
    a->SetComponentIndex(99); // clamps to the end
    EXPECT_EQ(owner.Components(2), a);
    EXPECT_EQ(a->ComponentIndex(), 2);
    // The lookup ignores case: "b" finds the child named "B".
    EXPECT_EQ(owner.FindComponent("b"), b);
    // An index out of range throws rather than returning null.
    EXPECT_THROW(owner.Components(3), EComponentError);
    ExpectPlacesKnown(owner);

    // Places stay known through removals, moves and gathering.
    for (const char* n : {"d", "E", "f", "G"})
        new Probe(&owner, n);
    EXPECT_EQ(Order(owner), "CBAdEfG");
    // Destroying a child removes it from its owner's list, and every later child moves down one
    // place.
    delete b;
    EXPECT_EQ(Order(owner), "CAdEfG");
    ExpectPlacesKnown(owner);
    // The children whose names are all upper case move to the front, keeping their relative order,
    // so CAdEfG becomes CAEG followed by df.
    owner.GatherComponents([](const TComponent* x) { return x->Name() == x->Name().toUpper(); });
    EXPECT_EQ(Order(owner), "CAEGdf");
    ExpectPlacesKnown(owner);
    // From CAEGdf, d moves to index 1, giving CdAEGf. C is then taken out and reinserted at index
    // 4, giving dAEGCf.
    owner.FindComponent("d")->SetComponentIndex(1);
    owner.FindComponent("C")->SetComponentIndex(4);
    EXPECT_EQ(Order(owner), "dAEGCf");
    ExpectPlacesKnown(owner);
    TComponent other(nullptr);
    // InsertComponent on a new owner first takes E out of its old owner's list.
    other.InsertComponent(owner.FindComponent("E")); // moves to another owner
    EXPECT_EQ(Order(owner), "dAGCf");
    EXPECT_EQ(owner.FindComponent("E"), nullptr);
    EXPECT_EQ(other.Components(0)->ComponentIndex(), 0);
    ExpectPlacesKnown(owner);
}

TEST(Component, OwnerFreesChildrenAndChildLeavesOwner)
{
    // alive is static and shared by every test, so it is reset before counting.
    Probe::alive = 0;
    {
        TComponent owner(nullptr);
        new Probe(&owner);
        auto* two = new Probe(&owner);
        new Probe(two); // grandchild
        EXPECT_EQ(Probe::alive, 3);
        // two's grandchild is owned by two and goes with it, so alive drops from 3 to 1.
        delete two;
        EXPECT_EQ(Probe::alive, 1);
        EXPECT_EQ(owner.ComponentCount(), 1);
    }
    // Leaving the scope destroys owner, which frees its remaining Probe.
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Component, FindComponentIgnoresCaseAndFindsTheFirst)
{
    TComponent owner(nullptr);
    auto* first = new Probe(&owner, "Okraj");
    auto* second = new Probe(&owner, "okraj");
    // Two names that differ only in case both match. The earlier child in the list wins, and once
    // it is gone the later one is found.
    EXPECT_EQ(owner.FindComponent("OKRAJ"), first);
    delete first;
    EXPECT_EQ(owner.FindComponent("Okraj"), second);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, FreeNotificationTellsTheWatcher)
{
    struct Watcher : TComponent {
        using TComponent::TComponent;
        TComponent* gone = nullptr;
        void Notification(TComponent* c, TOperation op) override
        {
            TComponent::Notification(c, op);
            if (op == TOperation::opRemove)
                gone = c;
        }
    };
    Watcher w(nullptr);
    auto* p = new Probe(nullptr);
    // w neither owns nor is owned by p. FreeNotification alone makes w hear opRemove when p is
    // destroyed.
    w.FreeNotification(p);
    delete p;
    EXPECT_EQ(w.gone, p);

    // One component watched by many (a popup menu of every object), some of
    // which go first or stop watching: the rest are told once each, and no one
    // that went is told (the sanitizer build sees a stray call).
    struct Counter : TComponent {
        using TComponent::TComponent;
        int told = 0;
        void Notification(TComponent* c, TOperation op) override
        {
            TComponent::Notification(c, op);
            told += op == TOperation::opRemove;
        }
    };
    for (int watchers : {3, 40}) {
        SCOPED_TRACE(watchers);
        auto* hub = new Probe(nullptr);
        std::vector<Counter*> all;
        for (int i = 0; i < watchers; ++i) {
            all.push_back(new Counter(nullptr));
            all.back()->FreeNotification(hub);
            // The pair is registered from both sides, and the test requires this to leave one
            // link, so each watcher is told exactly once.
            hub->FreeNotification(all.back()); // asked twice: one link
        }
        // With 3 watchers only all[1] is left and it has stopped watching. With 40, watchers 2..38
        // must each be told once when hub goes.
        delete all[0];
        delete all[watchers - 1];
        all[1]->RemoveFreeNotification(hub);
        delete hub;
        EXPECT_EQ(all[1]->told, 0);
        for (int i = 2; i < watchers - 1; ++i)
            EXPECT_EQ(all[i]->told, 1) << i;
        // Frees the watchers the test still holds: indexes 1 to watchers-2.
        for (int i = 1; i < watchers - 1; ++i)
            delete all[i];
    }
}

// Only the owner is told of what it owns: a sibling hears nothing unless it asked.
TEST(Component, OnlyTheOwnerAndThoseWhoAskedAreTold)
{
    struct Listener : TComponent {
        using TComponent::TComponent;
        std::vector<TOperation> heard;
        void Notification(TComponent* c, TOperation op) override
        {
            TComponent::Notification(c, op);
            heard.push_back(op);
        }
    };
    Listener owner(nullptr);
    auto* sibling = new Listener(&owner);
    auto* asking = new Listener(&owner);
    auto* p = new Probe(&owner);
    asking->FreeNotification(p);
    delete p;
    // The owner hears an opInsert for each of its three children as each is created, then the
    // opRemove for p.
    EXPECT_EQ(owner.heard, (std::vector<TOperation>{TOperation::opInsert, TOperation::opInsert, TOperation::opInsert,
                                                    TOperation::opRemove}));
    EXPECT_TRUE(sibling->heard.empty());
    EXPECT_EQ(asking->heard, std::vector<TOperation>{TOperation::opRemove});
}

TEST(Component, ARefReadsNullOnceItsComponentGoesWhoeverFreesIt)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* byOwner = new Probe(owner.get());
    auto* byHand = new Probe(owner.get());
    auto* moved = new Probe(owner.get());
    TComponentRef<Probe> a(byOwner);
    TComponentRef<Probe> b(byHand);
    TComponentRef<Probe> c(moved);
    // Another owner is no going.
    TComponent other(nullptr);
    // A change of owner is not a destruction, so the ref keeps its target.
    other.InsertComponent(moved);
    EXPECT_EQ(c, moved);
    delete byHand;
    EXPECT_EQ(b, nullptr);
    // A moved ref goes on watching; one pointed elsewhere stops watching the first.
    TComponentRef<Probe> d(std::move(a));
    auto* later = new Probe(nullptr);
    {
        TComponentRef<Probe> gone(later); // a ref that goes first leaves nothing behind
    }
    // Reassigning c drops its watch on moved and watches later instead, so deleting moved leaves c
    // unchanged.
    c = later;
    delete moved;
    EXPECT_EQ(c, later);
    // Destroying the owner frees byOwner through it, and d reads null.
    owner.reset();
    EXPECT_EQ(d, nullptr);
    delete later;
    EXPECT_EQ(c, nullptr);
}
