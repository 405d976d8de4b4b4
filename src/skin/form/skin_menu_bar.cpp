/*
 * Draws a skinned menu bar in a form's non-client band. TWinSkinMenu reads the window's native
 * menu into TMenuBtn objects, matches them against the class-library menu where there is one, and
 * then takes the native menu off the window. Each paint lays the buttons out along the strip
 * between the frame edges, draws the background and captions into an off-screen image, adds a
 * maximized MDI child's caption buttons, and copies the image to the target. A button repaints
 * itself by asking its form to repaint its part of the band.
 */
#include "skin/form/skin_menu_bar.h"

#include "classlib/forms/form.h"
#include "classlib/forms/menus.h"
#include "classlib/graphics/canvas.h"
#include "classlib/graphics/types.h"
#include "platform/menus_api.h"
#include "platform/non_client.h"
#include "platform/system_metrics.h"
#include "platform/window_info.h"
#include "skin/form/skin_manager.h"
#include "skin/form/skin_menu_items.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QPainter>

namespace {
constexpr unsigned kCaptionFlags = DT_CENTER | DT_SINGLELINE | DT_EXPANDTABS;

// The caption centred in r: measured first, then drawn into the measured
// extent moved to the middle (a disabled caption in the button-shadow colour).
void DrawCenteredCaption(TCanvas& canvas, const TRect& r, const QString& text, bool enabled, TColor color)
{
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetStyle(0);
    canvas.Font()->SetColor(enabled ? color : clBtnShadow);
    TRect extent(0, 0, 0, 0);
    SkinDrawText(&canvas, text, extent, kCaptionFlags | DT_CALCRECT | DT_NOCLIP);
    const int w = extent.Width();
    const int h = extent.Height();
    // A 40-wide extent in a 60-wide r whose Left is 100 starts at x 110.
    const int x = r.Left + (r.Width() - w) / 2;
    const int y = r.Top + (r.Height() - h) / 2;
    TRect target(x, y, x + w, y + h);
    SkinDrawText(&canvas, text, target, kCaptionFlags);
}
} // namespace

// ---------------------------------------------------------------------------

TMenuBtn::TMenuBtn(TWinSkinMenu* bar, TWinSkinForm* form) : TNCObject(form), Bar(bar), SkinData(bar->SkinData()) {}

void TMenuBtn::Paint()
{
    // Our window DC exists only while the frame paints: the button's part of
    // the band is painted again, the bar drawing each button in its state.
    Form->RepaintNCObject(this);
}

// ---------------------------------------------------------------------------

TWinSkinMenu::TWinSkinMenu(TWinSkinForm* form) : TComponent(nullptr), FSkinData(form->SkinData()), FForm(form) {}

// Each button is also known to the form as a non-client object, so the form must forget it before
// the button is freed.
TWinSkinMenu::~TWinSkinMenu()
{
    // The form frees its bar before its own members go.
    for (const auto& b : FButtons)
        FForm->ForgetObject(b.get());
}

void TWinSkinMenu::BuildButtons()
{
    HWND window = FForm->Handle();
    if (!window)
        return;
    // A window without a native menu keeps any menu read before.
    if (HMENU menu = GetMenu(window))
        FWindowMenu = menu;
    FFormMenu = FForm->Form() ? FForm->Form()->Menu() : nullptr;
    // A class-library form without a menu gets no buttons and keeps its native menu.
    if (FForm->Form() && !FFormMenu)
        return;
    Rebuild(true);
    // Taken off after reading, so the window no longer has a native menu of its own; FWindowMenu
    // still holds it for later rebuilds.
    SetMenu(window, nullptr);
}

void TWinSkinMenu::UpdateButtons() { Rebuild(false); }

