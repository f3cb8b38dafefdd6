// TList: order-changing operations, packing, sorting and the bounds errors.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/classes/list.h"
#include "platform/rtl/exceptions.h"

namespace {

// Six ints used only for their addresses. P(i) is the address of items[i], so any pointer in the
// list maps back to its index.
int items[6];

void* P(int i)
{
    return &items[i];
}

std::vector<int> Contents(const TList& list)
{
    std::vector<int> out;
    // Subtracting items from a pointer turns it back into its index, and nullptr is shown as -1.
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i] == nullptr ? -1 : static_cast<int>(static_cast<int*>(list[i]) - items));
    return out;
}

} // namespace

TEST(List, EditingKeepsOrder)
{
    TList list;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Add(P(i)), i);
    list.Insert(1, P(4)); // 0 4 1 2 3
    list.Delete(3); // 0 4 1 3
    list.Exchange(0, 3); // 3 4 1 0
    list.Move(0, 2); // 4 1 3 0
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 1, 3, 0}));
    EXPECT_EQ(list.IndexOf(P(3)), 2);
    EXPECT_EQ(list.IndexOf(P(5)), -1);
    // Remove returns the index the item had, or -1 when the item is not in the list.
    EXPECT_EQ(list.Remove(P(1)), 1);
    EXPECT_EQ(list.Remove(P(1)), -1);
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 3, 0}));
    // Pack drops nil entries: both the one set here and the one added next.
    list.SetItems(1, nullptr);
    list.Add(nullptr);
    list.Pack();
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 0}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear also frees the storage, so Capacity drops to zero.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, SortByComparison)
{
    TList list;
    for (int i : {3, 1, 5, 0, 2})
        list.Add(P(i));
    // Pointer difference orders the items by their position in items.
    list.Sort([](void* a, void* b) { return static_cast<int>(static_cast<int*>(a) - static_cast<int*>(b)); });
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 5}));
    // A comparison that contradicts itself must not take the sort out of the list.
    list.Sort([](void*, void*) { return -1; });
    EXPECT_EQ(list.Count(), 5);
}

TEST(List, CapacityAndCount)
{
    TList list;
    list.SetCapacity(10);
    EXPECT_EQ(list.Capacity(), 10);
    // SetCount grows the list with nil entries, which Contents shows as -1.
    list.SetCount(3);
    EXPECT_EQ(Contents(list), (std::vector<int>{-1, -1, -1}));
    // A capacity below the count of 3 is refused, and so is a negative count.
    EXPECT_THROW(list.SetCapacity(2), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
}

TEST(List, BadIndexRaisesListError)
{
    TList list;
    list.Add(P(0));
    struct Case {
        const char* what;
        std::function<void()> op;
        const char* message;
    } cases[] = {
        {"read past end", [&] { list.Items(1); }, "List index out of bounds (1)"},
        {"negative read", [&] { list.Items(-1); }, "List index out of bounds (-1)"},
        {"insert past end", [&] { list.Insert(2, nullptr); }, "List index out of bounds (2)"},
        {"delete past end", [&] { list.Delete(1); }, "List index out of bounds (1)"},
        {"exchange", [&] { list.Exchange(0, 5); }, "List index out of bounds (5)"},
        {"move", [&] { list.Move(0, 1); }, "List index out of bounds (1)"},
        {"first of empty",
         [&] {
             TList empty;
             empty.First();
         },
         "List index out of bounds (0)"},
    };
    // Every case must throw EListError with the exact message that names the bad index.
    for (const Case& c : cases) {
        try {
            c.op();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
    // None of the failed operations changed the list.
    EXPECT_EQ(list.Count(), 1);
}
