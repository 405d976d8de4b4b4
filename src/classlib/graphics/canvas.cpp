/*
 * Draws lines, figures, text and images onto either a bound QImage or a painter supplied from
 * outside, following the platform's pixel rules. Each drawing call creates a TCanvasPainter, which
 * gets a painter from Begin, saves its state, applies the canvas clip and restores the state when
 * it goes away. For an image the canvas makes its own painter and ends it after each call, unless
 * Lock has raised FLock. Reading pixels calls Flush first so that painter has finished. Text goes
 * through LayoutText, which splits, wraps and strips "&" prefixes, and then DrawLaidOutText places
 * each line within a rectangle.
 */
#include "classlib/graphics/canvas.h"

#include "classlib/pictures/graphic.h"
#include "classlib/sysutils.h"
#include "platform/region.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

// pmCopy, pmNop and any value not listed fall back to ordinary source-over drawing; drawing
// methods return before drawing when the mode is pmNop.
QPainter::CompositionMode PenModeToComposition(TPenMode mode)
{
    switch (mode) {
    case pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case pmWhite:
        return QPainter::RasterOp_SetDestination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case pmNop:
    case pmCopy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// One drawing call: the painter is saved on entry and restored on exit, so a
// canvas never leaves its settings on a painter it shares.
struct TCanvasPainter {
    TCanvas& C;
    QPainter* P;
    // Begin may return null (no image, a null image, or a painter that failed to start); operator
    // bool lets callers return early.
    explicit TCanvasPainter(TCanvas& c) : C(c), P(c.Begin())
    {
        if (P) {
            P->save();
            // The canvas clip is intersected with any clip the shared painter already has, and
            // save/restore removes it afterwards.
            if (C.FHasClip)
                P->setClipRect(C.FClip.ToQRect(), Qt::IntersectClip);
        }
    }
    ~TCanvasPainter()
    {
        if (P) {
            // State is restored before End, so a shared external painter gets back its own pen,
            // brush, clip and transform.
            P->restore();
            C.End(P);
        }
    }
    explicit operator bool() const { return P != nullptr; }
    QPainter* operator->() const { return P; }
};

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { Unbind(); }

void TCanvas::BindImage(QImage* image)
{
    // Ending any painter on the previous target first keeps an active painter from being left on
    // an image that is no longer bound.
    Unbind();
    FImage = image;
}

void TCanvas::BindPainter(QPainter* painter)
{
    Unbind();
    FExternal = painter;
}

void TCanvas::Unbind()
{
    if (FOwnPainter) {
        FOwnPainter->end();
        FOwnPainter.reset();
    }
    // A rebind drops any lock count, so the new target starts unlocked.
    FLock = 0;
    FImage = nullptr;
    FExternal = nullptr;
}

QPainter* TCanvas::Begin()
{
    // An external painter takes precedence over a bound image.
    if (FExternal)
        return FExternal;
    if (!FImage || FImage->isNull())
        return nullptr;
    // The own painter is made once and reused until End or Flush releases it; one that is not
    // active is dropped and counts as no painter.
    if (!FOwnPainter) {
        FOwnPainter = std::make_unique<QPainter>(FImage);
        if (!FOwnPainter->isActive()) {
            FOwnPainter.reset();
            return nullptr;
        }
    }
    return FOwnPainter.get();
}

void TCanvas::End(QPainter* p)
{
    // Only the canvas's own painter is ended, and only when unlocked; external painters are never
    // ended here.
    if (p == FOwnPainter.get() && FLock == 0) {
        FOwnPainter->end();
        FOwnPainter.reset();
    }
}

QPainter* TCanvas::Handle()
{
    // An image canvas keeps the painter until its next drawing call ends, or
    // until its pixels are read.
    return Begin();
}

void TCanvas::Flush()
{
    if (FOwnPainter && FLock == 0) {
        FOwnPainter->end();
        FOwnPainter.reset();
    }
}

void TCanvas::Lock() { ++FLock; }

void TCanvas::Unlock()
{
    // An extra Unlock at zero leaves the count at zero, and reaching zero ends the own painter at
    // once.
    if (FLock > 0)
        --FLock;
    if (FLock == 0 && FOwnPainter) {
        FOwnPainter->end();
        FOwnPainter.reset();
    }
}

void TCanvas::PreparePainter(QPainter& p, bool withPen, bool withBrush)
{
    // Antialiasing off keeps edges on whole pixels, as the pixel rules here expect.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(withPen ? FPen.ToQPen() : QPen(Qt::NoPen));
    p.setBrush(withBrush ? FBrush.ToQBrush() : QBrush(Qt::NoBrush));
    p.setBackgroundMode(Qt::TransparentMode);
    p.setCompositionMode(PenModeToComposition(FPen.Mode()));
}

void TCanvas::MoveTo(int x, int y) { FPenPos = TPoint(x, y); }

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = FPenPos;
    // The pen position moves even when nothing is drawn (pmNop, psClear or no painter).
    FPenPos = TPoint(x, y);
    if (FPen.Mode() == pmNop || FPen.Style() == psClear)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    PreparePainter(*p.P, true, false);
    // The end point itself is not drawn.
    const int dx = x - from.X;
    const int dy = y - from.Y;
    if (dx == 0 && dy == 0)
        return;
    // A thin line stops one step short along its longer axis. From (0,0) to (10,4): steps is 10,
    // ex is 9, and ey is 3.6, which rounds to 4, so pixels up to (9,4) are drawn. Wide pens draw
    // all the way to the end point.
    if (FPen.Width() <= 1) {
        const int steps = std::max(std::abs(dx), std::abs(dy));
        const double ex = from.X + dx * double(steps - 1) / steps;
        const double ey = from.Y + dy * double(steps - 1) / steps;
        p->drawLine(QPointF(from.X, from.Y), QPointF(std::round(ex), std::round(ey)));
    } else {
        p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
    }
}

namespace {
// Figures with a one-pixel pen cover [x1, x2) x [y1, y2); without a pen the
// interior is one pixel smaller on the right and bottom, as on the platform.
QRectF FigureRect(int x1, int y1, int x2, int y2, const TPen& pen)
{
    // Corners are normalised, so (10,10,0,0) gives the same figure as (0,0,10,10), which yields
    // QRectF(0,0,9,9). A one-pixel outline of that rectangle covers pixels 0 to 9.
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    if (pen.Style() == psClear)
        return QRectF(l, t, r - l - 1, b - t - 1);
    if (pen.Width() <= 1)
        return QRectF(l, t, r - l - 1, b - t - 1);
    // Wide pens are centred on the figure's outline.
    return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
}
} // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (FPen.Mode() == pmNop)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    const QRectF r = FigureRect(x1, y1, x2, y2, FPen);
    if (FPen.Style() == psClear) {
        PreparePainter(*p.P, false, true);
        // With no pen only the interior is filled, one pixel smaller than the outline would be.
        p->fillRect(QRectF(r.left(), r.top(), r.width(), r.height()), p->brush());
        return;
    }
    PreparePainter(*p.P, true, true);
    if (FPen.Width() <= 1) {
        // Fill the inside, then the one-pixel outline, so raster modes touch each pixel once.
        const QRect inner(int(r.left()) + 1, int(r.top()) + 1, int(r.width()) - 1, int(r.height()) - 1);
        if (FBrush.Style() != bsClear && inner.width() > 0 && inner.height() > 0)
            p->fillRect(inner, p->brush());
        // The brush is cleared so drawRect does not fill a second time.
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
    } else {
        p->drawRect(r);
    }
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (FPen.Mode() == pmNop)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    PreparePainter(*p.P, FPen.Style() != psClear, true);
    // x3 and y3 are the width and height of the corner ellipses, so they are halved into radii: x3
    // = 8 gives 4.
    p->drawRoundedRect(FigureRect(x1, y1, x2, y2, FPen), x3 / 2.0, y3 / 2.0);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (FPen.Mode() == pmNop)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    PreparePainter(*p.P, FPen.Style() != psClear, true);
    p->drawEllipse(FigureRect(x1, y1, x2, y2, FPen));
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty() || FPen.Mode() == pmNop)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    PreparePainter(*p.P, FPen.Style() != psClear, true);
    QPolygon poly;
    for (const TPoint& pt : points)
        poly << pt.ToQPoint();
    // Odd-even fill leaves the overlaps of a self-crossing polygon unfilled.
    p->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // Fewer than two points or a clear pen draws nothing.
    if (points.size() < 2 || FPen.Mode() == pmNop || FPen.Style() == psClear)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    PreparePainter(*p.P, true, false);
    QPolygon poly;
    for (const TPoint& pt : points)
        poly << pt.ToQPoint();
    p->drawPolyline(poly);
}

