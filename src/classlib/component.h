#pragma once
// Components: the owner list that holds a window's controls and the label
// objects in their stacking order, names, role tags and notifications.

#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TComponent;

// The components one component is linked with for free notification. Adding,
// finding and dropping take constant time however many there are, so a popup
// menu shared by every object of a large design costs nothing per object.
class TComponentLinks {
public:
    bool Contains(const TComponent* c) const;
    void Add(TComponent* c);
    void Remove(const TComponent* c);
    // All of them, leaving none.
    std::vector<TComponent*> TakeAll();

private:
    static constexpr size_t kIndexedFrom = 8;
    std::vector<TComponent*> FItems;
    // Where each one lies in FItems, once there are more than a few.
    std::unique_ptr<std::unordered_map<const TComponent*, size_t>> FSlots;
};

using TNotifyEvent = std::function<void(TComponent* sender)>;

class TObject {
public:
    virtual ~TObject() = default;
    // The exact class name of the class library ("TLabel", "TFImage", ...).
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

#define TV_CLASS_NAME(Name) \
    QString ClassName() const override { return QStringLiteral(#Name); }

class TPersistent : public TObject {
public:
    TV_CLASS_NAME(TPersistent)
    // Copies the state of source; throws EConvertError when the kinds do not match.
    virtual void Assign(const TPersistent* source);
};

enum class TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading = 1,
    csReading = 2,
    csDestroying = 8,
};

class TComponent : public TPersistent {
public:
    TV_CLASS_NAME(TComponent)
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    // Position in the owner's list; setting it moves the component there.
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const QString& Name() const { return FName; }
    virtual void SetName(const QString& name);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    TComponent* FindComponent(const QString& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();
    // Moves the owned components for which first holds to the front of the
    // list, both groups keeping their order, in one pass.
    void GatherComponents(const std::function<bool(const TComponent*)>& first);

    int ComponentState() const { return FState; }
    bool IsDestroying() const { return (FState & csDestroying) != 0; }
    void SetLoading(bool on);

    // Told when a component it owns is inserted or removed, and when one it
    // is linked with by FreeNotification is freed; no one else is told, so
    // building and clearing n components costs O(n).
    virtual void Notification(TComponent* component, TOperation operation);
    // Ask to be told when component is freed, even if not owned by us. The
    // link works both ways: component is told when we are freed too.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    virtual void Destroying();

private:
    // Gives the components from index on their places again.
    void Renumber(size_t from);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    size_t FComponentIndex = 0; // our place in the owner's list while we have one
    TComponentLinks FFreeNotifies;
    QString FName;
    int FTag = 0;
    int FState = 0;
};

// Frees a component (or any object) and clears the pointer, as FreeAndNil.
template <typename T>
void FreeAndNil(T*& p)
{
    T* tmp = p;
    p = nullptr;
    delete tmp;
}

// A component made in code, named as a form designer would name it.
template <class T>
T* Named(T* component, const char* name)
{
    component->SetName(QString::fromLatin1(name));
    return component;
}
