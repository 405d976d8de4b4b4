/*
 * Applies language texts to a window. A loader names a window and lists entries, and each entry
 * ties a key of the language file to one target: the application title, a string member of the
 * main window, the window caption, or a named component's caption or hint. TLanguageFile reads one
 * section of the file into a map keyed by the case-folded key, keeping the first of any duplicate
 * keys; a lookup that finds nothing returns the entry's built-in default. MissingLanguageTargets
 * walks the same entries without writing anything and names each target that would be skipped.
 */
#include "designer/localisation/language_texts.h"

#include "classlib/controls/control.h"
#include "classlib/forms/application.h"
#include "classlib/forms/form.h"
#include "classlib/forms/menus.h"
#include "classlib/inifiles.h"
#include "classlib/program_folders.h"
#include "designer/main/frm_main.h"


namespace {
// The window's own components first; then those owned by them (menu items of a
// menu, pages of a page control), should a window build them that way.
TComponent* FindTarget(const TComponent* owner, const QString& name)
{
    // The owner's own lookup comes first, then a depth-first walk of what it owns, so a name found
    // higher up wins over the same name deeper down.
    if (TComponent* c = owner->FindComponent(name))
        return c;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (TComponent* c = FindTarget(owner->Components(i), name))
            return c;
    return nullptr;
}

// Gives the text to the component's Caption or Hint; false when it has neither.
bool SetText(TComponent* c, TTextTarget target, const QString& text)
{
    // Controls are tried before menu items, and a component that is neither gets no text.
    if (auto* control = dynamic_cast<TControl*>(c)) {
        if (target == TTextTarget::Caption)
            control->SetCaption(text);
        else
            control->SetHint(text);
        return true;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        if (target == TTextTarget::Caption)
            item->SetCaption(text);
        else
            item->SetHint(text);
        return true;
    }
    return false;
}

bool TargetExists(TCustomForm* window, const TLanguageEntry& e)
{
    switch (e.Target) {
    case TTextTarget::AppTitle:
        return Application != nullptr;
    case TTextTarget::MainField:
        // The entry holds a member pointer into the main window's class, so the window must be
        // that class itself.
        return dynamic_cast<TFrmMain*>(window) != nullptr;
    case TTextTarget::WindowCaption:
        return window != nullptr;
    case TTextTarget::Caption:
    case TTextTarget::Hint: {
        if (!window)
            return false;
        TComponent* c = FindTarget(window, QString::fromLatin1(e.Control));
        // Only controls and menu items count, matching what SetText can write; a component of any
        // other kind is reported as missing.
        return dynamic_cast<TControl*>(c) || dynamic_cast<TMenuItem*>(c);
    }
    }
    return false;
}

void Assign(TCustomForm* window, const TLanguageEntry& e, const QString& text)
{
    switch (e.Target) {
    case TTextTarget::AppTitle:
        if (Application)
            Application->SetTitle(text);
        return;
    case TTextTarget::MainField:
        if (auto* m = dynamic_cast<TFrmMain*>(window))
            m->*(e.Field) = text;
        return;
    case TTextTarget::WindowCaption:
        if (window)
            window->SetCaption(text);
        return;
    case TTextTarget::Caption:
    case TTextTarget::Hint:
        // A target that cannot be found is skipped without a message; MissingLanguageTargets is
        // what reports it.
        if (window)
            if (TComponent* c = FindTarget(window, QString::fromLatin1(e.Control)))
                SetText(c, e.Target, text);
        return;
    }
}

QString TargetName(const TLanguageLoader& loader, const TLanguageEntry& e)
{
    const QString window = QString::fromLatin1(loader.WindowClass);
    switch (e.Target) {
    case TTextTarget::AppTitle:
        return QStringLiteral("Application.Title");
    case TTextTarget::MainField:
        // A main-window field has no control name, so it is reported under its key.
        return window + QLatin1Char('.') + QString::fromLatin1(e.Key);
    case TTextTarget::WindowCaption:
        return window + QStringLiteral(".Caption");
    case TTextTarget::Caption:
        return window + QLatin1Char('.') + QString::fromLatin1(e.Control) + QStringLiteral(".Caption");
    case TTextTarget::Hint:
        return window + QLatin1Char('.') + QString::fromLatin1(e.Control) + QStringLiteral(".Hint");
    }
    // Reached only for a target value outside the listed cases.
    return window;
}
} // namespace

QString LanguageFileName()
{
    const QString appDir = FrmMain ? FrmMain->GetAppDir() : ProgramDataDir();
    // The file lies in the program's folder, or in the program data folder when there is no main
    // window.
    return appDir + QStringLiteral("/language.ini");
}

TLanguageFile::TLanguageFile(const QString& fileName)
{
    const TIniFile ini(fileName);
    // The read error is kept for callers, and the map is still filled from whatever lines the
    // reader returns.
    FError = ini.ReadError();
    TStringList lines;
    ini.ReadSectionValues(QString::fromLatin1(LanguageSection), lines);
    for (const QString& line : lines.ToQStringList()) {
        // A line without '=' gives eq = -1; left(-1) then returns the whole line and mid(0) does
        // too, so such a line becomes both the key and its own text.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).toCaseFolded();
        // Keys are case-folded, so after "Title=A" the line "title=B" is ignored and the key keeps
        // "A".
        if (!FTexts.contains(key))
            FTexts.insert(key, line.mid(eq + 1));
    }
}

QString TLanguageFile::ReadString(const QString& key, const QString& def) const
{
    // The key is folded the same way as the stored keys, so "OK" and "ok" find the same text.
    const auto it = FTexts.constFind(key.toCaseFolded());
    return it == FTexts.constEnd() ? def : it.value();
}

void ApplyLanguageTexts(const TLanguageLoader& loader) { ApplyLanguageTexts(loader, TLanguageFile(LanguageFileName())); }

void ApplyLanguageTexts(const TLanguageLoader& loader, const TLanguageFile& file)
{
    TCustomForm* window = loader.Window();
    for (const TLanguageEntry& e : loader.Entries) {
        // One lookup per entry: a key that feeds two targets is read twice.
        const QString text = file.ReadString(QString::fromLatin1(e.Key), QString::fromUtf8(e.Default));
        Assign(window, e, text);
    }
}

QStringList MissingLanguageTargets(const TLanguageLoader& loader)
{
    TCustomForm* window = loader.Window();
    QStringList missing;
    for (const TLanguageEntry& e : loader.Entries)
        if (!TargetExists(window, e))
            missing << TargetName(loader, e);
    return missing;
}