void TCanvas::FillRect(const TRect& r)
{
    if (r.IsEmpty() || FBrush.Style() == bsClear)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    // PreparePainter is not called, so the fill ignores the pen mode and always blends normally.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(r.ToQRect(), FBrush.ToQBrush());
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    const QBrush b = FBrush.ToQBrush();
    // Four one-pixel strips in the brush: the right and bottom strips lie inside r, at Right - 1
    // and Bottom - 1. The pen is not used.
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    // Corners are normalised; an empty or inverted-to-empty rectangle draws nothing.
    const int l = std::min(rect.Left, rect.Right), rr = std::max(rect.Left, rect.Right);
    const int t = std::min(rect.Top, rect.Bottom), bb = std::max(rect.Top, rect.Bottom);
    if (rr <= l || bb <= t)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    // A dotted outline inverted in place: drawing it twice restores the pixels.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(QColor(255, 255, 255), 0));
    QPolygon dots;
    // Every second pixel along the top and bottom rows, starting at the left edge.
    for (int x = l; x < rr; x += 2) {
        dots << QPoint(x, t);
        // On a one-row rectangle the bottom row is the top row; drawing a point twice under XOR
        // would cancel it.
        if (bb - 1 != t)
            dots << QPoint(x, bb - 1);
    }
    // The side columns start at t + 2 and stop before the bottom row, so corner pixels already
    // drawn are not inverted twice.
    for (int y = t + 2; y < bb - 1; y += 2) {
        dots << QPoint(l, y);
        if (rr - 1 != l)
            dots << QPoint(rr - 1, y);
    }
    p->drawPoints(dots);
}

