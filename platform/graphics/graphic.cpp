// TGraphic, the format registry and TPicture.
#include "platform/graphics/graphic.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/classes/filer.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/graphics_texts.h"

// Each TGraphic reports a change by calling Changed, which sets the modified flag and then fires
// OnChange with the graphic itself as sender, whatever Sender it was given.
IMPLEMENT_CLASS(TGraphic)
IMPLEMENT_CLASS(TPicture)

// ---- TGraphic ------------------------------------------------------------------------------------------------

void TGraphic::SetTransparent(bool Value)
{
    // Setting the value it already has returns early, so listeners get no OnChange and the
    // modified flag keeps its current state.
    if (Value == transparent_)
        return;
    transparent_ = Value;
    Changed(this);
}

// True goes through Changed, so marking a graphic modified also fires OnChange. False only clears
// the flag and notifies nobody.
void TGraphic::SetModified(bool Value)
{
    if (Value)
        Changed(this);
    else
        modified_ = false;
}

// A TPicture hooks this OnChange in Adopt, so every change to the graphic it holds also reaches
// the picture's own OnChange.
void TGraphic::Changed(TObject* Sender)
{
    modified_ = true;
    OnChange(this);
}

void TGraphic::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const TRect& R,
                        const std::string& Msg)
{
    // Unlike Changed, this passes the caller's Sender through unchanged.
    OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

void TGraphic::LoadFromFile(const std::string& FileName)
{
    // The file stays open for reading and other writers are denied while LoadFromStream runs.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& FileName)
{
    // The writing itself is handed to SaveFileReplacing as a callback around SaveToStream.
    SaveFileReplacing(FileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TGraphic::LoadFromClipboardFormat(UINT, HANDLE, HPALETTE)
{
    // The base class supports no clipboard format. Formats that do support one override both
    // methods.
    throw EInvalidGraphic(GraphicsText::UnsupportedClipboard);
}

void TGraphic::SaveToClipboardFormat(UINT&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphic(GraphicsText::UnsupportedClipboard);
}

void TGraphic::DefineProperties(TFiler& Filer)
{
    // The binary Data property is stored only for a graphic that is not empty. It is read and
    // written through the virtual ReadData and WriteData.
    Filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

bool TGraphic::Equals(TGraphic* Graphic)
{
    // Graphics of different classes never compare equal, even when their bytes would.
    if (!Graphic || Graphic->ClassType() != ClassType())
        return false;
    // When either side is empty, the result is true only if both are, and neither graphic is
    // serialized.
    if (Empty() || Graphic->Empty())
        return Empty() && Graphic->Empty();
    TMemoryStream a, b;
    SaveToStream(a);
    Graphic->SaveToStream(b);
    // The size check comes first, so memcmp never reads past the shorter buffer.
    return a.Size() == b.Size() && std::memcmp(a.Memory(), b.Memory(), static_cast<size_t>(a.Size())) == 0;
}

// ---- The format registry ----------------------------------------------------------------------------------------

namespace {

// One row per extension. Several rows can share a class and factory, as jpg and jpeg do.
struct FileFormat {
    std::string extension; // lower case, no dot
    std::string description;
    std::string className;
    TGraphicFactory factory;
};

struct ClipboardFormat {
    UINT format;
    std::string className;
    TGraphicFactory factory;
};

// One mutex guards all three lists. The classes list is the name lookup that
// CreateGraphicByClassName and TPicture::ReadData use.
struct Registry {
    std::mutex lock;
    std::vector<FileFormat> files;
    std::vector<ClipboardFormat> clipboard;
    std::vector<std::pair<std::string, TGraphicFactory>> classes;
};

Registry& TheRegistry()
{
    // A function-local static is initialized once, even under concurrent first calls. The registry
    // is seeded with the built-in formats and is never freed.
    static Registry* r = [] {
        auto* reg = new Registry; // lives for the whole run: formats are asked for until the very end
        auto add = [&](const char* ext, const char* desc, const char* cls, TGraphicFactory f) {
            reg->files.push_back({ext, desc, cls, f});
        };
        TGraphicFactory bmp = [] { return std::make_unique<TBitmap>(); };
        TGraphicFactory ico = [] { return std::make_unique<TIcon>(); };
        TGraphicFactory emf = [] { return std::make_unique<TMetafile>(); };
        TGraphicFactory jpg = [] { return std::make_unique<TJPEGImage>(); };
        // The order of insertion is the order of the GraphicFilter entries and of the search in
        // FactoryForExtension.
        add("jpg", "JPEG Image File", "TJPEGImage", jpg);
        add("jpeg", "JPEG Image File", "TJPEGImage", jpg);
        add("bmp", "Bitmaps", "TBitmap", bmp);
        add("dib", "Bitmaps", "TBitmap", bmp);
        add("ico", "Icons", "TIcon", ico);
        add("emf", "Enhanced Metafiles", "TMetafile", emf);
        add("wmf", "Metafiles", "TMetafile", emf);
        reg->clipboard.push_back({CF_BITMAP, "TBitmap", bmp});
        reg->clipboard.push_back({CF_DIB, "TBitmap", bmp});
        reg->clipboard.push_back({CF_ENHMETAFILE, "TMetafile", emf});
        // The classes list is seeded directly, so TIcon and TJPEGImage are creatable by name
        // although they have no clipboard row.
        reg->classes = {{"TBitmap", bmp}, {"TIcon", ico}, {"TMetafile", emf}, {"TJPEGImage", jpg}};
        return reg;
    }();
    return *r;
}

// Strips one leading dot and lowers the case, so ".JPG" gives "jpg" and "jpg" stays "jpg".
std::string LowerExtension(const std::string& ext)
{
    std::string e = ext;
    if (!e.empty() && e[0] == '.')
        e.erase(0, 1);
    return AnsiLowerCase(e);
}

// A case-insensitive match replaces the factory, so each name appears once and the latest
// registration wins.
void RememberClass(Registry& r, const std::string& className, const TGraphicFactory& factory)
{
    for (auto& c : r.classes)
        if (SameText(c.first, className)) {
            c.second = factory;
            return;
        }
    r.classes.emplace_back(className, factory);
}

} // namespace

void RegisterFileFormat(const std::string& Extension, const std::string& Description, const std::string& ClassName,
                        TGraphicFactory Factory)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const std::string ext = LowerExtension(Extension);
    // Erasing and then appending moves a re-registered extension to the end of the filter list.
    std::erase_if(r.files, [&](const FileFormat& f) { return f.extension == ext; });
    r.files.push_back({ext, Description, ClassName, Factory});
    // Registering a file format also makes its class creatable by name.
    RememberClass(r, ClassName, Factory);
}

void RegisterClipboardFormat(UINT Format, const std::string& ClassName, TGraphicFactory Factory)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::erase_if(r.clipboard, [&](const ClipboardFormat& f) { return f.format == Format; });
    r.clipboard.push_back({Format, ClassName, Factory});
    RememberClass(r, ClassName, Factory);
}

void UnregisterGraphicClass(const std::string& ClassName)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // Rows are removed from all three lists case-insensitively, built-in ones included. Afterwards
    // CreateGraphicByClassName returns null for that class, and TPicture::SetGraphic refuses it.
    std::erase_if(r.files, [&](const FileFormat& f) { return SameText(f.className, ClassName); });
    std::erase_if(r.clipboard, [&](const ClipboardFormat& f) { return SameText(f.className, ClassName); });
    std::erase_if(r.classes, [&](const auto& c) { return SameText(c.first, ClassName); });
}

bool SupportsClipboardFormat(UINT Format)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    return std::any_of(r.clipboard.begin(), r.clipboard.end(),
                       [&](const ClipboardFormat& f) { return f.format == Format; });
}

// An empty ClassName takes every row. For example, "TIcon" gives "All (*.ico)|*.ico|Icons
// (*.ico)|*.ico".
std::string GraphicFilter(const std::string& ClassName)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::string all, each;
    for (const FileFormat& f : r.files) {
        if (!ClassName.empty() && !SameText(f.className, ClassName))
            continue;
        const std::string mask = "*." + f.extension;
        all += (all.empty() ? "" : ";") + mask;
        each += "|" + f.description + " (" + mask + ")|" + mask;
    }
    // When no row matches, the result is just "All ()|".
    return "All (" + all + ")|" + all + each;
}

