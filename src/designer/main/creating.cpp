// Creating objects: text, pictures, logos, the whole-cover picture, the
// background picture, and the three shapes drawn with a rubber band; the
// popup menus of the object kinds.

#include "designer/main/frm_main.h"

#include "classlib/pictures/picture.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_ins_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The order matters: CreateCreatingControls adds one glyph per value from tgOutline to tgCircle,
// so each value is also the image-list index given to SetImageIndex. A value inserted in the
// middle shifts every index after it.
enum TToolGlyph { tgOutline, tgGrid, tgCover, tgLogo, tgBackground, tgPicture, tgText, tgRound, tgRect, tgCircle };

// Pairs of description and pattern, each separated by "|". The first pair joins every pattern so
// that all the supported kinds show at once. Both picture dialogs use this filter, and so does the
// background command through OpenPictureDialog.
const QString kPictureFilter = QStringLiteral(
    "Vše (*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|"
    "GIF obrázky (*.gif)|*.gif|JPEG obrázky (*.jpg)|*.jpg|JPEG obrázky (*.jpeg)|*.jpeg|"
    "Bitmapy (*.bmp)|*.bmp|Rozšířené metasoubory (*.emf)|*.emf|Metasoubory (*.wmf)|*.wmf");

// The rubber band of the shape tools: focus rectangles drawn by inversion over
// everything on the surface, windows included.
class TRubberBandOverlay : public QWidget {
public:
    // RubberBandImage creates it as a child of the surface, and DrawRubberBand sizes it to cover
    // the whole surface.
    explicit TRubberBandOverlay(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through to the widgets beneath, so the band never takes the mouse events of
        // the drag that draws it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no background fill, the widget covers nothing but its dots.
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // DrawRubberBand writes into it through a TCanvas, and drawing the same rectangle a second
    // time clears it again. RubberBandImage replaces it with a clear image whenever the surface
    // changes size.
    QImage Image; // the focus rectangles as drawn: lit pixels where a dot lies

    // Takes the drawn dots for display.
    void Refresh()
    {
        // The inverting pen lights colour only: every lit pixel becomes opaque white.
        FDots = QImage(Image.size(), QImage::Format_ARGB32_Premultiplied);
        // Only the colour bits are tested, never alpha. A source pixel with RGB (0,0,1) becomes
        // 0xFFFFFFFF, while one with RGB 0 becomes fully clear whatever its alpha.
        for (int y = 0; y < Image.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(FDots.scanLine(y));
            for (int x = 0; x < Image.width(); ++x)
                dst[x] = (src[x] & 0x00FFFFFFu) ? 0xFFFFFFFFu : 0u;
        }
        update();
    }

protected:
    // For example, white composed by difference over a pixel (200,100,50) gives (55,155,205), so
    // the band stays visible on any colour.
    void paintEvent(QPaintEvent*) override
    {
        // Before the first Refresh there is nothing to show, so nothing is painted.
        if (FDots.isNull())
            return;
        QPainter p(this);
        // White dots invert what lies beneath; clear pixels leave it alone.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.drawImage(0, 0, FDots);
    }

private:
    // Refresh rebuilds this copy of Image in full each time; it is the form paintEvent needs.
    QImage FDots;
};

// Tool-bar glyphs, 16 x 16, in the order of TToolGlyph.
QImage ToolGlyph(TToolGlyph glyph)
{
    // Starting from a clear image, the corners around the round glyphs show the tool bar through.
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(30, 50, 90), accent(60, 130, 210), warm(230, 150, 40);
    switch (glyph) {
    case tgOutline:
        p.setPen(QPen(ink, 1.4));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(ink, 1));
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        break;
    case tgGrid:
        p.setPen(QPen(accent, 1));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::red, 1.2));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        break;
    case tgCover:
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(warm);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(9, 4, 4, 4));
        break;
    case tgLogo: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up, alternate between an outer radius
            // of 7 and an inner radius of 3. For i=0 this gives (8, 1.5); for i=1 it gives about
            // (9.76, 6.07).
            const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 3.0 : 7.0;
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            // The first point starts the path and each later point joins it with a line.
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(150, 30, 40), 1));
        p.setBrush(QColor(220, 60, 60));
        p.drawPath(star);
        break;
    }
    case tgBackground:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 225, 250));
        p.drawRect(QRectF(1, 1, 14, 14));
        p.setBrush(QColor(60, 140, 70));
        p.drawPolygon(QPolygonF({QPointF(1, 15), QPointF(6, 7), QPointF(10, 12), QPointF(12, 9), QPointF(15, 15)}));
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        break;
    case tgPicture:
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        p.drawEllipse(QRectF(3.5, 4.5, 4, 4));
        p.setBrush(accent);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 8), QPointF(10, 11), QPointF(14, 7), QPointF(14, 13)}));
        break;
    case tgText:
        // A "T" drawn, not typeset: a font loaded for one glyph slows the start.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(2, 2, 12, 2.5));
        p.drawRect(QRectF(6.5, 2, 3, 12));
        p.drawRect(QRectF(5, 12.5, 6, 1.5));
        p.drawRect(QRectF(2, 2, 1.5, 4));
        p.drawRect(QRectF(12.5, 2, 1.5, 4));
        break;
    case tgRound:
        p.setPen(QPen(ink, 1.4));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3.5, 3.5);
        break;
    case tgRect:
        p.setPen(QPen(ink, 1.4));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        break;
    case tgCircle:
        p.setPen(QPen(ink, 1.4));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        break;
    }
    return img;
}
} // namespace

