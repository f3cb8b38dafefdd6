// TImageList: images of one size (with masks) in a system image list, drawn enabled or embossed.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/winapi.h"

#include <algorithm>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TIcon;
class TStream;

class TCustomImageList;

// Tells its holder when an image list changes. The list forgets the link when the link goes, and the link
// forgets the list (Sender null) when the list goes.
class TChangeLink {
public:
    TChangeLink() = default;
    ~TChangeLink();
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;
    TCustomImageList* Sender() const { return sender_; }
    TNotifyEvent OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
    DECLARE_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    // An empty list of images AWidth × AHeight.
    TCustomImageList(int AWidth, int AHeight, TComponent* AOwner = nullptr);
    ~TCustomImageList() override;
    void Assign(const TPersistent* Source) override;

    // Changing the size empties the list.
    int Width() const { return width_; }
    void SetWidth(int Value) { SetSize(Value, height_); }
    int Height() const { return height_; }
    void SetHeight(int Value) { SetSize(width_, Value); }
    void SetSize(int AWidth, int AHeight);
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int Value) { allocBy_ = std::max(1, Value); }
    // Drawn behind the images; clNone draws them transparently.
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value);

    HIMAGELIST Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    int Count() const;

    // A bitmap may hold several images side by side; each returns the index of the first image added.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Pixels of MaskColor become transparent (clDefault: the bitmap's bottom-left pixel).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    int AddIcon(TIcon* Image);
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    void ReplaceIcon(int Index, TIcon* Image);
    void Delete(int Index);
    void Clear();
    void Move(int CurIndex, int NewIndex);

    // Draws image Index at (X, Y); a disabled image is embossed in clBtnHighlight and clBtnShadow.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    // The image on a bitmap of the list's size, over BkColor (white when the list has none).
    void GetBitmap(int Index, TBitmap* Image);
    void GetIcon(int Index, TIcon* Image);

    // Adds the bitmap resource ResName of Instance, cut into images of Width (0: the list's width; an empty
    // list takes the bitmap's height and, with Width 0, its height as width too).
    void GetInstRes(HINSTANCE Instance, const std::string& ResName, int AWidth, TColor MaskColor);
    void ResourceLoad(const std::string& ResName, TColor MaskColor);

    void DefineProperties(TFiler& Filer) override;

    // Links hear every change after OnChange; a link belongs to one list at a time.
    void RegisterChanges(TChangeLink* Link);
    void UnRegisterChanges(TChangeLink* Link);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    void CheckIndex(int Index, bool AllowCount = false) const;
    void CreateList();
    void FreeList();
    // Form data: the image strip and the mask strip, each a BMP with its length in front.
    void ReadImages(TStream& Stream);
    void WriteImages(TStream& Stream);

    std::vector<TChangeLink*> links_;
    HIMAGELIST handle_ = nullptr;
    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    int allocBy_ = 4;
    TColor bkColor_ = clNone;
};

class TImageList : public TCustomImageList {
    DECLARE_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
    TImageList(int AWidth, int AHeight, TComponent* AOwner = nullptr) : TCustomImageList(AWidth, AHeight, AOwner) {}
    static void Publish(TPublisher<TImageList>& p);
};
