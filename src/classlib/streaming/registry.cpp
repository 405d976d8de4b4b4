/*
 * Holds the descriptions of streamed classes and the registry that finds them by exact class name.
 * Keeping copies a class and turns the setters of unkept properties into no-ops, so a reader still
 * parses those values but the component keeps its created state. Default builds one shared
 * registry on its first call and fills it with the saved classes.
 */
#include "classlib/streaming/registry.h"

#include "classlib/streaming/saved_classes.h"

const TPropInfo* TStreamClass::FindProperty(const QString& name) const
{
    // Linear scan; when two names differ only in case, the first in Properties order wins.
    for (const TPropInfo& p : Properties)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TStreamClass TStreamClass::Keeping(const QStringList& kept) const
{
    auto keeps = [&kept](const QString& name) {
        // A kept name matches exactly, or as a prefix followed by '.', so "Font" keeps
        // "Font.Height" but not "FontSize".
        for (const QString& k : kept)
            if (name.compare(k, Qt::CaseInsensitive) == 0 ||
                (name.size() > k.size() && name[k.size()] == QLatin1Char('.') &&
                 name.startsWith(k, Qt::CaseInsensitive)))
                return true;
        return false;
    };
    TStreamClass reading = *this;
    for (TPropInfo& p : reading.Properties)
        if (!keeps(p.Name)) {
            p.SetOrd = [](TComponent&, int64_t) {};
            p.SetStr = [](TComponent&, const QString&) {};
            p.SetRef = [](TComponent&, const QString&) {};
            p.SetBin = [](TComponent&, const QByteArray&) {};
        }
    return reading;
}

void TStreamRegistry::Register(TStreamClass streamClass)
{
    // Copied first so the key is not read from the object being moved into the map.
    const QString name = streamClass.ClassName;
    FClasses.insert_or_assign(name, std::move(streamClass));
}

void TStreamRegistry::Unregister(const QString& className) { FClasses.erase(className); }

const TStreamClass* TStreamRegistry::Find(const QString& className) const
{
    auto it = FClasses.find(className);
    return it == FClasses.end() ? nullptr : &it->second;
}

QStringList TStreamRegistry::ClassNames() const
{
    QStringList names;
    // std::map keeps its keys sorted, so the names come out in ascending QString order.
    for (const auto& [name, cls] : FClasses)
        names.append(name);
    return names;
}

TStreamRegistry& TStreamRegistry::Default()
{
    // The lambda runs once, on the first call; every later call returns the same registry.
    static TStreamRegistry* registry = [] {
        auto* r = new TStreamRegistry;
        RegisterSavedClasses(*r);
        return r;
    }();
    return *registry;
}