// Builds the popup menus of the object kinds, the two picture dialogs, the tool-bar glyphs and the
// creating buttons, then sends the mouse of the background and of TopVSA to the rubber-band
// handlers. It reads ToolBar1, ToolBar2, IMGBck, TopVSA, PNLCD and SizeLabel, so those must
// already exist. The handlers below dereference the buttons it sets.
void TFrmMain::CreateCreatingControls()
{
    auto popup = [&](const char* name) {
        auto* m = Named(new TPopupMenu(this), name);
        return m;
    };
    // A null name leaves the item unnamed; only separators are made that way.
    auto item = [&](TPopupMenu* menu, const char* name, const QString& caption) {
        auto* i = new TMenuItem(this);
        if (name)
            i->SetName(QString::fromLatin1(name));
        i->SetCaption(caption);
        menu->Items()->Add(i);
        return i;
    };
    // A separator is an unnamed item captioned "-".
    auto line = [&](TPopupMenu* menu) { item(menu, nullptr, QStringLiteral("-")); };
    // Every delete item, in each menu, runs the same mnuSmazat1Click handler.
    auto del = [this](TMenuItem* i) { i->OnClick = [this](TComponent* s) { mnuSmazat1Click(s); }; };

    PopupMenuTxt = popup("PopupMenuTxt");
    txt1 = item(PopupMenuTxt, "txt1", QStringLiteral("Objektový mód"));
    txt2 = item(PopupMenuTxt, "txt2", QStringLiteral("Editační mód"));
    line(PopupMenuTxt);
    txt3 = item(PopupMenuTxt, "txt3", QStringLiteral("Změnit písmo"));
    line(PopupMenuTxt);
    mnuSmazat1 = item(PopupMenuTxt, "mnuSmazat1", QStringLiteral("Smazat"));
    del(mnuSmazat1);
    PopupMenuTxt->OnPopup = [this](TComponent* s) { PopupMenuTxtPopup(s); };

    PopupMenuBck = popup("PopupMenuBck");
    bck1 = item(PopupMenuBck, "bck1", QStringLiteral("Objektový mód"));
    line(PopupMenuBck);
    bck2 = item(PopupMenuBck, "bck2", QStringLiteral("Pomocná mřížka"));
    bck2->OnClick = [this](TComponent* s) { bck2Click(s); };
    bck3 = item(PopupMenuBck, "bck3", QStringLiteral("Ořez CD"));
    bck3->OnClick = [this](TComponent* s) { bck3Click(s); };
    PopupMenuBck->OnPopup = [this](TComponent* s) { PopupMenuBckPopup(s); };

    PopupMenuIMG = popup("PopupMenuIMG");
    img1 = item(PopupMenuIMG, "img1", QStringLiteral("Vlastnosti objektu"));
    img2 = item(PopupMenuIMG, "img2", QStringLiteral("Rozmazání obrázku"));
    img3 = item(PopupMenuIMG, "img3", QStringLiteral("Smazat"));
    img1->OnClick = [this](TComponent* s) { img1Click(s); };
    img2->OnClick = [this](TComponent* s) { img2Click(s); };
    del(img3);
    PopupMenuIMG->OnPopup = [this](TComponent* s) { PopupMenuIMGPopup(s); };

    PopupMenuSHP = popup("PopupMenuSHP");
    shp1 = item(PopupMenuSHP, "shp1", QStringLiteral("Vlastnosti objektu"));
    shp2 = item(PopupMenuSHP, "shp2", QStringLiteral("Barva pozadí"));
    shp3 = item(PopupMenuSHP, "shp3", QStringLiteral("Barva okraje"));
    shp4 = item(PopupMenuSHP, "shp4", QStringLiteral("Smazat"));
    del(shp4);
    PopupMenuSHP->OnPopup = [this](TComponent* s) { PopupMenuBckPopup(s); };

    PopupMenuCircl = popup("PopupMenuCircl");
    crc1 = item(PopupMenuCircl, "crc1", QStringLiteral("Vlastnosti objektu"));
    crc2 = item(PopupMenuCircl, "crc2", QStringLiteral("Změnti barvu"));
    crc3 = item(PopupMenuCircl, "crc3", QStringLiteral("Smazat"));
    del(crc3);
    PopupMenuCircl->OnPopup = [this](TComponent* s) { PopupMenuBckPopup(s); };

    PopupMenuTxtImg = popup("PopupMenuTxtImg");
    tim1 = item(PopupMenuTxtImg, "tim1", QStringLiteral("Vlastnosti objektu"));
    tim2 = item(PopupMenuTxtImg, "tim2", QStringLiteral("Vlastnosti textu"));
    tim3 = item(PopupMenuTxtImg, "tim3", QStringLiteral("Smazat"));
    del(tim3);
    PopupMenuTxtImg->OnPopup = [this](TComponent* s) { PopupMenuBckPopup(s); };

    // Only the logo dialog has its InitialDir reset, in InsertPicture. The other dialog serves
    // both plain pictures and the whole-cover picture, and BtnPozadi2Click also uses it for the
    // background.
    OpenPictureDialog = Named(new TOpenPictureDialog(this), "OpenPictureDialog");
    OpenPictureDialog->Filter = kPictureFilter;
    OpenPictureLogo = Named(new TOpenPictureDialog(this), "OpenPictureLogo");
    OpenPictureLogo->Filter = kPictureFilter;

    // Glyphs of the tool buttons of the surface and of creating objects.
    ToolBarImages = Named(new TImageList(this), "ToolBarImages");
    // One glyph per enum value, in enum order, which keeps each image index equal to its
    // TToolGlyph value.
    for (int g = tgOutline; g <= tgCircle; ++g)
        ToolBarImages->AddImage(ToolGlyph(static_cast<TToolGlyph>(g)));
    // A bar that already has an image list keeps it; only a bar without one gets ToolBarImages.
    for (TToolBar* bar : {ToolBar1, ToolBar2})
        if (!bar->Images())
            bar->SetImages(ToolBarImages);
    btnLayer01->SetImageIndex(tgOutline);
    btnKriz->SetImageIndex(tgGrid);

    // The tool buttons that reach these commands.
    auto button = [&](TToolBar* bar, const char* name, const QString& hint, TToolButtonStyle style) {
        auto* b = Named(new TToolButton(this), name);
        b->SetParent(bar);
        b->SetStyle(style);
        b->SetHint(hint);
        b->SetCaption(hint);
        return b;
    };
    ToolButton7 = button(ToolBar1, "ToolButton7", QStringLiteral("Vložit kompletní obal"), tbsButton);
    ToolButton7->SetImageIndex(tgCover);
    ToolButton7->OnClick = [this](TComponent* s) { ComObalClick(s); };
    ToolButton10 = button(ToolBar1, "ToolButton10", QStringLiteral("Vložit logo"), tbsButton);
    ToolButton10->SetImageIndex(tgLogo);
    ToolButton10->OnClick = [this](TComponent* s) { Logo1Click(s); };
    BtnPozadi = button(ToolBar2, "BtnPozadi", QStringLiteral("Vložit pozadí"), tbsButton);
    BtnPozadi->SetImageIndex(tgBackground);
    BtnPozadi->OnClick = [this](TComponent* s) { BtnPozadi2Click(s); };
    btnImg = button(ToolBar2, "btnImg", QStringLiteral("Vložit obrázek"), tbsButton);
    btnImg->SetImageIndex(tgPicture);
    btnImg->OnClick = [this](TComponent* s) { btnImg2Click(s); };
    btnText = button(ToolBar2, "btnText", QStringLiteral("Vložit textové pole / seznam"), tbsButton);
    btnText->SetImageIndex(tgText);
    btnText->OnClick = [this](TComponent* s) { btnText2Click(s); };
    // tbsCheck keeps the three shape buttons down between clicks. Each of their click handlers
    // releases the other two, so pressing one shape tool lifts the others.
    btnRound = button(ToolBar2, "btnRound", QStringLiteral("Vložit zaoblený rámeček"), tbsCheck);
    btnRound->SetImageIndex(tgRound);
    btnRound->OnClick = [this](TComponent* s) { btnRound2Click(s); };
    btnRect = button(ToolBar2, "btnRect", QStringLiteral("Vložit rámeček"), tbsCheck);
    btnRect->SetImageIndex(tgRect);
    btnRect->OnClick = [this](TComponent* s) { btnRect2Click(s); };
    btnCircl = button(ToolBar2, "btnCircl", QStringLiteral("Vložit kruh"), tbsCheck);
    btnCircl->SetImageIndex(tgCircle);
    btnCircl->OnClick = [this](TComponent* s) { btnCircl2Click(s); };

    // The background, the surface and the rubber band surface take the same mouse.
    for (TControl* c : std::initializer_list<TControl*>{IMGBck, TopVSA}) {
        c->OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { VK1TMouseDown(s, b, sh, x, y); };
        c->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { VK1TMouseMove(s, sh, x, y); };
        c->OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { VK1TMouseUp(s, b, sh, x, y); };
    }
    // A click on the background or on the disc panel goes to VK1TClick; SizeLabel shares the
    // background's menu.
    IMGBck->OnClick = [this](TComponent* s) { VK1TClick(s); };
    PNLCD->OnClick = [this](TComponent* s) { VK1TClick(s); };
    IMGBck->SetPopupMenu(PopupMenuBck);
    SizeLabel->SetPopupMenu(PopupMenuBck);
}

