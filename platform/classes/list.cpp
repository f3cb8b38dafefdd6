// TList: a growable list of untyped pointers.
#include "platform/classes/list.h"

#include <algorithm>
#include <string>

#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TList)

namespace {

// Large enough for any list a 32-bit process can hold; keeps Capacity arithmetic in range.
constexpr int MaxListSize = 0x7FFFFFF;

// Only the first "%d" of format is replaced, e.g. "List index out of bounds (%d)" with 5 gives
// "List index out of bounds (5)".
[[noreturn]] void ListError(const char* format, int value)
{
    std::string text = format;
    text.replace(text.find("%d"), 2, std::to_string(value));
    throw EListError(text);
}

} // namespace

void* TList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return items_[static_cast<size_t>(Index)];
}

void TList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index >= Limit)
        ListError("List index out of bounds (%d)", Index);
}

void TList::Grow()
{
    // Capacity grows 0, 4, 8, 12, 28, 44, 60, 76, 95: by 4 up to 8, by 16 up to 64, then by a
    // quarter, capped at MaxListSize.
    int delta = capacity_ > 64 ? capacity_ / 4 : (capacity_ > 8 ? 16 : 4);
    SetCapacity(std::min(MaxListSize, capacity_ + delta));
}

int TList::Add(void* Item)
{
    int index = Count();
    Insert(index, Item);
    return index;
}

void TList::Insert(int Index, void* Item)
{
    if (Index < 0 || Index > Count())
        ListError("List index out of bounds (%d)", Index);
    if (Count() == capacity_)
        Grow();
    // If Grow could add no room because capacity is already at MaxListSize, the insert raises with
    // the capacity it would have needed.
    if (Count() == capacity_)
        ListError("List capacity out of bounds (%d)", capacity_ + 1);
    items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    CheckIndex(Index, Count());
    items_.erase(items_.begin() + Index);
}

int TList::Remove(void* Item)
{
    int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TList::Clear()
{
    items_.clear();
    // Capacity drops back to 0, so the next Add grows again from 4.
    SetCapacity(0);
}

int TList::IndexOf(void* Item) const
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex, Count());
    // Both indices are checked against the count before the erase; any NewIndex below the old
    // count is still a valid insert position in the list one item shorter.
    CheckIndex(NewIndex, Count());
    void* item = items_[static_cast<size_t>(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, item);
}

void TList::Pack()
{
    // Every null item is removed, the rest keep their order, and capacity stays as it was.
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Sort(TListSortCompare Compare)
{
    // A null comparison or fewer than two items leaves the list unchanged; items that compare
    // equal keep their order.
    if (Compare == nullptr || items_.size() < 2)
        return;
    // Merge sort stays in bounds even when the comparison is inconsistent.
    std::stable_sort(items_.begin(), items_.end(), [Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::SetCount(int NewCount)
{
    if (NewCount < 0 || NewCount > MaxListSize)
        ListError("List count out of bounds (%d)", NewCount);
    // Capacity grows to exactly NewCount, and the added slots hold null.
    if (NewCount > capacity_)
        SetCapacity(NewCount);
    items_.resize(static_cast<size_t>(NewCount), nullptr);
}

void TList::SetCapacity(int NewCapacity)
{
    // Setting capacity below the count raises instead of dropping items.
    if (NewCapacity < Count() || NewCapacity > MaxListSize)
        ListError("List capacity out of bounds (%d)", NewCapacity);
    capacity_ = NewCapacity;
    items_.reserve(static_cast<size_t>(NewCapacity));
}

void TList::SetItems(int Index, void* Item)
{
    CheckIndex(Index, Count());
    items_[static_cast<size_t>(Index)] = Item;
}
