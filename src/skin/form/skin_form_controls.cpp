#include "skin/form/skin_form.h"

#include "skin/controls/skin_chooser.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/skin_scroll.h"

#include <algorithm>

// The control skinners of the window, chosen per control or child window.

void TWinSkinForm::SkinChildControls()
{
    if (FForm && FSkinData)
        TSkinChooser(this, FSkinData).SkinChildControls(FForm);
}

void TWinSkinForm::SkinChildWindowByClass()
{
    if (FHandle && FSkinData)
        TSkinChooser(this, FSkinData).SkinChildWindows(FHandle);
}

void TWinSkinForm::RestoreControls(bool restore)
{
    // Each skinner leaves the list as it goes; one may free the skinners it
    // made itself (a combo box its list's), which are then no longer listed.
    const std::vector<TSkinControl*> skinners = FControls;
    auto listed = [this](TSkinControl* c) { return std::find(FControls.begin(), FControls.end(), c) != FControls.end(); };
    for (TSkinControl* skinner : skinners) {
        if (!listed(skinner))
            continue;
        if (restore)
            skinner->Restore();
        // Freed as its owner would free it: it leaves the owner's list and ours.
        if (listed(skinner))
            delete skinner;
    }
    FControls.clear();
}

void TWinSkinForm::AddControl(TSkinControl* skinner)
{
    if (skinner && std::find(FControls.begin(), FControls.end(), skinner) == FControls.end())
        FControls.push_back(skinner);
}

void TWinSkinForm::RemoveControl(TSkinControl* skinner)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), skinner), FControls.end());
    if (FHotControl == skinner)
        FHotControl.Reset();
}

void TWinSkinForm::SetHotControl(TSkinControl* skinner) { FHotControl = skinner; }

void TWinSkinForm::ScrollFix(HWND window)
{
    if (!window)
        return;
    for (TSkinControl* old : FControls) {
        if (old->Hwnd() != window)
            continue;
        TControl* control = old->Control();
        const bool listView = dynamic_cast<TSkinListView*>(old) != nullptr;
        TSkinData* data = old->SkinData() ? old->SkinData() : FSkinData;
        old->Restore();
        delete old; // leaves the list
        if (!control)
            return;
        TSkinScrollbar* fresh = listView ? new TSkinListView(control) : new TSkinScrollbar(control);
        fresh->InitScroll(control, data, this, nullptr);
        return;
    }
}