// ---------------------------------------------------------------- the common end

void TFrmMain::SetObjectHandlers(TControl* o)
{
    // The handlers are chosen by the exact class name, so a class with any other name, subclasses
    // included, gets no handlers and no menu.
    const QString cls = o->ClassName();
    if (cls == QLatin1String("TLabel")) {
        // A label's text is the user's: "Rock & Roll" keeps its ampersand.
        static_cast<TLabel*>(o)->SetPlainText(true);
        o->OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { LabelMouseDown(s, b, sh, x, y); };
        o->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { LabelMouseMove(s, sh, x, y); };
        o->OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { LabelMouseUp(s, b, sh, x, y); };
        o->OnDblClick = [this](TComponent* s) { LabelDblClick(s); };
        o->SetPopupMenu(PopupMenuTxt);
    } else if (cls == QLatin1String("TImage")) {
        o->OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { ImageMouseDown(s, b, sh, x, y); };
        o->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { ImageMouseMove(s, sh, x, y); };
        o->OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { ImageMouseUp(s, b, sh, x, y); };
        o->SetPopupMenu(PopupMenuIMG);
    } else if (cls == QLatin1String("TShape")) {
        o->OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { ShapeMouseDown(s, b, sh, x, y); };
        o->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { ShapeMouseMove(s, sh, x, y); };
        o->OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { ShapeMouseUp(s, b, sh, x, y); };
        // Shapes get a context-popup handler instead of a fixed menu, unlike the other three
        // kinds.
        o->OnContextPopup = [this](TComponent* s, TPoint p, bool& h) { ShapeContextPopup(s, p, h); };
    } else if (cls == QLatin1String("TFImage")) {
        o->OnMouseDown = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { TextImgMouseDown(s, b, sh, x, y); };
        o->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { TextImgMouseMove(s, sh, x, y); };
        o->OnMouseUp = [this](TComponent* s, TMouseButton b, TShiftState sh, int x, int y) { TextImgMouseUp(s, b, sh, x, y); };
        o->SetPopupMenu(PopupMenuTxtImg);
    }
}

