/*
 * Handles the non-client side of a skinned window: WMNCCalcSize insets the client rectangle by the
 * skin's border sizes and menu height, WMNCHitTest reclassifies hits, and WMNCPaint hands drawing
 * to PaintFrame. PaintFrame draws the left, right and bottom border parts straight to the window
 * DC and keeps the two side parts in FPartBitmaps. PaintCaption then composes their top corners,
 * the top part, the title text and the system buttons in FCaptionBitmap and copies that in one
 * draw, so in a full paint the side parts must be painted before the caption. UpdateRegion builds
 * the window region from the border images and caches it by window size, and ClearRegion drops it.
 */
#include "skin/form/skin_form.h"

#include "platform/non_client.h"
#include "platform/window_info.h"
#include "platform/window_proc.h"
#include "classlib/graphics/types.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// ---------------------------------------------------------------------------
// The non-client area: sized from the skin's borders, painted from its border
// images with the caption composed off screen, shaped by their magenta pixels.

void TWinSkinForm::WMNCCalcSize(TMessage& m)
{
    // The previous handler runs first; when WParam is zero its result is forced to 0 and the
    // rectangle it produced stands.
    CallPrevious(m);
    if (m.WParam == 0) {
        m.Result = 0;
        return;
    }
    auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam);
    if (!p)
        return;
    // Maximized or minimized MDI children and caption-less frames keep the previous handler's
    // client rectangle; otherwise the window box is inset by the skin's sizes, e.g. x 100, cx 400
    // and side widths of 4 give left 104 and right 496.
    if (!(IsMDIChild() && Placement() != plNormal) && FFrameKind != fkNoCaption) {
        int x = 0, y = 0, cx = 0, cy = 0;
        // When lppos is given its new position and size define the window box; otherwise rgrc[0]
        // is taken as that box.
        if (p->lppos) {
            x = p->lppos->x;
            y = p->lppos->y;
            cx = p->lppos->cx;
            cy = p->lppos->cy;
        } else {
            x = p->rgrc[0].left;
            y = p->rgrc[0].top;
            cx = p->rgrc[0].right - p->rgrc[0].left;
            cy = p->rgrc[0].bottom - p->rgrc[0].top;
        }
        p->rgrc[0].left = x + FLeftWidth;
        p->rgrc[0].top = y + FTopHeight + FMenuHeight;
        p->rgrc[0].right = x + cx - FRightWidth;
        p->rgrc[0].bottom = y + cy - FBottomHeight;
    }
    // With WVR_VALIDRECTS, copying the new client rectangle into rgrc[1] makes the valid
    // destination area the same rectangle.
    p->rgrc[1] = p->rgrc[0];
    m.Result = WVR_VALIDRECTS;
}

void TWinSkinForm::WMNCHitTest(TMessage& m)
{
    CallPrevious(m);
    // Only hits the previous handler called nowhere or caption are changed; sizing edges, buttons
    // and the client area keep their result.
    if (m.Result != HTNOWHERE && m.Result != HTCAPTION)
        return;
    // Signed words keep coordinates left of or above the primary monitor negative before they
    // become window coordinates.
    const TPoint p = ScreenToWindow(LoWordSigned(m.LParam), HiWordSigned(m.LParam));
    if (p.Y > 3)
        m.Result = HTCAPTION;
    else if (m.Result == HTCAPTION)
        // The rows above the caption are the frame's edge: they never move
        // the window, and size it only where the frame sizes.
        m.Result = FSizeable && !IsZoomed(FHandle) ? HTTOP : HTBORDER;
    // This overrides the caption result set above for any point below the top border whenever a
    // menu strip exists.
    if (p.Y > FTopHeight && FMenuHeight > 0)
        m.Result = HTMENU;
}

void TWinSkinForm::WMNCPaint(TMessage& m)
{
    // WS_SYSMENU is removed before every non-client paint, unless biCaptionHide is set.
    SetSysMenuStyle(true);
    if (FSkinData && FSkinData->FramePainting) {
        if (IsMaximizedMDIChild() || FFrameKind == fkNoCaption) {
            CallPrevious(m);
            return;
        }
        // Without FramePainting nothing is drawn here and the previous handler is not called
        // either.
        PaintFrame(GetWindowDC(FHandle));
    }
    m.Result = 0;
}

