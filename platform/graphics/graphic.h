// TGraphic, the base of every picture format, and TPicture, which holds one picture of any registered format.
#pragma once

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/classes/stream.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/winapi.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TBitmap;
class TIcon;
class TMetafile;
class TGraphic;

enum TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent = TEvent<void(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                                   const TRect& R, const std::string& Msg)>;

// How TPicture makes a graphic of a registered format.
using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TGraphic : public TPersistent {
    DECLARE_CLASS(TGraphic, TPersistent)
public:
    ~TGraphic() override = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual HPALETTE Palette() const { return nullptr; }
    virtual void SetPalette(HPALETTE Value) {}
    bool PaletteModified() const { return paletteModified_; }
    void SetPaletteModified(bool Value) { paletteModified_ = Value; }
    bool Transparent() const { return GetTransparent(); }
    void SetTransparent(bool Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value);

    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    virtual void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette);
    virtual void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette);
    // Same class and same stored bytes.
    virtual bool Equals(TGraphic* Graphic);

    // The form-data payload of a picture; by default its stream form.
    void DefineProperties(TFiler& Filer) override;
    virtual void ReadData(TStream& Stream) { LoadFromStream(Stream); }
    virtual void WriteData(TStream& Stream) { SaveToStream(Stream); }

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    friend class TCanvas;
    TGraphic() = default;
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual bool GetTransparent() const { return transparent_; }
    virtual void Changed(TObject* Sender);
    void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const TRect& R,
                  const std::string& Msg);

    bool transparent_ = false;
    bool modified_ = false;
    bool paletteModified_ = false;
};

// ---- The format registry ------------------------------------------------------------------------------------
// Formats by file extension (without the dot, any case) and by clipboard format. A later registration of
// the same extension or clipboard format replaces the earlier one.
void RegisterFileFormat(const std::string& Extension, const std::string& Description, const std::string& ClassName,
                        TGraphicFactory Factory);
void RegisterClipboardFormat(UINT Format, const std::string& ClassName, TGraphicFactory Factory);
void UnregisterGraphicClass(const std::string& ClassName);
bool SupportsClipboardFormat(UINT Format);
// "JPEG Image File (*.jpg)|*.jpg|..." for an open dialog, with an "All" entry first.
std::string GraphicFilter(const std::string& ClassName = {});
// Creates a graphic by class name ("TBitmap", "TIcon" ... or a registered one); null when unknown.
std::unique_ptr<TGraphic> CreateGraphicByClassName(const std::string& ClassName);

class TPicture : public TPersistent {
    DECLARE_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    void Assign(const TPersistent* Source) override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes a copy of Value (null clears the picture).
    void SetGraphic(TGraphic* Value);
    // The picture as a bitmap / icon / metafile: replaces another kind with an empty one of that kind.
    TBitmap* Bitmap();
    TIcon* Icon();
    TMetafile* Metafile();
    void SetBitmap(TBitmap* Value);

    int Width() const;
    int Height() const;

    // The format is chosen by the extension; an unknown one raises EInvalidGraphic
    // "Unknown picture file extension (.xyz)".
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette);
    void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette);

    void DefineProperties(TFiler& Filer) override;
    // The form-data payload: the class name as a short string, then the graphic's data.
    void ReadData(TStream& Stream);
    void WriteData(TStream& Stream);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    void Changed(TObject* Sender);
    void AssignTo(TPersistent* Dest) const override;

private:
    void Adopt(std::unique_ptr<TGraphic> graphic);
    std::unique_ptr<TGraphic> graphic_;
};