void TCanvas::FillRegion(const TRegion& region)
{
    if (FBrush.Style() == bsClear)
        return;
    TCanvasPainter p(*this);
    if (!p)
        return;
    // The fewest rectangles: a printer page writes every one of them. The
    // fill state is set once; each rectangle stays its own fill, since a PDF
    // rasterizer snaps one path of many thin rectangles differently.
    // No pen: an outline would widen each rectangle by half a pixel.
    p->setPen(Qt::NoPen);
    p->setBrush(FBrush.ToQBrush());
    for (const TRect& r : region.CoverRects())
        p->drawRect(r.ToQRect());
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    TCanvasPainter p(*this);
    if (!p)
        return;
    const QFont qf = FFont.ToQFont();
    p->setFont(qf);
    const QFontMetrics fm(qf, p->device());
    // (x, y) is the top-left of the text; the baseline is placed at the ascent below it.
    p->translate(x, y);
    if (FFont.Orientation() != 0)
        p->rotate(-FFont.Orientation() / 10.0);
    if (FBrush.Style() != bsClear) {
        // The background box is the text's advance wide and ascent plus descent high, drawn in the
        // rotated frame.
        const QRect box(0, 0, fm.horizontalAdvance(text), fm.ascent() + fm.descent());
        p->fillRect(box, ToQColor(FBrush.Color()));
    }
    p->setPen(ToQColor(FFont.Color()));
    p->drawText(QPoint(0, fm.ascent()), text);
    // The pen position moves along x only, even for rotated text.
    FPenPos = TPoint(x + fm.horizontalAdvance(text), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    TCanvasPainter p(*this);
    if (!p)
        return;
    const QFont qf = FFont.ToQFont();
    p->setFont(qf);
    const QFontMetrics fm(qf, p->device());
    // Clipping and background both use r, while (x, y) places the top-left of the text
    // independently of r.
    p->setClipRect(r.ToQRect(), Qt::IntersectClip);
    if (FBrush.Style() != bsClear)
        p->fillRect(r.ToQRect(), ToQColor(FBrush.Color()));
    p->setPen(ToQColor(FFont.Color()));
    p->drawText(QPoint(x, y + fm.ascent()), text);
}

QSize TCanvas::TextExtent(const QString& text)
{
    // Measured without the painter's device, whereas TextOut and TextRect pass the device to their
    // metrics.
    const QFontMetrics fm(FFont.ToQFont());
    return QSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
}

int TCanvas::TextWidth(const QString& text) { return TextExtent(text).width(); }
int TCanvas::TextHeight(const QString& text) { return TextExtent(text).height(); }

namespace {
struct PreparedLine {
    QString Text;
    int Underline = -1; // index of the character after "&"
};

PreparedLine StripPrefix(const QString& s, bool noPrefix)
{
    PreparedLine out;
    if (noPrefix) {
        out.Text = s;
        return out;
    }
    // "&x" drops the "&" and the first such letter is marked for underlining; "&&" gives one "&";
    // a trailing "&" is kept. "Save &As" gives "Save As" with Underline 5, and "A&&B" gives "A&B"
    // with no underline.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size()) {
            if (s[i + 1] != QLatin1Char('&') && out.Underline < 0)
                out.Underline = out.Text.size();
            ++i;
        }
        out.Text.append(s[i]);
    }
    return out;
}