void TWinSkinMenu::Rebuild(bool itemCaptions)
{
    // The form forgets the old buttons before they are freed.
    for (const auto& b : FButtons)
        FForm->ForgetObject(b.get());
    FButtons.clear();
    if (!FWindowMenu)
        return;
    const int n = GetMenuItemCount(FWindowMenu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFO info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        // Items the platform will not describe are skipped, so Index keeps the menu position even
        // when buttons leave gaps.
        if (!GetMenuItemInfo(FWindowMenu, static_cast<unsigned>(i), true, info))
            continue;
        auto button = std::make_unique<TMenuBtn>(this, FForm);
        button->Index = i;
        button->SubMenu = info.hSubMenu;
        button->Enabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        button->Visible = true;
        button->Command = info.wID;
        // Native captions are cut to 80 characters.
        button->Caption = info.dwTypeData.left(80);
        if (FFormMenu) {
            // A submenu's item is known by its submenu: the platform names it by position.
            TMenuItem* item = FFormMenu->Items()->FindByCommand(info.wID);
            // FindByCommand may return the root item, which is not a button, so that counts as not
            // found.
            if (item == FFormMenu->Items())
                item = nullptr;
            for (int k = 0; !item && info.hSubMenu && k < FFormMenu->Items()->Count(); ++k)
                if (TMenuItem* top = FFormMenu->Items()->Items(k); top->Count() > 0 && top->SubMenu() == info.hSubMenu)
                    item = top;
            if (item) {
                button->Command = item->Command();
                button->Item = item;
                // itemCaptions is true only when called from BuildButtons, so UpdateButtons keeps
                // the native caption unless it is empty; state and submenu always come from the
                // class-library item.
                if (itemCaptions || button->Caption.isEmpty())
                    button->Caption = item->Caption();
                button->Enabled = item->Enabled();
                button->Visible = item->Visible();
                button->SubMenu = item->Count() > 0 ? item->SubMenu() : nullptr;
            }
        }
        FButtons.push_back(std::move(button));
    }
}

TRect TWinSkinMenu::StripRect() const
{
    TRect w;
    if (!FForm->Handle() || !GetWindowRect(FForm->Handle(), w))
        return TRect();
    const int top = FForm->TopHeight();
    // Spans from the left to the right frame width under the top frame, MenuHeight tall, in window
    // coordinates; it is empty when the window or its rect is missing.
    return TRect(FForm->LeftWidth(), top, w.Width() - FForm->RightWidth(), top + FForm->MenuHeight());
}

