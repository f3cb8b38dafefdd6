// The clipboard object over the system clipboard: text, pictures (a bitmap with its palette, or any format the
// picture registry knows), registered formats and raw data, with nested Open/Close.
#pragma once

#include "platform/rtl/winapi.h"

#include <cstdint>
#include <string>
#include <vector>

class TGraphic;
class TPicture;
class TBitmap;

class TClipboard {
public:
    TClipboard();
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    // Opens the clipboard for several reads or writes in a row; calls nest and each Open needs its Close.
    // Raises EClipboardException (Czech) when another window keeps the clipboard open.
    void Open();
    void Close();
    // Empties the clipboard and makes this object its owner.
    void Clear();

    bool HasFormat(UINT Format) const;
    int FormatCount() const;
    UINT Formats(int Index) const; // in the order the clipboard keeps them

    // Text (CF_UNICODETEXT; Windows converts from and to the other text formats). AsText is "" without text.
    std::string AsText();
    void SetAsText(const std::string& Value);

    // A picture: Assign puts the graphic's clipboard form (a bitmap: CF_BITMAP and CF_PALETTE when it has a
    // palette). GetPicture takes the first format on the clipboard that the picture registry knows; GetBitmap
    // takes CF_BITMAP or CF_DIB with the palette. Both raise EClipboardException when there is nothing usable.
    void Assign(TGraphic& Graphic);
    void Assign(TPicture& Picture);
    void GetPicture(TPicture& Picture);
    void GetBitmap(TBitmap& Bitmap);

    // Raw data of any format (a registered one included); the clipboard takes over Value. SetBuffer copies.
    HANDLE GetAsHandle(UINT Format);
    void SetAsHandle(UINT Format, HANDLE Value);
    void SetBuffer(UINT Format, const void* Data, size_t Size);
    std::vector<uint8_t> GetBuffer(UINT Format);

    // The number of a named clipboard format ("GIF Image"); the same name gives the same number in every program.
    static UINT RegisterFormat(const std::string& Name);

private:
    // Opens (or joins an open), empties on the first write of an Open, and closes again at scope end.
    class TScope;
    void Adding();
    HWND Window();

    HWND window_ = nullptr;
    int openCount_ = 0;
    bool emptied_ = false; // this Open has already emptied the clipboard for its writes
};

// The program's clipboard object (main thread).
TClipboard* Clipboard();
