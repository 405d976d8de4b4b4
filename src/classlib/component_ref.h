#pragma once
// TComponentRef: a pointer to a component that someone else owns and may free
// first. It asks for the component's free notification and reads null from
// the moment the component goes, whoever frees it.

#include "classlib/component.h"

#include <memory>

template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    TComponentRef(T* component) { Reset(component); } // NOLINT: a pointer that watches
    TComponentRef& operator=(T* component)
    {
        Reset(component);
        return *this;
    }
    TComponentRef(TComponentRef&&) noexcept = default;
    TComponentRef& operator=(TComponentRef&&) noexcept = default;
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef&) = delete;

    T* Get() const { return FWatch ? FWatch->Target : nullptr; }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); } // NOLINT: reads as the pointer it is

    void Reset(T* component = nullptr)
    {
        if (component == Get())
            return;
        FWatch.reset();
        if (component)
            FWatch = std::make_unique<TWatch>(component);
    }

private:
    // The one who is told: a component of nobody, so it hears only of the
    // component it watches.
    class TWatch final : public TComponent {
    public:
        explicit TWatch(T* target) : TComponent(nullptr), Target(target) { FreeNotification(target); }
        ~TWatch() override
        {
            if (Target)
                RemoveFreeNotification(Target);
        }
        TWatch(const TWatch&) = delete;
        TWatch& operator=(const TWatch&) = delete;
        void Notification(TComponent* component, TOperation operation) override
        {
            TComponent::Notification(component, operation);
            if (operation == TOperation::opRemove && component == Target)
                Target = nullptr;
        }
        T* Target;
    };
    std::unique_ptr<TWatch> FWatch;
};
