#pragma once
// TGraphic: the common face of every picture kind (bitmap, JPEG, GIF, icon,
// metafile). A TPicture holds one of them.

#include "classlib/component.h"
#include "classlib/graphics/types.h"

#include <QIODevice>
#include <QImage>
#include <QString>
#include <functional>

class TCanvas;

// Largest picture we decode (pixels); a hostile header cannot make us allocate more.
constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;
bool PictureSizeAllowed(qint64 width, qint64 height);

// The image with every pixel made opaque (its colour kept), as Format_RGB32.
QImage OpaqueImage(const QImage& image);
// Draws image stretched into rect, nearest neighbour like the platform. With
// withAlpha, pixels of alpha 0 leave the canvas as it was; otherwise the image
// is copied in the canvas's copy mode.
void DrawPictureImage(TCanvas* canvas, const TRect& rect, const QImage& image, bool withAlpha);

// A picture's pixels as last drawn at one size, opaque and with transparency
// each: a surface painted again draws them without scaling (or masking) them
// again, as long as the picture and the size stay as they were.
class TScaledPicture {
public:
    // DrawPictureImage of source() into rect, through the kept pixels where the
    // canvas draws whole device pixels. key tells one state of the source from
    // another (its pixels, its key colour); source is asked for only when the
    // kept pixels do not serve.
    void Draw(TCanvas* canvas, const TRect& rect, bool withAlpha, qint64 key, quint32 extraKey,
              const std::function<QImage()>& source);

private:
    struct TKept {
        qint64 Key = 0;
        quint32 ExtraKey = 0;
        int Width = 0, Height = 0; // as the rectangle gave them: a negative side mirrors
        QImage Scaled;
    };
    TKept FKept[2]; // opaque, with transparency
};

class TGraphic : public TPersistent {
public:
    TV_CLASS_NAME(TGraphic)
    std::function<void(TGraphic*)> OnChange;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    // Draws the picture stretched into rect.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;

    // The whole file format of the kind; throws EInvalidGraphic on bad data.
    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToStream(QIODevice& stream) = 0;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    // The graphic's part of a picture's "Picture.Data" value (after the class
    // name). Reading stops at the end of the graphic's own data.
    virtual void ReadData(QIODevice& stream);
    virtual void WriteData(QIODevice& stream);

    bool Modified() const { return FModified; }
    void SetModified(bool value);

protected:
    void Changed();
    // What the picture last looked like on a screen or bitmap; its pixels'
    // keys tell when it no longer serves.
    TScaledPicture FScaled;

private:
    bool FTransparent = false;
    bool FModified = false;
};