void TWinSkinMenu::LayoutButtons()
{
    const TRect strip = StripRect();
    FBarRect = strip;
    TDataSkinObject* skin = FSkinData ? FSkinData->MenuBar.get() : nullptr;
    // Buttons start after the skin's left margin plus 4, or at 12 when that exceeds the strip, and
    // at 6 without a skin; a LeftWidth of 8 gives 12.
    int offset = 6;
    if (skin) {
        offset = skin->LeftWidth + 4;
        if (offset > strip.Width())
            offset = 12;
    }
    // A 1×1 image gives a canvas that measures text in the menu font.
    QImage probe(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.BindImage(&probe);
    canvas.SetFont(&SkinMenuFont());
    int x = strip.Left + offset;
    const int top = strip.Top;
    const int bottom = strip.Bottom - 1;
    for (const auto& b : FButtons) {
        if (!b->Visible) {
            b->Rect = TRect();
            continue;
        }
        TRect r(0, 0, 0, 0);
        SkinDrawText(&canvas, b->Caption, r, kCaptionFlags | DT_CALCRECT | DT_NOCLIP);
        // Each button is its text width plus 10, or zero wide for empty text. Captions 30 and 22
        // wide starting at x 10 give rects 10–50 and 50–82.
        const int w = r.Width() > 0 ? r.Width() + 10 : 0;
        b->Rect = TRect(x, top, x + w, bottom);
        x += w;
    }
    canvas.Unbind();
}

TMenuBtn* TWinSkinMenu::ButtonAt(const TPoint& point) const
{
    // Buttons with an empty caption never hit; the first match in order wins.
    for (const auto& b : FButtons)
        if (!b->Caption.isEmpty() && b->Rect.Contains(point.X, point.Y))
            return b.get();
    return nullptr;
}

void TWinSkinMenu::Paint(QPainter* dc, const TRect& rect)
{
    // Layout is redone on every paint, so the current captions and frame sizes are used.
    LayoutButtons();
    const TRect strip = FBarRect;
    if (strip.IsEmpty() || !dc)
        return;
    QImage work(strip.Width(), strip.Height(), QImage::Format_RGB32);
    TDataSkinObject* skin = FSkinData ? FSkinData->MenuBar.get() : nullptr;
    {
        QPainter p(&work);
        const TRect local(0, 0, strip.Width(), strip.Height());
        if (!skin || skin->Image.isNull()) {
            p.fillRect(local.ToQRect(), ToQColor(FSkinData ? FSkinData->Colours.Menubar : clBtnFace));
        } else {
            // Frame 1 of the skin image is drawn for an active form and frame 2 for an inactive
            // one.
            const int frame = FForm->FormActive() != 0 ? 1 : 2;
            const TSkinMargins margins{skin->LeftWidth, skin->TopHeight, skin->RightWidth, skin->BottomHeight};
            if (skin->Tile == 1)
                NineGridDraw(p, local, skin->Image, true, false, false, 2, frame, margins);
            else
                DrawStripTiled(p, local, skin->Image, true, false, 2, frame, margins);
        }
    }
    // FBitmap keeps the background alone, before captions and MDI buttons are drawn on work.
    FBitmap = work;
    {
        TCanvas canvas;
        canvas.BindImage(&work);
        canvas.SetFont(&SkinMenuFont());
        const TColor text = FSkinData ? FSkinData->Colours.MenuBarText : clMenuText;
        const TColor hilight = FSkinData ? FSkinData->Colours.ButtonHilight : clBtnHighlight;
        for (const auto& b : FButtons) {
            if (!b->Visible || b->Rect.IsEmpty())
                continue;
            // Button rects are in window coordinates and are shifted by the strip's origin into
            // the image.
            const TRect r(b->Rect.Left - strip.Left, b->Rect.Top - strip.Top, b->Rect.Right - strip.Left,
                          b->Rect.Bottom - strip.Top);
            // A full paint forgets the hot object: only it, or the open button, is lit.
            const bool lit = b->State == TNCObject::stPressed || b->State == TNCObject::stHover;
            if (lit && (b->Open || FForm->HotObject() == b.get())) {
                canvas.Brush()->SetStyle(bsSolid);
                canvas.Brush()->SetColor(hilight);
                canvas.FillRect(r);
            }
            DrawCenteredCaption(canvas, r, b->Caption, b->Enabled, text);
        }
        canvas.Unbind();
    }
    PaintMDIButtons(work, strip);
    // The image is scaled to rect if their sizes differ.
    dc->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), work);
}

void TWinSkinMenu::PaintMDIButtons(QImage& work, const TRect& strip)
{
    // The caption buttons of a maximized MDI child sit in the bar.
    if (FForm->WindowKind() != TWinSkinForm::wkMDIParent)
        return;
    FForm->LayoutSysButtons();
    bool any = false;
    bool shown = false;
    QPainter p(&work);
    const auto& buttons = FForm->SysButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        TWinSysButton* b = buttons[i].get();
        // Only buttons meant for a maximized MDI child count. any records that the skin has such
        // buttons, and shown records that at least one is visible and has an image.
        if (b->Data->Visibility != TSysButtonVisibility::MDIChildMaximized)
            continue;
        any = true;
        if (b->Data->Image.isNull() || !FForm->IsSysButtonVisible(static_cast<int>(i)))
            continue;
        shown = true;
        const TRect r(b->Rect.Left - strip.Left, b->Rect.Top - strip.Top, b->Rect.Right - strip.Left,
                      b->Rect.Bottom - strip.Top);
        DrawFrameStretched(p, r, b->Data->Image, true, b->Data->Frame > 0 ? b->Data->Frame : 1, 1);
    }
    // The shared flag is set only when the skin has such buttons, and it tells whether any of them
    // shows.
    if (TSkinManage* manager = SkinManager(); manager && any)
        manager->SetMDIChildMaximized(shown);
}