// Splits at line breaks (CR LF, CR or LF) and, with word wrap, at blanks.
std::vector<PreparedLine> LayoutLines(const QString& text, unsigned flags, const QFontMetrics& fm, int width)
{
    std::vector<PreparedLine> lines;
    QStringList paragraphs;
    // Single-line text turns each line break into one space and is never wrapped.
    if (flags & DT_SINGLELINE) {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String(" "));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        paragraphs << t;
    } else {
        paragraphs = ToLineFeeds(text).split(QLatin1Char('\n'));
    }
    const bool noPrefix = flags & DT_NOPREFIX;
    for (const QString& para : paragraphs) {
        if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) {
            lines.push_back(StripPrefix(para, noPrefix));
            continue;
        }
        // Greedy word wrap; a word longer than the width stands on its own line.
        const QStringList words = para.split(QLatin1Char(' '));
        QString current;
        bool first = true;
        for (const QString& w : words) {
            const QString candidate = first ? w : current + QLatin1Char(' ') + w;
            // Width is measured on the text without prefixes. The first word always stays on the
            // line, so a word wider than the limit gets a line of its own. If "ab cd" fits but "ab
            // cd ef" does not, the lines are "ab cd" and "ef".
            if (!first && fm.horizontalAdvance(StripPrefix(candidate, noPrefix).Text) > width) {
                lines.push_back(StripPrefix(current, noPrefix));
                current = w;
            } else {
                current = candidate;
            }
            first = false;
        }
        lines.push_back(StripPrefix(current, noPrefix));
    }
    return lines;
}
} // namespace

TLaidOutText TCanvas::LayoutText(const QString& text, int wrapWidth, unsigned flags) const
{
    TLaidOutText out;
    out.Font = FFont.ToQFont();
    out.Flags = flags;
    out.WrapWidth = wrapWidth;
    const QFontMetrics fm(out.Font);
    out.Ascent = fm.ascent();
    out.LineHeight = fm.ascent() + fm.descent();
    // Width ends as the widest line and Height as the line count times LineHeight, so an empty
    // string still counts one line.
    for (auto& l : LayoutLines(text, flags, fm, wrapWidth)) {
        TLaidOutText::TLine line;
        line.Width = fm.horizontalAdvance(l.Text);
        // The underline offset and width come from the advance of the text before the marked
        // character and of that character alone.
        if (l.Underline >= 0 && l.Underline < l.Text.size()) {
            line.UnderlineX = fm.horizontalAdvance(l.Text.left(l.Underline));
            line.UnderlineWidth = fm.horizontalAdvance(l.Text.mid(l.Underline, 1));
        }
        line.Text = std::move(l.Text);
        out.Width = std::max(out.Width, line.Width);
        out.Lines.push_back(std::move(line));
    }
    out.Height = out.LineHeight * static_cast<int>(out.Lines.size());
    return out;
}

