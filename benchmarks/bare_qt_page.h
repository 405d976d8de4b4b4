#pragma once
// The page a plain Qt program would paint for the same design, as the yardstick
// of the export and print benchmarks: the background, the objects in stacking
// order (texts line by line, pictures with their key colour masked once at
// their own resolution, shapes) and the white outside the disc, each straight
// through one QPainter.
#include "classlib/controls/ext_controls.h"
#include "classlib/controls/image.h"
#include "classlib/controls/std_controls.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "classlib/sysutils.h"
#include "designer/main/frm_main.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace BareQt {

// A picture object's pixels, its key colour (the top-left pixel) transparent
// when the object is transparent.
inline QImage PicturePixels(TImage* image)
{
    const QImage pixels = image->Picture()->Bitmap()->Image();
    if (!image->Transparent() || pixels.isNull())
        return pixels;
    QImage masked = pixels.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = masked.pixel(0, 0) & 0x00FFFFFFu;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) == key ? 0u : (line[x] | 0xFF000000u);
    }
    return masked;
}

// Paints the design with its surface corner at origin, scale device pixels per
// surface pixel.
inline void PaintPage(QPainter& p, TFrmMain* m, QPointF origin, double scale)
{
    auto place = [&](const TControl* c, int extra = 0) {
        return QRectF(origin.x() + c->Left() * scale, origin.y() + c->Top() * scale, (c->Width() + extra) * scale,
                      (c->Height() + extra) * scale)
            .toRect();
    };
    p.drawImage(place(m->IMGBck, m->MmToPixels(0.5)), m->IMGBck->Picture()->Bitmap()->Image());
    for (int i = 0; i < m->ComponentCount(); ++i) {
        TComponent* c = m->Components(i);
        if (!TFrmMain::IsObject(c) || !static_cast<TControl*>(c)->Visible())
            continue;
        if (auto* label = dynamic_cast<TLabel*>(c)) {
            QFont font = label->Font()->ToQFont();
            font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
            p.setFont(font);
            p.setPen(ToQColor(label->Font()->Color()));
            const QFontMetrics fm(font, p.device());
            const QRect r = place(label);
            int y = r.top();
            for (const QString& line : label->Caption().split(QStringLiteral("\r\n"))) {
                p.drawText(QPoint(r.left(), y + fm.ascent()), line);
                y += fm.height();
            }
        } else if (auto* image = dynamic_cast<TImage*>(c)) {
            p.drawImage(place(image), PicturePixels(image));
        } else if (auto* shape = dynamic_cast<TShape*>(c)) {
            QPen pen(ToQColor(shape->Pen()->Color()));
            pen.setWidthF(shape->Pen()->Width() * scale);
            p.setPen(pen);
            p.setBrush(shape->Brush()->Style() == bsClear ? QBrush() : QBrush(ToQColor(shape->Brush()->Color())));
            const QRect r = place(shape);
            if (shape->Shape() == stRoundRect)
                p.drawRoundedRect(r, r.width() / 4.0, r.width() / 4.0);
            else if (shape->Shape() == stEllipse || shape->Shape() == stCircle)
                p.drawEllipse(r);
            else
                p.drawRect(r);
        }
    }
    // White outside the disc with its bleed and inside the reduced hole.
    const double okraj = StrToFloat(m->GetTemplateParam(QStringLiteral("Okraj")));
    const double stred = StrToFloat(m->GetTemplateParam(QStringLiteral("Stred")));
    const double disc = m->MmToPixels(okraj + 4.0) * scale;
    const double holeAt = ((m->MmToPixels(okraj) - m->MmToPixels(stred)) / 2 + m->MmToPixels(4.5)) * scale;
    const double hole = m->MmToPixels(stred - 4.0) * scale;
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(QPointF(0, 0), QSizeF(p.device()->width(), p.device()->height())));
    outside.addEllipse(QRectF(origin, QSizeF(disc, disc)));
    outside.addEllipse(QRectF(origin + QPointF(holeAt, holeAt), QSizeF(hole, hole)));
    p.fillPath(outside, Qt::white);
}

} // namespace BareQt