namespace {
// The bitmap the frame is composed with; no frame is painted without it.
struct TWorkBitmap {
    // Starting at 1x1 keeps the image non-null, so PaintFrame's check passes from the first use.
    TWorkBitmap() : Image(1, 1, QImage::Format_RGB32) {}
    QImage Image;
};
TWorkBitmap& Work()
{
    // Built on the first call and shared by every form; UpdateRegion overwrites it with each keyed
    // border part.
    static TWorkBitmap work;
    return work;
}

// Sides are numbered 1 left, 2 right, 3 top and 4 bottom; any other number gives null, which
// BorderPartBitmap turns into an empty image.
const TDataSkinBorder* Side(const TSkinData* data, int side)
{
    switch (side) {
    case 1:
        return data->Left.get();
    case 2:
        return data->Right.get();
    case 3:
        return data->Top.get();
    case 4:
        return data->Bottom.get();
    default:
        return nullptr;
    }
}
} // namespace

QImage TWinSkinForm::BorderPartBitmap(int side, int w, int h) const
{
    const TDataSkinBorder* b = FSkinData ? Side(FSkinData, side) : nullptr;
    // A missing border, an empty image or a non-positive size gives a null image, which
    // PaintBorderPart skips.
    if (!b || b->Image.isNull() || w <= 0 || h <= 0)
        return QImage();
    const int frames = b->Frame > 0 ? b->Frame : 1;
    // A Frame count of zero or less counts as one; with two or more frames, frame 1 is used while
    // active and frame 2 while inactive.
    const int frame = frames == 1 || FFormActive ? 1 : 2;
    const TSkinMargins margins{b->LeftWidth, b->TopHeight, b->RightWidth, b->BottomHeight};
    // Top and bottom hold their frames stacked, the sides side by side.
    return NineGridBitmap(TRect(0, 0, w, h), b->Image, margins, side >= 3, b->Tile != 1, frames, frame);
}

void TWinSkinForm::PaintBorderPart(int side, const TRect& rect, QPainter& dc)
{
    // Only inverted rectangles stop here; a zero width or height reaches BorderPartBitmap, which
    // returns a null image.
    if (rect.Right < rect.Left || rect.Bottom < rect.Top)
        return;
    const QImage part = BorderPartBitmap(side, rect.Width(), rect.Height());
    if (part.isNull())
        return;
    DrawImageByRects(dc, QPoint(rect.Left, rect.Top), part);
    // The caption keeps the corners of the side parts.
    if (side == 1 || side == 2)
        FPartBitmaps[side - 1] = part;
}