namespace {
// The line's glyphs shaped once, as drawText shapes them.
const QTextLayout& ShapedLine(const TLaidOutText& text, const TLaidOutText::TLine& line)
{
    // Shaping happens once per line and is kept in Glyphs, so later draws of the same layout reuse
    // it.
    if (!line.Glyphs) {
        auto layout = std::make_shared<QTextLayout>(line.Text, text.Font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        line.Glyphs = std::move(layout);
    }
    return *line.Glyphs;
}
} // namespace

void TCanvas::DrawLaidOutText(const TLaidOutText& text, const TRect& r, unsigned flags)
{
    TCanvasPainter p(*this);
    if (!p)
        return;
    const QColor colour = ToQColor(FFont.Color());
    p->setFont(text.Font);
    p->setPen(colour);
    if (!(flags & DT_NOCLIP))
        p->setClipRect(r.ToQRect(), Qt::IntersectClip);
    int y = r.Top;
    // Vertical alignment applies only to single-line text; multi-line text always starts at r.Top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = r.Top + (r.Height() - text.LineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = r.Bottom - text.LineHeight;
    }
    for (const auto& l : text.Lines) {
        int x = r.Left;
        // Horizontal alignment is computed per line, so wrapped lines of different widths are
        // centred or right-aligned one by one.
        if (flags & DT_CENTER)
            x = r.Left + (r.Width() - l.Width) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - l.Width;
        const int baseline = y + text.Ascent;
        if (l.Text.isEmpty()) {
            // nothing to draw
        } else if (text.KeepGlyphs) {
            // Placed so that the baseline falls where drawText puts it.
            const QTextLayout& shaped = ShapedLine(text, l);
            if (shaped.lineCount() > 0)
                shaped.draw(p.P, QPointF(x, baseline - shaped.lineAt(0).ascent()));
        } else {
            p->drawText(QPoint(x, baseline), l.Text);
        }
        if (l.UnderlineX >= 0)
            p->fillRect(QRect(x + l.UnderlineX, baseline + 1, l.UnderlineWidth, 1), colour);
        y += text.LineHeight;
    }
}

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags)
{
    // The wrap width is r's width before any change.
    const TLaidOutText laidOut = LayoutText(text, r.Width(), flags);
    // With DT_CALCRECT, r's right and bottom are set to the laid-out size and nothing is drawn.
    // The return value is the text height in both cases.
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + laidOut.Width;
        r.Bottom = r.Top + laidOut.Height;
        return laidOut.Height;
    }
    DrawLaidOutText(laidOut, r, flags);
    return laidOut.Height;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // Draws at the graphic's own size; StretchDraw scales it to r instead.
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    graphic->Draw(this, r);
}

void TCanvas::DrawImage(const TRect& dest, const QImage& image, const TRect& sourceRect)
{
    TCanvasPainter p(*this);
    if (!p)
        return;
    switch (FCopyMode) {
    case cmSrcPaint:
        p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case cmSrcAnd:
        p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case cmSrcInvert:
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case cmNotSrcCopy:
        p->setCompositionMode(QPainter::RasterOp_NotSource);
        break;
    case cmWhiteness:
        // Whiteness and blackness fill dest and ignore the image.
        p->fillRect(dest.ToQRect(), Qt::white);
        return;
    case cmBlackness:
        p->fillRect(dest.ToQRect(), Qt::black);
        return;
    default:
        // Any other copy mode replaces the destination pixels, alpha included, rather than
        // blending.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        break;
    }
    // Smooth scaling off means stretched images use nearest pixels.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(dest.ToQRect(), image, sourceRect.ToQRect());
}