void TFrmMain::FinishNewObject(TControl* o, bool showFrame, bool buildLinks)
{
    // RenumberObjects runs before RebuildLayerList, so the layer list shows the new numbering. The
    // row is then found from the object's component index.
    SelectedObject = o;
    RenumberObjects();
    RebuildLayerList();
    if (buildLinks)
        BuildPropertyLinks();
    // The new object's row in Vrstvy becomes the current one.
    Vrstvy->SetItemIndex(LayerIndexOf(o->ComponentIndex()));
    if (showFrame)
        ShowSelectionFrame(o->Left(), o->Top(), o->Width(), o->Height());
    else
        ShowCentreLines(false); // no cross of the object selected before stays behind
}

// ---------------------------------------------------------------- text

void TFrmMain::AddTextObject(const QString& text, int fontSize)
{
    // The previous selection's frame goes before the new label becomes the selected object.
    HideSelectionFrame();
    auto* l = new TLabel(this);
    // The font comes from the insert-text form's memo while that form exists, and otherwise from
    // the form's default font.
    if (FrmInsText)
        l->Font()->Assign(FrmInsText->Memo->Font());
    else
        TFrmInsText::AssignDefaultFont(l->Font());
    // A size of 0 or less keeps the size of the font just assigned.
    if (fontSize > 0)
        l->Font()->SetSize(fontSize);
    l->SetCaption(text);
    // AutoSize is off because the label's size is measured through SizeLabel below.
    l->SetAutoSize(false);
    l->SetTransparent(true);
    // Tag 1 marks an ordinary object and 2 the whole-cover picture; PaintDesignPasses treats
    // images tagged 3 as backgrounds.
    l->SetTag(1);
    l->SetParent(ObjectParent);
    // SizeLabel, given the same font and caption, is sized to the text by AdjustBounds, and its
    // size becomes the label's.
    SizeLabel->Font()->Assign(l->Font());
    SizeLabel->SetCaption(l->Caption());
    SizeLabel->AdjustBounds();
    // Centred across PNLCD, 85 pixels from the top. For example, a surface 500 wide and text 60
    // wide give left = 250 - 30 = 220.
    l->SetBounds(PNLCD->Width() / 2 - SizeLabel->Width() / 2, 85, SizeLabel->Width(), SizeLabel->Height());
    SetObjectHandlers(l);
    FinishNewObject(l);
}

