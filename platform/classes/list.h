// TList: a growable list of untyped pointers, as the class library's containers use it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classes/object.h"

// Sort order of two items: negative, zero or positive.
using TListSortCompare = int (*)(void* Item1, void* Item2);

class TList : public TObject {
    DECLARE_CLASS(TList, TObject)
public:
    TList() = default;

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    int Remove(void* Item); // index the item had, or -1
    void Clear();
    int IndexOf(void* Item) const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Pack(); // drops the nil items
    void Sort(TListSortCompare Compare);
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    int Count() const { return static_cast<int>(items_.size()); }
    void SetCount(int NewCount);
    int Capacity() const { return capacity_; }
    void SetCapacity(int NewCapacity);
    void* Items(int Index) const { return Get(Index); }
    void SetItems(int Index, void* Item);
    void* operator[](int Index) const { return Get(Index); }

private:
    std::vector<void*> items_;
    int capacity_ = 0; // tracked apart from the vector's, so reading it back gives what was set

    void* Get(int Index) const;
    void CheckIndex(int Index, int Limit) const;
    void Grow();
};