std::unique_ptr<TGraphic> CreateGraphicByClassName(const std::string& ClassName)
{
    TGraphicFactory factory;
    {
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        // The loop does not stop at a match. RememberClass keeps the names unique, so there is at
        // most one.
        for (const auto& c : r.classes)
            if (SameText(c.first, ClassName))
                factory = c.second;
    }
    // The factory is copied out and called after the lock is released, so a factory that uses the
    // registry cannot deadlock on the non-recursive mutex.
    return factory ? factory() : nullptr;
}

namespace {

// ext must already be lower case and without a dot, as ExtensionOf returns it. The first matching
// row wins.
TGraphicFactory FactoryForExtension(const std::string& ext, std::string* className = nullptr)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    for (const FileFormat& f : r.files)
        if (f.extension == ext) {
            if (className)
                *className = f.className;
            return f.factory;
        }
    return {};
}

std::string ExtensionOf(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of("\\/:");
    const size_t dot = fileName.rfind('.');
    // A dot before the last path separator belongs to a directory: "C:\\my.dir\\photo" gives "",
    // while "photo.JPG" gives "jpg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return LowerExtension(fileName.substr(dot));
}

} // namespace

// ---- TPicture ----------------------------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject* Sender)
{
    OnChange(this);
}

// Takes ownership and destroys the previous graphic. Both events are rerouted to the picture, and
// OnChange fires even when the picture is cleared.
void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    if (graphic_) {
        graphic_->OnChange = TNotifyEvent(this, &TPicture::Changed);
        graphic_->OnProgress =
            TProgressEvent([this](TObject* Sender, TProgressStage Stage, uint8_t Percent, bool Redraw, const TRect& R,
                                  const std::string& Msg) { OnProgress(Sender, Stage, Percent, Redraw, R, Msg); });
    }
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Adopt(nullptr);
        return;
    }
    // Assigning the picture its own graphic would copy it into itself, so this returns without
    // copying or notifying.
    if (Value == graphic_.get())
        return;
    // The copy is made by class name through the registry, so a class that was never registered,
    // or was unregistered, raises here.
    std::unique_ptr<TGraphic> copy = CreateGraphicByClassName(Value->ClassName());
    if (!copy)
        throw EInvalidGraphic("Unknown picture format " + Value->ClassName());
    copy->Assign(Value);
    Adopt(std::move(copy));
}

