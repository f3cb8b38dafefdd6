// Drawing and window helpers the LX controls share: banded gradients, text cut to a width, transparent
// and embossed bitmaps, bitmap cells, the parent's background, a few window and memory utilities.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphic.h"

class TCustomImageList;

enum TFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

// Fills Rect with Colors bands running from StartColor to EndColor in Direction; the pixels left over
// at the far end take the far colour. Fewer than 2 colours fill the rectangle with StartColor.
void GradientFillRect(TCanvas* Canvas, const TRect& ARect, TColor StartColor, TColor EndColor, TFillDirection Direction,
                      int Colors);
// Text cut from the right until, followed by "...", it fits MaxWidth on the canvas; "..." at the least.
std::string MinimizeText(const std::string& Text, TCanvas* Canvas, int MaxWidth);
std::string MinimizeText(const std::string& Text, const std::function<int(const std::string&)>& Width, int MaxWidth);
// True when the active window belongs to the calling thread.
bool IsForegroundTask();

// ---- Bitmaps --------------------------------------------------------------------------------------------
int WidthOf(const TRect& R);
int HeightOf(const TRect& R);
// The RGB value of Color marked palette-relative.
int32_t PaletteColor(TColor Color);
// Paints into Canvas what lies behind Control: its parent's background and the graphic controls before it.
void PaintParentBackground(TControl* Control, TCanvas* Canvas);
// Dest becomes cell Index of Source cut into Cols x Rows cells.
void AssignBitmapCell(TGraphic* Source, TBitmap* Dest, int Cols, int Rows, int Index);
// Copies (and stretches) the source rectangle, leaving the pixels of TransparentColor out.
void StretchBltTransparent(HDC DstDC, int DstX, int DstY, int DstW, int DstH, HDC SrcDC, int SrcX, int SrcY, int SrcW,
                           int SrcH, HPALETTE Palette, TColor TransparentColor);
// clNone copies without transparency; clDefault takes the colour of the bitmap's bottom-left pixel.
void StretchBitmapTransparent(TCanvas* Dest, TBitmap* Bitmap, TColor TransparentColor, int DstX, int DstY, int DstW,
                              int DstH, int SrcX, int SrcY, int SrcW, int SrcH);
void StretchBitmapRectTransparent(TCanvas* Dest, int DstX, int DstY, int DstW, int DstH, const TRect& SrcRect,
                                  TBitmap* Bitmap, TColor TransparentColor);
void DrawBitmapTransparent(TCanvas* Dest, int DstX, int DstY, TBitmap* Bitmap, TColor TransparentColor);
// A new bitmap of Bitmap's size in BackColor with its picture embossed (highlight at +1,+1, then shadow).
TBitmap* CreateDisabledBitmapEx(TBitmap* Bitmap, TColor OutlineColor, TColor BackColor, TColor HighlightColor,
                                TColor ShadowColor, bool DrawHighlight);
TBitmap* CreateDisabledBitmap(TBitmap* Bitmap, TColor OutlineColor);
// Image Index of the list embossed onto the canvas: with highlight first at (X+1, Y+1) in HighlightColor,
// then at (X, Y) in GrayColor.
void ImageListDrawDisabled(TCustomImageList* Images, TCanvas* Canvas, int X, int Y, int Index, TColor HighlightColor,
                           TColor GrayColor, bool DrawHighlight);
// An 8 x 8 checkerboard: Color2 where x and y are both even or both odd, Color1 elsewhere.
TBitmap* CreateTwoColorsBrush(TColor Color1, TColor Color2);

// ---- Windows and memory ---------------------------------------------------------------------------------
// Tells the user the function is not there yet and ends the current operation silently.
[[noreturn]] void NotImplemented();
// Removes one pending Msg of Wnd; a WM_QUIT taken that way is posted again.
void KillMessage(HWND Wnd, UINT Msg);
void SwitchToWindow(HWND Wnd, bool Restore);
// A zero-filled block (nullptr for a size below 1); raises EOutOfMemory when there is no memory.
void* AllocMemo(long Size);
void FreeMemo(void*& MemPtr);
bool CompareMem(const void* P1, const void* P2, size_t Length);
void* HugeOffset(void* Ptr, long Offset);
void HugeMove(void* Dest, const void* Source, size_t Count);
void AssignStr(std::string& Target, const std::string& Value);