void TFrmMain::btnText2Click(TComponent*)
{
    // Passing 0 keeps the size of the font the label was given.
    AddTextObject(QStringLiteral("Text"), 0);
    SetModified();
}

// ---------------------------------------------------------------- pictures

void TFrmMain::InsertPicture(TPictureKind kind)
{
    // Logos use their own dialog, which is reopened in the Loga folder under AppDir each time.
    TOpenPictureDialog* dialog = kind == pkLogo ? OpenPictureLogo : OpenPictureDialog;
    if (kind == pkLogo)
        dialog->InitialDir = IncludeTrailingPathDelimiter(AppDir + QStringLiteral("/Loga"));
    // On cancel nothing changes, and the document is not marked as modified.
    if (!dialog->Execute())
        return;
    const QString fileName = dialog->FileName;
    SetModified();
    HideSelectionFrame();
    // A picture that cannot be read leaves nothing behind on the label.
    auto image = std::make_unique<TImage>(this);
    image->Picture()->LoadFromFile(fileName);
    // SizeImage gets the same file only so that the picture's natural size can be read below.
    SizeImage->Picture()->LoadFromFile(fileName);
    image->SetHint(ExtractFileName(fileName));
    // The tag marks only the cover picture apart; logos and plain pictures both get 1.
    image->SetTag(kind == pkCover ? 2 : 1);
    image->SetParent(ObjectParent);
    if (kind == pkCover) {
        // The cover fills the surface less 2 mm on every side, so it is 4 mm narrower and 4 mm
        // lower than PNLCD.
        image->SetBounds(MmToPixels(2.0), MmToPixels(2.0), PNLCD->Width() - MmToPixels(4.0),
                         PNLCD->Height() - MmToPixels(4.0));
    } else {
        image->SetLeft(80);
        image->SetTop(80);
        if (kind == pkLogo)
            image->SetTransparent(true);
        // Switching AutoSize on and then off snaps SizeImage to the picture's own size and then
        // holds it there.
        SizeImage->SetAutoSize(true);
        SizeImage->SetAutoSize(false);
        int w = SizeImage->Width(), h = SizeImage->Height();
        // Only a picture larger than the surface in either direction is fitted. For example, if
        // FitProportional gives 400 x 200, the object becomes 310 x 110. A picture that fits keeps
        // its own size.
        if (!(h <= PNLCD->Height() && w <= PNLCD->Width())) {
            FitProportional(w, h, PNLCD->Width(), PNLCD->Height(), w, h);
            // A very thin picture would come out with no size at all.
            w = std::max(w - 90, 1);
            h = std::max(h - 90, 1);
        }
        image->SetWidth(w);
        image->SetHeight(h);
    }
    // Stretching makes the picture fill whatever size the object was given.
    image->SetStretch(true);
    // Until this point, an exception deletes the image; from here on it stays on the surface.
    TImage* o = image.release();
    SetObjectHandlers(o);
    // The cover gets no selection frame; FinishNewObject then only hides the centre lines.
    FinishNewObject(o, kind != pkCover);
}

