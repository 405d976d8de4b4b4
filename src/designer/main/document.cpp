// The label document: objects are the window's components with Tag 1 or 2,
// kept at the front of its component list in stacking order.

#include "designer/main/frm_main.h"

#include "classlib/forms/application.h"
#include "classlib/forms/message_box.h"
#include "classlib/pictures/picture.h"
#include "classlib/sysutils.h"

void TFrmMain::SetModified() { Modified = true; }

void TFrmMain::SetDocumentFileName(const QString& fileName)
{
    DocumentFileName = fileName;
    SetCaption(QStringLiteral("%1 - %2").arg(ExtractFileName(fileName), Application ? Application->Title() : QString()));
}

void TFrmMain::AskSaveChanges()
{
    if (!Modified)
        return;
    switch (Application->MessageBox(sSouborNeniUlozen, sDotaz, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        Modified = false;
        try {
            btnSaveClick(this);
        } catch (...) {
            Modified = true; // nothing was saved: the design is still unsaved
            throw;
        }
        // The user cancelled the Save As: the command stops rather than drop the design.
        if (DocumentFileName == sUntitled) {
            Modified = true;
            Abort();
        }
        break;
    case IDNO:
        break;
    default:
        Abort();
    }
}

int TFrmMain::ObjectCount() const
{
    int n = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (IsObject(Components(i)))
            ++n;
    return n;
}

void TFrmMain::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == SizeLabel)
        SizeLabel = nullptr; // the window is going: nothing stands for no selection
    if (component == SelectedObject)
        SelectedObject = SizeLabel;
    if (component == FEditedObject)
        FEditedObject = nullptr;
}

void TFrmMain::RenumberObjects()
{
    // One pass: the objects to the front in their order, then their names.
    GatherComponents(IsObject);
    for (int k = 0; k < ComponentCount() && IsObject(Components(k)); ++k)
        Components(k)->SetName(QStringLiteral("C%1").arg(k));
}

void TFrmMain::DeleteObjects(bool all)
{
    if (all)
        IMGBck->Picture()->Assign(BilyImg->Picture());
    auto doomed = [all](const TComponent* c) {
        if (!IsObject(c))
            return false;
        if (all)
            return true;
        const QString cls = c->ClassName();
        auto* ctl = dynamic_cast<const TControl*>(c);
        return ctl && ctl->DragCursor() == crHandPoint &&
               (cls == QLatin1String("TLabel") || cls == QLatin1String("TImage") || cls == QLatin1String("TFImage") ||
                cls == QLatin1String("TCFImage") || cls == QLatin1String("TShape"));
    };
    // The doomed go behind the rest, in their order, and are freed from the
    // top down off the end of the list, where freeing moves nothing.
    GatherComponents([&doomed](const TComponent* c) { return !doomed(c); });
    bool freed = false;
    for (int last = ComponentCount() - 1; last >= 0 && doomed(Components(last)); last = ComponentCount() - 1) {
        delete Components(last);
        freed = true;
    }
    RenumberObjects();
    RebuildLayerList();
    if (freed)
        SelectedObject = SizeLabel;
}

void TFrmMain::FitProportional(int imageWidth, int imageHeight, int boxWidth, int boxHeight, int& width, int& height)
{
    const double boxRatio = boxHeight != 0 ? double(boxWidth) / boxHeight : 0.0;
    const double imageRatio = imageHeight != 0 ? double(imageWidth) / imageHeight : 0.0;
    if (boxRatio > imageRatio) {
        width = MulDiv(boxHeight, imageWidth, imageHeight);
        height = boxHeight;
    } else {
        width = boxWidth;
        height = MulDiv(boxWidth, imageHeight, imageWidth);
    }
}