void TCanvas::PaintWith(const std::function<void(QPainter&)>& paint)
{
    TCanvasPainter p(*this);
    if (!p)
        return;
    paint(*p.P);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    if (!source)
        return;
    // Pixels are read from the bound image, or from an external painter's device when that device
    // is an image.
    QImage* src = source->FImage;
    if (!src && source->FExternal && source->FExternal->device() &&
        source->FExternal->device()->devType() == QInternal::Image)
        src = static_cast<QImage*>(source->FExternal->device());
    if (!src)
        return;
    if (source == this) {
        // Copying the source area first means overlapping source and destination areas on one
        // canvas read the pixels from before the draw.
        const QImage copy = src->copy(sourceRect.ToQRect());
        DrawImage(dest, copy, TRect(0, 0, copy.width(), copy.height()));
        return;
    }
    // The source's own painter must have finished before we read its pixels.
    source->Flush();
    DrawImage(dest, *src, sourceRect);
}

bool TCanvas::DrawsDevicePixels() const
{
    const QPainter* p = FExternal ? FExternal : FOwnPainter.get();
    const QPaintDevice* device = p ? p->device() : FImage;
    if (!device)
        return false;
    const int type = device->devType();
    if ((type != QInternal::Image && type != QInternal::Widget && type != QInternal::Pixmap) ||
        device->devicePixelRatio() != 1)
        return false;
    if (!p)
        return true;
    const QTransform t = p->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

TColor TCanvas::Pixel(int x, int y)
{
    // Flush ends the own painter, unless locked, so pending drawing is in the image before it is
    // read.
    Flush();
    QImage* img = FImage;
    if (!img && FExternal && FExternal->device() && FExternal->device()->devType() == QInternal::Image)
        img = static_cast<QImage*>(FExternal->device());
    // Outside the image, or with no readable image, the result is clNone.
    if (!img || !img->valid(x, y))
        return clNone;
    return FromQColor(img->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Flush();
    // With no active own painter the pixel is written straight into the image; otherwise a 1x1
    // fill with source mode replaces it, alpha included.
    if (FImage && !FOwnPainter) {
        if (FImage->valid(x, y))
            FImage->setPixelColor(x, y, ToQColor(color));
        return;
    }
    TCanvasPainter p(*this);
    if (!p)
        return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TCanvas::SetClipRect(const TRect& r)
{
    FHasClip = true;
    FClip = r;
}

void TCanvas::ClearClip() { FHasClip = false; }

// The stored clip if set, or else the whole bound device; an unbound canvas gives an empty TRect.
TRect TCanvas::ClipRect()
{
    if (FHasClip)
        return FClip;
    if (FImage)
        return TRect(0, 0, FImage->width(), FImage->height());
    if (FExternal && FExternal->device())
        return TRect(0, 0, FExternal->device()->width(), FExternal->device()->height());
    return TRect();
}

void DrawImageByRects(QPainter& p, QPoint pos, const QImage& image)
{
    // A shape of many rectangles (a ring: two a line) costs more drawn piece by
    // piece than blended line by line.
    constexpr int kMostPieces = 16;
    // Only the clip that falls on the image's logical rectangle counts; no clipping, or more than
    // 16 pieces, draws the image in one call.
    const QRegion area = p.hasClipping() ? p.clipRegion() & QRectF(pos, image.deviceIndependentSize()).toAlignedRect()
                                         : QRegion();
    if (area.isEmpty() || area.rectCount() > kMostPieces) {
        p.drawImage(pos, image);
        return;
    }
    const qreal ratio = image.devicePixelRatio();
    p.save();
    for (const QRect& r : area) {
        const QRect from = r.translated(-pos);
        p.setClipRect(r);
        // Each piece reads its source rectangle scaled by the device pixel ratio. At ratio 2, a
        // piece at offset (3,4) of size 5x6 reads (6,8) of size 10x12.
        p.drawImage(r.topLeft(), image, QRectF(QPointF(from.topLeft()) * ratio, QSizeF(from.size()) * ratio));
    }
    // setClipRect replaced the clip for each piece; restoring the saved state gives back the
    // original clip.
    p.restore();
}