void TFrmMain::btnImg2Click(TComponent*) { InsertPicture(pkPicture); }

void TFrmMain::Logo1Click(TComponent*) { InsertPicture(pkLogo); }

void TFrmMain::ComObalClick(TComponent*) { InsertPicture(pkCover); }

void TFrmMain::BtnPozadi2Click(TComponent*)
{
    // The background is no object: it is loaded straight into IMGBck, and nothing is selected or
    // added to the layers.
    if (!OpenPictureDialog->Execute())
        return;
    IMGBck->Picture()->LoadFromFile(OpenPictureDialog->FileName);
    // The background list is refilled after the load, so it can reflect the new picture.
    FillBackgroundList();
    SetModified();
}

// ---------------------------------------------------------------- shape tools

void TFrmMain::btnRect2Click(TComponent*)
{
    // Releases the other two shape buttons and raises TopVSA above the objects, so the coming drag
    // goes to the VK1T handlers.
    btnRound->SetDown(false);
    btnCircl->SetDown(false);
    TopVSA->SetVisible(true);
    TopVSA->BringToFront();
}

void TFrmMain::btnRound2Click(TComponent*)
{
    btnRect->SetDown(false);
    btnCircl->SetDown(false);
    TopVSA->SetVisible(true);
    TopVSA->BringToFront();
}

void TFrmMain::btnCircl2Click(TComponent*)
{
    btnRect->SetDown(false);
    btnRound->SetDown(false);
    TopVSA->SetVisible(true);
    TopVSA->BringToFront();
}

void TFrmMain::vl6Click(TComponent*)
{
    // Presses the button in code and runs the same handler as a click, so the other tools are
    // released and TopVSA is shown.
    btnRound->SetDown(true);
    btnRound2Click(btnRound);
}

void TFrmMain::vl7Click(TComponent*)
{
    btnRect->SetDown(true);
    btnRect2Click(btnRect);
}

void TFrmMain::vl8Click(TComponent*)
{
    btnCircl->SetDown(true);
    btnCircl2Click(btnCircl);
}

