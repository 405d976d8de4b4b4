/*
 * Shows a picture held in an owned TPicture on a graphic control and paints it into a rectangle
 * chosen by the Stretch, Proportional and Center flags. The picture's change callback calls
 * PictureChanged. PictureChanged passes the Transparent setting on to the graphic, resizes the
 * control when AutoSize is on, and repaints. Canvas gives a bitmap of the control's size to draw
 * on when the picture is empty.
 */
#include "classlib/controls/image.h"

#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/icon.h"
#include "classlib/pictures/metafile.h"
#include "classlib/pictures/picture.h"
#include "classlib/sysutils.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>())
{
    FWidth = 105;
    FHeight = 105;
    FPicture->OnChange = [this](TPicture*) { PictureChanged(); };
}

TImage::~TImage()
{
    // The callback captures this, so it is cleared before the owned picture is destroyed along
    // with the members.
    if (FPicture)
        FPicture->OnChange = nullptr;
}

void TImage::SetPicture(const TPicture* picture) { FPicture->Assign(picture); }

TCanvas* TImage::Canvas()
{
    // With no graphic yet, Bitmap() is taken and sized to the control, so drawing can cover the
    // whole client area.
    if (!FPicture->Graphic()) {
        auto* bmp = FPicture->Bitmap();
        bmp->SetSize(FWidth, FHeight);
    }
    auto* bmp = dynamic_cast<TBitmap*>(FPicture->Graphic());
    // Any other graphic, such as an icon or a metafile, has no bitmap canvas, so the call throws.
    if (!bmp)
        throw EInvalidOperation(QStringLiteral("Obrázek lze upravovat, jen když obsahuje bitmapu"));
    // Whatever is drawn on the canvas shows at the next paint.
    Invalidate();
    return bmp->Canvas();
}

void TImage::SetAutoSize(bool v)
{
    FAutoSize = v;
    // A zero width or height leaves the bounds alone, so an empty picture does not shrink the
    // control to nothing.
    if (v && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
}

void TImage::SetStretch(bool v)
{
    FStretch = v;
    Invalidate();
}

void TImage::SetCenter(bool v)
{
    FCenter = v;
    Invalidate();
}

void TImage::SetProportional(bool v)
{
    FProportional = v;
    Invalidate();
}

void TImage::SetTransparent(bool v)
{
    if (v == FTransparent)
        return;
    FTransparent = v;
    PictureChanged();
}

void TImage::PictureChanged()
{
    TGraphic* g = FPicture->Graphic();
    // Icons and metafiles carry their own transparency.
    if (g && !dynamic_cast<TMetafile*>(g) && !dynamic_cast<TIcon*>(g) && g->Transparent() != FTransparent) {
        // Setting the graphic's transparency would fire OnChange and re-enter this method, so the
        // callback is detached for that one call and then restored.
        auto saved = FPicture->OnChange;
        FPicture->OnChange = nullptr;
        g->SetTransparent(FTransparent);
        FPicture->OnChange = saved;
    }
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(FLeft, FTop, FPicture->Width(), FPicture->Height());
    Invalidate();
}

TRect TImage::DestRect() const
{
    int w = FPicture->Width(), h = FPicture->Height();
    const int cw = FWidth, ch = FHeight;
    // Example: a 200x100 picture in 105x105 with Proportional gives an aspect of 2.0, so w=105 and
    // h=int(105/2)=52. Centered, dx=0 and dy=(105-52)/2=26, giving the rect (0,26,105,78). A
    // smaller picture without Stretch keeps its own size.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            const double xyaspect = double(w) / h;
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / xyaspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * xyaspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * xyaspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / xyaspect);
                }
            }
        } else {
            // Stretch without Proportional, or a picture with a zero side, fills the whole client
            // area.
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    if (FCenter) {
        const int dx = (cw - w) / 2, dy = (ch - h) / 2;
        r = TRect(dx, dy, dx + w, dy + h);
    }
    return r;
}

void TImage::Paint()
{
    TGraphic* g = FPicture->Graphic();
    // With no graphic or an empty one, nothing is drawn.
    if (!g || g->Empty())
        return;
    TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
}