void TPicture::SetBitmap(TBitmap* Value)
{
    SetGraphic(Value);
}

TBitmap* TPicture::Bitmap()
{
    // Any other kind, or no graphic, is replaced by an empty bitmap. That discards the old picture
    // and fires OnChange, so this getter is not free of side effects.
    if (!dynamic_cast<TBitmap*>(graphic_.get()))
        Adopt(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon()
{
    if (!dynamic_cast<TIcon*>(graphic_.get()))
        Adopt(std::make_unique<TIcon>());
    return static_cast<TIcon*>(graphic_.get());
}

TMetafile* TPicture::Metafile()
{
    if (!dynamic_cast<TMetafile*>(graphic_.get()))
        Adopt(std::make_unique<TMetafile>());
    return static_cast<TMetafile*>(graphic_.get());
}

int TPicture::Width() const
{
    // An empty picture reports a size of 0 x 0.
    return graphic_ ? graphic_->Width() : 0;
}
int TPicture::Height() const
{
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::Assign(const TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* p = dynamic_cast<const TPicture*>(Source)) {
        // Assigning a picture to itself is skipped.
        if (p != this)
            SetGraphic(p->graphic_.get());
    } else if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
        // The const_cast only satisfies SetGraphic's signature. The graphic is used only as the
        // Source of Assign.
        SetGraphic(const_cast<TGraphic*>(g));
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent* Dest) const
{
    // A graphic destination assigns itself from the held graphic. An empty picture, or any other
    // destination, goes to the base class.
    if (graphic_ && dynamic_cast<TGraphic*>(Dest)) {
        Dest->Assign(graphic_.get());
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromFile(const std::string& FileName)
{
    // A name without an extension gives "", which finds no factory and raises with an empty
    // extension in the message.
    const std::string ext = ExtensionOf(FileName);
    TGraphicFactory factory = FactoryForExtension(ext);
    if (!factory)
        throw EInvalidGraphic(GraphicsText::UnknownExtension(ext));
    // Loaded aside: a file that fails leaves the picture as it was.
    std::unique_ptr<TGraphic> graphic = factory();
    // OnChange is not hooked until Adopt, so the load reports progress through the picture but no
    // changes.
    graphic->OnProgress =
        TProgressEvent([this](TObject* Sender, TProgressStage Stage, uint8_t Percent, bool Redraw, const TRect& R,
                              const std::string& Msg) { OnProgress(Sender, Stage, Percent, Redraw, R, Msg); });
    // If loading throws, the new graphic is destroyed and graphic_ is left untouched.
    graphic->LoadFromFile(FileName);
    Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName)
{
    // An empty picture writes no file.
    if (graphic_)
        graphic_->SaveToFile(FileName);
}

void TPicture::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette)
{
    TGraphicFactory factory;
    {
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        for (const ClipboardFormat& f : r.clipboard)
            if (f.format == Format)
                factory = f.factory;
    }
    if (!factory)
        throw EInvalidGraphic(GraphicsText::UnsupportedClipboard);
    std::unique_ptr<TGraphic> graphic = factory();
    graphic->LoadFromClipboardFormat(Format, Data, Palette);
    Adopt(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette)
{
    // An empty picture leaves the out parameters as they were.
    if (graphic_)
        graphic_->SaveToClipboardFormat(Format, Data, Palette);
}

void TPicture::DefineProperties(TFiler& Filer)
{
    // Unlike TGraphic, Data is written whenever a graphic exists, even an empty one.
    Filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, graphic_ != nullptr);
}

void TPicture::ReadData(TStream& Stream)
{
    uint8_t length = 0;
    // The layout is one length byte, the class name, and then the graphic's own data. For example,
    // a bitmap is the byte 7, then "TBitmap", then the bitmap's bytes.
    Stream.ReadBuffer(&length, 1);
    std::string className(length, '\0');
    if (length)
        Stream.ReadBuffer(className.data(), length);
    if (className.empty()) {
        Adopt(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> graphic = CreateGraphicByClassName(className);
    // An unknown name raises before any of the graphic's bytes are consumed.
    if (!graphic)
        throw EInvalidGraphic("Unknown picture format " + className);
    graphic->ReadData(Stream);
    Adopt(std::move(graphic));
}

void TPicture::WriteData(TStream& Stream)
{
    const std::string className = graphic_ ? graphic_->ClassName() : std::string();
    // The length has to fit the single byte, so names longer than 255 characters are cut to 255.
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(className.size(), 255));
    Stream.WriteBuffer(&length, 1);
    // For an empty picture only the zero length byte is written.
    Stream.WriteBuffer(className.data(), length);
    if (graphic_)
        graphic_->WriteData(Stream);
}