// Converts to screen coordinates and orders the corners, so any drag direction gives Left <= Right
// and Top <= Bottom. For example, a start of (50,40) and an end of (20,70) give the corners
// (20,40) and (50,70), plus the surface's screen offset.
TRect TFrmMain::NormalizeDragRect(TPoint start, TPoint end) const
{
    const TPoint a = PNLCD->ClientToScreen(start), b = PNLCD->ClientToScreen(end);
    return TRect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

QImage& TFrmMain::RubberBandImage()
{
    // The overlay is created on first use and kept in FRubberBand afterwards.
    auto* overlay = static_cast<TRubberBandOverlay*>(FRubberBand);
    if (!overlay) {
        overlay = new TRubberBandOverlay(PNLCD->Handle());
        FRubberBand = overlay;
    }
    // At least 1 x 1, so the image is never null for a surface with no size.
    const QSize size(std::max(PNLCD->Width(), 1), std::max(PNLCD->Height(), 1));
    // A new size replaces the image with a clear one, dropping any dots drawn before.
    if (overlay->Image.size() != size) {
        overlay->Image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        overlay->Image.fill(Qt::transparent);
    }
    return overlay->Image;
}

// Inverts one focus rectangle. Calling it twice with the same rectangle removes the band, which is
// how the drag handlers erase it.
void TFrmMain::DrawRubberBand(const TRect& screenRect)
{
    QImage& image = RubberBandImage();
    // The rectangle arrives in screen coordinates and is drawn in the surface's client
    // coordinates.
    const TPoint tl = PNLCD->ScreenToClient(TPoint(screenRect.Left, screenRect.Top));
    TCanvas canvas;
    canvas.BindImage(&image);
    canvas.DrawFocusRect(Bounds(tl.X, tl.Y, screenRect.Width(), screenRect.Height()));
    canvas.Unbind();
    // The overlay covers the whole surface and sits above its other children before the dots are
    // taken for display.
    FRubberBand->setGeometry(0, 0, image.width(), image.height());
    FRubberBand->raise();
    FRubberBand->show();
    static_cast<TRubberBandOverlay*>(FRubberBand)->Refresh();
}

void TFrmMain::VK1TMouseDown(TComponent*, TMouseButton, TShiftState, int x, int y)
{
    if (!(btnRect->Down() || btnRound->Down() || btnCircl->Down()))
        return;
    // At the press, start and end are the same point, so the first band has no size.
    ShapeDragStart = ShapeDragEnd = TPoint(x, y);
    DrawRubberBand(NormalizeDragRect(ShapeDragStart, ShapeDragEnd));
    // The flag is set only after the band is drawn, so the release erases a band only when one is
    // really drawn.
    ShapeDragging = true;
}

void TFrmMain::VK1TMouseMove(TComponent*, TShiftState, int x, int y)
{
    if (!(btnRect->Down() || btnRound->Down() || btnCircl->Down()) || !ShapeDragging)
        return;
    // Inverting the old rectangle again erases it before the band at the new end is drawn.
    DrawRubberBand(NormalizeDragRect(ShapeDragStart, ShapeDragEnd));
    ShapeDragEnd = TPoint(x, y);
    DrawRubberBand(NormalizeDragRect(ShapeDragStart, ShapeDragEnd));
}

// Hiding TopVSA returns the mouse to the objects, and the three tools are released together.
void TFrmMain::EndShapeTool()
{
    TopVSA->SetVisible(false);
    btnRect->SetDown(false);
    btnRound->SetDown(false);
    btnCircl->SetDown(false);
}

void TFrmMain::VK1TMouseUp(TComponent*, TMouseButton, TShiftState, int, int)
{
    // A release with no tool down still ends the shape tool and rebuilds the links.
    if (!(btnRect->Down() || btnRound->Down() || btnCircl->Down())) {
        EndShapeTool();
        BuildPropertyLinks();
        return;
    }
    SetModified();
    // Only a band that is on the surface is erased (inverting again would draw one).
    if (ShapeDragging)
        DrawRubberBand(NormalizeDragRect(ShapeDragStart, ShapeDragEnd));
    ShapeDragging = false;
    auto* s = new TShape(this);
    s->SetTag(1);
    s->SetParent(ObjectParent);
    QString hint;
    // If more than one button were down, the rectangle wins over the circle, and the rounded
    // rectangle is the fallback.
    if (btnRect->Down()) {
        s->SetShape(stRectangle);
        hint = sObdelnik;
    } else if (btnCircl->Down()) {
        s->SetShape(stEllipse);
        hint = sKruh;
    } else {
        s->SetShape(stRoundRect);
        hint = sZaoblenyObdelnik;
    }
    // The size comes from the raw points, not the normalized rectangle. For example, a start of
    // (100,100) and an end of (60,150) give w = -40, which becomes 25, and h = 50, so the shape is
    // 25 x 50 at (100,100).
    int w = ShapeDragEnd.X - ShapeDragStart.X, h = ShapeDragEnd.Y - ShapeDragStart.Y;
    // A click without a drag, or a drag up or to the left, gives 25 pixels in that direction.
    if (w < 2)
        w = 25;
    if (h < 2)
        h = 25;
    s->SetBounds(ShapeDragStart.X, ShapeDragStart.Y, w, h);
    s->SetHint(hint);
    SetObjectHandlers(s);
    // Links are not built here because BuildPropertyLinks runs once after EndShapeTool.
    FinishNewObject(s, true, false);
    // Each press of a shape tool creates one shape; the tool is then released.
    EndShapeTool();
    BuildPropertyLinks();
}