void TWinSkinForm::PaintFrame(QPainter* dc)
{
    // Painting needs a handle, the work bitmap, a skinned or recolouring state and loaded skin
    // data; caption-less frames and maximized MDI children are left to the previous handler.
    if (!FHandle || Work().Image.isNull() || (FState != stSkinned && FState != stRecolor) || !FSkinData ||
        FSkinData->SkinLoading() ||
        FFrameKind == fkNoCaption || IsMaximizedMDIChild())
        return;
    if (!dc)
        dc = GetWindowDC(FHandle);
    if (!dc) {
        // Outside a paint our DC is the next paint of the band.
        if (FHandle->isVisible())
            RedrawWindow(FHandle, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    const int w = FHandle->width();
    const int h = FHandle->height();
    // PaintCaption reads this stored size, so it must be set before the caption is painted.
    FWindowWidth = w;
    FWindowHeight = h;
    if (w <= 0 || h <= 0)
        return;
    // When minimized, the caption bitmap covers the whole window and no side, bottom or menu parts
    // are drawn.
    if (Placement() == plMinimized) {
        PaintCaption(*dc);
    } else {
        // Clearing first stops corners from an earlier size reaching PaintCaption when a side part
        // fails to paint.
        FPartBitmaps[0] = FPartBitmaps[1] = QImage();
        PaintBorderPart(1, TRect(0, 0, FLeftWidth, h), *dc);
        PaintBorderPart(2, TRect(w - FRightWidth, 0, w, h), *dc);
        // The sides run the full height and the bottom only spans between them, e.g. w 400, h 300
        // and all sizes 4 give (4,296)-(396,300).
        PaintBorderPart(4, TRect(FLeftWidth, h - FBottomHeight, w - FRightWidth, h), *dc);
        PaintCaption(*dc);
        // The menu strip lies directly below the top border across the client width; without a
        // menu bar it is only filled with the skin brush.
        const TRect strip(FLeftWidth, FTopHeight, w - FRightWidth, FTopHeight + FMenuHeight);
        if (FMenuBar)
            PaintMenuBar(*dc, strip);
        else if (FMenuHeight > 0 && FSkinData && !strip.IsEmpty())
            dc->fillRect(strip.ToQRect(), FSkinData->SkinBrush);
    }
    // A full paint draws every object in its normal look.
    if (!FPaintObject)
        FHotObject = nullptr;
}

void TWinSkinForm::PaintCaption(QPainter& dc)
{
    // The size comes from what PaintFrame stored, not from the handle.
    const int w = FWindowWidth;
    const int h = FWindowHeight;
    if (w <= 0 || FTopHeight <= 0 || !FSkinData)
        return;
    TRect top;
    QImage& caption = FCaptionBitmap;
    if (Placement() == plMinimized) {
        // The bitmap is reallocated only when its size changes but is refilled with ButtonFace on
        // every paint.
        if (caption.size() != QSize(w, h))
            caption = QImage(w, h, QImage::Format_RGB32);
        caption.fill(ToQColor(FSkinData->Colours.ButtonFace));
        top = TRect(0, 0, w, FTopHeight);
    } else {
        if (caption.size() != QSize(w, FTopHeight))
            caption = QImage(w, FTopHeight, QImage::Format_RGB32);
        caption.fill(ToQColor(FSkinData->Colours.ButtonFace));
        top = TRect(FLeftWidth, 0, w - FRightWidth, FTopHeight);
    }
    {
        // The inner block ends this painter on the caption bitmap before the bitmap is drawn onto
        // dc.
        QPainter p(&caption);
        if (Placement() != plMinimized) {
            // The corners the side parts painted stay under the caption.
            if (!FPartBitmaps[0].isNull())
                p.drawImage(0, 0, FPartBitmaps[0], 0, 0, FLeftWidth, FTopHeight);
            if (!FPartBitmaps[1].isNull())
                p.drawImage(w - FRightWidth, 0, FPartBitmaps[1], 0, 0, FRightWidth, FTopHeight);
        }
        // Side 3 is not kept in FPartBitmaps; only sides 1 and 2 are.
        PaintBorderPart(3, top, p);
        PaintTitleText(p, top);
        LayoutSysButtons();
        // The buttons are laid out again on each caption paint, just before they are drawn.
        PaintSysButtons(p);
    }
    dc.drawImage(0, 0, caption);
}

void TWinSkinForm::PaintTitleText(QPainter& canvas, const TRect& rect)
{
    if (!FSkinData || !FSkinData->Title)
        return;
    const TDataSkinTitle& title = *FSkinData->Title;
    const QString text = QStringLiteral("  ") + GetWindowText(FHandle) + QLatin1Char(' ');
    const QFont font = FCaptionFont.ToQFont();
    const QFontMetrics fm(font);
    const int textH = fm.height();
    // The measured width includes the title background's left and right margins, which are cut
    // away again before drawing.
    const int textW = fm.horizontalAdvance(text) + title.TXTBackleft + title.TXTBackRight;

    int dx = 0;
    // A left scroll bar forces right alignment; for centring, e.g. a width of 300 and textW 100
    // give dx 100, and an unknown alignment leaves dx at 0.
    const int alignment = FLeftScrollBar ? 2 : title.TextAlignment;
    switch (alignment) {
    case 0:
        dx = title.LeftWidth;
        break;
    case 1:
        dx = (rect.Width() - textW) / 2;
        break;
    case 2:
        dx = rect.Width() - title.RightWidth - textW;
        break;
    default:
        break;
    }
    // The text is centred vertically and then moved down by half of the title's TopHeight, e.g.
    // height 24, textH 16 and TopHeight 4 give dy 6.
    const int dy = (rect.Height() - textH) / 2 + title.TopHeight / 2;
    TRect box(rect.Left + dx, rect.Top + dy, rect.Left + dx + textW, rect.Top + dy + textH);
    // Popup windows stop the box 5 pixels left of FAlign1Left when that is above 5; other windows
    // stop it before the title's right width.
    if (FStyle & WS_POPUP) {
        if (FAlign1Left > 5)
            box.Right = std::min(box.Right, FAlign1Left - 5);
    } else {
        box.Right = std::min(box.Right, rect.Right - title.RightWidth);
    }
    if (FFrameKind == fkDialog && title.TextAlignment == 0)
        box.Left -= 16;
    // FTitleRect keeps the box including the background margins.
    FTitleRect = box;

    // The background strip spans the full caption height between the box edges, using frame 1
    // while active and frame 2 while inactive.
    if (!title.Image.isNull())
        DrawStripTiled(canvas, TRect(box.Left, rect.Top, box.Right, rect.Bottom), title.Image, true, true, 2,
                       FFormActive ? 1 : 2, TSkinMargins{title.TXTBackleft, 0, title.TXTBackRight, 0});

    box.Left += title.TXTBackleft;
    box.Right -= title.TXTBackRight;
    if (box.Right <= box.Left)
        return;
    // Saving and restoring keeps this font, pen and clip from reaching PaintSysButtons on the same
    // painter.
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(ToQColor(FFormActive ? FSkinData->Colours.TitleTextActive : FSkinData->Colours.TitleTextNoActive));
    canvas.setClipRect(box.ToQRect(), Qt::IntersectClip);
    const QString shown = fm.elidedText(text, Qt::ElideRight, box.Width());
    const int flags = Qt::TextSingleLine | Qt::AlignTop | (FLeftScrollBar ? Qt::AlignRight : Qt::AlignLeft);
    canvas.drawText(box.ToQRect(), flags, shown);
    canvas.restore();
}

void TWinSkinForm::UpdateRegion()
{
    if (FState == stDestroyed || !FFrameSkinned || !FHandle)
        return;
    const int w = FHandle->width();
    const int h = FHandle->height();
    if (w <= 0 || h <= 0 || (IsMDIChild() && Placement() != plNormal) || !FSkinData)
        return;
    // An unchanged size skips the rebuild, except for MDI children and recolouring, which always
    // rebuild.
    if (w == FRegionWidth && h == FRegionHeight && !IsMDIChild() && FState != stRecolor)
        return;
    FRegion.reset();
    const TSkinData& d = *FSkinData;
    TRegion region;
    // All four border pointers are dereferenced here, so every border must exist; when none is
    // transparent the region is the whole window.
    if (d.Left->Trans + d.Right->Trans + d.Top->Trans + d.Bottom->Trans == 0) {
        region = CreateRectRgn(0, 0, w, h);
    } else {
        // The region starts as the client interior, which is all a caption-less frame keeps.
        region = CreateRectRgn(FLeftWidth, FTopHeight, w - FRightWidth, h - FBottomHeight);
        if (FFrameKind != fkNoCaption) {
            auto add = [&region](const TRegion& part) { region = region.Combined(part, RGN_OR); };
            auto keyed = [this](int side, int pw, int ph, int x, int y) {
                QImage& work = Work().Image;
                work = BorderPartBitmap(side, pw, ph);
                return RegionFromBitmap(work, x, y, 1, 1, 1);
            };
            // A side is keyed from its image only when Trans is 1 and it is at least 2 pixels
            // long; otherwise its whole rectangle is added.
            if (d.Left->Trans == 1 && h >= 2)
                add(keyed(1, FLeftWidth, h, 0, 0));
            else
                add(CreateRectRgn(0, 0, FLeftWidth, h));
            if (d.Right->Trans == 1 && h >= 2)
                add(keyed(2, FRightWidth, h, w - FRightWidth, 0));
            else
                add(CreateRectRgn(w - FRightWidth, 0, w, h));
            const int middle = w - FLeftWidth - FRightWidth;
            if (d.Bottom->Trans == 1 && FBottomHeight >= 2)
                add(keyed(4, middle, FBottomHeight, FLeftWidth, h - FBottomHeight));
            else
                add(CreateRectRgn(FLeftWidth, h - FBottomHeight, w - FRightWidth, h));
            // The top also needs an image and a positive middle width before it is keyed.
            if (d.Top->Trans == 1 && FTopHeight >= 2 && !d.Top->Image.isNull() && middle > 0)
                add(keyed(3, middle, FTopHeight, FLeftWidth, 0));
            else
                add(CreateRectRgn(FLeftWidth, 0, w - FRightWidth, FTopHeight));
        }
    }
    SetWindowRgn(FHandle, region, true);
    FRegion = std::move(region);
    // The stored size is what the cache check above compares against.
    FRegionWidth = w;
    FRegionHeight = h;
}

void TWinSkinForm::ClearRegion()
{
    // Without a region this does nothing; the -1 sizes force the next UpdateRegion to rebuild.
    if (!FRegion)
        return;
    FRegion.reset();
    FRegionWidth = FRegionHeight = -1;
    if (FHandle)
        SetWindowRgn(FHandle, std::nullopt, IsMDIChild());
}

void TWinSkinForm::SetSysMenuStyle(bool hide)
{
    // With biCaptionHide the style is never touched; showing restores WS_SYSMENU only when
    // biSysMenu is set.
    if ((FBorderIcons & biCaptionHide) || !FHandle)
        return;
    const auto style = static_cast<uint32_t>(GetWindowLong(FHandle, GWL_STYLE));
    uint32_t next = style;
    if (hide)
        next &= ~WS_SYSMENU;
    else if (FBorderIcons & biSysMenu)
        next |= WS_SYSMENU;
    // The style is written only when it actually changes.
    if (next != style)
        SetWindowLong(FHandle, GWL_STYLE, static_cast<intptr_t>(next));
}


void TWinSkinForm::SizeGripCreated(HWND) {}
